#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/PopinSpinner.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

// The popin through which the application is quit while an account is open.
//
// Question form: asks the user to confirm. Confirming locks the popin, turns it into a
// waiting panel (a spinner, no head) and calls the success block, which signs out and
// ends the application; the popin stays until then. Cancelling calls the fail block and
// closes it; the head's close button closes it without calling either.
//
// Wait form (the main window is not on screen): hides the main window, shows only the
// waiting panel and calls the success block at once, also when there is no main window
// to show it in.
class CloseAppPopinController : public PopinContentController
{
    Q_OBJECT

public:
    using Block = std::function<void(CloseAppPopinController*)>;

    CloseAppPopinController(Block succesBlock, Block failBlock);
    ~CloseAppPopinController() override;

    // The question form over the main window's content view.
    static std::shared_ptr<CloseAppPopinController> displayWithSuccessBlock(Block succesBlock, Block failBlock);
    // The wait form over the main window's content view.
    static std::shared_ptr<CloseAppPopinController> displayWaitClosureWithSuccessBlock(Block succesBlock);

    bool isWaitClosure() const { return m_isWaitClosure; }
    void setIsWaitClosure(bool waitClosure) { m_isWaitClosure = waitClosure; }

    QWidget* contentView() const { return m_contentView; }
    AttributedTextView* subcaption() const { return m_subcaption; }
    PointingHandCursorButton* okButton() const { return m_okButton; }
    PointingHandCursorButton* cancelButton() const { return m_cancelButton; }
    QWidget* waitingView() const { return m_waitingView; }
    PopinSpinner* spinnerWaiting() const { return m_spinnerWaiting; }

    // Nothing of its own: the head's close button only closes the popin.
    void didClose() override {}
    void viewDidAppear() override;

public slots:
    void ActionOK();
    void ActionCancel();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void configCancelButton();
    void switchToWaitingPanel();
    void callSuccessBlock();

    Block m_succesBlock;
    Block m_failBlock;
    bool m_isWaitClosure = false;
    bool m_succesCalled = false;

    QPointer<QWidget> m_contentView;
    QPointer<AttributedTextView> m_subcaption;
    QPointer<PointingHandCursorButton> m_okButton;
    QPointer<PointingHandCursorButton> m_cancelButton;
    QPointer<QWidget> m_waitingView;
    QPointer<PopinSpinner> m_spinnerWaiting;
};
