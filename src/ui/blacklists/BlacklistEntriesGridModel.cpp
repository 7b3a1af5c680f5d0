/*
 * Turns shared entry objects into table cells and applies typed, imported, deleted and sorted
 * changes to them. An edit runs from setData to setAddress, which writes into the entry and
 * records in m_invalid, by pointer, whether the text was refused; painting, editing and
 * validEntries read that set. A deletion moves the entry from m_entries to m_toDelete, and
 * addEmails can bring it back, so the two lists and m_invalid have to change together. A search
 * copies the rows with searchRows, walks the copy with a static find function, then hands the
 * cursor and result to applyResearch, which sets what the highlight roles show.
 */
#include "BlacklistEntriesGridModel.h"

#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "core/EmailAddress.h"
#include "core/StringDate.h"
#include "core/Strings.h"
#include "lists/BlacklistEntries.h"

#include <QColor>

#include <algorithm>

namespace {

const QString LocalPartKey = QStringLiteral("LocalPart");
const QString DomainKey = QStringLiteral("Domain");
const QString CreationDateKey = QStringLiteral("CreationDate");
const QString CampaignNameKey = QStringLiteral("LastCampaignName");
const QString IndexKey = QStringLiteral("Index");
const QString DeletedKey = QStringLiteral("Deleted");

// The caption of a bounce's kind (empty for a kind without one).
QString kindCaption(const QVariantMap& values)
{
    return BounceListBounceEntity(values).getKind();
}

// Stored dates are "yyyy-MM-dd HH:mm:ss.SSSSSSZ" in UTC: read them without the general
// reader, which looks for a date anywhere in a free text.
QDateTime storedDate(const QString& text)
{
    // Reads a run of decimal digits by position, so "03" goes 0, then 0 * 10 + 3 = 3. A character
    // that is no digit gives -1, which as a month, day, hour, minute or second makes the date or
    // time below invalid.
    const auto digits = [&text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    // The length is tested first because at() needs an index inside the text; the reads up to the
    // seconds end at index 18. Text of another shape goes to the general reader at the end.
    if (text.size() >= 19 && text.at(4) == u'-' && text.at(7) == u'-' && (text.at(10) == u' ' || text.at(10) == u'T') &&
        text.at(13) == u':' && text.at(16) == u':') {
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        const int hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
        int millisecond = 0;
        // The fraction is optional and cut to three digits: ".120456" gives 120 milliseconds. An
        // unreadable fraction counts as 0 rather than spoiling a good date.
        if (text.size() >= 23 && text.at(19) == u'.')
            millisecond = std::max(0, digits(20, 3));
        const QDate date(year, month, day);
        const QTime time(hour, minute, second, millisecond);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, QTimeZone::utc());
    }
    return StringDate::dateValue(text);
}

// Accepts a value already held as a date as well as stored text. Empty text gives an invalid date
// at once, without reaching the general reader.
QDateTime dateOf(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString text = value.toString();
    return text.isEmpty() ? QDateTime() : storedDate(text);
}

// The natural order of two stored values: dates as dates, numbers as numbers, anything
// else as text.
int compareValues(const QVariant& a, const QVariant& b)
{
    // A null sorts before a value: with only a null the result is 0 - 1 = -1, and two nulls
    // compare equal.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    // One side being a real date is enough; the other is parsed, so a row holding text and a row
    // holding a date still compare by time.
    if (a.metaType().id() == QMetaType::QDateTime || b.metaType().id() == QMetaType::QDateTime) {
        const QDateTime x = dateOf(a), y = dateOf(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Two dates both stored as text are compared here, without parsing. Their year comes first and
    // the fields have fixed widths, so text order is time order: "2023-09-30" comes before
    // "2023-10-01".
    return QString::compare(a.toString(), b.toString());
}

} // namespace

InsertionDateText::InsertionDateText(const std::shared_ptr<DateManager>& clock, const QTimeZone& zone)
    : m_format(Strings::text(QStringLiteral("UcBlacklistEntries_InsertionFormatDate")))
{
    // Builds a new formatter from the pattern and locale of the clock's own, but in the given
    // zone. With no clock, or no formatter in it, the fallback pattern is used with a null locale
    // identifier.
    const auto copy = [&zone](const std::shared_ptr<DateFormatter>& formatter, const QString& fallback) {
        return std::make_shared<DateFormatter>(formatter ? formatter->dateFormat() : fallback, zone,
                                               formatter ? formatter->localeIdentifier() : QString());
    };
    m_day = copy(clock ? clock->formatterBlacklistShort() : nullptr, QStringLiteral("dd/MM/yyyy"));
    m_time = copy(clock ? clock->formatterHm() : nullptr, QStringLiteral("HH:mm"));
}

InsertionDateText::~InsertionDateText() = default;

// A missing or unreadable date fills both places with nothing, so the fixed wording of the format
// still appears. The two-argument arg fills both places in one pass, so a percent sign in the day
// text cannot be taken for the place of the time.
QString InsertionDateText::text(const QVariant& creationDate) const
{
    const QDateTime date = dateOf(creationDate);
    if (!date.isValid())
        return m_format.arg(QString(), QString());
    return m_format.arg(m_day->stringFromDate(date), m_time->stringFromDate(date));
}

// m_dates is built from the members because the parameters have already been moved from. That
// relies on m_clock and m_zone being declared before m_dates in the class.
BlacklistEntriesGridModel::BlacklistEntriesGridModel(Kind kind, std::shared_ptr<DateManager> clock, QTimeZone zone,
                                                     QObject* parent)
    : ZKTableModel(parent)
    , m_kind(kind)
    , m_clock(std::move(clock))
    , m_zone(std::move(zone))
    , m_dates(std::make_unique<InsertionDateText>(m_clock, m_zone))
{
    const bool bounces = m_kind == Bounces;
    const auto title = [bounces](const char* entries, const char* bounceKey) {
        return Strings::text(QString::fromLatin1(bounces ? bounceKey : entries));
    };
    QList<TarvonelTableColumn> columns;
    // Columns are appended in the order of the Column values, so a column's position in the table
    // equals its enum value, which data, cellText and the dataChanged calls count on. KindColumn
    // comes last so that leaving it out shifts no other column.
    for (int column = IndexRowColumn; column <= (bounces ? KindColumn : DeleteColumn); ++column) {
        TarvonelTableColumn made;
        made.identifier = columnIdentifier(column);
        // The bounce grid's delete cells draw a right border too.
        made.rightBorder = column != DeleteColumn || bounces;
        switch (column) {
        case IndexRowColumn:
            // Equal minimum and maximum widths keep the column from being resized.
            made.width = made.minWidth = made.maxWidth = 40;
            break;
        case EmailColumn:
            made.title = title("UcBlacklistEntries_EmailOrDomain", "UcBounces_Email");
            made.width = bounces ? 280 : 320;
            made.sortable = made.editable = true;
            break;
        case DateColumn:
            made.title = title("UcBlacklistEntries_LatestInsertionDate", "UcBounces_LatestInsertionDate");
            made.width = 220;
            made.sortable = true;
            break;
        case CampaignNameColumn:
            made.title = title("UcBlacklistEntries_CampaignName", "UcBounces_CampaignName");
            made.width = 240;
            made.sortable = true;
            break;
        case KindColumn:
            made.title = Strings::text(QStringLiteral("UcBounces_Kind"));
            made.width = 200;
            made.sortable = true;
            break;
        default:
            made.width = made.minWidth = made.maxWidth = 40;
            break;
        }
        columns.append(made);
    }
    setColumns(columns);
}

BlacklistEntriesGridModel::~BlacklistEntriesGridModel() = default;

// The array follows the order of the Column values and has to be extended with them. The result is
// a reference, so an unknown column answers a static empty string rather than a temporary.
const QString& BlacklistEntriesGridModel::columnIdentifier(int column)
{
    static const QString identifiers[] = {QStringLiteral("IndexRowColumn"), QStringLiteral("EmailColumn"),
                                          QStringLiteral("DateColumn"),     QStringLiteral("CampaignNameColumn"),
                                          QStringLiteral("DeleteColumn"),   QStringLiteral("KindColumn")};
    static const QString none;
    return column >= 0 && column <= KindColumn ? identifiers[column] : none;
}

void BlacklistEntriesGridModel::setEntries(QList<Entry> live, QList<Entry> deleted)
{
    beginResetModel();
    m_entries = std::move(live);
    m_toDelete = std::move(deleted);
    // The set holds bare pointers to entries, so it is emptied along with the rows it refers to; a
    // stale pointer could later match a new entry at the same address and mark it invalid.
    m_invalid.clear();
    endResetModel();
    emit rowsCountChanged();
}

// Static and fed with plain values, so the search walk can use it on copied rows. A null address
// becomes an empty, non-null string.
QString BlacklistEntriesGridModel::emailOf(const QVariantMap& values)
{
    const QString text = EmailAddress::emailAddressStringFromLocalpart(values.value(LocalPartKey).toString(),
                                                                       values.value(DomainKey).toString());
    return text.isNull() ? QStringLiteral("") : text;
}

QString BlacklistEntriesGridModel::insertionDateText(int row) const
{
    // value() answers a null entry for a row outside the list, which is why the row needs no range
    // check here or in cellText and isInvalid.
    const Entry entry = m_entries.value(row);
    return entry ? m_dates->text(entry->objectForKeyedSubscript(CreationDateKey)) : QString();
}

QString BlacklistEntriesGridModel::cellText(int row, int column) const
{
    const Entry entry = m_entries.value(row);
    if (!entry)
        return {};
    switch (column) {
    case EmailColumn:
        return entry->email();
    case DateColumn:
        return insertionDateText(row);
    case CampaignNameColumn:
        return entry->objectForKeyedSubscript(CampaignNameKey).toString();
    case KindColumn:
        return kindCaption(entry->dictionary());
    default:
        return {};
    }
}

int BlacklistEntriesGridModel::columnOfSearch(int searchColumn) const
{
    // In the bounce grid the kind is read first, so search columns 1, 2, 3, 4 map to model columns
    // 5, 1, 2, 3. In the other grids the two numberings agree from 1 to 3.
    if (m_kind == Bounces)
        return searchColumn == 1 ? int(KindColumn) : (searchColumn >= 2 && searchColumn <= 4 ? searchColumn - 1 : 0);
    return searchColumn >= 1 && searchColumn <= 3 ? searchColumn : 0;
}

int BlacklistEntriesGridModel::searchOfColumn(int column) const
{
    // The reverse mapping: in the bounce grid model column 5 gives 1 and columns 1 to 3 give 2 to
    // 4. The index and delete columns give 0, which keeps them from being highlighted.
    if (m_kind == Bounces)
        return column == KindColumn ? 1 : (column >= EmailColumn && column <= CampaignNameColumn ? column + 1 : 0);
    return column >= EmailColumn && column <= CampaignNameColumn ? column : 0;
}

BlacklistEntriesGridModel::Entry BlacklistEntriesGridModel::newEntry() const
{
    if (m_kind == Unsubscribers)
        return std::make_shared<BlacklistUnsubscriberEntity>();
    if (m_kind == Complaints)
        return std::make_shared<BlacklistComplaintEntity>();
    return std::make_shared<BounceListBounceEntity>();
}

QVariant BlacklistEntriesGridModel::valueAt(int row, const QString& identifier) const
{
    if (row < 0 || row >= m_entries.size())
        return {};
    // The number shown is counted from the row's present position and starts at 1, so it stays
    // right after a sort; the stored Index starts at 0 and is not read here.
    if (identifier == columnIdentifier(IndexRowColumn))
        return QString::number(row + 1);
    for (int column = EmailColumn; column <= KindColumn; ++column) {
        if (column != DeleteColumn && identifier == columnIdentifier(column))
            return cellText(row, column);
    }
    return {};
}

QVariant BlacklistEntriesGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case HighlightRole: {
        const int searchColumn = searchOfColumn(column);
        if (m_research.isEmpty() || searchColumn == 0)
            return 0;
        const QString text = cellText(row, column);
        if (text.isEmpty() || !text.toLower().contains(m_research))
            return 0;
        // The cursor counts in search columns, so the cell is compared by its search column and
        // not by its model column.
        return m_cursor == GridSearchCursor{row, searchColumn} ? 2 : 1;
    }
    case InvalidRole:
        return m_invalid.contains(m_entries[row].get());
    case Qt::BackgroundRole: {
        // The highlight is asked for through the same method so that colours and HighlightRole
        // agree. A search hit is tested before the invalid mark and therefore hides it while the
        // search lasts.
        const int highlight = data(index, HighlightRole).toInt();
        if (highlight == 2)
            return QColor(0x99, 0x66, 0x33);
        if (highlight == 1)
            return QColor(Qt::yellow);
        if (m_invalid.contains(m_entries[row].get()))
            return QColor(253, 226, 226);
        return {};
    }
    case Qt::ForegroundRole: {
        const int highlight = data(index, HighlightRole).toInt();
        if (highlight == 2)
            return QColor(Qt::white);
        if (highlight == 1)
            return QColor(Qt::black);
        if (column == EmailColumn && m_invalid.contains(m_entries[row].get()))
            return QColor(200, 30, 30);
        return {};
    }
    case Qt::EditRole:
        if (column == EmailColumn) {
            // An invalid text is edited as it was typed.
            const Entry& entry = m_entries[row];
            if (m_invalid.contains(entry.get()))
                return entry->objectForKeyedSubscript(LocalPartKey).toString();
            return entry->email();
        }
        return ZKTableModel::data(index, role);
    default:
        return ZKTableModel::data(index, role);
    }
}

bool BlacklistEntriesGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != EmailColumn)
        return false;
    setAddress(index.row(), value.toString());
    // The text is kept either way; an invalid one leaves the row marked.
    return true;
}

// Stores the text in both cases, so nothing typed is lost. A refused text such as the bare domain
// "example.org" becomes the whole LocalPart with an empty Domain, and the edit role reads it back
// from there. Both change flags are set whether or not the text was valid.
bool BlacklistEntriesGridModel::setAddress(int row, const QString& text)
{
    if (row < 0 || row >= m_entries.size())
        return false;
    const Entry& entry = m_entries[row];
    const EmailAddress address = EmailAddress::emailAddressFromString(text);
    const bool valid = address.isValidEmailAddress();
    if (valid) {
        entry->setObject(address.localpart(), LocalPartKey);
        entry->setObject(address.domain(), DomainKey);
        m_invalid.remove(entry.get());
    } else {
        entry->setObject(text, LocalPartKey);
        entry->setObject(QStringLiteral(""), DomainKey);
        m_invalid.insert(entry.get());
    }
    entry->updateObj = true;
    entry->addressChanged = true;
    emit dataChanged(index(row, 0), index(row, DeleteColumn));
    return valid;
}

void BlacklistEntriesGridModel::restoreAddress(int row, const QString& address)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // A non-empty address takes the normal path, so it is checked again and the change flags are
    // set. The empty case below bypasses setAddress, because an empty text there would be marked
    // invalid.
    if (!address.isEmpty()) {
        setAddress(row, address);
        return;
    }
    // A new row goes back to its empty parts, unmarked.
    const Entry& entry = m_entries[row];
    entry->setObject(QVariant(), LocalPartKey);
    entry->setObject(QVariant(), DomainKey);
    m_invalid.remove(entry.get());
    emit dataChanged(index(row, 0), index(row, DeleteColumn));
}

QList<BlacklistEntriesGridModel::Entry> BlacklistEntriesGridModel::validEntries() const
{
    QList<Entry> valid;
    valid.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        if (!m_invalid.contains(entry.get()))
            valid.append(entry);
    }
    return valid;
}

bool BlacklistEntriesGridModel::isInvalid(int row) const
{
    const Entry entry = m_entries.value(row);
    return entry && m_invalid.contains(entry.get());
}

int BlacklistEntriesGridModel::addEntry(int position)
{
    // Brings the position into the range an insertion accepts: with 5 rows, -3 becomes 0 and 9
    // becomes 5, which appends. The row really used is returned.
    position = std::clamp(position, 0, int(m_entries.size()));
    Entry entry = newEntry();
    entry->setObject(position, IndexKey);
    beginInsertRows({}, position, position);
    m_entries.insert(position, entry);
    endInsertRows();
    // Called after endInsertRows, since it announces changed cells and those rows must already
    // exist for the views.
    updateIndexesBeginAtIndex(position);
    emit rowsCountChanged();
    return position;
}

void BlacklistEntriesGridModel::updateIndexesBeginAtIndex(int position)
{
    // Also covers the deletion of the last rows, where the lowest removed position equals the new
    // size and no row is left to renumber.
    if (position < 0 || position >= m_entries.size())
        return;
    for (int i = position; i < m_entries.size(); ++i)
        m_entries[i]->setObject(i, IndexKey);
    emit dataChanged(index(position, IndexRowColumn), index(int(m_entries.size()) - 1, IndexRowColumn));
}

void BlacklistEntriesGridModel::entriesRemoved(int lowest)
{
    updateIndexesBeginAtIndex(lowest);
    emit rowsCountChanged();
}

// Works in two steps: first the entries are marked and handed to m_toDelete while the row numbers
// still hold, then the rows leave m_entries. The shared pointer kept in m_toDelete lets the entry
// outlive its row.
void BlacklistEntriesGridModel::deleteRows(const QList<int>& rows)
{
    QList<int> sorted;
    for (int row : rows) {
        if (row >= 0 && row < m_entries.size())
            sorted.append(row);
    }
    std::sort(sorted.begin(), sorted.end());
    // Out-of-range and repeated rows are dropped: with 6 rows, 4, 1, 4, 9 becomes 1, 4. A repeat
    // would put the entry in m_toDelete twice and remove a neighbouring row as well.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.isEmpty())
        return;
    for (int row : std::as_const(sorted)) {
        const Entry& entry = m_entries[row];
        entry->setObject(true, DeletedKey);
        entry->updateObj = true;
        m_invalid.remove(entry.get());
        m_toDelete.append(entry);
    }
    if (sorted.size() > 64) {
        // Many rows: one pass over the list rather than one shift per row.
        beginResetModel();
        QList<Entry> kept;
        kept.reserve(m_entries.size() - sorted.size());
        int next = 0;
        for (int i = 0; i < m_entries.size(); ++i) {
            // Because the rows are sorted, one index into them is enough: removing 1 and 4 from 6
            // rows keeps 0, 2, 3 and 5.
            if (next < sorted.size() && sorted[next] == i) {
                ++next;
                continue;
            }
            kept.append(m_entries[i]);
        }
        m_entries = std::move(kept);
        endResetModel();
    } else {
        // Goes from the highest row down so that the lower numbers stay correct; removing row 1
        // first would turn row 4 into row 3.
        for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
            beginRemoveRows({}, *it, *it);
            m_entries.removeAt(*it);
            endRemoveRows();
        }
    }
    // Rows above the lowest removed one keep their positions, so renumbering starts there.
    entriesRemoved(sorted.first());
}

void BlacklistEntriesGridModel::deleteEntry(const Entry& entry)
{
    // The entry is found by pointer identity, not by address. One that is not among the live rows
    // gives -1 and is ignored.
    const int row = indexOf(entry);
    if (row >= 0)
        deleteRows({row});
}

void BlacklistEntriesGridModel::deleteAll()
{
    beginResetModel();
    for (const Entry& entry : std::as_const(m_entries)) {
        entry->updateObj = true;
        entry->setObject(true, DeletedKey);
        // Added to the rows removed earlier, which stay in the list.
        m_toDelete.append(entry);
    }
    m_entries.clear();
    m_invalid.clear();
    endResetModel();
    emit rowsCountChanged();
}

BlacklistEntriesGridModel::MergeCounts BlacklistEntriesGridModel::addEmails(const QStringList& texts)
{
    MergeCounts counts;
    QHash<QString, Entry> removed;
    removed.reserve(m_toDelete.size());
    for (const Entry& entry : std::as_const(m_toDelete)) {
        // A later row of the same address counts.
        removed.insert(
            EmailAddress::emailAddressStringFromLocalpart(entry->objectForKeyedSubscript(LocalPartKey).toString(),
                                                          entry->objectForKeyedSubscript(DomainKey).toString()),
            entry);
    }
    QSet<QString> taken;
    QSet<const BlacklistEntry*> revived;
    QList<Entry> added;
    int position = int(m_entries.size());
    for (const QString& text : texts) {
        if (taken.contains(text)) {
            ++counts.repeated;
            continue;
        }
        // Recorded before the validity check, so an invalid text given twice counts once as
        // skipped and once as repeated.
        taken.insert(text);
        const EmailAddress address = EmailAddress::emailAddressFromString(text);
        if (!address.isValidEmailAddress()) {
            ++counts.skipped;
            continue;
        }
        // take() also removes the key, so a second spelling of the same address finds nothing and
        // becomes a new row instead of placing one entry in the grid twice.
        Entry entry = removed.take(address.emailAddressString());
        if (entry) {
            entry->setObject(false, DeletedKey);
            revived.insert(entry.get());
            ++counts.revived;
        } else {
            entry = newEntry();
            entry->setObject(address.domain(), DomainKey);
            entry->setObject(address.localpart(), LocalPartKey);
            ++counts.added;
        }
        entry->updateObj = true;
        entry->addressChanged = true;
        entry->setObject(position++, IndexKey);
        added.append(entry);
    }
    if (!revived.isEmpty()) {
        // The revived entries leave the removed list in one pass after the loop, matched by
        // pointer, so another removed row with the same address stays there.
        m_toDelete.removeIf([&revived](const Entry& entry) { return revived.contains(entry.get()); });
    }
    // An insertion range may not be empty. With 10 rows and 3 added, the announced range is 10 to
    // 12.
    if (!added.isEmpty()) {
        beginInsertRows({}, int(m_entries.size()), int(m_entries.size() + added.size()) - 1);
        m_entries.append(added);
        endInsertRows();
        emit rowsCountChanged();
    }
    return counts;
}

void BlacklistEntriesGridModel::orderColumn(int column, bool ascending)
{
    if (column < EmailColumn || column > KindColumn || column == DeleteColumn)
        return;
    // Dates are sorted by their stored value, not by the text on screen, which can begin with the
    // day and would then put 02/01/2024 ahead of 15/03/2023.
    const auto key = [column](const Entry& entry) -> QVariant {
        if (column == EmailColumn)
            return entry->email();
        if (column == KindColumn)
            return kindCaption(entry->dictionary());
        if (column == DateColumn)
            return entry->objectForKeyedSubscript(CreationDateKey);
        return entry->objectForKeyedSubscript(CampaignNameKey);
    };
    beginResetModel();
    // Rows with equal keys keep their present order in both directions, because descending tests
    // for a greater key instead of reversing the list. Invalid marks follow their rows, being tied
    // to the entry and not to its position.
    std::stable_sort(m_entries.begin(), m_entries.end(), [&](const Entry& a, const Entry& b) {
        const int order = compareValues(key(a), key(b));
        return ascending ? order < 0 : order > 0;
    });
    endResetModel();
}

// ---- Search

GridSearchRows BlacklistEntriesGridModel::searchRows() const
{
    GridSearchRows rows;
    rows.clock = m_clock;
    rows.zone = m_zone;
    rows.bounces = m_kind == Bounces;
    rows.rows.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        rows.rows.append(entry->dictionary());
    return rows;
}

namespace {

// Builds its own date formatters for one walk, so a walk on another thread does not share those of
// the model. It keeps a reference to the rows, which must outlive it.
class CellReader
{
public:
    CellReader(const GridSearchRows& rows)
        : m_rows(rows)
        , m_dates(rows.clock, rows.zone)
    {
    }
    // Tests one cell, without regard to letter case; an empty cell does not match. The row must
    // lie inside the copy, which the walks ensure before calling.
    bool matches(int row, int column, const QString& text) const
    {
        const QVariantMap& values = m_rows.rows.at(row);
        // The bounce grid reads the kind first.
        if (m_rows.bounces) {
            if (column == 1) {
                const QString kind = kindCaption(values);
                return !kind.isEmpty() && kind.contains(text, Qt::CaseInsensitive);
            }
            // After the kind, the bounce columns are those of the other grids moved by one: column
            // 3 becomes 2, the date.
            --column;
        }
        QString cell;
        if (column == 1)
            cell = BlacklistEntriesGridModel::emailOf(values);
        else if (column == 2)
            cell = m_dates.text(values.value(CreationDateKey));
        else
            cell = values.value(CampaignNameKey).toString();
        return !cell.isEmpty() && cell.contains(text, Qt::CaseInsensitive);
    }

private:
    const GridSearchRows& m_rows;
    InsertionDateText m_dates;
};

} // namespace

// Tests the cursor's own cell first, then goes on in reading order: in a grid of three search
// columns, a miss at row 0, column 3 leads to row 1, column 1. An empty text returns at once and
// leaves the cursor as it was.
bool BlacklistEntriesGridModel::findResearchDown(const GridSearchRows& rows, const QString& text,
                                                 GridSearchCursor& cursor)
{
    const int count = int(rows.rows.size());
    if (cursor.row >= count || text.isEmpty())
        return false;
    const CellReader reader(rows);
    cursor.row = std::max(cursor.row, 0);
    while (cursor.row < count) {
        if (reader.matches(cursor.row, cursor.column, text))
            return true;
        if (++cursor.column > rows.lastColumn()) {
            cursor.column = 1;
            ++cursor.row;
        }
    }
    // Parks the cursor just past the last row, a place from which findResearchUp can start again
    // at the last cell.
    cursor = {count, 1};
    return false;
}

// The mirror of findResearchDown: the cursor's own cell first, then leftwards and up. A cursor
// past the rows is brought back to the last cell, and a full miss leaves it at row -1.
bool BlacklistEntriesGridModel::findResearchUp(const GridSearchRows& rows, const QString& text,
                                               GridSearchCursor& cursor)
{
    const int count = int(rows.rows.size());
    if (cursor.row < 0 || text.isEmpty())
        return false;
    const CellReader reader(rows);
    if (cursor.row >= count)
        cursor = {count - 1, rows.lastColumn()};
    while (cursor.row >= 0) {
        if (reader.matches(cursor.row, cursor.column, text))
            return true;
        if (--cursor.column < 1) {
            cursor.column = rows.lastColumn();
            --cursor.row;
        }
    }
    cursor = {-1, rows.lastColumn()};
    return false;
}

// Steps before walking, since the walk tests its starting cell and would otherwise find the
// present hit again. With 10 rows and three search columns, row 9, column 3 steps past the end, so
// the cursor is set to row 0, column 1 and nothing is searched.
bool BlacklistEntriesGridModel::findNext(const GridSearchRows& rows, const QString& text, GridSearchCursor& cursor)
{
    if (cursor.column >= rows.lastColumn()) {
        cursor.column = 1;
        cursor.row += 1;
        if (cursor.row >= rows.rows.size()) {
            cursor.row = 0;
            return false;
        }
    } else {
        cursor.column += 1;
    }
    return findResearchDown(rows, text, cursor);
}

bool BlacklistEntriesGridModel::findPrevious(const GridSearchRows& rows, const QString& text, GridSearchCursor& cursor)
{
    if (cursor.column <= 1) {
        cursor.column = rows.lastColumn();
        cursor.row -= 1;
        // Stepping back from row 0, column 1 puts the cursor on the last row and last search
        // column without searching.
        if (cursor.row < 0) {
            cursor.row = int(rows.rows.size()) - 1;
            return false;
        }
    } else {
        cursor.column -= 1;
    }
    return findResearchUp(rows, text, cursor);
}

void BlacklistEntriesGridModel::applyResearch(const QString& text, GridSearchCursor cursor, bool found)
{
    if (found) {
        m_research = text;
        m_cursor = cursor;
        emit searchHit(cursor.row);
    } else {
        // A miss clears the highlight but keeps the text for rows drawn later.
        cleanResearch();
        m_research = text;
    }
}

void BlacklistEntriesGridModel::cleanResearch()
{
    m_cursor = {};
    // Noted before the text is cleared, so that views are told to repaint only if a search was
    // active. The row test keeps the range from ending at row -1.
    const bool had = !m_research.isEmpty();
    m_research.clear();
    if (had && !m_entries.isEmpty())
        emit dataChanged(index(0, EmailColumn), index(int(m_entries.size()) - 1, columnCount() - 1));
}

bool BlacklistEntriesGridModel::beginResearchAtTop(const QString& text)
{
    m_cursor = {};
    return refreshResearchAtTop(text);
}

// Starts from the present cursor, its own cell included, so a text lengthened by one letter can
// stay on the same hit. beginResearchAtTop differs only in resetting the cursor first.
bool BlacklistEntriesGridModel::refreshResearchAtTop(const QString& text)
{
    GridSearchCursor cursor = m_cursor;
    const bool found = findResearchDown(searchRows(), text, cursor);
    applyResearch(text, cursor, found);
    return found;
}

bool BlacklistEntriesGridModel::researchNext(const QString& text)
{
    GridSearchCursor cursor = m_cursor;
    const GridSearchRows rows = searchRows();
    // findNext answers false both for a step past the end and for a plain miss, so the first case
    // is worked out beforehand. The condition has to stay the same as the one inside findNext.
    const bool wrapped = (cursor.column >= rows.lastColumn() && cursor.row + 1 >= rows.rows.size());
    const bool found = findNext(rows, text, cursor);
    if (wrapped) {
        // Keeps the cursor on the first cell and leaves the search text alone. A following
        // refreshResearchAtTop tests that cell first.
        m_cursor = cursor;
        return false;
    }
    applyResearch(text, cursor, found);
    return found;
}

bool BlacklistEntriesGridModel::beginResearchAtBottom(const QString& text)
{
    // An empty grid gives row -1, which findResearchUp answers with false straight away.
    m_cursor = {int(m_entries.size()) - 1, lastSearchColumn()};
    return refreshResearchAtBottom(text);
}

bool BlacklistEntriesGridModel::refreshResearchAtBottom(const QString& text)
{
    GridSearchCursor cursor = m_cursor;
    const bool found = findResearchUp(searchRows(), text, cursor);
    applyResearch(text, cursor, found);
    return found;
}

bool BlacklistEntriesGridModel::researchPrevious(const QString& text)
{
    GridSearchCursor cursor = m_cursor;
    const GridSearchRows rows = searchRows();
    // The counterpart of the test in researchNext, and it must match findPrevious. When it holds,
    // the cursor is left on the last cell, where refreshResearchAtBottom begins.
    const bool wrapped = (cursor.column <= 1 && cursor.row - 1 < 0);
    const bool found = findPrevious(rows, text, cursor);
    if (wrapped) {
        m_cursor = cursor;
        return false;
    }
    applyResearch(text, cursor, found);
    return found;
}
