#pragma once

#include <QColor>
#include <QImage>

// The drawn pictures of the sign-in windows, at the screen's pixel ratio.
namespace SplashArtwork {

// The brand mark: an orange rounded square holding a white envelope whose flap is a "T".
QImage logoMark(int side, const QColor& background = QColor(237, 72, 0), const QColor& foreground = Qt::white);
// Field icons: a head and shoulders ("user2"), a padlock ("lock"), an envelope, a globe.
QImage userIcon(const QColor& color);
QImage lockIcon(const QColor& color);
QImage envelopeIcon(const QColor& color);
// A ticked circle, for the views that report a success.
QImage successBadge(int side);
// A laptop showing a campaign being written ("laptop").
QImage laptop(int width);

} // namespace SplashArtwork
