#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

// The pipette's loupe: a round window of 63 by 63 points that follows the pointer,
// shows the 9 by 9 pixels under it magnified seven times with a square around the centre
// pixel, and on a click hides and tells the colour of that pixel. It samples a snapshot
// of the screens taken when it starts (before it shows, so it never sees itself); while
// it runs it holds the pointer, which is blank.
class ScreenPickerWindow : public QWidget
{
    Q_OBJECT

public:
    // A picture of the whole desktop and the desktop point its top-left pixel shows.
    struct Snapshot
    {
        QImage image;
        QPoint origin;
    };
    using SnapshotProvider = std::function<std::optional<Snapshot>()>;

    explicit ScreenPickerWindow(QWidget* parent = nullptr);

    // Whether this desktop lets the application read the screen (not on Wayland, where
    // applications get no picture of other windows).
    static bool screenCaptureAvailable();
    // The screens as they are now, one picture; none when the platform gives none.
    static std::optional<Snapshot> captureScreens();
    // Replaces the capture of the screens (tests give a picture of their own).
    void setSnapshotProvider(SnapshotProvider provider) { m_snapshotProvider = std::move(provider); }

    // Takes the snapshot and shows the loupe under the pointer; false when no snapshot
    // could be taken (the loupe stays hidden).
    bool start();
    // Hides the loupe without telling a colour.
    void cancel();
    bool isRunning() const { return m_running; }

    // The pointer moved to a desktop point: the 9 by 9 capture around it, the loupe
    // centred on it.
    void moveToPoint(const QPoint& globalPoint);
    // A click at a desktop point: inside the loupe it hides and, when there is a capture,
    // tells the centre pixel's colour.
    void clickAtPoint(const QPoint& globalPoint);

    // The last capture (null before the first move).
    QImage capture() const { return m_capture; }

signals:
    void moved(const QPoint& globalPoint, const QImage& capture);
    void clicked(const QPoint& globalPoint, const QColor& colour);
    void started();
    void ended();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void end();

    SnapshotProvider m_snapshotProvider;
    std::optional<Snapshot> m_snapshot;
    QImage m_capture;
    bool m_running = false;
};
