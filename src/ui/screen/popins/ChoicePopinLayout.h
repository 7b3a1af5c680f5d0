#pragma once

#include <QString>

class AttributedTextView;
class PopinButtonStrip;
class QWidget;

// The layout the two choice popins (yes/no and three choices) share: a white view with
// the button strip along its bottom and the caption above it, the popin sized around
// the caption.
namespace ChoicePopinLayout {

struct Views
{
    QWidget* view = nullptr;
    PopinButtonStrip* strip = nullptr;
    AttributedTextView* caption = nullptr;
};

// The popin's view at its first size, its strip and its caption view.
Views makeViews(const QString& objectName);
// A button of the strip's row, `fromRight` points left of the first layout's right edge.
void placeInRow(QWidget* button, int fromRight);
// Sizes the popin around its caption, drawn `captionWidth` wide on one line, and no
// narrower than `minimumWidth`: the strip along the new bottom, the caption 25 points
// in and 25 above the strip. Returns the popin's width.
int fitAroundCaption(const Views& views, int captionWidth, int minimumWidth = 0);

} // namespace ChoicePopinLayout
