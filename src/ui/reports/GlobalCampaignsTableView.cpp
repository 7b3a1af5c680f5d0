/*
 * Shows campaigns in a sortable grid, with a footer of totals that stays lined up under its
 * columns. The rows live in m_rows, already sorted, and the model reads its cells straight from
 * them, so a change of the rows has to end in a reset of the model. The footer is a separate
 * scroll area filled with labels, rebuilt from the column widths whenever these, the shown columns
 * or the totals change. The grid's horizontal scroll bar drives the footer's. A click on a header
 * sorts, and one on a campaign's name or its last cell emits openCampaign.
 */
#include "GlobalCampaignsTableView.h"

#include "core/DateManager.h"
#include "core/InterfaceNumbers.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/widgets/PredefinedDateRanges.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace GlobalCampaignTexts {

// A percentage: 25 of 200 gives 12.5. Without recipients it is 0 rather than a division by zero.
// It is not capped: 300 opens for 200 recipients give 150.
float rate(qint64 count, qint64 recipients)
{
    if (recipients == 0)
        return 0;
    return float(count) / float(recipients) * 100.0f;
}

QString rateString(qint64 count, qint64 recipients)
{
    return InterfaceNumbers::countAndPercent(count, recipients);
}

// The base is the distinct opens, not the recipients: 30 distinct clicks for 120 distinct opens
// give 25. compareBy sorts on this number, while the cell prints reactivityString.
float reactivity(qint64 clickDistinct, qint64 openDistinct)
{
    if (openDistinct == 0)
        return 0;
    return float(clickDistinct) / float(openDistinct) * 100.0f;
}

QString reactivityString(qint64 clickDistinct, qint64 openDistinct)
{
    return InterfaceNumbers::percent(clickDistinct, openDistinct);
}

} // namespace GlobalCampaignTexts

namespace {

using Row = GlobalCampaignTexts::Row;

// Indexed by column number in headerText, so the order must be that of the table's columns, with
// one key for each.
const char* const HeaderKeys[] = {
    "UcStatAllMonitoring_GridHeader_CampaignName", "UcStatAllMonitoring_GridHeader_SentDate",
    // Events and recipients are told apart: the banner counts recipients.
    "UcStatAllMonitoring_GridHeader_Recipient", "UcStatAllMonitoring_TableHeader_Open",
    "UcStatAllMonitoring_TableHeader_OpenDistinct", "UcStatAllMonitoring_TableHeader_Click",
    "UcStatAllMonitoring_TableHeader_ClickDistinct", "UcStatAllMonitoring_GridHeader_Unsubscribe",
    "UcStatAllMonitoring_GridHeader_Bounce", "UcStatAllMonitoring_GridHeader_Abuse",
    "UcStatAllMonitoring_GridHeader_Reactivity", "UcStatAllMonitoring_ShowReport"};

// The count of a figure column.
qint64 figureOf(const Row& row, int column)
{
    // A column that holds no count gives 0, so sorting by it would make all rows equal. The name,
    // date and reactivity columns have their own cases in compareBy and cellText for that reason.
    switch (column) {
    case GlobalCampaignsTableView::RecipientColumn:
        return row.recipient;
    case GlobalCampaignsTableView::OpenColumn:
        return row.open;
    case GlobalCampaignsTableView::OpenDistinctColumn:
        return row.openDistinct;
    case GlobalCampaignsTableView::ClickColumn:
        return row.click;
    case GlobalCampaignsTableView::ClickDistinctColumn:
        return row.clickDistinct;
    case GlobalCampaignsTableView::UnsubscribeColumn:
        return row.unsubscribe;
    case GlobalCampaignsTableView::BounceColumn:
        return row.bounce;
    case GlobalCampaignsTableView::AbuseColumn:
        return row.abuse;
    default:
        return 0;
    }
}

// -1, 0 or 1 by the column's sort key; the show-report column has none.
int compareBy(const Row& a, const Row& b, int column)
{
    // Needs nothing but the less-than operator, so it serves the dates, counts and rates alike.
    // Equal values give 0, which leaves the tie to the stable sort.
    const auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column) {
    case GlobalCampaignsTableView::CampaignNameColumn:
        // Compares by character code, so capitals come before small letters: "Zoo" before "art".
        return a.campaignName.compare(b.campaignName, Qt::CaseSensitive);
    case GlobalCampaignsTableView::SentDateColumn:
        return order(a.sentDate, b.sentDate);
    case GlobalCampaignsTableView::ReactivityColumn:
        // Compares the numbers, not the printed texts: as text, 9 would come after 10.
        return order(GlobalCampaignTexts::reactivity(a.clickDistinct, a.openDistinct),
                     GlobalCampaignTexts::reactivity(b.clickDistinct, b.openDistinct));
    default:
        return order(figureOf(a, column), figureOf(b, column));
    }
}

QColor colorOf(int column)
{
    switch (column) {
    case GlobalCampaignsTableView::OpenColumn:
    case GlobalCampaignsTableView::OpenDistinctColumn:
        return ColorSystem::blueStatColor();
    case GlobalCampaignsTableView::ClickColumn:
    case GlobalCampaignsTableView::ClickDistinctColumn:
        return ColorSystem::greenStatColor();
    case GlobalCampaignsTableView::ShowStatColumn:
        return QColor(240, 130, 40);
    default:
        return QColor(90, 90, 90);
    }
}

} // namespace

// Holds no rows of its own: the row count, cells and headers are read from the table at each
// request. A row number of the model is therefore a position in m_rows, which cellClicked relies
// on.
class GlobalCampaignsTableView::Model : public QAbstractTableModel
{
public:
    explicit Model(GlobalCampaignsTableView& table)
        : QAbstractTableModel(&table)
        , m_table(table)
    {
    }
    // Makes the grid read the row count and all its cells again. A sort needs it as much as new
    // rows do, because the rows move inside m_rows without the model being told.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // A valid parent is a cell, and the cells of a flat table have no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_table.m_rows.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
            return m_table.cellText(index.row(), index.column());
        case Qt::ToolTipRole:
            // The name can be cut short with an ellipsis in its column, so its tooltip gives it
            // whole. The figure columns have no tooltip.
            if (index.column() == ShowStatColumn)
                return Strings::text(QStringLiteral("UcStatAllMonitoring_ShowReport"));
            return index.column() == CampaignNameColumn ? m_table.cellText(index.row(), index.column()) : QVariant();
        case Qt::ForegroundRole:
            return colorOf(index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_table.headerText(section);
        return {};
    }

private:
    GlobalCampaignsTableView& m_table;
};

GlobalCampaignsTableView::GlobalCampaignsTableView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("globalCampaignsGrid"));
    m_model = new Model(*this);
    m_grid->setModel(m_model);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Its figure columns go past a small window on purpose, the totals footer with them.
    m_grid->setProperty("scrollsSideways", true);
    m_grid->setTextElideMode(Qt::ElideRight);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(30);
    QHeaderView* header = m_grid->horizontalHeader();
    header->setFixedHeight(28);
    // The reader cannot drag the columns: didResize sets their widths, and the footer's cells are
    // placed from the same numbers, so a dragged column would no longer stand over its total.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // No arrow is shown until a first order is set.
    header->setSortIndicator(-1, Qt::DescendingOrder);
    m_grid->setStyleSheet(QStringLiteral(
        "QTableView { border: 1px solid rgb(220, 220, 220); border-bottom: none; gridline-color: rgb(228, 228, 228); "
        "alternate-background-color: rgb(246, 246, 246); background: white; }"
        "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(153, 153, 153), "
        "stop:1 rgb(137, 136, 136)); color: white; border: none; border-right: 1px solid rgba(0, 0, 0, 56); "
        "padding-left: 10px; }"));
    connect(header, &QHeaderView::sectionClicked, this, &GlobalCampaignsTableView::headerClicked);
    connect(m_grid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { cellClicked(index.row(), index.column()); });
    // The viewport can change size while the table does not, for instance when the vertical scroll
    // bar appears with more rows. The filter catches that case, which resizeEvent misses.
    m_grid->viewport()->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    // The footer scrolls with the grid, never by itself.
    m_footerScroll = new QScrollArea(this);
    m_footerScroll->setObjectName(QStringLiteral("globalCampaignsFooterScroll"));
    m_footerScroll->setFrameShape(QFrame::NoFrame);
    m_footerScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footerScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its cells past the edge are a scroll of the grid away, as the grid's own are.
    m_footerScroll->setProperty("scrollsSideways", true);
    m_footerScroll->setFixedHeight(28);
    m_footer = new QWidget;
    m_footer->setObjectName(QStringLiteral("globalCampaignsFooter"));
    // The scroll area takes ownership of the footer, which was made without a parent.
    m_footerScroll->setWidget(m_footer);
    layout->addWidget(m_footerScroll);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GlobalCampaignsTableView::alignFooter);
    // The grid's viewport settles after the widget's resize: the footer follows its range.
    connect(m_grid->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &GlobalCampaignsTableView::refreshFooter);
    didResize();
}

GlobalCampaignsTableView::~GlobalCampaignsTableView() = default;

// A sort chosen earlier is applied again to the new rows. A negative m_sortedColumn means that
// nothing was sorted yet.
void GlobalCampaignsTableView::setRows(QList<Row> rows)
{
    m_rows = std::move(rows);
    // A fresh table lists the most recent sends first.
    if (m_sortedColumn < 0)
        orderColumnAtIndex(SentDateColumn, false);
    else
        orderColumnAtIndex(m_sortedColumn, m_sortedAscending);
}

// The texts are keyed by column number. A shown column without an entry gets an empty cell, which
// still holds its place.
void GlobalCampaignsTableView::setFooterContent(const QHash<int, QString>& content)
{
    m_footerContent = content;
    refreshFooter();
}

// Hidden columns are left out, so a position in this list is not a column number; refreshFooter
// places its cells by that position.
QStringList GlobalCampaignsTableView::footerTexts() const
{
    QStringList texts;
    for (int column = CampaignNameColumn + 1; column < ShowStatColumn; ++column) {
        if (isColumnShown(column))
            texts << m_footerContent.value(column);
    }
    return texts;
}

// The keys are one less than the column numbers: key 4 shows column 5. The name and show-report
// columns are outside the loop and keep their state. The widths are then computed again, since the
// name column takes the room left by hidden columns and the footer has to lose or gain cells.
void GlobalCampaignsTableView::selectColumIndexes(const QSet<int>& keys)
{
    for (int column = CampaignNameColumn + 1; column < ShowStatColumn; ++column)
        m_grid->setColumnHidden(column, !keys.contains(column - 1));
    didResize();
}

bool GlobalCampaignsTableView::isColumnShown(int column) const
{
    return column >= 0 && column < ColumnCount && !m_grid->isColumnHidden(column);
}

int GlobalCampaignsTableView::columnWidth(int column) const
{
    return m_grid->columnWidth(column);
}

// A column that cannot be sorted leaves the order and the arrow as they are and just makes the
// grid read its cells again. Otherwise the choice is stored first, since sortRows takes it from
// the members and setRows repeats it for later rows.
void GlobalCampaignsTableView::orderColumnAtIndex(int column, bool ascending)
{
    if (column < 0 || column >= ShowStatColumn) {
        m_model->reset();
        return;
    }
    m_sortedColumn = column;
    m_sortedAscending = ascending;
    sortRows();
    m_grid->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_model->reset();
}

// Ties keep the order they had: sorted by date and then by bounces, campaigns with equal bounces
// stay in date order. Descending turns the comparison round instead of reversing the result, so
// this holds both ways. Both comparisons answer false for equal rows, as std::stable_sort
// requires.
void GlobalCampaignsTableView::sortRows()
{
    const int column = m_sortedColumn;
    const bool ascending = m_sortedAscending;
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, ascending](const Row& a, const Row& b) {
        const int order = compareBy(a, b, column);
        return ascending ? order < 0 : order > 0;
    });
}

void GlobalCampaignsTableView::headerClicked(int column)
{
    // Qt moves the arrow to the clicked header by itself, so it has to be put back on the sorted
    // column.
    if (column < 0 || column >= ShowStatColumn) {
        // The show-report column sorts nothing; the header keeps showing the order.
        m_grid->horizontalHeader()->setSortIndicator(m_sortedColumn,
                                                     m_sortedAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    // Descending at the first click on a header, the other way at each next one.
    const bool ascending = column == m_sortedColumn ? !m_sortedAscending : false;
    // Two clicks on the bounce header give descending, then ascending; a click on another header
    // starts at descending again. After the first setRows the sent date is already sorted
    // descending, so the first click on its header gives ascending.
    orderColumnAtIndex(column, ascending);
}

void GlobalCampaignsTableView::cellClicked(int row, int column)
{
    if (row < 0 || row >= m_rows.size())
        return;
    if (column == CampaignNameColumn || column == ShowStatColumn)
        emit openCampaign(m_rows.at(row).campaignID);
}

QString GlobalCampaignsTableView::cellText(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const Row& entity = m_rows.at(row);
    switch (column) {
    case CampaignNameColumn:
        return entity.campaignName;
    // The text is for display alone: sorting compares the date itself, so the format has no effect
    // on the order.
    case SentDateColumn: {
        const DateManager& dates = PredefinedDateRanges::datesOrDefault(m_dates.get());
        return DateManager::stringDateWithDate(entity.sentDate, PredefinedDateRanges::zoneOf(m_dates.get()),
                                               dates.formatterListCriterion());
    }
    case RecipientColumn:
        return InterfaceNumbers::count(entity.recipient);
    case ReactivityColumn:
        return GlobalCampaignTexts::reactivityString(entity.clickDistinct, entity.openDistinct);
    case ShowStatColumn:
        return QStringLiteral("▮ ") + Strings::text(QStringLiteral("UcStatAllMonitoring_ShowReport"));
    default:
        // The remaining columns print their count with its share of the row's recipients.
        // Reactivity is not among them because its base is the distinct opens.
        return GlobalCampaignTexts::rateString(figureOf(entity, column), entity.recipient);
    }
}

QString GlobalCampaignsTableView::headerText(int column) const
{
    if (column < 0 || column >= ColumnCount)
        return {};
    return Strings::text(QString::fromLatin1(HeaderKeys[column]));
}

void GlobalCampaignsTableView::scrollToTop()
{
    m_grid->scrollToTop();
}

// One width serves all the figure columns, which lets the footer place its cells by simple
// multiplication. Hidden columns are measured too, so the width does not change as columns are
// shown or hidden.
int GlobalCampaignsTableView::figureWidth() const
{
    // As wide as the longest figure title in the interface's language ("Destinataires
    // ayant ouvert"), with the header's margin and its sort arrow.
    const QFontMetrics metrics(m_grid->horizontalHeader()->font());
    int widest = 0;
    for (int column = CampaignNameColumn + 1; column < ShowStatColumn; ++column)
        widest = std::max(widest, metrics.horizontalAdvance(headerText(column)));
    // A widest title of 150 pixels needs 184, unless FigureWidth is larger.
    return std::max(int(FigureWidth), widest + 10 + 24);
}

// The name column takes what the others leave: a viewport of 1000 with 700 used gives it 300. It
// never goes below MinimumFirstWidth; past that point the columns exceed the viewport and the grid
// scrolls sideways. Hidden columns get a width as well, for when they are shown, but do not count
// in the sum.
void GlobalCampaignsTableView::didResize()
{
    int sum = 0;
    const int figures = figureWidth();
    for (int column = CampaignNameColumn + 1; column < ColumnCount; ++column) {
        const int width = column == ShowStatColumn ? LastWidth : figures;
        m_grid->setColumnWidth(column, width);
        if (isColumnShown(column))
            sum += width;
    }
    const int available = m_grid->viewport()->width();
    m_grid->setColumnWidth(CampaignNameColumn, std::max(MinimumFirstWidth, available - sum));
    refreshFooter();
}

void GlobalCampaignsTableView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    didResize();
}

// The event is only observed: the base class's answer is returned, so the viewport still handles
// its resize.
bool GlobalCampaignsTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        didResize();
    return QWidget::eventFilter(watched, event);
}

void GlobalCampaignsTableView::refreshFooter()
{
    // The constructor installs the viewport's filter before it makes the footer, so a resize may
    // come here first.
    if (!m_footer)
        return;
    // The labels are made anew each time, so no pointer to one may be kept across a refresh. Just
    // the direct children are deleted, as deeper ones would go with their parents and be deleted
    // twice.
    qDeleteAll(m_footer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    const QStringList texts = footerTexts();
    const int first = m_grid->columnWidth(CampaignNameColumn);
    // The grid's frame is one pixel wide on the left: the cells start under its columns.
    const int offset = m_grid->frameWidth();
    // As wide as the grid's columns plus what the footer sees beyond the grid's viewport
    // (the grid's frame and vertical scroll bar), so both scroll over the same range.
    const int extra = std::max(0, m_footerScroll->width() - m_grid->viewport()->width() - offset);
    const int figures = figureWidth();
    // Say the columns take W pixels, the viewport 982, the frame 1 and the footer's area 1000.
    // Then extra is 17 and the footer is W + 18 wide: it scrolls over W + 18 - 1000, which is W -
    // 982, the same as the grid.
    m_footer->setFixedSize(offset + first + int(texts.size()) * figures + LastWidth + extra, 28);
    const auto cell = [this](const QString& name, const QString& text, int x, int width) {
        auto* label = new QLabel(text, m_footer);
        label->setObjectName(name);
        label->setGeometry(x, 0, width, 28);
        label->setIndent(10);
        label->setStyleSheet(QStringLiteral(
            "QLabel { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(153, 153, 153), "
            "stop:1 rgb(137, 136, 136)); border-right: 1px solid rgba(0, 0, 0, 56); }"));
        // A child added to a parent that is already visible stays hidden until it is shown.
        label->show();
    };
    // This cell starts at 0 and takes in the frame's pixel, so the next one starts right under the
    // second shown column.
    cell(QStringLiteral("footerTotal"), Strings::text(QStringLiteral("UcStatAllMonitoring_GridTotal")), 0,
         offset + first);
    for (int i = 0; i < texts.size(); ++i)
        cell(QStringLiteral("footerCell%1").arg(i), texts.at(i), offset + first + figures * i, figures);
    // Covers the show-report column and the extra width, so no bare strip appears when the grid is
    // scrolled to its right end.
    cell(QStringLiteral("footerEnd"), QString(), offset + first + figures * int(texts.size()), LastWidth + extra);
    // The new width may have changed the footer's scroll range, so its position is taken from the
    // grid again.
    alignFooter();
}

// Works one way: the footer's own scroll bar is hidden and moves nothing in the grid. setValue
// clamps to the footer's range, so a shorter range would leave the last totals out of line.
void GlobalCampaignsTableView::alignFooter()
{
    // Both scroll over the same range: the footer takes the grid's position.
    m_footerScroll->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->value());
}
