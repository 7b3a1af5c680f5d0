/*
 * Sends the user's contact details, sign-in name, password, signature and notification addresses
 * to the account service, and brings accepted changes into the record in memory. Requests go
 * through post, which reports failures; on success the caller's own function updates the store,
 * queues the file's write and calls done. So done tells the service's verdict, while notStored
 * tells separately that the file was not written. Those functions hold the store manager weakly:
 * if it is gone when the answer comes, nothing is updated, yet done hears success. setSignature
 * differs, as it changes no record and judges the answer's body.
 */
#include "AccountHolder.h"

#include "SelectedAccountRecord.h"
#include "StoreManager.h"

#include "account/Account.h"
#include "account/BCrypt.h"
#include "account/Login.h"
#include "account/Store.h"
#include "account/UserCredentials.h"
#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "core/JsonText.h"
#include "core/Log.h"

#include <QJsonDocument>

namespace {

QString textOf(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

QString answerText(const APIOperation& operation)
{
    return QString::fromUtf8(operation.body);
}

void post(const std::shared_ptr<StoreManager>& manager, const QString& path, const QJsonObject& body,
          std::function<void(const APIOperation&, const QByteArray&)> accepted, AccountHolder::Done done)
{
    // Without a manager or a client nothing is sent, and done is called before post returns.
    // Otherwise post calls done for a failure only: the accepted function has to call it for a
    // success.
    const std::shared_ptr<APIClient> client = manager ? manager->apiClient() : nullptr;
    if (!client) {
        QV_LOG_ERROR("%1 => no open session", path);
        if (done)
            done(false, ServiceFailure::noSession());
        return;
    }
    QV_LOG_DEBUG("%1 : %2", path, AccountHolder::redacted(body));
    client->usersHttpClient().postPath(
        path, body,
        [path, accepted = std::move(accepted)](const APIOperation& operation, const QByteArray& answer) {
            QV_LOG_INFO("%1 => success response = %2", path, QString::fromUtf8(answer));
            accepted(operation, answer);
        },
        [path, done](const APIOperation& operation, const Error& error) {
            QV_LOG_ERROR("Error: %1", error.description());
            QV_LOG_ERROR("%1 => failure response = %2", path, answerText(operation));
            if (done)
                done(false, ServiceFailure::of(operation));
        });
}

// The stored file's write, after an accepted change: a failure is told.
std::function<void(bool)> storedOrTold(AccountHolder::NotStored notStored)
{
    // Runs when the queued write ends, after the service has accepted the change. Success is
    // silent; a failure neither undoes the change in memory nor alters what done was told.
    return [notStored = std::move(notStored)](bool saved) {
        if (!saved) {
            QV_LOG_ERROR("The stored sign-in file could not take the accepted change");
            if (notStored)
                notStored();
        }
    };
}

} // namespace

ContactDetails ContactDetails::fromLogin(const Login& login)
{
    ContactDetails details;
    // Only 1 stays 1: an absent gender or another number, such as 2, becomes 0.
    details.gender = login.gender.value_or(0) == 1 ? 1 : 0;
    // Absent texts become empty ones, and applyTo writes them back as present but empty. A login
    // that had no phone therefore has an empty phone after an accepted update.
    details.firstname = textOf(login.firstname);
    details.lastname = textOf(login.lastname);
    details.company = textOf(login.company);
    details.phone = textOf(login.phone);
    details.address1 = textOf(login.address1);
    details.address2 = textOf(login.address2);
    details.zipCode = textOf(login.zipCode);
    details.city = textOf(login.city);
    details.country = textOf(login.country);
    // Unlike the texts, a missing state stays missing. The login holds it as a floating-point
    // number, so 12.0 becomes 12 here and applyTo turns it back.
    if (login.state)
        details.state = int(*login.state);
    return details;
}

QJsonObject ContactDetails::requestBody(const QString& userId) const
{
    // The whole set is sent whether or not a field was edited, with empty texts as they are and a
    // missing state as an explicit null.
    return {
        {QStringLiteral("Address1"), address1},
        {QStringLiteral("Address2"), address2},
        {QStringLiteral("City"), city},
        {QStringLiteral("Company"), company},
        {QStringLiteral("Country"), country},
        {QStringLiteral("Firstname"), firstname},
        {QStringLiteral("Gender"), gender},
        {QStringLiteral("Lastname"), lastname},
        {QStringLiteral("Phone"), phone},
        {QStringLiteral("State"), state ? QJsonValue(*state) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("UserID"), userId},
        {QStringLiteral("ZipCode"), zipCode},
    };
}

void ContactDetails::applyTo(Login& login) const
{
    // Each of these login fields is overwritten, so the details must be complete and not just the
    // edited part: an empty city here empties the login's city.
    login.address1 = address1;
    login.address2 = address2;
    login.country = country;
    login.city = city;
    login.company = company;
    login.firstname = firstname;
    login.gender = gender;
    login.lastname = lastname;
    login.phone = phone;
    login.state = state ? std::optional<double>(*state) : std::nullopt;
    login.zipCode = zipCode;
}

namespace AccountHolder {

QString redacted(const QJsonObject& body)
{
    // Works on a copy, so the request itself keeps its real values. Only top-level keys are looked
    // at, and a key the body lacks is not added, so the log still shows which of them were sent.
    QJsonObject shown = body;
    for (const QString& secret :
         {QStringLiteral("Password"), QStringLiteral("Token"), QStringLiteral("CurrentToken")}) {
        if (shown.contains(secret))
            shown.insert(secret, QStringLiteral("<redacted>"));
    }
    return QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact));
}

void updateContact(const std::shared_ptr<StoreManager>& manager, const ContactDetails& details, Done done,
                   NotStored notStored)
{
    // With no manager the identifier is empty, but post then stops before anything is sent.
    const QString userId = manager ? manager->store().login.uid : QString();
    post(
        manager, QStringLiteral("users/update"), details.requestBody(userId),
        [weak = std::weak_ptr<StoreManager>(manager), details, done, notStored](const APIOperation&,
                                                                                const QByteArray&) {
            if (const std::shared_ptr<StoreManager> manager = weak.lock()) {
                // Both names go into one arg call, so a "%2" typed in the first name stays plain
                // text. First name Ada and last name Moss give "Ada Moss".
                const QString displayName = QStringLiteral("%1 %2").arg(details.firstname, details.lastname);
                manager->updateStore([&](Store& store) {
                    details.applyTo(store.login);
                    if (!store.license)
                        return;
                    // The account records are shared with the record's readers: new
                    // ones replace them.
                    const auto renamed = [&displayName](License& license) {
                        if (!license.account)
                            return;
                        license.account = std::make_shared<Account>(*license.account);
                        license.account->displayName = displayName;
                    };
                    renamed(*store.license);
                    if (!store.login.licenses)
                        return;
                    // The login's list holds its own entry for the selected license. Entries with
                    // the same uid take the new name too, or the list would go on showing the old
                    // one.
                    for (License& license : *store.login.licenses) {
                        if (license.uid == store.license->uid)
                            renamed(license);
                    }
                });
                // The write is only queued here, so done below does not wait for it.
                manager->saveLater(storedOrTold(notStored));
            }
            if (done)
                done(true, ServiceFailure());
        },
        done);
}

void setSignature(const std::shared_ptr<StoreManager>& manager, bool on, Done done)
{
    const Store store = manager ? manager->store() : Store();
    const QString accountId = manager ? manager->accountId() : QString();
    // Either identifier missing ends the call before a request is made. A null manager leaves the
    // account identifier empty, so it ends here as well.
    if (store.login.uid.isEmpty() || accountId.isEmpty()) {
        QV_LOG_ERROR("Error: The Login Id and Account Id is null");
        if (done)
            done(false, ServiceFailure::noSession());
        return;
    }
    const QJsonObject body{{QStringLiteral("UserID"), store.login.uid},
                           {QStringLiteral("AccountID"), accountId},
                           {QStringLiteral("Signature"), on}};
    post(
        manager, QStringLiteral("users/signature"), body,
        [done](const APIOperation& operation, const QByteArray& answer) {
            // An accepted request is not enough here: the body must also parse as JSON and hold
            // more than blanks. An answer of "{}" counts as success, one of spaces alone does not.
            QJsonParseError error;
            JsonText::read(answer, &error);
            if (done)
                done(error.error == QJsonParseError::NoError && !answer.trimmed().isEmpty(),
                     ServiceFailure(ServiceFailure::Cause::Refused, operation.statusCode, operation.body));
        },
        done);
}

NotificationRecipients notificationRecipients(const StoreManager& manager)
{
    // The local copy keeps the account alive for the reference taken below. Without a license or
    // an account the three addresses are empty, and an address never set reads as empty too.
    const std::optional<License> license = manager.store().license;
    if (!license || !license->account)
        return {};
    const Account& account = *license->account;
    return {account.routingRecipient.value_or(QString()), account.subscriptionRecipient.value_or(QString()),
            account.invoiceRecipient.value_or(QString())};
}

void changeNotifications(const std::shared_ptr<StoreManager>& manager, const NotificationRecipients& recipients,
                         Done done, NotStored notStored)
{
    const QString userId = manager ? manager->store().login.uid : QString();
    const QString accountId = manager ? manager->accountId() : QString();
    const QJsonObject body{{QStringLiteral("AccountID"), accountId},
                           {QStringLiteral("InvoiceRecipient"), recipients.invoice},
                           {QStringLiteral("RoutingRecipient"), recipients.routing},
                           {QStringLiteral("SubscriptionRecipient"), recipients.subscription},
                           {QStringLiteral("UserID"), userId}};
    post(
        manager, QStringLiteral("users/account/notifications"), body,
        [weak = std::weak_ptr<StoreManager>(manager), recipients, done, notStored](const APIOperation&,
                                                                                   const QByteArray&) {
            if (const std::shared_ptr<StoreManager> manager = weak.lock()) {
                // The record takes the addresses that were sent, not anything read from the
                // answer. A cleared address is kept as an empty text.
                manager->updateStore([&](Store& store) {
                    editSelectedAccount(store, [&](Account& account) {
                        account.routingRecipient = recipients.routing;
                        account.subscriptionRecipient = recipients.subscription;
                        account.invoiceRecipient = recipients.invoice;
                    });
                });
                manager->saveLater(storedOrTold(notStored));
            }
            if (done)
                done(true, ServiceFailure());
        },
        done);
}

bool isCurrentPassword(const StoreManager& manager, const QString& password)
{
    // Compares with the hash in the record, without a request. A missing hash or an empty password
    // gives false before bcrypt runs.
    const std::optional<QString> hash = manager.store().uhash;
    return hash && !password.isEmpty() && BCrypt::verifyPassword(password, *hash);
}

void changeUsername(const std::shared_ptr<StoreManager>& manager, const QString& username, Done done,
                    NotStored notStored)
{
    const QString userId = manager ? manager->store().login.uid : QString();
    post(
        manager, QStringLiteral("users/username"),
        {{QStringLiteral("UserID"), userId}, {QStringLiteral("Username"), username}},
        [weak = std::weak_ptr<StoreManager>(manager), username, done, notStored](const APIOperation&,
                                                                                 const QByteArray&) {
            // The address the user now signs in with is shown, and offered by the sign-in
            // window should the stored credentials, which name the old one, be refused.
            if (const std::shared_ptr<StoreManager> manager = weak.lock()) {
                manager->updateStore([&](Store& store) { store.username = username; });
                manager->saveLater(storedOrTold(notStored));
            }
            if (done)
                done(true, ServiceFailure());
        },
        done);
}

void changePassword(const std::shared_ptr<StoreManager>& manager, const QString& currentPassword,
                    const QString& newPassword, Done done, NotStored notStored)
{
    const Store store = manager ? manager->store() : Store();
    const QString username = store.username.value_or(QString());
    // bcrypt salts each hash, so hashing the same password twice gives two different texts. This
    // one value is both sent and, once accepted, put in the record.
    const std::optional<QString> hash = BCrypt::hashPassword(newPassword);
    // The stored credentials hold the typed password, as a sign-in puts there: signing
    // in again with the stored file must still pass the service's password check.
    const std::optional<QString> credentials = UserCredentials::createWithUsername(username, newPassword);
    // Made from the current password as typed, for this request only, and not kept in the record.
    // Comparing that password with the stored hash is left to isCurrentPassword.
    const std::optional<QString> proof = UserCredentials::createWithUsername(username, currentPassword);
    // All three are checked before the request, so a failure here leaves the service and the
    // record unchanged.
    if (!hash || !credentials || !proof) {
        QV_LOG_ERROR("Change password : the new credentials could not be made");
        if (done)
            done(false, ServiceFailure(ServiceFailure::Cause::Refused));
        return;
    }
    const QJsonObject body{{QStringLiteral("UserID"), store.login.uid},
                           {QStringLiteral("Password"), *hash},
                           {QStringLiteral("Token"), *credentials},
                           {QStringLiteral("CurrentToken"), *proof}};
    post(
        manager, QStringLiteral("users/password/update"), body,
        [weak = std::weak_ptr<StoreManager>(manager), hash, credentials, done, notStored](const APIOperation&,
                                                                                          const QByteArray& answer) {
            const QJsonObject object = JsonText::read(answer).object();
            // An answer that is not an object, or has no text under this key, gives an empty
            // token. The password change still counts as accepted.
            const QString token = object.value(QStringLiteral("Token")).toString();
            if (const std::shared_ptr<StoreManager> manager = weak.lock()) {
                // The hash and the credentials change together, and only after acceptance:
                // following a refusal, isCurrentPassword still matches the old password.
                manager->updateStore([&](Store& store) {
                    store.uhash = hash;
                    store.credentials = credentials;
                    // Without a new token the login keeps the one it has, instead of having it
                    // replaced by an empty text.
                    if (!token.isEmpty())
                        store.login.token = token;
                });
                manager->saveLater(storedOrTold(notStored));
            }
            if (done)
                done(true, ServiceFailure());
        },
        done);
}

} // namespace AccountHolder
