// The session's account refresh: the login's records read again from the service.
#include "StoreManager.h"

#include "Session.h"
#include "SessionShell.h"

#include "account/Account.h"
#include "account/Login.h"
#include "api/APIClient.h"
#include "core/Error.h"
#include "core/Log.h"
#include "domains/Domain.h"

namespace {

// The record of the account among the login's records.
std::optional<License> recordOf(const Login& login, const QString& licenseId)
{
    if (!login.licenses || licenseId.isEmpty())
        return std::nullopt;
    for (const License& license : *login.licenses) {
        if (license.uid == licenseId && license.account)
            return license;
    }
    return std::nullopt;
}

} // namespace

void StoreManager::refreshAccount(std::function<void()> success, std::function<void()> failure)
{
    const auto failed = [failure](const QString& why) {
        QV_LOG_ERROR("The account records could not be refreshed: %1", why);
        if (failure)
            failure();
    };
    const std::shared_ptr<APIClient> client = apiClient();
    if (!client)
        return failed(QStringLiteral("no account is open"));
    const std::weak_ptr<StoreManager> weak = weak_from_this();
    client->usersHttpClient().postPath(
        QStringLiteral("users/session"), {{QStringLiteral("UserID"), loginId()}},
        [weak, success, failed](const APIOperation&, const QByteArray& body) {
            const std::shared_ptr<StoreManager> self = weak.lock();
            if (!self)
                return failed(QStringLiteral("the session has closed"));
            const Store before = self->store();
            Error error;
            std::optional<Login> login = Login::fromJson(body, &error);
            if (!login)
                return failed(error.description());
            if (login->uid != before.login.uid)
                return failed(QStringLiteral("the answer is another user's"));
            const QString licenseId = before.licenseId.value_or(before.license ? before.license->uid : QString());
            const std::optional<License> license = recordOf(*login, licenseId);
            if (!license)
                return failed(QStringLiteral("the account record %1 is no longer listed").arg(licenseId));
            // The answer may leave out the token the session signed in with.
            if (!login->token)
                login->token = before.login.token;
            self->updateStore([&](Store& store) {
                store.login = *login;
                store.license = license;
                store.licenseId = license->uid;
            });
            // Off the GUI thread, which this answer runs on; a read answers it meanwhile.
            self->saveLater();
            self->setSessionObject(&SessionObjects::domains, Domain::listFromJson(license->account->domains));
            if (const std::shared_ptr<SessionShell> shell = Session::shell())
                shell->accountRefreshed();
            QV_LOG_DEBUG("Local store updated");
            if (success)
                success();
        },
        [failed](const APIOperation& operation, const Error&) {
            failed(QStringLiteral("failure response = %1").arg(QString::fromUtf8(operation.body)));
        });
}
