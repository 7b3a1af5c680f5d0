/*
 * Asks the service about sending domains, writes the outcome into the shared Domain objects and
 * sends it back to be stored. Control runs through callbacks: checkDomains starts check or
 * checkDelegation for each domain, an accepted delegation leads on to check, and a readable answer
 * to check ends in save. The check flag inside each Domain keeps two checks of it from
 * overlapping: it is taken just before a request and released first thing in both callbacks.
 */
#include "DomainManager.h"

#include "Domain.h"
#include "core/Clock.h"

#include "api/APIClient.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QJsonObject>
#include <QUrl>

namespace {

const QString ApiPrefix = QStringLiteral("re/api/");
const QString Accepted = QStringLiteral("ACCEPTED");

// Task kinds of the notification's colour.
constexpr int SuccessKind = 1;
constexpr int ErrorKind = 3;

// Encoding keeps a character such as "&" in a host from starting a new query parameter. Where
// several texts go into a path they must share one arg call: with chained calls, an encoded "/"
// ("%2F") in the first text would be read as the place marker %2.
QString segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

enum class Verdict
{
    Accepted,
    Refused,
    // Not an object with a textual "status": says nothing of the domain.
    Garbled
};

// {"status":"ACCEPTED"} is Accepted, any other text is Refused, and {"status":1} or an answer
// without the key is Garbled. The comparison is case-sensitive.
Verdict verdictOf(const APIOperation& operation)
{
    const APIClient::JSON answer = APIClient::responseJSON(operation);
    const QJsonValue status =
        answer && answer->isObject() ? answer->toObject().value(QStringLiteral("status")) : QJsonValue();
    if (!status.isString())
        return Verdict::Garbled;
    return status.toString() == Accepted ? Verdict::Accepted : Verdict::Refused;
}

// For callers that treat a refusal and an unreadable answer alike, as the delegation check does:
// neither changes the domain.
bool isAccepted(const APIOperation& operation)
{
    return verdictOf(operation) == Verdict::Accepted;
}

// Shows something already finished, so the notification begins and ends in one go. It ends as
// successful for both kinds; only the kind tells a failure from good news.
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

// Without a chosen domain the function gives an empty text, which matches no named domain, so an
// answer that arrives after the account is closed raises no failure notice.
bool isChosenSendingDomain(const DomainManager::Account& account, const QString& uid)
{
    return account.chosenSendingDomain && account.chosenSendingDomain() == uid;
}

std::shared_ptr<APIClient> clientOf(const DomainManager::Account& account)
{
    return account.apiClient ? account.apiClient() : nullptr;
}

// A missing date goes out as JSON null, not as an empty text. Others are converted first, so 14:30
// at two hours ahead of UTC is written as 12:30 with the "Z".
QJsonValue utcText(const QDateTime& date)
{
    if (!date.isValid())
        return QJsonValue::Null;
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// The code an accepted configuration gives: a purchased domain past its end is expired.
qint64 acceptedValidity(const Domain& domain)
{
    // All three conditions are needed: a domain that was not purchased stays Valid whatever its
    // date, and so does a purchased one without a date or exactly at its end.
    const QDateTime& expiration = domain.expiration();
    if (domain.purchased() && expiration.isValid() && Clock::now() > expiration)
        return Domain::Expired;
    return Domain::Valid;
}

// Applies the configuration check's answer to the domain's code and tells the user of
// what matters to him.
void applyConfigurationAnswer(Domain& domain, bool accepted, const DomainManager::Account& account)
{
    // Read before the code is overwritten, since the notice depends on the change: 2 to 1 is told,
    // 1 to 1 is silent, so a valid domain does not raise a notice at every pass.
    const qint64 previous = domain.validity();
    if (accepted) {
        const qint64 validity = acceptedValidity(domain);
        domain.setValidity(validity);
        if (validity == Domain::Valid && previous != Domain::Valid)
            notify(account.taskNotifications, QStringLiteral("CheckDomains_Valid"), domain.uid(), SuccessKind);
        return;
    }
    if (previous != Domain::DelegationAccepted)
        domain.setValidity(Domain::Invalid);
    // This notice does not look at the previous code, so it comes with each refused check of the
    // chosen domain.
    if (isChosenSendingDomain(account, domain.uid()))
        notify(account.taskNotifications, QStringLiteral("CheckDomains_Invalid"), domain.uid(), ErrorKind);
}

} // namespace

void DomainManager::check(const std::shared_ptr<Domain>& domain, const Account& account)
{
    const std::shared_ptr<APIClient> client = clientOf(account);
    // beginCheck must stay last: it takes the flag, and a return after it without a request would
    // leave the domain marked as being checked, with no callback to release it.
    if (!domain || !client || !domain->beginCheck())
        return;
    // The hosts in this order, each encoded.
    const QString path = ApiPrefix + QStringLiteral("domains/%1/configuration/check?tkDomain=%2&imgDomain=%3")
                                         .arg(segment(domain->uid()), segment(domain->effectiveTrackingDomain()),
                                              segment(domain->effectiveImgDomain()));
    client->apiHttpClient().getPath(
        path, {},
        [domain, account](const APIOperation& operation, const QByteArray& body) {
            // Released before the answer is judged, so that the early return for an unreadable one
            // cannot leave the flag set.
            domain->endCheck();
            const Verdict verdict = verdictOf(operation);
            // An answer that cannot be read changes nothing: the next pass asks again.
            if (verdict == Verdict::Garbled) {
                QV_LOG_ERROR("[CheckDomain] Check %1, unreadable answer = %2", domain->uid(),
                             QString::fromUtf8(body.left(200)));
                return;
            }
            applyConfigurationAnswer(*domain, verdict == Verdict::Accepted, account);
            // Comes after the new code is applied, because save reads the validity when it builds
            // its body.
            save(domain, account.saved, account);
        },
        [domain](const APIOperation&, const Error& error) {
            QV_LOG_ERROR("[CheckDomain] Check %1, ERROR = %2", domain->uid(), error.description());
            domain->endCheck();
        });
}

void DomainManager::save(const std::shared_ptr<Domain>& domain, std::function<void()> success, const Account& account)
{
    const std::shared_ptr<APIClient> client = clientOf(account);
    if (!domain || !client)
        return;
    const QJsonObject body{
        {QStringLiteral("AccountID"), account.accountID},
        {QStringLiteral("UserID"), account.userID},
        {QStringLiteral("Creation"), utcText(domain->creation())},
        {QStringLiteral("DomainName"), domain->uid()},
        {QStringLiteral("Expiration"), utcText(domain->expiration())},
        {QStringLiteral("ImgDomain"), domain->effectiveImgDomain()},
        {QStringLiteral("LastCheck"), utcText(domain->lastCheck())},
        {QStringLiteral("TrackingDomain"), domain->effectiveTrackingDomain()},
        {QStringLiteral("Validity"), domain->validity()},
    };
    // A failed save is only logged: the code set in memory stays, and `success` does not run.
    client->usersHttpClient().postPath(
        QStringLiteral("users/domains"), body,
        [domain, success = std::move(success)](const APIOperation&, const QByteArray&) {
            QV_LOG_DEBUG("[CheckDomain] Save %1 succeeded", domain->uid());
            if (success)
                success();
        },
        [domain](const APIOperation&, const Error& error) {
            QV_LOG_ERROR("[CheckDomain] %1, Save Error : %2", domain->uid(), error.description());
        });
}

void DomainManager::checkDelegation(const std::shared_ptr<Domain>& domain, std::function<void()> success,
                                    const Account& account)
{
    const std::shared_ptr<APIClient> client = clientOf(account);
    if (!domain || !client)
        return;
    // Tested apart from the other conditions and after them, for the same reason as in check: once
    // the flag is taken, a request has to follow.
    if (!domain->beginCheck())
        return;
    const APIHttpClient& http = client->apiHttpClient();
    const QString path = ApiPrefix + QStringLiteral("domains/%1/checker/delegation").arg(segment(domain->uid()));
    http.enqueue(
        http.gzipRequestWitPath(path, std::nullopt),
        [domain, success = std::move(success)](const APIOperation& operation, const QByteArray&) {
            // Must come before success(): in a pass, that callback calls check on this same
            // domain, and beginCheck would refuse it while the flag is still held.
            domain->endCheck();
            if (!isAccepted(operation)) {
                QV_LOG_WARN("[CheckDomain] check delegation for %1 status NOT ACCEPTED", domain->uid());
                return;
            }
            QV_LOG_DEBUG("[CheckDomain] check delegation for %1 status ACCEPTED", domain->uid());
            // The code goes from 6 to 7 before the configuration is looked at. If check then finds
            // the configuration refused, 7 stays; if it is accepted, 7 becomes 1 or 3.
            domain->setValidity(Domain::DelegationAccepted);
            if (success)
                success();
        },
        [domain](const APIOperation& operation, const Error&) {
            domain->endCheck();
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
    // The capture also keeps the client alive until the follow-up check of a delegation has used
    // it, even if the account has another client by then.
    pass.apiClient = [client] { return client; };
    for (const std::shared_ptr<Domain>& domain : account.domains()) {
        // Only a shortcut: beginCheck inside the two checks is what really keeps a second one out.
        if (!domain || domain->isChecking())
            continue;
        if (domain->validity() == Domain::DelegationRequested)
            checkDelegation(
                domain, [domain, pass] { check(domain, pass); }, pass);
        else
            check(domain, pass);
    }
}
