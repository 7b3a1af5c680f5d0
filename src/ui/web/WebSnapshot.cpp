#include "WebSnapshot.h"

#include "BridgePage.h"
#include "core/AtomicFile.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "graphics/ImageData.h"
#include "graphics/ImageEdition.h"
#include "html/InertDocument.h"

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
        registerOwnedPool(made);
        return made;
    }();
    return *pool;
}

// The pictures of one pass, made on the writer thread from the strips the GUI thread grabbed.
struct Pictures
{
    QImage capture;
    QImage thumbnail;
};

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
    // A message is pictured as its readers see it: nothing of it runs.
    m_view->setHtml(InertDocument::shown(html), baseUrl);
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

namespace {

Pictures picturesFromStrips(const QList<WebSnapshot::Strip>& strips, const QSize& size, int height)
{
    QImage full;
    if (strips.size() == 1 && strips.first().top == 0 && strips.first().image.size() == size) {
        full = strips.first().image;
    } else {
        full = QImage(size, QImage::Format_RGB32);
        full.fill(Qt::white);
        QPainter painter(&full);
        for (const WebSnapshot::Strip& strip : strips)
            painter.drawImage(0, strip.top, strip.image);
    }
    return {messagePart(full, height), ImageEdition::thumbnailImageFromImage(full)};
}

} // namespace

void WebSnapshot::handOver(QList<Strip> strips, const QSize& size, int height)
{
    // The strips are put together, cut, scaled and encoded on the writer thread: the main
    // thread only grabs.
    ++m_pendingWrites;
    writer().start([this, strips = std::move(strips), size, height, toBlock = bool(m_block), preview = m_previewPath,
                    thumbnailPath = m_thumbnailPath] {
        const Pictures pictures = picturesFromStrips(strips, size, height);
        bool written = !pictures.capture.isNull() && !pictures.thumbnail.isNull();
        if (!toBlock) {
            if (!AtomicFile::write(preview, ImageData::PNGdata(pictures.capture))) {
                QV_LOG_ERROR("WebSnapshot : the capture could not be written at %1", preview);
                written = false;
            }
            if (!AtomicFile::write(thumbnailPath, ImageData::PNGdata(pictures.thumbnail))) {
                QV_LOG_ERROR("WebSnapshot : the thumbnail could not be written at %1", thumbnailPath);
                written = false;
            }
        }
        // The object waits for its pending writes before it goes: `this` is alive here.
        QMetaObject::invokeMethod(
            this,
            [this, written, toBlock, pictures] {
                --m_pendingWrites;
                if (!toBlock)
                    m_written = written;
                else if (written) {
                    m_written = true;
                    m_block(pictures.capture, pictures.thumbnail);
                }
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
    // Chromium draws only its viewport: the view is as wide as the capture and as tall as
    // one strip of it; a message of one strip or less is laid out at its capture height.
    m_captureSize = QSize(std::max(width, 1), std::max(captureHeight, 1));
    m_viewportHeight = std::min(m_captureSize.height(), kStripHeight);
    countRenderings();
    const QSize viewport(width > 0 ? width : m_view->width(), m_viewportHeight);
    if (m_view->size() != viewport) {
        m_renderingsBeforeStrip = m_renderings;
        m_view->resize(viewport);
    }
    m_strips.clear();
    captureStrip(0, [this, height, reload] {
        handOver(std::exchange(m_strips, {}), m_captureSize, height);
        if (reload) {
            m_reloaded = true;
            m_renderingsBeforeStrip = m_renderings;
            m_view->reload();
        } else {
            m_lastPassOver = true;
            finishIfDone();
        }
    });
}

void WebSnapshot::countRenderings()
{
    // The view's scene is made when the page first shows: it is looked for once loaded.
    auto* quick = m_view->findChild<QQuickWidget*>();
    QQuickWindow* window = quick ? quick->quickWindow() : nullptr;
    if (!window || window == m_countedWindow)
        return;
    m_countedWindow = window;
    connect(
        window, &QQuickWindow::afterRendering, this,
        [this] {
            ++m_renderings;
            if (m_onRendering)
                QTimer::singleShot(0, this, std::exchange(m_onRendering, nullptr));
        },
        Qt::DirectConnection);
}

void WebSnapshot::afterRenderingSince(int renderings, std::function<void()> then)
{
    if (m_renderings > renderings)
        return then();
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    auto run = [once] {
        if (*once)
            std::exchange(*once, nullptr)();
    };
    m_onRendering = run;
    QTimer::singleShot(kLastFrameWait, this, run);
}

void WebSnapshot::captureStrip(int top, std::function<void()> done)
{
    // The last strip is scrolled only as far as the page goes: it shows some rows again.
    const int scrollTop = std::max(std::min(top, m_captureSize.height() - m_viewportHeight), 0);
    if (top > 0)
        m_renderingsBeforeStrip = m_renderings;
    whenDrawn(m_viewportHeight, scrollTop, 0, [this, top, done = std::move(done)](int shownTop) {
        // The view shows the strip once it has rendered since the strip was asked for.
        afterRenderingSince(m_renderingsBeforeStrip, [this, top, shownTop, done] { grabStrip(top, shownTop, done); });
    });
}

void WebSnapshot::grabStrip(int top, int shownTop, std::function<void()> done)
{
    const int renderingsAtGrab = m_renderings;
    QImage image(m_view->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    m_view->render(&image);
    // The page is asked for two more frames: when the view has rendered nothing new
    // meanwhile, the frame it showed was the page's last and the strip is kept.
    whenDrawn(m_viewportHeight, shownTop, 0,
              [this, top, shownTop, renderingsAtGrab, image, done = std::move(done)](int shownNow) {
                  if (m_renderings != renderingsAtGrab && m_settleGrabsLeft > 0) {
                      --m_settleGrabsLeft;
                      return grabStrip(top, shownNow, done);
                  }
                  m_strips.append({shownTop, image});
                  const int next = top + m_viewportHeight;
                  if (next >= m_captureSize.height())
                      return done();
                  captureStrip(next, done);
              });
}

void WebSnapshot::whenDrawn(int viewportHeight, int scrollTop, int attempt, std::function<void(int shownTop)> then)
{
    // The page has its viewport, shows the strip and has drawn two frames since. The
    // scroll is instant whatever the message's own scroll behaviour.
    const QString probe = QStringLiteral("(function () {"
                                         "  if (window.innerHeight !== %1) return -1;"
                                         "  if (window.tarvonelDrawn === undefined) {"
                                         "    window.scrollTo({left: 0, top: %2, behavior: 'instant'});"
                                         "    window.tarvonelDrawn = false;"
                                         "    requestAnimationFrame(function () { requestAnimationFrame(function () { "
                                         "window.tarvonelDrawn = true; }); });"
                                         "  }"
                                         "  if (!window.tarvonelDrawn) return -1;"
                                         "  delete window.tarvonelDrawn;"
                                         "  return Math.round(window.scrollY);"
                                         "})()")
                              .arg(viewportHeight)
                              .arg(scrollTop);
    // Asked in the application's own world: the message's world runs no script, where the
    // probe would never answer and every capture would wait out all its checks.
    m_view->page()->runJavaScript(
        probe, QWebEngineScript::ApplicationWorld,
        [self = QPointer<WebSnapshot>(this), viewportHeight, scrollTop, attempt, then](const QVariant& shown) {
            if (!self)
                return;
            const int shownTop = shown.toInt();
            if (shownTop >= 0)
                return then(shownTop);
            if (attempt >= kMaxDrawChecks)
                return then(scrollTop);
            QTimer::singleShot(16, self, [self, viewportHeight, scrollTop, attempt, then] {
                if (self)
                    self->whenDrawn(viewportHeight, scrollTop, attempt + 1, then);
            });
        });
}
