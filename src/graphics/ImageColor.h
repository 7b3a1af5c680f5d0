#pragma once

#include <QColor>
#include <QImage>

// Icons tinted with palette colours: every pixel that is not transparent takes the
// colour and keeps its own alpha.
namespace ImageColor {

QImage colorizedWithColor(const QImage& image, const QColor& color);

QImage colorizedToOrange(const QImage& image);
QImage colorizedToWhite(const QImage& image);
QImage colorizedToGrey(const QImage& image);
QImage colorizedToGrey113(const QImage& image);
QImage colorizedToDarkGrey(const QImage& image);
QImage colorizedToLightGrey(const QImage& image);
QImage colorizedToLightGrey235(const QImage& image);
QImage colorizedToLightGrey3(const QImage& image);
QImage colorizedToGreen(const QImage& image);
QImage colorizedToGreen1(const QImage& image);
QImage colorizedToRed(const QImage& image);
QImage colorizedToBlue(const QImage& image);

} // namespace ImageColor
