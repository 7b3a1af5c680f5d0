#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class PopinMainViewContoller;
class QWidget;

// The base of every popin's content. A concrete popin builds its view in loadView (its
// layout: the view's size is the popin's content size), finishes it in setUpAfterLoad,
// gives a title, and ends its own buttons' actions with close(). The head's close
// button reaches it through didClose.
//
// Popins are held by std::shared_ptr (make them with create): the frame that shows a
// popin owns it while it is on screen, and a caller may keep it longer, for instance
// to close it once its work is done. The last owner may let go on any thread; the
// popin is then deleted on the main thread. Everything else runs on the main thread.
class PopinContentController : public QObject, public std::enable_shared_from_this<PopinContentController>
{
    Q_OBJECT

public:
    explicit PopinContentController(const QString& title);
    ~PopinContentController() override;
    PopinContentController(const PopinContentController&) = delete;
    PopinContentController& operator=(const PopinContentController&) = delete;

    // A new popin of class T, living on the main thread and deleted there.
    template <typename T, typename... Args> static std::shared_ptr<T> create(Args&&... args);

    // A new popin of class T with the title, shown over the main window's content view.
    template <typename T> static std::shared_ptr<T> displayWithTitle(const QString& title);

    QString title() const { return m_title; }

    // The popin's view, built at first use.
    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }

    // While on, the head's close button does nothing; close() still closes.
    bool lockButtons() const { return m_lockButtons; }
    void setLockButtons(bool lockButtons) { m_lockButtons = lockButtons; }

    // The frame showing the popin; none before it is shown and after it has closed.
    std::shared_ptr<PopinMainViewContoller> frame() const { return m_frame.lock(); }
    void setFrame(const std::weak_ptr<PopinMainViewContoller>& frame) { m_frame = frame; }
    // Whether the popin is on its host's stack now.
    bool isDisplayed() const { return !m_frame.expired(); }
    // The view the popin is shown over, while it is shown.
    QWidget* hostView() const;

    // Closes the popin without calling didClose.
    void close();
    void activateProgressIndicator(bool active);
    // Shows or hides the head's close button; popins with their own buttons also
    // enable or disable them.
    virtual void setCloseable(bool closeable);
    // For popins whose content changes size (see PopinMainViewContoller).
    void updateContainerView();
    void setHiddenHead();
    void updateAndCenterContainerView();

    // The user closed the popin with the head's close button; the frame closes next.
    virtual void didClose() {}
    // Around the popin's first showing.
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    // Whether showing puts the focus in the first field to type in (a container of
    // pages leaves it to them).
    virtual bool focusesFirstField() const { return true; }

protected:
    // Builds the view: the popin's layout.
    virtual QWidget* loadView() = 0;
    // Runs once, right after loadView.
    virtual void setUpAfterLoad() {}

private:
    static void deleteOnMainThread(QObject* object);

    QString m_title;
    // The concrete class, known once the popin is fully made (for the release line).
    QByteArray m_className = "PopinContentController";
    bool m_lockButtons = false;
    QPointer<QWidget> m_view;
    std::weak_ptr<PopinMainViewContoller> m_frame;
};

namespace PopinContentSupport {
// Hands a popin made off the main thread over to it (a fault, said in the log).
void adoptOnMainThread(QObject* made);
// Shows the popin over the main window's content view (see PopinManager).
void display(const std::shared_ptr<PopinContentController>& content);
} // namespace PopinContentSupport

template <typename T, typename... Args> std::shared_ptr<T> PopinContentController::create(Args&&... args)
{
    std::shared_ptr<T> made(new T(std::forward<Args>(args)...), &PopinContentController::deleteOnMainThread);
    PopinContentSupport::adoptOnMainThread(made.get());
    return made;
}

template <typename T> std::shared_ptr<T> PopinContentController::displayWithTitle(const QString& title)
{
    std::shared_ptr<T> content = create<T>(title);
    PopinContentSupport::display(content);
    return content;
}
