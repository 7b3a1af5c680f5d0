#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

// A shared set of named locks, one per key, created on first use and kept for the
// life of the process. Waiting for one key never blocks the others. The locks are
// not re-entrant, and only the thread that holds a key can release it: any other
// release, or one of a key never locked, is ignored.
class QVLock
{
public:
    static QVLock& currentLock();

    // Acquires the key's lock, waiting as long as it takes.
    void lock(const QString& key);
    // Acquires the key's lock when it is free; never waits.
    bool tryLock(const QString& key);
    void unlock(const QString& key);

private:
    struct KeyLock;

    QVLock();
    ~QVLock();
    KeyLock& keyLock(const QString& key);

    // Held only to find or create a key's lock, never while waiting for one.
    std::mutex m_dictionaryLock;
    QHash<QString, std::shared_ptr<KeyLock>> m_objectsToLock;
};
