#pragma once

#include "APIOperation.h"
#include "NetworkQueue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class QHttpMultiPart;

// An HTTP client bound to one base address: JSON request bodies, the default headers
// (Basic authorization, languages, user agent) on every request, and the raw answer
// handed back. Requests run on the network queue; the callbacks run on the main thread.
//
// The base address must be https, or plain http on a loopback address only: the
// requests carry the API credential and session tokens. A client on any other address
// sends nothing and fails every request at once with its error (status 0).
class APIHttpClient
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Success = std::function<void(const APIOperation& operation, const QByteArray& body)>;
    using Failure = std::function<void(const APIOperation& operation, const Error& error)>;
    using BodyBuilder = std::function<void(QHttpMultiPart& body)>;

    // A request ready to be sent.
    struct Request
    {
        QByteArray method;
        QNetworkRequest request;
        QByteArray body;
    };

    static constexpr int DefaultTimeoutMs = 60'000;
    static constexpr int MultipartTimeoutMs = 900'000;
    static inline const QString ErrorDomain = QStringLiteral("APIHttpClient");
    enum ErrorCode
    {
        RefusedAddress = 1,
        UnsafePath = 2
    };

    // The base address, with "/" added to a path that lacks it.
    explicit APIHttpClient(const QString& baseURL);

    const QUrl& baseURL() const { return m_baseURL; }
    // Why the base address was refused; no error when it is usable.
    const Error& baseURLError() const { return m_baseURLError; }

    // Replaces a default header of the same name (names compare without case).
    void setDefaultHeader(const QByteArray& name, const QByteArray& value);
    QByteArray defaultHeader(const QByteArray& name) const;
    const Headers& defaultHeaders() const { return m_defaultHeaders; }

    // GET with the parameters in the query; each of `headers` replaces the default
    // header of the same name for this request.
    void getPath(const QString& path, const QVariantMap& parameters, const Headers& headers, Success success,
                 Failure failure, NetworkQueue::Answer answer = {}) const;
    void getPath(const QString& path, const QVariantMap& parameters, Success success, Failure failure) const
    {
        getPath(path, parameters, {}, std::move(success), std::move(failure));
    }
    // POST with the parameters as a JSON body; with `compress`, the body is gzipped
    // (see gzipRequestWitPath).
    void postPath(const QString& path, const QJsonObject& parameters, Success success, Failure failure,
                  bool compress = false) const;
    // The same uncompressed, each of `headers` replacing the default header of the same
    // name for this request.
    void postPath(const QString& path, const QJsonObject& parameters, const Headers& headers, Success success,
                  Failure failure) const;
    // A POST carrying the default headers; with parameters, their compact JSON in a
    // gzip stream with "Content-Encoding: gzip".
    Request gzipRequestWitPath(const QString& path, const std::optional<QJsonObject>& parameters) const;
    // POST of a multipart/form-data body: one text part per parameter, then the parts
    // the builder adds. Time-out 900 s; the upload progress is logged.
    void multipartPath(const QString& path, const QVariantMap& parameters, BodyBuilder builder, Success success,
                       Failure failure) const;

    // Sends a prepared request (time-out 60 s unless the request sets one). The answer is
    // bounded as a JSON answer unless `answer` says otherwise (a download's file and
    // bound).
    void enqueue(const Request& request, Success success, Failure failure, NetworkQueue::Answer answer = {}) const;

    // The address of a path below the base; none (with the error) for a path that
    // would leave the base's host.
    std::optional<QUrl> urlForPath(const QString& path, Error* error) const;

    // Https, or http on a loopback address ("localhost", 127.0.0.0/8, ::1); the
    // address with a path ending in "/".
    static std::optional<QUrl> checkedBaseURL(const QString& text, Error* error);

private:
    QNetworkRequest makeRequest(const QUrl& url, const Headers& headers) const;
    void failAtOnce(const QByteArray& method, const QUrl& url, const Error& error, Failure failure) const;

    QUrl m_baseURL;
    Error m_baseURLError;
    Headers m_defaultHeaders;
};
