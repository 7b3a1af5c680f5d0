/*
 * Replaces row-by-row upkeep of two totals tables with sums held in memory. The constructor checks
 * which triggers exist, switches them off and prepares two reads. For a row, the before call takes
 * the stored values off the sums and the after call puts the new values on; apply() writes the
 * sums, and the destructor restores the trigger setting. The order for a row is therefore before,
 * write, after, with one apply() at the end.
 */
#include "ActivityConsolidationTotals.h"

#include "storage/QVDatabase.h"
#include "storage/RowStatement.h"

#include <QSet>

#include <sqlite3.h>

namespace {

// The totals' triggers of the schema, which this class stands in for.
const QSet<QByteArray>& totalsTriggers()
{
    static const QSet<QByteArray> names{"Emails_totals_insert", "Emails_totals_delete", "Emails_totals_update",
                                        "Clicks_totals_insert", "Clicks_totals_delete", "Clicks_totals_update"};
    return names;
}

// False as well when the list cannot be read in full, so that doubt about the triggers leaves them
// running.
bool onlyTotalsTriggers(QVDatabase& db)
{
    RowStatement triggers(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND "
                                             "tbl_name IN ('Emails', 'Clicks', 'EmailTotals', 'ClickTotals')"));
    if (!triggers.isValid())
        return false;
    bool only = true;
    while (triggers.next()) {
        const QByteArrayView name = triggers.utf8Column(0);
        only = only && totalsTriggers().contains(QByteArray(name.data(), name.size()));
    }
    // next() also stops on an error, and a list cut short must not pass for a complete one.
    return only && triggers.lastError().isNull();
}

} // namespace

ActivityConsolidationTotals::ActivityConsolidationTotals(QVDatabase& db)
    : m_db(db)
{
    sqlite3* handle = db.sqliteHandle();
    if (!handle || !onlyTotalsTriggers(db))
        return;
    // The value -1 only asks for the present setting, which lands in m_triggersWere; the last call
    // then sets 0. With triggers already off there is nothing to stand in for, and the object
    // stays inactive.
    if (sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &m_triggersWere) != SQLITE_OK ||
        m_triggersWere == 0 || sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) != SQLITE_OK)
        return;
    // Set before the reads are prepared, since the destructor goes by this flag and must restore
    // the setting even if one of them is not valid.
    m_switched = true;
    // The counted values as the triggers compute them, SQL's comparisons included.
    m_readEmail = std::make_unique<RowStatement>(
        db, QStringLiteral("SELECT OpenCount, OpenCount > 0, ClickCount, ClickCount > 0, Bounce = 1, Abuse = 1, 1, "
                           "OpenDesktop, OpenMobile FROM Emails WHERE EmailID = ?1 AND Test = ?2"));
    m_readClick = std::make_unique<RowStatement>(
        db, QStringLiteral(
                "SELECT ClickCount, ClickDistinctCount FROM Clicks WHERE UrlID = ?1 AND EmailID = ?2 AND Test = ?3"));
    m_active = m_readEmail->isValid() && m_readClick->isValid();
}

ActivityConsolidationTotals::~ActivityConsolidationTotals()
{
    m_readEmail.reset();
    m_readClick.reset();
    if (m_switched)
        sqlite3_db_config(m_db.sqliteHandle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, m_triggersWere, nullptr);
}

// Needs active() to be true, since the statement may not exist otherwise.
bool ActivityConsolidationTotals::beforeEmail(qint64 emailID, bool test, bool& stored)
{
    stored = false;
    m_readEmail->bindInteger(1, emailID);
    m_readEmail->bindInteger(2, test ? 1 : 0);
    EmailCounts& counts = m_emails[test ? 1 : 0];
    while (m_readEmail->next()) {
        stored = true;
        // The columns of the SELECT, the places in EmailCounts and the parameters ?1 to ?9 in
        // apply() must keep one order. A stored row with 3 opens rewritten with 5 gives -3 + 5 = 2
        // opens, while distinct opens and recipients give -1 + 1 = 0.
        for (size_t i = 0; i < counts.size(); ++i)
            counts[i] -= m_readEmail->intColumn(int(i));
    }
    return m_readEmail->lastError().isNull();
}

void ActivityConsolidationTotals::afterEmail(const ActivityEmailRow& row)
{
    const size_t test = row.test ? 1 : 0;
    // The comparisons add 1 or 0, and the fixed 1 counts the row itself as a recipient.
    const EmailCounts added{
        row.openCount,   row.openCount > 0, row.clickCount, row.clickCount > 0, row.bounce, row.abuse, 1,
        row.openDesktop, row.openMobile};
    for (size_t i = 0; i < added.size(); ++i)
        m_emails[test][i] += added[i];
    m_emailsWritten[test] = true;
}

bool ActivityConsolidationTotals::beforeClick(const ActivityClickRow& row, bool& stored)
{
    stored = false;
    m_readClick->bindInteger(1, row.urlID);
    m_readClick->bindInteger(2, row.emailID);
    m_readClick->bindInteger(3, row.test ? 1 : 0);
    // Both stay 0 when no row is stored, so an inserted row takes nothing off.
    qint64 count = 0, distinct = 0;
    while (m_readClick->next()) {
        stored = true;
        count = m_readClick->intColumn(0);
        distinct = m_readClick->intColumn(1);
    }
    // The key leaves out the EmailID: rows of several emails with the same UrlID and Test add up
    // in one entry.
    ClickDifference& difference = m_clicks[{row.urlID, row.test}];
    if (!difference.seen) {
        difference.seen = true;
        difference.firstCount = count;
        difference.firstDistinct = distinct;
    }
    difference.count -= count;
    difference.distinct -= distinct;
    return m_readClick->lastError().isNull();
}

void ActivityConsolidationTotals::afterClick(const ActivityClickRow& row)
{
    ClickDifference& difference = m_clicks[{row.urlID, row.test}];
    difference.count += row.clickCount;
    difference.distinct += row.clickDistinctCount;
}

// The sums are not cleared, so a second call would add them again. On false, earlier updates may
// already have run, and undoing them is up to the caller.
bool ActivityConsolidationTotals::apply()
{
    RowStatement emails(m_db,
                        QStringLiteral("UPDATE EmailTotals SET OpenCount = OpenCount + ?1, OpenDistinctCount = "
                                       "OpenDistinctCount + ?2, ClickCount = ClickCount + ?3, ClickDistinctCount = "
                                       "ClickDistinctCount + ?4, BounceCount = BounceCount + ?5, AbuseCount = "
                                       "AbuseCount + ?6, RecipientCount = RecipientCount + ?7, DesktopCount = "
                                       "DesktopCount + ?8, MobileCount = MobileCount + ?9 WHERE Test = ?10"));
    for (size_t test = 0; test < m_emails.size(); ++test) {
        if (!m_emailsWritten[test])
            continue;
        for (size_t i = 0; i < m_emails[test].size(); ++i)
            emails.bindInteger(int(i) + 1, m_emails[test][i]);
        emails.bindInteger(10, qint64(test));
        if (!emails.execute())
            return false;
    }
    if (m_clicks.isEmpty())
        return true;
    // A missing totals row is made by the key's first write, with that row's new
    // values: the differences plus what the first write found stored.
    RowStatement clicks(m_db, QStringLiteral("INSERT INTO ClickTotals (UrlID, Test, ClickCount, ClickDistinctCount) "
                                             "VALUES (?1, ?2, ?3 + ?5, ?4 + ?6) ON CONFLICT (UrlID, Test) DO UPDATE "
                                             "SET ClickCount = ClickCount + ?3, "
                                             "ClickDistinctCount = ClickDistinctCount + ?4"));
    // Suppose one row goes from 2 clicks to 5 and a second from 4 to 6: count is 3 + 2 = 5 and
    // firstCount is 2. A totals row at 10 becomes 15; a missing one is inserted with 5 + 2 = 7,
    // the same as starting at 5 and then applying -4 + 6.
    for (auto it = m_clicks.cbegin(); it != m_clicks.cend(); ++it) {
        clicks.bindInteger(1, it.key().first);
        clicks.bindInteger(2, it.key().second ? 1 : 0);
        clicks.bindInteger(3, it->count);
        clicks.bindInteger(4, it->distinct);
        clicks.bindInteger(5, it->firstCount);
        clicks.bindInteger(6, it->firstDistinct);
        if (!clicks.execute())
            return false;
    }
    return true;
}
