#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Downloads the captures of a preview run and stores them with their thumbnails, and
// reads stored thumbnails and captures: the network, the decoding, the scaling and the
// files stay off the GUI thread, on a pool of a few workers of the loader's own (a run
// of many large captures never takes every thread of the process). Results come back
// on the GUI thread, never after the loader is gone.
class PreviewCaptureLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxWorkers = 4;

    // ok false: nothing is stored (no answer, an empty one, not an image, a file not
    // written); the thumbnail is the one written.
    using Stored = std::function<void(bool ok, const QImage& thumbnail)>;
    using Read = std::function<void(const QImage& image)>;

    explicit PreviewCaptureLoader(QObject* parent = nullptr);
    // Waits for the workers' current tasks; what they end is not reported.
    ~PreviewCaptureLoader() override;

    // Downloads the capture named `fileName` and writes it at `capturePath`, its
    // thumbnail (200 by 260, PNG) at `thumbnailPath`.
    void download(const QString& fileName, const QString& capturePath, const QString& thumbnailPath, Stored done);
    // Reads an image file; a null image when it is missing or unreadable.
    void read(const QString& path, Read done);

    // The work of one downloaded capture, on the calling thread: decodes it, writes the
    // capture and its thumbnail. On failure neither file is left.
    static bool storeCapture(const QByteArray& bytes, const QString& capturePath, const QString& thumbnailPath,
                             QImage* thumbnail);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
