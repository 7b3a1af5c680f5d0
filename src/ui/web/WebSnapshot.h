#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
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
    // The main thread only grabs the page, a strip at a time; putting the strips together,
    // cropping, scaling and encoding run on a writer thread (for the callback too).
    static WebSnapshot* snapshotFromHtml(const QString& html, const QUrl& baseUrl, const QString& previewPath,
                                         const QString& thumbnailPath);
    // How many snapshots are still rendering.
    static int activeCount();

    // A part of the page as the view showed it, and the row of the page it starts at.
    struct Strip
    {
        int top = 0;
        QImage image;
    };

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
    // Hands the strips of a pass to the writer thread, which makes the pictures of the
    // page's `size` and writes them or gives them to the callback.
    void handOver(QList<Strip> strips, const QSize& size, int height);
    void capture(int width, int height);
    // The capture is assembled from strips of the page, one viewport each: a frame of the
    // whole message, drawn and grabbed at once, would hold the GUI thread far too long.
    static constexpr int kStripHeight = 1024;
    // Shows the page from `top` in the viewport, grabs it once the page has drawn there,
    // and goes on with the next strip; `done` runs after the last one. Each step is a turn
    // of the event loop of its own.
    void captureStrip(int top, std::function<void()> done);
    // Paints the viewport, which shows the page from `shownTop`, into the capture.
    void grabStrip(int top, int shownTop, std::function<void()> done);
    // Runs `then` with the page's scroll position once the page shows `scrollTop` at the
    // viewport height and has drawn two frames since (or after about five seconds of
    // checks, every frame).
    void whenDrawn(int viewportHeight, int scrollTop, int attempt, std::function<void(int shownTop)> then);
    static constexpr int kMaxDrawChecks = 300;
    // Counts the view's renderings: a grab is settled when the view has not rendered again
    // while the page drew two more frames.
    void countRenderings();
    // Runs `then` once the view has rendered more than `renderings` times (at once if it
    // has), or after a while without a rendering: then the view already shows the page.
    void afterRenderingSince(int renderings, std::function<void()> then);
    // A busy machine can take well over a quarter of a second to bring a frame.
    static constexpr int kLastFrameWait = 1000; // milliseconds
    // Retries of a strip the view rendered again after its grab, for the whole capture: a
    // page that never stops drawing (an animation) is taken as it is then.
    static constexpr int kMaxSettleGrabs = 5;

    QWebEngineView* m_view = nullptr;
    Block m_block;
    QString m_previewPath;
    QString m_thumbnailPath;
    bool m_reloaded = false;
    bool m_lastPassOver = false;
    bool m_written = false;
    bool m_finished = false;
    int m_pendingWrites = 0;
    QList<Strip> m_strips;
    QSize m_captureSize;
    int m_viewportHeight = 0;
    int m_renderings = 0;
    int m_renderingsBeforeStrip = 0;
    std::function<void()> m_onRendering;
    int m_settleGrabsLeft = kMaxSettleGrabs;
    QPointer<QObject> m_countedWindow;
};
