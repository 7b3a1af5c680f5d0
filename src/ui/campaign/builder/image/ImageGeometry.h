#pragma once

#include <QSize>
#include <QSizeF>

// The sizes the image panel writes on an image of the builder document, in whole
// pixels. An empty or missing image never divides: its ratios give 0.
namespace ImageGeometry {

constexpr int kMaxWidth = 1400;
constexpr int kMaxHeight = 10000;
constexpr int kMaxMargin = 30;
// A floating image comes in at this share of its column's width.
constexpr double kFloatingShare = 0.3;

int clampWidth(int width);
int clampHeight(int height);
// At most 30, no lower limit (as the margin fields take it).
int clampMargin(int margin);

// The integer part of (image height / image width × width), 0 for an empty image.
int heightForWidth(const QSize& image, double width);
// The integer part of (image width / image height × height), 0 for an empty image.
int widthForHeight(const QSize& image, double height);

// The size of a floating image just imported, flipped, cropped or set back to its
// original into a box (its text zone or column) of that width: 0.3 of the width, and
// the height in the image's proportions.
QSize floatingSize(double boxWidth, const QSize& image);
// The size of a floating image after a quarter turn, from its size as rendered before
// the turn: when it was taller than the box is wide, the box's width and the height in
// the rendered proportions; otherwise the rendered width and height swap.
QSize rotatedFloatingSize(double boxWidth, const QSizeF& rendered);
// The width of an image that does not float: its column's width when the document
// gives one, else the image's own width; capped at 1400 either way.
int unfloatingWidth(double columnWidth, const QSize& image);

} // namespace ImageGeometry
