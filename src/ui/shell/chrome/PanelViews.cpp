/*
 * Paints the backgrounds of the panels and clips the content that lies in them. The header panels
 * state their rectangles with y upwards; flipped converts them, and roundedCorners makes paths
 * that serve for fill, shadow and outline alike. Panel and the yellow bar are put together from
 * image pieces, with a plain drawing when the deciding piece is absent. PanelContent paints
 * nothing itself and relies on its palette and a mask.
 */
#include "PanelViews.h"

#include "ui/kit/KitImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {

const QColor Outline(210, 210, 210);

// y-down: a rectangle given y-up in a view of height H.
QRectF flipped(const QRectF& upRect, qreal H)
{
    // In a view 200 high, a rectangle at y = 2.5 with height 197 gets its top at 200 - 2.5 - 197 =
    // 0.5, leaving 2.5 points free at the bottom.
    return QRectF(upRect.x(), H - upRect.y() - upRect.height(), upRect.width(), upRect.height());
}

QPainterPath roundedCorners(const QRectF& r, qreal radius, bool top, bool bottom)
{
    QPainterPath path;
    // A radius of 0 lets the lines run right into the corner and shrinks the curve there to a
    // point, so one sequence of steps draws both round and square corners.
    const qreal rt = top ? radius : 0;
    const qreal rb = bottom ? radius : 0;
    path.moveTo(r.left() + rt, r.top());
    path.lineTo(r.right() - rt, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + rt));
    path.lineTo(r.right(), r.bottom() - rb);
    path.quadTo(r.bottomRight(), QPointF(r.right() - rb, r.bottom()));
    path.lineTo(r.left() + rb, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - rb));
    path.lineTo(r.left(), r.top() + rt);
    path.quadTo(r.topLeft(), QPointF(r.left() + rt, r.top()));
    path.closeSubpath();
    return path;
}

// White with the panel shadow: black at 10 %, 2 points below.
void fillWithShadow(QPainter& painter, const QPainterPath& path)
{
    // The shadow goes first and the white shape covers all but its lowest 2 points. Callers
    // therefore end their shapes at least 2 points above the widget's bottom, or the shadow would
    // be cut off.
    painter.fillPath(path.translated(0, 2), QColor(0, 0, 0, 26));
    painter.fillPath(path, Qt::white);
}

QLinearGradient upGradient(const QRectF& rect, const QColor& bottom, const QColor& top)
{
    QLinearGradient gradient(rect.bottomLeft(), rect.topLeft());
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    return gradient;
}

QImage part(const char* name)
{
    return KitImages::imageNamed(QString::fromLatin1(name));
}

} // namespace

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // This piece decides for the whole set, and its size is used for all four corners.
    const QImage tl = part("panel_tl.png");
    if (tl.isNull()) {
        // No artwork: a plain framed panel.
        painter.setRenderHint(QPainter::Antialiasing);
        // The half points put the 1-point outline on whole pixels, and the larger inset below
        // leaves room for the shadow: in a panel 80 high the shape ends at 77.5 and its shadow at
        // 79.5.
        const QPainterPath path = roundedCorners(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5), 3, true, true);
        fillWithShadow(painter, path);
        painter.strokePath(path, QPen(Outline, 1));
        return;
    }
    const QImage tr = part("panel_tr.png"), bl = part("panel_bl.png"), br = part("panel_br.png");
    const QImage tm = part("panel_tm.png"), ml = part("panel_ml.png"), mr = part("panel_mr.png");
    const QImage bm = part("panel_bm.png"), mm = part("panel_mm.png");
    // The corners keep their size, the edges stretch in one direction and the middle in both. With
    // corners of 8 by 8 in a panel of 100 by 60, the top edge is 84 wide, the sides 44 high and
    // the middle 84 by 44.
    const int cw = tl.width(), ch = tl.height();
    const int W = width(), H = height();
    painter.drawImage(QRect(0, 0, cw, ch), tl);
    painter.drawImage(QRect(W - cw, 0, cw, ch), tr);
    painter.drawImage(QRect(0, H - ch, cw, ch), bl);
    painter.drawImage(QRect(W - cw, H - ch, cw, ch), br);
    painter.drawImage(QRect(cw, 0, W - 2 * cw, ch), tm);
    painter.drawImage(QRect(cw, H - ch, W - 2 * cw, ch), bm);
    painter.drawImage(QRect(0, ch, cw, H - 2 * ch), ml);
    painter.drawImage(QRect(W - cw, ch, cw, H - 2 * ch), mr);
    painter.drawImage(QRect(cw, ch, W - 2 * cw, H - 2 * ch), mm);
}

void BottomBarYellowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage left = part("bottombaryellowleft.png");
    const QImage texture = part("bottombaryellowtexture.png");
    // The texture decides: without it the whole bar is flat yellow, even if the left piece exists.
    if (texture.isNull()) {
        painter.fillRect(rect(), QColor(250, 226, 120));
        return;
    }
    // Without a left piece the width is 0 and the texture starts at the edge. With one 6 wide in a
    // bar of 300, the texture fills 294 points from x = 6.
    const int capWidth = left.isNull() ? 0 : left.width();
    if (!left.isNull())
        painter.drawImage(QRect(0, 0, capWidth, height()), left);
    painter.drawImage(QRect(capWidth, 0, width() - capWidth, height()), texture);
}

// Seen from the top, the body runs from y = 0.5 to 2.5 points above the bottom, which leaves room
// for the shadow.
QRectF PanelWhiteHeader::bodyRect() const
{
    const qreal W = width(), H = height();
    return flipped(QRectF(0.5, 2.5, W - 1, H - 3), H);
}

// Lies between y = 1 and y = 44 from the top, whatever the height of the panel.
QRectF PanelWhiteHeader::headerRect() const
{
    const qreal W = width(), H = height();
    return flipped(QRectF(0, H - 44, W - 1, 43), H);
}

void PanelWhiteHeader::paintEvent(QPaintEvent*)
{
    if (rect().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath body = roundedCorners(bodyRect(), 2, true, true);
    fillWithShadow(painter, body);
    const QRectF header = headerRect();
    painter.fillPath(roundedCorners(header, 2, true, false),
                     upGradient(header, QColor(218, 217, 217), QColor(227, 227, 227)));
    // Stroked last, since the header's fill overlaps the upper part of the outline.
    painter.strokePath(body, QPen(Outline, 1));
}

QRectF PanelBlackHeader::bandRect() const
{
    const qreal W = width(), H = height();
    return flipped(QRectF(0, H - 38, W, 38), H);
}

QRectF PanelBlackHeader::sideLineRect(bool right) const
{
    const qreal W = width(), H = height();
    return flipped(QRectF(right ? W - 1 : 0, H - 147, 1, 109), H);
}

// The height is positive only in a panel more than 150 points high; a panel of 300 has a body from
// 147.5 to 297.5.
QRectF PanelBlackHeader::bodyRect() const
{
    const qreal W = width(), H = height();
    return flipped(QRectF(0.5, 2.5, W - 1, H - 150), H);
}

void PanelBlackHeader::paintEvent(QPaintEvent*)
{
    if (rect().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band = bandRect();
    painter.fillPath(roundedCorners(band, 2, true, false), upGradient(band, QColor(55, 55, 55), QColor(86, 86, 86)));
    painter.fillRect(sideLineRect(false), Outline);
    painter.fillRect(sideLineRect(true), Outline);
    // The upper corners are square so that they meet the side lines coming down from the band.
    const QPainterPath body = roundedCorners(bodyRect(), 2, false, true);
    fillWithShadow(painter, body);
    painter.strokePath(body, QPen(Outline, 1));
}

PanelContent::PanelContent(QWidget* parent)
    : QWidget(parent)
{
    // Without this flag a plain child widget would not paint its palette's window colour.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.975f, 0.975f, 0.975f));
    setPalette(palette);
}

void PanelContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (rect().isEmpty())
        return;
    const QPainterPath path = roundedCorners(QRectF(rect()), 2, false, true);
    // The mask cuts off child widgets too, which painting rounded corners would not do. It is made
    // of whole pixels, so its edge is not smoothed. It has to be rebuilt at each resize, or a
    // grown widget would stay clipped to its former size.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}
