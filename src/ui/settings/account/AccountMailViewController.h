#pragma once

#include "PasswordForm.h"

#include "session/AccountHolder.h"
#include "ui/screen/Screen.h"

#include <memory>

struct AccountContext;
class ActivatedButton;
class FailureMessageLabel;
class QWidget;
class SpinnerView;
class StyledLabel;
class TarvonelSecureTextfield;
class TarvonelTextfield;

// The sign-in and notification settings of the account tab: the sign-in address
// (shown, and edited in place), the password with its editor (current, new and confirmation; the current
// one is checked on this computer and its proof sent with the change), and the three
// addresses that receive the service's messages. An address the buttons refuse says
// so inside its field. Each section waits for its own
// request; a refusal is said under the section, whose fields keep what was typed, and
// lets the user try again. Each showing closes the
// editor and reads the stored values. Main thread only.
class AccountMailViewController : public Screen
{
    Q_OBJECT

public:
    AccountMailViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~AccountMailViewController() override;

    void viewDidAppear() override;
    QString title() const override;

    // The sign-in address section, edited in place.
    void actionEmailButtonUpdate();
    void actionEmailButtonCancel();
    void actionEmailButtonOK();
    bool isMailEditorShown() const;
    TarvonelTextfield* mailUpdateField() const { return m_mailUpdateField; }
    ActivatedButton* mailOKButton() const { return m_mailOK; }
    bool isChangingUsername() const { return m_changingUsername; }
    // Where each section says that the service refused its change.
    FailureMessageLabel* mailFailure() const { return m_mailFailure; }
    FailureMessageLabel* passwordFailure() const { return m_passFailure; }
    FailureMessageLabel* notificationsFailure() const { return m_notificationsFailure; }

    // The password section.
    void actionPassButtonUpdate();
    void actionPassButtonCancel();
    void actionPassButtonOK();
    bool isPasswordEditorShown() const;
    const PasswordForm& passwordForm() const { return m_password; }
    TarvonelSecureTextfield* currentPasswordField() const { return m_passCurrent; }
    TarvonelSecureTextfield* newPasswordField() const { return m_passNew; }
    TarvonelSecureTextfield* confirmationField() const { return m_passConfirm; }
    ActivatedButton* passwordOKButton() const { return m_passOK; }
    bool isChangingPassword() const { return m_changingPassword; }
    // Says that the service took the new password, once the editor has closed.
    StyledLabel* passwordChangedNotice() const { return m_passChanged; }

    // The notifications section.
    void actionUpdateButton();
    TarvonelTextfield* recipientField(int index) const { return m_recipients[index]; }
    ActivatedButton* notificationsButton() const { return m_notificationsButton; }
    bool isUpdatingNotifications() const { return m_updatingNotifications; }

protected:
    QWidget* loadView() override;

private:
    void showPasswordErrors();
    // A valid address other than the stored one, and no change under way.
    bool canChangeUsername() const;
    void refreshMailOKButton();
    QString storedUsername() const;
    void refreshNotificationsButton();
    AccountHolder::NotificationRecipients typedRecipients() const;
    void showNotificationsFailure(const QString& message);
    void clearNotificationsFailure();

    std::shared_ptr<const AccountContext> m_context;
    PasswordForm m_password;
    bool m_changingPassword = false;
    bool m_updatingNotifications = false;
    bool m_changingUsername = false;
    StyledLabel* m_mailValue = nullptr;
    ActivatedButton* m_mailUpdate = nullptr;
    QWidget* m_mailEditor = nullptr;
    TarvonelTextfield* m_mailUpdateField = nullptr;
    ActivatedButton* m_mailOK = nullptr;
    ActivatedButton* m_mailCancel = nullptr;
    SpinnerView* m_mailSpinner = nullptr;
    QWidget* m_passEditor = nullptr;
    ActivatedButton* m_passUpdate = nullptr;
    TarvonelSecureTextfield* m_passCurrent = nullptr;
    TarvonelSecureTextfield* m_passNew = nullptr;
    TarvonelSecureTextfield* m_passConfirm = nullptr;
    ActivatedButton* m_passOK = nullptr;
    ActivatedButton* m_passCancel = nullptr;
    SpinnerView* m_passSpinner = nullptr;
    TarvonelTextfield* m_recipients[3] = {};
    ActivatedButton* m_notificationsButton = nullptr;
    SpinnerView* m_notificationsSpinner = nullptr;
    FailureMessageLabel* m_mailFailure = nullptr;
    FailureMessageLabel* m_passFailure = nullptr;
    FailureMessageLabel* m_notificationsFailure = nullptr;
    StyledLabel* m_messagesText = nullptr;
    StyledLabel* m_passChanged = nullptr;
};
