#include "ui/widgets/ZKTableModel.h"

#include <algorithm>

ZKTableModel::ZKTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ZKTableModel::setColumns(const QList<TarvonelTableColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

int ZKTableModel::columnIndex(const QString& identifier) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].identifier == identifier)
            return i;
    }
    return -1;
}

void ZKTableModel::setTableContent(const QList<QVariantMap>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void ZKTableModel::insertRowObjects(int row, const QList<QVariantMap>& rows)
{
    if (rows.isEmpty())
        return;
    row = std::clamp(row, 0, int(m_rows.size()));
    beginInsertRows({}, row, row + int(rows.size()) - 1);
    for (int i = 0; i < rows.size(); ++i)
        m_rows.insert(row + i, rows[i]);
    endInsertRows();
}

void ZKTableModel::removeRowIndexes(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : std::as_const(rows)) {
        if (row < 0 || row >= m_rows.size())
            continue;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
}

void ZKTableModel::rowsChanged(QList<int> rows, const QList<int>& columns)
{
    if (rows.isEmpty() || columnCount() == 0)
        return;
    std::sort(rows.begin(), rows.end());
    int firstColumn = columnCount() - 1;
    int lastColumn = 0;
    for (int column : columns) {
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
    }
    if (columns.isEmpty()) {
        firstColumn = 0;
        lastColumn = columnCount() - 1;
    }
    // One signal per run of consecutive rows.
    int start = rows.first();
    int previous = start;
    const auto emitRange = [&](int first, int last) {
        first = std::max(first, 0);
        last = std::min(last, rowCount() - 1);
        if (first <= last)
            emit dataChanged(index(first, firstColumn), index(last, lastColumn));
    };
    for (int i = 1; i < rows.size(); ++i) {
        if (rows[i] <= previous + 1) {
            previous = std::max(previous, rows[i]);
            continue;
        }
        emitRange(start, previous);
        start = previous = rows[i];
    }
    emitRange(start, previous);
}

void ZKTableModel::rowRangeChanged(int first, int last)
{
    if (first <= last && columnCount() > 0)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void ZKTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

QVariant ZKTableModel::valueAt(int row, const QString& identifier) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].value(identifier) : QVariant();
}

int ZKTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rowCountOfContent();
}

int ZKTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ZKTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return valueAt(index.row(), m_columns[index.column()].identifier);
    return {};
}

bool ZKTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_rows.size())
        return false;
    m_rows[index.row()].insert(m_columns[index.column()].identifier, value);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ZKTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_columns[index.column()].editable)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ZKTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    if (role == Qt::UserRole)
        return m_columns[section].identifier;
    return {};
}
