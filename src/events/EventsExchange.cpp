/*
 * Talks to the events store in two ways: an asynchronous GET of the item versions, answered on the
 * main thread, and a blocking PUT that streams an archive to disk. The constructor settles the
 * address and headers once, and request() turns them into a fresh request for either call. An
 * address that could not be built is kept as an error text, which both calls hand back without
 * sending anything.
 */
#include "EventsExchange.h"

#include "EventsStopSignal.h"

#include "api/APIHttpClient.h"
#include "core/AtomicFile.h"
#include "core/Dispatch.h"
#include "core/JsonText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

void setHeader(EventsExchange::Headers& headers, const QByteArray& name, const QByteArray& value)
{
    // Header names do not depend on case, so a default "content-type" is removed before
    // "Content-Type" is appended; otherwise the request would be given both.
    headers.removeIf([&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

// Checks of the stop signal while a download runs.
constexpr int StopCheckMs = 50;

} // namespace

EventsExchange::EventsExchange(const APIHttpClient& client, const QString& loginID, const QString& token,
                               const QString& accountID)
{
    Error error;
    m_url = client.urlForPath(
        QStringLiteral("eventstore/data/%1").arg(QString::fromUtf8(QUrl::toPercentEncoding(loginID))), &error);
    if (!m_url)
        m_addressError = error.description();
    m_headers = client.defaultHeaders();
    setHeader(m_headers, "Content-Type", "application/json");
    setHeader(m_headers, "token", token.toUtf8());
    setHeader(m_headers, "accountId", accountID.toUtf8());
}

EventsExchange::EventsExchange(std::optional<QUrl> url, Headers headers, QString addressError)
    : m_url(std::move(url))
    , m_headers(std::move(headers))
    , m_addressError(std::move(addressError))
{
}

// Needs m_url to be set: both callers test it first, as dereferencing an empty optional is
// undefined.
QNetworkRequest EventsExchange::request() const
{
    QNetworkRequest request(*m_url);
    request.setTransferTimeout(TimeoutMs);
    for (const auto& [name, value] : m_headers)
        request.setRawHeader(name, value);
    return request;
}

void EventsExchange::getAllVersions(Versions success, Failure failure) const
{
    if (!m_url) {
        // Even this immediate failure is posted to the main thread, so callers get their answer in
        // one place.
        runOnMainThreadAsync([failure = std::move(failure), error = m_addressError] {
            if (failure)
                failure(error);
        });
        return;
    }
    runOnMainThreadAsync([request = request(), success = std::move(success), failure = std::move(failure)] {
        // Created by the first call to run on the main thread, where every later use also happens,
        // and owned by the application object.
        static QNetworkAccessManager* network = new QNetworkAccessManager(QCoreApplication::instance());
        QNetworkReply* reply = network->get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, success, failure] {
            reply->deleteLater();
            // Without an HTTP answer the attribute is missing and reads as 0, which falls outside
            // 200 to 299.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
                if (failure)
                    failure(reply->errorString());
                return;
            }
            if (success)
                success(JsonText::read(reply->readAll()).object().toVariantMap(), status);
        });
    });
}

bool EventsExchange::download(const QByteArray& body, const QString& archivePath, const EventsStopSignal& stop,
                              const std::function<void(qint64)>& progress, QString* error) const
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!m_url)
        return fail(m_addressError);
    // Owner only, written whole or not at all: the writer checks every piece.
    AtomicFile::Writer file(archivePath, AtomicFile::Sync::ToDisk, AtomicFile::Access::OwnerOnly);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1: %2").arg(archivePath, file.errorString()));

    // A manager works in the thread it lives in, so each download has its own, served by the local
    // loop.
    QNetworkAccessManager network;
    QEventLoop loop;
    QNetworkReply* reply = network.sendCustomRequest(request(), "PUT", body);
    bool writeFailed = false;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        if (file.write(chunk) != chunk.size())
            writeFailed = true;
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 bytes, qint64) {
        if (progress)
            progress(bytes);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer stopCheck;
    // abort() makes the reply emit finished, which ends the loop, so a stop is noticed within
    // about one timer interval.
    QObject::connect(&stopCheck, &QTimer::timeout, &loop, [&] {
        if (stop.isRaised())
            reply->abort();
    });
    stopCheck.start(StopCheckMs);
    if (!reply->isFinished())
        loop.exec();
    stopCheck.stop();
    // Takes the bytes that arrived after the last readyRead.
    const QByteArray rest = reply->readAll();
    if (file.write(rest) != rest.size())
        writeFailed = true;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError networkError = reply->error();
    const QString networkErrorText = reply->errorString();
    delete reply;
    // Tested before the network error, since an aborted reply also reports one and the reason
    // would be lost.
    if (stop.isRaised())
        return fail(QStringLiteral("stopped"));
    if (networkError != QNetworkReply::NoError || status < 200 || status > 299)
        return fail(QStringLiteral("HTTP %1: %2").arg(status).arg(networkErrorText));
    // Only commit puts the file in place; each earlier return leaves it uncommitted.
    if (writeFailed || !file.commit())
        return fail(file.errorString());
    return true;
}
