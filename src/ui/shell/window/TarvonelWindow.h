#pragma once

#include <QWidget>

#include <functional>

// The application's main window; its own widget is the content view. It reports
// resizes, miniaturising and restoring to its controller, and hands a close by the
// user to the controller instead of closing when a close handler is set.
class TarvonelWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TarvonelWindow(QWidget* parent = nullptr);

    // Called instead of closing when the user closes the window.
    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }

signals:
    void didResize();
    void willMiniaturize();
    void didDeminiaturize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_closeHandler;
    bool m_minimized = false;
};
