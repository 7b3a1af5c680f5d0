#include "DomainManager.h"

#include "Domain.h"
#include "core/Clock.h"

#include "account/Session.h"
#include "account/SessionShell.h"
#include "account/StoreManager.h"
#include "api/APIClient.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/TaskNotification.h"
#include "storage/MainMetadata.h"

#include <QUrl>

namespace {

const QString ApiPrefix = QStringLiteral("re/api/");
const QString Accepted = QStringLiteral("ACCEPTED");

// Task kinds of the notification's colour.
constexpr int SuccessKind = 1;
constexpr int ErrorKind = 3;

std::shared_ptr<APIClient> sessionClient()
{
    const std::shared_ptr<StoreManager> manager = Session::storeManager();
    return manager ? manager->apiClient() : nullptr;
}

QString segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool isAccepted(const APIOperation& operation)
{
    const APIClient::JSON answer = APIClient::responseJSON(operation);
    return answer && answer->isObject() && answer->toObject().value(QStringLiteral("status")).toString() == Accepted;
}

void notify(const QString& key, const QString& domain, int kind)
{
    const std::shared_ptr<SessionShell> shell = Session::shell();
    const std::shared_ptr<TaskNotification> notification = shell ? shell->makeTaskNotification() : nullptr;
    if (!notification)
        return;
    notification->setName(Strings::text(key).arg(domain));
    notification->setKind(kind);
    notification->didBegin();
    notification->didEndSuccessfully(true);
}

bool isChosenSendingDomain(const QString& uid)
{
    if (!Session::isValid())
        return false;
    const std::shared_ptr<MainMetadata> metadata = Session::currentMainMetadata();
    return metadata && metadata->SendingDomain_ID() == uid;
}

} // namespace

void DomainManager::check(const std::shared_ptr<Domain>& domain)
{
    check(domain, sessionClient());
}

void DomainManager::checkDelegation(const std::shared_ptr<Domain>& domain, std::function<void()> success)
{
    checkDelegation(domain, std::move(success), sessionClient());
}

void DomainManager::check(const std::shared_ptr<Domain>& domain, const std::shared_ptr<APIClient>& client)
{
    if (!domain || !client)
        return;
    const QString path = ApiPrefix + QStringLiteral("domains/%1/configuration/check").arg(segment(domain->uid()));
    const QVariantMap query{
        {QStringLiteral("tkDomain"), domain->effectiveTrackingDomain()},
        {QStringLiteral("imgDomain"), domain->effectiveImgDomain()},
    };
    client->apiHttpClient().getPath(
        path, query,
        [domain](const APIOperation& operation, const QByteArray&) {
            const qint64 previous = domain->validity();
            if (isAccepted(operation)) {
                if (previous == Domain::Valid) {
                    const QDateTime expiration = domain->expiration();
                    if (expiration.isValid() && Clock::now() > expiration)
                        domain->setValidity(Domain::Expired);
                    return;
                }
                domain->setValidity(Domain::Valid);
                notify(QStringLiteral("CheckDomains_Valid"), domain->uid(), SuccessKind);
                return;
            }
            if (previous != Domain::DelegationAccepted)
                domain->setValidity(Domain::Invalid);
            if (isChosenSendingDomain(domain->uid()))
                notify(QStringLiteral("CheckDomains_Invalid"), domain->uid(), ErrorKind);
        },
        [domain](const APIOperation&, const Error& error) {
            QV_LOG_ERROR("[CheckDomain] Check %1, ERROR = %2", domain->uid(), error.description());
        });
}

void DomainManager::checkDelegation(const std::shared_ptr<Domain>& domain, std::function<void()> success,
                                    const std::shared_ptr<APIClient>& client)
{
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

void DomainManager::checkDomains(const StoreManager& storeManager)
{
    QV_LOG_INFO("============== check domain ==============");
    const std::shared_ptr<APIClient> client = storeManager.apiClient();
    if (!client)
        return;
    for (const std::shared_ptr<Domain>& domain : storeManager.domains()) {
        if (domain->validity() == Domain::DelegationRequested)
            checkDelegation(
                domain, [domain, client] { check(domain, client); }, client);
        else
            check(domain, client);
    }
}
