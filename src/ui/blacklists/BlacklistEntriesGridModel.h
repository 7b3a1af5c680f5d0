#pragma once

#include "ui/widgets/ZKTableModel.h"

#include <QSet>
#include <QTimeZone>

#include <memory>

class BlacklistEntry;
class DateFormatter;
class DateManager;

// The insertion date text of an entry, "UcBlacklistEntries_InsertionFormatDate" filled
// with its day and its time in the user's zone. One maker per thread: its formatters
// are its own.
class InsertionDateText
{
public:
    InsertionDateText(const std::shared_ptr<DateManager>& clock, const QTimeZone& zone);
    ~InsertionDateText();
    QString text(const QVariant& creationDate) const;

private:
    std::shared_ptr<DateFormatter> m_day;
    std::shared_ptr<DateFormatter> m_time;
    QString m_format;
};

// Where a search stands in a grid: a cell (row, and the column in reading order: 1
// address, 2 date, 3 campaign; in the bounce grid 1 kind, 2 address, 3 date, 4
// campaign).
struct GridSearchCursor
{
    int row = 0;
    int column = 1;
    bool operator==(const GridSearchCursor&) const = default;
};

// The rows of a grid as a search reads them, away from the rows the screen changes: a
// copy of each entry's values (cheap, the values are shared until written).
struct GridSearchRows
{
    QList<QVariantMap> rows;
    std::shared_ptr<DateManager> clock;
    QTimeZone zone;
    // The bounce grid's rows: the kind caption is read first.
    bool bounces = false;
    int lastColumn() const { return bounces ? 4 : 3; }
};

// The entries of one grid of a blacklist (its unsubscribers or its complaints), apart
// from the widgets: the live rows in display order and the rows removed since the
// screen loaded them, the edits made on them (kept in memory; the save of the
// blacklist writes them when the screen is left), their order and the search cursor.
// Rows live in this model's own list: the table holds nothing per row. Main thread,
// except the static search walk, which reads a GridSearchRows copy on any thread.
class BlacklistEntriesGridModel : public ZKTableModel
{
    Q_OBJECT

public:
    enum Kind
    {
        Unsubscribers,
        Complaints,
        Bounces
    };
    // Columns of the model. The bounce grid has a sixth, the kind caption, which its
    // view shows right after the index.
    enum Column
    {
        IndexRowColumn = 0,
        EmailColumn = 1,
        DateColumn = 2,
        CampaignNameColumn = 3,
        DeleteColumn = 4,
        KindColumn = 5
    };
    // Cell roles beyond the display text.
    enum Role
    {
        // 0 no hit, 1 a hit, 2 the hit under the cursor.
        HighlightRole = Qt::UserRole + 1,
        // True on every cell of a row whose typed address is not valid.
        InvalidRole
    };
    using Entry = std::shared_ptr<BlacklistEntry>;

    BlacklistEntriesGridModel(Kind kind, std::shared_ptr<DateManager> clock, QTimeZone zone, QObject* parent = nullptr);
    ~BlacklistEntriesGridModel() override;

    Kind kind() const { return m_kind; }
    bool isUnsuscriberTableView() const { return m_kind == Unsubscribers; }
    bool isBounceGrid() const { return m_kind == Bounces; }
    // A new empty entry of the grid's kind.
    Entry newEntry() const;

    // The rows read from the store: the live ones shown, the deleted ones kept aside.
    void setEntries(QList<Entry> live, QList<Entry> deleted);
    const QList<Entry>& entries() const { return m_entries; }
    // The rows without an invalid address: what an export writes.
    QList<Entry> validEntries() const;
    const QList<Entry>& entriesToDelete() const { return m_toDelete; }
    Entry entryAt(int row) const { return m_entries.value(row); }
    int indexOf(const Entry& entry) const { return int(m_entries.indexOf(entry)); }

    // A new empty entry (flagged new) at the position; answers its row.
    int addEntry(int position);
    // Writes a typed address into the row. A valid address is split into its parts; any
    // other text is kept whole as the local part and the row stays marked invalid until
    // a valid address replaces it. Answers whether the text was valid.
    bool setAddress(int row, const QString& text);
    // Gives the row back the address it held before an edit that was refused (an empty
    // one for a new row), unmarked.
    void restoreAddress(int row, const QString& address);
    bool isInvalid(int row) const;
    bool hasInvalidEntries() const { return !m_invalid.isEmpty(); }
    // Marks the rows Deleted and changed and moves them to the removed rows.
    void deleteRows(const QList<int>& rows);
    void deleteEntry(const Entry& entry);
    // Every row removed (the screen's reset).
    void deleteAll();

    // What a merge of imported texts did.
    struct MergeCounts
    {
        int added = 0;
        int revived = 0;
        // Texts that are not valid addresses (empty texts and bare domains among them).
        int skipped = 0;
        // Texts repeated exactly in the same merge, taken once.
        int repeated = 0;
    };
    // Imported texts made rows at the end of the grid, in their order: a text repeated
    // exactly is taken once; a removed row of the same address (letter case and blanks
    // aside) comes back with its identity, at most once per merge; any other valid
    // address becomes a new row, its parts as typed. Shown rows are not compared: the
    // save keeps the first row of an address. Linear in the texts and removed rows.
    MergeCounts addEmails(const QStringList& texts);
    // The positions shown from `position` on follow the rows again. A display position
    // is no change of the entry: nothing is marked changed.
    void updateIndexesBeginAtIndex(int position);
    // Orders the rows by the column's key (address, insertion date, campaign name);
    // other columns order nothing.
    void orderColumn(int column, bool ascending);

    QString insertionDateText(int row) const;

    // Search, on the grid's own rows (main thread). Answers whether a cell matched.
    bool beginResearchAtTop(const QString& text);
    bool refreshResearchAtTop(const QString& text);
    bool researchNext(const QString& text);
    bool beginResearchAtBottom(const QString& text);
    bool refreshResearchAtBottom(const QString& text);
    bool researchPrevious(const QString& text);
    void cleanResearch();
    QString research() const { return m_research; }
    GridSearchCursor cursor() const { return m_cursor; }
    // Takes a search made away from the grid: its text, its cursor and whether it hit
    // (a miss keeps the text, its cursor back at the start).
    void applyResearch(const QString& text, GridSearchCursor cursor, bool found);

    // The search walk over a copy of the rows, from any thread. `cursor` moves to the
    // hit (or past the rows); answers whether a cell matched.
    GridSearchRows searchRows() const;
    static bool findResearchDown(const GridSearchRows& rows, const QString& text, GridSearchCursor& cursor);
    static bool findResearchUp(const GridSearchRows& rows, const QString& text, GridSearchCursor& cursor);
    // One cell forward (or back) then the walk; false without walking when that steps
    // past the last (first) row, the cursor then put back at the other end.
    static bool findNext(const GridSearchRows& rows, const QString& text, GridSearchCursor& cursor);
    static bool findPrevious(const GridSearchRows& rows, const QString& text, GridSearchCursor& cursor);

    static QString emailOf(const QVariantMap& values);
    static const QString& columnIdentifier(int column);

    int rowCountOfContent() const override { return int(m_entries.size()); }
    QVariant valueAt(int row, const QString& identifier) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // Rows were added or removed.
    void rowsCountChanged();
    // The search cursor moved to a hit: the view shows that row.
    void searchHit(int row);

private:
    QString cellText(int row, int column) const;
    // The model column of a search column (reading order), and back; 0 for none.
    int columnOfSearch(int searchColumn) const;
    int searchOfColumn(int column) const;
    int lastSearchColumn() const { return m_kind == Bounces ? 4 : 3; }
    void entriesRemoved(int lowest);

    Kind m_kind;
    std::shared_ptr<DateManager> m_clock;
    QTimeZone m_zone;
    std::unique_ptr<InsertionDateText> m_dates;
    QList<Entry> m_entries;
    QList<Entry> m_toDelete;
    QSet<const BlacklistEntry*> m_invalid;
    QString m_research;
    GridSearchCursor m_cursor;
};
