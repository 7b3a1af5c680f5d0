#pragma once

#include "QVThread.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>

// Named worker threads, configured once and restarted whenever their input changes:
// each start cancels the run before it (without waiting for it) and starts a new one
// after the configured delay, so only the last of a quick series of starts does its
// whole work. Operations stop cooperatively at their check points
// (currentThreadIsCancelled).
//
// Configurations and last threads are kept for the life of the process, and with
// them their targets.
class QVThreadManager
{
public:
    static QVThreadManager& threadManager();

    // Stores a configuration under a fresh short identifier and returns it; nothing
    // starts. The operation receives `object` (a null QVariant when none is given).
    QString configThreadWithTarget(std::shared_ptr<void> target, QVThread::Operation operation,
                                   const QVariant& object = {}, float delay = 0.0f);

    // The same with a member function of the target as the operation.
    template <typename T>
    QString configThreadWithTarget(std::shared_ptr<T> target, void (T::*selector)(), float delay = 0.0f)
    {
        T* object = target.get();
        return configThreadWithTarget(
            std::move(target), [object, selector](const QVariant&) { (object->*selector)(); }, QVariant(), delay);
    }
    template <typename T>
    QString configThreadWithTarget(std::shared_ptr<T> target, void (T::*selector)(const QVariant&),
                                   const QVariant& object = {}, float delay = 0.0f)
    {
        T* receiver = target.get();
        return configThreadWithTarget(
            std::move(target), [receiver, selector](const QVariant& argument) { (receiver->*selector)(argument); },
            object, delay);
    }

    // Starts a new run of the configured thread, cancelling the one started before.
    // An identifier that was never configured gives a run that does nothing.
    std::shared_ptr<QVThread> startThread(const QString& threadID);

    // Sets the cancelled flag of the last run started under the identifier; the run
    // goes on until its next check point. False (and nothing logged) when none was
    // ever started.
    bool cancelThread(const QString& threadID);

    // The last run started under the identifier, if any.
    std::shared_ptr<QVThread> thread(const QString& threadID) const;

    // A check point for worker operations: when the calling worker has been
    // cancelled, its thread ends here and nothing after the call runs (locals are
    // destroyed on the way out). Elsewhere it just returns.
    static void currentThreadIsCancelled();

    // Ends the calling worker thread here. Called on a thread that is not a worker,
    // it logs a warning and returns: ending the main or a pool thread is never right.
    static void exitCurrentThread();

private:
    struct ThreadData
    {
        std::shared_ptr<void> target;
        QVThread::Operation operation;
        QVariant object;
        float delay = 0.0f;
    };

    QVThreadManager() = default;

    // Only the main thread is meant to configure, start and cancel; the lock makes
    // any other use harmless.
    mutable std::mutex m_mutex;
    QHash<QString, ThreadData> m_threadData;
    QHash<QString, std::shared_ptr<QVThread>> m_threads;
};
