#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// One run of a worker operation on a thread of its own: created not started, started
// once, runs once. The thread is detached; everything it uses lives in a block it
// shares with this object, so neither outliving the other leaves anything dangling.
//
// Cancelling only sets a flag. The thread looks at it once before its start delay;
// after that the operation stops itself at its check points
// (QVThreadManager::currentThreadIsCancelled), which end the thread by unwinding to
// its entry point. Worker code must therefore let that unwinding through: no
// catch (...) that swallows it, no noexcept function between the operation and the
// check point, and no check point inside a Qt callback.
class QVThread
{
public:
    using Operation = std::function<void(const QVariant&)>;

    // `target` is held strongly for the life of this object and of its thread, so an
    // operation may refer to it by plain pointer. An empty operation does nothing.
    QVThread(std::shared_ptr<void> target, Operation operation, QVariant argument, float delay);
    ~QVThread();
    QVThread(const QVThread&) = delete;
    QVThread& operator=(const QVThread&) = delete;

    // The name the thread gives itself (log lines show it). Set it before start().
    QString name() const;
    void setName(const QString& name);

    std::shared_ptr<void> target() const;
    QVariant argument() const;
    float delay() const;

    // Starts the thread. False when it was started before: a run cannot be repeated.
    bool start();
    void cancel();
    bool isCancelled() const;
    bool isFinished() const;
    // Waits at most `timeoutMs` for the thread to end; true when it has ended.
    bool waitForFinished(int timeoutMs) const;

    // Whether the calling thread is the thread of a QVThread.
    static bool isInsideWorker();
    // On a worker thread whose flag is set, ends that thread; otherwise returns.
    static void endCurrentIfCancelled();
    // On a worker thread, ends it; elsewhere returns false and does nothing.
    static bool endCurrent();

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};
