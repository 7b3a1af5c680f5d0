/*
 * Builds the system's display name and major number from what QSysInfo reports; both start from
 * the leading integer of the version text.
 */
#include "VersionOSX.h"

#include "StringAdditions.h"

#include <QSysInfo>

namespace {

qint64 majorVersion(const QString& productVersion)
{
    return StringAdditions::leadingInteger(productVersion);
}

} // namespace

QString VersionOSX::versionName()
{
    return versionName(QSysInfo::productType(), QSysInfo::productVersion());
}

QString VersionOSX::versionNumber()
{
    return QString::number(majorVersion(QSysInfo::productVersion()));
}

QString VersionOSX::versionName(const QString& productType, const QString& productVersion)
{
    const qint64 n = majorVersion(productVersion);
    // QSysInfo answers "unknown" for what it cannot determine.
    if (productType.isEmpty() || productType == u"unknown" || productVersion.isEmpty() ||
        productVersion == u"unknown" || n <= 0)
        return QStringLiteral("Unknown %1").arg(n);
    const QString name = productType.left(1).toUpper() + productType.mid(1);
    // The whole version is kept before the ".x": "debian" and "12.5" give "Debian 12.5.x (12)".
    return QStringLiteral("%1 %2.x (%3)").arg(name, productVersion).arg(n);
}
