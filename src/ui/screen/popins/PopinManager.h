#pragma once

#include <QList>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class PopinContentController;
class PopinWindowController;
class QWidget;

// The process-wide entry point of the popins: shows a popin over a host view (the main
// window's content view unless another view is given). Each host keeps one popin window
// with its stack of popins for as long as the host lives.
//
// The display operations may be called from any thread: the work runs on the main
// thread and they return once the popin is shown. Everything else runs on the main
// thread.
class PopinManager
{
public:
    // What the popins need of the main window; its controller registers them.
    struct MainWindowHooks
    {
        // The main window's content view: the default host.
        std::function<QWidget*()> contentView;
        // Gives the main window back its focus once a host's last popin closed (without
        // it, the host's window is activated).
        std::function<void()> becomeFocusedWindow;
        // Lets the current screen lay itself out again after a host's last popin closed.
        std::function<void()> didResize;
    };

    static PopinManager& instance();

    void setMainWindowHooks(MainWindowHooks hooks);
    bool hasMainWindowHooks() const { return bool(m_hooks.contentView); }
    // The default host; none while no main window is registered.
    QWidget* mainContentView() const;

    void display(const std::shared_ptr<PopinContentController>& content);
    void display(const std::shared_ptr<PopinContentController>& content, QWidget* view);
    // Every popin of the application is shown with superpose off: the popin below
    // is hidden. With it on, the popin below stays visible under the mask.
    void display(const std::shared_ptr<PopinContentController>& content, QWidget* view, bool superpose);

    // The popin window controller of a host; none before its first popin.
    std::shared_ptr<PopinWindowController> windowControllerForView(QWidget* view) const;
    // The hosts that have a popin window.
    QList<QWidget*> hostViews() const;

    // Takes every popin shown over the host away, top first: a session that ends takes
    // its popins with it (no answer of theirs is given).
    void closeAll(QWidget* host);

    // Called by a popin window controller whose last popin closed.
    void popinWindowDidClose(QWidget* host);

private:
    PopinManager();
    ~PopinManager();
    void displayOnMainThread(const std::shared_ptr<PopinContentController>& content, QWidget* view, bool superpose);

    struct Entry
    {
        QPointer<QWidget> host;
        std::shared_ptr<PopinWindowController> controller;
    };
    // Main thread only.
    std::map<QWidget*, Entry> m_stack;
    MainWindowHooks m_hooks;
};
