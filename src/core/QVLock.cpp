/*
 * Builds a lock per key from a mutex, a condition variable, a held flag and the holder's thread
 * id. A call first finds the key's record under the dictionary mutex, then changes the flag under
 * the record's own mutex, so threads waiting for one key do not hold up the others.
 */
#include "QVLock.h"

#include "Log.h"

#include <condition_variable>
#include <thread>

// A plain lock that knows its holder, so that a release by the wrong thread can be
// refused instead of being undefined behaviour.
struct QVLock::KeyLock
{
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    std::thread::id holder;
};

QVLock::QVLock() = default;
QVLock::~QVLock() = default;

QVLock& QVLock::currentLock()
{
    static QVLock* const instance = new QVLock;
    return *instance;
}

QVLock::KeyLock& QVLock::keyLock(const QString& key)
{
    std::lock_guard lock(m_dictionaryLock);
    // The hash may move its slots when it grows; the record stays where it is because the slot
    // holds a pointer to it.
    std::shared_ptr<KeyLock>& slot = m_objectsToLock[key];
    if (!slot)
        slot = std::make_shared<KeyLock>();
    return *slot; // key locks are never removed, so the reference stays valid
}

void QVLock::lock(const QString& key)
{
    KeyLock& k = keyLock(key);
    std::unique_lock guard(k.mutex);
    // The wait gives up k.mutex while it sleeps, which lets unlock() in, and tests the flag again
    // after each wake.
    k.released.wait(guard, [&k] { return !k.held; });
    k.held = true;
    k.holder = std::this_thread::get_id();
}

bool QVLock::tryLock(const QString& key)
{
    KeyLock& k = keyLock(key);
    std::lock_guard guard(k.mutex);
    if (k.held)
        return false;
    k.held = true;
    k.holder = std::this_thread::get_id();
    return true;
}

void QVLock::unlock(const QString& key)
{
    KeyLock* k = nullptr;
    {
        std::lock_guard lock(m_dictionaryLock);
        // A lookup, not keyLock(), so that unlocking an unknown key creates no record.
        if (const auto found = m_objectsToLock.constFind(key); found != m_objectsToLock.cend())
            k = found->get();
    }
    if (!k)
        return;
    {
        std::lock_guard guard(k->mutex);
        if (!k->held)
            return;
        if (k->holder != std::this_thread::get_id()) {
            QV_LOG_WARN("QVLock: unlock of \"%1\" refused: held by another thread", key);
            return;
        }
        k->held = false;
    }
    k->released.notify_one();
}
