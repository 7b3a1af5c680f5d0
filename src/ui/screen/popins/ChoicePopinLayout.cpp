/*
 * Builds the popin's widgets at a fixed first size, then resizes them around a measured caption.
 * makeViews comes first; placeInRow works from that first width, not from the current one.
 * fitAroundCaption needs the caption's text already set, since it asks that text for its height.
 */
#include "ui/screen/popins/ChoicePopinLayout.h"

#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/ChoicePopinGeometry.h"
#include "ui/screen/popins/PopinButtonStrip.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace ChoicePopinLayout {

namespace {

constexpr int kLayoutWidth = 500;
constexpr int kLayoutHeight = 150;
constexpr int kStripHeight = 60;
constexpr int kButtonY = 15;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;

} // namespace

Views makeViews(const QString& objectName)
{
    Views views;
    views.view = new QWidget;
    views.view->setObjectName(objectName);
    // A plain child widget does not paint its palette's Window colour without this, so the white
    // set below would not show.
    views.view->setAutoFillBackground(true);
    QPalette palette = views.view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    views.view->setPalette(palette);
    views.view->resize(kLayoutWidth, kLayoutHeight);

    views.strip = new PopinButtonStrip(views.view);
    views.strip->setGeometry(0, kLayoutHeight - kStripHeight, kLayoutWidth, kStripHeight);
    views.caption = new AttributedTextView(views.view);
    return views;
}

void placeInRow(QWidget* button, int fromRight)
{
    button->setGeometry(kLayoutWidth - fromRight, kButtonY, kButtonWidth, kButtonHeight);
}

int fitAroundCaption(const Views& views, int captionWidth, int minimumWidth)
{
    using namespace ChoicePopinGeometry;
    // The caption is measured at the width it is drawn at, so that no line is lost.
    const double column = captionColumnWidth(captionWidth);
    const double captionHeight = views.caption->attributedString().heightForWidth(column) + 10;
    const int width = std::max(popinWidth(column), minimumWidth);
    const int height = popinHeight(views.strip->height(), captionHeight);
    views.view->resize(width, height);
    // The view must already have its new size here, because the strip is fitted to its parent.
    views.strip->fitToBottomOfParent();
    // 25 points above the strip, from the lower-left origin of the layout.
    const double captionBottom = views.strip->height() + 25;
    // Qt's y runs downwards, hence the subtraction: strip 60 and caption 40 give height 150 and y
    // 150 - 85 - 40 = 25.
    views.caption->setGeometry(25, int(height - captionBottom - captionHeight), int(column), int(captionHeight));
    return width;
}

} // namespace ChoicePopinLayout
