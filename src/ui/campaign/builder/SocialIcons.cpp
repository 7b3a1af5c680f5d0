/*
 * Loads a network's colour icon from the application's resources and derives the other forms from
 * it: 40 by 40, grey, PNG bytes or the smaller row icon. An unknown code gives a null image, which
 * is passed on as a null image or empty bytes.
 */
#include "SocialIcons.h"

#include "html/SocialNetwork.h"

#include <QBuffer>

namespace SocialIcons {

namespace {

QImage colourIcon(int code)
{
    const QString stem = SocialNetwork::socialNetworkFilename(code);
    return stem.isEmpty() ? QImage() : QImage(QStringLiteral(":/builder/social/%1Color.png").arg(stem));
}

} // namespace

QImage getGoodImageWithSocialNetworkCode(int code, bool color)
{
    QImage icon = colourIcon(code);
    if (icon.isNull())
        return icon;
    // Four bytes per pixel are needed to read the lines as QRgb below.
    icon = icon.convertToFormat(QImage::Format_ARGB32).scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!color) {
        for (int y = 0; y < icon.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
            for (int x = 0; x < icon.width(); ++x) {
                // qGray weighs the channels as (11r + 16g + 5b) / 32: pure red becomes 2805 / 32 =
                // 87. Alpha is kept, so the icon's outline does not change.
                const int grey = qGray(line[x]);
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
            }
        }
    }
    return icon;
}

QByteArray pngWithSocialNetworkCode(int code, bool color)
{
    const QImage icon = getGoodImageWithSocialNetworkCode(code, color);
    if (icon.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return data;
}

QImage rowIcon(int code)
{
    const QImage icon = colourIcon(code);
    // Keeps the proportions, so an icon that is not square ends up smaller than 34 on one side.
    return icon.isNull() ? icon : icon.scaled(34, 34, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace SocialIcons
