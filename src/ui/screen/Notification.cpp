#include "Notification.h"

#include "NotificationViews.h"

#include "core/Dispatch.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

std::atomic<int> endDelayMilliseconds{3000};

} // namespace

std::shared_ptr<Notification> Notification::notificationWithName(const QString& name, int kind)
{
    auto notification = std::make_shared<Notification>();
    notification->setName(name);
    notification->setKind(kind);
    return notification;
}

Notification::Notification(QString name)
    : m_name(std::move(name))
{
}

Notification::~Notification()
{
    // The last holder may be a background thread: the panel goes on the main thread.
    // While the application is being torn down nothing can be posted or deleted any
    // more (the last holder may be a pending event itself): the panel goes with it.
    if (QWidget* view = m_view.data(); view && !QCoreApplication::closingDown())
        view->deleteLater();
}

void Notification::setEndDelayMilliseconds(int milliseconds)
{
    endDelayMilliseconds = milliseconds;
}

QString Notification::name() const
{
    std::lock_guard lock(m_mutex);
    return m_name;
}

void Notification::setName(const QString& name)
{
    {
        std::lock_guard lock(m_mutex);
        m_name = name;
    }
    onView([name](NotificationManagerView* view) { view->setCaption(name); });
}

void Notification::setKind(int kind)
{
    onView([kind](NotificationManagerView* view) { view->setTaskKind(kind); });
}

void Notification::setInfiniteProgressBar(bool infinite)
{
    onView([infinite](NotificationManagerView* view) { view->setInfiniteProgressBar(infinite); });
}

void Notification::isProgressEnabled(bool enabled)
{
    onView([enabled](NotificationManagerView* view) { view->setProgressEnabled(enabled); });
}

void Notification::setHiddenQuitButton(bool hidden)
{
    onView([hidden](NotificationManagerView* view) { view->setHiddenQuitButton(hidden); });
}

void Notification::didBegin()
{
    onView([](NotificationManagerView* view) {
        view->show();
        view->setProgressTo(0);
    });
}

void Notification::didProgress(float fraction)
{
    onView([fraction](NotificationManagerView* view) { view->setProgressTo(fraction); });
}

void Notification::didEndSuccessfully(bool)
{
    if (m_kept) {
        // Its work is over: nothing waits for the person to read it.
        m_awaited = false;
        onView([](NotificationManagerView* view) { view->setHiddenQuitButton(false); });
        return;
    }
    // Its work is over: the notice still shows its end for a moment, but a sign-out or a
    // quit no longer waits for it to go.
    m_awaited = false;
    // That moment is timed on the main thread: an application that ends meanwhile leaves
    // no thread behind to touch its widgets.
    runOnMainThreadAsync([self = shared_from_this()] { self->taskEnder(); });
}

void Notification::didEndSuccessfully(bool success, const QString& message)
{
    onView([message](NotificationManagerView* view) { view->setCaption(message); });
    didEndSuccessfully(success);
}

void Notification::onView(std::function<void(NotificationManagerView*)> change)
{
    // The task may drive its notice from a database queue or a pool thread: the change
    // is handed to the main thread and the task goes on. Changes one thread makes
    // reach the panel in their order.
    if (std::shared_ptr<Notification> self = weak_from_this().lock()) {
        runOnMainThreadAsync(
            [self = std::move(self), change = std::move(change)] { change(self->progressManagerView()); });
        return;
    }
    // Not held by a shared pointer (made on the stack by the main thread): in line.
    if (isOnMainThread())
        change(progressManagerView());
}

void Notification::taskEnder()
{
    if (!QCoreApplication::instance())
        return;
    NotificationManagerView* view = progressManagerView();
    QTimer::singleShot(endDelayMilliseconds.load(), view,
                       [self = shared_from_this(), view] { view->disappearWithTask(self); });
}

void Notification::quitTask()
{
    runOnMainThreadAsync([self = shared_from_this()] { self->progressManagerView()->disappearWithTask(self); });
}

NotificationManagerView* Notification::progressManagerView()
{
    std::lock_guard lock(m_mutex);
    if (!m_view) {
        m_view = new NotificationManagerView;
        m_view->setCaption(m_name);
        // Made by shared pointer in every caller; a stack-made one has no delegate.
        m_view->setDelegate(weak_from_this());
    }
    return m_view.data();
}

void Notification::setRemoval(Removal removal)
{
    std::lock_guard lock(m_mutex);
    m_removal = std::move(removal);
}

void Notification::removeFromTaskArea()
{
    Removal removal;
    {
        std::lock_guard lock(m_mutex);
        removal = m_removal;
    }
    if (removal)
        removal(shared_from_this());
}
