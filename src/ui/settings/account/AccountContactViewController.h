#pragma once

#include "ContactForm.h"

#include "ui/screen/Screen.h"

#include <memory>

struct AccountContext;
class ActivatedButton;
class ContactFormView;
class FailureMessageLabel;
class SpinnerView;

// The account holder's contact details in the settings' account tab: each showing
// loads the stored details (dropping unsaved edits); a field shows its error once the
// user changed it; the update button is usable while the form differs from the stored
// details, shows no error and has a country, and posts the details. After the
// service's acceptance the session's record holds them; a failure is said beside the
// button, the form keeps what was typed and the button is usable again. Main thread only.
class AccountContactViewController : public Screen
{
    Q_OBJECT

public:
    AccountContactViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~AccountContactViewController() override;

    void viewDidAppear() override;
    QString title() const override;

    const ContactForm& form() const { return m_form; }
    ContactFormView* formView() const { return m_formView; }
    ActivatedButton* updateButton() const { return m_updateButton; }
    bool isSaving() const { return m_saving; }
    FailureMessageLabel* failure() const { return m_failure; }

    void updateContactInfo();
    void needUpdateSaveButton();

protected:
    QWidget* loadView() override;

private:
    std::shared_ptr<const AccountContext> m_context;
    ContactForm m_form;
    bool m_saving = false;
    ContactFormView* m_formView = nullptr;
    ActivatedButton* m_updateButton = nullptr;
    SpinnerView* m_spinner = nullptr;
    FailureMessageLabel* m_failure = nullptr;
};
