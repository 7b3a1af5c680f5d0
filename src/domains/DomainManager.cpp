#include "DomainManager.h"

#include "Domain.h"
#include "core/Clock.h"

#include "api/APIClient.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QUrl>

namespace {

const QString ApiPrefix = QStringLiteral("re/api/");
const QString Accepted = QStringLiteral("ACCEPTED");

// Task kinds of the notification's colour.
constexpr int SuccessKind = 1;
constexpr int ErrorKind = 3;

QString segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool isAccepted(const APIOperation& operation)
{
    const APIClient::JSON answer = APIClient::responseJSON(operation);
    return answer && answer->isObject() && answer->toObject().value(QStringLiteral("status")).toString() == Accepted;
}

void notify(const TaskNotificationFactory& notifications, const QString& key, const QString& domain, int kind)
{
    const std::shared_ptr<TaskNotification> notification = notifications ? notifications() : nullptr;
    if (!notification)
        return;
    notification->setName(Strings::text(key).arg(domain));
    notification->setKind(kind);
    notification->didBegin();
    notification->didEndSuccessfully(true);
}

bool isChosenSendingDomain(const DomainManager::Account& account, const QString& uid)
{
    return account.chosenSendingDomain && account.chosenSendingDomain() == uid;
}

std::shared_ptr<APIClient> clientOf(const DomainManager::Account& account)
{
    return account.apiClient ? account.apiClient() : nullptr;
}

} // namespace

void DomainManager::check(const std::shared_ptr<Domain>& domain, const Account& account)
{
    const std::shared_ptr<APIClient> client = clientOf(account);
    if (!domain || !client)
        return;
    const QString path = ApiPrefix + QStringLiteral("domains/%1/configuration/check").arg(segment(domain->uid()));
    const QVariantMap query{
        {QStringLiteral("tkDomain"), domain->effectiveTrackingDomain()},
        {QStringLiteral("imgDomain"), domain->effectiveImgDomain()},
    };
    client->apiHttpClient().getPath(
        path, query,
        [domain, account](const APIOperation& operation, const QByteArray&) {
            const qint64 previous = domain->validity();
            if (isAccepted(operation)) {
                if (previous == Domain::Valid) {
                    const QDateTime expiration = domain->expiration();
                    if (expiration.isValid() && Clock::now() > expiration)
                        domain->setValidity(Domain::Expired);
                    return;
                }
                domain->setValidity(Domain::Valid);
                notify(account.taskNotifications, QStringLiteral("CheckDomains_Valid"), domain->uid(), SuccessKind);
                return;
            }
            if (previous != Domain::DelegationAccepted)
                domain->setValidity(Domain::Invalid);
            if (isChosenSendingDomain(account, domain->uid()))
                notify(account.taskNotifications, QStringLiteral("CheckDomains_Invalid"), domain->uid(), ErrorKind);
        },
        [domain](const APIOperation&, const Error& error) {
            QV_LOG_ERROR("[CheckDomain] Check %1, ERROR = %2", domain->uid(), error.description());
        });
}

void DomainManager::checkDelegation(const std::shared_ptr<Domain>& domain, std::function<void()> success,
                                    const Account& account)
{
    const std::shared_ptr<APIClient> client = clientOf(account);
    if (!domain || !client)
        return;
    const APIHttpClient& http = client->apiHttpClient();
    const QString path = ApiPrefix + QStringLiteral("domains/%1/checker/delegation").arg(segment(domain->uid()));
    http.enqueue(
        http.gzipRequestWitPath(path, std::nullopt),
        [domain, success = std::move(success)](const APIOperation& operation, const QByteArray&) {
            if (!isAccepted(operation)) {
                QV_LOG_WARN("[CheckDomain] check delegation for %1 status NOT ACCEPTED", domain->uid());
                return;
            }
            QV_LOG_DEBUG("[CheckDomain] check delegation for %1 status ACCEPTED", domain->uid());
            domain->setValidity(Domain::DelegationAccepted);
            if (success)
                success();
        },
        [domain](const APIOperation& operation, const Error&) {
            QV_LOG_ERROR("[CheckDomain] Delegation for %1 => failure response = %2", domain->uid(),
                         QString::fromUtf8(operation.body));
        });
}

void DomainManager::checkDomains(const Account& account)
{
    QV_LOG_INFO("============== check domain ==============");
    const std::shared_ptr<APIClient> client = clientOf(account);
    if (!client || !account.domains)
        return;
    // The checks of one pass go to the client this pass found.
    Account pass = account;
    pass.apiClient = [client] { return client; };
    for (const std::shared_ptr<Domain>& domain : account.domains()) {
        if (domain->validity() == Domain::DelegationRequested)
            checkDelegation(
                domain, [domain, pass] { check(domain, pass); }, pass);
        else
            check(domain, pass);
    }
}
