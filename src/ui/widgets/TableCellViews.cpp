/*
 * Fits single controls into table cells and paints the row-number button and the title box around
 * a table. The three cell views work alike: the constructor creates the button as a child, which
 * Qt deletes with the view, and resizeEvent() places it by hand, as there is no layout to do so.
 * The row-number button leaves its image to its own cell and keeps its cursor in step with its
 * enabled state.
 */
#include "ui/widgets/TableCellViews.h"

#include "ui/kit/ChoiceButtonCells.h"
#include "ui/kit/KitPainting.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TooltipButton.h"
#include "ui/widgets/ScrollButton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

// Check box

QVCheckBoxButtonTableCellView::QVCheckBoxButtonTableCellView(QWidget* parent)
    : QVTableCellView(parent)
    , m_checkBoxButton(new PointingHandCursorButton(this))
{
    m_checkBoxButton->setCell(std::make_unique<CheckBoxButtonCell>());
    // Each click flips the state and leaves it there until the next one.
    m_checkBoxButton->setButtonType(Button::ButtonType::PushOnPushOff);
    m_checkBoxButton->setTitle(QString());
}

void QVCheckBoxButtonTableCellView::resizeEvent(QResizeEvent* event)
{
    QVTableCellView::resizeEvent(event);
    // rect() starts at the view's own origin, which is the coordinate system a child's geometry
    // uses.
    m_checkBoxButton->setGeometry(rect());
}

// Tooltip button

QVTooltipButtonTableCellView::QVTooltipButtonTableCellView(QWidget* parent)
    : QVTableCellView(parent)
    , m_tooltipButton(new TooltipButton(this))
{
    m_tooltipButton->setBordered(false);
}

void QVTooltipButtonTableCellView::resizeEvent(QResizeEvent* event)
{
    QVTableCellView::resizeEvent(event);
    m_tooltipButton->setGeometry(rect());
}

// Drop-down button

QVScrollButtonTableCellView::QVScrollButtonTableCellView(QWidget* parent)
    : QVTableCellView(parent)
    , m_scrollButton(new ScrollButton(this))
{
    m_scrollButton->setBordered(false);
    m_scrollButton->setMenuMouseHoverColor(QColor(229, 229, 229));
    // A ScrollMenuButton row applies its hover colour only while its flag of this name is on, so
    // colour and flag belong together.
    m_scrollButton->setAllowMouseHoverOnSelection(true);
}

void QVScrollButtonTableCellView::resizeEvent(QResizeEvent* event)
{
    QVTableCellView::resizeEvent(event);
    // A cell of 100 by 24 gives a button of 90 by 20 at (5, 2).
    m_scrollButton->setGeometry(5, 2, width() - 10, height() - 4);
}

// Row index button

void QV_TableViewRowIndexButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF&,
                                               QWidget* controlView)
{
    // The proposed frame is ignored and the image is stretched to the control's bounds without
    // keeping its proportions, so a control is required.
    if (image.isNull() || !controlView)
        return;
    painter.drawImage(QRectF(controlView->rect()), image);
}

QV_TableViewRowIndexButton::QV_TableViewRowIndexButton(QWidget* parent)
    : Button(parent)
{
    setCell(std::make_unique<QV_TableViewRowIndexButtonCell>());
    // Sets the first cursor; changeEvent() reacts only to later changes.
    resetCursorRects();
}

void QV_TableViewRowIndexButton::resetCursorRects()
{
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void QV_TableViewRowIndexButton::changeEvent(QEvent* event)
{
    Button::changeEvent(event);
    // Qt also sends this event when a parent is enabled or disabled, so the cursor follows that
    // too.
    if (event->type() == QEvent::EnabledChange)
        resetCursorRects();
}

// Title box

QV_TableViewMainTitleView::QV_TableViewMainTitleView(QWidget* parent)
    : QWidget(parent)
{
}

QRectF QV_TableViewMainTitleView::titleBand() const
{
    // The height is fixed whatever the view's height: in a view 200 wide the band runs from x 0 to
    // 199 and from y 1 to 44.
    return QRectF(0, 1, width() - 1, 43);
}

void QV_TableViewMainTitleView::paintEvent(QPaintEvent*)
{
    // An empty view would give the box below a negative size.
    if (width() == 0 || height() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box leaves 2 points at the bottom for its soft shadow.
    const QRectF box(0.5, 0.5, width() - 1, height() - 3);
    // The half-point offset lets the 1-point outline fill whole pixels. In a view of 200 by 100
    // the box ends at y 97.5 and its shadow, moved down by 2, at 99.5.
    const QPainterPath path = KitPainting::roundedRect(box, 2);
    // Black at about a tenth opacity, painted first so that the white box covers all but the strip
    // below it.
    painter.fillPath(path.translated(0, 2), QColor(0, 0, 0, 26));
    painter.fillPath(path, Qt::white);
    // The band: rounded at its two top corners only, lighter at the top.
    const QRectF band = titleBand();
    QPainterPath bandPath;
    bandPath.moveTo(band.left(), band.bottom());
    bandPath.lineTo(band.left(), band.top() + 2);
    // The corner itself is the control point, so the curve starts and ends 2 points from it,
    // matching the box's radius.
    bandPath.quadTo(band.topLeft(), QPointF(band.left() + 2, band.top()));
    bandPath.lineTo(band.right() - 2, band.top());
    bandPath.quadTo(band.topRight(), QPointF(band.right(), band.top() + 2));
    bandPath.lineTo(band.right(), band.bottom());
    bandPath.closeSubpath();
    KitPainting::fillVertical(painter, bandPath, QColor(227, 227, 227), QColor(218, 217, 217));
    // The outline comes last because the band reaches over the box's left, right and top edges and
    // would cover it.
    painter.setPen(QPen(QColor(210, 210, 210), 1));
    painter.drawPath(path);
}

namespace TableCellLook {

QColor simpleRowColor(bool selected, bool pair)
{
    // Selection wins over the alternation: a selected row is orange whether pair is true or false.
    if (selected)
        return QColor(242, 127, 1);
    return pair ? QColor(Qt::white) : QColor(227, 227, 227);
}

} // namespace TableCellLook
