#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class Database;
class EventsHub;

// The events store of the service: for each item of an account (a send's routing or a
// send, a list, a blacklist, named by its server identifier), the change files made on
// the service, each a text of events, one line of "key=value;" pairs per event.
//
// Every new change file gets the item's next version, which its file name carries
// ("10" followed by the version on 18 digits: the client reads the 18 characters after
// the first two), and that version is announced at once on the websockets of the
// account ({"<server id>/diffs": {"version": n}}).
class EventsStore
{
public:
    EventsStore(Database& database, EventsHub& hub);

    // Adds one change file of the events (objects of text values) to the item and
    // announces it. What a send calls to record the opens, clicks, bounces and
    // unsubscriptions of its recipients (with the send's routing identifier), and what
    // the test routes call for list and blacklist changes. None (with the reason) for
    // no event, a key or value the change-file grammar cannot carry (";", "=" in a key,
    // a double quote, a line feed), or a database failure.
    std::optional<qint64> addEvents(const QString& accountId, const QString& serverId, const QJsonArray& events,
                                    QString* error = nullptr);
    // The same for several items at once ({"<server id>": [events]}), all stored in one
    // transaction and announced in one frame; answers {"<server id>": version}.
    std::optional<QJsonObject> addChanges(const QString& accountId, const QJsonObject& eventsByServerId,
                                          QString* error = nullptr);

    // {"<server id>/diffs": {"version": newest version}} for every item of the account.
    QJsonObject versions(const QString& accountId) const;
    // The "events.zip" of the change files newer than the versions asked
    // ({"<server id>": {"version": n}}): "<server id>/diffs/<name>.diff" entries. Items
    // that the account does not have are left out. Empty (with the reason) on failure.
    QByteArray archive(const QString& accountId, const QJsonObject& asked, QString* error = nullptr) const;

    // The name (without ".diff") of the change file of a version, and back.
    static QString fileName(qint64 version);

    // The next downloads fail with 503 (tests of the client's retries).
    void failNextDownloads(int count) { m_failures = count; }
    bool takeDownloadFailure();

private:
    Database& m_database;
    EventsHub& m_hub;
    int m_failures = 0;
};
