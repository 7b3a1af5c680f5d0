/*
 * Runs one GET at a time and hands back its bytes, or an image decoded from them. fetch builds on
 * fetchBytes, which checks the address, starts the request and watches its size; fetch then
 * decodes on a background thread and returns to the main one. m_reply marks a running request, and
 * is already cleared while the picture is being decoded.
 */
#include "BoundedImageFetch.h"

#include "core/Dispatch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

BoundedImageFetch::BoundedImageFetch(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

bool BoundedImageFetch::isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

void BoundedImageFetch::fetchBytes(const QUrl& url, BytesDone done)
{
    auto finish = [done = std::move(done)](const QByteArray& bytes, int status, const QString& error) {
        if (done)
            done(bytes, status, error);
    };
    if (!isFetchable(url)) {
        // Refusals wait for the event loop, so the callback does not run inside the caller's own
        // fetchBytes call.
        QTimer::singleShot(0, this, [finish] { finish({}, 0, QStringLiteral("only http and https addresses")); });
        return;
    }
    if (isRunning()) {
        QTimer::singleShot(0, this, [finish] { finish({}, 0, QStringLiteral("a request is already running")); });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    // Shared by both lambdas below, which outlive this call.
    auto overLimit = std::make_shared<bool>(false);
    const qint64 limit = m_maxBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, overLimit, limit](qint64 received, qint64 total) {
        // total is -1 while the length is unknown, so then only the received count can pass the
        // limit. The flag is set before abort because abort itself emits finished, whose handler
        // reads it.
        if (received > limit || total > limit) {
            *overLimit = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, overLimit, finish] {
        reply->deleteLater();
        // Cleared before the callback, which can therefore start the next request at once.
        m_reply.clear();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*overLimit) {
            finish({}, status, QStringLiteral("the answer is over the size limit"));
            return;
        }
        // Read before the error test so that the body of a failed answer, such as a 404, still
        // reaches the caller.
        const QByteArray bytes = reply->readAll();
        if (reply->error() != QNetworkReply::NoError) {
            finish(bytes, status, reply->errorString());
            return;
        }
        if (bytes.size() > m_maxBytes) {
            finish({}, status, QStringLiteral("the answer is over the size limit"));
            return;
        }
        finish(bytes, status, {});
    });
}

void BoundedImageFetch::fetch(const QUrl& url, Done done)
{
    QPointer<BoundedImageFetch> self(this);
    fetchBytes(url, [self, done = std::move(done)](const QByteArray& bytes, int, const QString& error) {
        if (!error.isEmpty()) {
            done(QImage(), error);
            return;
        }
        // Decoding a large picture takes long: the pool does it, the GUI thread gets it back.
        runInBackground([self, bytes, done] {
            const QImage image = QImage::fromData(bytes);
            // If the fetcher is destroyed during decoding, the result is dropped and done is not
            // called.
            runOnMainThreadAsync([self, image, done] {
                if (!self)
                    return;
                done(image, image.isNull() ? QStringLiteral("the answer is not an image") : QString());
            });
        });
    });
}
