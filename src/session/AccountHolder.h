#pragma once

#include "api/ServiceFailure.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class StoreManager;
struct Login;

// The account holder's postal and telephone details, as the contact forms edit them
// and the users API's "users/update" takes them.
struct ContactDetails
{
    // 0 Mr, 1 Mrs.
    int gender = 0;
    QString firstname;
    QString lastname;
    QString company;
    QString phone;
    QString address1;
    QString address2;
    QString zipCode;
    QString city;
    // Two-letter country code; empty when none is chosen.
    QString country;
    // The number of the state or province (states of "US", "CA", "AU", "ES").
    std::optional<int> state;

    // The stored details (a missing text as the empty text).
    static ContactDetails fromLogin(const Login& login);
    // The 12 members of the request, "State" null without a state.
    QJsonObject requestBody(const QString& userId) const;
    // Writes the details into the record.
    void applyTo(Login& login) const;

    bool operator==(const ContactDetails&) const = default;
};

// What the settings change on the service for the signed-in user and his open account.
// Each request goes through the session's users client and calls back on the main
// thread; request bodies are logged with their password hash and credentials hidden.
namespace AccountHolder {

// Tells whether the service accepted, and when it did not, why (the service away, the
// session ended, a wrong password, a refusal).
using Done = std::function<void(bool accepted, const ServiceFailure& failure)>;
// Told on the GUI thread when the service accepted but the stored sign-in file, written
// off the GUI thread after the answer, could not be written.
using NotStored = std::function<void()>;

// "users/update". Accepted: the session's record takes the details, the account's
// display name becomes "<first name> <last name>" and the stored sign-in file is written.
void updateContact(const std::shared_ptr<StoreManager>& manager, const ContactDetails& details, Done done,
                   NotStored notStored = {});

// "users/signature" for the open account. Accepted only when the answer is JSON.
void setSignature(const std::shared_ptr<StoreManager>& manager, bool on, Done done);

// "users/username": the signed-in user's sign-in address. Accepted: the session's record
// and the stored sign-in file take the new address.
void changeUsername(const std::shared_ptr<StoreManager>& manager, const QString& username, Done done,
                    NotStored notStored = {});

// "users/password/update" with proof of the current password. Accepted: the record takes
// the new hash and credentials (and a non-empty "Token" of the answer) and is saved, so
// that the next sign-in, and the signing in again with the stored file, use the new
// password.
void changePassword(const std::shared_ptr<StoreManager>& manager, const QString& currentPassword,
                    const QString& newPassword, Done done, NotStored notStored = {});

// The account's notification recipients (routing, subscription, invoices).
struct NotificationRecipients
{
    QString routing;
    QString subscription;
    QString invoice;
    bool operator==(const NotificationRecipients&) const = default;
};
NotificationRecipients notificationRecipients(const StoreManager& manager);
// "users/account/notifications". Accepted: the session's account record holds them.
void changeNotifications(const std::shared_ptr<StoreManager>& manager, const NotificationRecipients& recipients,
                         Done done, NotStored notStored = {});

// Whether the password is the signed-in user's (against the stored hash).
bool isCurrentPassword(const StoreManager& manager, const QString& password);

// The body as log lines show it: the password hash and the credentials replaced.
QString redacted(const QJsonObject& body);

} // namespace AccountHolder
