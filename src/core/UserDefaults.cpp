/*
 * Answers settings from one map per file and brings changed keys to an INI file. The first use of
 * a path loads the whole file; later reads and changes touch only the map, under one mutex. A
 * setter changes the map first, then takes writing() and calls bringToDisk(), which looks up the
 * latest values again, so the file gets the newest state whichever writer comes first. That lookup
 * takes the map's mutex for each key, so bringToDisk() must not be called with it held.
 */
#include "UserDefaults.h"

#include "UserDefaultsMemory.h"

#include <QHash>
#include <QStandardPaths>

#include <mutex>

namespace UserDefaultsMemory {
namespace {

// A key as the settings file keeps it: no leading, trailing or doubled slash.
QString settingsKey(const QString& key)
{
    // "/a//b/" becomes "a/b", so different spellings of a key share one entry.
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// The mutex guards the outer map and the values inside it: a reference from known() may be used
// only while it is held.
struct KnownDefaults
{
    std::mutex mutex;
    QHash<QString, QVariantMap> files;
};

KnownDefaults& knownDefaults()
{
    static KnownDefaults instance;
    return instance;
}

QVariantMap readFile(const QString& path)
{
    QVariantMap values;
    const QSettings settings(path, QSettings::IniFormat);
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys)
        values.insert(key, settings.value(key));
    return values;
}

// The file's values, read on the first use of the file. Called with the mutex held.
QVariantMap& known(KnownDefaults& state, const QString& path)
{
    auto file = state.files.find(path);
    // Loading under the mutex keeps a second thread from reading the file again and replacing
    // changes made since.
    if (file == state.files.end())
        file = state.files.insert(path, readFile(path));
    return *file;
}

} // namespace

std::optional<QVariant> value(const QString& path, const QString& key)
{
    KnownDefaults& state = knownDefaults();
    std::lock_guard lock(state.mutex);
    const QVariantMap& file = known(state, path);
    const auto held = file.constFind(settingsKey(key));
    if (held == file.cend())
        return std::nullopt;
    // The value is copied out before the lock is released.
    return *held;
}

void set(const QString& path, const QVariantMap& values)
{
    KnownDefaults& state = knownDefaults();
    std::lock_guard lock(state.mutex);
    QVariantMap& file = known(state, path);
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        file.insert(settingsKey(value.key()), value.value());
}

void remove(const QString& path, const QString& key)
{
    KnownDefaults& state = knownDefaults();
    std::lock_guard lock(state.mutex);
    QVariantMap& file = known(state, path);
    const QString removed = settingsKey(key);
    // An empty key, or one of slashes alone, stands for the whole file.
    if (removed.isEmpty()) {
        file.clear();
        return;
    }
    // The slash spares keys that merely begin alike: removing "a" takes "a/b" but leaves "ab".
    const QString below = removed + QLatin1Char('/');
    for (auto held = file.begin(); held != file.end();)
        held = held.key() == removed || held.key().startsWith(below) ? file.erase(held) : std::next(held);
}

void refused(const QString& path, const QVariantMap& values)
{
    const QSettings settings(path, QSettings::IniFormat);
    KnownDefaults& state = knownDefaults();
    std::lock_guard lock(state.mutex);
    QVariantMap& file = known(state, path);
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        const QString key = settingsKey(value.key());
        const auto held = file.find(key);
        // A key removed or changed since the refused write belongs to a later request, so it stays
        // as it is.
        if (held == file.end() || *held != value.value())
            continue;
        if (settings.contains(key))
            *held = settings.value(key);
        else
            file.erase(held);
    }
}

bool bringToDisk(const QString& path, const QStringList& keys)
{
    // An empty optional marks a key that is no longer set and must leave the file too.
    QHash<QString, std::optional<QVariant>> latest;
    for (const QString& key : keys)
        latest.insert(settingsKey(key), value(path, key));
    QSettings settings(path, QSettings::IniFormat);
    for (auto each = latest.cbegin(); each != latest.cend(); ++each) {
        if (each.value())
            settings.setValue(each.key(), *each.value());
        else
            settings.remove(each.key());
    }
    // Errors of the write show in status() only once sync() has tried it.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void forget(const QString& path)
{
    KnownDefaults& state = knownDefaults();
    std::lock_guard lock(state.mutex);
    state.files.remove(path);
}

// Separate from the map's mutex, so reads go on while a write is at the disk. Where both are
// needed, this one is taken first; the opposite order could deadlock.
std::mutex& writing()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace UserDefaultsMemory

namespace UserDefaults {
QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvonel/Tarvonel.ini");
}

QVariant value(const QString& key, const QVariant& defaultValue)
{
    return UserDefaultsMemory::value(filePath(), key).value_or(defaultValue);
}

void setValue(const QString& key, const QVariant& value)
{
    const QString path = filePath();
    // Memory comes first because bringToDisk() writes what memory holds, not a value passed to it.
    UserDefaultsMemory::set(path, {{key, value}});
    std::lock_guard lock(UserDefaultsMemory::writing());
    UserDefaultsMemory::bringToDisk(path, {key});
}

void remove(const QString& key)
{
    const QString path = filePath();
    UserDefaultsMemory::remove(path, key);
    std::lock_guard lock(UserDefaultsMemory::writing());
    UserDefaultsMemory::bringToDisk(path, {key});
}

} // namespace UserDefaults
