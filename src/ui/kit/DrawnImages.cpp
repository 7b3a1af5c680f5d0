#include "ui/kit/DrawnImages.h"

#include "graphics/ColorSystem.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <functional>

namespace {

constexpr qreal kScale = 2;

using Drawing = std::function<void(QPainter&, const QSizeF&)>;

// An image of the point size, drawn at twice the resolution.
QImage draw(const QSizeF& size, const Drawing& drawing)
{
    QImage image(QSize(int(size.width() * kScale), int(size.height() * kScale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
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

// Pieces of the two-button filter switch: on is orange, off light grey; the outer caps
// are rounded and the left half's inner cap carries the divider.
QImage filterPiece(bool on, bool leftButton, int piece)
{
    const qreal width = piece == 1 ? 1 : 4;
    return draw(QSizeF(width, 22), [=](QPainter& painter, const QSizeF& size) {
        const QColor fill = on ? ColorSystem::orangeCorpColor() : QColor(244, 244, 244);
        const QColor border = on ? QColor(216, 102, 19) : kBorder;
        const bool outerCap = (leftButton && piece == 0) || (!leftButton && piece == 2);
        if (outerCap) {
            // A rounded body wider than the piece, cut at the piece's inner edge.
            const QRectF body = leftButton ? QRectF(0.5, 0.5, size.width() + 4, size.height() - 1)
                                           : QRectF(-4.5, 0.5, size.width() + 4, size.height() - 1);
            painter.setPen(QPen(border, 1));
            painter.setBrush(fill);
            painter.drawRoundedRect(body, 3, 3);
            return;
        }
        painter.fillRect(QRectF(QPointF(0, 0), size), fill);
        painter.setPen(QPen(border, 1));
        painter.drawLine(QPointF(0, 0.5), QPointF(size.width(), 0.5));
        painter.drawLine(QPointF(0, size.height() - 0.5), QPointF(size.width(), size.height() - 0.5));
        if (leftButton && piece == 2)
            painter.drawLine(QPointF(size.width() - 0.5, 0), QPointF(size.width() - 0.5, size.height()));
    });
}

QImage star(bool on)
{
    return draw(QSizeF(28, 26), [on](QPainter& painter, const QSizeF& size) {
        QPolygonF points;
        const QPointF centre(size.width() / 2, size.height() / 2 + 1);
        for (int i = 0; i < 10; ++i) {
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
        const char* pieces[] = {"Left", "Center", "Right"};
        for (bool on : {true, false}) {
            for (bool left : {true, false}) {
                for (int piece = 0; piece < 3; ++piece) {
                    const QString name = QStringLiteral("filterSeg%1%2%3")
                                             .arg(on ? QStringLiteral("On") : QStringLiteral("Off"),
                                                  left ? QStringLiteral("Left") : QStringLiteral("Right"),
                                                  QLatin1String(pieces[piece]));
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
    const auto it = drawings().constFind(baseName);
    return it == drawings().constEnd() ? QImage() : (*it)();
}

} // namespace DrawnImages
