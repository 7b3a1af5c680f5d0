/*
 * Drives a family of buttons with made-up pointer events and checks what follows: the cursor, what
 * the button's cell is told and how often it draws, the lines logged and the calls that reach a
 * target. Buttons are mostly children of a window that is rebuilt for each test and frees them. A
 * press is first matched with its target and action; it is then either logged as a click and
 * tracked, or logged as a refusal and dropped. Tests that read the log create the capture before
 * the target, because the target looks into it while its action runs.
 */
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/ButtonCell.h"
#include "ui/kit/HighlightedButton.h"
#include "ui/kit/LSSTButton.h"
#include "ui/kit/MatrixPointingHandCursorButton.h"
#include "ui/kit/MouseHovering.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/ValidatorButton.h"

#include "LogCapture.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Both halves are needed: cursor() also answers with a shape inherited from a parent, and only the
// attribute tells that the widget set its own.
bool hasPointingHand(const QWidget* widget)
{
    return widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor;
}

// Counts its drawings; records what it is told when it listens to the pointer.
class CountingCell : public ButtonCell
{
public:
    // The count goes up and the normal drawing still takes place, so the button looks and behaves
    // as usual.
    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* view) override
    {
        ++draws;
        ButtonCell::drawWithFrame(painter, frame, view);
    }
    int draws = 0;
};

// Differs from CountingCell only in having the MouseHovering interface, so the two cells together
// show that the button reacts to that interface and not to the kind of cell.
class ListeningCell : public CountingCell, public MouseHovering
{
public:
    void setMouseInside(bool inside) override { told.append(inside); }
    // Keeps each message in order, so a test can check the sequence as well as the last state.
    QList<bool> told;
};

// The event is delivered before this returns and the real pointer stays where it is, so the effect
// can be checked on the next line.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(widget, &event);
}

// Lets the first paints of a newly shown widget happen.
void settle(QWidget* widget)
{
    QVERIFY(QTest::qWaitForWindowExposed(widget->window()));
    // Several rounds, as handling one event may post another. Tests set their draw count to 0
    // after this, so that the first paints are not taken for hover redraws.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// The places stand for the action's name, the target's class and the button's class; a missing
// target or action is written as (null). Tests compare whole lines, so any change to the wording
// in the buttons must be made here too.
const QString kClickLine = QStringLiteral("[USER] BUTTON (SEL = %1 | Target = %2 | ButtonClass = %3)");
const QString kRefusalLine = QStringLiteral("FAIL RESPONDS TO SELECTOR = %1 | Target = %2 | ButtonClass = %3)");

} // namespace

// A target whose action checks that the click was logged before it runs.
class ClickTarget : public QObject
{
    Q_OBJECT
public:
    // Only the pointer is kept, so the capture must outlive the target.
    explicit ClickTarget(LogCapture* log)
        : m_log(log)
    {
    }
    int saves = 0;
    int opens = 0;
    bool loggedBeforeAction = false;
    QObject* sender = nullptr;

public slots:
    // Takes the button as argument while open() takes none; setTarget() is given a bare name for
    // either, so both shapes of action get exercised.
    void save(Button* button)
    {
        ++saves;
        sender = button;
        // Looks for the line while the action is running, since a check made after the click could
        // not tell which came first. The class names are fixed, so the flag is meaningful only for
        // a PointingHandCursorButton whose action is save.
        loggedBeforeAction = m_log->messages(QVLog::Info)
                                 .contains(kClickLine.arg(QStringLiteral("save"), QStringLiteral("ClickTarget"),
                                                          QStringLiteral("PointingHandCursorButton")));
    }
    void open() { ++opens; }

private:
    LogCapture* m_log;
};

class RefusingDelegate : public ValidatorButtonDelegate
{
public:
    bool canTriggerValidatorButton() override { return allowed; }
    // Refuses until a test sets this to true.
    bool allowed = false;
};

class TestPointingHandCursorButton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pointingHandOnlyWhileEnabledVisibleAndWanted();
    void hoverAndClickTellAListeningCellAndRedraw();
    void aCellThatDoesNotListenIsToldNothing();
    void clickLogsBeforeTheActionRuns();
    void pressesWhoseActionNobodyTakesAreRefused_data();
    void pressesWhoseActionNobodyTakesAreRefused();
    void buttonWithNeitherTargetNorActionIsTracked();
    void disabledButtonLogsNothing();
    void framesLandOnWholePoints_data();
    void framesLandOnWholePoints();
    void activatedButtonStaysDisabledWhileDeactivated();
    void highlightedButtonRecoloursAndRestores();
    void validatorButtonFiresOnlyAfterAFullHold();
    void alwaysAndMatrixCursors();

private:
    QWidget* m_window = nullptr;
};

void TestPointingHandCursorButton::init()
{
    m_window = new QWidget;
    m_window->resize(320, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestPointingHandCursorButton::cleanup()
{
    // Deletes the test's buttons too, as they are children of the window.
    delete m_window;
    m_window = nullptr;
}

void TestPointingHandCursorButton::pointingHandOnlyWhileEnabledVisibleAndWanted()
{
    auto* button = new PointingHandCursorButton(m_window);
    button->setGeometry(10, 10, 80, 24);
    button->show();
    enter(button);
    QVERIFY(hasPointingHand(button));

    button->setEnabled(false);
    // The cursor goes as soon as the state changes, with no new pointer event in between. The
    // steps below ask the same of the other two conditions, wanted and visible.
    QVERIFY(!button->testAttribute(Qt::WA_SetCursor));
    button->setEnabled(true);
    QVERIFY(hasPointingHand(button));

    button->setNoPointingHand(true);
    QVERIFY(!button->testAttribute(Qt::WA_SetCursor));
    button->setNoPointingHand(false);
    QVERIFY(hasPointingHand(button));

    button->hide();
    QVERIFY(!button->testAttribute(Qt::WA_SetCursor));
    button->show();
    QVERIFY(hasPointingHand(button));

    // Scrolled out of its clipping parent: nothing of it is visible.
    auto* viewport = new QWidget(m_window);
    viewport->setGeometry(100, 100, 60, 30);
    viewport->show();
    auto* outside = new PointingHandCursorButton(viewport);
    // The viewport is 60 wide and this button starts at x = 200, so it is fully clipped although
    // isVisible() is true.
    outside->setGeometry(200, 0, 40, 20);
    outside->show();
    // Called by hand after each placing, so that the cursor is worked out for the present
    // position. At (0, 0) the 40 by 20 button lies inside the 60 by 30 viewport and gets its hand
    // back.
    outside->resetCursorRects();
    QVERIFY(!outside->testAttribute(Qt::WA_SetCursor));
    outside->move(0, 0);
    outside->resetCursorRects();
    QVERIFY(hasPointingHand(outside));
}

void TestPointingHandCursorButton::hoverAndClickTellAListeningCellAndRedraw()
{
    auto* button = new PointingHandCursorButton(m_window);
    auto owned = std::make_unique<ListeningCell>();
    // The button takes over the cell on the next line; this pointer stays usable as long as the
    // button keeps that cell.
    ListeningCell* cell = owned.get();
    button->setCell(std::move(owned));
    button->setGeometry(10, 10, 80, 24);
    button->show();
    settle(button);

    cell->draws = 0;
    enter(button);
    QVERIFY(button->mouseIsInside());
    QCOMPARE(cell->told, QList<bool>{true});
    // A repaint is only requested by the hover and happens when events are processed, so the count
    // is read after this.
    QCoreApplication::processEvents();
    QVERIFY(cell->draws > 0);

    leave(button);
    QVERIFY(!button->mouseIsInside());
    QCOMPARE(cell->told, (QList<bool>{true, false}));

    cell->told.clear();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!cell->told.isEmpty());
    // Only the last message is compared, as the simulated click may bring hover messages of its
    // own. After a click the cell must believe the pointer is outside.
    QCOMPARE(cell->told.last(), false);
}

void TestPointingHandCursorButton::aCellThatDoesNotListenIsToldNothing()
{
    auto* button = new PointingHandCursorButton(m_window);
    auto owned = std::make_unique<CountingCell>();
    CountingCell* cell = owned.get();
    button->setCell(std::move(owned));
    button->setGeometry(10, 10, 80, 24);
    button->show();
    settle(button);

    cell->draws = 0;
    enter(button);
    leave(button);
    QCoreApplication::processEvents();
    // Without a listener a hover changes nothing that is drawn, so no repaint may be requested.
    QCOMPARE(cell->draws, 0);
    QVERIFY(!button->mouseIsInside());
}

void TestPointingHandCursorButton::clickLogsBeforeTheActionRuns()
{
    LogCapture log;
    ClickTarget target(&log);
    auto* button = new PointingHandCursorButton(m_window);
    button->setGeometry(10, 10, 80, 24);
    button->setTarget(&target, "save");
    button->show();
    // Qt's own signal has to fire as well as the target's action, once for the click.
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));

    QCOMPARE(target.saves, 1);
    QVERIFY(target.loggedBeforeAction);
    QCOMPARE(target.sender, button);
    QCOMPARE(clicked.count(), 1);

    // Dragged away before the release: logged at the press, no action.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // The release is far outside the 80 by 24 button.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 150));
    QCOMPARE(target.saves, 1);
    // Two lines in all: one from the full click and one from the press that was dragged away.
    QCOMPARE(log.messages(QVLog::Info)
                 .count(kClickLine.arg(QStringLiteral("save"), QStringLiteral("ClickTarget"),
                                       QStringLiteral("PointingHandCursorButton"))),
             2);
    QVERIFY(log.messages(QVLog::Error).isEmpty());
}

// Covers the three ways in which target and action fail to match. Having neither is a different
// case, accepted and tested on its own.
void TestPointingHandCursorButton::pressesWhoseActionNobodyTakesAreRefused_data()
{
    QTest::addColumn<bool>("withTarget");
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QString>("expectedLine");
    // ClickTarget has save and open, but no method called archive.
    QTest::newRow("target without that method")
        << true << QByteArray("archive")
        << kRefusalLine.arg(QStringLiteral("archive"), QStringLiteral("ClickTarget"),
                            QStringLiteral("PointingHandCursorButton"));
    QTest::newRow("action without target") << false << QByteArray("save")
                                           << kRefusalLine.arg(QStringLiteral("save"), QStringLiteral("(null)"),
                                                               QStringLiteral("PointingHandCursorButton"));
    QTest::newRow("target without action") << true << QByteArray()
                                           << kRefusalLine.arg(QStringLiteral("(null)"), QStringLiteral("ClickTarget"),
                                                               QStringLiteral("PointingHandCursorButton"));
}

void TestPointingHandCursorButton::pressesWhoseActionNobodyTakesAreRefused()
{
    QFETCH(bool, withTarget);
    QFETCH(QByteArray, action);
    QFETCH(QString, expectedLine);
    LogCapture log;
    ClickTarget target(&log);
    auto* button = new PointingHandCursorButton(m_window);
    button->setGeometry(10, 10, 80, 24);
    button->setTarget(withTarget ? &target : nullptr, action);
    button->show();
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // The press must not even push the button down, or it would look as if it worked.
    QVERIFY(!button->isDown()); // not tracked, not highlighted
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));

    QCOMPARE(clicked.count(), 0);
    QCOMPARE(target.saves + target.opens, 0);
    // One line for the lone press and one for the full click; the release adds none.
    QCOMPARE(log.messages(QVLog::Error), (QStringList{expectedLine, expectedLine}));
    // A refused press is not also logged as a click.
    QVERIFY(log.messages(QVLog::Info).isEmpty());
}

void TestPointingHandCursorButton::buttonWithNeitherTargetNorActionIsTracked()
{
    LogCapture log;
    auto* button = new PointingHandCursorButton(m_window);
    button->setGeometry(10, 10, 80, 24);
    // This type flips its state at each click, so a click that was tracked can be seen in state().
    button->setButtonType(Button::ButtonType::PushOnPushOff);
    button->show();
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));

    QCOMPARE(clicked.count(), 1);
    QVERIFY(button->state()); // a check box read later
    // With neither target nor action the press still counts as a click, with (null) in both
    // places.
    QCOMPARE(log.messages(QVLog::Info), QStringList{kClickLine.arg(QStringLiteral("(null)"), QStringLiteral("(null)"),
                                                                   QStringLiteral("PointingHandCursorButton"))});
    QVERIFY(log.messages(QVLog::Error).isEmpty());
}

void TestPointingHandCursorButton::disabledButtonLogsNothing()
{
    LogCapture log;
    ClickTarget target(&log);
    auto* button = new PointingHandCursorButton(m_window);
    button->setGeometry(10, 10, 80, 24);
    // Target and action are a valid pair, so only the disabled state can explain the silence:
    // neither a click nor a refusal is logged.
    button->setTarget(&target, "open");
    button->setEnabled(false);
    button->show();

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(target.opens, 0);
    QVERIFY(log.messages(QVLog::Info).isEmpty());
    QVERIFY(log.messages(QVLog::Error).isEmpty());
}

void TestPointingHandCursorButton::framesLandOnWholePoints_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QRect>("expected");
    // Position and size are cut separately. Cutting the edges instead would put the right side at
    // 10.7 + 100.9 = 111.6, so 111, where 10 + 100 = 110 is expected.
    QTest::newRow("fractions dropped") << QRectF(10.7, 20.2, 100.9, 30.5) << QRect(10, 20, 100, 30);
    // Cutting moves toward zero, so -0.5 becomes 0; rounding down would give -1.
    QTest::newRow("toward zero") << QRectF(-0.5, 0, 10, 10) << QRect(0, 0, 10, 10);
    QTest::newRow("negative") << QRectF(-3.7, -1.2, 8.9, 8.1) << QRect(-3, -1, 8, 8);
}

void TestPointingHandCursorButton::framesLandOnWholePoints()
{
    QFETCH(QRectF, frame);
    QFETCH(QRect, expected);
    PointingHandCursorButton button;
    button.setFrame(frame);
    QCOMPARE(button.geometry(), expected);

    // The two separate setters follow the same rule: 5.9 becomes 5 and 12.5 becomes 12, not 13.
    button.setFrameOrigin(QPointF(5.9, 6.1));
    button.setFrameSize(QSizeF(40.99, 12.5));
    QCOMPARE(button.geometry(), QRect(5, 6, 40, 12));
}

void TestPointingHandCursorButton::activatedButtonStaysDisabledWhileDeactivated()
{
    auto* button = new ActivatedButton(m_window);
    button->show();
    QVERIFY(button->isActivated());
    QVERIFY(button->isEnabled());
    QCOMPARE(button->alphaValue(), 1.0);

    button->setActivated(false);
    // Deactivated is a state of its own, shown by dimming to 0.6, and it overrules enabling until
    // it is lifted.
    QCOMPARE(button->alphaValue(), 0.6);
    button->setEnabled(true);
    QVERIFY(!button->isEnabled());
    // QWidget::setEnabled() is not virtual, so this call passes by any setEnabled() the button
    // declares. The rule has to hold on this path too.
    static_cast<QWidget*>(button)->setEnabled(true); // through the base class
    QVERIFY(!button->isEnabled());

    button->setActivated(true);
    QVERIFY(button->isEnabled());
    QCOMPARE(button->alphaValue(), 1.0);
    // Once activated again, the button obeys setEnabled() as usual.
    button->setEnabled(false);
    QVERIFY(!button->isEnabled());
}

void TestPointingHandCursorButton::highlightedButtonRecoloursAndRestores()
{
    const QColor grey(0x47, 0x47, 0x47);
    TextAttributes attributes = Button::defaultTitleAttributes();
    attributes.foregroundColor = grey;
    QImage icon(8, 8, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::black);

    auto* plain = new HighlightedButton(m_window);
    plain->setAttributedTitle(AttributedString(QStringLiteral("Refresh"), attributes));
    plain->show();
    // In the plain button active only switches enabled on and off; its title keeps the grey.
    plain->setActive(false);
    QVERIFY(!plain->isEnabled());
    plain->setActive(true);
    QVERIFY(plain->isEnabled());
    QCOMPARE(plain->attributedTitle().attributesAt(0).foregroundColor, std::optional<QColor>(grey));

    auto* orange = new OrangeHighlightedButton(m_window);
    orange->setAttributedTitle(AttributedString(QStringLiteral("Refresh"), attributes));
    orange->setImage(icon);
    orange->show();
    const QColor highlight(237, 72, 0);

    enter(orange);
    QCOMPARE(orange->attributedTitle().attributesAt(0).foregroundColor, std::optional<QColor>(highlight));
    // The image is recoloured along with the title. The black pixel expected after leave() means
    // the original picture has to come back, not a tinted one.
    QCOMPARE(orange->image().pixelColor(3, 3), highlight);
    leave(orange);
    QCOMPARE(orange->attributedTitle().attributesAt(0).foregroundColor, std::optional<QColor>(grey));
    QCOMPARE(orange->image().pixelColor(3, 3), QColor(Qt::black));

    // Being active shows the highlight without any pointer; turning it off restores the grey and
    // also disables the button.
    orange->setActive(true);
    QCOMPARE(orange->attributedTitle().attributesAt(0).foregroundColor, std::optional<QColor>(highlight));
    orange->setActive(false);
    QCOMPARE(orange->attributedTitle().attributesAt(0).foregroundColor, std::optional<QColor>(grey));
    QVERIFY(!orange->isEnabled());

    // Hover is switched off while the button is active, then active is cleared, so any highlight
    // found after enter() could come only from the pointer.
    orange->setActive(true);
    orange->setMouseHover(false);
    orange->setActive(false);
    enter(orange); // ignored entirely
    QVERIFY(!orange->mouseIsInside());
    QCOMPARE(orange->attributedTitle().attributesAt(0).foregroundColor, std::optional<QColor>(grey));
}

void TestPointingHandCursorButton::validatorButtonFiresOnlyAfterAFullHold()
{
    LogCapture log;
    ClickTarget target(&log);
    auto* button = new ValidatorButton(m_window);
    button->setGeometry(10, 10, 80, 24);
    button->setTarget(&target, "open");
    button->show();

    // Released half way: nothing sent, progress back to 0.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(button->isValidating());
    // Steps are made by hand, and no events are processed inside the loop, so a timer cannot add
    // any. Fifty steps give 0.5, or 0.01 a step.
    for (int i = 0; i < 50; ++i)
        button->stepper();
    QCOMPARE(button->progress(), 0.5f);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!button->isValidating());
    QCOMPARE(button->progress(), 0.0f);
    // The action may be queued, so pending events are delivered before counting; otherwise a
    // wrongly sent one could go unseen.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(target.opens, 0);

    // Held to the end: sent once, reset while still held.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // At 0.01 a step a hundred reach the end; one more passes it, so rounding in the sum cannot
    // leave the hold unfinished.
    for (int i = 0; i < 101; ++i)
        button->stepper();
    QVERIFY(!button->isValidating());
    QCOMPARE(button->progress(), 0.0f);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(target.opens, 1);
    button->stepper(); // a late step finds the hold over
    QCoreApplication::sendPostedEvents();
    QCOMPARE(target.opens, 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(log.messages(QVLog::Info).isEmpty()); // the hold is not a logged click

    // A delegate that says no: no countdown starts.
    RefusingDelegate delegate;
    button->setDelegate(&delegate);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Validating and counting down are separate: the button is held, but as the delegate said no,
    // no progress runs.
    QVERIFY(button->isValidating());
    QVERIFY(!button->isCountingDown());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    delegate.allowed = true;
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(button->isCountingDown());
    // Leaving the button ends the hold at once, though the mouse button is still down.
    leave(button);
    QVERIFY(!button->isCountingDown());
    QVERIFY(!button->isValidating());
    // The delegate is a local and dies with this function, while the button lives until cleanup(),
    // so the link is cut first.
    button->setDelegate(nullptr);
}

void TestPointingHandCursorButton::alwaysAndMatrixCursors()
{
    auto* always = new LSSTButton(m_window);
    always->setEnabled(false);
    always->show();
    // This kind keeps the hand even while disabled, unlike the others here.
    QVERIFY(hasPointingHand(always));

    auto* matrix = new MatrixPointingHandCursorButton(m_window);
    matrix->show();
    // The hand is there once the button is shown, without the pointer having entered.
    QVERIFY(hasPointingHand(matrix));
    matrix->setEnabled(false);
    QVERIFY(!matrix->testAttribute(Qt::WA_SetCursor));
}

QTEST_MAIN(TestPointingHandCursorButton)
#include "tst_PointingHandCursorButton.moc"
