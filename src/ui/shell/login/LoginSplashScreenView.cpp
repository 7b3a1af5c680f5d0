/*
 * Draws the splash window's bordered white background and routes its input: left presses and drags
 * on it go to a delegate in window coordinates, and a close handler, when set, takes over closing.
 */
#include "LoginSplashScreenView.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

LoginSplashScreenView::LoginSplashScreenView(QWidget* parent)
    : QWidget(parent)
{
}

void LoginSplashScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(214, 214, 219));
    // One pixel less each way, as the outline would otherwise fall outside the right and bottom
    // edges.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LoginSplashScreenView::mousePressEvent(QMouseEvent* event)
{
    if (m_delegate && event->button() == Qt::LeftButton)
        m_delegate->mouseDownAtPoint(window(), event->position().toPoint() + pos());
    QWidget::mousePressEvent(event);
}

void LoginSplashScreenView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_delegate && (event->buttons() & Qt::LeftButton))
        m_delegate->mouseDraggedAtPoint(window(), event->position().toPoint() + pos());
    QWidget::mouseMoveEvent(event);
}

LoginSplashScreen::LoginSplashScreen(const QSize& size)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_content(new LoginSplashScreenView(this))
{
    setWindowTitle(QStringLiteral("Tarvonel"));
    setFixedSize(size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
}

void LoginSplashScreen::closeEvent(QCloseEvent* event)
{
    if (!m_closeHandler)
        return QWidget::closeEvent(event);
    // Ignoring the event keeps the window open; what follows is left to the handler.
    event->ignore();
    m_closeHandler();
}
