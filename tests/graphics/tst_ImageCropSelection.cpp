// The crop view's geometry and pointer rules, in lower-left view points.
#include "QtPrinters.h"

#include "graphics/ImageCropSelection.h"

#include <gtest/gtest.h>

using namespace ImageCropGeometry;

namespace {

// An 800 × 600 image at ratio 0.5 in a 500 × 400 view: the image rectangle is
// (50, 50, 400, 300).
ImageCropSelection shownImage()
{
    ImageCropSelection selection;
    selection.setImageRect(imageRect(QSizeF(500, 400), QSizeF(800, 600), 0.5));
    return selection;
}

ImageCropSelection drawn(const QPointF& from, const QPointF& to)
{
    ImageCropSelection selection = shownImage();
    selection.press(from);
    selection.drag(to);
    selection.release(to);
    return selection;
}

} // namespace

TEST(ImageCropGeometry, ASelectionCropsAtTheImagesOwnResolution)
{
    const QRectF image = imageRect(QSizeF(500, 400), QSizeF(800, 600), 0.5);
    EXPECT_EQ(image, QRectF(50, 50, 400, 300));
    EXPECT_EQ(cropRect(image, QRectF(150, 100, 100, 50), QSizeF(800, 600), 0.5), QRectF(200, 100, 200, 100));

    // A small image is enlarged to fit, and still cut at its own size.
    const double ratio = *fitRatio(QSizeF(400, 300), QSizeF(100, 50));
    EXPECT_DOUBLE_EQ(ratio, 4.0);
    const QRectF enlarged = imageRect(QSizeF(400, 300), QSizeF(100, 50), ratio);
    EXPECT_EQ(cropRect(enlarged, enlarged, QSizeF(100, 50), ratio), QRectF(0, 0, 100, 50));
}

TEST(ImageCropGeometry, NoImageGivesNoRatioAndNoCut)
{
    EXPECT_FALSE(fitRatio(QSizeF(400, 300), QSizeF(0, 50)));
    EXPECT_FALSE(fitRatio(QSizeF(400, 300), QSizeF()));
    EXPECT_FALSE(fitRatio(QSizeF(0, 0), QSizeF(100, 50)));
    EXPECT_TRUE(cropRect(QRectF(200, 150, 0, 0), QRectF(200, 150, 10, 10), QSizeF(), 1.0).isEmpty());
    EXPECT_TRUE(cropRect(QRectF(0, 0, 10, 10), QRectF(0, 0, 5, 5), QSizeF(10, 10), 0.0).isEmpty());
}

TEST(ImageCropGeometry, HandlesOfASmallSelectionAreCornersOnly)
{
    const QRectF small(100, 100, 40, 40);
    for (int side : {Left, Right, Top, Bottom})
        EXPECT_TRUE(handleRect(small, side).isNull()) << side;
    EXPECT_EQ(handleRect(small, LeftTop), QRectF(80, 120, 40, 40));
    EXPECT_EQ(handleRect(small, RightBottom), QRectF(120, 80, 40, 40));
    // Every point of it is in a corner; where corners overlap, left-top wins.
    EXPECT_EQ(handleAt(small, QPointF(120, 120)), LeftTop);
    EXPECT_EQ(handleAt(small, QPointF(139, 101)), RightBottom);
    EXPECT_TRUE(handleRect(small, 9).isNull());

    const QRectF large(100, 100, 200, 100);
    EXPECT_EQ(handleRect(large, Left), QRectF(87, 124, 26, 52));
    EXPECT_EQ(handleAt(large, QPointF(100, 150)), Left);
    EXPECT_EQ(handleAt(large, QPointF(200, 150)), NoHandle);
}

TEST(ImageCropSelection, AClickWithoutDragIsNoSelection)
{
    ImageCropSelection selection = drawn(QPointF(150, 100), QPointF(150, 100));
    EXPECT_FALSE(selection.isFixed());
    EXPECT_FALSE(selection.isUsable());

    // Under one point each way is no selection either.
    selection = drawn(QPointF(150, 100), QPointF(150.5, 100.5));
    EXPECT_FALSE(selection.isUsable());

    selection = drawn(QPointF(150, 100), QPointF(250, 150));
    EXPECT_TRUE(selection.isFixed());
    EXPECT_TRUE(selection.isUsable());
    EXPECT_EQ(selection.selection(), QRectF(150, 100, 100, 50));
}

TEST(ImageCropSelection, LeavingTheImageWhileDrawingFixesTheSelectionAtItsEdge)
{
    ImageCropSelection selection = shownImage();
    selection.press(QPointF(300, 200));
    selection.drag(QPointF(420, 300));
    selection.leave(QPointF(480, 380));
    EXPECT_TRUE(selection.isFixed());
    EXPECT_FALSE(selection.isDragging());
    EXPECT_EQ(selection.selection(), QRectF(300, 200, 150, 150));
}

TEST(ImageCropSelection, APressOutsideAFixedSelectionDropsIt)
{
    ImageCropSelection selection = drawn(QPointF(150, 100), QPointF(250, 200));
    selection.press(QPointF(400, 300));
    EXPECT_FALSE(selection.isFixed());
    EXPECT_FALSE(selection.hasEnd());
}

TEST(ImageCropSelection, TheLeftEdgeFollowsUntilItWouldReachTheRightOne)
{
    // Drawn from either corner: the rule holds for the edge, not the corner.
    for (const auto& [from, to] :
         {std::pair{QPointF(100, 100), QPointF(300, 250)}, std::pair{QPointF(300, 250), QPointF(100, 100)}}) {
        ImageCropSelection selection = drawn(from, to);
        selection.press(QPointF(100, 175)); // the left band
        selection.drag(QPointF(180, 175));
        EXPECT_EQ(selection.selection().left(), 180);
        selection.drag(QPointF(320, 175)); // past the right edge: refused
        EXPECT_EQ(selection.selection().left(), 180);
        EXPECT_EQ(selection.selection().right(), 300);
        selection.release(QPointF(320, 175));
    }
}

TEST(ImageCropSelection, AMoveAgainstTheLeftEdgeStillMovesVertically)
{
    ImageCropSelection selection = drawn(QPointF(60, 100), QPointF(160, 200));
    selection.press(QPointF(110, 150)); // inside, away from the handles
    selection.drag(QPointF(90, 170)); // 20 left would leave the image; 20 up is fine
    EXPECT_EQ(selection.selection(), QRectF(60, 120, 100, 100));
    selection.drag(QPointF(100, 170)); // 10 right now moves
    EXPECT_EQ(selection.selection(), QRectF(70, 120, 100, 100));
}
