#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/WeakDelegate.h"

#include <QPointer>

#include <memory>

class AttributedTextView;
class CampaignManager;
class SendConfirmationPopinController;

class SendConfirmationPopinControllerDelegate
{
public:
    virtual ~SendConfirmationPopinControllerDelegate() = default;
    virtual void choseConfirm(SendConfirmationPopinController* popin) = 0;
};

// The last question before a campaign is sent: one sentence telling whether it goes
// now or at its date, with or without a split. Confirming disables the button at once
// and hands the popin to the delegate, which keeps it open while the send runs; the
// popin never sends by itself. Main thread only.
class SendConfirmationPopinController : public PopinContentController
{
    Q_OBJECT
public:
    using Delegate = WeakDelegate<SendConfirmationPopinControllerDelegate>;

    SendConfirmationPopinController(std::shared_ptr<CampaignManager> campaign, Delegate delegate);

    // The key of the sentence for a campaign delayed or not, split or not.
    static QString messageKey(bool delayed, bool split);

    const std::shared_ptr<CampaignManager>& campaign() const { return m_campaign; }
    PointingHandCursorButton* okButton() const { return m_okButton; }
    PointingHandCursorButton* closeButton() const { return m_closeButton; }
    QString message() const { return m_messageText; }
    // What the send takes, said before the person confirms: its recipients and its
    // cost in credits. Set before the popin shows.
    void setFigures(qint64 recipients, quint64 credits);
    QString figures() const { return m_figuresText; }

    void setCloseable(bool closeable) override;

public slots:
    void okButtonAction();
    void closeButtonAction();

protected:
    QWidget* loadView() override;

private:
    std::shared_ptr<CampaignManager> m_campaign;
    Delegate m_delegate;
    QString m_messageText;
    QString m_figuresText;
    QPointer<AttributedTextView> m_message;
    QPointer<PointingHandCursorButton> m_okButton;
    QPointer<PointingHandCursorButton> m_closeButton;
};
