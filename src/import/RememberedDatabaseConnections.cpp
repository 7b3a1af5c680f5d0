/*
 * Reads and writes each driver's last connection straight through the shared local settings,
 * keeping no copy here.
 */
#include "RememberedDatabaseConnections.h"

#include "core/Log.h"
#include "storage/MainLocal.h"

RememberedDatabaseConnections::RememberedDatabaseConnections(std::shared_ptr<MainLocal> local)
    : m_local(std::move(local))
{
}

QMap<qint64, ImportDBParameters> RememberedDatabaseConnections::all() const
{
    QMap<qint64, ImportDBParameters> remembered;
    if (!m_local)
        return remembered;
    // A driver missing from this list is not returned, even if remember() was given parameters for
    // it.
    for (const qint64 driver : {qint64(ImportDBParameters::MySQL), qint64(ImportDBParameters::SQLServer)}) {
        const MainLocal::DatabaseImportParameters stored = m_local->databaseImportParameters(driver);
        if (!stored.isEmpty())
            remembered.insert(driver, ImportDBParameters::fromRemembered(driver, stored));
    }
    return remembered;
}

bool RememberedDatabaseConnections::remember(const ImportDBParameters& parameters)
{
    // Without local settings this returns false with no log line, unlike a failed save.
    if (!m_local)
        return false;
    m_local->setDatabaseImportParameters(parameters.driver, parameters.remembered());
    // The parameters set above are not rolled back here when the save fails.
    if (!m_local->saveToLocal()) {
        QV_LOG_ERROR("[IMPORT] THE DATABASE CONNECTION PARAMETERS COULD NOT BE SAVED");
        return false;
    }
    return true;
}
