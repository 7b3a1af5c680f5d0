#pragma once

#include "ActivityCampaignRows.h"

#include <QHash>

#include <array>
#include <memory>
#include <utility>

class QVDatabase;
class RowStatement;

// Keeps EmailTotals and ClickTotals for the Emails and Clicks rows a consolidation
// writes, in place of the schema's triggers: fired for each of hundreds of thousands of
// rows, they cost more than the rows themselves. While it lives, the connection's
// triggers are off (other connections keep theirs); each row's stored values are read
// before it is written and apply() adds the differences once, leaving every totals row
// as the triggers would have, wrong or missing ones included.
//
// Only where the tables carry no trigger but the totals' own (active() says so): an
// unknown trigger keeps the trigger path, since nothing here would do its work.
class ActivityConsolidationTotals
{
public:
    explicit ActivityConsolidationTotals(QVDatabase& db);
    // Turns the triggers back on as they were.
    ~ActivityConsolidationTotals();
    ActivityConsolidationTotals(const ActivityConsolidationTotals&) = delete;
    ActivityConsolidationTotals& operator=(const ActivityConsolidationTotals&) = delete;

    bool active() const { return m_active; }

    // Before a row is written: reads what the stored row counts for, if any (`stored`).
    // False when it cannot be read.
    bool beforeEmail(qint64 emailID, bool test, bool& stored);
    bool beforeClick(const ActivityClickRow& row, bool& stored);
    // After the row was written over the stored one (or inserted).
    void afterEmail(const ActivityEmailRow& row);
    void afterClick(const ActivityClickRow& row);

    // Adds the differences to the totals rows. False when they could not be written.
    bool apply();

private:
    // The EmailTotals columns in order.
    using EmailCounts = std::array<qint64, 9>;
    struct ClickDifference
    {
        qint64 count = 0, distinct = 0;
        // What the stored Clicks row held at the key's first write: the update trigger
        // takes it off a totals row only if there is one, then adds the new values.
        qint64 firstCount = 0, firstDistinct = 0;
        bool seen = false;
    };

    QVDatabase& m_db;
    bool m_active = false;
    bool m_switched = false;
    int m_triggersWere = 1;
    std::unique_ptr<RowStatement> m_readEmail, m_readClick;
    std::array<EmailCounts, 2> m_emails{}; // by Test != 0
    std::array<bool, 2> m_emailsWritten{};
    QHash<std::pair<qint64, bool>, ClickDifference> m_clicks; // by (UrlID, Test != 0)
};
