/*
 * Shows the crossed table and lets the user sort it by clicking a header. The inner model holds no
 * data: it answers from the view's own m_table through cellText() and headerText(). A change to
 * m_table is therefore followed by a model reset, as setContent() and orderColumnAtIndex() do.
 * Sorting reorders the rows of m_table themselves, so content() returns them as displayed.
 */
#include "ReportTechnologyTableView.h"

#include "core/InterfaceNumbers.h"
#include "core/NumberString.h"
#include "core/Strings.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include <algorithm>

// Adapts m_table to Qt's model interface. It is a child of the view it refers to, and the view
// owns it through that parent link.
class ReportTechnologyTableView::Model : public QAbstractTableModel
{
public:
    explicit Model(ReportTechnologyTableView& table)
        : QAbstractTableModel(&table)
        , m_table(table)
    {
    }
    // Makes the view read row count, headers and cells again; called once m_table holds its new
    // content.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // A flat table has no children, so a valid parent gets 0 rows, as Qt expects of table
        // models.
        return parent.isValid() ? 0 : int(m_table.m_table.rows.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return m_table.cellText(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_table.headerText(section);
        return {};
    }

private:
    ReportTechnologyTableView& m_table;
};

ReportTechnologyTableView::ReportTechnologyTableView(QWidget* parent)
    : QTableView(parent)
    , m_model(new Model(*this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(26);
    horizontalHeader()->setFixedHeight(28);
    // Fixed sections cannot be dragged by the user; their widths come from didResize() alone.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionsClickable(true);
    setStyleSheet(QStringLiteral("QTableView { border: 1px solid rgb(220, 220, 220); color: rgb(70, 70, 70); "
                                 "alternate-background-color: rgb(246, 246, 246); background: white; }"
                                 "QHeaderView::section { background: rgb(240, 240, 240); color: rgb(90, 90, 90); "
                                 "border: none; border-right: 1px solid rgb(220, 220, 220); padding-left: 4px; }"));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ReportTechnologyTableView::headerClicked);
}

ReportTechnologyTableView::~ReportTechnologyTableView() = default;

void ReportTechnologyTableView::setContent(ReportTechnologyFigures::Table table)
{
    m_table = std::move(table);
    // Forgets the last sort: the new rows appear in the order given, and the first click on a
    // header sorts descending again.
    m_sortedColumn = -1;
    m_model->reset();
    didResize();
}

QString ReportTechnologyTableView::cellText(int row, int column) const
{
    if (row < 0 || row >= m_table.rows.size())
        return {};
    const ReportTechnologyTableViewEntity& entity = m_table.rows.at(row);
    switch (column) {
    case FirstDynamicColumn:
        return entity.variable1;
    case SecondDynamicColumn:
        return entity.variable2;
    case CountColumn:
        // The share is of the whole table's total, which sorting does not change.
        return InterfaceNumbers::countAndPercent(entity.count, m_table.countTotal);
    default:
        return {};
    }
}

QString ReportTechnologyTableView::headerText(int column) const
{
    switch (column) {
    case FirstDynamicColumn:
        return QStringLiteral("   ") + m_table.variable1;
    case SecondDynamicColumn:
        return QStringLiteral("   ") + m_table.variable2;
    case CountColumn:
        return QStringLiteral("   ") + Strings::text(QStringLiteral("UcStatAllTechnology_GridHeader_Recipients"));
    default:
        return {};
    }
}

// The sort is stable, so rows equal in this column keep their previous order: sorting by the
// second column and then by the first leaves the rows of each first value ordered by the second.
void ReportTechnologyTableView::orderColumnAtIndex(int column, bool ascending)
{
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortedColumn = column;
    m_sortedAscending = ascending;
    auto& rows = m_table.rows;
    std::stable_sort(
        rows.begin(), rows.end(),
        [column, ascending](const ReportTechnologyTableViewEntity& a, const ReportTechnologyTableViewEntity& b) {
            // Negative, zero or positive, as QString::compare gives. Equal rows yield 0 and
            // compare as "not before" in both directions, which the sort requires; negating an
            // ascending test would break that.
            int order = 0;
            if (column == CountColumn)
                order = a.count < b.count ? -1 : (a.count > b.count ? 1 : 0);
            else
                order =
                    column == FirstDynamicColumn ? a.variable1.compare(b.variable1) : a.variable2.compare(b.variable2);
            return ascending ? order < 0 : order > 0;
        });
    m_model->reset();
}

// Works from the last column and direction stored by orderColumnAtIndex(), so a sort made by a
// direct call counts too: after an ascending one, a click on the same header goes to descending.
void ReportTechnologyTableView::headerClicked(int column)
{
    // Descending at the first click on a header, the other way at the next one.
    const bool ascending = column == m_sortedColumn ? !m_sortedAscending : false;
    orderColumnAtIndex(column, ascending);
}

void ReportTechnologyTableView::didResize()
{
    // The viewport's width leaves out the frame and a visible vertical scroll bar. A width of 500
    // gives 166, 166 and 168, so the columns fill it exactly and the hidden horizontal scroll bar
    // is not missed.
    const int width = viewport()->width();
    const int third = width / 3;
    horizontalHeader()->resizeSection(FirstDynamicColumn, third);
    horizontalHeader()->resizeSection(SecondDynamicColumn, third);
    horizontalHeader()->resizeSection(CountColumn, width - 2 * third);
}

void ReportTechnologyTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    didResize();
}
