#pragma once

#include "SendStateMachine.h"

#include <QList>
#include <QString>

#include <optional>

class Database;

// The stand-in's sends and split tests in its database.
class RoutingSendStore
{
public:
    explicit RoutingSendStore(Database& database) : m_database(database) {}

    bool insertSend(const RoutingSendRow& send);
    // Writes the state, reason, timeline and start of the send.
    bool updateSend(const RoutingSendRow& send);
    std::optional<RoutingSendRow> send(const QString& id) const;
    // In order of creation.
    QList<RoutingSendRow> sendsOfAccount(const QString& accountId) const;
    QList<RoutingSendRow> sendsOfCampaign(const QString& campaignId) const;

    bool saveSplit(const RoutingSplitRow& split);
    std::optional<RoutingSplitRow> split(const QString& campaignId) const;
    QList<RoutingSplitRow> splitsOfAccount(const QString& accountId) const;

    // "yyyy-MM-ddTHH:mm:ss.zzzZ", the form of the progress answers.
    static QString dateText(const QDateTime& date);
    static QDateTime dateFromText(const QString& text);

private:
    QList<RoutingSendRow> sendsWhere(const char* sql, const QString& value) const;
    QList<RoutingSplitRow> splitsWhere(const char* sql, const QString& value) const;
    Database& m_database;
};
