#include "APIClient.h"

#include "APIHeaders.h"
#include "NetworkQueue.h"

#include "core/ApplicationVersion.h"
#include "core/JsonText.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QSysInfo>

#include <algorithm>
#include <limits>

namespace {

constexpr int LogoutTimeoutMs = int(APIClient::LogoutTimeout.count());

QJsonValue textOrNull(const QString& text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

APIClient::APIClient(const QString& loginId, const QString& token, const QString& accountId, const QString& licenseId,
                     const QString& licenseKey)
    : m_loginId(loginId)
    , m_accountId(accountId)
    , m_token(token)
{
    const QString serviceBase = serviceBaseURL();
    m_usersHttpClient = std::make_unique<APIHttpClient>(serviceBase);
    m_usersHttpClient->setDefaultHeader("token", token.toUtf8());

    QString apiURL = UserDefaults::value(ApiURLKey).toString();
    if (!apiURL.isEmpty()) {
        QV_LOG_INFO("Use a custom Api URL: %1", apiURL);
    } else {
        apiURL = serviceBase;
        QV_LOG_INFO("Use default Api URL: %1", apiURL);
    }
    m_apiHttpClient = std::make_unique<APIHttpClient>(apiURL);
    if (!m_apiHttpClient->baseURLError().isNull())
        QV_LOG_ERROR("%1", m_apiHttpClient->baseURLError());
    m_apiHttpClient->setDefaultHeader("token", token.toUtf8());
    m_apiHttpClient->setDefaultHeader("accountId", accountId.toUtf8());
    m_apiHttpClient->setDefaultHeader("userId", loginId.toUtf8());
    if (!licenseId.isEmpty())
        m_apiHttpClient->setDefaultHeader("licenseId", licenseId.toUtf8());
    if (!licenseKey.isEmpty())
        m_apiHttpClient->setDefaultHeader("licenseKey", licenseKey.toUtf8());
}

QString APIClient::deviceName()
{
    return QSysInfo::machineHostName();
}

QString APIClient::language()
{
    return Strings::text(QStringLiteral("lang"));
}

QString APIClient::version()
{
    const QString version = ApplicationVersion::versionWithSeparator(QString());
    return version.isNull() ? QStringLiteral("") : version;
}

QString APIClient::serviceBaseURL()
{
    const QString url = UserDefaults::value(ServiceURLKey).toString();
    return url.isEmpty() ? DefaultServiceURL : url;
}

void APIClient::authenticateWithUsername(const QString& username, const QString& credentials, SignInSuccess success,
                                         StatusFailure failure)
{
    const QJsonObject body{
        {QStringLiteral("Username"), username},
        {QStringLiteral("Token"), textOrNull(credentials)},
        {QStringLiteral("Version"), version()},
        {QStringLiteral("DeviceName"), deviceName()},
        {QStringLiteral("DeviceType"), deviceType()},
        {QStringLiteral("Language"), language()},
        {QStringLiteral("Soft"), soft()},
        {QStringLiteral("IsNewStore"), isNewStore()},
    };
    const APIHttpClient client(serviceBaseURL());
    client.postPath(
        QStringLiteral("users/login"), body,
        [success = std::move(success)](const APIOperation&, const QByteArray& answer) {
            if (success)
                success(answer);
        },
        [failure = std::move(failure)](const APIOperation& operation, const Error& error) {
            if (failure)
                failure(responseJSON(operation, error), operation.statusCode);
        });
}

void APIClient::signUpWithUsername(const QString& username, const QString& password, const QString& credentials,
                                   const QString& firstname, const QString& lastname, const QString& /*lang*/,
                                   const QString& country, const QString& phone, CodeSuccess success,
                                   StatusFailure failure)
{
    const QJsonValue null(QJsonValue::Null);
    const QJsonObject body{
        {QStringLiteral("ID"), null},
        {QStringLiteral("Token"), textOrNull(credentials)},
        {QStringLiteral("Username"), username},
        {QStringLiteral("Password"), textOrNull(password)},
        {QStringLiteral("Firstname"), firstname},
        {QStringLiteral("Lastname"), lastname},
        {QStringLiteral("S3"), 0},
        {QStringLiteral("FirstConnection"), 1},
        {QStringLiteral("Country"), country},
        {QStringLiteral("Licenses"), null},
        {QStringLiteral("Gender"), null},
        {QStringLiteral("Company"), null},
        {QStringLiteral("Phone"), phone},
        {QStringLiteral("Address1"), null},
        {QStringLiteral("Address2"), null},
        {QStringLiteral("State"), null},
        {QStringLiteral("City"), null},
        {QStringLiteral("ZipCode"), null},
        {QStringLiteral("Language"), language()},
        {QStringLiteral("Soft"), deviceType()},
    };
    const APIHttpClient client(serviceBaseURL());
    client.postPath(
        QStringLiteral("users/"), body,
        [success = std::move(success)](const APIOperation& operation, const QByteArray& answer) {
            QV_LOG_DEBUG("succ %1", QString::fromUtf8(answer));
            const JSON json = responseJSON(operation);
            if (success)
                success(json, answerCode(json));
        },
        [failure = std::move(failure)](const APIOperation& operation, const Error& error) {
            QV_LOG_DEBUG("failure %1", error.description());
            if (failure)
                failure(responseJSON(operation, error), operation.statusCode);
        });
}

void APIClient::resetPasswordUsingParams(const QJsonObject& parameters, std::function<void()> success,
                                         StatusFailure failure)
{
    const APIHttpClient client(serviceBaseURL());
    client.postPath(
        QStringLiteral("users/password"), parameters,
        [success = std::move(success)](const APIOperation&, const QByteArray&) {
            QV_LOG_DEBUG("Password resetting success");
            if (success)
                success();
        },
        [failure = std::move(failure)](const APIOperation& operation, const Error& error) {
            if (failure)
                failure(responseJSON(operation, error), operation.statusCode);
        });
}

APIOperation APIClient::logoutWithToken(const QString& token, const QString& userId, const QString& licenseId,
                                        std::chrono::milliseconds answerWait)
{
    const APIHttpClient users(serviceBaseURL());
    Error error;
    const std::optional<QUrl> url = users.urlForPath(QStringLiteral("users/logout"), &error);
    if (!url) {
        APIOperation refused;
        refused.method = "POST";
        refused.finished = true;
        refused.error = error;
        return refused;
    }
    const QJsonObject body{
        {QStringLiteral("UserID"), userId},
        {QStringLiteral("LicenseID"), textOrNull(licenseId)},
        {QStringLiteral("Version"), version()},
        {QStringLiteral("DeviceName"), deviceName()},
        {QStringLiteral("DeviceType"), deviceType()},
        {QStringLiteral("Language"), APIHeaders::preferredLanguages().value(0)},
        {QStringLiteral("Soft"), soft()},
    };
    QNetworkRequest request(*url);
    request.setTransferTimeout(LogoutTimeoutMs);
    request.setRawHeader("Token", token.toUtf8());
    request.setRawHeader("Authorization", APIHeaders::authorization());
    // Without a type Qt would announce a form; the body is JSON.
    request.setRawHeader("Content-Type", "application/json");
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return NetworkQueue::startAndWait(
        "POST", *url, [request, bytes](QNetworkAccessManager& manager) { return manager.post(request, bytes); },
        int(std::clamp<qint64>(answerWait.count(), 0, LogoutTimeoutMs)));
}

APIClient::JSON APIClient::responseJSON(const APIOperation& operation, const Error& /*error*/)
{
    if (!operation.finished || operation.body.isEmpty())
        return std::nullopt;

    // The charset the answer names; else Latin-1 for text types and UTF-8 otherwise.
    const QByteArray contentType = operation.contentType.toLower();
    QByteArray charset;
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.startsWith("charset="))
            charset = trimmed.mid(8).replace('"', "");
    }
    if (charset.isEmpty())
        charset =
            contentType.trimmed().startsWith("text/") ? QByteArrayLiteral("ISO-8859-1") : QByteArrayLiteral("UTF-8");
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(operation.body);
    if (text.isEmpty() || text == u" ")
        return std::nullopt;

    // Wrapped in an array so that a plain value (a number, a text) parses too.
    QJsonParseError parseError;
    const QJsonDocument document =
        JsonText::read(QByteArrayLiteral("[") + text.toUtf8() + QByteArrayLiteral("\n]"), &parseError);
    if (parseError.error != QJsonParseError::NoError || document.array().size() != 1) {
        QV_LOG_ERROR("Unable to parse error : %1", text);
        return std::nullopt;
    }
    return document.array().at(0);
}

int APIClient::answerCode(const JSON& answer)
{
    if (!answer || !answer->isObject())
        return 0;
    const QJsonObject object = answer->toObject();
    QJsonValue code = object.value(QStringLiteral("Code"));
    if (code.isUndefined() || code.isNull())
        code = object.value(QStringLiteral("code"));
    if (code.isDouble()) {
        // A number beyond any int is no code the service gives.
        const double value = code.toDouble();
        return value >= double(std::numeric_limits<int>::min()) && value <= double(std::numeric_limits<int>::max())
                   ? static_cast<int>(value)
                   : 0;
    }
    if (code.isString())
        return code.toString().toInt();
    return 0;
}
