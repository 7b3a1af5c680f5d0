#include "UserDefaults.h"

#include "UserDefaultsPending.h"

#include <QHash>
#include <QStandardPaths>

#include <mutex>

namespace UserDefaultsPending {
namespace {

struct PendingDefaults
{
    std::mutex mutex;
    QHash<QString, QVariantMap> files;
};

PendingDefaults& pendingDefaults()
{
    static PendingDefaults instance;
    return instance;
}

} // namespace

void hold(const QString& path, const QVariantMap& values)
{
    PendingDefaults& state = pendingDefaults();
    std::lock_guard lock(state.mutex);
    QVariantMap& file = state.files[path];
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        file.insert(value.key(), value.value());
}

void landed(const QString& path, const QVariantMap& values)
{
    PendingDefaults& state = pendingDefaults();
    std::lock_guard lock(state.mutex);
    const auto file = state.files.find(path);
    if (file == state.files.end())
        return;
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        const auto held = file->find(value.key());
        if (held != file->end() && *held == value.value())
            file->erase(held);
    }
    if (file->isEmpty())
        state.files.erase(file);
}

std::optional<QVariant> value(const QString& path, const QString& key)
{
    PendingDefaults& state = pendingDefaults();
    std::lock_guard lock(state.mutex);
    const auto file = state.files.constFind(path);
    if (file == state.files.cend())
        return std::nullopt;
    const auto held = file->constFind(key);
    if (held == file->cend())
        return std::nullopt;
    return *held;
}

void forget(const QString& path, const QString& key)
{
    PendingDefaults& state = pendingDefaults();
    std::lock_guard lock(state.mutex);
    const auto file = state.files.find(path);
    if (file == state.files.end())
        return;
    file->remove(key);
    if (file->isEmpty())
        state.files.erase(file);
}

std::mutex& writing()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace UserDefaultsPending

namespace UserDefaults {
namespace {
QSettings open()
{
    return QSettings(filePath(), QSettings::IniFormat);
}
} // namespace

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvonel/Tarvonel.ini");
}

QVariant value(const QString& key, const QVariant& defaultValue)
{
    if (std::optional<QVariant> queued = UserDefaultsPending::value(filePath(), key))
        return *queued;
    return open().value(key, defaultValue);
}

void setValue(const QString& key, const QVariant& value)
{
    std::lock_guard lock(UserDefaultsPending::writing());
    {
        QSettings settings = open();
        settings.setValue(key, value);
    }
    UserDefaultsPending::forget(filePath(), key);
}

void remove(const QString& key)
{
    std::lock_guard lock(UserDefaultsPending::writing());
    {
        QSettings settings = open();
        settings.remove(key);
    }
    UserDefaultsPending::forget(filePath(), key);
}

} // namespace UserDefaults
