/*
 * Supplies fixed colours by name and small images filled with one colour. The colour functions
 * hold no state, so a change to one value reaches every caller, including the tints of ImageColor.
 * The menu swatches are built on imageWithSize, and the "no colour" swatch then gets a diagonal
 * line.
 */
#include "ColorSystem.h"

#include "LowerLeftCoordinates.h"

#include <QPainter>

namespace ColorSystem {

QColor greyGridMouseOverColor()
{
    return QColor(208, 208, 208);
}
QColor greyGridSelectColor()
{
    return QColor(195, 195, 195);
}
// Darker than lightGreyColor3 (184) and lightGreyColor235 (235): the names do not rank the greys
// by lightness. noColorImageForMenu draws its line with it.
QColor lightGreyColor()
{
    return QColor(128, 128, 128);
}
QColor grey90Color()
{
    return QColor(90, 90, 90);
}
QColor greyColor()
{
    return QColor(70, 70, 70);
}
QColor greyColor113()
{
    return QColor(113, 113, 113);
}
QColor darkGreyColor()
{
    return QColor(61, 61, 63);
}
QColor blueColor1()
{
    return QColor(52, 168, 220);
}
QColor blueColor2()
{
    return QColor(49, 122, 251);
}
QColor blueColor3()
{
    return QColor(122, 190, 253);
}
QColor blueStatColor()
{
    return QColor(18, 133, 207);
}
QColor lightBlueStatColor()
{
    return QColor(98, 184, 242);
}
QColor orangeCorpColor()
{
    return QColor(237, 72, 0);
}
QColor greenStatColor()
{
    return QColor(119, 171, 80);
}
QColor greenCheckColor()
{
    return QColor(83, 178, 56);
}
QColor greenCreditsColor()
{
    return QColor(112, 151, 57);
}
QColor reactivityStatColor()
{
    return QColor(212, 115, 24);
}
QColor bounceStatColor()
{
    return QColor(152, 109, 166);
}
// Same value as greyColor113 but a separate function: changing one leaves the other.
QColor unsubscribeStatColor()
{
    return QColor(113, 113, 113);
}
QColor abuseStatColor()
{
    return QColor(197, 26, 51);
}
QColor splitBlockColor()
{
    return QColor(120, 120, 120);
}
QColor lightGreyColor235()
{
    return QColor(235, 235, 235);
}
QColor lightGreyColor3()
{
    return QColor(184, 184, 184);
}
QColor BlackTarvonel()
{
    return QColor(100, 100, 100);
}
QColor highlightGreyColor()
{
    return QColor(200, 200, 200);
}
QColor borderGreyColor()
{
    return QColor(163, 162, 162);
}
QColor borderSelectedGreyColor()
{
    return QColor(115, 116, 118);
}
QColor borderDisabledGreyColor()
{
    return QColor(176, 176, 175);
}
QColor inactiveGrayColor()
{
    return QColor(165, 164, 168);
}

QImage imageWithSize(const QColor& color, const QSize& size)
{
    // A new QImage holds undefined pixels, so the fill is needed even for a transparent result. An
    // invalid colour, such as ColorHex gives for a text of the wrong length, becomes fully
    // transparent.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color.isValid() ? color : QColor(Qt::transparent));
    return image;
}

QImage imageForMenu(const QColor& color)
{
    return imageWithSize(color, QSize(14, 14));
}

QImage noColorImageForMenu()
{
    // Has to stay equal to the image's side, or the line would miss the corners.
    constexpr qreal side = 14;
    QImage image = imageWithSize(Qt::white, QSize(14, 14));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(lightGreyColor(), 1.0));
    painter.drawLine(LowerLeftCoordinates::toImagePoint({0, 0}, side),
                     LowerLeftCoordinates::toImagePoint({side, side}, side));
    return image;
}

} // namespace ColorSystem
