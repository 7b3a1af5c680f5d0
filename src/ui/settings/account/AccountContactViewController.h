#pragma once

#include "ContactForm.h"

#include "ui/screen/Screen.h"

#include <functional>
#include <memory>
#include <optional>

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
    // Before a quit or a sign-out: details typed and not sent yet are sent, and the quit
    // waits for the service's answer. When they cannot be kept (the form shows an error,
    // the service refused or is away) the quit stops and the person is told; asked again
    // with the same details, it goes on without them.
    void finish(Callback done, std::function<void(const QString& message)> failed) override;

protected:
    QWidget* loadView() override;

private:
    std::shared_ptr<const AccountContext> m_context;
    ContactForm m_form;
    bool m_saving = false;
    // The details a quit was stopped for, once the person was told.
    std::optional<ContactDetails> m_toldUnsaved;
    ContactFormView* m_formView = nullptr;
    ActivatedButton* m_updateButton = nullptr;
    SpinnerView* m_spinner = nullptr;
    FailureMessageLabel* m_failure = nullptr;
};
