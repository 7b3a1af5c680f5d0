#pragma once

#include "CampaignActivityEntities.h"
#include "CampaignContentEntities.h"
#include "CampaignRecipientFieldEntity.h"
#include "CampaignSendEntities.h"
#include "CampaignTestEntities.h"
#include "CampaignWizardContentEntity.h"
#include "storage/BaseRepository.h"

#include <memory>

// The database of one campaign, Campaign.db in the campaign's folder
// <root>/Data/<account>/Campaigns/<campaign id>, beside its ".metadata". Its schema
// comes from the migration bundle DB_Campaign, applied when the file is opened.
//
// Each table has the same family of operations over the repository base, named after
// the table: insert, update, delete, getAll (three forms), count, by key and first.
// Filters and orders are SQL texts written by the caller, never outside data; an
// order always sorts descending. Key columns are compared exactly. Reading operations
// append to the caller's list and answer false when the query failed (the list is
// then left as it was); count answers -1 on failure.
//
// Every operation runs synchronously on the file's serial queue, so a repository may
// be called from any thread, but never from a callback of its own queries.
class CampaignRepository : public BaseRepository
{
public:
    static QString databaseName() { return QStringLiteral("Campaign"); }

    // The database of a campaign of the account, its folder created when missing.
    // `migrationsBundle` empty means the compiled-in ":/DB_Campaign". A campaign
    // identifier that is not a single folder name, or an empty account, opens nothing:
    // every operation then fails.
    CampaignRepository(const QString& campaignID, const QString& accountID, const QString& migrationsBundle = {});
    // The same from the campaign's folder itself.
    static std::unique_ptr<CampaignRepository> withPath(const QString& folder, const QString& accountID,
                                                        const QString& migrationsBundle = {});

#define QV_CAMPAIGN_WRITES(Stem, Row)                                                                      \
    bool insert##Stem(Row& row) { return insertBaseObject(row); }                                           \
    bool update##Stem(const Row& row) { return updateBaseObject(row); }                                     \
    bool delete##Stem(const Row& row) { return deleteBaseObject(row); }

#define QV_CAMPAIGN_GET_ALL(Stem, Row)                                                                     \
    bool getAll##Stem(QList<std::shared_ptr<Row>>& list) { return getAll##Stem(list, QString(), QString(), 0, 0); }

#define QV_CAMPAIGN_GET_ALL_FILTERED(Stem, Row)                                                            \
    bool getAll##Stem(QList<std::shared_ptr<Row>>& list, const QString& withFilter)                        \
    {                                                                                                       \
        return getAll##Stem(list, withFilter, QString(), 0, 0);                                            \
    }                                                                                                       \
    bool getAll##Stem(QList<std::shared_ptr<Row>>& list, const QString& withFilter, const QString& withOrderBy, \
                      int withStart, int withNb)                                                            \
    {                                                                                                       \
        return getAllRows<Row>(list, withFilter, withOrderBy, withStart, withNb);                           \
    }

#define QV_CAMPAIGN_COUNT(Stem, Row)                                                                       \
    qint64 count##Stem(const QString& filter) { return countBaseObject(filter, Row::entitySchema().tableName()); }

#define QV_CAMPAIGN_LOOKUPS(Stem, Row)                                                                     \
    std::shared_ptr<Row> get##Stem##ByPK(const Row& row)                                                    \
    {                                                                                                       \
        return baseObjectByPK<Row>(row, Row::entitySchema().tableName());                                   \
    }                                                                                                       \
    std::shared_ptr<Row> getFirst##Stem(const QString& filter)                                              \
    {                                                                                                       \
        return firstBaseObject<Row>(filter, Row::entitySchema().tableName());                               \
    }

#define QV_CAMPAIGN_TABLE(Stem, Row)                                                                       \
    QV_CAMPAIGN_WRITES(Stem, Row)                                                                          \
    QV_CAMPAIGN_GET_ALL(Stem, Row)                                                                         \
    QV_CAMPAIGN_GET_ALL_FILTERED(Stem, Row)                                                                \
    QV_CAMPAIGN_COUNT(Stem, Row)                                                                           \
    QV_CAMPAIGN_LOOKUPS(Stem, Row)

    QV_CAMPAIGN_TABLE(Attachment, CampaignAttachmentEntity)
    QV_CAMPAIGN_TABLE(Content, CampaignContentEntity)
    QV_CAMPAIGN_TABLE(FilterAddress, CampaignFilterAddressEntity)
    QV_CAMPAIGN_TABLE(Link, CampaignLinkEntity)
    QV_CAMPAIGN_TABLE(LinkActivity, CampaignLinkActivityEntity)
    QV_CAMPAIGN_TABLE(Object, CampaignObjectEntity)
    QV_CAMPAIGN_TABLE(Preview, CampaignPreviewEntity)
    QV_CAMPAIGN_TABLE(RecipientsSource, CampaignRecipientsSourceEntity)
    QV_CAMPAIGN_TABLE(Send, CampaignSendEntity)
    QV_CAMPAIGN_TABLE(SendActivity, CampaignSendActivityEntity)
    QV_CAMPAIGN_TABLE(SendItemActivity, CampaignSendItemActivityEntity)
    QV_CAMPAIGN_TABLE(SendSetting, CampaignSendSettingEntity)
    QV_CAMPAIGN_TABLE(TestRecipient, CampaignTestRecipientEntity)
    QV_CAMPAIGN_TABLE(VersionInfo, CampaignVersionInfoEntity)
    QV_CAMPAIGN_TABLE(WizardContent, CampaignWizardContentEntity)

    // Counted by queries of their own instead.
    QV_CAMPAIGN_WRITES(SendPreview, CampaignSendPreviewEntity)
    QV_CAMPAIGN_GET_ALL(SendPreview, CampaignSendPreviewEntity)
    QV_CAMPAIGN_GET_ALL_FILTERED(SendPreview, CampaignSendPreviewEntity)
    QV_CAMPAIGN_LOOKUPS(SendPreview, CampaignSendPreviewEntity)

    QV_CAMPAIGN_WRITES(TestEmail, CampaignTestEmailEntity)
    QV_CAMPAIGN_GET_ALL(TestEmail, CampaignTestEmailEntity)
    QV_CAMPAIGN_GET_ALL_FILTERED(TestEmail, CampaignTestEmailEntity)
    QV_CAMPAIGN_LOOKUPS(TestEmail, CampaignTestEmailEntity)

    // A field row goes with its columns in the recipient tables, so it is inserted by
    // an operation of the recipients' own; deleting the row leaves the columns.
    bool updateRecipientField(const CampaignRecipientFieldEntity& row) { return updateBaseObject(row); }
    bool deleteRecipientField(const CampaignRecipientFieldEntity& row) { return deleteBaseObject(row); }
    QV_CAMPAIGN_GET_ALL_FILTERED(RecipientField, CampaignRecipientFieldEntity)
    QV_CAMPAIGN_COUNT(RecipientField, CampaignRecipientFieldEntity)
    QV_CAMPAIGN_LOOKUPS(RecipientField, CampaignRecipientFieldEntity)

    // Recipients are maps rather than table rows: they are read through enumerations.
    qint64 countRecipient(const QString& filter) { return countBaseObject(filter, QStringLiteral("Recipient")); }

#undef QV_CAMPAIGN_WRITES
#undef QV_CAMPAIGN_GET_ALL
#undef QV_CAMPAIGN_GET_ALL_FILTERED
#undef QV_CAMPAIGN_COUNT
#undef QV_CAMPAIGN_LOOKUPS
#undef QV_CAMPAIGN_TABLE

private:
    struct InFolder
    {
        QString path;
    };
    CampaignRepository(InFolder folder, const QString& accountID, const QString& migrationsBundle);

    template <typename Row>
    bool getAllRows(QList<std::shared_ptr<Row>>& list, const QString& filter, const QString& orderBy, int start,
                    int count)
    {
        EntityList rows;
        const bool ok = getAllBaseObject(rows, filter, orderBy, start, count, Row::entitySchema().tableName(),
                                         entityClass<Row>());
        list.append(castEntities<Row>(rows));
        return ok;
    }
};
