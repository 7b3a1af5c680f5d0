/*
 * Paints small interface images in code and hands them out by name. A table built on first use
 * maps each name to a function, and a lookup runs that function, so every request paints a fresh
 * image and none is cached. The shape functions work in points and share one helper that supplies
 * a transparent canvas at double resolution. Bars and buttons come as separate start, middle and
 * end pieces, which have to agree in height, fill and border to join without a seam.
 */
#include "ui/kit/DrawnImages.h"

#include "graphics/ColorSystem.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include <cmath>
#include <functional>

namespace {

constexpr qreal kScale = 2;

using Drawing = std::function<void(QPainter&, const QSizeF&)>;

// An image of the point size, drawn at twice the resolution.
QImage draw(const QSizeF& size, const Drawing& drawing)
{
    // A 16 by 16 point drawing gets 32 by 32 pixels. The size is cut to whole pixels, so point
    // sizes should be multiples of one half.
    QImage image(QSize(int(size.width() * kScale), int(size.height() * kScale)), QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised; without the fill, areas that the drawing does not
    // touch would hold garbage.
    image.fill(Qt::transparent);
    // Set before the painter is opened, so that the painter scales by 2 and the drawings can use
    // point coordinates.
    image.setDevicePixelRatio(kScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter, size);
    return image;
}

const QColor kBorder(176, 175, 175);

QImage radio(bool checked)
{
    return draw(QSizeF(16, 16), [checked](QPainter& painter, const QSizeF&) {
        painter.setPen(QPen(kBorder, 1));
        painter.setBrush(Qt::white);
        // A 1-point pen is centred on the outline, so this ring spans 1 to 15 and leaves a point
        // free on each side. Ring and dot share the centre (8, 8): 1.5 + 13 / 2 and 4.5 + 7 / 2.
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        if (checked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ColorSystem::orangeCorpColor());
            painter.drawEllipse(QRectF(4.5, 4.5, 7, 7));
        }
    });
}

QImage checkboxDisabled()
{
    return draw(QSizeF(14, 14), [](QPainter& painter, const QSizeF&) {
        painter.setPen(QPen(QColor(210, 210, 210), 1));
        painter.setBrush(QColor(245, 245, 245));
        // The half-point inset puts the outer edge of the 1-point border exactly on the image's
        // edge, 0 to 14, so none of it is cut off.
        painter.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 2, 2);
    });
}

QImage info()
{
    return draw(QSizeF(16, 16), [](QPainter& painter, const QSizeF&) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColorSystem::greyColor());
        painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        painter.setBrush(Qt::white);
        // The dot and the stem below it are both 2 wide and start at x = 7, which centres them on
        // the disc at x = 8.
        painter.drawEllipse(QRectF(7, 3.5, 2, 2));
        painter.drawRect(QRectF(7, 6.5, 2, 6));
    });
}

// The select-all icon: a box with a small downward arrow, in two pieces; the first
// (left part and stretched middle) carries the box's top and bottom edges.
QImage selectAll(bool endPiece)
{
    return draw(QSizeF(endPiece ? 12 : 4, 16), [endPiece](QPainter& painter, const QSizeF& size) {
        const QColor grey = ColorSystem::greyColor();
        painter.setPen(QPen(grey, 1));
        // Both pieces draw these edges at the same heights, 4.5 and 11.5, so the box continues
        // across the joint. In the first piece they run the full width, which lets it be
        // stretched; in the end piece they stop at 6.5, where the box closes, leaving 8 to 12 for
        // the arrow.
        painter.drawLine(QPointF(0, 4.5), QPointF(endPiece ? 6.5 : size.width(), 4.5));
        painter.drawLine(QPointF(0, 11.5), QPointF(endPiece ? 6.5 : size.width(), 11.5));
        if (!endPiece)
            return;
        painter.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 11.5));
        painter.setPen(Qt::NoPen);
        painter.setBrush(grey);
        painter.drawPolygon(QPolygonF({QPointF(8, 7), QPointF(12, 7), QPointF(10, 10)}));
    });
}

// One piece of a horizontal three-part image (0 start cap, 1 middle, 2 end cap) of a
// bordered body; rounded caps where asked, a divider line at the end of a square end cap.
QImage slicePiece(const QColor& fill, const QColor& border, int piece, bool roundStart, bool roundEnd, bool endDivider,
                  qreal height = 22)
{
    // The middle is uniform along its length, so a single point of width is enough to stretch; the
    // caps keep a fixed 4 points for their corners.
    const qreal width = piece == 1 ? 1 : 4;
    return draw(QSizeF(width, height), [=](QPainter& painter, const QSizeF& size) {
        // Rounding applies only to the outer piece on its own side; a middle piece takes the
        // square path below even when both flags are set.
        const bool rounded = (piece == 0 && roundStart) || (piece == 2 && roundEnd);
        if (rounded) {
            // A rounded body wider than the piece, cut at the piece's inner edge.
            const QRectF body = piece == 0 ? QRectF(0.5, 0.5, size.width() + 4, size.height() - 1)
                                           : QRectF(-4.5, 0.5, size.width() + 4, size.height() - 1);
            painter.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
            painter.setBrush(fill);
            painter.drawRoundedRect(body, 3, 3);
            return;
        }
        painter.fillRect(QRectF(QPointF(0, 0), size), fill);
        // An invalid border colour means no outline, and then no divider either.
        if (!border.isValid())
            return;
        painter.setPen(QPen(border, 1));
        painter.drawLine(QPointF(0, 0.5), QPointF(size.width(), 0.5));
        painter.drawLine(QPointF(0, size.height() - 0.5), QPointF(size.width(), size.height() - 0.5));
        if (piece == 2 && endDivider)
            painter.drawLine(QPointF(size.width() - 0.5, 0), QPointF(size.width() - 0.5, size.height()));
    });
}

// Pieces of the two-button filter switch: on is orange, off light grey; the outer caps
// are rounded and the left half's inner cap carries the divider.
QImage filterPiece(bool on, bool leftButton, int piece)
{
    // The one flag sets rounding and divider together: the left half gets a round start, a square
    // end and the divider, the right half a square start, a round end and no divider. Side by side
    // they show a single line between them.
    return slicePiece(on ? ColorSystem::orangeCorpColor() : QColor(244, 244, 244), on ? QColor(216, 102, 19) : kBorder,
                      piece, leftButton, !leftButton, leftButton);
}

// The sort arrows of table headers: a small filled triangle, up or down, drawn white
// (the header tints it).
QImage sortArrow(bool up)
{
    return draw(QSizeF(12, 12), [up](QPainter& painter, const QSizeF&) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        if (up)
            painter.drawPolygon(QPolygonF({QPointF(2, 8), QPointF(10, 8), QPointF(6, 3)}));
        else
            painter.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)}));
    });
}

QImage star(bool on)
{
    return draw(QSizeF(28, 26), [on](QPainter& painter, const QSizeF& size) {
        QPolygonF points;
        // Moved down by 1 because the star reaches 12.5 above its centre but only about 10.1 below
        // it (12.5 * sin 54°). With the centre at y = 14 it spans roughly 1.5 to 24.1 of the 26
        // points.
        const QPointF centre(size.width() / 2, size.height() / 2 + 1);
        for (int i = 0; i < 10; ++i) {
            // Even points are the tips and odd ones the notches between them. The angle starts at
            // -90 degrees, which is straight up as y grows downward, and advances 36 degrees a
            // point, so ten points close the star.
            const qreal radius = i % 2 ? 5.5 : 12.5;
            const qreal angle = -M_PI / 2 + i * M_PI / 5;
            points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        painter.setPen(QPen(on ? QColor(216, 102, 19) : kBorder, 1));
        painter.setBrush(on ? ColorSystem::orangeCorpColor() : QColor(235, 235, 235));
        painter.drawPolygon(points);
    });
}

QImage chevron(bool up)
{
    return draw(QSizeF(12, 8), [up](QPainter& painter, const QSizeF&) {
        QPen pen(ColorSystem::darkGreyColor(), 1.6);
        // Round caps add 0.8 beyond the end points, half the pen width; the 2-point margins leave
        // room for that.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        if (up)
            painter.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(6, 2), QPointF(10, 6)}));
        else
            painter.drawPolyline(QPolygonF({QPointF(2, 2), QPointF(6, 6), QPointF(10, 2)}));
    });
}

QImage plain(const QColor& color)
{
    return draw(QSizeF(8, 8), [color](QPainter& painter, const QSizeF& size) {
        painter.fillRect(QRectF(QPointF(0, 0), size), color);
    });
}

const QHash<QString, std::function<QImage()>>& drawings()
{
    // Initialised once, on the first call. It stores functions rather than images, so building it
    // paints nothing.
    static const QHash<QString, std::function<QImage()>> table = [] {
        QHash<QString, std::function<QImage()>> t{
            {QStringLiteral("radio"), [] { return radio(false); }},
            {QStringLiteral("radioChecked"), [] { return radio(true); }},
            {QStringLiteral("checkboxDisable"), checkboxDisabled},
            {QStringLiteral("infoButt"), info},
            {QStringLiteral("iconGridSelectAllPart1-2"), [] { return selectAll(false); }},
            {QStringLiteral("iconGridSelectAllPart3"), [] { return selectAll(true); }},
            {QStringLiteral("starOn"), [] { return star(true); }},
            {QStringLiteral("starOff"), [] { return star(false); }},
            {QStringLiteral("top-2-small"), [] { return chevron(true); }},
            {QStringLiteral("bottom-2-small"), [] { return chevron(false); }},
            {QStringLiteral("recBackWhite"), [] { return plain(Qt::white); }},
            {QStringLiteral("recBackGrey"), [] { return plain(QColor(244, 244, 244)); }},
        };
        t.insert(QStringLiteral("iconArrowTop12"), [] { return sortArrow(true); });
        t.insert(QStringLiteral("iconArrowDown12"), [] { return sortArrow(false); });
        // Slices of the press-and-hold validator buttons.
        const QColor orange = ColorSystem::orangeCorpColor();
        // The colours declared here are copied into the closures when the table is built, while
        // radio(), star() and filterPiece() ask ColorSystem again at each drawing.
        const QColor orangeBorder(216, 102, 19);
        const QColor pressedOrange(233, 72, 2);
        const QColor red(225, 12, 26);
        const QStringList slices = {QStringLiteral("left"), QStringLiteral("middle"), QStringLiteral("right")};
        const QStringList bigSlices = {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
        // The middle slice is called Center in the normal set and Middle in the pressed one.
        // Lookups match the exact name, so the two lists can't be merged.
        const QStringList bigPressedSlices = {QStringLiteral("Left"), QStringLiteral("Middle"),
                                              QStringLiteral("Right")};
        for (int piece = 0; piece < 3; ++piece) {
            // The closures must capture by value: piece and the colours are gone by the time a
            // lookup runs them.
            t.insert(QStringLiteral("bw") + slices[piece],
                     [=] { return slicePiece(QColor(246, 246, 246), kBorder, piece, true, true, false); });
            t.insert(QStringLiteral("bw%1pressed").arg(slices[piece]),
                     [=] { return slicePiece(QColor(226, 226, 226), kBorder, piece, true, true, false); });
            // The default QColor is invalid, which slicePiece() takes as no border.
            t.insert(QStringLiteral("redval") + slices[piece],
                     [=] { return slicePiece(red, QColor(), piece, true, true, false); });
            // The big slices are 40 points high instead of the default 22; the pressed set has to
            // use the same height so that the button keeps its size.
            t.insert(QStringLiteral("bigOrange") + bigSlices[piece],
                     [=] { return slicePiece(orange, orangeBorder, piece, true, true, false, 40); });
            t.insert(QStringLiteral("bigOrangePressed") + bigPressedSlices[piece],
                     [=] { return slicePiece(pressedOrange, orangeBorder, piece, true, true, false, 40); });
        }
        const char* pieces[] = {"Left", "Center", "Right"};
        for (bool on : {true, false}) {
            for (bool left : {true, false}) {
                for (int piece = 0; piece < 3; ++piece) {
                    // The two switches and three pieces make 12 names; on, left and piece 1, for
                    // example, give filterSegOnLeftCenter. The order of `pieces` must follow the
                    // piece numbers, 0 start, 1 middle, 2 end.
                    const QString name =
                        QStringLiteral("filterSeg%1%2%3")
                            .arg(on ? QStringLiteral("On") : QStringLiteral("Off"),
                                 left ? QStringLiteral("Left") : QStringLiteral("Right"), QLatin1String(pieces[piece]));
                    t.insert(name, [=] { return filterPiece(on, left, piece); });
                }
            }
        }
        return t;
    }();
    return table;
}

} // namespace

namespace DrawnImages {

QImage imageNamed(const QString& baseName)
{
    // The name is matched exactly, case included. An unknown one gives a null QImage, so callers
    // can test isNull().
    const auto it = drawings().constFind(baseName);
    return it == drawings().constEnd() ? QImage() : (*it)();
}

} // namespace DrawnImages
