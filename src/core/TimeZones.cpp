/*
 * Keeps one process-wide default zone behind a read-write lock; as long as none is set, callers
 * get the system zone.
 */
#include "TimeZones.h"

#include <QReadWriteLock>

namespace TimeZones {
namespace {
QReadWriteLock s_lock;
QTimeZone s_default; // invalid: follow the system zone
} // namespace

QTimeZone systemTimeZone()
{
    return QTimeZone::systemTimeZone();
}

QTimeZone utc()
{
    return QTimeZone(QByteArrayLiteral("UTC"));
}

QTimeZone defaultTimeZone()
{
    {
        QReadLocker locker(&s_lock);
        if (s_default.isValid())
            return s_default;
    }
    // Reached after the read lock is released, so this lookup holds up no writer.
    return systemTimeZone();
}

void setDefaultTimeZone(const QTimeZone& zone)
{
    QWriteLocker locker(&s_lock);
    s_default = zone;
}

} // namespace TimeZones
