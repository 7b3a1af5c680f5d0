#include "ui/kit/TextFieldCell.h"

#include <QFontMetricsF>
#include <QLineEdit>

#include <cmath>

namespace {

// The vertical margin QLineEdit keeps around its line.
constexpr qreal kEditorVerticalMargins = 2;

} // namespace

QSizeF TextFieldCell::cellSizeForBounds(const QRectF& bounds) const
{
    const QFont font = m_controlView ? m_controlView->font() : QFont();
    return QSizeF(bounds.width(), std::ceil(QFontMetricsF(font).height()) + kEditorVerticalMargins);
}

void TextFieldCell::drawWithFrame(QPainter&, const QRectF&, QLineEdit*)
{
}

void TextFieldCell::drawOverTextWithFrame(QPainter&, const QRectF&, QLineEdit*)
{
}

void TextFieldCell::setBackgroundStyle(BackgroundStyle style)
{
    if (style == m_backgroundStyle)
        return;
    m_backgroundStyle = style;
    if (!m_controlView)
        return;
    // A dark background (a selected table row) shows the text in white.
    QPalette colours = m_controlView->palette();
    if (style == BackgroundStyle::Dark) {
        m_lightTextColor = colours.color(QPalette::Text);
        colours.setColor(QPalette::Text, Qt::white);
    } else {
        colours.setColor(QPalette::Text, m_lightTextColor);
    }
    m_controlView->setPalette(colours);
}

QRectF TextFieldCell::centredRect(const QRectF& rect, qreal naturalHeight)
{
    // Single precision, as the drawing code it lines up with.
    const float difference = float(rect.height()) - float(naturalHeight);
    if (difference <= 0)
        return rect;
    return QRectF(rect.x() + 5, rect.y() + difference / 2, rect.width() - 10, rect.height() - difference);
}

void TextFieldCell::attachedTo(QLineEdit*)
{
}
