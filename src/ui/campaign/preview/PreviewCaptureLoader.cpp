#include "PreviewCaptureLoader.h"

#include "api/APIOperation.h"
#include "core/Log.h"
#include "graphics/ImageEdition.h"
#include "sending/preview/PVWNetwork.h"

#include <QBuffer>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <cstdio>
#include <mutex>

struct PreviewCaptureLoader::Shared
{
    QThreadPool pool;
    std::mutex mutex;
    // Cleared by the loader's destructor: later results go nowhere.
    QObject* context = nullptr;

    // Runs `work` on the pool unless the loader is gone.
    void run(std::function<void()> work)
    {
        std::lock_guard lock(mutex);
        if (context)
            pool.start(std::move(work));
    }
    // Hands `report` to the GUI thread unless the loader is gone.
    void report(std::function<void()> report)
    {
        std::lock_guard lock(mutex);
        if (context)
            QMetaObject::invokeMethod(context, std::move(report), Qt::QueuedConnection);
    }
};

PreviewCaptureLoader::PreviewCaptureLoader(QObject* parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    m_shared->pool.setMaxThreadCount(MaxWorkers);
    m_shared->context = this;
}

PreviewCaptureLoader::~PreviewCaptureLoader()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->context = nullptr;
    }
    m_shared->pool.clear();
    m_shared->pool.waitForDone();
}

namespace {

// Written under a name of its own, then renamed: a reader never finds half a file. Not
// synced to the disk: a sync per file cost a run's workers more than their decoding, and
// a capture a power cut loses shows as missing until the next run makes it again.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    const QString partial = path + QStringLiteral(".part");
    QFile file(partial);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) &&
                   file.write(bytes) == bytes.size();
    file.close();
    written = written && file.error() == QFileDevice::NoError &&
              std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) == 0;
    if (!written)
        QFile::remove(partial);
    return written;
}

} // namespace

bool PreviewCaptureLoader::storeCapture(const QByteArray& bytes, const QString& capturePath,
                                        const QString& thumbnailPath, QImage* thumbnail)
{
    if (bytes.isEmpty() || capturePath.isEmpty() || thumbnailPath.isEmpty())
        return false;
    const QImage capture = QImage::fromData(bytes);
    if (capture.isNull())
        return false;
    const QImage small = ImageEdition::thumbnailImageFromImage(capture);
    QByteArray png;
    QBuffer buffer(&png);
    const bool encoded = buffer.open(QIODevice::WriteOnly) && small.save(&buffer, "PNG");
    if (!encoded || !writeWhole(capturePath, bytes) || !writeWhole(thumbnailPath, png)) {
        QFile::remove(capturePath);
        QFile::remove(thumbnailPath);
        return false;
    }
    if (thumbnail)
        *thumbnail = small;
    return true;
}

void PreviewCaptureLoader::download(const QString& fileName, const QString& capturePath, const QString& thumbnailPath,
                                    Stored done)
{
    const std::weak_ptr<Shared> weak = m_shared;
    PVWNetwork::downloadCapture(
        fileName, [weak, fileName, capturePath, thumbnailPath, done = std::move(done)](const APIOperation& operation) {
            const std::shared_ptr<Shared> shared = weak.lock();
            if (!shared)
                return;
            if (!operation.succeeded())
                QV_LOG_ERROR("Capture %1 not downloaded: %2", fileName, operation.error.description());
            const QByteArray body = operation.succeeded() ? operation.body : QByteArray();
            shared->run([weak, body, capturePath, thumbnailPath, done] {
                QImage thumbnail;
                const bool ok = storeCapture(body, capturePath, thumbnailPath, &thumbnail);
                if (const std::shared_ptr<Shared> shared = weak.lock())
                    shared->report([done, ok, thumbnail] { done(ok, thumbnail); });
            });
        });
}

void PreviewCaptureLoader::read(const QString& path, Read done)
{
    const std::weak_ptr<Shared> weak = m_shared;
    m_shared->run([weak, path, done = std::move(done)] {
        const QImage image = path.isEmpty() ? QImage() : QImage(path);
        if (const std::shared_ptr<Shared> shared = weak.lock())
            shared->report([done, image] { done(image); });
    });
}
