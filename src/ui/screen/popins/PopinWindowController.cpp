/*
 * Stacks popin frames in one overlay window and sends the overlay's key presses to the topmost.
 * displayContentPopin attaches the overlay to the host, wraps the content in a frame and pushes
 * it; didClose takes a frame out and brings forward the new top. Once the stack is empty, close
 * hides the overlay and tells PopinManager which host it covered. The controller must be owned by
 * a shared_ptr before it displays anything, or the frame's link back to it is empty.
 */
#include "ui/screen/popins/PopinWindowController.h"

#include "core/Log.h"
#include "ui/kit/MaskingView.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/screen/popins/PopinWindow.h"
#include "ui/viewutils/ViewPlacement.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>

#include <algorithm>

// The overlay starts without a parent and later belongs to the host's window, which may delete it
// first; hence the null tests on m_window.
PopinWindowController::PopinWindowController()
    : m_window(new PopinWindow)
{
    connect(m_window, &PopinWindow::frameDidChange, this, &PopinWindowController::recenterFrames);
    m_window->installEventFilter(this);
}

bool PopinWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // With the focus on the overlay itself, the keys are the top popin's. The type is asked
    // first: the window's own destruction still sends events here, when it is no longer a
    // PopinWindow that m_window could name.
    if (event->type() == QEvent::KeyPress && watched == m_window.data() && !m_mainViewStack.isEmpty()) {
        // The copy keeps the frame alive if the key makes it leave the stack.
        const std::shared_ptr<PopinMainViewContoller> top = m_mainViewStack.last();
        if (top->handleKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

PopinWindowController::~PopinWindowController()
{
    m_mainViewStack.clear();
    if (m_window)
        m_window->removeEventFilter(this);
    delete m_window.data();
    const QCoreApplication* app = QCoreApplication::instance();
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2", "PopinWindowController",
                   !app || QThread::currentThread() == app->thread());
}

MaskingView* PopinWindowController::maskingView() const
{
    return m_window ? m_window->maskingView() : nullptr;
}

QWidget* PopinWindowController::hostView() const
{
    return m_window ? m_window->backView() : nullptr;
}

void PopinWindowController::displayContentPopin(const std::shared_ptr<PopinContentController>& content, QWidget* host,
                                                bool superpose)
{
    if (!content || !host || !m_window)
        return;
    m_window->setBackView(host);
    // The popin window lives inside the host's window: showing it never brings a
    // hidden main window on screen.
    m_window->makeKeyAndOrderFront();

    auto frame = std::make_shared<PopinMainViewContoller>(content, superpose);
    frame->setParentController(weak_from_this());
    content->setFrame(frame);

    QWidget* frameView = frame->view();
    // The frame is not on the stack yet, so didClose would not find it; the overlay is hidden here
    // unless other popins still need it.
    if (frame->isClosed()) {
        // The content closed itself while it was being laid out.
        if (m_mainViewStack.isEmpty())
            close();
        return;
    }
    frameView->hide();
    frameView->setParent(m_window);
    frame->centerInSuperview();

    // Superposing B on A gives the order A, mask, B: A stays visible but dimmed and out of the
    // mouse's reach. Otherwise A is hidden.
    if (!m_mainViewStack.isEmpty()) {
        if (superpose)
            ViewBringToFront::bringToFront(m_window->maskingView());
        else if (QWidget* top = m_mainViewStack.last()->view())
            top->hide();
    }
    ViewBringToFront::bringToFront(frameView);
    content->viewWillAppear();
    frameView->show();
    m_mainViewStack.append(frame);
    content->viewDidAppear();
    frame->focusFirstField();
}

void PopinWindowController::didClose(PopinMainViewContoller* frame)
{
    const auto found = std::find_if(m_mainViewStack.cbegin(), m_mainViewStack.cend(),
                                    [frame](const auto& entry) { return entry.get() == frame; });
    if (found == m_mainViewStack.cend())
        return;
    // This copy outlives the erase, because isSuperposed is still asked below.
    const std::shared_ptr<PopinMainViewContoller> closed = *found;
    if (closed->view())
        closed->view()->hide();
    m_mainViewStack.erase(found);

    if (!m_mainViewStack.isEmpty()) {
        QWidget* top = m_mainViewStack.last()->view();
        ViewBringToFront::bringToFront(top);
        // A superposed popin did not hide the one under it, so there is nothing to show again.
        if (!closed->isSuperposed())
            top->show();
        m_mainViewStack.last()->focusFirstField();
    } else {
        close();
    }
}

void PopinWindowController::close()
{
    QWidget* host = hostView();
    if (m_window)
        m_window->orderOut();
    PopinManager::instance().popinWindowDidClose(host);
}

// Hidden frames are centred too, so a popin that comes back is already in place.
void PopinWindowController::recenterFrames()
{
    for (const std::shared_ptr<PopinMainViewContoller>& frame : std::as_const(m_mainViewStack))
        frame->centerInSuperview();
}
