/*
 * Drives a set of Qt widgets through their setters and synthetic events, then reads back geometry,
 * child widgets, emitted clicks and rendered pixels. The pixel checks paint a widget onto white
 * through the KitPixels helpers, so anything not drawn reads as pure white. Each test builds its
 * own widgets and shares no state with the others, and the star test runs once for each row of its
 * table. Order matters within a test: properties are set before the build or paint that uses them,
 * and windows are shown before events that depend on it.
 */
#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/CustomButtonView.h"
#include "ui/kit/DrawnViews.h"
#include "ui/kit/MaskingView.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/Separators.h"

#include "KitPixels.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace KitPixels;

class TestDrawnViews : public QObject
{
    Q_OBJECT

private slots:
    void customButtonViewBuildsFromProperties();
    void customButtonViewWithoutTitleKeepsItsSizeAndCellDefaults();
    void masksSwallowClicks();
    void progressFillsItsFraction();
    void openableBoxPlacesItsInnerViewBelowTheStrip();
    void openableBoxDrawsBandAndArrow();
    void starsLightTheFirstScore_data();
    void starsLightTheFirstScore();
    void separatorsDrawAlongOneEdge();
    void unscrollingViewLeavesTheWheelToItsParent();
};

// The values are only stored at first; setUpAfterLoad turns them into a button and its cell. A
// font size of 0 counts as not set and becomes 10, and the unknown key is passed over without
// stopping the others.
void TestDrawnViews::customButtonViewBuildsFromProperties()
{
    CustomButtonView view;
    view.resize(40, 28);
    view.setValuesForKeys({{QStringLiteral("localizedString"), QStringLiteral("missing.title.key")},
                           {QStringLiteral("fontSize"), 0.0},
                           {QStringLiteral("bold"), true},
                           {QStringLiteral("textAlignment"), 2},
                           {QStringLiteral("cornerRadius"), 4.0},
                           {QStringLiteral("borderWidth"), 2.0},
                           {QStringLiteral("mouseHoverON"), true},
                           {QStringLiteral("highlightColorON"), true},
                           {QStringLiteral("highlightGradientColorON"), false},
                           {QStringLiteral("unknownAttribute"), 3}});
    view.setUpAfterLoad();
    PointingHandCursorButton* button = view.button();
    QVERIFY(button);
    // A missing key titles the button with the key; defaults are written back.
    QCOMPARE(button->title(), QStringLiteral("missing.title.key"));
    QCOMPARE(view.fontName(), QStringLiteral("Arial"));
    QCOMPARE(view.fontSize(), 10.0f);
    QCOMPARE(view.fontColor(), QColor(Qt::black));
    const qreal titleWidth = button->attributedTitle().size().width();
    // The title decides the width and the original 40 is given up: a title 61.3 wide would give
    // ceil(71.3) = 72. The height is not touched.
    QCOMPARE(view.width(), int(std::ceil(titleWidth + 10)));
    QCOMPARE(view.height(), 28);
    QCOMPARE(button->geometry(), view.rect());
    auto* cell = dynamic_cast<CustomButtonCell*>(button->cell());
    QVERIFY(cell);
    QCOMPARE(cell->cornerRadius(), 4.0f);
    QCOMPARE(cell->borderWidth(), 2.0f);
    QVERIFY(cell->mouseHoverON());
    // Guarded groups keep the cell's defaults when their switch is off.
    QVERIFY(!cell->highlightGradientColorON());
    QCOMPARE(cell->highlightGradientColorStart(), QColor::fromRgbF(0.984f, 0.984f, 0.984f));

    // A second build adds a second button on top.
    view.buildButton();
    // The first button is neither replaced nor deleted, so both are found as children, while
    // button() now points to the newer one.
    QCOMPARE(view.findChildren<PointingHandCursorButton*>().size(), 2);
    QVERIFY(view.button() != button);
}

void TestDrawnViews::customButtonViewWithoutTitleKeepsItsSizeAndCellDefaults()
{
    CustomButtonView view;
    view.resize(90, 30);
    view.setUpAfterLoad();
    QCOMPARE(view.size(), QSize(90, 30));
    // The font defaults are written back only when there is a title to style; here the name stays
    // null instead of becoming Arial.
    QVERIFY(view.fontName().isNull());
    QCOMPARE(view.button()->geometry(), QRect(0, 0, 90, 30));
    auto* cell = dynamic_cast<CustomButtonCell*>(view.button()->cell());
    // Unset switches are copied over the cell's own defaults.
    QVERIFY(!cell->mouseHoverON());
    QVERIFY(!cell->highlightColorON());
    QCOMPARE(cell->textVerticalMargin(), 0.0f);
    QCOMPARE(cell->borderWidth(), 0.0f);
}

void TestDrawnViews::masksSwallowClicks()
{
    QWidget window;
    window.resize(200, 100);
    auto* below = new PointingHandCursorButton(&window);
    below->setGeometry(10, 10, 100, 40);
    QSignalSpy clicks(below, &QAbstractButton::clicked);
    // The masks are created after the button and cover the entire window, so they are stacked
    // above it.
    auto* mask = new MaskingView(&window);
    mask->setGeometry(0, 0, 200, 100);
    auto* clear = new ClearMaskingView(&window);
    clear->setGeometry(0, 0, 200, 100);
    clear->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 30));
    QCOMPARE(clicks.count(), 0);
    // Hidden or not, the mask still takes the events.
    mask->hide(true);
    QTest::mouseClick(mask, Qt::LeftButton, {}, QPoint(50, 30));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(renderOnWhite(*mask).pixelColor(50, 30), QColor(Qt::white));
    mask->hide(false);
    QVERIFY(near(renderOnWhite(*mask).pixelColor(50, 30), blend(Qt::white, Qt::black, 0.75)));

    // The base class call is spelled out to get past the mask's own hide and really take the
    // widget out of the way. Otherwise the last click could not show that the button works once it
    // is uncovered.
    mask->QWidget::hide();
    clear->show();
    QTest::mouseClick(clear, Qt::LeftButton, {}, QPoint(50, 30));
    QCOMPARE(clicks.count(), 0);
    clear->QWidget::hide();
    QTest::mouseClick(below, Qt::LeftButton, {}, QPoint(40, 20));
    QCOMPARE(clicks.count(), 1);
}

void TestDrawnViews::progressFillsItsFraction()
{
    ProgressBarView bar;
    bar.resize(200, 10);
    // A child that the bar did not make itself: setting the progress clears out the children and
    // adds one fresh fill. The pointer is afterwards only compared and never followed, since the
    // widget may be gone.
    auto* other = new QWidget(&bar);
    bar.setStartColor(Qt::red);
    bar.setEndColor(Qt::red);
    bar.setProgressValue(0.5f);
    QVERIFY(!bar.findChildren<QWidget*>().contains(other));
    const QList<QWidget*> parts = bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(parts.size(), 1);
    // Half of 200 gives a fill 100 wide at full height. Column 50 is therefore inside it and
    // column 150 on the bare track, which goes from darker at the top to lighter at the bottom.
    QCOMPARE(parts.first()->geometry(), QRect(0, 0, 100, 10));
    const QImage image = renderOnWhite(bar);
    QCOMPARE(image.pixelColor(50, 5), QColor(Qt::red));
    QVERIFY(near(image.pixelColor(150, 0), QColor(102, 102, 102), 4));
    QVERIFY(near(image.pixelColor(150, 9), QColor(145, 145, 145), 4));

    // Not clamped: 1.5 is one and a half times the bar.
    bar.setProgressValue(1.5f);
    QCOMPARE(bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first()->width(), 300);
    bar.setProgressValue(0);
    // Zero still leaves one child, with no width, so first() is valid here.
    QCOMPARE(bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first()->width(), 0);
}

void TestDrawnViews::openableBoxPlacesItsInnerViewBelowTheStrip()
{
    OpenableView box;
    box.resize(300, 200);
    box.setButtonHeight(30);
    auto* first = new QWidget;
    box.setInnerView(first);
    // With a button height of 30 the inner view starts at 46 and takes the remaining 200 - 46 =
    // 154.
    QCOMPARE(first->geometry(), QRect(0, 46, 300, 200 - 46));
    auto* second = new QWidget;
    box.setInnerView(second);
    // The replaced view is detached and not deleted, so it belongs to the caller again, hence the
    // delete at the end. The second view stays with the box.
    QCOMPARE(first->parent(), nullptr);
    QCOMPARE(box.innerView(), second);
    QCOMPARE(second->height(), 200 - 46);
    delete first;
}

void TestDrawnViews::openableBoxDrawsBandAndArrow()
{
    OpenableView box;
    box.resize(200, 120);
    QImage image = renderOnWhite(box);
    // Row 3 is near the top of the band: 222 - 10 * 3 / 46 is about 221. Row 80 lies below the
    // band, on the flat body.
    QVERIFY(near(image.pixelColor(100, 3), gradientAt(QColor(222, 222, 222), QColor(212, 212, 212), 0, 46, 3)));
    QVERIFY(near(image.pixelColor(100, 80), QColor(244, 244, 244)));
    QVERIFY(near(image.pixelColor(100, 0), QColor(178, 178, 178)));
    // No arrow unless isArrowed; then 14 points from the right, 12 below the top.
    const QColor bandAtArrow = image.pixelColor(200 - 14 - 6, 12 + 4);
    box.setIsOpen(true);
    // Being open changes nothing by itself; the pixel stays the same until the arrow is switched
    // on.
    QCOMPARE(renderOnWhite(box).pixelColor(200 - 14 - 6, 12 + 2), image.pixelColor(200 - 14 - 6, 12 + 2));
    box.setIsArrowed(true);
    image = renderOnWhite(box);
    QVERIFY(image.pixelColor(200 - 14 - 6, 12 + 2) != bandAtArrow);
    box.setTitleDrawOff(true);
    box.setIsArrowed(false);
    // Without the title band the body colour reaches up to row 3.
    QVERIFY(near(renderOnWhite(box).pixelColor(100, 3), QColor(244, 244, 244)));
}

// The outer rows check the limits: -1 lights nothing and 7 lights the three stars there are.
void TestDrawnViews::starsLightTheFirstScore_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("lit");
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("7") << 7 << 3;
}

void TestDrawnViews::starsLightTheFirstScore()
{
    QFETCH(int, score);
    QFETCH(int, lit);
    StarPanel3 panel;
    panel.set();
    QCOMPARE(panel.star(1)->geometry(), QRect(34, 0, 28, 26));
    panel.setScore(score);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(panel.isLit(i), i < lit);
}

void TestDrawnViews::separatorsDrawAlongOneEdge()
{
    const QColor line = QColor::fromRgbF(0.858f, 0.858f, 0.858f);
    HorizontalSeparator horizontal;
    horizontal.resize(50, 4);
    horizontal.setLineWidth(2);
    QImage image = renderOnWhite(horizontal);
    // The line hugs the bottom edge: with a width of 2 in a height of 4 it takes rows 3 and 2 and
    // leaves row 1 white.
    QVERIFY(near(image.pixelColor(10, 3), line, 1));
    QVERIFY(near(image.pixelColor(10, 2), line, 1));
    QCOMPARE(image.pixelColor(10, 1), QColor(Qt::white));
    // With the shadow: one thicker, one higher, a white strip below it.
    horizontal.setShadowON(true);
    horizontal.setLineWidth(1);
    horizontal.setColor(Qt::black);
    image = renderOnWhite(horizontal);
    QCOMPARE(image.pixelColor(10, 3), QColor(Qt::white));
    // A width of 1 becomes two rows, 2 and 1, and the strip takes row 3 beneath them.
    QCOMPARE(image.pixelColor(10, 2), QColor(Qt::black));
    QCOMPARE(image.pixelColor(10, 1), QColor(Qt::black));
    QCOMPARE(image.pixelColor(10, 0), QColor(Qt::white));

    VerticalSeparator vertical;
    vertical.resize(4, 50);
    image = renderOnWhite(vertical);
    // The vertical line lies along the left edge and is one point wide by default.
    QVERIFY(near(image.pixelColor(0, 20), line, 1));
    QCOMPARE(image.pixelColor(1, 20), QColor(Qt::white));
}

void TestDrawnViews::unscrollingViewLeavesTheWheelToItsParent()
{
    QScrollArea outer;
    outer.resize(200, 200);
    auto* content = new QWidget;
    content->resize(180, 1000);
    auto* inner = new UnscrollingScrollView(content);
    inner->setGeometry(0, 0, 180, 100);
    auto* innerContent = new QWidget;
    // The inner content is 800 high in a view of 100, so there is plenty of room to scroll and a
    // value of 0 means the wheel was really left alone.
    innerContent->resize(170, 800);
    inner->setWidget(innerContent);
    outer.setWidget(content);
    outer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&outer));
    QWheelEvent wheel(QPointF(50, 50), inner->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(inner->viewport(), &wheel);
    // Not taken: the application hands an ignored wheel event on to the parents.
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(inner->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(TestDrawnViews)
#include "tst_DrawnViews.moc"
