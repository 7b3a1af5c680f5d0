#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

// An HTTP server on a free loopback port, on the test's main thread, that keeps
// every request and answers what the test set for its path (200 "{}" otherwise).
// The client under test runs its requests on its own thread, so waiting with
// waitUntil lets this server answer.
class RecordingServer : public QAbstractHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const
        {
            for (const auto& [key, value] : headers) {
                if (key.compare(name, Qt::CaseInsensitive) == 0)
                    return value;
            }
            return {};
        }
        bool hasHeader(const QByteArray& name) const
        {
            for (const auto& header : headers) {
                if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        }
    };

    RecordingServer() { m_port = listen(QHostAddress::LocalHost, 0); }

    quint16 port() const { return m_port; }
    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

    void answer(const QString& path, int status, const QByteArray& body,
                const QByteArray& contentType = QByteArrayLiteral("application/json"))
    {
        m_answers.insert(path, {status, body, contentType, {}});
    }

    // Answers the path with a redirection (status 3xx) to `location`, with an empty body.
    void redirect(const QString& path, int status, const QByteArray& location)
    {
        m_answers.insert(path, {status, {}, {}, location});
    }

    // Requests to the path are kept and never answered (a site that does not answer).
    void neverAnswer(const QString& path) { m_silentPaths.insert(path); }

    const QList<Request>& requests() const { return m_requests; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        static const QHash<QHttpServerRequest::Method, QByteArray> methods{
            {QHttpServerRequest::Method::Get, "GET"},
            {QHttpServerRequest::Method::Post, "POST"},
            {QHttpServerRequest::Method::Put, "PUT"},
            {QHttpServerRequest::Method::Delete, "DELETE"}};
        m_requests.append({methods.value(request.method(), "OTHER"), request.url().path(), request.query(),
                           request.headers(), request.body()});
        if (m_silentPaths.contains(request.url().path()))
            return true;
        const Answer answer = m_answers.value(request.url().path(), Answer{200, "{}", "application/json", {}});
        const auto status = static_cast<QHttpServerResponder::StatusCode>(answer.status);
        if (!answer.location.isEmpty())
            makeResponder(request, socket).write({{QByteArrayLiteral("Location"), answer.location}}, status);
        else
            makeResponder(request, socket).write(answer.body, answer.contentType, status);
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType;
        QByteArray location;
    };
    quint16 m_port = 0;
    QHash<QString, Answer> m_answers;
    QList<Request> m_requests;
    QSet<QString> m_silentPaths;
};
