/*
 * Tints an image by painting one colour over a copy, keeping the shape that its alpha draws. The
 * named variants differ in the colour alone and all go through colorizedWithColor, so a change
 * there affects each of them.
 */
#include "ImageColor.h"

#include "ColorSystem.h"

#include <QPainter>

namespace ImageColor {

QImage colorizedWithColor(const QImage& image, const QColor& color)
{
    if (image.isNull())
        return QImage();
    // The copy leaves the caller's image as it was and gives it an alpha channel. An image that
    // had none counts as opaque and becomes a plain rectangle of the colour.
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    // SourceAtop keeps the destination's alpha: a pixel of alpha 128 stays at 128, one of 0 stays
    // invisible. An opaque colour replaces the old one entirely, a translucent one mixes with it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(tinted.rect(), color);
    return tinted;
}

QImage colorizedToOrange(const QImage& image)
{
    return colorizedWithColor(image, ColorSystem::orangeCorpColor());
}
QImage colorizedToWhite(const QImage& image)
{
    return colorizedWithColor(image, Qt::white);
}
QImage colorizedToGrey(const QImage& image)
{
    return colorizedWithColor(image, ColorSystem::greyColor());
}
QImage colorizedToGrey113(const QImage& image)
{
    return colorizedWithColor(image, ColorSystem::greyColor113());
}
QImage colorizedToDarkGrey(const QImage& image)
{
    return colorizedWithColor(image, ColorSystem::darkGreyColor());
}
QImage colorizedToLightGrey(const QImage& image)
{
    return colorizedWithColor(image, ColorSystem::lightGreyColor());
}
QImage colorizedToLightGrey235(const QImage& image)
{
    return colorizedWithColor(image, ColorSystem::lightGreyColor235());
}
QImage colorizedToLightGrey3(const QImage& image)
{
    return colorizedWithColor(image, ColorSystem::lightGreyColor3());
}
QImage colorizedToGreen(const QImage& image)
{
    return colorizedWithColor(image, ColorSystem::greenStatColor());
}
QImage colorizedToGreen1(const QImage& image)
{
    return colorizedWithColor(image, ColorSystem::greenCheckColor());
}
QImage colorizedToRed(const QImage& image)
{
    return colorizedWithColor(image, Qt::red);
}
QImage colorizedToBlue(const QImage& image)
{
    return colorizedWithColor(image, ColorSystem::blueColor1());
}

} // namespace ImageColor
