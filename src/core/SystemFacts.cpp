#include "SystemFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <syslog.h>
#include <unistd.h>

namespace SystemFacts {

namespace {

// These failures go to the system log only: the levelled logger may not be set up.
void systemLog(const char* message)
{
    syslog(LOG_ERR, "%s", message);
}

} // namespace

bool isSolidStateDevice(unsigned major, unsigned minor, const QString& sysRoot)
{
    // /sys/dev/block/M:m links to the device's folder; a partition's disk is its parent.
    const QString link = sysRoot + QStringLiteral("/dev/block/%1:%2").arg(major).arg(minor);
    const QFileInfo linkInfo(link);
    if (major == 0 || !linkInfo.exists()) {
        systemLog("Could not find io classes of disk");
        return false;
    }
    QDir device(linkInfo.canonicalFilePath());
    if (QFileInfo::exists(device.filePath(QStringLiteral("partition"))) && !device.cdUp()) {
        systemLog("Error while getting parent service entry");
        return false;
    }
    QFile rotational(device.filePath(QStringLiteral("queue/rotational")));
    if (!rotational.open(QIODevice::ReadOnly)) {
        systemLog("Can't iterate services");
        return false;
    }
    return rotational.readAll().trimmed() == "0";
}

bool isSolidStateDisk(const QString& path, const QString& sysRoot)
{
    struct stat info
    {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) {
        systemLog("Could not find io classes of disk");
        return false;
    }
    return isSolidStateDevice(::major(info.st_dev), ::minor(info.st_dev), sysRoot);
}

qint64 rateOfProcess(qint64 memoryBytes, qint64 processors)
{
    return qMax<qint64>(memoryBytes, 0) / 4'000'000'000 + qMax<qint64>(processors, 0) / 2;
}

qint64 physicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}

qint64 processorCount()
{
    const long count = ::sysconf(_SC_NPROCESSORS_CONF);
    return count > 0 ? count : 0;
}

} // namespace SystemFacts
