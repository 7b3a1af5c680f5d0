#include "NetworkQueue.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

#include <future>
#include <memory>
#include <mutex>

namespace NetworkQueue {
namespace {

class Worker
{
public:
    Worker()
    {
        m_thread.setObjectName(QStringLiteral("API network"));
        m_context.moveToThread(&m_thread);
        m_thread.start();
    }

    // Ends the thread before the application object goes; the manager is made and
    // deleted on that thread.
    void stop()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { m_manager.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    void post(std::function<void(QNetworkAccessManager&)> task)
    {
        QMetaObject::invokeMethod(&m_context, [this, task = std::move(task)] {
            if (!m_manager) {
                m_manager = std::make_unique<QNetworkAccessManager>();
                // Each redirection is checked by start() before it is followed.
                m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
            }
            task(*m_manager);
        });
    }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

std::mutex workerMutex;
Worker* worker = nullptr;
bool workerStopped = false;

void stopWorker()
{
    std::lock_guard lock(workerMutex);
    workerStopped = true;
    if (worker) {
        worker->stop();
        delete worker;
        worker = nullptr;
    }
}

// None once the application is going: a thread started then would outlive the
// application object and run on what is being torn down.
Worker* workerInstance()
{
    std::lock_guard lock(workerMutex);
    if (!worker) {
        if (workerStopped || !QCoreApplication::instance() || QCoreApplication::closingDown())
            return nullptr;
        worker = new Worker;
        qAddPostRoutine(stopWorker);
    }
    return worker;
}

const char* const RefusedRedirectProperty = "tarvonelRefusedRedirect";

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

// Follows a redirection of the reply within the origin it was sent to; aborts the
// reply on any other. (The reply already names the new address when it asks.)
void checkRedirects(QNetworkReply* reply)
{
    const QUrl origin = reply->url();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin](const QUrl& location) {
        const QUrl target = origin.resolved(location);
        if (sameOrigin(origin, target)) {
            emit reply->redirectAllowed();
            return;
        }
        reply->setProperty(RefusedRedirectProperty, target);
        reply->abort();
    });
}

APIOperation operationOf(QNetworkReply* reply, const QByteArray& method, const QUrl& url)
{
    APIOperation operation;
    operation.method = method;
    operation.url = url;
    operation.finished = true;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    operation.statusCode = status.isValid() ? status.toInt() : 0;
    // An aborted reply (a refused redirection) is closed: nothing to read.
    if (reply->isOpen())
        operation.body = reply->readAll();
    operation.contentType = reply->rawHeader("Content-Type");
    if (const QVariant refused = reply->property(RefusedRedirectProperty); refused.isValid()) {
        operation.error =
            Error::withDescription(ErrorDomain, RefusedRedirect,
                                   QStringLiteral("The answer redirected to another address (%1): not followed")
                                       .arg(refused.toUrl().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
    } else if (reply->error() != QNetworkReply::NoError) {
        operation.error = Error::withDescription(QStringLiteral("QNetworkReply"), static_cast<int>(reply->error()),
                                                 reply->errorString());
    } else if (!operation.succeeded()) {
        operation.error = Error::withDescription(QStringLiteral("HTTP"), operation.statusCode,
                                                 QStringLiteral("HTTP status %1").arg(operation.statusCode));
    }
    return operation;
}

} // namespace

void start(const QByteArray& method, const QUrl& url, Start start, Done done)
{
    Worker* const queue = workerInstance();
    if (!queue) {
        APIOperation refused;
        refused.method = method;
        refused.url = url;
        refused.finished = true;
        refused.error = Error::withDescription(QStringLiteral("QNetworkReply"), QNetworkReply::OperationCanceledError,
                                               QStringLiteral("The application is closing"));
        return done(std::move(refused));
    }
    queue->post([method, url, start = std::move(start), done = std::move(done)](QNetworkAccessManager& manager) {
        QNetworkReply* reply = start(manager);
        checkRedirects(reply);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, method, url, done] {
            reply->deleteLater();
            done(operationOf(reply, method, url));
        });
    });
}

APIOperation startAndWait(const QByteArray& method, const QUrl& url, Start startReply, int timeoutMs)
{
    auto promise = std::make_shared<std::promise<APIOperation>>();
    std::future<APIOperation> future = promise->get_future();
    start(method, url, std::move(startReply),
          [promise](APIOperation operation) { promise->set_value(std::move(operation)); });
    if (future.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready) {
        try {
            return future.get();
        } catch (const std::future_error&) {
            // The queue stopped with the application before the request ended.
        }
    }
    APIOperation timedOut;
    timedOut.method = method;
    timedOut.url = url;
    timedOut.finished = true;
    timedOut.error = Error::withDescription(QStringLiteral("QNetworkReply"), QNetworkReply::TimeoutError,
                                            QStringLiteral("The request timed out"));
    return timedOut;
}

} // namespace NetworkQueue
