/*
 * Serves a recipients grid straight from shared records: the view asks for a cell, and data()
 * reads the value from the record behind that row. setRows() fills three parallel lists (IDs,
 * captions, keys) that give each field column its meaning, and the column positions follow from
 * their length. Edits pass through setData(), which relies on flags() to refuse bound rows and
 * columns that take no text. An address typed over another is also announced by a signal, and
 * restoreAddress() can undo it later.
 */
#include "RecipientRowModel.h"

#include "RecipientCells.h"

#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "core/FirstTouch.h"
#include "core/QV_utils.h"
#include "core/Strings.h"
#include "ui/widgets/ColumnManagerEntity.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

// Column names are turned into integer keys once here, so that data() does not look them up by
// name for each cell it paints.
RecipientRowModel::RecipientRowModel(bool excluded, QObject* parent)
    : QAbstractTableModel(parent)
    , m_sendKey(BaseRecipientObject::columnKey(QStringLiteral("Send_ID")))
    , m_stateKey(BaseRecipientObject::columnKey(QStringLiteral("State")))
    , m_localPartKey(BaseRecipientObject::columnKey(QStringLiteral("LocalPart")))
    , m_domainKey(BaseRecipientObject::columnKey(QStringLiteral("Domain")))
    , m_excluded(excluded)
{
}

namespace {

// Both kinds of record become pointers to their common base; the rows share ownership with the
// campaign's lists.
template <typename T> RecipientRowModel::Rows rowsOfRecords(const QList<std::shared_ptr<T>>& records)
{
    RecipientRowModel::Rows rows;
    rows.reserve(records.size());
    // A million rows' list is first written by several threads at once (see FirstTouch);
    // a fresh list's room starts where its data does.
    if (rows.capacity() > 0)
        firstTouchInParts(rows.data(), std::size_t(rows.capacity()) * sizeof(RecipientRowModel::Rows::value_type));
    for (const auto& record : records)
        rows.append(record);
    return rows;
}

} // namespace

RecipientRowModel::Rows RecipientRowModel::rowsOf(const QList<std::shared_ptr<CampaignRecipientEntity>>& records)
{
    return rowsOfRecords(records);
}

RecipientRowModel::Rows RecipientRowModel::rowsOf(const QList<std::shared_ptr<CampaignExcludeRecipientEntity>>& records)
{
    return rowsOfRecords(records);
}

// Captions are all collected before any title is given, so a generated name cannot clash with a
// caption further on. Titles given so far count as taken too: two untitled fields get two
// different names. Null fields are skipped here and in setRows() alike, which keeps titles, IDs
// and keys aligned.
QStringList RecipientRowModel::fieldTitles(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields)
{
    QStringList captions;
    for (const auto& field : fields)
        if (field)
            captions.append(field->Caption());
    QStringList titles;
    for (const QString& caption : std::as_const(captions)) {
        if (!caption.trimmed().isEmpty()) {
            titles.append(caption);
            continue;
        }
        // Free among the captions and the titles given so far.
        titles.append(ColumnManagerNames::firstFreeName(Strings::text(QStringLiteral("UcCampImportMapping_NewColumn")),
                                                        captions + titles));
    }
    return titles;
}

void RecipientRowModel::setRows(Rows rows, const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_fieldIDs.clear();
    m_fieldKeys.clear();
    m_fieldCaptions = fieldTitles(fields);
    for (const auto& field : fields) {
        if (!field)
            continue;
        const QString id = field->ID().toString();
        m_fieldIDs.append(id);
        m_fieldKeys.append(BaseRecipientObject::columnKey(id));
    }
    endResetModel();
}

std::shared_ptr<BaseRecipientObject> RecipientRowModel::recipientAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

// Any non-empty text binds the row, so a numeric 0, which reads as "0", counts as bound, while a
// missing, null or empty value does not.
bool RecipientRowModel::isBound(const BaseRecipientObject& recipient)
{
    static const int key = BaseRecipientObject::columnKey(QStringLiteral("Send_ID"));
    const QVariant send = recipient.objectForColumnKey(key);
    return send.isValid() && !send.isNull() && !send.toString().isEmpty();
}

QString RecipientRowModel::causeOfState(qint64 state)
{
    return Strings::text(RecipientCells::causeOfState(state).key);
}

int RecipientRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

// With 3 fields, the field columns are 3 to 5 and the buttons' column is 6, which makes 7 columns.
int RecipientRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : buttonsColumn() + 1;
}

QVariant RecipientRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const BaseRecipientObject& recipient = *m_rows.at(index.row());
    // An unbound row falls through to the role check below and gets the view's usual colour.
    if (role == Qt::ForegroundRole && isBound(recipient))
        return QBrush(QColor(0x99, 0x99, 0x99));
    if (role == Qt::BackgroundRole) {
        // The number and kind columns are never marked, even when their text holds the searched
        // one.
        if (m_findText.isEmpty() || index.column() < EmailColumn)
            return {};
        const QString text = data(index, Qt::DisplayRole).toString();
        return text.contains(m_findText, Qt::CaseInsensitive) ? QVariant(QBrush(QColor(0xff, 0xe0, 0x8a))) : QVariant();
    }
    if (role == StateRole)
        return recipient.objectForColumnKey(m_stateKey).toLongLong();
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    // The buttons draw themselves and say what they do.
    if (index.column() == buttonsColumn())
        return {};
    switch (index.column()) {
    case NumberColumn:
        // The number is the row's current position, not part of the record: after a sort the rows
        // are numbered from 1 again.
        return index.row() + 1;
    case KindColumn:
        if (m_excluded)
            return causeOfState(recipient.objectForColumnKey(m_stateKey).toLongLong());
        return isBound(recipient) ? Strings::text(QStringLiteral("UcCampRecipientsGrid_KindSent"))
                                  : Strings::text(QStringLiteral("UcCampRecipientsGrid_KindIncluded"));
    case EmailColumn:
        return recipient.email();
    default: {
        const int field = index.column() - FirstFieldColumn;
        if (field < 0 || field >= m_fieldKeys.size())
            return {};
        const QVariant value = recipient.objectForColumnKey(m_fieldKeys.at(field));
        // A null or missing value is handed out as an empty string rather than as an invalid
        // variant.
        return value.isNull() ? QVariant(QString()) : value;
    }
    }
}

QVariant RecipientRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumberColumn:
        return QStringLiteral("#");
    case KindColumn:
        return Strings::text(QStringLiteral("UcCampRecipientsGrid_Kind"));
    case EmailColumn:
        return Strings::text(QStringLiteral("UcCampImportMapping_Email"));
    default:
        // The buttons' column has no title.
        return section == buttonsColumn() ? QString() : m_fieldCaptions.value(section - FirstFieldColumn);
    }
}

Qt::ItemFlags RecipientRowModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    // A bound row gets no flags in any column, and setData() refuses it for that reason.
    if (isBound(*m_rows.at(index.row())))
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // With 2 fields, columns 2, 3 and 4 can be edited; number, kind and buttons (5) cannot.
    return index.column() >= EmailColumn && index.column() < buttonsColumn() ? flags | Qt::ItemIsEditable : flags;
}

namespace {

// Missing and null values read as empty text, so setData() sees no change when an absent part
// stays empty.
QString textOf(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// An address ("@" once, with text on both sides) splits into its two parts; any other
// text is kept whole as the local part.
std::pair<QString, QString> splitAddress(const QString& text)
{
    if (!QV_utils::isEmailFormat(text))
        return {text, QString()};
    return {QV_utils::getLocalPart(text), QV_utils::getDomainPart(text)};
}

} // namespace

// Both parts are written each time, so typing text that is no address also clears the former
// domain.
void RecipientRowModel::storeAddress(BaseRecipientObject& recipient, const QString& text) const
{
    const auto [localPart, domain] = splitAddress(text);
    recipient.setObject(localPart, QStringLiteral("LocalPart"));
    recipient.setObject(domain, QStringLiteral("Domain"));
    recipient.setUpdate(true);
}

bool RecipientRowModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // This check also guards the indexing below: flags() gives an editable cell only for an
    // existing row and a column between the address and the last field.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const std::shared_ptr<BaseRecipientObject> recipient = m_rows.at(index.row());
    const QString typed = value.toString();
    if (index.column() == EmailColumn) {
        const auto [localPart, domain] = splitAddress(typed);
        // An unchanged address is accepted without marking the record or emitting a signal, so
        // merely leaving the editor causes no save and no question.
        if (localPart == textOf(recipient->objectForColumnKey(m_localPartKey)) &&
            domain == textOf(recipient->objectForColumnKey(m_domainKey)))
            return true;
        // Must be read before storeAddress(), which overwrites the parts.
        const QString previous = recipient->email();
        storeAddress(*recipient, typed);
        emit dataChanged(index, index);
        // A first address is no correction.
        if (!previous.isEmpty())
            emit addressCorrected(recipient, previous, typed);
        return true;
    }
    const int field = index.column() - FirstFieldColumn;
    bool present = false;
    const QVariant stored = recipient->objectForColumnKey(m_fieldKeys.at(field), &present);
    // Unlike the address, a missing or null field differs from an empty one: confirming an empty
    // editor over it stores an empty string and marks the record.
    if (present && !stored.isNull() && stored.toString() == typed)
        return true;
    recipient->setObject(typed, m_fieldIDs.at(field));
    recipient->setUpdate(true);
    emit dataChanged(index, index);
    return true;
}

void RecipientRowModel::restoreAddress(const std::shared_ptr<BaseRecipientObject>& recipient, const QString& address)
{
    if (!recipient)
        return;
    // Split as it was stored: an address read with an "@" at one end stays whole.
    const auto [localPart, domain] = splitAddress(address);
    recipient->setObject(localPart, QStringLiteral("LocalPart"));
    recipient->setObject(domain, QStringLiteral("Domain"));
    // The record is searched by pointer because a sort or a new set of rows may have moved or
    // dropped it since the edit. When it is gone from the grid it is still restored, only without
    // a repaint. No addressCorrected signal is sent, so an undo raises no new question.
    const int row = int(m_rows.indexOf(recipient));
    if (row >= 0)
        emit dataChanged(index(row, EmailColumn), index(row, EmailColumn));
}

void RecipientRowModel::sort(int column, Qt::SortOrder order)
{
    if (column <= NumberColumn || column >= buttonsColumn() || m_rows.size() < 2)
        return;
    // Each row's text is read once, then the rows are ordered by it.
    QList<std::pair<QString, std::shared_ptr<BaseRecipientObject>>> keyed;
    keyed.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        keyed.append({data(index(row, column), Qt::DisplayRole).toString(), m_rows.at(row)});
    const auto less = [](const auto& a, const auto& b) {
        // Values compare as text whatever their type, so "10" comes before "9".
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(keyed.begin(), keyed.end(), less);
    else
        std::stable_sort(keyed.begin(), keyed.end(), [&less](const auto& a, const auto& b) { return less(b, a); });
    emit layoutAboutToBeChanged();
    for (int row = 0; row < keyed.size(); ++row)
        m_rows[row] = std::move(keyed[row].second);
    emit layoutChanged();
}

void RecipientRowModel::setFindText(const QString& lowerText)
{
    if (m_findText == lowerText)
        return;
    m_findText = lowerText;
    // Only the background is announced, since the text of the cells stays the same. Without rows
    // there is no last row to build an index from.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, EmailColumn), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}
