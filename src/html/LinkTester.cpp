#include "LinkTester.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

LinkTester::LinkTester(QObject* parent)
    : QObject(parent)
{
}

LinkTester::~LinkTester() = default;

LinkTester* LinkTester::shared()
{
    // Never destroyed: requests may still be running when the application object goes.
    static LinkTester* const tester = [] {
        auto* created = new LinkTester;
        if (QCoreApplication* app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return tester;
}

void LinkTester::setMaxConcurrentRequests(int count)
{
    m_maxConcurrent = qMax(1, count);
}

void LinkTester::test(const QUrl& url, Completion completion)
{
    Request request{url, std::move(completion)};
    if (QThread::currentThread() == thread()) {
        enqueue(std::move(request));
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, request = std::move(request)]() mutable { enqueue(std::move(request)); }, Qt::QueuedConnection);
}

void LinkTester::enqueue(Request request)
{
    m_pending.enqueue(std::move(request));
    startNext();
}

void LinkTester::startNext()
{
    while (m_active < m_maxConcurrent && !m_pending.isEmpty())
        start(m_pending.dequeue());
}

void LinkTester::start(Request request)
{
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || request.url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Nothing to request; still answer later, like every other outcome.
        QMetaObject::invokeMethod(
            this,
            [completion = std::move(request.completion)] {
                if (completion)
                    completion(-1);
            },
            Qt::QueuedConnection);
        return;
    }
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);

    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    networkRequest.setTransferTimeout(int(m_timeout.count()));
    QNetworkReply* reply = m_manager->get(networkRequest);
    ++m_active;

    // The transfer time-out only watches for silence; a page that trickles in is cut
    // off by this overall deadline.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(m_timeout);

    // Only the status matters: the page itself is dropped as it arrives.
    connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->readAll(); });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, completion = std::move(request.completion)] { finish(reply, completion); });
}

void LinkTester::finish(QNetworkReply* reply, const Completion& completion)
{
    int status = -1;
    const QVariant httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() == QNetworkReply::NoError && httpStatus.isValid()) {
        const int code = httpStatus.toInt();
        if (code >= 200 && code <= 299)
            status = code;
    }
    reply->deleteLater();
    --m_active;
    // Waiting requests take the free place before the completion can queue new ones.
    startNext();
    if (completion)
        completion(status);
}
