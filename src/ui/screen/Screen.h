#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class NavigationBarController;
class Navigator;
class QWidget;

// The base of every screen the main window stacks and shows. A screen owns its view
// (made on first use by loadView) and is owned through shared pointers: by the
// window's stack, the account session or a parent screen.
//
// Qt tells widgets nothing about entering or leaving a window in the way screens
// need, so the window calls the appearance operations itself: the new screen gets
// viewWillAppear then viewDidAppear, and only then does the old one get
// viewWillDisappear. Main thread only.
class Screen : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void()>;

    explicit Screen(QObject* parent = nullptr);
    // A screen of the main window: it moves to other screens through the navigator.
    explicit Screen(Navigator& navigator, QObject* parent = nullptr);
    ~Screen() override;

    // The screen's view, made by loadView on first use. None once the window that
    // held it has been destroyed with it.
    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }

    virtual void didResize();
    virtual void windowWillMiniaturize();
    virtual void windowDidDeminiaturize();
    virtual void viewDidAppear();
    virtual void viewWillAppear();
    virtual void viewWillDisappear();
    // Shows the open account's data again; the window asks it of the home screen each
    // time it is shown. Screens that show no account data keep the base, which does
    // nothing.
    virtual void refreshData() {}
    // The breadcrumb's name of the screen. The base logs an error and answers "N/A".
    virtual QString title() const;
    virtual bool displayBreabcrumItem() const { return true; }
    // The section of the breadcrumb's section menu the screen belongs to (0 lists,
    // 1 templates, 2 campaigns list, 3 reports, 4 blacklists, 5 extensions); -1 for none.
    // Section screens override it: the shell cannot know their classes.
    virtual int breadcrumbSectionKey() const { return -1; }
    // A screen that holds work of the user's: its crumb carries a save button, which
    // calls save.
    virtual bool offersSave() const { return false; }
    // Saves what the screen holds; `finished` runs once the save is over, whatever its
    // outcome (also when it is refused). The base saves nothing.
    virtual void save(Callback finished)
    {
        if (finished)
            finished();
    }
    // The screen is being left for another one: it keeps (saves) and releases what it
    // holds. The base has nothing to do.
    virtual void willBeLeft() {}
    // Asked before a sign-out or a quit: the screen saves and releases what it holds,
    // then calls `done` once, on the main thread (or `failed` with a message for the
    // user when what it holds could not be kept: the sign-out or quit stops there).
    // The base has nothing to keep.
    virtual void finish(Callback done, std::function<void(const QString& message)> failed);
    // The caption of a back button that returns to this screen.
    virtual QString backButtonCaption() const;
    // The only way a screen can stop navigation away from it: call `success` to let it
    // go (at once or later), `fail` to keep it, or neither. The base lets it go at once.
    virtual void viewCouldDisappear(Callback success, Callback fail);

    bool isMiniaturize() const { return m_isMiniaturize; }
    void setIsMiniaturize(bool isMiniaturize) { m_isMiniaturize = isMiniaturize; }
    // The inner stack that pushed the screen, if any. Held weakly: the navigation
    // controller owns its screens.
    std::shared_ptr<NavigationBarController> navigationController() const { return m_navigationController.lock(); }
    void setNavigationController(const std::shared_ptr<NavigationBarController>& controller)
    {
        m_navigationController = controller;
    }

    // The navigator given at construction; none for screens made without one (inner
    // screens of a NavigationBarController, tests).
    Navigator* navigator() const { return m_navigator; }

    // The name of the most derived class that declares Q_OBJECT (every screen should),
    // for log lines.
    QString className() const;

protected:
    // Makes the screen's view; the base gives an empty widget. Called once.
    virtual QWidget* loadView();

private:
    Navigator* m_navigator = nullptr;
    QPointer<QWidget> m_view;
    bool m_isMiniaturize = false;
    std::weak_ptr<NavigationBarController> m_navigationController;
    // The class name as known once construction is over: the destructor can no
    // longer ask the object for it.
    mutable QString m_className;
};
