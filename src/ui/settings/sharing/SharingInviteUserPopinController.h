#pragma once

#include "ui/screen/popins/PopinContentController.h"

#include <functional>

class ActivatedButton;
class FailureMessageLabel;
class SpinnerView;
class TarvonelTextfield;

// The invitation of a person to share the account: first name, last name and e-mail
// address, each required (the address valid). The send button is usable only while
// the three are; a field edited into an invalid value shows its message. Send spins
// and hands the three values to the caller, which ends the popin once the service
// accepted, or says that it refused (showFailure): the popin then stays, with what was
// typed, for another try. Cancel closes it. Main thread only.
class SharingInviteUserPopinController : public PopinContentController
{
    Q_OBJECT

public:
    enum Field
    {
        Firstname,
        Lastname,
        Email,
        FieldCount
    };
    using Send = std::function<void(SharingInviteUserPopinController* popin)>;

    explicit SharingInviteUserPopinController(Send send);
    ~SharingInviteUserPopinController() override;

    QString getFirstname() const;
    QString getLastname() const;
    QString getEmail() const;

    TarvonelTextfield* field(Field field) const { return m_fields[field]; }
    ActivatedButton* sendButton() const { return m_send; }
    ActivatedButton* cancelButton() const { return m_cancel; }
    bool isSending() const { return m_sending; }
    // Yes while a field is in error or empty.
    bool isErroInTextFields() const;

    void controlTextDidChange(Field field);
    void sendButtonOnClick();
    void cancelButtonOnClick();
    // Stops the spinner and closes.
    void endWindowSheet();
    // Stops the spinner and says why nothing was sent; the fields keep their values and
    // the send button is usable again.
    void showFailure(const QString& message);
    FailureMessageLabel* failure() const { return m_failure; }

protected:
    QWidget* loadView() override;

private:
    Send m_onSend;
    bool m_sending = false;
    TarvonelTextfield* m_fields[FieldCount] = {};
    ActivatedButton* m_send = nullptr;
    ActivatedButton* m_cancel = nullptr;
    SpinnerView* m_spinner = nullptr;
    FailureMessageLabel* m_failure = nullptr;
};
