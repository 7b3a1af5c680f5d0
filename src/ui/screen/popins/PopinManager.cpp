#include "ui/screen/popins/PopinManager.h"

#include "core/Dispatch.h"
#include "core/Log.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinWindowController.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

PopinManager::PopinManager() = default;

PopinManager::~PopinManager()
{
    const QCoreApplication* app = QCoreApplication::instance();
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2", "PopinManager", !app || QThread::currentThread() == app->thread());
}

PopinManager& PopinManager::instance()
{
    // Never destroyed: popin windows belong to the main window, which may outlive the
    // static destructors' turn.
    static PopinManager* const shared = new PopinManager;
    return *shared;
}

void PopinManager::setMainWindowHooks(MainWindowHooks hooks)
{
    // Set while the application is wired, on the main thread.
    m_hooks = std::move(hooks);
}

QWidget* PopinManager::mainContentView() const
{
    return m_hooks.contentView ? m_hooks.contentView() : nullptr;
}

void PopinManager::display(const std::shared_ptr<PopinContentController>& content)
{
    display(content, nullptr, false);
}

void PopinManager::display(const std::shared_ptr<PopinContentController>& content, QWidget* view)
{
    display(content, view, false);
}

void PopinManager::display(const std::shared_ptr<PopinContentController>& content, QWidget* view, bool superpose)
{
    if (!content)
        return;
    // A popin made on another thread belongs to the main thread from now on.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && content->thread() != app->thread() && content->thread() == QThread::currentThread())
        content->moveToThread(app->thread());
    // From another thread the popin is handed over and shows once the main thread gets to it.
    const QPointer<QWidget> over(view);
    const bool overView = view != nullptr;
    runOnMainThreadAsync([this, content, over, overView, superpose] {
        if (overView && !over)
            return; // the view it was to show over has gone
        displayOnMainThread(content, over.data(), superpose);
    });
}

void PopinManager::displayOnMainThread(const std::shared_ptr<PopinContentController>& content, QWidget* view,
                                       bool superpose)
{
    if (content->isDisplayed()) {
        // Its view cannot be in two frames at once.
        QV_LOG_WARN("POPIN : %1 is already shown", content->metaObject()->className());
        return;
    }
    QWidget* host = view ? view : mainContentView();
    if (!host) {
        QV_LOG_ERROR("POPIN : no view to show %1 over", content->metaObject()->className());
        return;
    }
    auto found = m_stack.find(host);
    if (found == m_stack.end()) {
        Entry entry{host, std::make_shared<PopinWindowController>()};
        found = m_stack.emplace(host, std::move(entry)).first;
        // A host that goes away takes its popin window with it.
        QObject::connect(host, &QObject::destroyed, [this, host] { m_stack.erase(host); });
    }
    // Held for the call: a popin may close the last one of its host while it shows.
    const std::shared_ptr<PopinWindowController> controller = found->second.controller;
    controller->displayContentPopin(content, host, superpose);
}

std::shared_ptr<PopinWindowController> PopinManager::windowControllerForView(QWidget* view) const
{
    const auto found = m_stack.find(view);
    return found == m_stack.end() ? nullptr : found->second.controller;
}

QList<QWidget*> PopinManager::hostViews() const
{
    QList<QWidget*> hosts;
    for (const auto& [host, entry] : m_stack) {
        if (entry.host)
            hosts.append(host);
    }
    return hosts;
}

void PopinManager::closeAll(QWidget* host)
{
    const std::shared_ptr<PopinWindowController> controller = windowControllerForView(host);
    if (!controller)
        return;
    // Held while they close: a frame's close takes it off the stack.
    const QList<std::shared_ptr<PopinMainViewContoller>> frames = controller->mainViewStack();
    for (auto it = frames.crbegin(); it != frames.crend(); ++it)
        (*it)->close();
}

void PopinManager::popinWindowDidClose(QWidget* host)
{
    // A popin's answer may have opened a modal window of its own (a file dialog) before
    // the popin closed: that window keeps the focus. Handing it to the main window under
    // it would raise that window over the dialog and leave the dialog's fields without
    // the keyboard.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && (!host || modal != host->window())) {
        if (m_hooks.didResize)
            m_hooks.didResize();
        return;
    }
    if (m_hooks.becomeFocusedWindow)
        m_hooks.becomeFocusedWindow();
    else if (host && host->window()->isVisible())
        host->window()->activateWindow();
    if (m_hooks.didResize)
        m_hooks.didResize();
}
