// The user defaults' queued writes: the file written and flushed on a queue of its own.
#include "UserDefaults.h"

#include "DispatchQueue.h"
#include "Log.h"
#include "UserDefaultsMemory.h"

#include <QCoreApplication>

#include <mutex>

namespace UserDefaults {
namespace {

DispatchQueue& defaultsWrites()
{
    static DispatchQueue queue(QStringLiteral("User defaults writes"));
    return queue;
}

// The writes land while the application object is still there: the settings files need
// it, and the process's static objects go after it.
void finishWithTheApplication()
{
    static std::once_flag registered;
    if (QCoreApplication::instance())
        std::call_once(registered, [] { qAddPostRoutine(UserDefaults::finishWrites); });
}

} // namespace

void setValuesLater(const QVariantMap& values, WriteRefused refused)
{
    if (values.isEmpty())
        return;
    finishWithTheApplication();
    const QString path = filePath();
    UserDefaultsMemory::set(path, values);
    defaultsWrites().async([path, values, refused = std::move(refused)] {
        QString failure;
        {
            // Each key lands with its latest value: one set since this write was asked keeps it.
            std::lock_guard lock(UserDefaultsMemory::writing());
            if (!UserDefaultsMemory::bringToDisk(path, values.keys())) {
                failure = QStringLiteral("the settings file %1 could not be written").arg(path);
                UserDefaultsMemory::refused(path, values);
            }
        }
        if (failure.isEmpty())
            return;
        QV_LOG_ERROR("[DEFAULTS] %1", failure);
        if (refused && QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [refused, failure] { refused(failure); }, Qt::QueuedConnection);
    });
}

void afterWrites(std::function<void()> landed)
{
    if (!landed)
        return;
    finishWithTheApplication();
    defaultsWrites().async([landed = std::move(landed)] {
        // Queued after any refusal of the writes before it, so heard after it.
        if (auto* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, landed, Qt::QueuedConnection);
        else
            landed();
    });
}

void finishWrites()
{
    defaultsWrites().sync([] {});
}

void reload()
{
    finishWrites();
    std::lock_guard lock(UserDefaultsMemory::writing());
    UserDefaultsMemory::forget(filePath());
}

} // namespace UserDefaults
