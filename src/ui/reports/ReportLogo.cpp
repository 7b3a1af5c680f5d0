/*
 * Computes the logo's sizes, loads and compresses its image, and gives the screen density and
 * number text that go with its measurements.
 */
#include "ReportLogo.h"

#include "graphics/ImageSize.h"

#include <QImageReader>
#include <QScreen>

namespace ReportLogo {

QSize chosenSize(const QSize& size)
{
    if (size.isEmpty())
        return {};
    // 900 by 300 is exactly 3 and goes to 300 by 100, while 400 by 200 becomes 200 by 100.
    // Multiplying in 64 bits before dividing avoids overflow and early truncation.
    if (float(size.width()) / float(size.height()) < 3.0f)
        return {int(qint64(size.width()) * 100 / size.height()), 100};
    return {300, int(qint64(size.height()) * 300 / size.width())};
}

QSize reportSize(const QSize& size)
{
    if (size.isEmpty())
        return {};
    // Integer division drops the fraction, so 299 by 100 counts as 2 and stays 100 high.
    if (size.width() / size.height() > 2)
        return {300, int(qint64(size.height()) * 300 / size.width())};
    return {int(qint64(size.width()) * 100 / size.height()), 100};
}

QImage loadLogo(const QString& path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file before the size is measured.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    const QImage fitted = ImageSize::resizedImageWithNewSize(image, chosenSize(image.size()));
    return ImageSize::compressUnderMegaBytes(fitted, 3);
}

double dotsPerInch(const QScreen* screen)
{
    if (!screen || screen->physicalSize().width() <= 0)
        return 72;
    // 1920 points over 508 mm give 96.
    return screen->size().width() / screen->physicalSize().width() * 25.4;
}

QString floatText(float value)
{
    return QString::number(value, 'g', 7);
}

} // namespace ReportLogo
