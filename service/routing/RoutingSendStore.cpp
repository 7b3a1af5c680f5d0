/*
 * Keeps the timelines of sends and the split tests of campaigns in SQLite. Reads of whole rows go
 * through sendsWhere and splitsWhere, which append a caller's condition to a fixed column list and
 * then pick the values by position, so list and reader must change together. Writes replace all
 * the values they cover, not just those that changed. prepareTables has to run before the other
 * methods, and after routing_sends exists, because it alters that table.
 */
#include "RoutingSendStore.h"

#include "db/Database.h"
#include "model/Records.h"

#include <QJsonDocument>
#include <QTimeZone>

namespace {

// The sends table of the upload (RoutingStore) with the columns of the timelines.
const char* const SendColumns =
    "SELECT s.send_id, s.campaign_id, s.account_id, c.display_name, s.kind, s.recipient_count, s.state, s.reason, "
    "s.created_at, s.requested_send_date, s.started_at, s.timeline, s.waits_for_winner "
    "FROM routing_sends s LEFT JOIN routing_campaigns c ON c.campaign_id = s.campaign_id ";
// prepareTables takes the first word of an entry as the column name and puts the whole entry after
// ADD COLUMN. SQLite accepts a NOT NULL column on an existing table only with a default that is
// not null; the 0 here also marks sends already stored as not waiting.
const char* const TimelineColumns[] = {"reason INTEGER", "started_at TEXT", "timeline TEXT",
                                       "waits_for_winner INTEGER NOT NULL DEFAULT 0"};
// splitsWhere reads these by index, 0 to 6, and appends its condition directly, so the space at
// the end is needed.
const char* const SplitColumns = "SELECT campaign_id, account_id, trigger_type, delay_seconds, automatic_winner, "
                                 "winner, winner_at FROM routing_splits ";

QVariant optionalDate(const QDateTime& date)
{
    return date.isValid() ? QVariant(RoutingSendStore::dateText(date)) : QVariant();
}

// Keeps "no value" apart from 0: an empty optional is bound as an invalid QVariant, and the
// readers test isNull before they take the number.
template <typename T> QVariant optionalValue(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

QString timelineText(const QList<SendTimelineStep>& timeline)
{
    return QString::fromUtf8(QJsonDocument(SendStateMachine::toJson(timeline)).toJson(QJsonDocument::Compact));
}

// The indexes follow the order of SendColumns, from send_id at 0 to waits_for_winner at 12. A
// column inserted in the middle shifts all those after it.
RoutingSendRow sendOf(Database::Statement& statement)
{
    RoutingSendRow send;
    send.id = statement.text(0);
    send.campaignId = statement.text(1);
    send.accountId = statement.text(2);
    // Optional because of the LEFT JOIN: a send whose campaign has no row in routing_campaigns is
    // still returned, with no name.
    send.displayName = statement.optionalText(3);
    send.kind = statement.integer(4);
    send.recipients = statement.integer(5);
    send.state = statement.text(6);
    if (!statement.isNull(7))
        send.reason = statement.integer(7);
    send.createdAt = RoutingSendStore::dateFromText(statement.text(8));
    send.scheduledAt = RoutingSendStore::dateFromText(statement.text(9));
    send.startedAt = RoutingSendStore::dateFromText(statement.text(10));
    QString error;
    // Text that is not a JSON array is read as an empty array, and a timeline the parser refuses
    // becomes an empty list, so the row is still returned. The error text is not passed on.
    send.timeline =
        SendStateMachine::timelineFromJson(QJsonDocument::fromJson(statement.text(11).toUtf8()).array(), &error)
            .value_or(QList<SendTimelineStep>());
    send.waitsForWinner = statement.integer(12) != 0;
    return send;
}

} // namespace

QString RoutingSendStore::dateText(const QDateTime& date)
{
    // The Z in the format is a quoted literal and converts nothing, so the date must be in UTC
    // first: 14:30 at +02:00 is written as 12:30:00.000Z.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QDateTime RoutingSendStore::dateFromText(const QString& text)
{
    QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
    // Takes other ISO 8601 forms, such as a date with an offset like +02:00. Text that fits
    // neither format, empty text included, ends as an invalid QDateTime.
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODate);
    return date.isValid() ? date.toUTC() : QDateTime();
}

bool RoutingSendStore::prepareTables(Database& database)
{
    // SQLite has no IF NOT EXISTS for ADD COLUMN, so the present names, in column 1 of table_info,
    // are gathered first. This lets the method run at every start. Without a routing_sends table
    // the list is empty and the first ALTER TABLE fails.
    QStringList columns;
    Database::Statement info(database, "PRAGMA table_info(routing_sends)");
    while (info.next())
        columns.append(info.text(1));
    for (const char* column : TimelineColumns) {
        // Cuts "started_at TEXT" down to "started_at" for the comparison.
        const QString name = QString::fromLatin1(column).section(u' ', 0, 0);
        if (!columns.contains(name) &&
            !database.exec((QByteArray("ALTER TABLE routing_sends ADD COLUMN ") + column).constData()))
            return false;
    }
    return database.exec(R"sql(
        CREATE TABLE IF NOT EXISTS routing_splits (
            campaign_id TEXT PRIMARY KEY,
            account_id TEXT NOT NULL,
            trigger_type TEXT NOT NULL,
            delay_seconds INTEGER,
            automatic_winner TEXT,
            winner TEXT,
            winner_at TEXT
        );
    )sql");
}

bool RoutingSendStore::updateSend(const RoutingSendRow& send)
{
    // All these columns are written each time, so pass a row that was read in full: one with only
    // the state filled in would wipe the reason and the timeline. The numbered parameters let the
    // identifier be bound first although it stands last.
    Database::Statement statement(m_database,
                                  "UPDATE routing_sends SET state = ?2, reason = ?3, started_at = ?4, timeline = ?5, "
                                  "waits_for_winner = ?6, updated_at = ?7 WHERE send_id = ?1");
    statement.bind(1, send.id)
        .bind(2, send.state)
        .bind(3, optionalValue(send.reason))
        .bind(4, dateText(send.startedAt))
        .bind(5, timelineText(send.timeline))
        .bind(6, send.waitsForWinner)
        .bind(7, ServiceValues::now());
    return statement.run();
}

std::optional<RoutingSendRow> RoutingSendStore::send(const QString& id) const
{
    const QList<RoutingSendRow> sends = sendsWhere("WHERE s.send_id = ?1", id);
    return sends.isEmpty() ? std::nullopt : std::optional<RoutingSendRow>(sends.first());
}

QList<RoutingSendRow> RoutingSendStore::sendsOfAccount(const QString& accountId) const
{
    // rowid settles the order of sends created at the same instant, so that it does not vary
    // between reads.
    return sendsWhere("WHERE s.account_id = ?1 ORDER BY s.created_at, s.rowid", accountId);
}

QList<RoutingSendRow> RoutingSendStore::sendsOfCampaign(const QString& campaignId) const
{
    return sendsWhere("WHERE s.campaign_id = ?1 ORDER BY s.created_at, s.rowid", campaignId);
}

QList<RoutingSendRow> RoutingSendStore::sendsWhere(const char* sql, const QString& value) const
{
    // sql is constant text from the methods above, with ?1 as its single parameter; the caller's
    // value is bound and never becomes part of the statement.
    Database::Statement statement(m_database, (QByteArray(SendColumns) + sql).constData());
    statement.bind(1, value);
    QList<RoutingSendRow> sends;
    while (statement.next())
        sends.append(sendOf(statement));
    return sends;
}

bool RoutingSendStore::saveSplit(const RoutingSplitRow& split)
{
    // campaign_id is the primary key, so a second save replaces the campaign's whole row. Saving a
    // split without its winner erases one recorded earlier.
    Database::Statement statement(
        m_database, "INSERT OR REPLACE INTO routing_splits (campaign_id, account_id, trigger_type, "
                    "delay_seconds, automatic_winner, winner, winner_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    statement.bind(1, split.campaignId)
        .bind(2, split.accountId)
        .bind(3, split.triggerType)
        .bind(4, optionalValue(split.delaySeconds))
        .bind(5, split.automaticWinner.isEmpty() ? QVariant() : QVariant(split.automaticWinner))
        .bind(6, split.winner.isEmpty() ? QVariant() : QVariant(split.winner))
        .bind(7, optionalDate(split.winnerAt));
    return statement.run();
}

std::optional<RoutingSplitRow> RoutingSendStore::split(const QString& campaignId) const
{
    const QList<RoutingSplitRow> splits = splitsWhere("WHERE campaign_id = ?1", campaignId);
    return splits.isEmpty() ? std::nullopt : std::optional<RoutingSplitRow>(splits.first());
}

QList<RoutingSplitRow> RoutingSendStore::splitsOfAccount(const QString& accountId) const
{
    return splitsWhere("WHERE account_id = ?1", accountId);
}

QStringList RoutingSendStore::accountsWithWaitingRests() const
{
    // DISTINCT gives an account once, however many of its sends are waiting.
    Database::Statement statement(m_database,
                                  "SELECT DISTINCT account_id FROM routing_sends WHERE waits_for_winner = 1");
    QStringList accounts;
    while (statement.next())
        accounts.append(statement.text(0));
    return accounts;
}

QList<RoutingSplitRow> RoutingSendStore::splitsWhere(const char* sql, const QString& value) const
{
    Database::Statement statement(m_database, (QByteArray(SplitColumns) + sql).constData());
    statement.bind(1, value);
    QList<RoutingSplitRow> splits;
    while (statement.next()) {
        RoutingSplitRow split;
        split.campaignId = statement.text(0);
        split.accountId = statement.text(1);
        split.triggerType = statement.text(2);
        // A delay that is not set stays an empty optional, distinct from a delay of 0 seconds.
        if (!statement.isNull(3))
            split.delaySeconds = statement.integer(3);
        split.automaticWinner = statement.text(4);
        split.winner = statement.text(5);
        split.winnerAt = dateFromText(statement.text(6));
        splits.append(split);
    }
    return splits;
}

QJsonObject RoutingSendStore::campaignDocument(const QString& campaignId) const
{
    Database::Statement statement(m_database, "SELECT document FROM routing_campaigns WHERE campaign_id = ?1");
    statement.bind(1, campaignId);
    // A campaign without a row and a document that is not a JSON object both give an empty object,
    // so callers cannot tell the two apart.
    return statement.next() ? QJsonDocument::fromJson(statement.text(0).toUtf8()).object() : QJsonObject();
}
