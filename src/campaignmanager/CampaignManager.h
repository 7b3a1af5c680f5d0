#pragma once

#include "storage/Indexable.h"

#include <QString>

#include <atomic>
#include <memory>

class CampaignIndexObject;
class CampaignMetadata;

// One open campaign: its metadata, bound to its entry of the campaign index, which
// loads it for its retainers (see IndexObject::loadBy).
class CampaignManager : public Indexable
{
public:
    // The class-level operations the campaign index calls.
    static std::shared_ptr<const IndexableClass> itemClass();

    // A new entry filled from a campaign folder's ".metadata"; null when the file is
    // missing or unreadable.
    static std::shared_ptr<CampaignIndexObject> indexObjectFromPath(const QString& path, const QString& accountID);
    // The campaign of an entry, its modification date stamped now; null when its
    // metadata cannot be read.
    static std::shared_ptr<CampaignManager> loadFromIndexObject(const std::shared_ptr<CampaignIndexObject>& indexObject,
                                                                const QString& accountID);
    // Deletes the campaign folder of the entry's uid.
    static void removeItemForIndexObject(const std::shared_ptr<IndexObject>& indexObject, const QString& accountID);

    // Bound to the entry: not saving, not outdated; no metadata until loaded.
    CampaignManager(std::shared_ptr<CampaignIndexObject> indexObject, const QString& accountID);
    ~CampaignManager() override;

    const std::shared_ptr<CampaignMetadata>& metadata() const { return m_metadata; }
    const QString& accountID() const { return m_accountID; }
    void setIsOutdated(bool outdated) { m_isOutdated = outdated; }

    QString indexKey() const override;
    std::shared_ptr<IndexObject> indexObject() const override;
    void makeIndexObjectForAccountID(const QString& accountID) override;
    void reloadIndexObject() override;
    bool saveWithProgressBlock(const Progress& progress, Error* error) override;
    void remove() override;
    bool isOutdated() const override { return m_isOutdated; }

private:
    std::shared_ptr<CampaignIndexObject> m_indexObject;
    QString m_accountID;
    std::shared_ptr<CampaignMetadata> m_metadata;
    std::atomic<bool> m_isOutdated = false;
};
