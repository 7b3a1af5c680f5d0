#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QWebEngineView;

// Renders a message's HTML in a web view that is never shown and hands over two
// pictures: the capture of the whole message at 600 pixels wide, and a 200 x 260
// thumbnail of its top (1.3 times as tall as wide). A message shorter than that is
// rendered again at that height once the first pictures are handed over, so the
// callback runs a second time. Relative addresses resolve against the base URL, whose
// folder is the only one the view may read.
//
// One object serves one request and deletes itself after its last load (and, when it
// writes files, once its writer thread has written them), telling `finished` first. A
// page that never loads runs no callback. Main thread only.
class WebSnapshot : public QObject
{
    Q_OBJECT

public:
    using Block = std::function<void(const QImage& capture, const QImage& thumbnail)>;

    static constexpr int kWidth = 600;

    // Starts the rendering and returns at once; the callback runs later. Answers the
    // snapshot, to follow `finished`.
    static WebSnapshot* snapshotFromHtml(const QString& html, const QUrl& baseUrl, Block block);
    // The same, writing the capture and the thumbnail as PNG files, each replaced
    // atomically; a file that cannot be written is logged and the other still written.
    // Cropping, scaling and encoding run on a writer thread: the main thread only grabs.
    static WebSnapshot* snapshotFromHtml(const QString& html, const QUrl& baseUrl, const QString& previewPath,
                                         const QString& thumbnailPath);
    // How many snapshots are still rendering.
    static int activeCount();

signals:
    // The last pass is over and its files written (or nothing came): the object goes next.
    // `written` is false when a file could not be written or no picture was taken.
    void finished(bool written);

private:
    explicit WebSnapshot(Block block);
    WebSnapshot(const QString& previewPath, const QString& thumbnailPath);
    ~WebSnapshot() override;
    void setUpView();
    void start(const QString& html, const QUrl& baseUrl);
    void loadFinished(bool ok);
    // Ends the object once the last pass is over and no write is pending.
    void finishIfDone();
    void writeFiles(const QImage& full, int height);
    void capture(int width, int height);
    // Runs `then` once the view shows the page at the viewport height (or after about
    // five seconds of checks, every frame).
    void whenDrawn(int viewportHeight, int attempt, std::function<void()> then);
    static constexpr int kMaxDrawChecks = 300;
    void afterNextRendering(std::function<void()> then);
    // Grabs the view after each next rendering until two grabs agree (at most a few).
    void grabWhenSettled(const QImage& previous, int attempt, std::function<void(const QImage&)> done);
    static constexpr int kMaxSettleGrabs = 5;
    // Without a new rendering within this time the view already shows the page; a busy
    // machine can take well over a quarter of a second to bring a frame.
    static constexpr int kLastFrameWait = 1000; // milliseconds

    QWebEngineView* m_view = nullptr;
    Block m_block;
    QString m_previewPath;
    QString m_thumbnailPath;
    bool m_reloaded = false;
    bool m_lastPassOver = false;
    bool m_written = false;
    bool m_finished = false;
    int m_pendingWrites = 0;
};
