/*
 * Renders a button with a CustomButtonCell onto a clear image and reads single pixels to check
 * which look each mix of hover, pressed, on, disabled and borderless gives. Tests switch the
 * states on the button and the colours, shadows and hover flag on the cell, then render again,
 * because an image is a snapshot. Hover is simulated through setMouseInside(), so no mouse events
 * are involved. Defaults and the outline path are read from a cell that has no button at all.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QPainter>
#include <QTest>

namespace {

// A 100 by 30 button with its cell. The button owns the cell, so the raw pointer is valid only as
// long as setCell() is not called again.
struct CellButton
{
    CellButton()
    {
        auto owned = std::make_unique<CustomButtonCell>();
        cell = owned.get();
        button.setCell(std::move(owned));
        button.resize(100, 30);
    }
    QImage render()
    {
        QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // With empty flags Qt paints neither the window background nor child widgets. Pixels the
        // cell leaves alone stay transparent, which the alpha checks below depend on.
        button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    }
    PointingHandCursorButton button;
    CustomButtonCell* cell = nullptr;
};

// A fully transparent pixel also reads as 0 here, the same as black, so tests of clear areas use
// alphaAt() instead.
int greyAt(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}
int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// The smallest rectangle around all pixels of exactly this colour. Blended edge pixels do not
// count, and without a match the result is a null QRect.
QRect paintedBounds(const QImage& image, QRgb color)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

class TestCustomButtonCell : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAreTheDocumentedOnes();
    void normalHoverAndPressedLooks();
    void hoverAndPressedNeverCombine();
    void onStateLooksPressedUnlessHoverShowsOnAllStates();
    void disabledAndBorderlessShowOnlyBackground();
    void hoverOffStoresTheFlagButDrawsNoHover();
    void outlineFollowsBorderWidthAndCornerFlags_data();
    void outlineFollowsBorderWidthAndCornerFlags();
    void onlyTheFlaggedCornerIsRounded();
    void resizedImageIsCentredInTheButton();
    void pressedTopBandFadesIntoBackgroundOrLightGrey();
    void shadowsDarkenTheEdges();
};

void TestCustomButtonCell::defaultsAreTheDocumentedOnes()
{
    CustomButtonCell cell;
    QCOMPARE(cell.highlightsBy(), int(ButtonCell::NoCellMask));
    QCOMPARE(cell.backgroundStyle(), ButtonCell::BackgroundStyle::Raised);
    QCOMPARE(cell.textVerticalMargin(), -2.0f);
    QCOMPARE(cell.imageResizingWithHeight(), 16.0f);
    QCOMPARE(cell.borderWidth(), 1.0f);
    QCOMPARE(cell.borderColor(), ColorSystem::borderGreyColor());
    QCOMPARE(cell.customBackgroundColor(), QColor(Qt::transparent));
    QVERIFY(cell.mouseHoverON());
    QVERIFY(cell.highlightColorON());
    QVERIFY(!cell.mouseHoverOnAllStates());
    QCOMPARE(cell.mouseHoverGradientColorStart(), QColor(247, 247, 247));
    QCOMPARE(cell.mouseHoverGradientColorEnd(), QColor(224, 224, 224));
    // Colour parts are stored as integers, so reading back 0.984 may not give exactly the same
    // number. Rounding to thousandths gives a stable 984.
    QCOMPARE(qRound(cell.highlightGradientColorStart().redF() * 1000), 984);
    QCOMPARE(qRound(cell.highlightGradientColorEnd().redF() * 1000), 902);
    QCOMPARE(cell.highlightShadowBlurRadius(), 6.0f);
    QCOMPARE(cell.highlightShadowColor().alpha(), 128); // alpha 0.5
    QVERIFY(!cell.mouseInside());
}

void TestCustomButtonCell::normalHoverAndPressedLooks()
{
    CellButton b;
    const QImage normal = b.render();
    QCOMPARE(alphaAt(normal, 50, 15), 0); // clear background
    // A border 1 point wide is centred half a point inside the frame, so it covers column 0 fully
    // and the pixel has the pure border colour.
    QCOMPARE(QColor(normal.pixel(0, 15)).rgb(), ColorSystem::borderGreyColor().rgb());

    b.cell->setMouseInside(true);
    const QImage hover = b.render();
    QVERIFY(greyAt(hover, 50, 3) > greyAt(hover, 50, 26)); // 247 at the top to 224 at the bottom
    // Rows 1 and 28 are the first and last inside the border. The gradient falls by 23 over 30
    // rows, less than 1 per row, so a tolerance of 2 covers the distance from the edge.
    QVERIFY(qAbs(greyAt(hover, 50, 1) - 247) <= 2);
    QVERIFY(qAbs(greyAt(hover, 50, 28) - 224) <= 2);

    b.cell->setMouseInside(false);
    b.button.setDown(true);
    const QImage pressed = b.render();
    // By default the pressed look uses only its start colour, 0.984 or about 251 of 255; the
    // darker end colour does not show.
    QCOMPARE(greyAt(pressed, 50, 3), greyAt(pressed, 50, 26)); // flat
    QVERIFY(qAbs(greyAt(pressed, 50, 15) - 251) <= 1);
}

void TestCustomButtonCell::hoverAndPressedNeverCombine()
{
    CellButton b;
    // An opaque pressed look would hide a hover gradient painted beneath it. With half-transparent
    // red any such layer would shine through and change the image.
    b.cell->setHighlightGradientColorStart(QColor(255, 0, 0, 128)); // see-through pressed look
    b.button.setDown(true);
    const QImage pressedOnly = b.render();

    b.cell->setMouseInside(true);
    QVERIFY(!b.cell->drawsHoverLook());
    QVERIFY(b.cell->drawsPressedLook());
    QCOMPARE(b.render(), pressedOnly);

    // The mouse is still marked as inside, so releasing the button is enough to bring the hover
    // look back.
    b.button.setDown(false);
    QVERIFY(b.cell->drawsHoverLook());
    QVERIFY(!b.cell->drawsPressedLook());
}

// An on button looks pressed even when nothing holds it down, and this also suppresses hover. With
// mouseHoverOnAllStates the order turns round: hover may show, and the on state no longer gives
// the pressed look, even after the mouse has left.
void TestCustomButtonCell::onStateLooksPressedUnlessHoverShowsOnAllStates()
{
    CellButton b;
    b.button.setState(true);
    QVERIFY(b.cell->drawsPressedLook());
    b.cell->setMouseInside(true);
    QVERIFY(!b.cell->drawsHoverLook());

    b.cell->setMouseHoverOnAllStates(true);
    QVERIFY(b.cell->drawsHoverLook());
    QVERIFY(!b.cell->drawsPressedLook());
    b.cell->setMouseInside(false);
    QVERIFY(!b.cell->drawsHoverLook());
    QCOMPARE(alphaAt(b.render(), 50, 15), 0); // the plain background
}

void TestCustomButtonCell::disabledAndBorderlessShowOnlyBackground()
{
    CellButton disabled;
    // Hover and on are both set as well, so each would show its look if being disabled did not
    // rule it out. The border is still drawn.
    disabled.button.setEnabled(false);
    disabled.cell->setMouseInside(true);
    disabled.button.setState(true);
    QVERIFY(!disabled.cell->drawsHoverLook());
    QVERIFY(!disabled.cell->drawsPressedLook());
    const QImage image = disabled.render();
    QCOMPARE(alphaAt(image, 50, 15), 0);
    QCOMPARE(QColor(image.pixel(0, 15)).rgb(), ColorSystem::borderGreyColor().rgb());

    CellButton borderless;
    borderless.button.setBordered(false);
    borderless.cell->setCustomBackgroundColor(QColor(10, 120, 200));
    borderless.cell->setMouseInside(true);
    borderless.button.setDown(true);
    const QImage flat = borderless.render();
    // The two corner pixels prove that a borderless button has neither an outline nor rounding:
    // the plain colour reaches the edge.
    for (const QPoint& p : {QPoint(0, 0), QPoint(50, 15), QPoint(99, 29)})
        QCOMPARE(flat.pixel(p), QColor(10, 120, 200).rgb());

    // The gradient takes the place of the plain blue, which stays set. It is sampled at pixel
    // centres: row 1 is 1.5 / 30 down from white, about 242, and row 28 is the same distance from
    // black, about 13.
    borderless.cell->setGradientColorON(true);
    borderless.cell->setGradientColorStart(Qt::white);
    borderless.cell->setGradientColorEnd(Qt::black);
    const QImage gradient = borderless.render();
    QVERIFY(greyAt(gradient, 50, 1) > 240);
    QVERIFY(greyAt(gradient, 50, 28) < 15);

    // This wins over both the gradient and the plain colour, which are still set.
    borderless.cell->setNoBackgroundColor(true);
    QCOMPARE(alphaAt(borderless.render(), 50, 15), 0);
}

void TestCustomButtonCell::hoverOffStoresTheFlagButDrawsNoHover()
{
    CellButton b;
    const QImage normal = b.render();
    b.cell->setMouseHoverON(false);
    b.cell->setMouseInside(true);
    // The flag is kept even while hover is off, so the cell still knows where the mouse is; only
    // the drawing decision ignores it.
    QVERIFY(b.cell->mouseInside());
    QVERIFY(!b.cell->drawsHoverLook());
    QCOMPARE(b.render(), normal);
}

void TestCustomButtonCell::outlineFollowsBorderWidthAndCornerFlags_data()
{
    QTest::addColumn<float>("borderWidth");
    QTest::addColumn<QRectF>("bounds");
    QTest::newRow("no border: the full frame") << 0.0f << QRectF(0, 0, 100, 30);
    // The outline is moved in by half the border width on each side, so that the stroke stays
    // inside the frame. For 3 points that is 1.5 in, leaving 100 - 3 = 97 by 30 - 3 = 27.
    QTest::newRow("1 point: half a point in") << 1.0f << QRectF(0.5, 0.5, 99, 29);
    QTest::newRow("3 points: 1.5 in") << 3.0f << QRectF(1.5, 1.5, 97, 27);
}

void TestCustomButtonCell::outlineFollowsBorderWidthAndCornerFlags()
{
    QFETCH(float, borderWidth);
    QFETCH(QRectF, bounds);
    CustomButtonCell cell;
    cell.setBorderWidth(borderWidth);
    cell.setCornerRadius(10);
    QCOMPARE(cell.outlineForFrame(QRectF(0, 0, 100, 30)).boundingRect(), bounds);
    // Flagging one corner changes which corners are curved, but must not move the outline.
    cell.setCornerBottomRight(true);
    QCOMPARE(cell.outlineForFrame(QRectF(0, 0, 100, 30)).boundingRect(), bounds);
}

// With a radius and no corner flag all four corners are rounded. As soon as one is flagged, the
// others become square.
void TestCustomButtonCell::onlyTheFlaggedCornerIsRounded()
{
    CellButton b;
    // Without a border the outline is the full frame, so a square corner fills its pixel
    // completely and can be compared with pure red.
    b.cell->setBorderWidth(0);
    b.cell->setGradientColorStart(Qt::red);
    b.cell->setCornerRadius(10);
    const QImage allRounded = b.render();
    QCOMPARE(alphaAt(allRounded, 0, 0), 0);
    QCOMPARE(alphaAt(allRounded, 99, 29), 0);

    b.cell->setCornerBottomRight(true);
    const QImage one = b.render();
    for (const QPoint& square : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 29)})
        QCOMPARE(one.pixel(square), QColor(Qt::red).rgb());
    QCOMPARE(alphaAt(one, 99, 29), 0);
}

void TestCustomButtonCell::resizedImageIsCentredInTheButton()
{
    CellButton b;
    QImage tall(32, 64, QImage::Format_ARGB32_Premultiplied);
    tall.fill(Qt::red);
    b.button.setImage(tall);
    // Border and background are switched off so that the image is the only thing painted and
    // paintedBounds() measures nothing else.
    b.button.setBordered(false);
    b.cell->setNoBackgroundColor(true);
    b.cell->setImageResizingON(true);
    // Scaled to the default height of 16, the 32 by 64 image becomes 8 wide. Centred, it starts at
    // (100 - 8) / 2 = 46 and (30 - 16) / 2 = 7.
    QCOMPARE(paintedBounds(b.render(), QColor(Qt::red).rgb()), QRect(46, 7, 8, 16));

    // The margins shift the centred image instead of shrinking it: 46 + 3 = 49 and 7 - 2 = 5, with
    // the size unchanged.
    b.cell->setImageHorizontalMargin(3);
    b.cell->setImageVerticalMargin(-2);
    QCOMPARE(paintedBounds(b.render(), QColor(Qt::red).rgb()), QRect(49, 5, 8, 16));

    b.cell->setImageColorON(true);
    b.cell->setImageColor(Qt::blue);
    QCOMPARE(paintedBounds(b.render(), QColor(Qt::blue).rgb()), QRect(49, 5, 8, 16));
    // The blue tint stays on; while the button is down the highlight colour takes precedence over
    // it.
    b.cell->setImageHighlightedON(true);
    b.cell->setImageHighlightedColor(Qt::green);
    b.button.setDown(true);
    QCOMPARE(paintedBounds(b.render(), QColor(Qt::green).rgb()), QRect(49, 5, 8, 16));
}

void TestCustomButtonCell::pressedTopBandFadesIntoBackgroundOrLightGrey()
{
    CellButton b;
    b.cell->setHighlightInnerShadow(true);
    b.button.setDown(true);
    const QImage clear = b.render();
    QVERIFY(greyAt(clear, 50, 1) < 235); // the dark top band
    QVERIFY(qAbs(greyAt(clear, 50, 15) - 251) <= 1); // faded into transparency: the pressed grey shows

    // An invalid colour is not the same as the transparent default. The band now fades into an
    // opaque light grey of about 254, which covers the pressed grey of 251.
    b.cell->setCustomBackgroundColor(QColor()); // none
    const QImage none = b.render();
    QVERIFY(qAbs(greyAt(none, 50, 15) - 254) <= 1);
}

void TestCustomButtonCell::shadowsDarkenTheEdges()
{
    CellButton band;
    band.cell->setInnerShadow(true);
    band.cell->setCustomBackgroundColor(Qt::white);
    const QImage banded = band.render();
    QVERIFY(greyAt(banded, 50, 1) < greyAt(banded, 50, 15));
    // At mid-height the background is pure white again, so the band ends above row 15.
    QCOMPARE(greyAt(banded, 50, 15), 255);

    CellButton pressed;
    pressed.cell->setHighlightShadowON(true);
    pressed.button.setDown(true);
    const QImage shadowed = pressed.render();
    // Without the shadow the pressed look is flat and both pixels would be equal. The margin of 10
    // keeps a rounding difference from passing as a shadow.
    QVERIFY(greyAt(shadowed, 3, 15) + 10 < greyAt(shadowed, 50, 15));
    QVERIFY(greyAt(shadowed, 50, 3) + 10 < greyAt(shadowed, 50, 15));
}

QTEST_MAIN(TestCustomButtonCell)
#include "tst_CustomButtonCell.moc"
