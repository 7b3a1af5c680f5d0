// Duplication of a campaign into a new folder.
#include "CampaignManager.h"

#include "CampaignFolders.h"
#include "CampaignSession.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "storage/CampaignIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The campaign folder without its database files, then the database.
bool copyCampaignFolder(const QString& from, const QString& to, const QString& accountID, QString* why)
{
    const QString database = CampaignRepository::databaseName() + QStringLiteral(".db");
    // Campaign.db, -wal and -shm.
    if (!CampaignFolders::copyTree(from, to, why, [&](const QString& name) { return name.startsWith(database); }))
        return false;
    // A source without a database file still counts as copied here. The caller decides later,
    // giving up if the copy cannot be opened or has no sends.
    if (!QFileInfo::exists(FilePath::join(from, database)))
        return true;
    // Copied from the live database rather than file by file: a copy of its files
    // could miss what its write-ahead log holds.
    const std::unique_ptr<CampaignRepository> source = CampaignRepository::withPath(from, accountID);
    Error error;
    if (!source->copyDatabaseTo(FilePath::join(to, database), &error)) {
        *why = error.description();
        return false;
    }
    return true;
}

} // namespace

// The copy is built in a folder whose name starts with a dot and gets its final name only in the
// last step. A failure on the way removes that folder and returns null, so a half-made copy does
// not appear under a campaign's normal name.
std::shared_ptr<CampaignIndexObject> CampaignManager::copyItemForIndexObject(
    const std::shared_ptr<IndexObject>& indexObject, const QString& accountID, std::uint64_t options,
    std::shared_ptr<const CampaignSession> session)
{
    if (!indexObject)
        return nullptr;
    const QString sourceID = indexObject->uid();
    const QString newID = UUIDShort::UUIDShortString();
    const QString temporaryID = QStringLiteral(".%1").arg(newID);
    const QString temporary = pathForCampaignID(temporaryID, accountID);
    QString why;
    const QString source = pathForCampaignID(sourceID, accountID);
    if (source.isEmpty() || !copyCampaignFolder(source, temporary, accountID, &why)) {
        FilePath::removeFolderTree(temporary);
        QV_LOG_ERROR("[cid:%1|CAMPAIGNMANAGER] Unable to copy source due to : %2", sourceID, why);
        return nullptr;
    }
    // Each log line passed in must use the same three places: source ID, temporary folder and
    // reason. An empty reason still fills its place.
    const auto failed = [&](const char* line, const QString& reason) -> std::shared_ptr<CampaignIndexObject> {
        FilePath::removeFolderTree(temporary);
        QV_LOG_ERROR(line, sourceID, temporary, reason);
        return nullptr;
    };

    std::shared_ptr<CampaignManager> copy;
    {
        // This entry carries the temporary ID, so the load opens the copied folder and the changes
        // below do not touch the source.
        auto entry = std::make_shared<CampaignIndexObject>(indexObject->managerClass());
        entry->setUid(temporaryID);
        copy = loadFromIndexObject(entry, accountID, session);
    }
    if (!copy)
        return failed("[cid:%1|CAMPAIGNMANAGER] Unable to copy send, temp folder removed : %2 - due to : %3",
                      QStringLiteral("the copy cannot be opened"));
    CampaignMetadata& metadata = *copy->m_metadata;
    CampaignRepository& db = *copy->m_repository;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const CampaignSession& account = copy->accountSession();
    // The metadata was copied with the folder, so DisplayName is still the source's name at this
    // point.
    metadata.setDisplayName(copyDisplayName(metadata.DisplayName(), account));
    metadata.setCreationDate(now);
    metadata.setModificationDate(now);
    metadata.setCreationAuthor_ID(account.loginID());
    metadata.setModificationAuthor_ID(account.loginID());
    metadata.setState(0);
    metadata.setSentDate(QDateTime());
    metadata.setSplitWinnerSend(QString());
    metadata.setTestCount(0);
    metadata.setNormalCount(0);
    metadata.setPreviewCount(0);

    Error pending;
    // With options other than 0 the recipient rows are cleared and the metadata's count stays as
    // copied. With 0 both recipients and recipient fields are deleted, and the count becomes 0
    // only if both deletions succeed.
    if (options != 0) {
        if (!db.clearRecipientsWithError(&pending)) {
            QV_LOG_ERROR("%1", pending);
        }
    } else if (!db.deleteRecipientsWithError(&pending) || !db.deleteAllRecipientFieldsWithError(&pending)) {
        QV_LOG_ERROR("%1", pending);
    } else {
        metadata.setCount(0);
    }

    // Taken before copySend adds rows, so the removal loop below goes through the sends that came
    // from the source and not the new ones.
    const QList<QVariantMap> sends = db.sends();
    if (sends.isEmpty())
        return failed("[cid:%1|CAMPAIGNMANAGER] Copy canceled due to : no send found - maybe corrupt campaign, temp "
                      "folder removed : %2%3",
                      QString());
    QString newA;
    QString newB;
    for (const QVariantMap& send : sends) {
        const qint64 kind = send.value(QStringLiteral("Kind")).toLongLong();
        if (kind != 1 && kind != 3)
            continue;
        const QString id = send.value(QStringLiteral("ID")).toString();
        // Starts from the recipient step's error, which was only logged above; this is how such a
        // failure can still end the duplication.
        Error error = pending;
        if (id == metadata.SendA())
            newA = copy->copySend(id, 1, &error);
        else if (id == metadata.SendB())
            newB = copy->copySend(id, 1, &error);
        if (error)
            return failed("[cid:%1|CAMPAIGNMANAGER] Unable to copy send, temp folder removed : %2 - due to : %3",
                          error.description());
    }
    // A source with only a send A still yields both: the new A is copied once more to serve as B.
    if (newB.isEmpty() && !newA.isEmpty()) {
        newB = copy->copySend(newA, 1, &pending);
        if (pending)
            return failed("[cid:%1|CAMPAIGNMANAGER] Unable to copy send, temp folder removed : %2  - due to : %3",
                          pending.description());
    }
    // Runs after the copying because the old sends are its source. Sends of other kinds, skipped
    // above, are removed here as well.
    for (const QVariantMap& send : sends) {
        Error error;
        if (!copy->removeSend(send.value(QStringLiteral("ID")).toString(), &error))
            return failed("[cid:%1|CAMPAIGNMANAGER] Unable to remove send, temp folder removed : %2  - due to : %3",
                          error.description());
    }
    // The new IDs go in only now, since the loop above compares each send with the old ones.
    metadata.setSendA(newA);
    metadata.setSendB(newB);
    db.executeInOneTransaction({{QStringLiteral("DELETE FROM SendPreview;"), {}},
                                {QStringLiteral("DELETE FROM Preview;"), {}},
                                {QStringLiteral("DELETE FROM TestRecipient;"), {}}});
    Error saveError;
    // Saved while the files are still in the temporary folder, so a failure here can discard
    // everything and the rename moves a finished campaign.
    if (!metadata.saveToMetadataWithError(&saveError))
        return failed("[cid:%1|CAMPAIGNMANAGER] Unable to save copy, temp folder removed : %2 - due to : %3",
                      saveError.description());
    copy.reset(); // closes the copy's database before its folder moves

    const QString final = pathForCampaignID(newID, accountID);
    if (!QDir().rename(temporary, final))
        return failed("[cid:%1|CAMPAIGNMANAGER] Unable to move temp campaign, temp folder removed : %2  -  due to : %3",
                      QStringLiteral("rename failed"));
    return indexObjectFromPath(final, accountID, session);
}
