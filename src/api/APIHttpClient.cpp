#include "APIHttpClient.h"

#include "APIHeaders.h"
#include "NetworkQueue.h"
#include "ServiceFailure.h"

#include "core/Dispatch.h"
#include "core/Gzip.h"
#include "core/Log.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

const QByteArray JSONContentType = QByteArrayLiteral("application/json; charset=utf-8");

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Delivers the end of a request on the main thread, to the callback it calls for. A
// request made with a session's token that the service no longer knows tells the
// application too, which asks the person to sign in again.
NetworkQueue::Done deliver(APIHttpClient::Success success, APIHttpClient::Failure failure,
                           const QByteArray& sessionToken = {})
{
    return [success = std::move(success), failure = std::move(failure), sessionToken](APIOperation operation) {
        runOnMainThreadAsync([success, failure, sessionToken, operation = std::move(operation)] {
            if (operation.succeeded()) {
                if (success)
                    success(operation, operation.body);
                return;
            }
            if (failure)
                failure(operation, operation.error);
            if (!sessionToken.isEmpty() && ServiceFailure::of(operation).cause() == ServiceFailure::Cause::SessionEnded)
                ServiceFailure::tellSessionEnded(QString::fromUtf8(sessionToken));
        });
    };
}

QByteArray sessionTokenOf(const QNetworkRequest& request)
{
    return request.rawHeader("token");
}

} // namespace

APIHttpClient::APIHttpClient(const QString& baseURL)
{
    if (std::optional<QUrl> url = checkedBaseURL(baseURL, &m_baseURLError))
        m_baseURL = *url;
    m_defaultHeaders = {
        {QByteArrayLiteral("Authorization"), APIHeaders::authorization()},
        {QByteArrayLiteral("Accept-Language"), APIHeaders::acceptLanguage(APIHeaders::preferredLanguages())},
        {QByteArrayLiteral("User-Agent"), APIHeaders::userAgent()},
    };
}

std::optional<QUrl> APIHttpClient::checkedBaseURL(const QString& text, Error* error)
{
    QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool acceptable = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
                            (scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host())));
    if (!acceptable) {
        if (error) {
            *error = Error::withDescription(
                ErrorDomain, RefusedAddress,
                QStringLiteral(
                    "The service address \"%1\" is refused: only https, or http on this computer, is accepted")
                    .arg(text));
        }
        return std::nullopt;
    }
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

void APIHttpClient::setDefaultHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : m_defaultHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    m_defaultHeaders.append({name, value});
}

QByteArray APIHttpClient::defaultHeader(const QByteArray& name) const
{
    for (const auto& header : m_defaultHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

std::optional<QUrl> APIHttpClient::urlForPath(const QString& path, Error* error) const
{
    if (!m_baseURLError.isNull()) {
        if (error)
            *error = m_baseURLError;
        return std::nullopt;
    }
    const QUrl url = m_baseURL.resolved(QUrl(path));
    // A path is resolved below the base; one that names another host or scheme
    // would carry the credentials elsewhere.
    if (url.scheme() != m_baseURL.scheme() || url.host() != m_baseURL.host() || url.port() != m_baseURL.port()) {
        if (error)
            *error = Error::withDescription(ErrorDomain, UnsafePath,
                                            QStringLiteral("The path \"%1\" leaves the service address").arg(path));
        return std::nullopt;
    }
    return url;
}

QNetworkRequest APIHttpClient::makeRequest(const QUrl& url, const Headers& headers) const
{
    QNetworkRequest request(url);
    request.setTransferTimeout(DefaultTimeoutMs);
    for (const auto& [name, value] : m_defaultHeaders)
        request.setRawHeader(name, value);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}

void APIHttpClient::failAtOnce(const QByteArray& method, const QUrl& url, const Error& error, Failure failure) const
{
    APIOperation operation;
    operation.method = method;
    operation.url = url;
    operation.finished = true;
    operation.error = error;
    QV_LOG_ERROR("%1 %2: %3", QString::fromLatin1(method), url.toString(), error);
    deliver(nullptr, std::move(failure))(std::move(operation));
}

void APIHttpClient::getPath(const QString& path, const QVariantMap& parameters, const Headers& headers, Success success,
                            Failure failure, NetworkQueue::Answer answer) const
{
    Error error;
    std::optional<QUrl> url = urlForPath(path, &error);
    if (!url)
        return failAtOnce("GET", m_baseURL, error, std::move(failure));
    if (!parameters.isEmpty()) {
        QUrlQuery query(*url);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            query.addQueryItem(it.key(), it.value().toString());
        url->setQuery(query);
    }
    enqueue({"GET", makeRequest(*url, headers), {}}, std::move(success), std::move(failure), std::move(answer));
}

void APIHttpClient::postPath(const QString& path, const QJsonObject& parameters, Success success, Failure failure,
                             bool compress) const
{
    if (compress)
        return enqueue(gzipRequestWitPath(path, parameters), std::move(success), std::move(failure));
    Error error;
    const std::optional<QUrl> url = urlForPath(path, &error);
    if (!url)
        return failAtOnce("POST", m_baseURL, error, std::move(failure));
    QNetworkRequest request = makeRequest(*url, {});
    request.setRawHeader("Content-Type", JSONContentType);
    enqueue({"POST", request, QJsonDocument(parameters).toJson(QJsonDocument::Compact)}, std::move(success),
            std::move(failure));
}

void APIHttpClient::postPath(const QString& path, const QJsonObject& parameters, const Headers& headers,
                             Success success, Failure failure) const
{
    Error error;
    const std::optional<QUrl> url = urlForPath(path, &error);
    if (!url)
        return failAtOnce("POST", m_baseURL, error, std::move(failure));
    QNetworkRequest request = makeRequest(*url, headers);
    request.setRawHeader("Content-Type", JSONContentType);
    enqueue({"POST", request, QJsonDocument(parameters).toJson(QJsonDocument::Compact)}, std::move(success),
            std::move(failure));
}

APIHttpClient::Request APIHttpClient::gzipRequestWitPath(const QString& path,
                                                         const std::optional<QJsonObject>& parameters) const
{
    Error error;
    const QUrl url = urlForPath(path, &error).value_or(QUrl());
    Request prepared{"POST", makeRequest(url, {}), {}};
    if (parameters) {
        prepared.request.setRawHeader("Content-Type", JSONContentType);
        prepared.request.setRawHeader("Content-Encoding", "gzip");
        prepared.body = Gzip::compress(QJsonDocument(*parameters).toJson(QJsonDocument::Compact));
    }
    return prepared;
}

void APIHttpClient::multipartPath(const QString& path, const QVariantMap& parameters, BodyBuilder builder,
                                  Success success, Failure failure) const
{
    Error error;
    const std::optional<QUrl> url = urlForPath(path, &error);
    if (!url)
        return failAtOnce("POST", m_baseURL, error, std::move(failure));
    QNetworkRequest request = makeRequest(*url, {});
    request.setTransferTimeout(MultipartTimeoutMs);
    NetworkQueue::start(
        "POST", *url,
        [request, parameters, builder = std::move(builder)](QNetworkAccessManager& manager) {
            auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
                QHttpPart part;
                part.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
                part.setBody(it.value().toString().toUtf8());
                body->append(part);
            }
            if (builder)
                builder(*body);
            QNetworkReply* reply = manager.post(request, body);
            body->setParent(reply);
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                             [](qint64 sent, qint64 total) { QV_LOG_DEBUG("Wrote %1/%2", sent, total); });
            return reply;
        },
        deliver(std::move(success), std::move(failure), sessionTokenOf(request)),
        // An upload takes the time its size needs; the silence limit still holds.
        NetworkQueue::Answer{NetworkQueue::JSONAnswerLimit, {}, NetworkQueue::NoAnswerTimeLimit});
}

void APIHttpClient::enqueue(const Request& request, Success success, Failure failure, NetworkQueue::Answer answer) const
{
    if (!request.request.url().isValid()) {
        Error error = m_baseURLError;
        if (error.isNull())
            error = Error::withDescription(ErrorDomain, UnsafePath, QStringLiteral("No address for the request"));
        return failAtOnce(request.method, m_baseURL, error, std::move(failure));
    }
    NetworkQueue::start(
        request.method, request.request.url(),
        [request](QNetworkAccessManager& manager) {
            return manager.sendCustomRequest(request.request, request.method, request.body);
        },
        deliver(std::move(success), std::move(failure), sessionTokenOf(request.request)), std::move(answer));
}
