/*
 * Keeps two tables under one mutex: configurations by identifier, and the last run started for
 * each. As a QVThread runs once, a restart builds a new one from the stored configuration, cancels
 * the previous run and takes its place in the table.
 */
#include "QVThreadManager.h"

#include "Log.h"
#include "ThreadName.h"
#include "UUIDShort.h"

QVThreadManager& QVThreadManager::threadManager()
{
    // Never destroyed: worker threads are detached and may outlive static destruction.
    static QVThreadManager* const instance = new QVThreadManager;
    return *instance;
}

QString QVThreadManager::configThreadWithTarget(std::shared_ptr<void> target, QVThread::Operation operation,
                                                const QVariant& object, float delay)
{
    const QString threadID = UUIDShort::UUIDShortString();
    std::lock_guard lock(m_mutex);
    m_threadData.insert(threadID, ThreadData{std::move(target), std::move(operation), object, delay});
    return threadID;
}

std::shared_ptr<QVThread> QVThreadManager::startThread(const QString& threadID)
{
    std::shared_ptr<QVThread> previous;
    std::shared_ptr<QVThread> thread;
    {
        std::lock_guard lock(m_mutex);
        previous = m_threads.value(threadID);
        // An unknown identifier yields a default ThreadData: no target, an empty operation and no
        // delay.
        const ThreadData data = m_threadData.value(threadID);
        thread = std::make_shared<QVThread>(data.target, data.operation, data.object, data.delay);
        thread->setName(threadID);
        // With a delay of 0.3 s and starts at 0, 0.1 and 0.2 s, the first two runs wake at 0.3 and
        // 0.4 s with their flag set and end at their first check point; the third works from 0.5
        // s. Cancelling and inserting under one lock keeps two simultaneous starts from both
        // replacing the same run and leaving one uncancelled.
        if (previous)
            previous->cancel();
        m_threads.insert(threadID, thread);
    }
    if (previous)
        QV_LOG_VERBOSE("[THREAD|threadID:%1|Name:%2] Restart thread", threadID, previous->name());
    else
        QV_LOG_VERBOSE("[THREAD|threadID:%1] Start thread", threadID);
    // Outside the lock, as creating a thread takes time. A cancel that arrives between the
    // insertion and this call is seen by the run before its delay.
    thread->start();
    return thread;
}

bool QVThreadManager::cancelThread(const QString& threadID)
{
    std::shared_ptr<QVThread> thread = this->thread(threadID);
    if (!thread)
        return false;
    QV_LOG_VERBOSE("[THREAD|threadID:%1|Name:%2] Cancel thread", threadID, thread->name());
    thread->cancel();
    return true;
}

std::shared_ptr<QVThread> QVThreadManager::thread(const QString& threadID) const
{
    std::lock_guard lock(m_mutex);
    return m_threads.value(threadID);
}

void QVThreadManager::currentThreadIsCancelled()
{
    QVThread::endCurrentIfCancelled();
}

void QVThreadManager::exitCurrentThread()
{
    if (!QVThread::isInsideWorker()) {
        QV_LOG_WARN("[THREAD|Name:%1] Exit thread refused: not a worker thread", ThreadName::current());
        return;
    }
    QV_LOG_VERBOSE("[THREAD|Name:%1] Exit thread", ThreadName::current());
    // Throws on a worker, so the log line has to come before it.
    QVThread::endCurrent();
}
