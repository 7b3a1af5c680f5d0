#include "ui/widgets/ZKTableHeaderCell.h"

#include "graphics/ImageColor.h"
#include "ui/kit/AttributedString.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/KitImages.h"

#include <QLinearGradient>
#include <QPainter>

bool ZKTableHeaderCell::setOrder(bool order)
{
    m_ascending = order && m_order ? !m_ascending : false;
    m_order = order;
    return m_ascending;
}

QRectF ZKTableHeaderCell::titleRect(const QRectF& frame) const
{
    const qreal arrowRoom = showsArrow() ? 10 : 0;
    return QRectF(frame.x() + 10 + arrowRoom, 3, frame.width() - 20, 18);
}

void ZKTableHeaderCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    const QRectF band(frame.x(), frame.y(), frame.width(), kHeight);
    QLinearGradient gradient(band.center().x(), band.top(), band.center().x(), band.bottom());
    gradient.setColorAt(0, QColor(153, 153, 153));
    gradient.setColorAt(1, QColor(137, 136, 136));
    painter.fillRect(band, gradient);
    if (m_rightBorder) {
        painter.save();
        painter.setPen(QPen(QColor(0, 0, 0, 56), 1));
        painter.drawLine(QPointF(frame.x() + frame.width() - 0.5, 0),
                         QPointF(frame.x() + frame.width() - 0.5, kHeight));
        painter.restore();
    }
    if (showsArrow()) {
        const QImage arrow =
            KitImages::imageNamed(m_ascending ? QStringLiteral("iconArrowTop12") : QStringLiteral("iconArrowDown12"));
        painter.drawImage(arrowRect(frame), ImageColor::colorizedWithColor(arrow, QColor(208, 206, 207)));
    }
    if (m_title.isEmpty())
        return;
    TextAttributes attributes;
    attributes.font = KitFonts::arial(12);
    attributes.foregroundColor = QColor(253, 252, 252);
    ParagraphStyle paragraph;
    paragraph.alignment = TextAlignment::Left;
    paragraph.lineBreakMode = LineBreakMode::TruncatingTail;
    attributes.paragraphStyle = paragraph;
    const QRectF rect = titleRect(frame);
    AttributedString(m_title, attributes).draw(painter, QRectF(rect.x(), rect.y() + 3, rect.width(), rect.height()));
}
