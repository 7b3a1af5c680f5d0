/*
 * Keeps a table of open repositories keyed by campaign, and checks on each request that the path
 * still leads to the file that was opened. The mutex guards the table and the use counter, while
 * opening happens outside it, so a slow file does not hold up requests for others. Callers share
 * ownership: a repository taken out of the table stays alive until its last holder lets go.
 */
#include "CampaignActivityFiles.h"

#include "ActivityCampaignRepository.h"
#include "ActivityGlobalRepository.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include <QFile>

#include <sys/stat.h>

// At least 1, because open looks for the oldest entry once the table is full, and with a capacity
// of 0 it would do so in an empty table.
CampaignActivityFiles::CampaignActivityFiles(qsizetype capacity)
    : m_capacity(std::max<qsizetype>(capacity, 1))
{
}

CampaignActivityFiles::~CampaignActivityFiles() = default;

bool CampaignActivityFiles::identityOf(const QString& path, Identity& identity)
{
    struct stat status
    {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    // Device and inode together name a file whatever its path, so a file deleted and made anew
    // under the same path is told apart.
    identity = {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
    return true;
}

std::shared_ptr<ActivityCampaignRepository> CampaignActivityFiles::open(const QString& campaignID,
                                                                        const QString& accountID)
{
    const QString path = ActivityGlobalRepository::campaignActivityFolder(accountID, campaignID) +
                         QStringLiteral("/ActivityCampaign.db");
    Identity now;
    const bool exists = identityOf(path, now);
    std::shared_ptr<ActivityCampaignRepository> closing; // closed outside the lock
    {
        QMutexLocker locker(&m_lock);
        const auto it = m_entries.find(campaignID);
        if (it != m_entries.end()) {
            // The table is keyed by campaign alone, so the account has to be compared as well. An
            // entry that fails one of the three tests is dropped and opened afresh.
            if (exists && it->accountID == accountID && it->identity == now) {
                it->lastUse = ++m_uses;
                return it->repository;
            }
            closing = std::move(it->repository);
            m_entries.erase(it);
        }
    }
    closing.reset();
    auto repository = std::make_shared<ActivityCampaignRepository>(campaignID, accountID);
    // The identity is read again because opening may have just created the file, in which case the
    // first look found nothing.
    Identity opened;
    if (!repository->databaseQueue() || !identityOf(path, opened))
        return repository; // not kept: opened again next time
    QMutexLocker locker(&m_lock);
    // Another thread may have added this campaign while the lock was free; the insert then
    // replaces that entry, the table does not grow and nothing has to go.
    if (m_entries.size() >= m_capacity && !m_entries.contains(campaignID)) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            // The smallest lastUse is the oldest. With a capacity of 2, opening A, B and A again
            // leaves A at 3 and B at 2, so opening C drops B.
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        closing = std::move(oldest->repository);
        m_entries.erase(oldest);
    }
    m_entries.insert(campaignID, {accountID, opened, repository, ++m_uses});
    locker.unlock();
    return repository;
}

void CampaignActivityFiles::forget(const QString& campaignID)
{
    // Declared before the locker, so the repository is released after the lock even on an early
    // return.
    std::shared_ptr<ActivityCampaignRepository> closing;
    QMutexLocker locker(&m_lock);
    const auto it = m_entries.find(campaignID);
    if (it == m_entries.end())
        return;
    closing = std::move(it->repository);
    m_entries.erase(it);
    locker.unlock();
}

void CampaignActivityFiles::clear()
{
    QHash<QString, Entry> closing;
    QMutexLocker locker(&m_lock);
    closing.swap(m_entries);
    locker.unlock();
}

void CampaignActivityFiles::releaseMemory(ActivityCampaignRepository& file)
{
    if (const auto queue = file.databaseQueue())
        queue->inDatabase([](QVDatabase& db) { db.executeStatements(QStringLiteral("PRAGMA shrink_memory")); });
}

qsizetype CampaignActivityFiles::openCount() const
{
    QMutexLocker locker(&m_lock);
    return m_entries.size();
}
