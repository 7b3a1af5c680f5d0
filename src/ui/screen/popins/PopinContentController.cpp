#include "ui/screen/popins/PopinContentController.h"

#include "core/Log.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/screen/popins/PopinViewDisposal.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

namespace {

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

namespace PopinContentSupport {

void adoptOnMainThread(QObject* made)
{
    // Popins live where the window lives. A worker that needs one hands its result to the
    // main thread first; one made elsewhere is a fault (said in the log) and is moved to
    // the main thread, so that nothing ever waits for that thread.
    if (onMainThread() || !made)
        return;
    QV_LOG_ERROR("A popin was made off the main thread");
    made->moveToThread(QCoreApplication::instance()->thread());
}

void display(const std::shared_ptr<PopinContentController>& content)
{
    PopinManager::instance().display(content);
}

} // namespace PopinContentSupport

PopinContentController::PopinContentController(const QString& title)
    : m_title(title)
{
}

PopinContentController::~PopinContentController()
{
    PopinViewDisposal::dispose(m_view);
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2", m_className, onMainThread());
}

void PopinContentController::deleteOnMainThread(QObject* object)
{
    if (!object)
        return;
    if (QThread::currentThread() == object->thread())
        delete object;
    else
        object->deleteLater();
}

QWidget* PopinContentController::view()
{
    if (m_view)
        return m_view;
    m_className = metaObject()->className();
    m_view = loadView();
    if (m_view) {
        // Found by its class name (the application walk, accessibility).
        if (m_view->objectName().isEmpty())
            m_view->setObjectName(QString::fromLatin1(m_className));
        // A popin's body is opaque, white unless its view paints its own: the screen
        // under it must not show through.
        if (!m_view->autoFillBackground()) {
            m_view->setAutoFillBackground(true);
            QPalette palette = m_view->palette();
            palette.setColor(QPalette::Window, Qt::white);
            m_view->setPalette(palette);
        }
        setUpAfterLoad();
    }
    return m_view;
}

QWidget* PopinContentController::hostView() const
{
    const std::shared_ptr<PopinMainViewContoller> shown = frame();
    return shown ? shown->hostView() : nullptr;
}

void PopinContentController::close()
{
    if (const std::shared_ptr<PopinMainViewContoller> shown = frame())
        shown->close();
}

void PopinContentController::activateProgressIndicator(bool active)
{
    if (const std::shared_ptr<PopinMainViewContoller> shown = frame())
        shown->activateProgressIndicator(active);
}

void PopinContentController::setCloseable(bool closeable)
{
    if (const std::shared_ptr<PopinMainViewContoller> shown = frame())
        shown->setCloseable(closeable);
}

void PopinContentController::updateContainerView()
{
    if (const std::shared_ptr<PopinMainViewContoller> shown = frame())
        shown->updateContainerView();
}

void PopinContentController::setHiddenHead()
{
    if (const std::shared_ptr<PopinMainViewContoller> shown = frame())
        shown->setHiddenHead();
}

void PopinContentController::updateAndCenterContainerView()
{
    if (const std::shared_ptr<PopinMainViewContoller> shown = frame())
        shown->updateAndCenterContainerView();
}
