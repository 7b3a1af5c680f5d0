/*
 * Runs HTTP requests on one worker thread and turns each ended reply into an APIOperation. start()
 * posts a task to the worker, where the caller's function makes the reply. The reply's signal
 * handlers share one Received record, which takes the body piece by piece, and the finished
 * handler gives the result of operationOf to done. A broken limit is marked first and the reply
 * aborted second, so that the true cause can be named. startAndWait() wraps the same path in a
 * promise. The worker is made at the first request and stopped when the application object is
 * destroyed.
 */
#include "NetworkQueue.h"

#include "core/AtomicFile.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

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
        // Blocks until the worker thread has deleted the manager, together with the replies it
        // owns. This must come before quit(), as the call needs a running event loop.
        QMetaObject::invokeMethod(
            &m_context, [this] { m_manager.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    void post(std::function<void(QNetworkAccessManager&)> task)
    {
        // Queued when called from another thread, but run at once when the caller is already on
        // the network thread, as when a done callback starts the next request.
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
    // Declared before the context, so it is destroyed after it.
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
        // Qt calls the routine from the application object's destructor. It is registered once,
        // with the only worker ever made.
        qAddPostRoutine(stopWorker);
    }
    return worker;
}

const char* const RefusedRedirectProperty = "tarvonelRefusedRedirect";

// Scheme and host are compared without regard to case. A step from http to https on the same host
// counts as another origin.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

// Follows a redirection of the reply within the origin it was sent to; aborts the
// reply on any other. (The reply already names the new address when it asks.)
void checkRedirects(QNetworkReply* reply)
{
    // Taken once, before any redirection, so every later step of a chain is compared with the
    // first address and not with the previous one.
    const QUrl origin = reply->url();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin](const QUrl& location) {
        const QUrl target = origin.resolved(location);
        if (sameOrigin(origin, target)) {
            emit reply->redirectAllowed();
            return;
        }
        // Set before abort(), which can emit finished before it returns; operationOf reads this
        // property to tell the refusal from an ordinary cancellation.
        reply->setProperty(RefusedRedirectProperty, target);
        reply->abort();
    });
}

bool hasSuccessStatus(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

// What a reply brought so far, taken from it as it arrives so that it is held once.
struct Received
{
    explicit Received(Answer bound)
        : answer(std::move(bound))
    {
    }

    Answer answer;
    QByteArray body;
    qint64 bytes = 0;
    std::unique_ptr<AtomicFile::Writer> file;
    bool tooLarge = false;
    bool tooSlow = false;
    QString notStored;

    // The status decides too: a 404 answer to a download is held in the body, and the target file
    // is not touched.
    bool toFile(QNetworkReply* reply) const { return !answer.file.isEmpty() && hasSuccessStatus(reply); }

    // Opens the file at the first need. After a failed open the writer still exists and a second
    // call would return true, so callers test notStored first.
    bool openFile()
    {
        if (file)
            return true;
        file = std::make_unique<AtomicFile::Writer>(answer.file);
        if (file->open(QIODevice::WriteOnly))
            return true;
        notStored = file->errorString();
        return false;
    }

    // Announced before the body: a length beyond the bound is refused unread.
    void announced(QNetworkReply* reply)
    {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid())
            return;
        const qint64 expected = length.toLongLong();
        // A length equal to the bound is still accepted. Without an announced length, read() alone
        // keeps the bound.
        if (expected > answer.maxBytes) {
            tooLarge = true;
            reply->abort();
        } else if (!toFile(reply) && expected > body.capacity()) {
            // Reserves the whole length once, so the body need not be moved again and again as it
            // grows.
            body.reserve(expected);
        }
    }

    void read(QNetworkReply* reply)
    {
        // After an abort or a failed write nothing more is taken; operationOf also calls this at
        // the end, when the reply may be closed.
        if (tooLarge || !notStored.isEmpty() || !reply->isOpen())
            return;
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
        // Tested before the bytes are taken. With the JSON bound of 8388608, 8388000 bytes held
        // and 1000 waiting make 8389000, so the answer is cut off.
        if (bytes + available > answer.maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (toFile(reply)) {
            const QByteArray piece = reply->read(available);
            bytes += piece.size();
            if (!openFile() || file->write(piece) != piece.size()) {
                if (notStored.isEmpty())
                    notStored = file->errorString();
                reply->abort();
            }
            return;
        }
        // Straight into the body, with no copy of the piece.
        const qsizetype before = body.size();
        body.resize(before + available);
        const qint64 got = reply->read(body.data() + before, available);
        // Trims the body to what was really read; a failed read gives -1 and so adds nothing.
        body.resize(before + std::max<qint64>(got, 0));
        bytes += std::max<qint64>(got, 0);
    }

    // The end of a successful download: the file in place of the old one.
    void commit(QNetworkReply* reply)
    {
        if (!toFile(reply) || tooLarge || !notStored.isEmpty() || reply->error() != QNetworkReply::NoError)
            return;
        QString why;
        // Opened here when the body was empty and read() never did so: an empty successful answer
        // still becomes a file.
        if (!openFile() || !file->commit(&why))
            notStored = why.isEmpty() ? file->errorString() : why;
    }
};

QString megabytes(qint64 bytes)
{
    // A whole number of MiB is shown without decimals, any other with one: 8388608 gives "8",
    // 1572864 gives "1.5".
    return QString::number(double(bytes) / (1024 * 1024), 'f', bytes % (1024 * 1024) ? 1 : 0);
}

// Takes the last bytes, then commits the file, then settles on one error. The marks in the record
// and the refused redirect are tested before the reply's own error, because an abort leaves just a
// cancellation there. The first cause that applies wins.
APIOperation operationOf(QNetworkReply* reply, Received& received, const QByteArray& method, const QUrl& url)
{
    // An aborted reply is closed: nothing left to read.
    received.read(reply);
    received.commit(reply);
    APIOperation operation;
    operation.method = method;
    operation.url = url;
    operation.finished = true;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    operation.statusCode = status.isValid() ? status.toInt() : 0;
    operation.contentType = reply->rawHeader("Content-Type");
    // This form goes into the error texts, so user info and query are left out; operation.url
    // keeps the full address.
    const QString shownURL = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    if (received.tooSlow) {
        // Nor is an answer that never ends: no answer came, as after a silence.
        operation.statusCode = 0;
        operation.error =
            Error::withDescription(ErrorDomain, AnswerTooSlow,
                                   QStringLiteral("The answer of %1 took longer than %2 s to come whole: abandoned")
                                       .arg(shownURL)
                                       .arg(received.answer.effectiveWholeTimeMs() / 1000.0));
        return operation;
    }
    if (received.tooLarge) {
        // Part of an answer is no answer: nothing of it is handed on.
        operation.error =
            Error::withDescription(ErrorDomain, AnswerTooLarge,
                                   QStringLiteral("The answer of %1 is larger than the %2 MiB it may be: refused")
                                       .arg(shownURL, megabytes(received.answer.maxBytes)));
        return operation;
    }
    operation.body = std::move(received.body);
    if (const QVariant refused = reply->property(RefusedRedirectProperty); refused.isValid()) {
        operation.error =
            Error::withDescription(ErrorDomain, RefusedRedirect,
                                   QStringLiteral("The answer redirected to another address (%1): not followed")
                                       .arg(refused.toUrl().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
    } else if (!received.notStored.isEmpty()) {
        operation.error = Error::withDescription(ErrorDomain, AnswerNotStored,
                                                 QStringLiteral("The answer of %1 could not be written to %2: %3")
                                                     .arg(shownURL, received.answer.file, received.notStored));
    } else if (reply->error() != QNetworkReply::NoError) {
        operation.error = Error::withDescription(QStringLiteral("QNetworkReply"), static_cast<int>(reply->error()),
                                                 reply->errorString());
    } else if (!operation.succeeded()) {
        // Reached when Qt sees no error but the status lies outside 200–299, as with 304.
        operation.error = Error::withDescription(QStringLiteral("HTTP"), operation.statusCode,
                                                 QStringLiteral("HTTP status %1").arg(operation.statusCode));
    }
    return operation;
}

} // namespace

void start(const QByteArray& method, const QUrl& url, Start start, Done done, Answer answer)
{
    Worker* const queue = workerInstance();
    // Here done runs on the caller's own thread, before start() returns, and the start function is
    // never called.
    if (!queue) {
        APIOperation refused;
        refused.method = method;
        refused.url = url;
        refused.finished = true;
        refused.error = Error::withDescription(QStringLiteral("QNetworkReply"), QNetworkReply::OperationCanceledError,
                                               QStringLiteral("The application is closing"));
        return done(std::move(refused));
    }
    queue->post([method, url, start = std::move(start), done = std::move(done),
                 answer = std::move(answer)](QNetworkAccessManager& manager) {
        QNetworkReply* reply = start(manager);
        checkRedirects(reply);
        // Owned by the handlers together, so it lives as long as the reply's connections do.
        auto received = std::make_shared<Received>(answer);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                         [reply, received] { received->announced(reply); });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, received] { received->read(reply); });
        // With the default choice a JSON answer gets 90000 ms; an answer to a file gets 0, and no
        // timer is made.
        if (const int whole = received->answer.effectiveWholeTimeMs(); whole > 0) {
            // Parented to the reply: it goes when the reply ends.
            auto* limit = new QTimer(reply);
            limit->setSingleShot(true);
            QObject::connect(limit, &QTimer::timeout, reply, [reply, received] {
                // The finished reply lives on until deleteLater takes effect; a timer firing in
                // between must not mark it as too slow.
                if (reply->isFinished())
                    return;
                received->tooSlow = true;
                reply->abort();
            });
            limit->start(whole);
        }
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, received, method, url, done] {
            // Deletion waits for the event loop, since this runs inside the reply's own signal and
            // operationOf still reads from it.
            reply->deleteLater();
            done(operationOf(reply, *received, method, url));
        });
    });
}

APIOperation startAndWait(const QByteArray& method, const QUrl& url, Start startReply, int timeoutMs, Answer answer)
{
    // Shared because a std::function must be copyable, and because the request may outlast the
    // wait: a late answer then fills a promise that nobody reads.
    auto promise = std::make_shared<std::promise<APIOperation>>();
    std::future<APIOperation> future = promise->get_future();
    start(
        method, url, std::move(startReply),
        [promise](APIOperation operation) { promise->set_value(std::move(operation)); }, std::move(answer));
    // The wait ending does not abort the request, which goes on under its own limits. On the
    // network thread this would block the very loop that has to deliver the answer.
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
