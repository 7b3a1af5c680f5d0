/*
 * Keeps one mutex per key in a table that has its own mutex, so that blocks under different keys
 * can run at once.
 */
#include "MetadataLock.h"

#include <QHash>

#include <memory>
#include <mutex>

void withMetadataLock(const QString& key, const std::function<void()>& block)
{
    static std::mutex tableLock;
    static QHash<QString, std::shared_ptr<std::mutex>> locks;
    std::shared_ptr<std::mutex> lock;
    {
        const std::lock_guard guard(tableLock);
        auto& slot = locks[key];
        if (!slot)
            slot = std::make_shared<std::mutex>();
        lock = slot;
    }
    // Taken after tableLock is released, so a long block does not hold up other keys. The mutex is
    // not recursive: `block` must not ask for the same key again.
    const std::lock_guard guard(*lock);
    block();
}
