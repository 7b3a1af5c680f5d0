#pragma once

#include "CampaignDefaultsForm.h"

#include "ui/kit/ActivatedButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Screen.h"
#include "ui/settings/WindowButtonsLock.h"

#include <QPointer>

#include <memory>

struct AccountContext;
class ChoicePopinController;

// The campaign tab's settings page: the defaults every new campaign starts from
// (duplicate removal, authentication, open and click tracking, reply-to address and
// name). Each showing reads them again; a switch takes effect at once; leaving the page
// writes them when something changed. While the reply-to is in error (an invalid
// address, or a name without an address) the settings window's buttons and the page's
// switches are disabled. Main thread only.
class CampaignDefaultsTabViewController : public Screen
{
    Q_OBJECT

public:
    CampaignDefaultsTabViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~CampaignDefaultsTabViewController() override;

    void viewDidAppear() override;
    void viewWillDisappear() override;
    QString title() const override;

    const CampaignDefaultsForm& form() const { return m_form; }
    ActivatedButton* duplicationButton() const { return m_duplication; }
    ActivatedButton* authenticationButton() const { return m_authentication; }
    ActivatedButton* behaviouralTrackingButton() const { return m_behavioural; }
    ActivatedButton* linksTrackingButton() const { return m_links; }
    // The frame that shows the address's error, and the field typed in over it.
    TarvonelTextfield* replyEmailFrame() const { return m_replyEmailFrame; }
    TarvonelTextfield* replyEmailField() const { return m_replyEmailField; }
    TarvonelTextfield* replyNameField() const { return m_replyNameField; }
    bool isControlDisable() const { return m_buttonsLock.isLocked(); }

protected:
    QWidget* loadView() override;

private:
    void showValues();
    void switchChanged(ActivatedButton* button);
    void replyChanged();
    void showReplyError();
    void enableControls(bool enabled);

    std::shared_ptr<const AccountContext> m_context;
    CampaignDefaultsForm m_form;
    WindowButtonsLock m_buttonsLock;
    QPointer<ActivatedButton> m_duplication;
    QPointer<ActivatedButton> m_authentication;
    QPointer<ActivatedButton> m_behavioural;
    QPointer<ActivatedButton> m_links;
    QPointer<TarvonelTextfield> m_replyEmailFrame;
    QPointer<TarvonelTextfield> m_replyEmailField;
    QPointer<TarvonelTextfield> m_replyNameField;
    std::shared_ptr<ChoicePopinController> m_saveFailedPopin;
};
