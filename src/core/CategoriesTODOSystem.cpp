/*
 * Rates the machine from what SystemFacts reports, the disk being the one that holds the running
 * program.
 */
#include "CategoriesTODO.h"

#include "SystemFacts.h"

#include <QCoreApplication>

bool CategoriesTODO::isSolidStateDisk()
{
    // applicationFilePath needs the application object; before it exists, Linux's own link to the
    // executable serves.
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QStringLiteral("/proc/self/exe");
    return SystemFacts::isSolidStateDisk(program);
}

qint64 CategoriesTODO::getRateOfDisk()
{
    return isSolidStateDisk() ? 3 : 0;
}

qint64 CategoriesTODO::getRateOfProcess()
{
    return SystemFacts::rateOfProcess(SystemFacts::physicalMemory(), SystemFacts::processorCount());
}
