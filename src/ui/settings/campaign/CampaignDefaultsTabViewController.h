#pragma once

#include "CampaignDefaultsForm.h"

#include "ui/kit/ActivatedButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Screen.h"

#include <QPointer>

#include <memory>

struct AccountContext;
class ChoicePopinController;

// The campaign tab's settings page: the defaults every new campaign starts from
// (duplicate removal, authentication, open and click tracking, reply-to address and
// name). Each showing reads them again; a switch takes effect at once; leaving the page
// writes them when something changed. A reply-to in error (an invalid address, or a
// name without an address) says why beside its field and is not stored: the stored one
// stays, and the typed one shows again on the page's next showing; nothing else of the
// window is disabled meanwhile. Main thread only.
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
    QPointer<ActivatedButton> m_duplication;
    QPointer<ActivatedButton> m_authentication;
    QPointer<ActivatedButton> m_behavioural;
    QPointer<ActivatedButton> m_links;
    QPointer<TarvonelTextfield> m_replyEmailFrame;
    QPointer<TarvonelTextfield> m_replyEmailField;
    QPointer<TarvonelTextfield> m_replyNameField;
    std::shared_ptr<ChoicePopinController> m_saveFailedPopin;
};
