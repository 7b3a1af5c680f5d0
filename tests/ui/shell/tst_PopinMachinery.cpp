// The popin machinery: frames over a host, the stack of a host, closing, locking,
// following the host, and showing from another thread.
#include "LogCapture.h"
#include "PopinTestSupport.h"
#include "ScreenGrab.h"

#include "ui/kit/MaskingView.h"
#include "ui/screen/popins/PanelQuitButton.h"
#include "ui/screen/popins/PopInHead.h"
#include "ui/screen/popins/PopinSpinner.h"
#include "ui/screen/popins/PopinWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace PopinTest;

namespace {

// A content of a given size that counts what the machinery tells it.
class SizedPopin : public PopinContentController
{
    Q_OBJECT

public:
    // The size is kept for loadView(), which applies it when the view is made.
    SizedPopin(const QString& title, const QSize& size)
        : PopinContentController(title)
        , m_size(size)
    {
    }

    // Goes up when the user closes the popin with the head's button; a call to close() from code
    // leaves it as it is.
    int didCloseCount = 0;
    QStringList appearance;
    // Stays null until the view is loaded, then tells which thread loaded it.
    QThread* loadThread = nullptr;

    void didClose() override { ++didCloseCount; }
    void viewWillAppear() override { appearance << QStringLiteral("willAppear"); }
    void viewDidAppear() override { appearance << QStringLiteral("didAppear"); }

protected:
    QWidget* loadView() override
    {
        loadThread = QThread::currentThread();
        auto* view = new QWidget;
        // A plain child widget paints no background of its own, so without this the white set in
        // the palette would not show.
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, Qt::white);
        view->setPalette(palette);
        // The frame is built around this size: 400x200 of content gives a 400x232 frame once the
        // 32-point head is added.
        view->resize(m_size);
        return view;
    }

private:
    QSize m_size;
};

// Goes through create(), so the popin belongs to the main thread whichever thread asks for it.
std::shared_ptr<SizedPopin> makePopin(const QSize& size = QSize(400, 200),
                                      const QString& title = QStringLiteral("Popin"))
{
    return PopinContentController::create<SizedPopin>(title, size);
}

// The rectangle is relative to the frame view's parent, the space in which popins are centred. The
// popin needs a frame, so call it after display().
QRect frameRect(const std::shared_ptr<PopinContentController>& popin)
{
    return popin->frame()->view()->geometry();
}

// Index of a widget among its parent's children: later ones are drawn above.
qsizetype stackingIndex(QWidget* widget)
{
    // Qt keeps sibling widgets in drawing order and raise() moves one to the end, so the last
    // index means in front of its siblings. The widget must have a parent.
    return widget->parentWidget()->children().indexOf(widget);
}

} // namespace

// Each test shows popins through the shared PopinManager and reads the result from the popin's
// frame and from the controller kept for the host: its stack, its mask and its overlay window. On
// the main thread display() and close() take effect before they return, so most checks follow
// directly; the tests with a worker thread have to run events first. The manager outlives the
// tests, so they close the popins they show, or delete the host under them.
class TestPopinMachinery : public QObject
{
    Q_OBJECT

private slots:
    void frameIsContentPlusHeadCentredOnWholePoints_data();
    void frameIsContentPlusHeadCentredOnWholePoints();
    void hiddenHeadShrinksFrameToContent();
    void aSecondPopinHidesTheFirstUntilItCloses();
    void closingAPopinUnderTheTopLeavesTheTopInFront();
    void aSuperposedPopinLeavesThePreviousOneUnderTheMask();
    void eachHostKeepsItsOwnPopinWindow();
    void closingTheLastPopinHandsTheWindowBack();
    void aDialogOpenedByThePopinsAnswerKeepsTheFocus();
    void lockedButtonsStopOnlyTheHeadCloseButton();
    void showingAPopinNeverShowsAHiddenMainWindow();
    void popinWindowFollowsTheHost();
    void maskKeepsTheMouseAwayFromTheHost();
    void keyboardFocusStaysOutOfTheHost();
    void displayFromAnotherThreadRunsOnTheMainThread();
    void aPopinMadeByAWorkerLivesOnTheMainThreadWithoutWaitingForIt();
    void hostGoingAwayTakesItsPopinWindow();
    void aPopinIsShownOnceAtATime();
    void headShowsTitleSpinnerAndCloseButton();
    void closeButtonImages_data();
    void closeButtonImages();
    void releasedPopinsLogTheirClassAndThread();
    void grabPopinOverMainWindow();
};

// For the first row the frame height is 200 + 32 = 232, so x = 500 - 200 = 300, y = 350 - 116 =
// 234 and top = 700 - 234 - 232 = 234.
void TestPopinMachinery::frameIsContentPlusHeadCentredOnWholePoints_data()
{
    QTest::addColumn<QSize>("host");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QRect>("frame");
    // Origin from the lower left: x = int(W/2 - w/2), y = int(H/2 - h/2); top = H - y - h.
    QTest::newRow("400x200 in 1000x700") << QSize(1000, 700) << QSize(400, 200) << QRect(300, 234, 400, 232);
    // The half point is cut from the distance to the bottom: int(350.5 - 116) = 234, so top = 701
    // - 234 - 232 = 235, one more than in the row above.
    QTest::newRow("odd host") << QSize(1001, 701) << QSize(400, 200) << QRect(300, 235, 400, 232);
    // Odd host and odd content cancel out: 499.5 - 200.5 = 299 and 349.5 - 116.5 = 233, with
    // nothing to cut.
    QTest::newRow("odd content") << QSize(999, 699) << QSize(401, 201) << QRect(299, 233, 401, 233);
    // A popin wider than its host is neither shrunk nor moved to the edge: x = 300 - 400 = -100,
    // so it sticks out equally on both sides.
    QTest::newRow("wider than host") << QSize(600, 400) << QSize(800, 100) << QRect(-100, 134, 800, 132);
}

// The host here is a bare top-level widget, which shows that a popin does not need the main window
// around it.
void TestPopinMachinery::frameIsContentPlusHeadCentredOnWholePoints()
{
    QFETCH(QSize, host);
    QFETCH(QSize, content);
    QFETCH(QRect, frame);
    QWidget window;
    window.resize(host);
    window.show();
    auto popin = makePopin(content);
    PopinManager::instance().display(popin, &window);

    QVERIFY(popin->isDisplayed());
    QCOMPARE(frameRect(popin), frame);
    // The content keeps the size it was loaded with, even where it is wider than the host.
    QCOMPARE(popin->view()->size(), content);
    // The content fills the container below the 32-point head.
    QCOMPARE(popin->frame()->containerView()->geometry(), QRect(QPoint(0, 32), content));
    QCOMPARE(popin->frame()->headView()->geometry(), QRect(0, 0, content.width(), 32));
    popin->close();
}

// The frame starts at top 234 with height 232, so its bottom edge is at 466. Without the head it
// is 200 high and its top moves to 466 - 200 = 266.
void TestPopinMachinery::hiddenHeadShrinksFrameToContent()
{
    QWidget window;
    window.resize(1000, 700);
    window.show();
    auto popin = makePopin();
    PopinManager::instance().display(popin, &window);
    popin->setHiddenHead();
    // The bottom-left corner stays: the frame loses its head at the top.
    QCOMPARE(frameRect(popin), QRect(300, 266, 400, 200));
    QVERIFY(popin->frame()->headView()->isHidden());
    QCOMPARE(popin->frame()->containerView()->geometry(), QRect(0, 0, 400, 200));

    // Hiding the head does not centre the frame again; this call does. With a height of 200, y =
    // 350 - 100 = 250 and top = 700 - 250 - 200 = 250.
    popin->updateAndCenterContainerView();
    QCOMPARE(frameRect(popin), QRect(300, 250, 400, 200));
    popin->close();
}

// Without the third argument of display() the earlier popin stays on the stack but is hidden, and
// it comes back when the one above it closes.
void TestPopinMachinery::aSecondPopinHidesTheFirstUntilItCloses()
{
    MainWindow window;
    window.show();
    auto first = makePopin(QSize(400, 200), QStringLiteral("First"));
    auto second = makePopin(QSize(300, 150), QStringLiteral("Second"));
    PopinManager& manager = PopinManager::instance();
    manager.display(first, window.content);
    manager.display(second, window.content);

    const auto controller = controllerOf(window.content);
    QCOMPARE(controller->mainViewStack().size(), 2);
    QWidget* firstView = first->frame()->view();
    QWidget* secondView = second->frame()->view();
    QVERIFY(firstView->isHidden());
    QVERIFY(secondView->isVisible());

    second->close();
    QCOMPARE(controller->mainViewStack().size(), 1);
    QVERIFY(firstView->isVisible());
    // Being visible is not enough: the returning popin must also be above the mask, or the mask
    // would cover it and take its clicks.
    QVERIFY(stackingIndex(firstView) > stackingIndex(controller->maskingView()));
    QCOMPARE(stackingIndex(firstView), firstView->parentWidget()->children().size() - 1);
    // The overlay window stays up as long as one popin is left on the stack.
    QVERIFY(controller->window()->isVisible());
    first->close();
}

// Covers a popin whose answer shows another one before it closes itself. Removing the lower entry
// must not bring anything in front of the newer popin or hide the overlay.
void TestPopinMachinery::closingAPopinUnderTheTopLeavesTheTopInFront()
{
    MainWindow window;
    window.show();
    auto first = makePopin(QSize(400, 200), QStringLiteral("Asked first"));
    auto second = makePopin(QSize(300, 150), QStringLiteral("Shown by the answer"));
    PopinManager& manager = PopinManager::instance();
    manager.display(first, window.content);
    manager.display(second, window.content);
    QWidget* secondView = second->frame()->view();

    first->close();
    const auto controller = controllerOf(window.content);
    QCOMPARE(controller->mainViewStack().size(), 1);
    // Compares addresses, so the entry left must be the very popin shown second.
    QCOMPARE(controller->mainViewStack().last()->content(), second.get());
    QVERIFY(secondView->isVisible());
    QCOMPARE(stackingIndex(secondView), secondView->parentWidget()->children().size() - 1);
    QVERIFY(controller->window()->isVisible());
    QCOMPARE(first->didCloseCount, 0);
    second->close();
    QVERIFY(!controller->window()->isVisible());
}

// While both are shown the order from back to front is first, mask, second. After the close the
// mask drops behind the first popin, which can be used again.
void TestPopinMachinery::aSuperposedPopinLeavesThePreviousOneUnderTheMask()
{
    MainWindow window;
    window.show();
    auto first = makePopin(QSize(400, 200));
    auto second = makePopin(QSize(200, 100));
    PopinManager& manager = PopinManager::instance();
    manager.display(first, window.content);
    // The last argument asks for the earlier popin to stay visible beneath the mask.
    manager.display(second, window.content, true);

    const auto controller = controllerOf(window.content);
    QWidget* firstView = first->frame()->view();
    QWidget* mask = controller->maskingView();
    QVERIFY(firstView->isVisible());
    QVERIFY(stackingIndex(mask) > stackingIndex(firstView));
    QVERIFY(stackingIndex(second->frame()->view()) > stackingIndex(mask));

    second->close();
    QVERIFY(firstView->isVisible());
    QVERIFY(stackingIndex(firstView) > stackingIndex(mask));
    first->close();
}

// The second host lies inside the first, yet gets a controller and an overlay of its own, so the
// stacks of the two do not mix.
void TestPopinMachinery::eachHostKeepsItsOwnPopinWindow()
{
    MainWindow window;
    auto* otherHost = new QWidget(window.content);
    otherHost->setGeometry(500, 100, 400, 400);
    window.show();
    auto onContent = makePopin(QSize(300, 100));
    auto onOther = makePopin(QSize(200, 100));
    PopinManager& manager = PopinManager::instance();
    manager.display(onContent, window.content);
    manager.display(onOther, otherHost);

    const auto contentController = controllerOf(window.content);
    const auto otherController = controllerOf(otherHost);
    QVERIFY(contentController && otherController);
    QVERIFY(contentController != otherController);
    QVERIFY(contentController->window() != otherController->window());
    QCOMPARE(contentController->mainViewStack().size(), 1);
    QCOMPARE(otherController->mainViewStack().size(), 1);
    // The overlay is placed in the main window's coordinates. The content view starts at 0,44
    // there, so a host at 500,100 inside it gives an overlay at 500,144.
    QCOMPARE(otherController->window()->geometry(), QRect(otherHost->mapTo(&window, QPoint()), otherHost->size()));

    onContent->close();
    onOther->close();
    // Kept for the next popins over the same hosts.
    QVERIFY(manager.hostViews().contains(window.content));
    QVERIFY(manager.hostViews().contains(otherHost));
    auto again = makePopin();
    manager.display(again, otherHost);
    // The same controller must come back, not a new one made for the second showing.
    QCOMPARE(controllerOf(otherHost), otherController);
    again->close();
}

// The focus and layout callbacks belong to the close that empties the stack. Closing the upper
// popin must call neither, and closing the last one calls each exactly once.
void TestPopinMachinery::closingTheLastPopinHandsTheWindowBack()
{
    MainWindow window;
    window.show();
    int focus = 0;
    int resize = 0;
    // Takes the addresses of the two counters, so they are declared before it and outlive it.
    MainWindowRegistration registration(window.content, &focus, &resize);
    auto first = makePopin();
    auto second = makePopin();
    PopinManager& manager = PopinManager::instance();
    // No view given: the main window's content view.
    manager.display(first);
    manager.display(second);
    const auto controller = controllerOf(window.content);
    QVERIFY(controller);
    QCOMPARE(controller->hostView(), window.content);

    second->close();
    QCOMPARE(focus, 0);
    QCOMPARE(resize, 0);
    first->close();
    QVERIFY(!controller->window()->isVisible());
    QCOMPARE(focus, 1);
    QCOMPARE(resize, 1);
    QVERIFY(!first->isDisplayed());
}

// Focus and layout are decided separately: an open dialog holds back the focus callback, while the
// resize callback still comes.
void TestPopinMachinery::aDialogOpenedByThePopinsAnswerKeepsTheFocus()
{
    MainWindow window;
    window.show();
    int focus = 0;
    int resize = 0;
    MainWindowRegistration registration(window.content, &focus, &resize);
    auto popin = makePopin();
    PopinManager::instance().display(popin);
    // The popin's answer opens a dialog over the window, then the popin closes.
    auto* dialog = new QDialog(&window);
    // The dialog deletes itself after closing, so the pointer must not be used past
    // dialog->close().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, unlike exec(), so the popin can be closed while the dialog is still
    // up.
    dialog->open();
    popin->close();

    // The main window is not handed the focus over its dialog; the screen still lays
    // itself out again.
    QCOMPARE(focus, 0);
    QCOMPARE(resize, 1);
    dialog->close();

    // Without a dialog, the main window gets its focus back.
    auto next = makePopin();
    PopinManager::instance().display(next);
    next->close();
    // The counter has run since the start of the test, so 1 means that the first close added
    // nothing and this one added one.
    QCOMPARE(focus, 1);
}

// The lock is tested from both sides: the head's button does nothing while close() works, and the
// same click on an unlocked popin closes it and counts as the user's.
void TestPopinMachinery::lockedButtonsStopOnlyTheHeadCloseButton()
{
    MainWindow window;
    window.show();
    auto popin = makePopin();
    PopinManager::instance().display(popin, window.content);
    popin->setLockButtons(true);

    click(popin->frame()->closeButton());
    QVERIFY(popin->isDisplayed());
    QCOMPARE(popin->didCloseCount, 0);

    // The popin's own close still closes, and does not count as the user closing it.
    popin->close();
    QVERIFY(!popin->isDisplayed());
    QCOMPARE(popin->didCloseCount, 0);

    auto unlocked = makePopin();
    PopinManager::instance().display(unlocked, window.content);
    click(unlocked->frame()->closeButton());
    QVERIFY(!unlocked->isDisplayed());
    QCOMPARE(unlocked->didCloseCount, 1);
}

// The window is deliberately left unshown, so showing the overlay must not show its parent along
// the way.
void TestPopinMachinery::showingAPopinNeverShowsAHiddenMainWindow()
{
    MainWindow window;
    auto popin = makePopin();
    PopinManager::instance().display(popin, window.content);
    QVERIFY(popin->isDisplayed());
    QVERIFY(!window.isVisible());
    // isVisible() would be false under a hidden window. isVisibleTo() tells whether the overlay
    // would appear once the window is shown.
    QVERIFY(controllerOf(window.content)->window()->isVisibleTo(&window));
    popin->close();
}

// The overlay must match the host's place and size before and after a move, without waiting for
// events.
void TestPopinMachinery::popinWindowFollowsTheHost()
{
    MainWindow window;
    window.show();
    auto popin = makePopin();
    PopinManager::instance().display(popin, window.content);
    PopinWindow* overlay = controllerOf(window.content)->window();
    QCOMPARE(overlay->geometry(), QRect(0, 44, 1000, 636));
    // The mask sits inside the overlay, so its origin stays 0,0 wherever the host is.
    QCOMPARE(controllerOf(window.content)->maskingView()->geometry(), QRect(0, 0, 1000, 636));

    window.resize(1200, 800);
    window.content->setGeometry(0, 60, 1200, 740);
    QCOMPARE(overlay->geometry(), QRect(0, 60, 1200, 740));
    QCOMPARE(controllerOf(window.content)->maskingView()->geometry(), QRect(0, 0, 1200, 740));
    // The popin stays centred: x = int(600 - 200), y = int(370 - 116), top = 740 - 254 - 232.
    QCOMPARE(frameRect(popin), QRect(400, 254, 400, 232));
    // The resizing state must not outlast the change of geometry.
    QVERIFY(!overlay->isResizing());
    popin->close();
}

void TestPopinMachinery::maskKeepsTheMouseAwayFromTheHost()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(window.screenButton, &QPushButton::clicked);
    // The click is sent to the native window, so the button's centre has to be given in that
    // window's coordinates.
    const QPoint onButton = window.screenButton->mapTo(&window, window.screenButton->rect().center());

    auto popin = makePopin(QSize(200, 100));
    PopinManager::instance().display(popin, window.content);
    // Sent to the window and not to the button, so Qt itself picks the widget under the point. A
    // click sent straight to the button would go past the mask and prove nothing.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, onButton);
    QCOMPARE(clicked.count(), 0);

    popin->close();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, onButton);
    // The same point now reaches the button, which shows that the earlier zero came from the mask
    // and not from a badly placed click.
    QCOMPARE(clicked.count(), 1);
}

// Showing the popin takes the focus from the host's field, and while it is up the field cannot
// take it back, even when asked directly.
void TestPopinMachinery::keyboardFocusStaysOutOfTheHost()
{
    MainWindow window;
    auto* field = new QLineEdit(window.content);
    field->setGeometry(30, 420, 200, 26);
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only in the active window, so the checks below would mean
    // nothing before this.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());

    auto popin = makePopin();
    PopinManager::instance().display(popin, window.content);
    QVERIFY(!field->hasFocus());
    QVERIFY(popin->frame()->view()->hasFocus());
    field->setFocus();
    QVERIFY(!field->hasFocus());
    // Typed into whichever widget holds the focus, as a real keyboard would do, so the field must
    // stay empty.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    QCOMPARE(field->text(), QString());

    popin->close();
    // The focus is asked for again: what is checked is that the host can take it, not that it
    // returns by itself.
    field->setFocus();
    QVERIFY(field->hasFocus());
}

void TestPopinMachinery::aPopinMadeByAWorkerLivesOnTheMainThreadWithoutWaitingForIt()
{
    // The main thread runs no events while the worker makes the popin: a worker that
    // waited for the main thread would never end.
    std::shared_ptr<SizedPopin> made;
    std::thread worker(
        [&] { made = PopinContentController::create<SizedPopin>(QStringLiteral("By a worker"), QSize(200, 100)); });
    // Blocks without running events. The join also orders the worker's write to made before the
    // reads below, so no lock is needed.
    worker.join();
    QVERIFY(made);
    // A QObject belongs at first to the thread that makes it, so create() must have moved it to
    // the main thread.
    QCOMPARE(made->thread(), QCoreApplication::instance()->thread());
}

// Follows two popins asked for by a worker, one already living on the main thread and one built on
// the worker. In both cases showing is left to the main thread, so the test must run events before
// it looks.
void TestPopinMachinery::displayFromAnotherThreadRunsOnTheMainThread()
{
    MainWindow window;
    window.show();
    // A worker asks for the popin and goes on: it never waits for the main thread,
    // which shows the popin when it next runs its events.
    auto popin = PopinContentController::create<SizedPopin>(QStringLiteral("From a worker"), QSize(300, 120));
    // Written by the worker while the main thread polls it, hence atomic.
    std::atomic<bool> shown = false;
    std::thread worker([&] {
        PopinManager::instance().display(popin, window.content);
        shown = true;
    });
    // The wait runs events between its looks at the flag, so the popin may already be on screen
    // when it ends.
    QTRY_VERIFY_WITH_TIMEOUT(shown.load(), 30000);
    worker.join();
    QTRY_VERIFY(popin->isDisplayed());
    QCOMPARE(popin->loadThread, QCoreApplication::instance()->thread());
    QCOMPARE(popin->thread(), QCoreApplication::instance()->thread());
    // The whole list is compared, so a repeated or reversed appearance call fails as well.
    QCOMPARE(popin->appearance, QStringList({QStringLiteral("willAppear"), QStringLiteral("didAppear")}));
    popin->close();

    // A popin made by the worker itself moves to the main thread when shown.
    std::shared_ptr<SizedPopin> madeThere;
    // Without this reset the next wait would end at once on the first worker's answer.
    shown = false;
    std::thread maker([&] {
        // Made with new instead of create(), so the object still belongs to the worker when it is
        // handed over.
        madeThere = std::shared_ptr<SizedPopin>(new SizedPopin(QStringLiteral("Made there"), QSize(200, 80)));
        // Called on the thread that owns the popin, because Qt lets an object be moved to another
        // thread only from the one it lives in.
        PopinManager::instance().display(madeThere, window.content);
        shown = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(shown.load(), 30000);
    maker.join();
    QTRY_VERIFY(madeThere->isDisplayed());
    QCOMPARE(madeThere->thread(), QCoreApplication::instance()->thread());
    madeThere->close();
}

void TestPopinMachinery::hostGoingAwayTakesItsPopinWindow()
{
    MainWindow window;
    auto* host = new QWidget(window.content);
    host->resize(500, 400);
    window.show();
    auto popin = makePopin();
    PopinManager& manager = PopinManager::instance();
    manager.display(popin, host);
    // A QPointer turns null when its object is deleted, so the overlay can be checked after the
    // host is gone; a plain pointer would dangle.
    QPointer<PopinWindow> overlay = controllerOf(host)->window();

    delete host;
    // The deleted host is used here just as an address to look for, and is not followed.
    QVERIFY(!manager.hostViews().contains(host));
    QVERIFY(overlay.isNull());
    QVERIFY(!popin->isDisplayed());
    // The caller's popin outlives its frame.
    QCOMPARE(popin->title(), QStringLiteral("Popin"));
}

// Showing a popin that is already shown changes nothing: the stack keeps one entry, and the popin
// keeps its frame and its place in the container.
void TestPopinMachinery::aPopinIsShownOnceAtATime()
{
    MainWindow window;
    window.show();
    auto popin = makePopin();
    PopinManager& manager = PopinManager::instance();
    manager.display(popin, window.content);
    const auto frame = popin->frame();
    manager.display(popin, window.content);
    QCOMPARE(controllerOf(window.content)->mainViewStack().size(), 1);
    QCOMPARE(popin->frame(), frame);
    QCOMPARE(popin->view()->parentWidget(), frame->containerView());

    // Without a view and without a main window there is nowhere to show it.
    popin->close();
    // No main window is registered in this test, so a call without a view finds no host and leaves
    // the popin closed.
    manager.display(popin);
    QVERIFY(!popin->isDisplayed());
}

void TestPopinMachinery::headShowsTitleSpinnerAndCloseButton()
{
    MainWindow window;
    window.show();
    auto titled = makePopin(QSize(400, 200), QStringLiteral("Delete the list?"));
    auto untitled = makePopin(QSize(400, 200), QString());
    PopinManager& manager = PopinManager::instance();
    manager.display(titled, window.content);
    // Held in a local so that the spinner can still be asked after the popin has closed.
    auto frame = titled->frame();
    QCOMPARE(frame->titleField()->text(), QStringLiteral("Delete the list?"));
    // Between the spinner and the close button, as far from either edge.
    QCOMPARE(frame->titleField()->geometry().x(), 34);
    // The title leaves 34 points on each side: 34 + 332 = 366, and 400 - 366 = 34, which keeps it
    // centred over the content.
    QCOMPARE(frame->titleField()->width(), 400 - 68);
    QVERIFY(frame->titleField()->toolTip().isEmpty());
    QVERIFY(frame->progressIndicator()->isHidden());

    titled->activateProgressIndicator(true);
    QVERIFY(frame->progressIndicator()->isVisible());
    QVERIFY(frame->progressIndicator()->isSpinning());
    titled->activateProgressIndicator(false);
    QVERIFY(frame->progressIndicator()->isHidden());
    QVERIFY(!frame->progressIndicator()->isSpinning());

    // Whether the popin can be closed is shown by hiding the button, and the change works on a
    // popin already on screen.
    titled->setCloseable(false);
    QVERIFY(frame->closeButton()->isHidden());
    titled->setCloseable(true);
    QVERIFY(frame->closeButton()->isVisible());

    // Closing stops a running spinner.
    titled->activateProgressIndicator(true);
    titled->close();
    QVERIFY(!frame->progressIndicator()->isSpinning());

    manager.display(untitled, window.content);
    QCOMPARE(untitled->frame()->titleField()->text(), QString());
    untitled->close();
}

// The event column lists steps separated by commas and played in order. "none" matches no step, so
// the button is left untouched.
void TestPopinMachinery::closeButtonImages_data()
{
    QTest::addColumn<bool>("enable");
    QTest::addColumn<bool>("darkColor");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("image");
    QTest::newRow("rest") << true << false << "none"
                          << "resting";
    QTest::newRow("hover") << true << false << "enter"
                           << "hover";
    QTest::newRow("hover then leave") << true << false << "enter,leave"
                                      << "resting";
    // A press ends the hover look even though no leave event follows.
    QTest::newRow("hover then press") << true << false << "enter,press"
                                      << "resting";
    // The button's own enable flag governs its look alone: it suppresses the hover image, while
    // the press rows still expect a click.
    QTest::newRow("disabled hover") << false << false << "enter"
                                    << "resting";
    QTest::newRow("disabled press") << false << false << "enter,press"
                                    << "resting";
    QTest::newRow("dark at rest") << true << true << "none"
                                  << "untinted";
    QTest::newRow("dark, hover then leave") << true << true << "enter,leave"
                                            << "untinted";
}

void TestPopinMachinery::closeButtonImages()
{
    QFETCH(bool, enable);
    QFETCH(bool, darkColor);
    QFETCH(QString, event);
    QFETCH(QString, image);
    QWidget window;
    window.resize(100, 100);
    auto* button = new PanelQuitButton(&window);
    button->setGeometry(10, 10, 18, 18);
    window.show();
    button->setEnable(enable);
    button->setDarkColor(darkColor);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    for (const QString& step : event.split(QLatin1Char(','))) {
        if (step == QLatin1String("enter")) {
            // The three points are local, window and global. The button stands at 10,10, so 5,5
            // inside it is 15,15 in the window. Sending the event directly avoids depending on
            // where the real cursor is.
            QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
            QCoreApplication::sendEvent(button, &enter);
        } else if (step == QLatin1String("leave")) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(button, &leave);
        } else if (step == QLatin1String("press")) {
            // The centre of the 18x18 button.
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
            // A press always reaches the action.
            QCOMPARE(clicked.count(), 1);
        }
    }
    QImage expected;
    if (image == QLatin1String("hover"))
        expected = PanelQuitButton::hoverImage();
    else if (image == QLatin1String("untinted"))
        expected = PanelQuitButton::roundCrossImage();
    else
        expected = button->restingImage();
    QCOMPARE(button->image(), expected);
    // If the two images were equal, the rows that tell hover from rest would pass whatever the
    // button did.
    QVERIFY(PanelQuitButton::hoverImage() != button->restingImage());
}

void TestPopinMachinery::releasedPopinsLogTheirClassAndThread()
{
    // Starts before any popin exists, so it is listening when the release messages are written.
    LogCapture log;
    MainWindow window;
    window.show();
    {
        // The inner block drops the test's last reference. The message can be there after it only
        // if closing made the manager let go of the popin too.
        auto popin = makePopin();
        PopinManager::instance().display(popin, window.content);
        popin->close();
    }
    QVERIFY(log.has(QVLog::Verbose, QStringLiteral("[SizedPopin|DEALLOC] Main Thread : YES")));
    // Matched letter by letter, so the class name has to be spelled here as it is logged.
    QVERIFY(log.has(QVLog::Verbose, QStringLiteral("[PopinMainViewContoller|DEALLOC] Main Thread : YES")));
}

// Saves a picture of a popin with its spinner running. It checks that a file path came back and
// compares no pixels.
void TestPopinMachinery::grabPopinOverMainWindow()
{
    MainWindow window;
    window.show();
    auto popin = makePopin(QSize(420, 160), QStringLiteral("A popin"));
    PopinManager::instance().display(popin, window.content);
    popin->activateProgressIndicator(true);
    const QString path = grabScreen(&window, QStringLiteral("shell_popin_frame"));
    QVERIFY(!path.isEmpty());
    popin->close();
}

QTEST_MAIN(TestPopinMachinery)
#include "tst_PopinMachinery.moc"
