/*
 * Holds one attributed text and paints it over the whole view, letting mouse events through to
 * what lies beneath.
 */
#include "ui/screen/popins/AttributedTextView.h"

#include <QPainter>

AttributedTextView::AttributedTextView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void AttributedTextView::setAttributedString(const AttributedString& text)
{
    m_text = text;
    update();
}

qreal AttributedTextView::textHeight(qreal width) const
{
    // Any negative width means the view's current one; zero is taken as a real width.
    return m_text.heightForWidth(width < 0 ? this->width() : width);
}

void AttributedTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_text.draw(painter, QRectF(rect()));
}
