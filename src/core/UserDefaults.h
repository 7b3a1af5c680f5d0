#pragma once

#include <QSettings>
#include <QVariant>

#include <functional>

// The user defaults: an INI file in the user's configuration folder
// ($XDG_CONFIG_HOME/Tarvonel/Tarvonel.ini), read once; reads then answer from memory and
// never wait on the disk.
namespace UserDefaults {

QString filePath();

// The value last set, whether or not its write has landed.
QVariant value(const QString& key, const QVariant& defaultValue = {});
// Written at once (after the writes on their way); a value of the key queued before and
// still on its way lands as this one.
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);

// Why a queued write failed, on the GUI thread.
using WriteRefused = std::function<void(const QString& failure)>;
// Queues the values for a queue of their own, which writes and flushes the file off the
// calling thread (the GUI thread's start does not wait for the disk); `refused`, when
// given, hears of a failure only. Reads answer the queued values meanwhile.
void setValuesLater(const QVariantMap& values, WriteRefused refused = {});
// Runs `landed` on the GUI thread once every write queued before it has landed or was
// refused (a refusal is heard first). Without an application object it runs on the
// writes' own thread.
void afterWrites(std::function<void()> landed);
// Waits until every queued write has landed (the end of the application, tests).
void finishWrites();
// Another program changed the file: the queued writes land, then the file is read again.
void reload();

} // namespace UserDefaults
