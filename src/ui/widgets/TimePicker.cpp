/*
 * Gives a date and time field its own painted box in place of the platform's. Construction strips
 * the native frame and arrows and makes the inner line edit transparent; paintEvent() then draws
 * fill, shade and border, and the line edit shows the text on top. Resizing places the line edit
 * again, and focus changes repaint the border. The look setters only store their values, so call
 * update() after changing one on a visible field.
 */
#include "ui/widgets/TimePicker.h"

#include "graphics/ColorSystem.h"

#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kShade(216, 216, 216);
constexpr int kShadeHeight = 4;
constexpr int kSideMargin = 5;

} // namespace

TimePicker::TimePicker(QWidget* parent)
    : QDateTimeEdit(parent)
{
    initData();
}

void TimePicker::initData()
{
    m_noShadow = false;
    m_downRightOffset = 1;
    m_cornerRadius = 2;
    m_borderWidth = 1;
    m_bgColor = QColor(255, 254, 254);
    m_borderColor = QColor(164, 163, 163);
    m_borderDisabledColor = QColor(203, 203, 203);
    // The box is ours: no platform frame, arrows or background.
    setFrame(false);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = lineEdit()->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    lineEdit()->setPalette(palette);
    lineEdit()->setFrame(false);
    lineEdit()->setAutoFillBackground(false);
}

QColor TimePicker::currentBorderColor() const
{
    if (hasFocus())
        return ColorSystem::darkGreyColor();
    return isEnabled() ? m_borderColor : m_borderDisabledColor;
}

// Bounds of 100 × 30 with a natural height of 20 give d = 10, so the content starts at y 5, is 20
// high and runs 90 wide from x 5. Bounds no taller than the content come back unchanged, without
// side margins.
QRect TimePicker::drawingRectForBounds(const QRect& bounds) const
{
    QRect rect = bounds;
    const int natural = lineEdit()->sizeHint().height();
    const int d = rect.height() - natural;
    if (d > 0) {
        rect.setTop(rect.top() + d / 2);
        // setTop() keeps the bottom edge and so changes the height, which is why the height is set
        // after it.
        rect.setHeight(natural);
        rect.adjust(kSideMargin, 0, -kSideMargin, 0);
    }
    return rect;
}

void TimePicker::placeContent()
{
    lineEdit()->setGeometry(drawingRectForBounds(rect()));
}

void TimePicker::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the line edit itself here, so placeContent() must run afterwards to
    // win.
    QDateTimeEdit::resizeEvent(event);
    placeContent();
}

void TimePicker::focusInEvent(QFocusEvent* event)
{
    QDateTimeEdit::focusInEvent(event);
    update();
}

void TimePicker::focusOutEvent(QFocusEvent* event)
{
    QDateTimeEdit::focusOutEvent(event);
    update();
}

void TimePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset lets a 1-point border fall on whole pixels.
    const QRectF box = QRectF(0, 0, width() - 2, height() - 3).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, m_bgColor);
    if (!m_noShadow) {
        // The 4 points along the box's bottom edge shade from light grey into the fill.
        painter.save();
        // The clip keeps the shade inside the rounded corners.
        painter.setClipPath(path);
        const QRectF bounds = path.boundingRect();
        QLinearGradient gradient(QPointF(bounds.center().x(), bounds.bottom()),
                                 QPointF(bounds.center().x(), bounds.bottom() - kShadeHeight));
        gradient.setColorAt(0, kShade);
        gradient.setColorAt(1, m_bgColor);
        // Padding repeats the fill colour above the 4-point shade, so filling the whole box leaves
        // the rest as it was.
        gradient.setSpread(QGradient::PadSpread);
        painter.fillRect(bounds, gradient);
        painter.restore();
    }
    // The border is drawn last, so fill and shade do not cover it.
    painter.setPen(QPen(currentBorderColor(), m_borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
