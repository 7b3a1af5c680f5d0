#pragma once

#include "SendStateMachine.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The timelines of the sends the upload stored (RoutingStore's routing_sends, with the
// columns added here) and the campaigns' split tests. A send whose timeline has not
// started yet has no started_at.
class RoutingSendStore
{
public:
    explicit RoutingSendStore(Database& database)
        : m_database(database)
    {
    }

    // Adds the timeline columns to the sends table and the split tests table, when
    // missing.
    static bool prepareTables(Database& database);
    // Writes the state, reason, timeline and start of the send.
    bool updateSend(const RoutingSendRow& send);
    std::optional<RoutingSendRow> send(const QString& id) const;
    // In order of creation.
    QList<RoutingSendRow> sendsOfAccount(const QString& accountId) const;
    QList<RoutingSendRow> sendsOfCampaign(const QString& campaignId) const;

    bool saveSplit(const RoutingSplitRow& split);
    std::optional<RoutingSplitRow> split(const QString& campaignId) const;
    QList<RoutingSplitRow> splitsOfAccount(const QString& accountId) const;
    // The accounts with a split test's rest that waits for its winner.
    QStringList accountsWithWaitingRests() const;
    // The campaign document of the campaign's last upload; empty without one.
    QJsonObject campaignDocument(const QString& campaignId) const;

    // "yyyy-MM-ddTHH:mm:ss.zzzZ", the form of the progress answers.
    static QString dateText(const QDateTime& date);
    static QDateTime dateFromText(const QString& text);

private:
    QList<RoutingSendRow> sendsWhere(const char* sql, const QString& value) const;
    QList<RoutingSplitRow> splitsWhere(const char* sql, const QString& value) const;
    Database& m_database;
};
