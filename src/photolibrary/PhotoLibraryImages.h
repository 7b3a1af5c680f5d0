#pragma once

#include "PhotoLibraryCache.h"
#include "PhotoLibraryElement.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <deque>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The photo library's images: thumbnails through the encrypted cache, and the chosen
// photo at its own size. At most four downloads run at once; decoding, scaling,
// sealing and writing run on a pool of their own, never on the main thread. Made and
// used on the main thread; the callbacks come back there. Destroying it drops what is
// still pending.
class PhotoLibraryImages : public QObject
{
    Q_OBJECT

public:
    static constexpr int ParallelDownloads = 4;
    static constexpr int ThumbnailSide = 200;

    // A null image when the photo could not be had (no answer, not an image).
    using Done = std::function<void(const QImage& image)>;

    // imageDomain: the account's default image domain; cacheRoot: the data root's
    // "Cache" folder.
    PhotoLibraryImages(const QString& imageDomain, const QString& cacheRoot, QObject* parent = nullptr);
    ~PhotoLibraryImages() override;

    const PhotoLibraryCache& cache() const { return m_cache; }

    // The element's thumbnail, at most 200 × 200: from the cache when it holds the
    // element, else downloaded and cached. Nothing happens (done is not called) for an
    // element without a url.
    void loadThumbnail(const PhotoLibraryElement::Ptr& element, Done done);
    // The element's photo at its own size, downloaded (the cache is not used).
    void loadPhoto(const PhotoLibraryElement::Ptr& element, Done done);

    // The thumbnail of a decoded image.
    static QImage thumbnailOf(const QImage& image);

private:
    struct Download
    {
        PhotoLibraryElement::Ptr element;
        // Where the thumbnail is kept; empty: not kept.
        QString cachePath;
        // false: the chosen photo, at its own size.
        bool thumbnail = true;
        Done done;
    };

    void enqueue(Download download);
    void startDownloads();
    void downloaded(QNetworkReply* reply, Download download);
    void deliver(const Done& done, const QImage& image);

    QString m_imageDomain;
    PhotoLibraryCache m_cache;
    QNetworkAccessManager* m_network;
    QThreadPool m_work;
    std::deque<Download> m_waiting;
    int m_running = 0;
};
