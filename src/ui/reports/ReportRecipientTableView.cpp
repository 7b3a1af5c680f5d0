/*
 * Shows recipients in a grid that can be sorted and filtered, with a totals line under it. The
 * rows sit in one unchanging shared list, and m_shown holds positions into it: filtering replaces
 * those positions and sorting reorders them, while the rows stay where they are. The model reads
 * straight from the table's members, and reloadData resets it, recomputes the totals and rebuilds
 * the footer. After setNewTableContent something must still draw: viewWillAppear, showSelection, a
 * sort or reloadData itself.
 */
#include "ReportRecipientTableView.h"

#include "ReportRecipientsColumns.h"
#include "core/Strings.h"
#include "ui/widgets/ColumnShare.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>

#include <numeric>

ReportRecipientsFooterTableView::ReportRecipientsFooterTableView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportRecipientsFooter"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(palette);
}

// Deletes the old cells and makes new ones, so label pointers taken from labels() before the call
// are no longer valid. The caption is created first, which gives labels() its order.
void ReportRecipientsFooterTableView::refreshWithData(const QStringList& texts, int firstWidth,
                                                      const QList<int>& widths)
{
    qDeleteAll(findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
    m_texts = texts;
    m_firstWidth = firstWidth;
    const auto addCell = [this](const QString& text, int x, int width, bool caption) {
        auto* label = new QLabel(text, this);
        label->setObjectName(caption ? QStringLiteral("reportRecipientsFooterCaption")
                                     : QStringLiteral("reportRecipientsFooterCell"));
        // Insets each cell 10 points on both sides. With a first width of 300 and widths 140 and
        // 100, the total cells start at 310 and 450 and are 120 and 80 wide.
        label->setGeometry(x + 10, 0, width - 20, kHeight);
        label->setAlignment(caption ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        label->setStyleSheet(caption ? QStringLiteral("color: rgb(70, 70, 70); font-weight: bold;")
                                     : QStringLiteral("color: rgb(70, 70, 70);"));
        // A child added to a parent already on screen stays hidden until shown.
        label->show();
    };
    addCell(Strings::text(QStringLiteral("UcStatAllRecipients_GridTotal")), 0, firstWidth, true);
    int x = firstWidth;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const int width = widths.value(i, kCellWidth);
        addCell(texts.at(i), x, width, false);
        x += width;
    }
}

QList<QLabel*> ReportRecipientsFooterTableView::labels() const
{
    return findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

// Keeps no data of its own: its answers come from the table's shown positions, rows and columns,
// so the table must call reset after changing what is shown.
class ReportRecipientTableView::Model : public QAbstractTableModel
{
public:
    explicit Model(ReportRecipientTableView& table)
        : QAbstractTableModel(&table)
        , m_table(table)
    {
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(m_table.m_shown.size());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(m_table.m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // m_shown can shrink before the view is told, as setNewTableContent doesn't reset the
        // model. A row the view still knows then gets an empty value instead of an out-of-range
        // read.
        if (index.row() >= int(m_table.m_shown.size()))
            return {};
        const QString& identifier = m_table.m_columns.at(index.column());
        const bool check = ReportRecipientsColumns::isCheckColumn(identifier);
        switch (role) {
        case Qt::DisplayRole:
            if (check)
                return ReportRecipientsColumns::checkState(m_table.shownRow(index.row()), identifier)
                           ? QStringLiteral("✓")
                           : QString();
            return m_table.cellText(index.row(), index.column());
        case Qt::ToolTipRole:
            return index.column() == 0 ? m_table.shownRow(index.row()).email : QVariant();
        case Qt::ForegroundRole:
            return check ? QVariant(ReportRecipientsColumns::checkColor(identifier)) : QVariant();
        case Qt::TextAlignmentRole:
            return index.column() == 0 ? QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter)
                                       : QVariant::fromValue(Qt::AlignCenter);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return m_table.headerText(section);
        if (role == Qt::TextAlignmentRole)
            return section == 0 ? QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter)
                                : QVariant::fromValue(Qt::AlignCenter);
        return {};
    }

private:
    ReportRecipientTableView& m_table;
};

ReportRecipientTableView::ReportRecipientTableView(const QStringList& columns, QWidget* parent)
    : QTableView(parent)
    , m_columns(columns)
    , m_allContent(std::make_shared<const Rows>())
    , m_model(new Model(*this))
{
    setObjectName(QStringLiteral("reportRecipientsGrid"));
    setModel(m_model);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(26);
    horizontalHeader()->setFixedHeight(28);
    // Users can't drag the column widths, so the footer's cells need to follow only the widths set
    // by code.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    setStyleSheet(QStringLiteral("QTableView { border: 1px solid rgb(220, 220, 220); color: rgb(70, 70, 70); "
                                 "gridline-color: rgb(230, 230, 230); "
                                 "alternate-background-color: rgb(246, 246, 246); background: white; }"
                                 "QHeaderView::section { background: rgb(240, 240, 240); color: rgb(90, 90, 90); "
                                 "border: none; border-right: 1px solid rgb(220, 220, 220); padding-left: 4px; }"));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ReportRecipientTableView::headerClicked);
}

ReportRecipientTableView::~ReportRecipientTableView() = default;

void ReportRecipientTableView::setFooterTableView(ReportRecipientsFooterTableView* footer)
{
    // The QPointer turns null if the footer is destroyed first, and refreshFooter then does
    // nothing. A footer given late gets the totals of the last reloadData at once.
    m_footer = footer;
    refreshFooter();
}

void ReportRecipientTableView::setNewTableContent(Rows rows, bool orderedByAddress)
{
    // A new list rather than a change to the old one: a worker still filtering the old rows keeps
    // them alive, and the changed pointer lets showSelection turn its late result down.
    m_allContent = std::make_shared<const Rows>(std::move(rows));
    m_shown.resize(size_t(m_allContent->size()));
    std::iota(m_shown.begin(), m_shown.end(), 0);
    m_selection = m_shown;
    // When false, the rows stay in the given order until a sort, and the next viewWillAppear sorts
    // them by address.
    m_ordered = orderedByAddress;
    m_contentByAddress = orderedByAddress;
    m_drawn = false;
    if (orderedByAddress) {
        m_sortedColumn = 0;
        m_sortedAscending = true;
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
}

// The row is a place in the grid, not in allContent: with m_shown {4, 1}, row 0 is the one at
// position 4.
const ReportRecipientTableViewEntity& ReportRecipientTableView::shownRow(int row) const
{
    return m_allContent->at(m_shown.at(size_t(row)));
}

bool ReportRecipientTableView::showSelection(const std::shared_ptr<const Rows>& rows, std::vector<int> positions)
{
    if (rows != m_allContent)
        return false;
    // Compared with the unsorted positions of the last filtering, since m_shown may have been
    // sorted after it. Keeping {0, 2, 5} twice costs no sort and no redraw.
    if (m_drawn && positions == m_selection)
        return true;
    // Copied before the move below: sorting reorders m_shown, but m_selection must stay as the
    // filter gave it.
    m_selection = positions;
    m_shown = std::move(positions);
    // The sort chosen last still applies to the new selection; ascending positions of
    // rows given by address are in address order already.
    if (m_contentByAddress && m_sortedColumn == 0 && m_sortedAscending)
        m_ordered = true;
    else
        m_ordered = m_sortedColumn >= 0 && ReportRecipientsColumns::sort(
                                               m_shown, *m_allContent, m_columns.at(m_sortedColumn), m_sortedAscending);
    reloadData();
    return true;
}

void ReportRecipientTableView::updateCriterions(const ReportRecipientsCriteria& criteria)
{
    const std::shared_ptr<const Rows> rows = m_allContent;
    // A filter result without a value leaves the grid as it is, while an empty list of positions
    // shows no rows.
    if (std::optional<std::vector<int>> kept = ReportRecipientsFilter::filter(*rows, criteria))
        showSelection(rows, std::move(*kept));
}

void ReportRecipientTableView::reloadData()
{
    m_drawn = true;
    m_model->reset();
    // Totals cover the rows shown, not the whole content, so they must be recomputed after each
    // filtering.
    m_footerContent = ReportRecipientsColumns::footerTotals(*m_allContent, m_shown);
    refreshFooter();
}

void ReportRecipientTableView::refreshFooter()
{
    if (!m_footer)
        return;
    QStringList texts;
    QList<int> widths;
    // Starts at 1, as the address column has the caption instead of a total. Hidden columns are
    // skipped in both lists, which keeps texts and widths paired.
    for (int column = 1; column < m_columns.size(); ++column) {
        if (!isColumnHidden(column)) {
            texts.append(m_footerContent.value(m_columns.at(column)));
            widths.append(columnWidth(column));
        }
    }
    m_footer->refreshWithData(texts, columnWidth(0), widths);
}

void ReportRecipientTableView::orderColumnAtIndex(int column, bool ascending)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // Returns before touching the sort state when the column has no sort, so m_sortedColumn keeps
    // naming the order in use.
    if (!ReportRecipientsColumns::sort(m_shown, *m_allContent, m_columns.at(column), ascending))
        return;
    m_sortedColumn = column;
    m_sortedAscending = ascending;
    m_ordered = true;
    horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    reloadData();
}

void ReportRecipientTableView::headerClicked(int column)
{
    // Descending at the first click on a header, the other way at the next one.
    orderColumnAtIndex(column, column == m_sortedColumn ? !m_sortedAscending : false);
}

void ReportRecipientTableView::selectColumIndexes(const QSet<int>& codes)
{
    // Codes count from the first column after the address: {0, 2} shows columns 1 and 3. The
    // address column is not touched here.
    for (int column = 1; column < m_columns.size(); ++column)
        setColumnHidden(column, !codes.contains(column - 1));
    didResize();
}

int ReportRecipientTableView::availableWidth() const
{
    return viewport()->width() > 0 ? viewport()->width() : width();
}

void ReportRecipientTableView::didResize()
{
    // The statistics columns keep their width while the window has room; in a smaller
    // one they share it rather than leave the last ones a sideways scroll away.
    ColumnShare::fit(*this, QList<int>(qsizetype(m_columns.size()) - 1, kColumnWidth), kMinimumAddressWidth);
    // The footer places its cells from the column widths, which may just have changed.
    refreshFooter();
}

void ReportRecipientTableView::viewWillAppear()
{
    didResize();
    // Read before the two sort fields are overwritten below; afterwards a sort by another column
    // would pass for address order.
    const bool alreadyOrdered = m_ordered && m_sortedColumn == 0 && m_sortedAscending;
    // By address, A to Z, without an arrow; later filterings keep that order.
    m_sortedColumn = 0;
    m_sortedAscending = true;
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    if (alreadyOrdered) {
        // Rows handed over in address order by setNewTableContent need one draw but no sort.
        if (!m_drawn)
            reloadData();
        return;
    }
    m_ordered = ReportRecipientsColumns::sort(m_shown, *m_allContent, m_columns.value(0), true);
    reloadData();
}

// A position outside the shown rows or the columns gives an empty text, so callers needn't check
// the range.
QString ReportRecipientTableView::cellText(int row, int column) const
{
    if (row < 0 || row >= int(m_shown.size()) || column < 0 || column >= m_columns.size())
        return {};
    return ReportRecipientsColumns::cellText(shownRow(row), m_columns.at(column));
}

QString ReportRecipientTableView::headerText(int column) const
{
    return ReportRecipientsColumns::headerTitle(m_columns.value(column));
}

void ReportRecipientTableView::resizeEvent(QResizeEvent* event)
{
    // The base class handles the new size first; the columns are then fitted to it.
    QTableView::resizeEvent(event);
    didResize();
}
