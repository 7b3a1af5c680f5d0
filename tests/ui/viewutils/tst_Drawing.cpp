/*
 * Checks the drawing and measuring helpers by turning their results into something comparable: the
 * element positions of a path, the pixels of an image filled with it, or the sizes of widgets.
 * Tests with a _data method get their rows from it and fetch the columns by name, so names and
 * types have to agree in both. The tests share no state; what they need is built inside them.
 * Those that need a window on screen show it and wait until it is exposed before they grab it.
 */
#include "ScreenGrab.h"
#include "ui/viewutils/BezierPathAdditions.h"
#include "ui/viewutils/TextFieldSize.h"
#include "ui/viewutils/TextViewAntialiasing.h"
#include "ui/viewutils/ViewPlacement.h"
#include "ui/viewutils/WindowCapture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTextEdit>

using namespace BezierPathAdditions;

namespace {

// Lists the raw elements, so a curve adds three points (two control points and its end). The
// element types are dropped: a move and a line to the same place look alike in the result.
QList<QPointF> pointsOf(const QPainterPath& path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

// Paints the path in opaque black on a transparent image, so a pixel's alpha tells its coverage: 0
// outside, 255 fully inside, something between on an antialiased edge. Probes should therefore
// keep clear of the edges.
QImage filled(const QPainterPath& path, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // QImage's constructor leaves the pixels uninitialised; without this fill the alpha probes
    // would read random values.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    return image;
}

// Rounded outlines, a text outline and inner shadows, as the screens draw them.
class DrawingSample : public QWidget
{
public:
    DrawingSample() { resize(360, 150); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::white);
        const unsigned masks[] = {AllCorners, TopLeft | TopRight, BottomLeft | BottomRight, TopLeft | BottomRight};
        for (int i = 0; i < 4; ++i) {
            // Shapes 75 wide at a step of 85 leave gaps of 10: they start at 10, 95, 180 and 265,
            // and the last one ends at 340 of the 360 available.
            const QPainterPath path = bezierPathWithRoundedRect(QRectF(10 + i * 85, 10, 75, 50), masks[i], 12);
            painter.fillPath(path, QColor(237, 72, 0));
            // The shadow goes over the fill, which would otherwise cover it, and under the
            // outline, which stays crisp on top.
            applyInnerShadow(painter, path, {QPointF(0, 3), 4, QColor(0, 0, 0, 160)});
            painter.setPen(QColor(61, 61, 63));
            painter.drawPath(path);
        }
        QFont font;
        font.setPixelSize(32);
        QPainterPath text;
        // The text is appended at the path's current position, so this move sets the left end of
        // the baseline.
        text.moveTo(12, 120);
        appendBezierPathWithString(text, QStringLiteral("Tarvonel"), font);
        painter.fillPath(text, QColor(70, 70, 70));
    }
};

} // namespace

class tst_Drawing : public QObject
{
    Q_OBJECT

private slots:
    void roundedRectWithoutCornersIsOpenAtTheBottomLeft();
    void roundedCornersKeepTheirOnScreenMeaning_data();
    void roundedCornersKeepTheirOnScreenMeaning();
    void radiusIsLimitedToHalfTheShorterSide();
    void innerShadowStaysInside();
    void textOutlines();
    void pathCopy();
    void backingAlignment_data();
    void backingAlignment();
    void textMeasures();
    void smoothTextAndWindowCapture();
    void sampleScreen();
};

void tst_Drawing::roundedRectWithoutCornersIsOpenAtTheBottomLeft()
{
    // The last argument leaves the path unflipped, with y running up, so (0, 0) is the bottom left
    // corner, where the outline ends.
    const QPainterPath path = bezierPathWithRoundedRect(QRectF(0, 0, 100, 40), 0, 10, false);
    const QList<QPointF> expected = {{50, 0}, {100, 0}, {100, 20}, {100, 40}, {50, 40}, {0, 40}, {0, 20}, {0, 0}};
    QCOMPARE(pointsOf(path), expected); // no element back to (50, 0)
}

void tst_Drawing::roundedCornersKeepTheirOnScreenMeaning_data()
{
    // The streamed values must have the column's exact type, hence the unsigned(...) casts around
    // the flags in the rows.
    QTest::addColumn<unsigned>("corners");
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<QList<bool>>("cut"); // top left, top right, bottom left, bottom right on screen
    QTest::newRow("top left, widget") << unsigned(TopLeft) << true << QList<bool>{true, false, false, false};
    QTest::newRow("both top, widget") << unsigned(TopLeft | TopRight) << true << QList<bool>{true, true, false, false};
    QTest::newRow("both right, widget") << unsigned(BottomRight | TopRight) << true
                                        << QList<bool>{false, true, false, true};
    QTest::newRow("bottom left, widget") << unsigned(BottomLeft) << true << QList<bool>{false, false, true, false};
    // Unflipped (y up) drawn into an image: the image shows it upside down.
    QTest::newRow("top left, y up") << unsigned(TopLeft) << false << QList<bool>{false, false, true, false};
}

void tst_Drawing::roundedCornersKeepTheirOnScreenMeaning()
{
    QFETCH(unsigned, corners);
    QFETCH(bool, flipped);
    QFETCH(QList<bool>, cut);
    // With a radius of 15, the centre of pixel (1, 1) lies about 19 from the arc's centre at (15,
    // 15), so a rounded corner leaves it fully transparent and a square one paints it.
    const QImage image = filled(bezierPathWithRoundedRect(QRectF(0, 0, 60, 40), corners, 15, flipped), QSize(60, 40));
    // Same order as the "cut" column: top left, top right, bottom left, bottom right.
    const QPoint probes[] = {{1, 1}, {58, 1}, {1, 38}, {58, 38}};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(image.pixelColor(probes[i]).alpha() == 0, cut[i]);
    QCOMPARE(image.pixelColor(30, 20).alpha(), 255);
}

void tst_Drawing::radiusIsLimitedToHalfTheShorterSide()
{
    // Half the shorter side of 100 by 20 is 10, so the requested 50 must be cut down to 10.
    const QPainterPath path = bezierPathWithRoundedRect(QRectF(0, 0, 100, 20), AllCorners, 50);
    const QList<QPointF> points = pointsOf(path);
    // The first corner's arc starts 10 (half the height) before it, not 50.
    QCOMPARE(points.at(1), QPointF(90, 0));
    QCOMPARE(path.boundingRect(), QRectF(0, 0, 100, 20));
    const QImage image = filled(path, QSize(100, 20));
    QCOMPARE(image.pixelColor(50, 10).alpha(), 255);
    QCOMPARE(image.pixelColor(50, 1).alpha(), 255); // the straight top edge is kept
}

void tst_Drawing::innerShadowStaysInside()
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainterPath path;
    path.addRect(20, 20, 40, 40);
    {
        // The block ends the painter before the pixels outside it are read.
        QPainter painter(&image);
        applyInnerShadow(painter, path, {QPointF(0, 4), 3, Qt::black});
        QCOMPARE(painter.clipPath().isEmpty(), true); // the state is restored
    }
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::white)); // outside: untouched
    QCOMPARE(image.pixelColor(40, 70), QColor(Qt::white));
    // One pixel below the top edge, within the 4 pixels by which the shadow is moved down.
    QVERIFY(image.pixelColor(40, 21).red() < 128); // the top edge casts downwards
    // Just above the bottom edge, from which the offset moves the shadow away; 240 instead of 255
    // leaves room for the tail of the blur.
    QVERIFY(image.pixelColor(40, 58).red() > 240); // the bottom edge barely
    QVERIFY(image.pixelColor(40, 40).red() > 240); // the middle stays clear
}

void tst_Drawing::textOutlines()
{
    QFont font;
    font.setPixelSize(20);
    const QPainterPath text = bezierPathWithString(QStringLiteral("Hi"), font);
    QVERIFY(!text.isEmpty());
    // Qt's y grows downwards, so glyphs standing on the baseline have negative y values. "Hi" has
    // no descender; the 1 allows for rounding at the edge.
    QVERIFY(text.boundingRect().bottom() <= 1); // above the baseline at y 0
    QPainterPath moved;
    moved.moveTo(100, 50);
    appendBezierPathWithString(moved, QStringLiteral("Hi"), font);
    QCOMPARE(moved.boundingRect().left() >= 100, true);
    QVERIFY(moved.boundingRect().bottom() <= 51);
}

void tst_Drawing::pathCopy()
{
    int calls = 0;
    quartzPathUsing(QPainterPath(), [&](const QPainterPath&) { ++calls; });
    QCOMPARE(calls, 0);
    const QPainterPath rounded = bezierPathWithRoundedRect(QRectF(0, 0, 50, 30), AllCorners, 5);
    // A QCOMPARE that fails in the lambda leaves the lambda alone, not the test. The counter shows
    // that the callback ran, and before quartzPathUsing returned.
    quartzPathUsing(rounded, [&](const QPainterPath& copy) {
        ++calls;
        QCOMPARE(copy, rounded);
    });
    QCOMPARE(calls, 1);
}

void tst_Drawing::backingAlignment_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<unsigned>("options");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRectF>("aligned");
    using namespace ViewAlignment;
    // Edges are rounded in device pixels, not the size: at ratio 2 the left edge 0.3 becomes 0.6,
    // rounds to 1 and gives 0.5, while the bottom 10.8 becomes 21.6, rounds to 22 and gives 11.
    QTest::newRow("nearest at 2x") << QRectF(0.3, 0.6, 10.2, 10.2) << unsigned(AlignAllEdgesNearest) << 2.0
                                   << QRectF(QPointF(0.5, 0.5), QPointF(10.5, 11));
    QTest::newRow("nearest at 1x") << QRectF(0.4, 0.6, 10.2, 10.2) << unsigned(AlignAllEdgesNearest) << 1.0
                                   << QRectF(QPointF(0, 1), QPointF(11, 11));
    QTest::newRow("outward") << QRectF(0.4, 0.6, 10.2, 10.2) << unsigned(AlignAllEdgesOutward) << 1.0
                             << QRectF(QPointF(0, 0), QPointF(11, 11));
    // Inward takes the left 0.4 and top 0.6 up to 1, and the right 10.6 and bottom 10.8 down to
    // 10; outward does the reverse.
    QTest::newRow("inward") << QRectF(0.4, 0.6, 10.2, 10.2) << unsigned(AlignAllEdgesInward) << 1.0
                            << QRectF(QPointF(1, 1), QPointF(10, 10));
}

void tst_Drawing::backingAlignment()
{
    QFETCH(QRectF, rect);
    QFETCH(unsigned, options);
    QFETCH(qreal, ratio);
    QFETCH(QRectF, aligned);
    QCOMPARE(ViewAlignment::backingAlignedRect(rect, options, ratio), aligned);
}

void tst_Drawing::textMeasures()
{
    QLabel empty;
    // QSizeF() is the invalid size, -1 by -1, not a size of zero.
    QCOMPARE(TextFieldSize::sizeAttributedString(&empty), QSizeF());
    QCOMPARE(TextFieldLines::nbLines(&empty), 0);

    // Three words, the field as wide as one: three lines.
    QLabel label(QStringLiteral("alpha alpha alpha"));
    const int wordWidth = label.fontMetrics().horizontalAdvance(QStringLiteral("alpha "));
    // Room for one word and its space but not for two, which forces a break after each word.
    label.resize(wordWidth + 2, 20);
    QCOMPARE(TextFieldLines::nbLines(&label), 3);
    QVERIFY(TextFieldSize::widthAttributedString(&label) <= wordWidth + 6);
    const float oneLine = TextFieldSize::heightAttributedString(&label) / 3;

    label.resize(1000, 20);
    QCOMPARE(TextFieldLines::nbLines(&label), 1);
    QCOMPARE(TextFieldSize::heightAttributedString(&label), oneLine);
    TextFieldSize::resizeToFit(&label);
    // Measured again at the new width: had the fit been too tight, the text would wrap and its
    // measured width would shrink.
    QCOMPARE(label.width(), qCeil(TextFieldSize::widthAttributedString(&label)));
    QCOMPARE(label.height(), 20);

    QLabel rich(QStringLiteral("<b>alpha</b><br>beta"));
    rich.setTextFormat(Qt::RichText);
    rich.resize(1000, 20);
    QCOMPARE(TextFieldLines::nbLines(&rich), 1); // hard breaks are not wrapping
    // The height does count both lines, although nbLines gives 1 for them.
    QVERIFY(TextFieldSize::heightAttributedString(&rich) > oneLine * 1.5);

    QLineEdit field(QStringLiteral("alpha"));
    field.resize(300, 20);
    // The width helper adds 4 to the measured text. The cast gives both sides the same type, as
    // QCOMPARE needs.
    QCOMPARE(TextFieldSize::widthAttributedString(&field),
             float(TextFieldSize::sizeAttributedString(&field).width() + 4));
}

void tst_Drawing::smoothTextAndWindowCapture()
{
    QWidget window;
    window.resize(120, 80);
    auto* editor = new QTextEdit(&window);
    TextViewAntialiasing::applySmoothText(editor);
    QVERIFY(editor->font().styleStrategy() & QFont::PreferAntialias);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The editor is a child, yet the picture has the size of its top-level window.
    QCOMPARE(WindowCapture::windowImage(editor).size(), QSize(120, 80)); // the whole window
    QVERIFY(WindowCapture::windowImageShot(nullptr).isNull());
}

void tst_Drawing::sampleScreen()
{
    DrawingSample sample;
    sample.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sample));
    // Checks that a picture came back; how it looks is not compared here.
    QVERIFY(!grabScreen(&sample, QStringLiteral("viewutils_drawing")).isEmpty());
}

QTEST_MAIN(tst_Drawing)
#include "tst_Drawing.moc"
