#include "ApplicationVersion.h"

#include <QCoreApplication>

namespace ApplicationVersion {

QString versionWithSeparator(const QString& separator)
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        return QString();
    return version.replace(u'.', separator);
}

} // namespace ApplicationVersion
