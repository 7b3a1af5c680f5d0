#include "WebSnapshot.h"

#include "BridgePage.h"
#include "core/AtomicFile.h"
#include "core/Log.h"
#include "graphics/ImageData.h"
#include "graphics/ImageEdition.h"

#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cmath>

namespace {
int g_active = 0;

// One thread writes the pictures of every snapshot, in the order they were taken: the
// second pass of a short message replaces the first one's files, never the reverse.
QThreadPool& writer()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

// The message's part of the rendering: its top `height` rows (the rendering may be
// taller, at the thumbnail's proportions).
QImage messagePart(const QImage& full, int height)
{
    return full.height() == height
               ? full
               : ImageEdition::croppedImageFromImage(full, QRectF(0, full.height() - height, full.width(), height));
}
} // namespace

int WebSnapshot::activeCount()
{
    return g_active;
}

WebSnapshot::~WebSnapshot()
{
    --g_active;
}

WebSnapshot::WebSnapshot(Block block)
    : m_view(new QWebEngineView())
    , m_block(std::move(block))
{
    setUpView();
}

WebSnapshot::WebSnapshot(const QString& previewPath, const QString& thumbnailPath)
    : m_view(new QWebEngineView())
    , m_previewPath(previewPath)
    , m_thumbnailPath(thumbnailPath)
{
    setUpView();
}

void WebSnapshot::setUpView()
{
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
    auto* page = new BridgePage(m_view);
    page->showMessages();
    m_view->setPage(page);
    m_view->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_view->resize(kWidth, 5);
    m_view->show();
    connect(m_view, &QWebEngineView::loadFinished, this, &WebSnapshot::loadFinished);
    ++g_active;
}

WebSnapshot* WebSnapshot::snapshotFromHtml(const QString& html, const QUrl& baseUrl, Block block)
{
    auto* snapshot = new WebSnapshot(std::move(block));
    snapshot->start(html, baseUrl);
    return snapshot;
}

WebSnapshot* WebSnapshot::snapshotFromHtml(const QString& html, const QUrl& baseUrl, const QString& previewPath,
                                           const QString& thumbnailPath)
{
    auto* snapshot = new WebSnapshot(previewPath, thumbnailPath);
    snapshot->start(html, baseUrl);
    return snapshot;
}

void WebSnapshot::start(const QString& html, const QUrl& baseUrl)
{
    QV_LOG_DEBUG("_snapshotFromHtml - url = %1", baseUrl.toString());
    QV_LOG_DEBUG("_snapshotFromHtml - html length = %1", html.size());
    if (baseUrl.isLocalFile())
        static_cast<BridgePage*>(m_view->page())->setAllowedFolder(QFileInfo(baseUrl.toLocalFile()).path());
    m_view->setHtml(html, baseUrl);
}

void WebSnapshot::loadFinished(bool ok)
{
    if (!ok) {
        m_lastPassOver = true;
        return finishIfDone();
    }
    m_view->page()->runJavaScript(
        // Measured from a world of its own: the message's scripts do not run.
        QStringLiteral("[document.documentElement.scrollWidth, document.documentElement.scrollHeight]"),
        QWebEngineScript::ApplicationWorld, [self = QPointer<WebSnapshot>(this)](const QVariant& size) {
            const QVariantList values = size.toList();
            if (self)
                self->capture(values.value(0).toInt(), values.value(1).toInt());
        });
}

void WebSnapshot::finishIfDone()
{
    if (!m_lastPassOver || m_pendingWrites > 0 || m_finished)
        return;
    m_finished = true;
    emit finished(m_written);
    m_view->deleteLater();
    deleteLater();
}

void WebSnapshot::writeFiles(const QImage& full, int height)
{
    ++m_pendingWrites;
    writer().start([this, full, height, preview = m_previewPath, thumbnailPath = m_thumbnailPath] {
        const QImage captureImage = messagePart(full, height);
        const QImage thumbnail = ImageEdition::thumbnailImageFromImage(full);
        bool written = !captureImage.isNull() && !thumbnail.isNull();
        if (!AtomicFile::write(preview, ImageData::PNGdata(captureImage))) {
            QV_LOG_ERROR("WebSnapshot : the capture could not be written at %1", preview);
            written = false;
        }
        if (!AtomicFile::write(thumbnailPath, ImageData::PNGdata(thumbnail))) {
            QV_LOG_ERROR("WebSnapshot : the thumbnail could not be written at %1", thumbnailPath);
            written = false;
        }
        // The object waits for its pending writes before it goes: `this` is alive here.
        QMetaObject::invokeMethod(
            this,
            [this, written] {
                --m_pendingWrites;
                m_written = written;
                finishIfDone();
            },
            Qt::QueuedConnection);
    });
}

void WebSnapshot::capture(int width, int height)
{
    const float w = float(width);
    const float h = float(height);
    const float c = std::max(h, w * 1.3f);
    const int captureHeight = int(std::ceil(c));
    // A message shorter than its thumbnail is laid out again at that height, once.
    const bool reload = (c != h || m_view->width() != width) && !m_reloaded && width > 0;
    // Chromium draws only its viewport: the view takes the size of the capture.
    if (width > 0 && m_view->size() != QSize(width, captureHeight))
        m_view->resize(width, captureHeight);
    whenDrawn(captureHeight, 0, [this, width, height, captureHeight, reload] {
        grabWhenSettled(QImage(), 0, [this, width, height, captureHeight, reload](const QImage& shot) {
            // An opaque grab of the capture's size is used as it is: another copy of a long
            // message would hold the event loop for tens of milliseconds more.
            const QSize size(std::max(width, 1), std::max(captureHeight, 1));
            QImage full = shot.size() == size && !shot.hasAlphaChannel() ? shot : QImage();
            if (full.isNull()) {
                full = QImage(size, QImage::Format_RGB32);
                full.fill(Qt::white);
                QPainter painter(&full);
                painter.drawImage(0, 0, shot);
            }
            if (m_block) {
                const QImage captureImage = messagePart(full, height);
                const QImage thumbnail = ImageEdition::thumbnailImageFromImage(full);
                if (!captureImage.isNull() && !thumbnail.isNull()) {
                    m_written = true;
                    m_block(captureImage, thumbnail);
                }
            } else {
                writeFiles(full, height);
            }
            if (reload) {
                m_reloaded = true;
                m_view->reload();
            } else {
                m_lastPassOver = true;
                finishIfDone();
            }
        });
    });
}

void WebSnapshot::afterNextRendering(std::function<void()> then)
{
    // The page has drawn, but its frame may still be on its way to the view: the view's
    // next rendering brings it; when none comes, the view already shows it.
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    auto run = [once] {
        if (*once)
            std::exchange(*once, nullptr)();
    };
    auto* quick = m_view->findChild<QQuickWidget*>();
    if (quick && quick->quickWindow())
        connect(quick->quickWindow(), &QQuickWindow::afterRendering, this, run, Qt::QueuedConnection);
    QTimer::singleShot(kLastFrameWait, this, run);
}

void WebSnapshot::grabWhenSettled(const QImage& previous, int attempt, std::function<void(const QImage&)> done)
{
    // A large page reaches the view in tiles, several frames apart on a busy machine: the
    // capture is taken once two grabs a rendering apart agree.
    afterNextRendering([this, previous, attempt, done = std::move(done)] {
        const QImage image = m_view->grab().toImage();
        if (image == previous || attempt >= kMaxSettleGrabs)
            return done(image);
        grabWhenSettled(image, attempt + 1, done);
    });
}

void WebSnapshot::whenDrawn(int viewportHeight, int attempt, std::function<void()> then)
{
    // The page has its new viewport and has drawn two frames since: the view shows it.
    const QString probe = QStringLiteral("(function () {"
                                         "  if (window.innerHeight !== %1) return false;"
                                         "  if (window.tarvonelDrawn === undefined) {"
                                         "    window.tarvonelDrawn = false;"
                                         "    requestAnimationFrame(function () { requestAnimationFrame(function () { "
                                         "window.tarvonelDrawn = true; }); });"
                                         "  }"
                                         "  if (!window.tarvonelDrawn) return false;"
                                         "  delete window.tarvonelDrawn;"
                                         "  return true;"
                                         "})()")
                              .arg(viewportHeight);
    // Asked in the application's own world: the message's world runs no script, where the
    // probe would never answer and every capture would wait out all its checks.
    m_view->page()->runJavaScript(
        probe, QWebEngineScript::ApplicationWorld,
        [self = QPointer<WebSnapshot>(this), viewportHeight, attempt, then](const QVariant& drawn) {
            if (!self)
                return;
            if (drawn.toBool() || attempt >= kMaxDrawChecks)
                return self->afterNextRendering(then);
            QTimer::singleShot(16, self, [self, viewportHeight, attempt, then] {
                if (self)
                    self->whenDrawn(viewportHeight, attempt + 1, then);
            });
        });
}
