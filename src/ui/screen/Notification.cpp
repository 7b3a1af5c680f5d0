#include "Notification.h"

#include "NotificationViews.h"

#include "core/Dispatch.h"

#include <QCoreApplication>

#include <thread>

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
    runOnMainThreadSync([this, name] { progressManagerView()->setCaption(name); });
}

void Notification::setKind(int kind)
{
    runOnMainThreadSync([this, kind] { progressManagerView()->setTaskKind(kind); });
}

void Notification::setInfiniteProgressBar(bool infinite)
{
    runOnMainThreadSync([this, infinite] { progressManagerView()->setInfiniteProgressBar(infinite); });
}

void Notification::isProgressEnabled(bool enabled)
{
    runOnMainThreadSync([this, enabled] { progressManagerView()->setProgressEnabled(enabled); });
}

void Notification::setHiddenQuitButton(bool hidden)
{
    runOnMainThreadSync([this, hidden] { progressManagerView()->setHiddenQuitButton(hidden); });
}

void Notification::didBegin()
{
    runOnMainThreadSync([this] {
        NotificationManagerView* view = progressManagerView();
        view->show();
        view->setProgressTo(0);
    });
}

void Notification::didProgress(float fraction)
{
    runOnMainThreadSync([this, fraction] { progressManagerView()->setProgressTo(fraction); });
}

void Notification::didEndSuccessfully(bool)
{
    // One sleeping thread per ending notification; the caller never waits for it.
    std::thread([self = shared_from_this()] { self->taskEnder(); }).detach();
}

void Notification::didEndSuccessfully(bool success, const QString& message)
{
    runOnMainThreadSync([this, message] { progressManagerView()->setCaption(message); });
    didEndSuccessfully(success);
}

void Notification::taskEnder()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(endDelayMilliseconds.load()));
    runOnMainThreadAsync([self = shared_from_this()] { self->progressManagerView()->disappearWithTask(self); });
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
