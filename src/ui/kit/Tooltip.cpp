/*
 * Shows one shared borderless bubble window above a view. The static calls forward to the single
 * instance: showing stores the text and view, sizes the window from the text, places it over the
 * view's top edge and repaints, while hiding drops both. Painting works from the stored text and
 * the window's size, so it must use the same margin and arrow height as the sizing.
 */
#include "ui/kit/Tooltip.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kMargin = 5;
constexpr qreal kArrowWidth = 10;
constexpr qreal kArrowHeight = 5;
constexpr qreal kRadius = 3;
constexpr int kDistance = 1;

QColor bubbleColor()
{
    return QColor::fromRgbF(0.198f, 0.198f, 0.198f);
}

} // namespace

Tooltip::Tooltip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // The rounded corners and the space on both sides of the arrow stay unpainted, and without
    // this they would not be see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Tooltip* Tooltip::instance()
{
    // Created on first use from the main thread and kept for the application's life.
    static Tooltip* shared = new Tooltip;
    return shared;
}

void Tooltip::showWithText(const AttributedString& text, QWidget* view)
{
    instance()->showText(text, view);
}

void Tooltip::hide()
{
    instance()->hideText();
}

void Tooltip::showText(const AttributedString& text, QWidget* view)
{
    m_text = text;
    for (const auto& run : m_text.runs()) {
        if (!run.attributes.foregroundColor)
            m_text.setForegroundColor(Qt::white, run.start, run.length);
    }
    m_view = view;
    const QSizeF textSize = m_text.size();
    // Rounded up so that the text is not cut: a text of 80.2 by 14 gives a window of 91 by 29, the
    // arrow's 5 included.
    const QSize size(int(std::ceil(textSize.width() + 2 * kMargin)),
                     int(std::ceil(textSize.height() + 2 * kMargin + kArrowHeight)));
    if (view && view->window()) {
        const QPoint top = view->mapToGlobal(QPoint(0, 0));
        m_attachPoint = QPoint(int(std::lround(top.x() + view->width() * 0.5 + 0.5)), top.y());
    } else {
        m_attachPoint = QPoint();
    }
    // For an attach point of (200, 300) and a size of 91 by 29, the window goes to (155, 270) and
    // ends at 299, which leaves the gap of 1 above the view.
    setGeometry(m_attachPoint.x() - size.width() / 2, m_attachPoint.y() - kDistance - size.height(), size.width(),
                size.height());
    show();
    // Showing a window that is already visible does not repaint it, so a new text of the same size
    // needs this.
    update();
}

void Tooltip::hideText()
{
    m_text = AttributedString(QString());
    m_view = nullptr;
    // The qualified name is needed: a plain hide() would pick the static one of this class, which
    // calls back into this method without end.
    QWidget::hide();
}

void Tooltip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(0, 0, width(), height() - kArrowHeight);
    QPainterPath bubble;
    bubble.addRoundedRect(body, kRadius, kRadius);
    QPainterPath arrow;
    const qreal middle = width() / 2.0;
    arrow.moveTo(middle - kArrowWidth / 2, body.bottom());
    arrow.lineTo(middle + kArrowWidth / 2, body.bottom());
    arrow.lineTo(middle, height());
    arrow.closeSubpath();
    painter.fillPath(bubble.united(arrow), bubbleColor());
    m_text.draw(painter, body.adjusted(kMargin, kMargin, -kMargin, -kMargin));
}
