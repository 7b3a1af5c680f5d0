// The ring-shaded, segmented and decorative controls, separators, the two-step delete
// button and the small layout views.
#include "graphics/ColorSystem.h"
#include "ui/kit/DecorativeViews.h"
#include "ui/kit/DeleteButton.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/RingShadedCells.h"
#include "ui/kit/SegmentedCells.h"
#include "ui/kit/Separators.h"
#include "ui/kit/SmallViews.h"
#include "ui/kit/StyledLabel.h"

#include "ScreenGrab.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <deque>
#include <functional>

namespace {

// The whole widget is painted off screen, children included. RGB32 drops the alpha, so pixels can
// be compared with qRgb values directly. Pixel coordinates equal widget points only while the
// device pixel ratio is 1, which the sampled positions below rely on.
QImage render(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// qGray weighs red, green and blue; for a neutral grey the result is the channel value itself, so
// 36 means the colour (36, 36, 36).
int greyAt(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

// Each channel is compared alone and the alpha is left out. With the default tolerance 36 matches
// 38 but not 39.
bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The parent owns the button, and the returned pointer is only borrowed. The cell is moved in, so
// a test that wants to steer it later must take its raw pointer before this call.
template <typename Cell>
PointingHandCursorButton* makeButton(QWidget* parent, const QRect& frame, std::unique_ptr<Cell> cell)
{
    auto* button = new PointingHandCursorButton(parent);
    button->setCell(std::move(cell));
    button->setFrame(frame);
    return button;
}

// The calls go into one list, so a comparison checks the order and the absence of extra calls as
// well as their names.
struct DeleteRecorder : DeleteButtonDelegate
{
    QStringList calls;
    void prepareForExpansion() override { calls << QStringLiteral("prepare"); }
    void didConfirmDeletion() override { calls << QStringLiteral("confirm"); }
    void goBackToNormal() override { calls << QStringLiteral("normal"); }
};

// Steps run when the test says so.
struct ManualClock
{
    // Steps wait here in the order they were scheduled. The size of the queue says nothing about
    // the length of an animation, since a running step may add the next one.
    std::deque<std::function<void()>> pending;
    // The returned function holds a pointer to this clock, so the clock must stay in place for as
    // long as a button may schedule through it.
    DeleteButton::Scheduler scheduler()
    {
        return [this](std::function<void()> step) { pending.push_back(std::move(step)); };
    }
    bool tick()
    {
        if (pending.empty())
            return false;
        // The step leaves the queue before it runs. Whatever it schedules then lands behind the
        // steps already waiting, and pending holds just those that have not started.
        auto step = std::move(pending.front());
        pending.pop_front();
        step();
        return true;
    }
    // Steps added while it runs are run too, so this returns only once a step schedules nothing
    // further. An animation that never stops rescheduling would hang the test here.
    void runAll()
    {
        while (tick()) {}
    }
};

// Entering or moving and leaving are told apart by the flag, so the tests can count the false
// entries on their own.
struct TrackingRecorder : GRHTrackingMouseViewDelegate
{
    QList<bool> calls;
    void isSelected(bool selected) override { calls << selected; }
};

struct WheelRecorder : ScrollViewDelegate
{
    int wheels = 0;
    void scrollWheel() override { ++wheels; }
};

} // namespace

// Qt Test runs each private slot as a test of its own, and each slot builds its own widgets, so no
// state passes from one to the next.
class TestDrawnControls : public QObject
{
    Q_OBJECT

private slots:
    void greyButtonRings();
    void shadowCellShowsOnlyWhenOn();
    void segmentsFollowStateAndPress();
    // The _data suffix ties this table to separatorsDashCounts, which runs once for each row.
    void separatorsDashCounts_data();
    void separatorsDashCounts();
    void dashedSeparatorKeepsItsLine();
    void decorativeViews();
    void deleteButtonGrowsConfirmsAndShrinks();
    void deleteButtonLosingFocusOnlyReturnsToNormal();
    void cellButtonsRow();
    void contentAndScrollViews();
    void trackingView();
    void panelAndSlide();
    void gallery();
};

// The unpressed look is sampled first and the pressed one second on the same button. The title has
// to go in between, since its glyphs would cover pixels that the ring checks read.
void TestDrawnControls::greyButtonRings()
{
    QWidget window;
    window.resize(120, 40);
    auto* button = makeButton(&window, QRect(10, 8, 46, 24), std::make_unique<GreyButtonCell>());
    button->setAttributedTitle(FontManager::styledText(QStringLiteral("A"), 240));
    window.show();

    // Normal: a grey-36 rim, then a gradient from grey 120 (top) to 64 (bottom).
    QImage normal = render(button);
    QCOMPARE(greyAt(normal, 0, 12), 36);
    // Column 3 is clear of both the rim and the title. A fall of 56 over 24 rows gives about 115
    // at row 2 and 71 at row 21, and both lie within 6 of the expected values.
    QVERIFY(std::abs(greyAt(normal, 3, 2) - 117) <= 6);
    QVERIFY(std::abs(greyAt(normal, 3, 21) - 67) <= 6);
    QCOMPARE(button->attributedTitle().attributesAt(0).foregroundColor, ColorSystem::darkGreyColor());

    // Pressed: one ring a point, grey 36 at the edge to 100 eight points in (the top
    // buttons show an image and no title).
    button->setAttributedTitle(AttributedString());
    button->setDown(true);
    QImage pressed = render(button);
    // The index is the distance from the left edge. Row 12 is halfway down the 24 rows, so for
    // these columns the left edge is the nearest one and the rings above and below do not
    // interfere.
    const int rings[] = {36, 60, 70, 80, 85, 90, 95, 100};
    QString row;
    // Twelve pixels are gathered although eight are compared, so a failure prints the entire run
    // of greys and shows whether the rings are shifted or wrong.
    for (int x = 0; x < 12; ++x)
        row += QString::number(greyAt(pressed, x, 12)) + QLatin1Char(' ');
    for (int i = 0; i < 8; ++i)
        QVERIFY2(greyAt(pressed, i, 12) == rings[i], qPrintable(row));
    // Column 23 is the middle of 46, well beyond the eighth ring: the grey stays at 100 and does
    // not climb further.
    QCOMPARE(greyAt(pressed, 23, 12), 100);
}

void TestDrawnControls::shadowCellShowsOnlyWhenOn()
{
    QWidget window;
    window.setAutoFillBackground(true);
    // On a white palette a bezel that is not drawn reads as exactly 255, which lets the off state
    // be checked without a tolerance.
    window.setPalette(QPalette(Qt::white));
    window.resize(120, 60);
    auto cell = std::make_unique<ShadowCell>();
    // The pointer is taken before the move, since the unique_ptr is empty afterwards. It stays
    // valid while the button keeps this cell.
    ShadowCell* shadow = cell.get();
    auto* button = makeButton(&window, QRect(10, 10, 80, 30), std::move(cell));
    window.show();

    QCOMPARE(render(button).pixel(0, 15), qRgb(255, 255, 255)); // off: no bezel
    button->setState(true);
    const QImage on = render(button);
    // The edge must be darker than the centre at column 40. The two ranges, 131 to 180 and 206 to
    // 226, do not overlap, so a flat fill could not pass both.
    QVERIFY(greyAt(on, 0, 15) >= 131 && greyAt(on, 0, 15) <= 180);
    QVERIFY(greyAt(on, 40, 15) >= 206 && greyAt(on, 40, 15) <= 226);
    // The state is still on here, so the white pixel shows that this switch alone suppresses the
    // bezel.
    shadow->setNoShadow(true);
    QCOMPARE(render(button).pixel(0, 15), qRgb(255, 255, 255));

    // The title: 2 points higher without an offset, at the frame's y with an offset of 0.
    QImage scratch(100, 50, QImage::Format_ARGB32);
    // The scratch image is never cleared because its pixels are not read; only the rectangles
    // returned by drawTitle are compared.
    QPainter painter(&scratch);
    const AttributedString title = FontManager::styledText(QStringLiteral("On"), 240);
    const QRectF frame(0, 10, 80, 30);
    // A plain ButtonCell supplies the reference position, so the checks below do not depend on the
    // height of the font in use.
    const QRectF plain = ButtonCell().drawTitle(painter, title, frame, nullptr);
    QCOMPARE(shadow->drawTitle(painter, title, frame, nullptr).y(), plain.y() - 2);
    shadow->setTextVerticalOffset(0.0f);
    QCOMPARE(shadow->drawTitle(painter, title, frame, nullptr).y(), plain.y());
}

void TestDrawnControls::segmentsFollowStateAndPress()
{
    QWidget window;
    window.resize(200, 40);
    auto* left = makeButton(&window, QRect(10, 5, 80, 26), std::make_unique<SegContLeftCell>());
    // The frame starts at 90, which is 10 + 80, so the two segments touch without a gap or an
    // overlap.
    auto* right = makeButton(&window, QRect(90, 5, 80, 26), std::make_unique<SegContRight>());
    window.show();

    left->setState(true);
    // Neither segment has a title, so the middle of the 80 by 26 frame shows the bare fill.
    QCOMPARE(render(left).pixelColor(40, 15), SegmentCell::pressedFill());
    QCOMPARE(render(right).pixelColor(40, 15), SegmentCell::normalFill());
    // Square where they meet: the left segment's corner at its right edge is filled.
    QCOMPARE(render(left).pixelColor(78, 24), SegmentCell::pressedFill());
    // The same height near the outer edge is not plain fill, because that corner of the left
    // segment is rounded. Together with the check above, this catches a cell that rounds both
    // sides or neither.
    QVERIFY(render(left).pixelColor(1, 24) != SegmentCell::pressedFill());
    // The right segment, normal, has no left border; pressed (held down), it has one.
    QVERIFY(!near(render(right).pixelColor(0, 15), SegmentCell::borderColor(), 30));
    // The state of this segment remains off; being held down is enough to give it the pressed fill
    // and the left border. The tolerance of 30 cuts both ways: before the press some channel had
    // to be off by more than that, now none may be.
    right->setDown(true);
    QCOMPARE(render(right).pixelColor(40, 15), SegmentCell::pressedFill());
    QVERIFY(near(render(right).pixelColor(0, 15), SegmentCell::borderColor(), 30));
}

// The rows sit on both sides of the lengths where a count steps up: the dots go from 1 to 2
// between 8 and 9, the dashes between 12 and 13. An off-by-one in the rounding fails at one of
// these pairs.
void TestDrawnControls::separatorsDashCounts_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("dashes");
    QTest::addColumn<int>("dots");
    QTest::newRow("empty") << 0 << 0 << 0;
    QTest::newRow("8") << 8 << 1 << 1;
    QTest::newRow("9") << 9 << 1 << 2;
    QTest::newRow("12") << 12 << 1 << 2;
    QTest::newRow("13") << 13 << 2 << 2;
}

// The static counts are checked first, then the painted dashes are counted independently, so the
// formula and the drawing cannot drift apart unnoticed.
void TestDrawnControls::separatorsDashCounts()
{
    QFETCH(int, length);
    QFETCH(int, dashes);
    QFETCH(int, dots);
    QCOMPARE(HorizontalDottedSeparator::dashCount(length), dashes);
    QCOMPARE(VerticalDottedSeparator::dotCount(length), dots);
    // An empty separator has counts to check but nothing to draw.
    if (length == 0)
        return;
    // What the drawing shows: count the dashes along the bottom row.
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    HorizontalDottedSeparator separator(&window);
    separator.setGeometry(0, 0, length, 1);
    window.resize(40, 4);
    window.show();
    const QImage image = render(&window);
    int starts = 0;
    for (int x = 0; x < 40; ++x) {
        const bool dark = qGray(image.pixel(x, 0)) < 200;
        const bool before = x > 0 && qGray(image.pixel(x - 1, 0)) < 200;
        // A dash is counted where a dark pixel follows a light one, so its width does not matter:
        // dark, dark, light, dark gives 2. The x > 0 guard above lets a dash at the very left
        // count without reading pixel -1.
        starts += dark && !before ? 1 : 0;
    }
    QCOMPARE(starts, dashes);
}

void TestDrawnControls::dashedSeparatorKeepsItsLine()
{
    HorizontalDashedSeparator separator;
    // Six is asked for on purpose: the count below still finds just two painted rows, so the given
    // width does not make this line thicker.
    separator.setLineWidth(6);
    separator.resize(30, 10);
    separator.setAutoFillBackground(true);
    separator.setPalette(QPalette(Qt::white));
    const QImage image = render(&separator);
    int rows = 0;
    // Column 1 lies inside the first dash, so each painted row of the line shows up there once.
    for (int y = 0; y < 10; ++y)
        rows += qGray(image.pixel(1, y)) < 250 ? 1 : 0;
    QCOMPARE(rows, 2);
    // 3 on, 3 off.
    QVERIFY(qGray(image.pixel(1, 5)) < 250);
    // With a period of 6, column 1 falls in the dash 0 to 2, column 4 in the gap 3 to 5 and column
    // 7 in the next dash 6 to 8.
    QCOMPARE(qGray(image.pixel(4, 5)), 255);
    QVERIFY(qGray(image.pixel(7, 5)) < 250);
}

void TestDrawnControls::decorativeViews()
{
    ColorGradientView flat;
    flat.resize(40, 20);
    // With both ends equal the gradient is flat, so a single pixel anywhere reveals the default
    // starting colour, here a light grey of 0.9.
    flat.setEndingColor(flat.startingColor());
    QCOMPARE(render(&flat).pixel(5, 5), QColor::fromRgbF(0.9f, 0.9f, 0.9f).rgb());
    ColorGradientView blend;
    blend.resize(200, 20);
    blend.setStartingColor(Qt::white);
    blend.setEndingColor(Qt::black);
    // The gradient is mirrored: it runs from the starting colour at either side to the ending
    // colour in the centre, so the left and right ends must both be light.
    const QImage blended = render(&blend);
    QVERIFY(qGray(blended.pixel(100, 10)) < 40); // the ending colour in the middle
    QVERIFY(qGray(blended.pixel(199, 10)) > 200); // the starting colour at the edges
    QVERIFY(qGray(blended.pixel(0, 10)) > 200);

    ArrowUp arrow;
    arrow.resize(60, 12);
    arrow.setAutoFillBackground(true);
    arrow.setPalette(QPalette(Qt::white));
    arrow.setPercentPosition(20);
    const QImage notch = render(&arrow);
    QVERIFY(qGray(notch.pixel(5, 11)) < 200); // the baseline
    int apex = 255;
    // The darkest of the top four rows is taken, so the check does not depend on the exact row in
    // which the smoothed tip lands.
    for (int y = 0; y < 4; ++y)
        apex = std::min(apex, qGray(notch.pixel(30, y)));
    QVERIFY(apex < 200); // the apex, P = 10.5 to the right of the foot, near the top
    QVERIFY(qGray(notch.pixel(30, 11)) > 200); // the notch leaves the baseline

    // A click on the overlay selects nothing beneath it.
    QWidget window;
    window.resize(100, 100);
    auto* beneath = new PointingHandCursorButton(&window);
    beneath->setFrame(QRect(0, 0, 100, 100));
    bool clicked = false;
    QObject::connect(beneath, &QAbstractButton::clicked, [&] { clicked = true; });
    // Created after the button and as its sibling, the overlay is stacked above it and covers the
    // same 100 by 100 area.
    auto* overlay = new CollectionItemOverlay(&window);
    overlay->setGeometry(0, 0, 100, 100);
    window.show();
    QTest::mouseClick(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QVERIFY(!clicked);
}

void TestDrawnControls::deleteButtonGrowsConfirmsAndShrinks()
{
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    window.resize(200, 40);
    DeleteButton button(&window);
    button.setGeometry(20, 10, 16, 16);
    DeleteRecorder recorder;
    ManualClock clock;
    button.setDelegate(&recorder);
    // The button's steps now wait in the clock, so the test can stop the animation at a chosen
    // step instead of racing a timer.
    button.setScheduler(clock.scheduler());
    window.show();

    QCOMPARE(render(&button).pixelColor(8, 3).red(), 160); // the round cross
    // The delegate widens the control before the first step.
    struct Widen : DeleteRecorder
    {
        DeleteButton* button = nullptr;
        void prepareForExpansion() override
        {
            // The base call keeps the log complete. The resize that follows happens while the
            // click is still being handled, and the left edge stays at 20 while the width goes
            // from 16 to 116.
            DeleteRecorder::prepareForExpansion();
            button->setGeometry(20, 10, 116, 16);
        }
    } widen;
    widen.button = &button;
    button.setDelegate(&widen);

    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QCOMPARE(button.state(), DeleteButton::Growing);
    // Step 1 is reached within the click itself, before the clock has ticked, and the label is
    // visible from that moment.
    QCOMPARE(button.animStep(), 1);
    QVERIFY(button.label()->isVisible());
    // A second click while growing does nothing more.
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(100, 8));
    QCOMPARE(widen.calls, QStringList{QStringLiteral("prepare")});

    // If the queue ran dry before step 8, the failed check would leave the test, so this loop
    // cannot spin forever.
    while (button.animStep() < 8)
        QVERIFY(clock.tick());
    // The pill grows leftwards from the right end. At step 8 of 16 its width is 16 + 100 * 8 / 16
    // = 66, and its left edge is 116 - 66 = 50.
    QCOMPARE(button.pillRect(), QRectF(50, 0, 66, 16));
    const QImage halfway = render(&button);
    // Column 49 is the last one left of the pill and must still show the background, while column
    // 60 is inside it. Row 3 is near the top, away from the middle of the label.
    QCOMPARE(halfway.pixelColor(49, 8), QColor(Qt::white));
    QCOMPARE(halfway.pixelColor(60, 3), DeleteButton::pillColor());
    QCOMPARE(button.label()->geometry(), QRect(50, 0, 66, 16));

    clock.runAll();
    QCOMPARE(button.state(), DeleteButton::Expanded);
    QCOMPARE(button.pillRect(), QRectF(0, 0, 116, 16));
    grabScreen(&window, QStringLiteral("delete_button_expanded"));
    // Only a click on the expanded pill confirms. The return to Normal is immediate, with no tick
    // in between, and goBackToNormal is not called on this path.
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    QCOMPARE(widen.calls, (QStringList{QStringLiteral("prepare"), QStringLiteral("confirm")}));
    QCOMPARE(button.state(), DeleteButton::Normal);
}

void TestDrawnControls::deleteButtonLosingFocusOnlyReturnsToNormal()
{
    QWidget window;
    window.resize(200, 60);
    DeleteButton button(&window);
    button.setGeometry(20, 10, 116, 16);
    QLineEdit* other = new QLineEdit(&window);
    other->setGeometry(20, 30, 100, 20);
    DeleteRecorder recorder;
    ManualClock clock;
    button.setDelegate(&recorder);
    button.setScheduler(clock.scheduler());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Focus changes are delivered only in an active window, so the window has to be exposed and
    // activated before any of the focus checks.
    QApplication::setActiveWindow(&window);

    // Losing the focus at rest does nothing.
    button.setFocus();
    other->setFocus();
    QVERIFY(recorder.calls.isEmpty());
    QCOMPARE(button.state(), DeleteButton::Normal);

    // The control already has its full width here, so the click goes to 108, eight points from the
    // right end, the side from which the pill grows.
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(108, 8));
    QTRY_VERIFY(button.hasFocus());
    clock.runAll();
    QCOMPARE(button.state(), DeleteButton::Expanded);
    QTest::mouseClick(other, Qt::LeftButton);
    QTRY_VERIFY(other->hasFocus());
    // Losing the focus only starts the way back. The clock has not ticked since, so the state is
    // Shrinking and not yet Normal.
    QCOMPARE(button.state(), DeleteButton::Shrinking);
    int steps = 0;
    while (clock.tick())
        ++steps;
    // Shrinking takes as many ticks as the animation has steps, and the queue is empty after the
    // last one.
    QCOMPARE(steps, 16);
    QCOMPARE(button.state(), DeleteButton::Normal);
    QVERIFY(!button.label()->isVisible());
    QCOMPARE(recorder.calls, (QStringList{QStringLiteral("prepare"), QStringLiteral("normal")}));

    // Focus lost halfway through the growth: the control still ends at rest, told once.
    recorder.calls.clear();
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(108, 8));
    QTRY_VERIFY(button.hasFocus());
    // Five ticks stop short of full growth, so the focus goes while the control is still growing.
    // The runAll below then has to drain whatever both phases have queued without ending in
    // Expanded.
    for (int i = 0; i < 5; ++i)
        clock.tick();
    QTest::mouseClick(other, Qt::LeftButton);
    QTRY_VERIFY(other->hasFocus());
    clock.runAll();
    QCOMPARE(button.state(), DeleteButton::Normal);
    QCOMPARE(recorder.calls, (QStringList{QStringLiteral("prepare"), QStringLiteral("normal")}));

    // Without a delegate the same runs without fault.
    button.setDelegate(nullptr);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(108, 8));
    clock.runAll();
    // No tick follows reset, so the control has to be back at Normal by the time the call returns.
    button.reset();
    QCOMPARE(button.state(), DeleteButton::Normal);
}

void TestDrawnControls::cellButtonsRow()
{
    CellButtonsView row;
    row.resize(200, 40);
    QList<QWidget*> buttons;
    for (int i = 0; i < 3; ++i)
        buttons << new QWidget(&row);
    row.layoutButtons();
    // The row is packed to the right: the last button ends at 167 + 25 = 192, 8 short of the
    // width, and each neighbour lies 28 further left, 25 for the button and 3 for the gap. The
    // height leaves (40 - 25) / 2 = 7.5 above, cut to 7.
    QCOMPARE(buttons[0]->geometry(), QRect(111, 7, 25, 25));
    QCOMPARE(buttons[1]->geometry(), QRect(139, 7, 25, 25));
    QCOMPARE(buttons[2]->geometry(), QRect(167, 7, 25, 25));
    buttons[1]->hide();
    // The row is never shown, so none of its buttons is visible, yet only the one hidden by an
    // explicit call is left out. Its place closes up, and the first button moves from 111 to 139.
    row.layoutButtons();
    QCOMPARE(buttons[0]->pos(), QPoint(139, 7));
    QCOMPARE(buttons[2]->pos(), QPoint(167, 7));
    QCOMPARE(buttons[1]->pos(), QPoint(139, 7)); // hidden: keeps its frame
}

void TestDrawnControls::contentAndScrollViews()
{
    QWidget tall;
    tall.resize(300, 500);
    auto* content = new ContentScrollView(&tall);
    content->setGeometry(0, 0, 300, 300);
    // Fitting only ever grows the view here: 300 becomes 500 in the tall parent, while in the
    // parent of height 200 the second view keeps its 300.
    content->fitToParent();
    QCOMPARE(content->geometry(), QRect(0, 0, 300, 500));
    QWidget low;
    low.resize(300, 200);
    auto* kept = new ContentScrollView(&low);
    kept->setGeometry(0, 0, 300, 300);
    kept->fitToParent();
    QCOMPARE(kept->height(), 300);
    // Setting the height directly is not bound by the parent, and it leaves the position and the
    // width alone.
    content->setHeightView(120);
    QCOMPARE(content->geometry(), QRect(0, 0, 300, 120));

    ScrollView scroll;
    scroll.resize(200, 100);
    auto* document = new QWidget;
    document->resize(180, 600);
    scroll.setWidget(document);
    // The bar is moved before the first show so that the 0 expected later proves a jump back to
    // the top and not merely an untouched bar.
    scroll.verticalScrollBar()->setValue(300);
    WheelRecorder wheels;
    scroll.setDelegate(&wheels);
    scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scroll));
    QTRY_VERIFY(!scroll.isResizing());
    QCOMPARE(scroll.verticalScrollBar()->value(), 0);
    scroll.verticalScrollBar()->setValue(200);
    // Once the first layout is over, a resize must not move the content. The new range is 600 -
    // 120 = 480, so 200 is still a legal value and would not be clamped.
    scroll.resize(200, 120);
    // Returning to the event loop for a moment gives any deferred scrolling a chance to run before
    // the value is read.
    QTest::qWait(20);
    QCOMPARE(scroll.verticalScrollBar()->value(), 200);
    QWheelEvent wheel(QPointF(50, 50), scroll.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // A scroll area handles wheel events that arrive at its viewport, so the event is sent there
    // and not to the scroll view itself.
    QApplication::sendEvent(scroll.viewport(), &wheel);
    QCOMPARE(wheels.wheels, 1);
}

void TestDrawnControls::trackingView()
{
    QWidget window;
    window.resize(200, 200);
    auto* tracker = new GRHTrackingMouseView(&window);
    tracker->setGeometry(20, 20, 100, 100);
    TrackingRecorder recorder;
    tracker->setDelegate(&recorder);
    window.show();
    QTest::mouseMove(tracker, QPoint(10, 10));
    QTest::mouseMove(tracker, QPoint(30, 40));
    // The position is in the tracker's own coordinates, not the window's, and it may arrive late,
    // so the check retries.
    QTRY_COMPARE(tracker->mouseLoc(), QPoint(30, 40));
    QVERIFY(recorder.calls.size() >= 2);
    QVERIFY(!recorder.calls.contains(false));
    // The leave event is made by hand, so the result does not depend on where the real pointer is.
    // It must give exactly one false call.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tracker, &leave);
    QCOMPARE(recorder.calls.count(false), 1);
    QVERIFY(!tracker->hasFocus());
}

void TestDrawnControls::panelAndSlide()
{
    // Asked for a titled window, the panel is still borderless, see-through and takes the keyboard.
    QVPanel panel(nullptr, Qt::Window | Qt::WindowTitleHint);
    QVERIFY(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(panel.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(panel.reverseYOrigin(), -1);
    panel.resize(100, 60);
    panel.show();
    panel.activateWindow();
    // Activation is granted by the window system after the call returns, so the test has to wait
    // for it.
    QTRY_VERIFY(panel.isActiveWindow());

    QWidget host;
    host.resize(300, 200);
    auto* slid = new QWidget(&host);
    slid->setGeometry(0, 0, 50, 50);
    host.show();
    ViewTransform::translateToOrigin(slid, QPoint(120, 40), 0.05f);
    // The move does not happen inside the call: the view is still at its start here and reaches
    // the target only while the event loop runs, which the retrying check below provides.
    QCOMPARE(slid->pos(), QPoint(0, 0));
    QTRY_COMPARE(slid->pos(), QPoint(120, 40));
}

// One window holds the controls in their different states side by side for a screen grab. The only
// check is that the grab is not empty, so a wrong look does not fail this test.
void TestDrawnControls::gallery()
{
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(QColor(250, 250, 250)));
    window.resize(420, 300);

    // The grey buttons get a dark strip of their own, since the window's background is nearly
    // white.
    auto* top = new QWidget(&window);
    top->setAutoFillBackground(true);
    top->setPalette(QPalette(QColor(50, 50, 50)));
    top->setGeometry(0, 0, 420, 40);
    makeButton(top, QRect(10, 8, 46, 24), std::make_unique<GreyButtonCell>());
    auto* pressed = makeButton(top, QRect(66, 8, 46, 24), std::make_unique<GreyButtonCell>());
    pressed->setDown(true);

    auto* shadowOn = makeButton(&window, QRect(10, 52, 90, 30), std::make_unique<ShadowCell>());
    shadowOn->setAttributedTitle(FontManager::styledText(QStringLiteral("On"), 240));
    shadowOn->setState(true);
    auto* shadowOff = makeButton(&window, QRect(110, 52, 90, 30), std::make_unique<ShadowCell>());
    shadowOff->setAttributedTitle(FontManager::styledText(QStringLiteral("Off"), 240));

    auto* left = makeButton(&window, QRect(220, 54, 80, 26), std::make_unique<SegContLeftCell>());
    left->setAttributedTitle(FontManager::styledText(QStringLiteral("Left"), 240));
    left->setState(true);
    auto* right = makeButton(&window, QRect(300, 54, 80, 26), std::make_unique<SegContRight>());
    right->setAttributedTitle(FontManager::styledText(QStringLiteral("Right"), 240));

    (new HorizontalDottedSeparator(&window))->setGeometry(10, 96, 190, 1);
    (new HorizontalDashedSeparator(&window))->setGeometry(220, 90, 160, 12);
    (new VerticalDottedSeparator(&window))->setGeometry(206, 52, 1, 40);

    (new ControlBackground(&window))->setGeometry(10, 110, 120, 60);
    auto* blend = new ColorGradientView(&window);
    blend->setGeometry(140, 110, 120, 60);
    blend->setEndingColor(QColor(255, 255, 255));
    auto* arrow = new ArrowUp(&window);
    arrow->setGeometry(270, 150, 140, 20);
    arrow->setPercentPosition(60);
    arrow->setColor(ColorSystem::borderGreyColor());

    auto* item = new CollectionItemImage(&window);
    item->setGeometry(10, 184, 90, 60);
    QImage picture(90, 60, QImage::Format_RGB32);
    picture.fill(QColor(98, 184, 242));
    item->setImage(picture);
    // The same picture is shown twice, and an overlay with the same frame is laid over this copy,
    // so the effect can be compared with the bare one.
    auto* overlayed = new CollectionItemImage(&window);
    overlayed->setGeometry(110, 184, 90, 60);
    overlayed->setImage(picture);
    (new CollectionItemOverlay(&window))->setGeometry(110, 184, 90, 60);

    auto* rest = new DeleteButton(&window);
    rest->setGeometry(220, 190, 116, 16);
    auto* open = new DeleteButton(&window);
    open->setGeometry(220, 216, 116, 16);
    ManualClock clock;
    // Only the button that gets opened needs the clock; with it, the pill is fully grown before
    // the grab. The other is never clicked and stays at rest.
    open->setScheduler(clock.scheduler());
    window.show();
    QTest::mouseClick(open, Qt::LeftButton, Qt::NoModifier, QPoint(108, 8));
    clock.runAll();

    auto* cellButtons = new CellButtonsView(&window);
    cellButtons->setGeometry(210, 250, 200, 40);
    cellButtons->setAutoFillBackground(true);
    cellButtons->setPalette(QPalette(Qt::white));
    for (const QColor& colour :
         {ColorSystem::orangeCorpColor(), ColorSystem::blueStatColor(), ColorSystem::greyColor()}) {
        auto* square = new QWidget(cellButtons);
        square->setAutoFillBackground(true);
        square->setPalette(QPalette(colour));
        // The window is already shown at this point, and children added later stay hidden until
        // they are shown explicitly.
        square->show();
    }
    cellButtons->layoutButtons();
    cellButtons->show();
    QVERIFY(!grabScreen(&window, QStringLiteral("kit_drawn_controls_gallery")).isEmpty());
}

QTEST_MAIN(TestDrawnControls)
#include "tst_DrawnControls.moc"
