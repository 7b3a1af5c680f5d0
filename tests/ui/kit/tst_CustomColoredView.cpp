/*
 * Renders coloured views onto a clear image and checks single pixels for fill, border, rounded
 * corners, top band and bottom line. Tests set properties and then render again, since an earlier
 * image does not follow later changes. Where exact geometry matters they read the path from
 * outlineForRect() instead of judging blended pixels. The last test covers the fixed views, which
 * bring their own colours, and changes only a radius or the top band on some of them.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/CustomColoredView.h"
#include "ui/kit/FixedColoredViews.h"

#include <QTest>

namespace {

// Painted with empty flags, so Qt adds no window background and an alpha of 0 means that the view
// left the pixel alone.
QImage render(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QRgb at(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}
int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}
const QRgb kWhite = qRgb(255, 255, 255);

// Turns the top band on by overriding the getter, without calling setShadowOnTop(). This works
// only as long as the painting asks the virtual shadowOnTop().
class BandedView : public CustomColoredView
{
public:
    bool shadowOnTop() const override { return true; }
};

} // namespace

class TestCustomColoredView : public QObject
{
    Q_OBJECT

private slots:
    void defaultIsAWhiteRectangle();
    void borderWithRoundedCorners();
    void onlyFlaggedCornersAreRounded_data();
    void onlyFlaggedCornersAreRounded();
    void outlineOfALoneBottomLeftCornerStartsOnTheCurve();
    void gradientRunsFromBottomToTop();
    void topBandCoversAGradientWithTheBackgroundColour();
    void bottomLineLiesOnTheBorder();
    void fixedViews();
};

void TestCustomColoredView::defaultIsAWhiteRectangle()
{
    CustomColoredView view;
    view.resize(100, 40);
    QCOMPARE(view.cornerRadius(), 0.0f);
    QCOMPARE(view.borderSize(), 1.0f);
    QCOMPARE(view.borderColor(), ColorSystem::borderGreyColor());
    QVERIFY(!view.borderON());
    QVERIFY(!view.shadowOnTop());
    const QImage image = render(view);
    // A white pixel in all four corners and the centre shows that neither rounding nor the border,
    // which has a size and a colour by default, is drawn until asked for.
    for (const QPoint& p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 39), QPoint(99, 39), QPoint(50, 20)})
        QCOMPARE(at(image, p.x(), p.y()), kWhite);
}

void TestCustomColoredView::borderWithRoundedCorners()
{
    CustomColoredView view;
    view.resize(100, 40);
    view.setBorderON(true);
    view.setCornerRadius(4);
    // The outline runs along the middle of the 1-point border, so it lies 0.5 inside on each side:
    // 99 by 39.
    QCOMPARE(view.outlineForRect(QRectF(0, 0, 100, 40)).boundingRect(), QRectF(0.5, 0.5, 99, 39));
    const QImage image = render(view);
    QCOMPARE(alphaAt(image, 0, 0), 0);
    QCOMPARE(alphaAt(image, 99, 39), 0);
    // The stroke reaches from 0 to 1 and fills this column completely, so the colour is exact and
    // not blended.
    QCOMPARE(at(image, 0, 20), ColorSystem::borderGreyColor().rgb());
    QCOMPARE(at(image, 50, 0), ColorSystem::borderGreyColor().rgb());
    QCOMPARE(at(image, 50, 20), kWhite);
}

void TestCustomColoredView::onlyFlaggedCornersAreRounded_data()
{
    QTest::addColumn<int>("corner"); // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
    // The number is used twice in the test, to pick the flag and to index its list of corner
    // points, so both have to keep the same order.
    for (int corner = 0; corner < 4; ++corner)
        QTest::newRow(qPrintable(QStringLiteral("corner %1").arg(corner))) << corner;
}

void TestCustomColoredView::onlyFlaggedCornersAreRounded()
{
    QFETCH(int, corner);
    CustomColoredView view;
    view.resize(100, 40);
    view.setBorderON(true);
    view.setCornerRadius(8);
    // Each flag is set from a comparison, so exactly one of the four is on in a row.
    view.setCornerTopLeft(corner == 0);
    view.setCornerTopRight(corner == 1);
    view.setCornerBottomRight(corner == 2);
    view.setCornerBottomLeft(corner == 3);
    const QImage image = render(view);
    const QPoint corners[] = {QPoint(0, 0), QPoint(99, 0), QPoint(99, 39), QPoint(0, 39)};
    for (int i = 0; i < 4; ++i) {
        // Only the flagged corner may be clear. The failure message prints the index and the pixel
        // in hexadecimal, because one row checks several corners.
        if (i == corner)
            QCOMPARE(alphaAt(image, corners[i].x(), corners[i].y()), 0);
        else // square, and the border runs unbroken through it
            QVERIFY2(at(image, corners[i].x(), corners[i].y()) == ColorSystem::borderGreyColor().rgb(),
                     qPrintable(
                         QStringLiteral("corner %1: %2").arg(i).arg(at(image, corners[i].x(), corners[i].y()), 8, 16)));
    }
}

void TestCustomColoredView::outlineOfALoneBottomLeftCornerStartsOnTheCurve()
{
    CustomColoredView view;
    view.setBorderON(true);
    view.setCornerRadius(8);
    view.setCornerBottomLeft(true);
    const QPainterPath path = view.outlineForRect(QRectF(0, 0, 100, 40));
    const QPointF start = path.elementAt(0);
    const QPointF end = path.elementAt(path.elementCount() - 1);
    // The path begins where the curve meets the left edge: x is 0.5, and y is the bottom edge 39.5
    // less the radius 8, so 31.5. It must also end there, or the border would have a gap.
    QCOMPARE(start, QPointF(0.5, 39.5 - 8));
    QCOMPARE(end, start);
}

void TestCustomColoredView::gradientRunsFromBottomToTop()
{
    CustomColoredView view;
    view.resize(100, 40);
    // A start colour with no end colour fills the view evenly instead of fading.
    view.setBackgroundColorStart(Qt::red);
    const QImage flat = render(view);
    QCOMPARE(at(flat, 50, 1), QColor(Qt::red).rgb());
    QCOMPARE(at(flat, 50, 38), QColor(Qt::red).rgb());

    view.setBackgroundColorEnd(Qt::blue);
    const QImage gradient = render(view);
    // Row 38 is 1.5 points from the bottom of 40, so red is still about 245 there. Row 1 gives the
    // same for blue at the top, which is why the limit is 240 and not 255.
    QVERIFY(qRed(at(gradient, 50, 38)) > 240); // start at the bottom
    QVERIFY(qBlue(at(gradient, 50, 1)) > 240); // end at the top
}

void TestCustomColoredView::topBandCoversAGradientWithTheBackgroundColour()
{
    CustomColoredView view;
    view.resize(100, 40);
    view.setBackgroundColorStart(Qt::red);
    view.setBackgroundColorEnd(Qt::blue);
    // The band brings its own ground with it: below the dark edge the view is white down to the
    // last row, and neither red nor blue shows.
    view.setShadowOnTop(true);
    const QImage image = render(view);
    QVERIFY(qGray(at(image, 50, 0)) < 225); // 216 at the edge, sampled half a point in
    for (int y : {5, 20, 39})
        QCOMPARE(at(image, 50, y), kWhite);

    // The band has to appear here with no property set, only through the override.
    BandedView subclass;
    subclass.resize(100, 40);
    QVERIFY(qGray(at(render(subclass), 50, 0)) < 225);
}

void TestCustomColoredView::bottomLineLiesOnTheBorder()
{
    CustomColoredView view;
    view.resize(100, 40);
    view.setBorderBottomLine(true);
    view.setBorderColor(Qt::black);
    const QImage lineOnly = render(view);
    QVERIFY(qGray(at(lineOnly, 50, 39)) < 200);
    QCOMPARE(at(lineOnly, 50, 20), kWhite);
    QCOMPARE(at(lineOnly, 0, 20), kWhite); // no border

    view.setBorderON(true);
    view.setBorderSize(2);
    // A half-transparent colour makes overlapping visible. Over white, one coat of this blue
    // leaves red at about 127 and a second at about 63, while an opaque border would hide the
    // extra line.
    view.setBorderColor(QColor(0, 0, 255, 128));
    view.setBorderBottomLine(false);
    const QImage borderOnly = render(view);
    view.setBorderBottomLine(true);
    const QImage both = render(view);
    // On the bottom edge the line doubles the see-through border; above it nothing changes.
    QVERIFY(qBlue(at(both, 50, 39)) >= qBlue(at(borderOnly, 50, 39)));
    QVERIFY(qRed(at(both, 50, 39)) < qRed(at(borderOnly, 50, 39)));
    // A border 2 points wide takes up rows 38 and 39, so row 36 lies above both border and line.
    QCOMPARE(at(both, 50, 36), at(borderOnly, 50, 36));
}

void TestCustomColoredView::fixedViews()
{
    Grey71View grey71;
    grey71.resize(40, 40);
    QCOMPARE(at(render(grey71), 0, 0), qRgb(55, 55, 55));
    grey71.setCornerRadius(6);
    const QImage rounded = render(grey71);
    QCOMPARE(alphaAt(rounded, 0, 0), 0);
    QCOMPARE(at(rounded, 20, 20), qRgb(55, 55, 55));

    Grey255View grey255;
    grey255.resize(10, 10);
    // The expected colour is built from the same fractions through QColor, so both sides round
    // alike; 0.975 is about 249 and the 0.987 below about 252.
    QCOMPARE(at(render(grey255), 5, 5), QColor::fromRgbF(0.975f, 0.975f, 0.975f).rgb());
    Grey245View grey245;
    grey245.resize(10, 10);
    QCOMPARE(at(render(grey245), 5, 5), QColor::fromRgbF(0.987f, 0.987f, 0.987f).rgb());

    WhiteWithBorderView white;
    white.resize(40, 40);
    const QImage whiteImage = render(white);
    // No radius was set here, so the clear corner shows that this view is rounded by default.
    QCOMPARE(alphaAt(whiteImage, 0, 0), 0);
    QCOMPARE(at(whiteImage, 20, 20), kWhite);

    BorderedView bordered;
    bordered.resize(60, 30);
    const QImage borderedImage = render(bordered);
    QCOMPARE(at(borderedImage, 0, 15), qRgb(210, 210, 210));
    QCOMPARE(at(borderedImage, 30, 15), kWhite);
    bordered.setShadowOnTop(true);
    // Row 1 is read because row 0 carries the border, which is darker than the limit by itself.
    QVERIFY(qGray(at(render(bordered), 30, 1)) < 235);

    RoundViewContent content;
    content.resize(60, 30);
    QCOMPARE(content.radius(), 2.0);
    QCOMPARE(at(render(content), 30, 15), qRgb(247, 247, 247));
    content.setRadius(10);
    // The centre of this pixel is (1.5, 1.5). With radius 10 the corner circle is centred on (10,
    // 10), about 12 away, so the pixel lies outside. With the default radius of 2 it would still
    // be inside.
    QCOMPARE(alphaAt(render(content), 1, 1), 0);
}

QTEST_MAIN(TestCustomColoredView)
#include "tst_CustomColoredView.moc"
