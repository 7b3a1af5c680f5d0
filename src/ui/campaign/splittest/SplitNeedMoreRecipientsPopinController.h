#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/WeakDelegate.h"

#include <QCheckBox>
#include <QPointer>

#include <memory>

class SplitNeedMoreRecipientsPopinController;

class SplitNeedMoreRecipientsPopinDelegate
{
public:
    virtual ~SplitNeedMoreRecipientsPopinDelegate() = default;
    virtual void choseConfirmSplit(SplitNeedMoreRecipientsPopinController* popin) = 0;
    virtual void choseCancelSplit(SplitNeedMoreRecipientsPopinController* popin) = 0;
};

// Warns that the campaign has too few recipients for a split test to tell much: the
// user keeps the split or drops it, and may ask not to be warned again. Closing it
// with its close box drops the split. It only tells its delegate, once per answer.
// Main thread only.
class SplitNeedMoreRecipientsPopinController : public PopinContentController
{
    Q_OBJECT

public:
    using Delegate = WeakDelegate<SplitNeedMoreRecipientsPopinDelegate>;

    explicit SplitNeedMoreRecipientsPopinController(Delegate delegate);

    // Shows a new popin over the host view and answers it.
    static std::shared_ptr<SplitNeedMoreRecipientsPopinController> displayWithDelegate(Delegate delegate,
                                                                                       QWidget* host);

    bool doNotAskAgain() const;
    QCheckBox* doNotAskAgainBox() const { return m_doNotAskAgain; }
    PointingHandCursorButton* okButton() const { return m_okButton; }
    PointingHandCursorButton* cancelButton() const { return m_cancelButton; }

    void didClose() override;

public slots:
    void actionOK();
    void actionCancel();

protected:
    QWidget* loadView() override;

private:
    Delegate m_delegate;
    QPointer<QCheckBox> m_doNotAskAgain;
    QPointer<PointingHandCursorButton> m_okButton;
    QPointer<PointingHandCursorButton> m_cancelButton;
};
