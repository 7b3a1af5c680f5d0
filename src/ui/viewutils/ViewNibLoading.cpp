/*
 * Keeps a process-wide table of builders by name and runs one on request, picking the object of
 * the wanted class from its results. A mutex guards the table, but not the builders while they
 * run.
 */
#include "ViewNibLoading.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>

#include <mutex>

#include <syslog.h>

namespace ViewNibLoading {

namespace {

struct Registry
{
    std::mutex mutex;
    QHash<QString, NibBuilder> builders;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void registerNib(const QString& name, NibBuilder builder)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (builder)
        r.builders.insert(name, std::move(builder));
    else
        r.builders.remove(name);
}

QObject* loadWithNibNamed(const QString& name, const QMetaObject& type, QObject* owner)
{
    NibBuilder builder;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // Copied so that it runs after the lock is released; a builder can then register or load
        // other names without deadlocking on this non-recursive mutex.
        builder = r.builders.value(name);
    }
    if (!builder) {
        syslog(LOG_ERR, "Couldn't load nib named %s", name.toUtf8().constData());
        return nullptr;
    }
    QObject* found = nullptr;
    for (QObject* object : builder(owner)) {
        // Later matches are treated as extras, and null entries are skipped.
        if (!found && object && object->metaObject()->inherits(&type))
            found = object;
        else if (object && !object->parent())
            delete object;
    }
    return found;
}

QObject* loadWithClass(const QMetaObject& type, QObject* owner)
{
    return loadWithNibNamed(QString::fromLatin1(type.className()), type, owner);
}

} // namespace ViewNibLoading
