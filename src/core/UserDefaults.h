#pragma once

#include <QSettings>
#include <QVariant>

// The user defaults: an INI file in the user's configuration folder
// ($XDG_CONFIG_HOME/Tarvonel/Tarvonel.ini), read at each call.
namespace UserDefaults {

QString filePath();

QVariant value(const QString& key, const QVariant& defaultValue = {});
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);

} // namespace UserDefaults
