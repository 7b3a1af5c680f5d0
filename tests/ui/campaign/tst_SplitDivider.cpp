// The split band's arithmetic (the zones from a percent, the percent from the divider,
// the accepted divider places, the group sizes), the divider's mouse handling and the
// delay field tied to its stepper.
#include "ui/campaign/splittest/SplitGeometry.h"
#include "ui/campaign/splittest/SplitScrollerView.h"
#include "ui/campaign/splittest/SplitStepperTextField.h"

#include <QMouseEvent>
#include <QTest>

namespace {

// The expected figures of the geometry tests below are worked out for these two widths. Half the
// divider, 6, also turns up as the gap between A and B, so changing either value means redoing the
// tables.
constexpr float kBand = 1000;
constexpr float kDivider = 12;

// Its counts start empty, so assigning {} resets it in place: the divider keeps its pointer to the
// same object and the next drag is counted from nothing.
struct RecordingDivider : SplitScrollerViewDelegate
{
    QList<int> travels;
    int finished = 0;
    // Keeps the difference of the two points, the distance travelled, so the test does not depend
    // on which origin the points are measured from.
    void mouseMoveToPoint(const QPoint& point, const QPoint& origin) override { travels << point.x() - origin.x(); }
    void mouseFinishDrag() override { ++finished; }
};

struct RecordingField : SplitStepperTextFieldDelegate
{
    int updates = 0;
    void updateSplitDelayKind() override { ++updates; }
};

// Delivers one mouse event at once, so the caller can check the widget right after each step. A
// move names no button as its cause, while buttons tells which are still held: the left one during
// a drag, none at the release.
void send(QWidget* widget, QEvent::Type type, int x, Qt::MouseButtons buttons)
{
    const QPointF local(x, widget->height() / 2);
    QMouseEvent event(type, local, widget->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class tst_SplitDivider : public QObject
{
    Q_OBJECT

private slots:
    void aPercentLaysTheZonesOut()
    {
        // 20 % of 1000: the divider's centre at 200, A and B (200 - 6 - 6) / 2 wide.
        const float width = SplitGeometry::widthForPercent(20, kBand, kDivider);
        QCOMPARE(width, 94.0f);
        // A takes 0 to 94. After a gap of 6, B starts at 100 and ends at 194, where the divider
        // starts; 194 + 12 is the rest's left, and 1000 - 206 its width.
        const SplitGeometry::Layout layout = SplitGeometry::layoutForWidth(width, kBand, kDivider);
        QCOMPARE(layout.bX, 100.0f);
        QCOMPARE(layout.dividerX, 194.0f);
        QCOMPARE(layout.restX, 206.0f);
        QCOMPARE(layout.restWidth, 794.0f);
        // The way back from the layout: the divider's left edge plus half its width is its centre,
        // (194 + 6) / 1000, the 20 % that was laid out.
        QCOMPARE(SplitGeometry::percentForDivider(layout.dividerX, kBand, kDivider), 20.0f);
        // A window resize works in whole points.
        QCOMPARE(SplitGeometry::wholeWidthForPercent(25, kBand, kDivider), 119);
    }

    // Stored percents from 20 to 80 are kept. Anything else, a missing value included, starts the
    // page at 20.
    void theStartingPercentIsKeptWithinItsRange_data()
    {
        QTest::addColumn<std::optional<qint64>>("stored");
        QTest::addColumn<qint64>("percent");
        QTest::newRow("absent") << std::optional<qint64>() << qint64(20);
        QTest::newRow("zero") << std::optional<qint64>(0) << qint64(20);
        QTest::newRow("10") << std::optional<qint64>(10) << qint64(20);
        // This row tells a fallback from a clamp: clamped, 85 would become 80, but a value out of
        // range is dropped for 20 whichever side it is on.
        QTest::newRow("85") << std::optional<qint64>(85) << qint64(20);
        QTest::newRow("20") << std::optional<qint64>(20) << qint64(20);
        QTest::newRow("47") << std::optional<qint64>(47) << qint64(47);
        QTest::newRow("80") << std::optional<qint64>(80) << qint64(80);
    }
    void theStartingPercentIsKeptWithinItsRange()
    {
        QFETCH(std::optional<qint64>, stored);
        QFETCH(qint64, percent);
        QCOMPARE(SplitGeometry::initialPercent(stored), percent);
    }

    // One divider place is rounded in two ways. At 23.4 % the label takes the nearest even number,
    // 24, while the store takes the nearest whole one, 23, so the two may differ by one.
    void theLabelShowsAnEvenPercentAndTheStoreRoundsHalvesToEven_data()
    {
        QTest::addColumn<float>("centre");
        QTest::addColumn<int>("shown");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("23.4") << 234.0f << 24 << qint64(23);
        // Rounding halves up would store 25 here and truncating would store 25 in the next row, so
        // the two rows together settle that halves go to the even neighbour.
        QTest::newRow("24.5") << 245.0f << 24 << qint64(24);
        QTest::newRow("25.5") << 255.0f << 26 << qint64(26);
        QTest::newRow("20") << 200.0f << 20 << qint64(20);
        QTest::newRow("80") << 800.0f << 80 << qint64(80);
    }
    void theLabelShowsAnEvenPercentAndTheStoreRoundsHalvesToEven()
    {
        QFETCH(float, centre);
        QFETCH(int, shown);
        QFETCH(qint64, stored);
        // The rows give the divider's centre, but percentForDivider takes its left edge and adds
        // the half width back: 234 becomes 228, then 234 / 1000 is 23.4 %.
        const float percent = SplitGeometry::percentForDivider(centre - kDivider / 2, kBand, kDivider);
        QCOMPARE(SplitGeometry::shownPercent(percent), shown);
        QCOMPARE(SplitGeometry::storedPercent(percent), stored);
    }

    // The divider's centre follows the travel in full, and A and B share it by halves. From width
    // 94 the centre is 200; 34 to the right makes it 234, and (234 - 12) / 2 is 111.
    void aDragStopsAtTwoAndEightyPercent_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("width"); // -1: refused
        QTest::newRow("right") << 94 << 34 << 111;
        // The centre at 203 gives 191 / 2 = 95.5, cut to 95. In the next row 197 gives 92.5, cut
        // to 92.
        QTest::newRow("odd travel truncates") << 94 << 3 << 95;
        QTest::newRow("left, back") << 94 << -3 << 92;
        // Centre at 2 w + 12: 20 is the lowest (w 4), 800 the highest (w 394).
        QTest::newRow("lowest") << 94 << -180 << 4;
        // The centre would be at 18, or 1.8 %. The step is refused as a whole instead of being cut
        // back to the lowest width, 4. The drag's floor is 2 %, well under the 20 % a page may
        // start from.
        QTest::newRow("under 2 %") << 94 << -182 << -1;
        QTest::newRow("highest") << 94 << 600 << 394;
        QTest::newRow("over 80 %") << 94 << 602 << -1;
    }
    void aDragStopsAtTwoAndEightyPercent()
    {
        QFETCH(int, current);
        QFETCH(int, dx);
        QFETCH(int, width);
        const std::optional<int> dragged = SplitGeometry::draggedWidth(current, dx, kBand, kDivider);
        // An empty result, the refusal, becomes -1 so that it fits the int column. It cannot be
        // mistaken for a width, as the lowest accepted one here is 4.
        QCOMPARE(dragged.value_or(-1), width);
    }

    // Each group gets half the percent of the count, cut to a whole number, and the rest is what
    // remains: 1000 at 30 gives 150, 150 and 700. The split is valid once a group holds someone.
    void theGroupsTakeHalfThePercentEach_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<float>("percent");
        QTest::addColumn<qint64>("group");
        QTest::addColumn<qint64>("rest");
        QTest::addColumn<bool>("valid");
        QTest::newRow("1000 at 20") << qint64(1000) << 20.0f << qint64(100) << qint64(800) << true;
        QTest::newRow("1000 at 30") << qint64(1000) << 30.0f << qint64(150) << qint64(700) << true;
        // A tenth of 9 is 0.9, cut to 0: the groups are empty, the nine recipients all stay in the
        // rest, and the split is not valid. Ten is the lowest count that works at 20 %.
        QTest::newRow("9 at 20") << qint64(9) << 20.0f << qint64(0) << qint64(9) << false;
        QTest::newRow("10 at 20") << qint64(10) << 20.0f << qint64(1) << qint64(8) << true;
        QTest::newRow("none") << qint64(0) << 50.0f << qint64(0) << qint64(0) << false;
    }
    void theGroupsTakeHalfThePercentEach()
    {
        QFETCH(qint64, count);
        QFETCH(float, percent);
        QFETCH(qint64, group);
        QFETCH(qint64, rest);
        QFETCH(bool, valid);
        const SplitGeometry::Groups groups = SplitGeometry::groupsFor(count, percent);
        QCOMPARE(groups.group, group);
        QCOMPARE(groups.rest, rest);
        QCOMPARE(groups.valid(), valid);
    }

    // The wide place must reach the largest size asked for, 15. The narrow one is checked as a
    // range, since the exact size depends on how the machine's font measures the text.
    void aNarrowerPlaceGivesASmallerFont()
    {
        const QString text = QStringLiteral("Rest of the recipients");
        const int wide = SplitGeometry::fittedFontSize(text, 1000, 4, 15);
        const int narrow = SplitGeometry::fittedFontSize(text, 60, 4, 15);
        QCOMPARE(wide, 15);
        QVERIFY(narrow < wide);
        QVERIFY(narrow >= 3);
    }

    void theDividerReportsEachStepOfADrag()
    {
        QWidget band;
        band.resize(400, 100);
        auto* divider = new SplitScrollerView(&band);
        divider->setGeometry(100, 0, 12, 100);
        RecordingDivider delegate;
        divider->setDelegate(&delegate);

        // The press at 6 is where the first travel is measured from: the move to 16 reports 10,
        // and the next one to 11 reports -5.
        send(divider, QEvent::MouseButtonPress, 6, Qt::LeftButton);
        send(divider, QEvent::MouseMove, 16, Qt::LeftButton);
        // Looked at in the middle of the drag, because the release puts the highlight out again.
        QVERIFY(divider->highlighted());
        send(divider, QEvent::MouseMove, 11, Qt::LeftButton);
        send(divider, QEvent::MouseButtonRelease, 11, Qt::NoButton);
        // Each step's travel from the last one, not from the press.
        QCOMPARE(delegate.travels, (QList<int>{10, -5}));
        QCOMPARE(delegate.finished, 1);
        QVERIFY(!divider->highlighted());
        QCOMPARE(divider->cursor().shape(), Qt::SizeHorCursor);

        // Disabled, it neither reports nor lights up, and keeps the plain cursor.
        delegate = {};
        divider->setEnabled(false);
        send(divider, QEvent::MouseButtonPress, 6, Qt::LeftButton);
        send(divider, QEvent::MouseMove, 16, Qt::LeftButton);
        send(divider, QEvent::MouseButtonRelease, 16, Qt::NoButton);
        QVERIFY(delegate.travels.isEmpty());
        QCOMPARE(delegate.finished, 0);
        QVERIFY(!divider->highlighted());
        QCOMPARE(divider->cursor().shape(), Qt::ArrowCursor);
    }

    // The accepted delays are 1 to 99. An empty or too low text becomes 1 and a too high one 99,
    // in the field and in the stepper alike.
    void aDelayOutOfRangeGivesWayToTheStepper_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stepper");
        QTest::newRow("7") << QStringLiteral("7") << QStringLiteral("7") << 7;
        QTest::newRow("99") << QStringLiteral("99") << QStringLiteral("99") << 99;
        QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("1") << 1;
        QTest::newRow("empty") << QString() << QStringLiteral("1") << 1;
        QTest::newRow("150") << QStringLiteral("150") << QStringLiteral("99") << 99;
        QTest::newRow("100") << QStringLiteral("100") << QStringLiteral("99") << 99;
    }
    void aDelayOutOfRangeGivesWayToTheStepper()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, stepper);
        QWidget holder;
        auto* field = new SplitStepperTextField(&holder);
        auto* arrows = new SplitStepper(&holder);
        // The starting value 5 differs from the expected results of every row, so a match shows
        // that the typing moved the stepper.
        arrows->setValue(5);
        field->setStepper(arrows);
        RecordingField delegate;
        field->setDelegateSplit(&delegate);
        field->setText(QStringLiteral("5"));

        // As typed: select all, then the keys (the empty text by erasing).
        field->selectAll();
        // keyClicks sends nothing for an empty string, so this row erases the selected text with a
        // key of its own.
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), text);
        QCOMPARE(arrows->value(), stepper);
        QVERIFY(delegate.updates > 0);
    }

    // The signal counts clicks, not changes. The clicks at 99 and at 1 leave the value alone yet
    // are counted, while the two setValue calls are not: three clicks, three signals.
    void theStepperStaysWithinItsBounds()
    {
        SplitStepper stepper;
        stepper.setBounds(1, 99);
        int steps = 0;
        connect(&stepper, &SplitStepper::stepped, this, [&steps] { ++steps; });
        stepper.setValue(99);
        stepper.upButton()->click();
        QCOMPARE(stepper.value(), 99);
        stepper.setValue(1);
        stepper.downButton()->click();
        QCOMPARE(stepper.value(), 1);
        stepper.upButton()->click();
        QCOMPARE(stepper.value(), 2);
        QCOMPARE(steps, 3);
    }

    void theFieldsFrameThickensWhileEdited()
    {
        QWidget holder;
        auto* field = new SplitStepperTextField(&holder);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        // A real click puts the field into editing, which is why the window has to be on screen
        // first.
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(field->borderSize(), 2.0);
    }
};

// The macro supplies the main function with a QApplication, which the widgets need. The moc file
// is included below it because the Q_OBJECT class lives in this source file.
QTEST_MAIN(tst_SplitDivider)
#include "tst_SplitDivider.moc"
