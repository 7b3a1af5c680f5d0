#pragma once

#include "APIHttpClient.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The two API clients of an open account session, with its identification headers,
// and the requests made before a session exists: sign-in, sign-up, password reset.
//
// Addresses: the service base is the user default "QVServiceURL" (the local service
// by default); "QVApiURL", when set, replaces it for the main API client of a session
// only. Both are refused unless https, or http on this computer.
class APIClient
{
public:
    static inline const QString ServiceURLKey = QStringLiteral("QVServiceURL");
    static inline const QString ApiURLKey = QStringLiteral("QVApiURL");
    static inline const QString DefaultServiceURL = QStringLiteral("http://127.0.0.1:8420/");

    // A JSON answer, none when the body is empty or not JSON.
    using JSON = std::optional<QJsonValue>;
    // The sign-in answer's body, which the account layer reads as its Login.
    using SignInSuccess = std::function<void(const QByteArray& answer)>;
    using CodeSuccess = std::function<void(const JSON& answer, int code)>;
    using StatusFailure = std::function<void(const JSON& answer, int status)>;

    APIClient(const QString& loginId, const QString& token, const QString& accountId, const QString& licenseId = {},
              const QString& licenseKey = {});

    const QString& loginId() const { return m_loginId; }
    const QString& accountId() const { return m_accountId; }
    const QString& token() const { return m_token; }
    const APIHttpClient& usersHttpClient() const { return *m_usersHttpClient; }
    const APIHttpClient& apiHttpClient() const { return *m_apiHttpClient; }

    static int deviceType() { return 1; }
    static QString deviceName();
    // The interface language ("en", "fr").
    static QString language();
    static QString soft() { return QStringLiteral("ZK"); }
    static bool isNewStore() { return false; }
    // The application's version without its dots ("8.1.2" gives "812").
    static QString version();
    static QString serviceBaseURL();

    // POST "users/login". The success callback receives the answer's body; the failure
    // callback the JSON of the answer and the HTTP status (0 when no answer came).
    static void authenticateWithUsername(const QString& username, const QString& credentials, SignInSuccess success,
                                         StatusFailure failure);
    // POST "users/". The service tells the outcome in the answer's code, even with a
    // success status.
    static void signUpWithUsername(const QString& username, const QString& password, const QString& credentials,
                                   const QString& firstname, const QString& lastname, const QString& lang,
                                   const QString& country, const QString& phone, CodeSuccess success,
                                   StatusFailure failure);
    // POST "users/password" with the parameters as they are.
    static void resetPasswordUsingParams(const QJsonObject& parameters, std::function<void()> success,
                                         StatusFailure failure);
    // POST "users/logout", waiting at most `answerWait` (at most 5 s) for its answer; a
    // request not answered by then goes on by itself until its own limit of 5 s, and
    // the operation answered is a time-out. Blocks: never call it on the main thread
    // while the main thread must answer the request.
    static constexpr std::chrono::milliseconds LogoutTimeout{5'000};
    static APIOperation logoutWithToken(const QString& token, const QString& userId, const QString& licenseId,
                                        std::chrono::milliseconds answerWait = LogoutTimeout);

    // The JSON value of an ended request's answer, decoded with the charset its
    // "Content-Type" names; none for no body, an unfinished request, a body of one
    // blank, or a body that is not JSON (logged).
    static JSON responseJSON(const APIOperation& operation, const Error& error = {});
    // The integer of "Code" when present and not null, else of "code"; 0 without either.
    static int answerCode(const JSON& answer);

private:
    QString m_loginId;
    QString m_accountId;
    QString m_token;
    std::unique_ptr<APIHttpClient> m_usersHttpClient;
    std::unique_ptr<APIHttpClient> m_apiHttpClient;
};
