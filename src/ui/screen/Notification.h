#pragma once

#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class NotificationManagerView;

// A running task as the main window's task area shows it: a caption on a dark panel
// with a 2-point progress bar along its bottom (filling, or sliding for tasks that
// cannot measure their progress). The code running the task may hold and drive it
// from any thread: every setter hands its change to the main thread and returns at once. Ending leaves the
// final caption for 3 seconds, then the panel fades out and leaves the task list; a
// notice kept until closed stays until its close button.
class Notification : public std::enable_shared_from_this<Notification>
{
public:
    // Kinds colour the bar: 1 green (running or done), 2 orange, 3 red (failed);
    // any other value white, without the close button.
    static std::shared_ptr<Notification> notificationWithName(const QString& name, int kind);

    explicit Notification(QString name = {});
    ~Notification();
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    QString name() const;
    void setName(const QString& name);
    void setKind(int kind);
    void setInfiniteProgressBar(bool infinite);
    void isProgressEnabled(bool enabled);
    void setHiddenQuitButton(bool hidden);
    // Whether the sign-out and the quit wait for this notice to end; they do by default.
    void setAwaited(bool awaited) { m_awaited = awaited; }
    bool isAwaited() const { return m_awaited; }
    // A notice that reports a result the person must read (lines left out, a failure):
    // once ended it stays, with its close button, until the person closes it, and no
    // longer holds the sign-out or the quit.
    void setKeptUntilClosed(bool kept) { m_kept = kept; }
    bool isKeptUntilClosed() const { return m_kept; }
    void didBegin();
    void didProgress(float fraction);
    // The success flag changes nothing on screen: only the kind colours the bar.
    void didEndSuccessfully(bool success);
    void didEndSuccessfully(bool success, const QString& message);
    // The close button: fades out at once.
    void quitTask();

    // What takes the notice out of the task area once its panel faded out; the task
    // area that lists it sets it.
    using Removal = std::function<void(const std::shared_ptr<Notification>& task)>;
    void setRemoval(Removal removal);
    // Called by the panel once it faded out.
    void removeFromTaskArea();

    // The panel (main thread only); made on first use.
    NotificationManagerView* progressManagerView();

    // How long an ended notification stays before fading (tests shorten it).
    static void setEndDelayMilliseconds(int milliseconds);

private:
    void taskEnder();
    void onView(std::function<void(NotificationManagerView*)> change);

    mutable std::mutex m_mutex;
    QString m_name;
    QPointer<NotificationManagerView> m_view;
    std::atomic<bool> m_awaited = true;
    std::atomic<bool> m_kept = false;
    Removal m_removal;
};
