#pragma once

#include "APIOperation.h"

#include <QString>

#include <functional>
#include <optional>

// Why a request of the service failed, as the person must be told it: the service could
// not be reached (no answer, or a gateway that says it is away), the session ended on
// the service's side (it no longer knows the token), the password given was not the
// right one, or the service refused the request itself. Each cause has one text in the
// person's language, the same on every screen.
class ServiceFailure
{
public:
    enum class Cause
    {
        Unreachable,
        SessionEnded,
        WrongPassword,
        Refused
    };

    // The key of an Error's user info that carries the cause to the layers above.
    static inline const QString CauseKey = QStringLiteral("serviceFailureCause");

    ServiceFailure() = default;
    explicit ServiceFailure(Cause cause, int status = 0, QByteArray answer = {})
        : m_cause(cause)
        , m_status(status)
        , m_answer(std::move(answer))
    {
    }

    // The cause of an ended request that did not succeed.
    static ServiceFailure of(const APIOperation& operation);
    // Nothing was sent: no session is open here.
    static ServiceFailure noSession() { return ServiceFailure(Cause::SessionEnded); }

    Cause cause() const { return m_cause; }
    int status() const { return m_status; }
    // The body of the service's answer, as it came (for the log).
    const QByteArray& answer() const { return m_answer; }

    // The text for the cause; `refusal` is the screen's own text for a refusal of the
    // service (what could not be done and what to do), used for Refused only.
    QString text(const QString& refusal) const;
    // "<what failed> <the cause's text>", or `refusal` for a refusal of the service.
    QString sentence(const QString& whatFailed, const QString& refusal) const;
    // The strings table key of a cause's text; empty for Refused, which each screen says
    // in its own words.
    static QString textKey(Cause cause);

    // The error with the cause in its user info; the cause an error carries, if any.
    Error addedTo(Error error) const;
    static std::optional<Cause> causeIn(const Error& error);

    // Told, on the main thread, whenever a request made with a session's token is answered
    // that the session is unknown, with that token: the application asks the person to
    // sign in again when it is the open session's (a late answer to an earlier session's
    // request ends nothing). One handler, set by the application at its start.
    using SessionEndedHandler = std::function<void(const QString& token)>;
    static void setSessionEndedHandler(SessionEndedHandler handler);
    static bool hasSessionEndedHandler();
    static void tellSessionEnded(const QString& token);

private:
    Cause m_cause = Cause::Refused;
    int m_status = 0;
    QByteArray m_answer;
};
