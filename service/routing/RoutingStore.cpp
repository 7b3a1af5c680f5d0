/*
 * Keeps uploaded campaigns, their sends and their file parts in three SQL tables, and reads the
 * sends back as SendRow values. An upload is first checked against the stored rows, then written
 * inside one transaction, so that a refusal leaves the tables as they were. The reading functions
 * share one column list and one row converter. The state column ties the functions together: an
 * upload writes "RECEIVED", updateSendState() replaces it, and a later upload of the same send is
 * refused once it holds anything else. The tables must exist before the other functions are
 * called.
 */
#include "RoutingStore.h"

#include "db/Database.h"
#include "model/Records.h"

namespace RoutingStore {
namespace {

// Running this again on a filled database keeps its rows, but IF NOT EXISTS also leaves an
// existing table with its old columns: a column added here does not reach a table already created.
// The tables declare no foreign keys, so deleting a campaign's row would not remove its sends or
// parts.
const char* const Tables = R"sql(
    CREATE TABLE IF NOT EXISTS routing_campaigns (
        campaign_id TEXT PRIMARY KEY,
        account_id TEXT NOT NULL,
        display_name TEXT,
        document TEXT NOT NULL,
        upload_count INTEGER NOT NULL DEFAULT 1,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL
    );
    CREATE TABLE IF NOT EXISTS routing_sends (
        send_id TEXT PRIMARY KEY,
        campaign_id TEXT NOT NULL,
        account_id TEXT NOT NULL,
        kind INTEGER NOT NULL,
        state TEXT NOT NULL,
        recipient_count INTEGER NOT NULL DEFAULT 0,
        sent_count INTEGER NOT NULL DEFAULT 0,
        bounce_count INTEGER NOT NULL DEFAULT 0,
        requested_send_date TEXT,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL
    );
    CREATE INDEX IF NOT EXISTS routing_sends_campaign ON routing_sends(campaign_id);
    CREATE TABLE IF NOT EXISTS routing_parts (
        campaign_id TEXT NOT NULL,
        position INTEGER NOT NULL,
        name TEXT NOT NULL,
        file_name TEXT NOT NULL,
        content_type TEXT NOT NULL,
        size INTEGER NOT NULL,
        PRIMARY KEY (campaign_id, position)
    );
    )sql";

// The order is a contract with sendRowOf(), which reads by position: send_id is column 0 and
// updated_at column 10. Insert, move or remove a name only together with the indexes there.
const char* const SendColumns = "send_id, campaign_id, account_id, kind, state, recipient_count, sent_count, "
                                "bounce_count, requested_send_date, created_at, updated_at";

// Fills SendRow by aggregate initialization, so the order of its members in the header matters as
// much as the column order. Call it only after next() has answered true. The requested date is the
// one column read as optional, since it may be NULL.
SendRow sendRowOf(Database::Statement& statement)
{
    return {statement.text(0),         statement.text(1),    statement.text(2),    statement.integer(3),
            statement.text(4),         statement.integer(5), statement.integer(6), statement.integer(7),
            statement.optionalText(8), statement.text(9),    statement.text(10)};
}

} // namespace

bool createTables(Database& database)
{
    return database.exec(Tables);
}

std::optional<SendRow> send(Database& database, const QString& sendId)
{
    // The text stays in a named variable so that the pointer given to the statement remains valid
    // for as long as the statement is used.
    const QByteArray sql = QByteArray("SELECT ") + SendColumns + " FROM routing_sends WHERE send_id = ?";
    Database::Statement statement(database, sql.constData());
    statement.bind(1, sendId);
    if (!statement.next())
        return std::nullopt;
    return sendRowOf(statement);
}

QList<SendRow> sendsOfCampaign(Database& database, const QString& campaignId)
{
    // The sends of one upload share the same created_at, so the date alone leaves their order
    // open; rowid then puts them in the order they were inserted. A send uploaded again gets a new
    // row and a new date, and so moves behind older ones.
    const QByteArray sql =
        QByteArray("SELECT ") + SendColumns + " FROM routing_sends WHERE campaign_id = ? ORDER BY created_at, rowid";
    Database::Statement statement(database, sql.constData());
    statement.bind(1, campaignId);
    QList<SendRow> rows;
    while (statement.next())
        rows.append(sendRowOf(statement));
    return rows;
}

// `why` must point to a string: it is written on each refusal or failure and left untouched on
// success. The ownership checks run before the transaction opens, and they look at every send
// before anything is written, so one refused send stops the whole upload.
bool storeUpload(Database& database, const CampaignUpload& upload, QString* why)
{
    // A campaign is its account's: the same identifier uploaded in another account is
    // refused and the stored campaign left as it is.
    Database::Statement owner(database, "SELECT account_id FROM routing_campaigns WHERE campaign_id = ?");
    owner.bind(1, upload.campaignId);
    if (owner.next() && owner.text(0) != upload.accountId) {
        *why = QStringLiteral("The campaign %1 belongs to another account").arg(upload.campaignId);
        return false;
    }
    // A send re-uploaded after a failed attempt replaces its row; one the service has
    // started on, or one of another campaign, is refused.
    for (const SendRow& row : upload.sends) {
        const std::optional<SendRow> existing = send(database, row.sendId);
        if (!existing)
            continue;
        if (existing->campaignId != upload.campaignId || existing->accountId != upload.accountId) {
            *why = QStringLiteral("The send %1 belongs to another campaign").arg(row.sendId);
            return false;
        }
        // "RECEIVED" is the one state in which a row may be replaced, because the insert below
        // sets the state and both counters back. Replacing a send that has moved on would lose its
        // progress.
        if (existing->state != QStringLiteral("RECEIVED")) {
            *why = QStringLiteral("The send %1 is already %2").arg(row.sendId, existing->state);
            return false;
        }
    }
    // Taken once, so that the campaign and all sends of this upload carry the same date.
    const QString now = ServiceValues::now();
    const bool stored = database.transaction([&] {
        // The insert leaves upload_count to its default of 1 and the conflict branch adds 1, so a
        // third upload of a campaign gives 3. That branch leaves account_id and created_at alone:
        // the first upload's date survives. ?5 is bound once and fills both dates of a new row.
        Database::Statement campaign(database,
                                     "INSERT INTO routing_campaigns (campaign_id, account_id, display_name, document, "
                                     "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?5) ON CONFLICT(campaign_id) "
                                     "DO UPDATE SET display_name = ?3, document = ?4, upload_count = upload_count + 1, "
                                     "updated_at = ?5");
        campaign.bind(1, upload.campaignId)
            .bind(2, upload.accountId)
            .bind(3, upload.displayName)
            .bind(4, QString::fromUtf8(upload.document))
            .bind(5, now);
        if (!campaign.run())
            return false;
        for (const SendRow& row : upload.sends) {
            // State, counters, campaign and account come from here and from the upload, not from
            // the same fields of `row`. Replacing deletes the old row, so created_at is renewed
            // too. Sends stored earlier but absent from this upload keep their rows.
            Database::Statement insert(
                database, "INSERT OR REPLACE INTO routing_sends (send_id, campaign_id, account_id, kind, "
                          "state, recipient_count, sent_count, bounce_count, requested_send_date, "
                          "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, 'RECEIVED', ?5, 0, 0, ?6, ?7, ?7)");
            insert.bind(1, row.sendId)
                .bind(2, upload.campaignId)
                .bind(3, upload.accountId)
                .bind(4, row.kind)
                .bind(5, row.recipientCount)
                .bind(6, row.requestedSendDate ? QVariant(*row.requestedSendDate) : QVariant())
                .bind(7, now);
            if (!insert.run())
                return false;
        }
        // The old parts go first because positions restart at 0. After an upload of three parts,
        // one of two would otherwise collide on positions 0 and 1 and leave the old position 2
        // behind.
        Database::Statement clear(database, "DELETE FROM routing_parts WHERE campaign_id = ?");
        clear.bind(1, upload.campaignId);
        if (!clear.run())
            return false;
        int position = 0;
        for (const PartRow& part : upload.parts) {
            Database::Statement insert(database, "INSERT INTO routing_parts (campaign_id, position, name, file_name, "
                                                 "content_type, size) VALUES (?, ?, ?, ?, ?, ?)");
            insert.bind(1, upload.campaignId)
                .bind(2, position++)
                .bind(3, part.name)
                .bind(4, part.fileName)
                .bind(5, part.contentType)
                .bind(6, part.size);
            if (!insert.run())
                return false;
        }
        return true;
    });
    if (!stored)
        *why = QStringLiteral("Cannot store the campaign: %1").arg(database.lastError());
    return stored;
}

// Writes the state text as given, without checking that the move makes sense. The counters are
// totals that replace the stored ones, not amounts to add. An unknown identifier matches no row,
// which SQL does not treat as an error.
bool updateSendState(Database& database, const QString& sendId, const QString& state, qint64 sentCount,
                     qint64 bounceCount)
{
    Database::Statement statement(
        database, "UPDATE routing_sends SET state = ?, sent_count = ?, bounce_count = ?, updated_at = ? "
                  "WHERE send_id = ?");
    statement.bind(1, state).bind(2, sentCount).bind(3, bounceCount).bind(4, ServiceValues::now()).bind(5, sendId);
    return statement.run();
}

} // namespace RoutingStore
