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
        QMetaObject::invokeMethod(&m_context, [this] { m_manager.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    void post(std::function<void(QNetworkAccessManager&)> task)
    {
        QMetaObject::invokeMethod(&m_context, [this, task = std::move(task)] {
            if (!m_manager)
                m_manager = std::make_unique<QNetworkAccessManager>();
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

void stopWorker()
{
    std::lock_guard lock(workerMutex);
    if (worker) {
        worker->stop();
        delete worker;
        worker = nullptr;
    }
}

Worker& sharedWorker()
{
    std::lock_guard lock(workerMutex);
    if (!worker) {
        worker = new Worker;
        qAddPostRoutine(stopWorker);
    }
    return *worker;
}

APIOperation operationOf(QNetworkReply* reply, const QByteArray& method, const QUrl& url)
{
    APIOperation operation;
    operation.method = method;
    operation.url = url;
    operation.finished = true;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    operation.statusCode = status.isValid() ? status.toInt() : 0;
    operation.body = reply->readAll();
    operation.contentType = reply->rawHeader("Content-Type");
    if (reply->error() != QNetworkReply::NoError) {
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
    sharedWorker().post([method, url, start = std::move(start), done = std::move(done)](QNetworkAccessManager& manager) {
        QNetworkReply* reply = start(manager);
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
    start(method, url, std::move(startReply), [promise](APIOperation operation) { promise->set_value(std::move(operation)); });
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
