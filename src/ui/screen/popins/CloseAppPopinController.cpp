/*
 * Runs the quit popin in one of two forms, chosen by m_isWaitClosure, which has to be set before
 * display because setUpAfterLoad branches on it. In the question form, confirming swaps the
 * question for the waiting panel and then calls the success block, while cancelling calls the fail
 * block and closes. In the wait form, setup itself makes the swap and the call. m_succesCalled
 * lets the wait form's display function see whether setup got that far.
 */
#include "ui/screen/popins/CloseAppPopinController.h"

#include "core/Strings.h"
#include "ui/kit/FixedColoredViews.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/ChoicePopinText.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/screen/popins/PopinSpinner.h"
#include "ui/screen/popins/PopinViewDisposal.h"
#include "ui/viewutils/ProgressIndicatorActivation.h"

#include <QWidget>

namespace {

// The layout: the question (sub-caption over the two buttons) and, apart, the
// waiting panel.
constexpr int kQuestionWidth = 460;
constexpr int kQuestionHeight = 130;
constexpr int kButtonHeight = 30;
constexpr int kOkWidth = 120;
constexpr int kWaitingSide = 96;
constexpr int kSpinnerSide = 40;

} // namespace

CloseAppPopinController::CloseAppPopinController(Block succesBlock, Block failBlock)
    : PopinContentController(Strings::text(QStringLiteral("UcCloseApplication_Title")))
    , m_succesBlock(std::move(succesBlock))
    , m_failBlock(std::move(failBlock))
{
}

// Until switchToWaitingPanel gives it a parent, the waiting panel belongs to no widget and would
// outlive the popin. Once it has one, Qt deletes it together with that parent.
CloseAppPopinController::~CloseAppPopinController()
{
    // The waiting panel is not always inside the popin's view.
    if (m_waitingView && !m_waitingView->parent())
        PopinViewDisposal::dispose(m_waitingView);
}

std::shared_ptr<CloseAppPopinController> CloseAppPopinController::displayWithSuccessBlock(Block succesBlock,
                                                                                          Block failBlock)
{
    auto popin = create<CloseAppPopinController>(std::move(succesBlock), std::move(failBlock));
    PopinManager& manager = PopinManager::instance();
    manager.display(popin, nullptr);
    return popin;
}

// By the time the popin is returned the success block has been called, either from setUpAfterLoad
// or from the check below.
std::shared_ptr<CloseAppPopinController> CloseAppPopinController::displayWaitClosureWithSuccessBlock(Block succesBlock)
{
    auto popin = create<CloseAppPopinController>(std::move(succesBlock), Block());
    popin->setIsWaitClosure(true);
    PopinManager::instance().display(popin);
    // Quitting must go on even when there is no window to wait in.
    if (!popin->m_succesCalled)
        popin->callSuccessBlock();
    return popin;
}

QWidget* CloseAppPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("CloseAppPopinController"));
    view->resize(kQuestionWidth, kQuestionHeight);

    m_contentView = new QWidget(view);
    m_contentView->setAutoFillBackground(true);
    QPalette palette = m_contentView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_contentView->setPalette(palette);
    m_contentView->setGeometry(0, 0, kQuestionWidth, kQuestionHeight);
    m_subcaption = new AttributedTextView(m_contentView);
    m_subcaption->setGeometry(30, 24, kQuestionWidth - 60, 46);
    const int buttonY = kQuestionHeight - 20 - kButtonHeight;
    m_okButton = PopinButtons::makeConfirmButton(m_contentView);
    m_okButton->setGeometry(kQuestionWidth - 30 - kOkWidth, buttonY, kOkWidth, kButtonHeight);
    m_okButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCloseApplication_OK")), 2408));
    // The slot is named by a string, so renaming ActionOK or ActionCancel means changing the
    // string too.
    m_okButton->setTarget(this, "ActionOK");
    m_cancelButton = PopinButtons::makeDismissButton(m_contentView);
    // A first place only: x 200 and width 100 leave 10 points before OK at 310. configCancelButton
    // later refits the width and keeps that gap.
    m_cancelButton->setGeometry(kQuestionWidth - 30 - kOkWidth - 110, buttonY, 100, kButtonHeight);
    m_cancelButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCloseApplication_Cancel")), 2404));
    m_cancelButton->setTarget(this, "ActionCancel");

    // Not in the popin's view until it is needed.
    auto* waiting = new Grey71View;
    waiting->setCornerRadius(6);
    waiting->resize(kWaitingSide, kWaitingSide);
    m_waitingView = waiting;
    m_spinnerWaiting = new PopinSpinner(m_waitingView);
    m_spinnerWaiting->setColor(Qt::white);
    m_spinnerWaiting->setGeometry((kWaitingSide - kSpinnerSide) / 2, (kWaitingSide - kSpinnerSide) / 2, kSpinnerSide,
                                  kSpinnerSide);
    ProgressIndicatorActivation::activateProgressIndicator(m_spinnerWaiting, false);
    return view;
}

void CloseAppPopinController::setUpAfterLoad()
{
    // The early return skips the caption and the fitting of the cancel button, as the question is
    // hidden in this form.
    if (m_isWaitClosure) {
        if (QWidget* host = hostView())
            host->window()->hide();
        setLockButtons(true);
        switchToWaitingPanel();
        callSuccessBlock();
        return;
    }
    AttributedString caption =
        FontManager::styledText(Strings::text(QStringLiteral("UcCloseApplication_Caption")), 300);
    ParagraphStyle paragraph = caption.attributesAt(0).paragraphStyle.value_or(ParagraphStyle{});
    paragraph.lineSpacing = 0;
    paragraph.maximumLineHeight = 18;
    caption.setParagraphStyle(paragraph);
    m_subcaption->setAttributedString(caption);
    configCancelButton();
}

void CloseAppPopinController::configCancelButton()
{
    // A title 65.6 wide gives int(85.6) = 85, and with OK at 310 the button moves to x 215.
    const int width = int(ChoicePopinText::drawnWidth(m_cancelButton->attributedTitle()) + 20);
    m_cancelButton->setGeometry(m_okButton->x() - width - 10, m_cancelButton->y(), width, m_cancelButton->height());
}

void CloseAppPopinController::switchToWaitingPanel()
{
    QWidget* popinView = view();
    // Hidden rather than deleted, since ActionOK gets here from a button that lives inside this
    // view.
    m_contentView->hide();
    popinView->resize(m_waitingView->size());
    m_waitingView->setParent(popinView);
    m_waitingView->move(0, 0);
    // Qt hides a widget when setParent is called on it, so the panel has to be shown explicitly
    // afterwards.
    m_waitingView->show();
    updateAndCenterContainerView();
    setHiddenHead();
    ProgressIndicatorActivation::activateProgressIndicator(m_spinnerWaiting, true);
}

void CloseAppPopinController::viewDidAppear()
{
    if (!m_isWaitClosure)
        return;
    // The wait form swapped its panel during setup, before the popin appeared, so the centring and
    // the hiding of the head are done again now. The question form makes its swap later, from
    // ActionOK.
    updateAndCenterContainerView();
    setHiddenHead();
}

void CloseAppPopinController::ActionOK()
{
    // Holds the popin alive until this method returns, even if the success block drops the last
    // other reference.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    setLockButtons(true);
    m_okButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    // The panel is up before the block runs, so the spinner is already in place when the work of
    // quitting starts.
    switchToWaitingPanel();
    callSuccessBlock();
}

void CloseAppPopinController::callSuccessBlock()
{
    // Raised before the block runs, and also when the block is empty: it records that the call was
    // made, not that it finished.
    m_succesCalled = true;
    if (m_succesBlock)
        m_succesBlock(this);
}

void CloseAppPopinController::ActionCancel()
{
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    // Locking comes before the fail block, so that a block which runs an event loop cannot receive
    // a second answer from these buttons.
    setLockButtons(true);
    m_okButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    if (m_failBlock)
        m_failBlock(this);
    close();
}
