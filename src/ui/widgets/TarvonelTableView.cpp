/*
 * Shows a table whose header is painted from a list of cell objects, one per model column. The
 * table owns the cells and rebuilds them when a model is set; the header view looks them up by
 * logical index to paint titles, arrows and icons and to place the help buttons. A help click
 * travels from the button to its cell, from there to the table, and on to delegate2. The setters
 * of a cell only store values, so the header needs an update after a cell is changed directly.
 */
#include "ui/widgets/TarvonelTableView.h"

#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "graphics/ImageColor.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/TextKitImages.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int kHeaderHeight = 30;

// Builds the text for both measuring and drawing, so the button position and the painted title
// rest on the same width. It starts from the style's own paragraph settings and replaces just
// alignment and line breaking. Both callers skip empty titles first, so there is a character at
// index 0 to read attributes from.
AttributedString headerTitle(const QString& title)
{
    AttributedString styled = FontManager::styledText(title, 31);
    TextAttributes attributes = styled.attributesAt(0);
    ParagraphStyle paragraph = attributes.paragraphStyle.value_or(ParagraphStyle());
    paragraph.alignment = TextAlignment::Left;
    paragraph.lineBreakMode = LineBreakMode::WordWrapping;
    styled.setParagraphStyle(paragraph);
    return styled;
}

} // namespace

void TarvonelTableHeaderCell::toggleSortingArrow(bool reset)
{
    if (!m_sortable)
        return;
    if (reset) {
        // Back to 0, so the next toggle begins with the down arrow whatever direction was shown
        // before.
        m_currentArrowType = 0;
        m_arrowVisible = false;
        return;
    }
    switch (m_currentArrowType) {
    case 0:
    case 1:
        m_currentArrowType = 2;
        m_arrowVisible = true;
        break;
    case 2:
        m_currentArrowType = 1;
        m_arrowVisible = true;
        break;
    default:
        m_arrowVisible = false;
        break;
    }
}

void TarvonelTableHeaderCell::actionHelpFormat(HelpButtonView* sender)
{
    if (m_delegate)
        m_delegate->actionHelpFormat(sender);
}

TarvonelTableView::TarvonelTableView(QWidget* parent)
    : QTableView(parent)
{
    // The table's header pointer is a QPointer, which turns null if the header view is destroyed,
    // hence the test in customizeHeaders().
    m_header = new TarvonelTableHeaderView(this);
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
}

TarvonelTableView::~TarvonelTableView() = default;

void TarvonelTableView::setModel(QAbstractItemModel* model)
{
    // The base call comes first because customizeHeaders() reads the columns and titles through
    // model(). A null model gives zero columns, which empties the cells and removes the help
    // buttons.
    QTableView::setModel(model);
    customizeHeaders();
}

void TarvonelTableView::setColumnSortable(int column, bool sortable)
{
    // Removing first keeps each column in the list at most once. The list outlives the cells, so
    // this may be called before a model is set and still holds after each rebuild.
    m_unsortable.removeAll(column);
    if (!sortable)
        m_unsortable.append(column);
    if (TarvonelTableHeaderCell* cell = headerCell(column))
        cell->setSortable(sortable);
}

void TarvonelTableView::customizeHeaders()
{
    // This frees the old cells while the help buttons still hold them as delegates, so
    // layOutHelpButtons() must follow before a click can arrive.
    m_cells.clear();
    const int count = model() ? model()->columnCount() : 0;
    const QString infoTitles[] = {Strings::text(QStringLiteral("UcCampLink_InfoNameOrCategoryTitle")),
                                  Strings::text(QStringLiteral("UcCampManage_StateHeader"))};
    for (int i = 0; i < count; ++i) {
        auto cell = std::make_shared<TarvonelTableHeaderCell>();
        cell->setTitle(model()->headerData(i, Qt::Horizontal).toString());
        cell->setSortable(!m_unsortable.contains(i));
        // The information columns are recognised by their displayed text, so the model's header
        // titles must equal these strings exactly.
        if (cell->title() == infoTitles[0] || cell->title() == infoTitles[1]) {
            cell->setAddInformationButton(true);
            cell->setDelegate(this);
        }
        // The last column gets no line: with three columns, 0 and 1 have one and 2 does not.
        cell->setRightBorder(i + 1 < count);
        m_cells.append(cell);
    }
    if (m_header) {
        m_header->layOutHelpButtons();
        m_header->viewport()->update();
    }
}

// Gives null for a column out of range, which includes every column before a model is set; callers
// test for it. The pointer is valid until the next customizeHeaders().
TarvonelTableHeaderCell* TarvonelTableView::headerCell(int column) const
{
    return column >= 0 && column < m_cells.size() ? m_cells.at(column).get() : nullptr;
}

void TarvonelTableView::actionHelpFormat(HelpButtonView* sender)
{
    if (m_delegate2)
        m_delegate2->actionHelpFormat(sender);
}

TarvonelTableHeaderView::TarvonelTableHeaderView(TarvonelTableView* table)
    : QHeaderView(Qt::Horizontal, table)
    , m_table(table)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    // A resized section changes where the following sections start, so the buttons of all columns
    // are placed again.
    connect(this, &QHeaderView::sectionResized, this, [this] { layOutHelpButtons(); });
}

QSize TarvonelTableHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(kHeaderHeight);
    return size;
}

void TarvonelTableHeaderView::resizeEvent(QResizeEvent* event)
{
    QHeaderView::resizeEvent(event);
    layOutHelpButtons();
}

// No separate list is kept; the buttons are found as direct children of the viewport, so other
// HelpButtonView objects must not be put there.
QList<HelpButtonView*> TarvonelTableHeaderView::helpButtons() const
{
    return viewport()->findChildren<HelpButtonView*>(Qt::FindDirectChildrenOnly);
}

// An arrow takes the space from 3 to 13 after the section's left edge, so the title moves from 10
// to 16 to clear it.
qreal TarvonelTableHeaderView::titleLeft(int logicalIndex, const QRect& section) const
{
    const TarvonelTableHeaderCell* cell = m_table->headerCell(logicalIndex);
    return section.x() + 10 + (cell && cell->arrowVisible() ? 6 : 0);
}

void TarvonelTableHeaderView::layOutHelpButtons()
{
    // Each layout removes the help buttons and adds those of the information columns.
    qDeleteAll(helpButtons());
    // Tested after the deletion, so a table that lost its model keeps no buttons.
    if (!m_table->model())
        return;
    for (int i = 0; i < count(); ++i) {
        TarvonelTableHeaderCell* cell = m_table->headerCell(i);
        if (!cell || !cell->addInformationButton() || cell->title().isEmpty())
            continue;
        const int x = sectionViewportPosition(i);
        const qreal titleWidth = headerTitle(cell->title()).size().width();
        // With s = 15, a section at 200 and a title 80 wide, the button spans 298 to 329. The icon
        // is painted from 301 to 316, or from 307 to 322 beside an arrow, so one button rectangle
        // covers both places. Change these offsets together with those in paintSection().
        const qreal s = kHeaderHeight / 2.0;
        auto* button = new HelpButtonView(viewport());
        // The icon is drawn by the header; the button only takes the clicks.
        button->setGeometry(QRectF(x + titleWidth + 1.2 * s, s / 2, s + 16, s).toRect());
        button->setDrawsIcon(false);
        button->setDelegate(cell);
        button->show();
    }
}

void TarvonelTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const TarvonelTableHeaderCell* cell = m_table->headerCell(logicalIndex);
    const QRectF frame(rect.x(), rect.y(), rect.width(), kHeaderHeight);
    painter->save();
    QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
    gradient.setColorAt(0, QColor(153, 153, 153));
    gradient.setColorAt(1, QColor(137, 136, 136));
    painter->fillRect(frame, gradient);
    if (cell && cell->rightBorder()) {
        painter->setPen(QPen(QColor(0, 0, 0, 56), 1));
        painter->drawLine(QPointF(frame.right() + 0.5, 0), QPointF(frame.right() + 0.5, kHeaderHeight));
    }
    // A section without a cell or title shows just the gradient and its line; the painter must be
    // restored on this way out too.
    if (!cell || cell->title().isEmpty()) {
        painter->restore();
        return;
    }
    const qreal tx = titleLeft(logicalIndex, rect);
    const AttributedString title = headerTitle(cell->title());
    title.draw(*painter, QRectF(tx, 7, frame.width() - 20, 20));
    if (cell->arrowVisible()) {
        const QImage arrow = ImageColor::colorizedWithColor(
            TextKitImages::imageNamed(cell->currentArrowType() == 1 ? QStringLiteral("iconArrowTop10")
                                                                    : QStringLiteral("iconArrowDown10")),
            ColorSystem::lightGreyColor235());
        painter->drawImage(QRectF(frame.x() + 3, 10, 10, 10), arrow);
    }
    if (cell->addInformationButton()) {
        const QImage info = TextKitImages::imageNamed(QStringLiteral("info-round"));
        const qreal s = kHeaderHeight / 2.0;
        const qreal tw = title.size().width();
        // 1.4 × 15 = 21 points past the title's width, counted from the section's edge, plus the 6
        // by which an arrow moves the title.
        const qreal ix = frame.x() + tw + 1.4 * s + (cell->arrowVisible() ? 6 : 0);
        painter->drawImage(QRectF(ix, s / 2, s, s), info);
    }
    painter->restore();
}
