/*
 * Fetches photos over HTTP and hands them back as images. A thumbnail request first tries its
 * cache file on the worker pool and joins the download queue when there is no usable file; a
 * full-size photo goes straight to the queue. Queued entries move to the network as slots come
 * free, and the received bytes go to the pool for decoding. The queue and the running count have
 * no lock because they are touched on the object's own thread, to which pool tasks return through
 * queued calls.
 */
#include "PhotoLibraryImages.h"

#include "PhotoLibraryNetwork.h"

#include "core/Log.h"
#include "graphics/ImageData.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace {

constexpr int DownloadTimeoutMs = 60'000;

// The data kept for a photo: encoded by the type of its name; the downloaded bytes
// themselves when they already are of that type (no second encoding).
QByteArray cacheData(const QByteArray& downloaded, const QImage& image, const QString& name)
{
    // The leading bytes must agree with the name: "Beach.JPG" holding JPEG data is kept as it
    // came, while the same name holding PNG data goes through ImageData from the decoded image.
    const QString extension = QFileInfo(name).suffix().toLower();
    const bool jpeg = extension == u"jpg" || extension == u"jpeg";
    if ((jpeg && downloaded.startsWith("\xFF\xD8\xFF")) ||
        (extension == u"png" && downloaded.startsWith("\x89PNG\r\n\x1A\n")))
        return downloaded;
    return ImageData::correctImageDataFromName(image, name);
}

} // namespace

PhotoLibraryImages::PhotoLibraryImages(const QString& imageDomain, const QString& cacheRoot, QObject* parent)
    : QObject(parent)
    , m_imageDomain(imageDomain)
    , m_cache(cacheRoot)
    , m_network(new QNetworkAccessManager(this))
{
    m_work.setMaxThreadCount(ParallelDownloads);
}

PhotoLibraryImages::~PhotoLibraryImages()
{
    m_waiting.clear();
    // The pool's tasks post their results to this object: they end first, and what
    // they posted goes with it.
    m_work.waitForDone();
}

QImage PhotoLibraryImages::thumbnailOf(const QImage& image)
{
    // Small images are not enlarged: 150 × 100 comes back unchanged, while 800 × 600 becomes 200 ×
    // 150. A null image passes through, which is how a failed decode reaches the callback.
    if (image.isNull() || (image.width() <= ThumbnailSide && image.height() <= ThumbnailSide))
        return image;
    return image.scaled(ThumbnailSide, ThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PhotoLibraryImages::deliver(const Done& done, const QImage& image)
{
    // Queued even when called on the main thread, so a callback does not run inside the load call
    // that caused it.
    QMetaObject::invokeMethod(
        this,
        [done, image] {
            if (done)
                done(image);
        },
        Qt::QueuedConnection);
}

void PhotoLibraryImages::loadThumbnail(const PhotoLibraryElement::Ptr& element, Done done)
{
    if (!element || !element->url)
        return;
    const std::optional<QString> path = m_cache.pathForItem(*element);
    // Without a cache path the photo is still downloaded; the empty path then keeps it from being
    // written.
    if (!path || !QFileInfo::exists(*path))
        return enqueue({element, path.value_or(QString()), true, std::move(done)});
    m_work.start([this, element, path = *path, done = std::move(done)] {
        const std::optional<QByteArray> data = m_cache.read(path);
        if (!data) {
            // Damaged and removed: fetched again.
            QMetaObject::invokeMethod(
                this,
                [this, element, path, done] {
                    enqueue({element, path, true, done});
                },
                Qt::QueuedConnection);
            return;
        }
        // The cache holds the photo unscaled, so the thumbnail is made anew on each load.
        deliver(done, thumbnailOf(QImage::fromData(*data)));
    });
}

void PhotoLibraryImages::loadPhoto(const PhotoLibraryElement::Ptr& element, Done done)
{
    if (!element || !element->url) {
        deliver(done, QImage());
        return;
    }
    enqueue({element, QString(), false, std::move(done)});
}

void PhotoLibraryImages::enqueue(Download download)
{
    m_waiting.push_back(std::move(download));
    startDownloads();
}

void PhotoLibraryImages::startDownloads()
{
    while (m_running < ParallelDownloads && !m_waiting.empty()) {
        Download download = std::move(m_waiting.front());
        m_waiting.pop_front();
        QNetworkRequest request(PhotoLibraryNetwork::photoURL(*download.element, m_imageDomain));
        request.setTransferTimeout(DownloadTimeoutMs);
        QNetworkReply* reply = m_network->get(request);
        ++m_running;
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, download = std::move(download)] { downloaded(reply, download); });
    }
}

void PhotoLibraryImages::downloaded(QNetworkReply* reply, Download download)
{
    reply->deleteLater();
    // The slot is given back before the result is examined, so a failed download also lets the
    // next one start, and decoding does not hold up the network.
    --m_running;
    startDownloads();
    // Without an HTTP answer the attribute is empty and converts to 0, which counts as a failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        QV_LOG_DEBUG("[LIBRARY] %1 could not be loaded: %2", reply->url().toString(), reply->errorString());
        return deliver(download.done, QImage());
    }
    // The bytes are read here, while the reply still exists and on its own thread; the task gets
    // just the copy.
    m_work.start([this, bytes = reply->readAll(), download = std::move(download)] {
        const QImage image = QImage::fromData(bytes);
        if (!download.thumbnail)
            return deliver(download.done, image);
        // A photo that does not decode is not kept.
        if (!image.isNull() && !download.cachePath.isEmpty()) {
            const QByteArray data = cacheData(bytes, image, download.element->name);
            if (!data.isEmpty())
                m_cache.write(download.cachePath, data);
        }
        deliver(download.done, thumbnailOf(image));
    });
}
