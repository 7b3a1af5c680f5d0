#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

// The palette every screen draws with, and the colour swatches of colour menus.
// Each call builds a new value; all colours are opaque sRGB.
namespace ColorSystem {

QColor greyGridMouseOverColor();
QColor greyGridSelectColor();
QColor lightGreyColor();
QColor grey90Color();
QColor greyColor();
QColor greyColor113();
QColor darkGreyColor();
QColor blueColor1();
QColor blueColor2();
QColor blueColor3();
QColor blueStatColor();
QColor lightBlueStatColor();
QColor orangeCorpColor();
QColor greenStatColor();
QColor greenCheckColor();
QColor greenCreditsColor();
QColor reactivityStatColor();
QColor bounceStatColor();
QColor unsubscribeStatColor();
QColor abuseStatColor();
QColor splitBlockColor();
QColor lightGreyColor235();
QColor lightGreyColor3();
QColor BlackTarvonel();
QColor highlightGreyColor();
QColor borderGreyColor();
QColor borderSelectedGreyColor();
QColor borderDisabledGreyColor();
QColor inactiveGrayColor();

// An image of that size whose every pixel is the colour, alpha included.
QImage imageWithSize(const QColor& color, const QSize& size);
// imageWithSize at 14 by 14.
QImage imageForMenu(const QColor& color);
// 14 by 14, white, crossed from its lower-left to its upper-right corner by a
// 1-point line in lightGreyColor: the menu entry for "no colour".
QImage noColorImageForMenu();

} // namespace ColorSystem
