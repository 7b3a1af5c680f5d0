#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <mutex>
#include <optional>

// The user defaults as the application last asked for them, by file: the file is read
// once, then every read answers from here, whether or not the writes asked have landed
// yet, so that a read never waits on the disk (nor on a write on its way). Kept by
// UserDefaults, brought to the disk by its writes.
namespace UserDefaultsMemory {

// The value last asked for the key; none when the key is not set.
std::optional<QVariant> value(const QString& path, const QString& key);
void set(const QString& path, const QVariantMap& values);
// Removes the key and the keys below it, as the settings file does.
void remove(const QString& path, const QString& key);
// A write was refused: the keys that still hold what it asked take the file's values back.
void refused(const QString& path, const QVariantMap& values);
// Writes the latest values of the keys to the file (removing those no longer set) and
// flushes it; true when the file took them. Called with writing() held.
bool bringToDisk(const QString& path, const QStringList& keys);
// The file is read again at its next use.
void forget(const QString& path);
// Held by every write of the file, queued or at once: writes land one at a time, each
// with the latest values of its keys, so an earlier value never lands over a later one.
std::mutex& writing();

} // namespace UserDefaultsMemory
