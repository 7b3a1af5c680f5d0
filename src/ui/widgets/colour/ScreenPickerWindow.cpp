/*
 * Picks colours from one frozen snapshot instead of the live screen. start() takes it, then grabs
 * the mouse and keyboard; each move cuts a small square around the pointer, emits it and recentres
 * the loupe. A click inside the loupe or Escape goes through end(), which releases both grabs and
 * emits ended(). The clicked colour is emitted after that, so listeners learn that picking is over
 * before they receive it.
 */
#include "ScreenPickerWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace {

constexpr int kLoupeSize = 63;
// 63 / 7 gives 9 pixels a side. The quotient must stay whole and odd, or no single pixel sits at
// the centre.
constexpr int kZoom = 7;

} // namespace

ScreenPickerWindow::ScreenPickerWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint)
    , m_snapshotProvider(&ScreenPickerWindow::captureScreens)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setMouseTracking(true);
    setFixedSize(kLoupeSize, kLoupeSize);
}

bool ScreenPickerWindow::screenCaptureAvailable()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::optional<ScreenPickerWindow::Snapshot> ScreenPickerWindow::captureScreens()
{
    if (!screenCaptureAvailable())
        return std::nullopt;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return std::nullopt;
    // The desktop may start at negative coordinates when a screen lies left of or above the
    // primary one, so its top-left is kept as the origin.
    const QRect desktop = primary->virtualGeometry();
    Snapshot snapshot{QImage(desktop.size(), QImage::Format_RGB32), desktop.topLeft()};
    snapshot.image.fill(Qt::black);
    QPainter painter(&snapshot.image);
    bool any = false;
    for (QScreen* screen : primary->virtualSiblings()) {
        const QPixmap picture = screen->grabWindow(0);
        if (picture.isNull())
            continue;
        // One pixel per point, whatever the screen's scale.
        painter.drawPixmap(QRect(screen->geometry().topLeft() - desktop.topLeft(), screen->geometry().size()), picture);
        any = true;
    }
    if (!any)
        return std::nullopt;
    return snapshot;
}

bool ScreenPickerWindow::start()
{
    // The snapshot is taken while the loupe is hidden, so it never shows itself.
    hide();
    m_snapshot = m_snapshotProvider ? m_snapshotProvider() : std::nullopt;
    if (!m_snapshot || m_snapshot->image.isNull())
        return false;
    m_capture = QImage();
    m_running = true;
    // Done before show(), so the loupe appears already placed and filled; moved() is therefore
    // emitted once before started().
    moveToPoint(QCursor::pos());
    show();
    raise();
    activateWindow();
    grabMouse(Qt::BlankCursor);
    grabKeyboard();
    emit started();
    return true;
}

void ScreenPickerWindow::cancel()
{
    if (m_running)
        end();
}

void ScreenPickerWindow::end()
{
    // Cleared first, so a slot that calls cancel() in answer to ended() does not enter here again.
    m_running = false;
    releaseMouse();
    releaseKeyboard();
    hide();
    emit ended();
}

void ScreenPickerWindow::moveToPoint(const QPoint& point)
{
    if (!m_snapshot)
        return;
    const int side = width() / kZoom;
    // For x = 100 the area covers 96 to 104, with the pointer's pixel at index 4. With an origin
    // of -1920, column 96 is read from snapshot column 2016.
    const QRect area(point.x() - side / 2, point.y() - side / 2, side, side);
    // Pixels beyond the desktop's edges read as black.
    QImage capture(side, side, QImage::Format_RGB32);
    capture.fill(Qt::black);
    {
        QPainter painter(&capture);
        painter.drawImage(QPoint(0, 0), m_snapshot->image, area.translated(-m_snapshot->origin));
    }
    m_capture = capture;
    emit moved(point, m_capture);
    move(point.x() - width() / 2, point.y() - height() / 2);
    update();
}

void ScreenPickerWindow::clickAtPoint(const QPoint& point)
{
    if (!m_running || !frameGeometry().contains(point))
        return;
    end();
    // A click before any capture tells nothing: there is no pixel to give.
    if (m_capture.isNull())
        return;
    emit clicked(point, m_capture.pixelColor(m_capture.width() / 2, m_capture.height() / 2));
}

void ScreenPickerWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    // Source mode replaces the pixels, so the corners outside the circle become transparent;
    // painting a transparent colour with SourceOver would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(bounds, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPainterPath circle;
    circle.addEllipse(bounds);
    painter.setClipPath(circle);
    if (!m_capture.isNull())
        painter.drawImage(bounds, m_capture);
    painter.setPen(QPen(Qt::black, 1));
    // The centre pixel is drawn from 28 to 35, and this square runs from 28.5 to 34.5 around it.
    painter.drawRect(QRectF(bounds.width() / 2 - 3, bounds.height() / 2 - 3, 6, 6));
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(bounds.adjusted(1, 1, -1, -1));
}

void ScreenPickerWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_running)
        moveToPoint(event->globalPosition().toPoint());
}

void ScreenPickerWindow::mousePressEvent(QMouseEvent* event)
{
    if (m_running)
        clickAtPoint(event->globalPosition().toPoint());
}

void ScreenPickerWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        cancel();
}
