#include "ServiceFailure.h"

#include "APIClient.h"

#include "core/Strings.h"

#include <mutex>

namespace {

// The service's "Code" of an answer to a token it does not know (or no longer knows).
constexpr int InvalidSessionCode = 8;
// The service's "Code" of a user name or password that is not the right one.
constexpr int BadAccountCode = 1;

std::mutex handlerMutex;
ServiceFailure::SessionEndedHandler sessionEndedHandler;

} // namespace

ServiceFailure ServiceFailure::of(const APIOperation& operation)
{
    const int status = operation.statusCode;
    // No answer at all (no connection, a time-out, an answer cut off), or a gateway in
    // front of the service telling that the service is not there.
    if (status == 0 || status == 502 || status == 503 || status == 504)
        return ServiceFailure(Cause::Unreachable, status, operation.body);
    const int code = APIClient::answerCode(APIClient::responseJSON(operation));
    if (status == 401 && code == InvalidSessionCode)
        return ServiceFailure(Cause::SessionEnded, status, operation.body);
    if ((status == 401 || status == 403) && code == BadAccountCode)
        return ServiceFailure(Cause::WrongPassword, status, operation.body);
    return ServiceFailure(Cause::Refused, status, operation.body);
}

QString ServiceFailure::textKey(Cause cause)
{
    switch (cause) {
    case Cause::Unreachable:
        return QStringLiteral("ServiceFailure_Unreachable");
    case Cause::SessionEnded:
        return QStringLiteral("ServiceFailure_SessionEnded");
    case Cause::WrongPassword:
        return QStringLiteral("ServiceFailure_WrongPassword");
    case Cause::Refused:
        break;
    }
    return QString();
}

QString ServiceFailure::text(const QString& refusal) const
{
    const QString key = textKey(m_cause);
    return key.isEmpty() ? refusal : Strings::text(key);
}

QString ServiceFailure::sentence(const QString& whatFailed, const QString& refusal) const
{
    const QString key = textKey(m_cause);
    return key.isEmpty() ? refusal : whatFailed + u' ' + Strings::text(key);
}

Error ServiceFailure::addedTo(Error error) const
{
    error.userInfo.insert(CauseKey, static_cast<int>(m_cause));
    return error;
}

std::optional<ServiceFailure::Cause> ServiceFailure::causeIn(const Error& error)
{
    const QVariant value = error.userInfo.value(CauseKey);
    if (!value.isValid())
        return std::nullopt;
    const int cause = value.toInt();
    if (cause < static_cast<int>(Cause::Unreachable) || cause > static_cast<int>(Cause::Refused))
        return std::nullopt;
    return static_cast<Cause>(cause);
}

void ServiceFailure::setSessionEndedHandler(SessionEndedHandler handler)
{
    std::lock_guard lock(handlerMutex);
    sessionEndedHandler = std::move(handler);
}

bool ServiceFailure::hasSessionEndedHandler()
{
    std::lock_guard lock(handlerMutex);
    return bool(sessionEndedHandler);
}

void ServiceFailure::tellSessionEnded(const QString& token)
{
    SessionEndedHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = sessionEndedHandler;
    }
    if (handler)
        handler(token);
}
