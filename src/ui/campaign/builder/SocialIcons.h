#pragma once

#include <QByteArray>
#include <QImage>

// The icons of the social networks: the colour icon of a network, or the same in shades
// of grey for the black and white style, drawn at 40 by 40 points.
namespace SocialIcons {

QImage getGoodImageWithSocialNetworkCode(int code, bool color);
// The same, encoded as PNG; empty for an unknown code.
QByteArray pngWithSocialNetworkCode(int code, bool color);
// The icon of a network's row in the panel.
QImage rowIcon(int code);

} // namespace SocialIcons
