#include "UserDefaults.h"

#include <QStandardPaths>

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
    return open().value(key, defaultValue);
}

void setValue(const QString& key, const QVariant& value)
{
    QSettings settings = open();
    settings.setValue(key, value);
}

void remove(const QString& key)
{
    QSettings settings = open();
    settings.remove(key);
}

} // namespace UserDefaults
