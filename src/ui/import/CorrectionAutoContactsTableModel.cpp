#include "CorrectionAutoContactsTableModel.h"

#include "core/Strings.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

CorrectionAutoContactsTableModel::CorrectionAutoContactsTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CorrectionAutoContactsTableModel::setTableContent(CorrectionAutoContactsEntities entities)
{
    beginResetModel();
    m_entities = std::move(entities);
    endResetModel();
}

int CorrectionAutoContactsTableModel::selectedCount() const
{
    return int(std::count_if(m_entities.cbegin(), m_entities.cend(),
                             [](const CorrectionAutoContactsEntity& entity) { return entity.selection; }));
}

void CorrectionAutoContactsTableModel::setAllSelected(bool selected)
{
    for (CorrectionAutoContactsEntity& entity : m_entities)
        entity.selection = selected;
    if (!m_entities.isEmpty())
        emit dataChanged(index(0, SelectionColumn), index(rowCount() - 1, SelectionColumn), {Qt::CheckStateRole});
    emit selectionChanged();
}

void CorrectionAutoContactsTableModel::order(int column, bool ascending)
{
    const int selector = column == CorrectionColumn ? 1 : 0;
    for (CorrectionAutoContactsEntity& entity : m_entities)
        entity.keySelector = selector;
    beginResetModel();
    std::stable_sort(m_entities.begin(), m_entities.end(),
                     [ascending](const CorrectionAutoContactsEntity& a, const CorrectionAutoContactsEntity& b) {
                         const int compared = a.keyOrderSelector().compare(b.keyOrderSelector(), Qt::CaseSensitive);
                         return ascending ? compared < 0 : compared > 0;
                     });
    endResetModel();
}

void CorrectionAutoContactsTableModel::sort(int column, Qt::SortOrder sortOrder)
{
    order(column, sortOrder == Qt::AscendingOrder);
}

int CorrectionAutoContactsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entities.size());
}

int CorrectionAutoContactsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CorrectionAutoContactsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entities.size())
        return {};
    const CorrectionAutoContactsEntity& entity = m_entities.at(index.row());
    if (role == Qt::BackgroundRole)
        return QBrush(index.row() % 2 == 0 ? QColor(255, 255, 255) : QColor(246, 246, 246));
    switch (index.column()) {
    case SelectionColumn:
        if (role == Qt::CheckStateRole)
            return entity.selection ? Qt::Checked : Qt::Unchecked;
        break;
    case SourceColumn:
        if (role == Qt::DisplayRole)
            return entity.contactSource ? entity.contactSource->email() : QString();
        break;
    case CorrectionColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return entity.contactCorrection;
        break;
    default:
        break;
    }
    return {};
}

bool CorrectionAutoContactsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_entities.size())
        return false;
    CorrectionAutoContactsEntity& entity = m_entities[index.row()];
    if (index.column() == SelectionColumn && role == Qt::CheckStateRole) {
        entity.selection = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit selectionChanged();
        return true;
    }
    if (index.column() == CorrectionColumn && role == Qt::EditRole) {
        entity.contactCorrection = value.toString();
        emit dataChanged(index, index);
        return true;
    }
    return false;
}

Qt::ItemFlags CorrectionAutoContactsTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == SelectionColumn)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == CorrectionColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant CorrectionAutoContactsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case SourceColumn:
        return Strings::text(QStringLiteral("UcCampRecipientsCorrection_OriginalsAddresses"));
    case CorrectionColumn:
        return Strings::text(QStringLiteral("UcCampRecipientsCorrection_CorrectedAddresses"));
    default:
        return QString();
    }
}
