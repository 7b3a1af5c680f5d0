/*
 * Records events as numbered change files in the event_changes table and hands them back as
 * version lists or as a zip archive. addEvents is a one-item call of addChanges, which checks and
 * encodes all the input, stores it in one transaction and only then announces the new versions
 * through the hub. versions and archive read the same rows, so a client can compare its versions
 * with the newest ones and ask for what it lacks. The failure counter is kept apart from the
 * database and is consumed by the download route.
 */
#include "EventsStore.h"

#include "EventsHub.h"
#include "db/Database.h"
#include "model/Records.h"
#include "templates/ZipWriter.h"

#include <QHash>

namespace {

// These characters would break the "key=value;" lines. A value may be empty and may contain "=",
// since the first "=" of a pair ends the key; a key may do neither.
bool fitsGrammar(const QString& text, bool key)
{
    for (const QChar c : text) {
        if (c == u';' || c == u'"' || c == u'\n' || (key && c == u'='))
            return false;
    }
    return !key || !text.isEmpty();
}

// Whole numbers are written without a fraction, so 3.0 becomes "3", while 0.1 becomes
// "0.10000000000000001", as 17 digits keep a double exact. Null, arrays and objects become an
// empty text, which fitsGrammar accepts as a value.
QString valueText(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        return number == double(qint64(number)) ? QString::number(qint64(number)) : QString::number(number, 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

} // namespace

EventsStore::EventsStore(Database& database, EventsHub& hub)
    : m_database(database)
    , m_hub(hub)
{
}

QString EventsStore::fileName(qint64 version)
{
    // Zero padding gives the names a fixed width, so they sort as text in version order: version 7
    // is "10000000000000000007".
    return QStringLiteral("10%1").arg(version, 18, 10, QLatin1Char('0'));
}

bool EventsStore::takeDownloadFailure()
{
    // Each call that answers true uses up one planned failure, so only a request that will really
    // be failed should ask.
    if (m_failures <= 0)
        return false;
    --m_failures;
    return true;
}

std::optional<qint64> EventsStore::addEvents(const QString& accountId, const QString& serverId,
                                             const QJsonArray& events, QString* error)
{
    const std::optional<QJsonObject> versions = addChanges(accountId, QJsonObject{{serverId, events}}, error);
    return versions ? std::optional<qint64>(versions->value(serverId).toInteger()) : std::nullopt;
}

std::optional<QJsonObject> EventsStore::addChanges(const QString& accountId, const QJsonObject& eventsByServerId,
                                                   QString* error)
{
    // The error pointer is optional, so every refusal goes through this helper, which writes the
    // reason only when the caller wants it.
    const auto fail = [error](const QString& reason) -> std::optional<QJsonObject> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (accountId.isEmpty() || eventsByServerId.isEmpty())
        return fail(QStringLiteral("an account and changes are required"));
    QHash<QString, QByteArray> contents;
    for (auto item = eventsByServerId.constBegin(); item != eventsByServerId.constEnd(); ++item) {
        const QString& serverId = item.key();
        // The identifier becomes a folder name in the archive, where a slash or a dot segment
        // would change the path of the entry.
        if (serverId.isEmpty() || serverId.contains(u'/') || serverId == u"." || serverId == u"..")
            return fail(QStringLiteral("a server identifier is one path segment"));
        const QJsonArray events = item.value().toArray();
        if (events.isEmpty())
            return fail(QStringLiteral("no event for %1").arg(serverId));
        QByteArray& content = contents[serverId];
        for (const QJsonValue& event : events) {
            const QJsonObject pairs = event.toObject();
            if (pairs.isEmpty())
                return fail(QStringLiteral("an event is an object of key and value texts"));
            for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
                const QString value = valueText(it.value());
                if (!fitsGrammar(it.key(), true) || !fitsGrammar(value, false))
                    return fail(QStringLiteral("\"%1\" cannot be written in a change file").arg(it.key()));
                // An event {"a": 1, "b": "x"} becomes the line "a=1;b=x;". All items are encoded
                // before the transaction starts, so one bad pair refuses the whole call with
                // nothing stored.
                content += it.key().toUtf8() + '=' + value.toUtf8() + ';';
            }
            content += '\n';
        }
    }
    QJsonObject versions;
    QJsonObject announcement;
    const bool stored = m_database.transaction([&] {
        for (auto it = contents.constBegin(); it != contents.constEnd(); ++it) {
            // Versions count separately for each item of each account. COALESCE turns the missing
            // maximum of a new item into 0, so its first file gets version 1; an item at 4 gets 5.
            // Reading the maximum and inserting the row belong in the same transaction, as the new
            // number depends on the old one.
            Database::Statement newest(m_database, "SELECT COALESCE(MAX(version), 0) FROM event_changes "
                                                   "WHERE account_id = ?1 AND server_id = ?2");
            newest.bind(1, accountId).bind(2, it.key());
            if (!newest.next())
                return false;
            const qint64 version = newest.integer(0) + 1;
            Database::Statement insert(m_database, "INSERT INTO event_changes (account_id, server_id, version, "
                                                   "content, created_at) VALUES (?1, ?2, ?3, ?4, ?5)");
            insert.bind(1, accountId).bind(2, it.key()).bind(3, version).bind(4, QString::fromUtf8(it.value()));
            insert.bind(5, ServiceValues::now());
            if (!insert.run())
                return false;
            versions.insert(it.key(), version);
            announcement.insert(it.key() + QStringLiteral("/diffs"), QJsonObject{{QStringLiteral("version"), version}});
        }
        return true;
    });
    if (!stored)
        return fail(QStringLiteral("cannot store the changes: %1").arg(m_database.lastError()));
    // Announced only once the rows are stored, so that a client that reacts by downloading finds
    // the files. No websocket being open does not fail the call, since the count returned is
    // ignored.
    m_hub.pushEventsToAccount(accountId, QJsonArray{announcement});
    return versions;
}

QJsonObject EventsStore::versions(const QString& accountId) const
{
    QJsonObject versions;
    Database::Statement statement(m_database,
                                  "SELECT server_id, MAX(version) FROM event_changes WHERE account_id = ?1 GROUP BY "
                                  "server_id");
    statement.bind(1, accountId);
    while (statement.next())
        versions.insert(statement.text(0) + QStringLiteral("/diffs"),
                        QJsonObject{{QStringLiteral("version"), statement.integer(1)}});
    return versions;
}

QByteArray EventsStore::archive(const QString& accountId, const QJsonObject& asked, QString* error) const
{
    QList<ZipWriter::Entry> entries;
    for (auto it = asked.constBegin(); it != asked.constEnd(); ++it) {
        // A missing or non-numeric version reads as 0, which selects every file of the item. A
        // client at 3 of an item at 5 gets files 4 and 5, in that order.
        const qint64 from = it.value().toObject().value(QStringLiteral("version")).toInteger();
        Database::Statement statement(m_database,
                                      "SELECT version, content FROM event_changes WHERE account_id = ?1 AND "
                                      "server_id = ?2 AND version > ?3 ORDER BY version");
        statement.bind(1, accountId).bind(2, it.key()).bind(3, from);
        while (statement.next()) {
            // This form of arg fills both places in one pass, so a "%2" inside the item's
            // identifier is left as it is.
            entries.append({QStringLiteral("%1/diffs/%2.diff").arg(it.key(), fileName(statement.integer(0))),
                            statement.text(1).toUtf8()});
        }
    }
    // An archive without entries still opens as one.
    if (entries.isEmpty())
        entries.append({QStringLiteral("README"), QByteArrayLiteral("No newer change.\n")});
    return ZipWriter::archive(entries, error);
}
