#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <memory>

class ActivityCampaignRepository;

// The campaign activity files a report reads, kept open from one load to the next:
// opening one reads its whole schema, and the report's three loads read the same
// campaigns. At most `capacity` stay open (the least recently used goes first). A file
// is opened again when it is no longer the one opened (deleted, or made anew), so
// that a deleted campaign is never read through a stale handle. Thread-safe.
class CampaignActivityFiles
{
public:
    explicit CampaignActivityFiles(qsizetype capacity = 64);
    ~CampaignActivityFiles();
    CampaignActivityFiles(const CampaignActivityFiles&) = delete;
    CampaignActivityFiles& operator=(const CampaignActivityFiles&) = delete;

    // The campaign's file, kept or opened now.
    std::shared_ptr<ActivityCampaignRepository> open(const QString& campaignID, const QString& accountID);
    // Closes the campaign's file (before its folder is removed).
    void forget(const QString& campaignID);
    // Closes every file.
    void clear();
    // Gives back the page cache of a file read (its schema stays): kept files would
    // otherwise hold what each load read.
    static void releaseMemory(ActivityCampaignRepository& file);
    qsizetype openCount() const;

private:
    struct Identity
    {
        std::uint64_t device = 0, inode = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Entry
    {
        QString accountID;
        Identity identity;
        std::shared_ptr<ActivityCampaignRepository> repository;
        quint64 lastUse = 0;
    };
    static bool identityOf(const QString& path, Identity& identity);

    const qsizetype m_capacity;
    mutable QMutex m_lock;
    QHash<QString, Entry> m_entries;
    quint64 m_uses = 0;
};
