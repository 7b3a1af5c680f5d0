#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

// Told where the mouse went down and was dragged in a splash window, in window
// coordinates, so that the window can be moved by any point of its background.
class LoginSplashScreenViewDelegate
{
public:
    virtual ~LoginSplashScreenViewDelegate() = default;
    virtual void mouseDownAtPoint(QWidget* window, const QPoint& location) = 0;
    virtual void mouseDraggedAtPoint(QWidget* window, const QPoint& location) = 0;
};

// The content view of both splash windows: white, framed by a hairline, and a handle for
// moving the window.
class LoginSplashScreenView : public QWidget
{
    Q_OBJECT

public:
    explicit LoginSplashScreenView(QWidget* parent = nullptr);

    // Not owned.
    void setDelegate(LoginSplashScreenViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    LoginSplashScreenViewDelegate* m_delegate = nullptr;
};

// A splash window: frameless, its content a LoginSplashScreenView; closing it is handed to
// a handler when one is set.
class LoginSplashScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LoginSplashScreen(const QSize& size);

    LoginSplashScreenView* contentView() const { return m_content; }
    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    LoginSplashScreenView* m_content;
    std::function<void()> m_closeHandler;
};
