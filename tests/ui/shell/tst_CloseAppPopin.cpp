// The quit popin: its question form, confirming into the waiting panel, cancelling,
// closing, and the wait form.
#include "PopinTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/popins/CloseAppPopinController.h"
#include "ui/screen/popins/PanelQuitButton.h"
#include "ui/screen/popins/PopinSpinner.h"

#include <QTest>

using namespace PopinTest;

namespace {

// What the blocks received.
struct Calls
{
    // Lists rather than flags, so that a block called twice, or with another popin, fails the
    // comparison.
    QList<CloseAppPopinController*> success;
    QList<CloseAppPopinController*> fail;
    // Whether the success block got a popin on its stack, which it may close later.
    bool popinLiveAtSuccess = false;
};

// The block keeps a reference to the list, so the list has to outlive it. The tests therefore
// declare their Calls before the popin.
CloseAppPopinController::Block noting(QList<CloseAppPopinController*>& list)
{
    return [&list](CloseAppPopinController* popin) { list << popin; };
}

} // namespace

class TestCloseAppPopin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void questionAsksWithItsTexts();
    void confirmingTurnsIntoTheWaitingPanel();
    void cancellingCallsTheFailBlockAndCloses();
    void headCloseButtonClosesWithoutBlocks();
    void waitFormHidesTheWindowAndStartsAtOnce();
    void waitFormQuitsEvenWithoutAMainWindow();
    void grabQuitPopin();

private:
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowRegistration> m_registration;
};

// The window comes first because the registration is given its content view. It is also shown,
// since isVisible() on anything inside it is false while the window itself is hidden.
void TestCloseAppPopin::init()
{
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
}

// Undoes init() in reverse, so the registration is gone before the content view it was given.
// Resetting an empty pointer does nothing, which lets a test drop the registration early.
void TestCloseAppPopin::cleanup()
{
    m_registration.reset();
    m_window.reset();
}

void TestCloseAppPopin::questionAsksWithItsTexts()
{
    Calls calls;
    auto popin = CloseAppPopinController::displayWithSuccessBlock(noting(calls.success), noting(calls.fail));
    QVERIFY(popin->isDisplayed());
    QCOMPARE(popin->hostView(), m_window->content);
    QCOMPARE(popin->title(), Strings::text(QStringLiteral("UcCloseApplication_Title")));
    QCOMPARE(popin->frame()->titleField()->text(), popin->title());
    QVERIFY(!popin->isWaitClosure());

    const AttributedString caption = popin->subcaption()->attributedString();
    QCOMPARE(caption.string(), Strings::text(QStringLiteral("UcCloseApplication_Caption")));
    const ParagraphStyle paragraph = caption.attributesAt(caption.length() - 1).paragraphStyle.value();
    QCOMPARE(paragraph.lineSpacing, 0.0);
    QCOMPARE(paragraph.maximumLineHeight, 18.0);
    // The expected font is read from a sample made by FontManager with the same 300, so the test
    // names no font family of its own.
    QCOMPARE(caption.attributesAt(0).font, FontManager::styledText(QStringLiteral("x"), 300).attributesAt(0).font);

    // The cancel button fits its title (+ 20) and sits 10 points left of the confirm button.
    const int cancelWidth = int(popin->cancelButton()->attributedTitle().size().width() + 20);
    // The 20 is added before the fraction is cut off: a title 61.4 wide gives int(81.4) = 81. With
    // the confirm button at x = 200, the cancel button then starts at 200 - 81 - 10 = 109.
    QCOMPARE(popin->cancelButton()->width(), cancelWidth);
    QCOMPARE(popin->cancelButton()->x(), popin->okButton()->x() - cancelWidth - 10);
    QVERIFY(popin->contentView()->isVisible());
    QVERIFY(!popin->waitingView()->isVisible());
    QVERIFY(calls.success.isEmpty());
    // Each test that leaves its popin displayed closes it, so that it is gone before cleanup()
    // takes the window away.
    popin->close();
}

void TestCloseAppPopin::confirmingTurnsIntoTheWaitingPanel()
{
    Calls calls;
    auto popin = CloseAppPopinController::displayWithSuccessBlock(noting(calls.success), noting(calls.fail));
    auto frame = popin->frame();
    click(popin->okButton());

    // Checked straight after the click with no waiting, so the block has to run within the click
    // itself.
    QCOMPARE(calls.success, QList<CloseAppPopinController*>{popin.get()});
    QVERIFY(calls.fail.isEmpty());
    QVERIFY(popin->isDisplayed());
    QVERIFY(popin->lockButtons());
    QVERIFY(!popin->okButton()->isEnabled());
    QVERIFY(!popin->cancelButton()->isEnabled());
    // Only the spinner shows: no question, no head; the frame is the waiting panel.
    QVERIFY(popin->contentView()->isHidden());
    QVERIFY(popin->waitingView()->isVisible());
    QVERIFY(popin->spinnerWaiting()->isSpinning());
    QVERIFY(frame->isHeadHidden());
    // The view and its frame both shrink to exactly the waiting view's size: with the head hidden,
    // no room may be left for it.
    QCOMPARE(popin->view()->size(), popin->waitingView()->size());
    QCOMPARE(frame->view()->size(), popin->waitingView()->size());

    // Nothing lets the user out any more.
    frame->close(frame->closeButton());
    click(popin->cancelButton());
    QVERIFY(popin->isDisplayed());
    QVERIFY(calls.fail.isEmpty());
    // Still one call after both attempts to get out, so the quit is not started a second time.
    QCOMPARE(calls.success.size(), 1);
    popin->close();
}

void TestCloseAppPopin::cancellingCallsTheFailBlockAndCloses()
{
    Calls calls;
    auto popin = CloseAppPopinController::displayWithSuccessBlock(noting(calls.success), noting(calls.fail));
    click(popin->cancelButton());
    QCOMPARE(calls.fail, QList<CloseAppPopinController*>{popin.get()});
    QVERIFY(calls.success.isEmpty());
    QVERIFY(!popin->isDisplayed());
    // Cancelling leaves the main window on screen, unlike the wait form, which hides it.
    QVERIFY(m_window->isVisible());

    // Without blocks, cancelling still closes.
    auto bare = CloseAppPopinController::displayWithSuccessBlock({}, {});
    click(bare->cancelButton());
    QVERIFY(!bare->isDisplayed());
}

// The head's close button is a third way out beside confirm and cancel. It calls neither block, so
// a caller that counts on the fail block to learn of a refusal hears nothing here.
void TestCloseAppPopin::headCloseButtonClosesWithoutBlocks()
{
    Calls calls;
    auto popin = CloseAppPopinController::displayWithSuccessBlock(noting(calls.success), noting(calls.fail));
    click(popin->frame()->closeButton());
    QVERIFY(!popin->isDisplayed());
    QVERIFY(calls.success.isEmpty());
    QVERIFY(calls.fail.isEmpty());
}

void TestCloseAppPopin::waitFormHidesTheWindowAndStartsAtOnce()
{
    Calls calls;
    // The block runs inside this call, before the variable popin has its value. It therefore has
    // to use the popin handed to it as its argument and could not use the variable instead.
    std::shared_ptr<CloseAppPopinController> popin =
        CloseAppPopinController::displayWaitClosureWithSuccessBlock([&](CloseAppPopinController* waiting) {
            calls.success << waiting;
            // Noted inside the block because the moment matters: a check after the call returns
            // could not tell whether the popin was already displayed when the block ran.
            calls.popinLiveAtSuccess = waiting->isDisplayed();
        });
    QVERIFY(popin->isWaitClosure());
    QCOMPARE(calls.success, QList<CloseAppPopinController*>{popin.get()});
    QVERIFY(calls.popinLiveAtSuccess);
    QVERIFY(!m_window->isVisible());
    QVERIFY(popin->lockButtons());
    QVERIFY(popin->contentView()->isHidden());
    // The main window is hidden, so isVisible() would be false for everything in it. isVisibleTo()
    // asks instead whether the waiting view would show if the popin's view did.
    QVERIFY(popin->waitingView()->isVisibleTo(popin->view()));
    QVERIFY(popin->frame()->isHeadHidden());
    QCOMPARE(popin->frame()->view()->size(), popin->waitingView()->size());
    // Still centred in the content view once shown (from the lower-left origin).
    const QRect frame = popin->frame()->view()->geometry();
    const QSize area = m_window->content->size();
    QCOMPARE(frame.x(), int(area.width() / 2.0 - frame.width() / 2.0));
    // Qt measures y from the top, so the gap below the frame is worked out first. The fraction is
    // cut off on that lower gap: in an area 600 high, a frame 101 high gets int(249.5) = 249 below
    // it and 250 above.
    QCOMPARE(area.height() - frame.y() - frame.height(), int(area.height() / 2.0 - frame.height() / 2.0));
    popin->close();
}

void TestCloseAppPopin::waitFormQuitsEvenWithoutAMainWindow()
{
    // Dropping the registration leaves the popin nowhere to be displayed. The success block must
    // run all the same, or a quit would hang on there being a window.
    m_registration.reset();
    Calls calls;
    auto popin = CloseAppPopinController::displayWaitClosureWithSuccessBlock(noting(calls.success));
    QVERIFY(!popin->isDisplayed());
    QCOMPARE(calls.success, QList<CloseAppPopinController*>{popin.get()});
}

void TestCloseAppPopin::grabQuitPopin()
{
    auto popin = CloseAppPopinController::displayWithSuccessBlock({}, {});
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("shell_quit_popin")).isEmpty());
    // The same popin is captured before and after confirming. For both pictures the test checks
    // only that the grab gave a result, not what it looks like.
    click(popin->okButton());
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("shell_quit_popin_waiting")).isEmpty());
    popin->close();
}

QTEST_MAIN(TestCloseAppPopin)
#include "tst_CloseAppPopin.moc"
