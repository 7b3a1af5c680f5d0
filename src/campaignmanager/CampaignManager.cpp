/*
 * Ties campaigns on disk to the campaign index: it builds index entries from a campaign's metadata
 * and database, loads an entry into a CampaignManager, refreshes entries and removes campaign
 * folders. CampaignManagerClass is the adapter through which the index reaches the static
 * functions, adding the session it holds. Loading goes from the metadata to the database, then
 * corrects the recipient count, then builds the object and reads its rows. Both ways of refreshing
 * an entry end in fillFromMetadataAndSends, whether the sends are read here or handed in by the
 * caller.
 */
#include "CampaignManager.h"

#include "CampaignSession.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/Clock.h"
#include "core/DispatchQueue.h"
#include "core/Error.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/StringDate.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

// The sends of a campaign folder's database, in the database's order; none for a
// folder without one (nothing is created to read it).
QList<SendIndexObject> sendsOfFolder(const QString& folder, const QString& accountID)
{
    QList<SendIndexObject> sends;
    if (folder.isEmpty() ||
        !QFileInfo::exists(QDir(folder).filePath(CampaignRepository::databaseName() + QStringLiteral(".db"))))
        return sends;
    const std::unique_ptr<CampaignRepository> repository = CampaignRepository::withPath(folder, accountID);
    QList<std::shared_ptr<CampaignSendEntity>> rows;
    // A database that cannot be opened or read gives the same empty list as a folder without one.
    if (!repository || !repository->getAllSend(rows))
        return sends;
    for (const std::shared_ptr<CampaignSendEntity>& row : rows) {
        SendIndexObject send;
        send.uid = row->ID().toString();
        // Assigned only when not empty, so a row without a RoutingID leaves the field at its
        // default.
        const QString routingID = row->RoutingID();
        if (!routingID.isEmpty())
            send.routingID = routingID;
        send.state = row->State();
        send.kind = row->Kind();
        send.credits = row->Credits();
        send.recipientsCount = row->TotalEmailCount();
        send.sentDate = row->SentDate();
        sends.append(send);
    }
    return sends;
}

// The entry's properties that the campaign's metadata gives, with its sends as read.
void fillFromMetadataAndSends(CampaignIndexObject& entry, const CampaignMetadata& metadata,
                              QList<SendIndexObject> sends)
{
    entry.setUid(metadata.getID());
    entry.setAccountID(metadata.accountID());
    entry.setState(metadata.State());
    // Message kind 0 stands for no split, and the entry's split is then cleared, because an entry
    // being refilled may still hold an earlier one. Kind 2 with a delay of 4 gives a split of kind
    // 2 whose delay pairs the 4 with its delay kind.
    if (metadata.SplitMessageKind() != 0) {
        SplitIndexObject split;
        split.trigger = metadata.SplitTriggerKind();
        split.kind = metadata.SplitMessageKind();
        split.delay = SplitDelayIndexObject{metadata.SplitDelay(), metadata.SplitDelayKind()};
        entry.setSplit(split);
    } else {
        entry.setSplit(std::nullopt);
    }
    // Only a null string becomes an absent value. An empty string that is not null is kept, so a
    // subject set to "" stays distinct from one that has no value.
    const auto text = [](const QString& value) {
        return value.isNull() ? std::nullopt : std::optional<QString>(value);
    };
    entry.setDisplayName(text(metadata.DisplayName()));
    entry.setCreationDate(metadata.CreationDate());
    entry.setCreator(text(metadata.CreationAuthor_ID()));
    entry.setSender(text(metadata.SendAuthor_ID()));
    entry.setCount(metadata.Count());
    entry.setModificationDate(metadata.ModificationDate());
    entry.setModifier(text(metadata.ModificationAuthor_ID()));
    entry.setSentDate(metadata.SentDate());
    entry.setSubject(text(metadata.Subject()));
    entry.setSends(std::move(sends));
}

// The entry's properties that the campaign's metadata and database give.
void fillFromMetadata(CampaignIndexObject& entry, const CampaignMetadata& metadata)
{
    // Opens and reads the campaign's database on the calling thread; a caller that already has the
    // sends uses fillFromMetadataAndSends instead.
    fillFromMetadataAndSends(entry, metadata, sendsOfFolder(metadata.path(), metadata.accountID()));
}

QString campaignFolder(const QString& accountID, const QString& campaignID)
{
    return CampaignManager::pathForCampaignID(campaignID, accountID);
}

// Removes a campaign's folder, only when it lies inside the account's Campaigns folder.
bool removeFolder(const QString& campaignID, const QString& accountID, const QString& folder)
{
    QString reason;
    // Set only by the assignment in the last condition. The tests run in order and the first that
    // fails names the reason, so removeFolderTree is reached only for an existing folder that
    // passed the inside check.
    bool removed = false;
    if (folder.isEmpty())
        reason = QStringLiteral("no campaign folder");
    else if (!FilePath::isStrictlyInside(folder, FileSystem::pathForKind(DataKind::Campaigns, accountID)))
        reason = QStringLiteral("the folder is not one of the account's campaigns");
    else if (!QDir(folder).exists())
        reason = QStringLiteral("no such folder");
    else if (!(removed = FilePath::removeFolderTree(folder)))
        reason = QStringLiteral("the folder could not be removed");
    if (!removed)
        QV_LOG_ERROR("[cid:%1|CAMPAIGNMANAGER] Unable to remove campaign at path '%2' due to : %3", campaignID, folder,
                     reason);
    QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER] Campaign removed at path '%2'", campaignID, folder);
    return removed;
}

// The item operations forward to the static functions of the same name. Those that create, copy or
// load also pass the stored session, so all campaigns reached through one instance share it.
class CampaignManagerClass : public IndexableClass
{
public:
    explicit CampaignManagerClass(std::shared_ptr<const CampaignSession> session)
        : m_session(std::move(session))
    {
    }

    QString className() const override { return QStringLiteral("CampaignManager"); }

    std::shared_ptr<IndexObject> createForAccountID(const QString& accountID) const override
    {
        return CampaignManager::createForAccountID(accountID, m_session);
    }
    std::shared_ptr<IndexObject> copyItemForIndexObject(const std::shared_ptr<IndexObject>& indexObject,
                                                        const QString& accountID, std::uint64_t options) const override
    {
        return CampaignManager::copyItemForIndexObject(indexObject, accountID, options, m_session);
    }

    void removeItemForIndexObject(const std::shared_ptr<IndexObject>& indexObject,
                                  const QString& accountID) const override
    {
        CampaignManager::removeItemForIndexObject(indexObject, accountID);
    }
    std::shared_ptr<IndexObject> indexObjectFromPath(const QString& path, const QString& accountID) const override
    {
        return CampaignManager::indexObjectFromPath(path, accountID, m_session);
    }
    std::shared_ptr<Indexable> loadFromIndexObject(const std::shared_ptr<IndexObject>& indexObject,
                                                   const QString& accountID) const override
    {
        // An entry of another class becomes null in the cast, and loadFromIndexObject answers null
        // for it.
        return CampaignManager::loadFromIndexObject(std::dynamic_pointer_cast<CampaignIndexObject>(indexObject),
                                                    accountID, m_session);
    }

private:
    std::shared_ptr<const CampaignSession> m_session;
};

} // namespace

std::shared_ptr<const IndexableClass> CampaignManager::itemClass()
{
    // One instance without a session serves all callers; C++ guarantees that a local static is
    // initialised once, even when threads race to it.
    static const auto instance = std::make_shared<const CampaignManagerClass>(nullptr);
    return instance;
}

std::shared_ptr<const IndexableClass> CampaignManager::itemClass(std::shared_ptr<const CampaignSession> session)
{
    return std::make_shared<const CampaignManagerClass>(std::move(session));
}

std::shared_ptr<CampaignIndexer> CampaignManager::makeIndex(const QString& campaignsFolder, CampaignSession session)
{
    // The index holds its item class, which holds the session: the session's answer
    // reaches the index through a weak link, so neither keeps the other alive.
    const auto indexLink = std::make_shared<std::weak_ptr<CampaignIndexer>>();
    // The index does not exist yet, and the session is about to become const, so the lambda
    // captures a shared box that is filled once the index is built. Until then, and again after
    // the index is gone, lock() answers null.
    session.campaignIndexer = [indexLink]() -> std::shared_ptr<Indexer> { return indexLink->lock(); };
    auto index = std::make_shared<CampaignIndexer>(
        campaignsFolder, itemClass(std::make_shared<const CampaignSession>(std::move(session))));
    *indexLink = index;
    return index;
}

std::shared_ptr<CampaignIndexObject> CampaignManager::indexObjectFromPath(
    const QString& path, const QString& accountID, std::shared_ptr<const CampaignSession> session)
{
    const std::shared_ptr<CampaignMetadata> metadata =
        CampaignMetadata::withPath(QDir(path).filePath(CampaignMetadata::metadataFileName()), accountID);
    if (!metadata)
        return nullptr;
    auto entry = std::make_shared<CampaignIndexObject>(session ? itemClass(std::move(session)) : itemClass());
    fillFromMetadata(*entry, *metadata);
    // Must follow the fill, which sets the account named in the metadata: the caller's account is
    // the one that stays on the entry.
    entry->setAccountID(accountID);
    return entry;
}

std::shared_ptr<CampaignManager> CampaignManager::loadFromIndexObject(
    const std::shared_ptr<CampaignIndexObject>& indexObject, const QString& accountID,
    std::shared_ptr<const CampaignSession> session)
{
    if (!indexObject)
        return nullptr;
    std::shared_ptr<CampaignMetadata> metadata = metadataWithCampaignID(indexObject->uid(), accountID);
    if (!metadata)
        return nullptr;
    // A campaign whose metadata counts recipients had a database that held them: one gone,
    // emptied or without its tables is not made again blank.
    const bool stored = metadata->Count() + metadata->ExcludeCount() > 0;
    // Excluded recipients count too: a Count of 0 with an ExcludeCount of 3 still makes stored
    // content Expected, while two zeros allow a new database.
    auto repository = std::make_shared<CampaignRepository>(indexObject->uid(), accountID,
                                                           stored ? BaseRepository::StoredContent::Expected
                                                                  : BaseRepository::StoredContent::MayBeMade);
    // A database that cannot be opened (a full disk refuses even its reading files) is
    // never shown as a blank campaign: nothing is loaded, and nothing is saved over it.
    if (!repository->databaseQueue()) {
        QV_LOG_ERROR("[cid:%1] The campaign's database cannot be read: %2", indexObject->uid(),
                     repository->openError());
        return nullptr;
    }
    // A save stopped between the recipients and the metadata left the count behind: the
    // database's count is the one shown.
    const qint64 recipients = repository->countRecipient(QString());
    // A negative count leaves the metadata alone, but zero is a real count and is applied. With
    // 120 in the metadata and 118 rows in the database, 118 is set and written to the metadata
    // file at once.
    if (recipients >= 0 && recipients != metadata->Count()) {
        QV_LOG_INFO("[cid:%1] Recipient count %2 corrected to %3 from the database", indexObject->uid(),
                    metadata->Count(), recipients);
        metadata->setCount(recipients);
        metadata->saveToMetadata();
    }
    // Stamped after the corrected count was saved, so the load time is not part of that write and
    // stays in memory until a later save.
    metadata->setModificationDate(Clock::now());
    auto manager = std::make_shared<CampaignManager>(indexObject, accountID, std::move(session));
    manager->m_metadata = std::move(metadata);
    manager->m_importRecipients = false;
    manager->m_repository = std::move(repository);
    // Comes after the metadata and the repository are in place: the metadata names sends A and B,
    // and the repository supplies their rows.
    manager->setPropertiesFromRepository();
    // A quick HTML editor's message that has HTML is edited by the code editor from now
    // on (the change reaches the database with the next save); one with an empty file
    // stays with the quick HTML editor, which starts it.
    const std::pair<std::shared_ptr<CampaignContentEntity>, std::shared_ptr<CampaignSendEntity>> contents[] = {
        {manager->m_sendAhtmlContent, manager->m_sendA},
        {manager->m_sendBhtmlContent, manager->m_sendB},
    };
    for (const auto& [content, send] : contents) {
        // Reads the file as editor 1 while the row still says 1. A file that gives no text counts
        // as empty and leaves the row unchanged, as does a missing content or send.
        if (content && send && content->EditorUsed() == 1 &&
            !manager->correctHTMLFileForSend(*send, 1).value_or(QString()).isEmpty())
            content->setEditorUsed(2);
    }
    return manager;
}

void CampaignManager::removeItemForIndexObject(const std::shared_ptr<IndexObject>& indexObject,
                                               const QString& accountID)
{
    if (!indexObject)
        return;
    const QString uid = indexObject->uid();
    // The answer of removeFolder is dropped, so a refused or failed removal shows only in the log.
    removeFolder(uid, accountID, campaignFolder(accountID, uid));
}

// A null session is replaced by an empty one, which lets accountSession() dereference m_session
// without a test. The entry is held weakly, so somebody else must keep it alive.
CampaignManager::CampaignManager(const std::shared_ptr<CampaignIndexObject>& indexObject, const QString& accountID,
                                 std::shared_ptr<const CampaignSession> session)
    : m_accountID(accountID)
    , m_session(session ? std::move(session) : std::make_shared<const CampaignSession>())
    , m_indexObject(indexObject)
{
}

CampaignManager::~CampaignManager()
{
    // The application object can be absent, so it is tested before its thread is asked for; the
    // log then says NO.
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2 - id : %3", QStringLiteral("CampaignManager"),
                   QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()
                       ? QStringLiteral("YES")
                       : QStringLiteral("NO"),
                   indexKey());
    // The last holder let go on the queue's own thread: that thread cannot join itself.
    if (m_builderRowQueue && m_builderRowQueue->isCurrent()) {
        // After release() the member is null, so its destructor neither destroys the queue nor
        // joins its thread. In the ordinary case the queue is destroyed with the other members.
        QV_LOG_ERROR("CampaignManager : let go of on its builder rows queue");
        (void)m_builderRowQueue.release();
    }
}

DispatchQueue& CampaignManager::builderRowQueue()
{
    // Threads asking for the first time together still get one queue, and the later ones wait
    // until it is made. The reference is valid only while the campaign lives.
    std::call_once(m_builderRowQueueMade,
                   [this] { m_builderRowQueue = std::make_unique<DispatchQueue>(QStringLiteral("BuilderRows")); });
    return *m_builderRowQueue;
}

std::shared_ptr<CampaignMetadata> CampaignManager::metadataWithCampaignID(const QString& campaignID,
                                                                          const QString& accountID)
{
    // An identifier for which no path can be formed stops here, before any metadata is looked up.
    if (pathForCampaignID(campaignID, accountID).isEmpty())
        return nullptr;
    return CampaignMetadata::withCampaignID(campaignID, accountID);
}

QString CampaignManager::indexKey() const
{
    // The metadata comes first because it still gives the key when the entry is gone. Before
    // loading the entry's uid serves, and with neither the key is empty.
    if (m_metadata)
        return m_metadata->getID();
    const std::shared_ptr<CampaignIndexObject> entry = m_indexObject.lock();
    return entry ? entry->uid() : QString();
}

std::shared_ptr<IndexObject> CampaignManager::indexObject() const
{
    // The caller receives a strong reference that keeps the entry alive while held, or null once
    // the entry is gone.
    return m_indexObject.lock();
}

QString CampaignManager::indexEntryUid() const
{
    // Unlike indexKey(), this asks the entry alone: it turns empty when the entry goes, even with
    // metadata loaded.
    const std::shared_ptr<IndexObject> entry = indexObject();
    return entry ? entry->uid() : QString();
}

bool CampaignManager::isIndexEntrySaving() const
{
    const std::shared_ptr<IndexObject> entry = indexObject();
    return entry && entry->isSaving();
}

void CampaignManager::makeIndexObjectForAccountID(const QString& accountID)
{
    m_ownIndexObject = std::make_shared<CampaignIndexObject>(itemClass(m_session));
    m_ownIndexObject->setAccountID(accountID);
    // The weak link alone would let the new entry expire; m_ownIndexObject holds it, so the reload
    // below can lock it. Without metadata that reload changes nothing and the entry keeps just its
    // account.
    m_indexObject = m_ownIndexObject;
    reloadIndexObject();
}

void CampaignManager::reloadIndexObject()
{
    const std::shared_ptr<CampaignIndexObject> entry = m_indexObject.lock();
    // After a quiet save, on its thread: the metadata it wrote, not the window's.
    const std::shared_ptr<const CampaignMetadata> saved = metadataSavedOnThisThread();
    // Without an entry or any metadata nothing happens. Otherwise the sends are read again from
    // the database on this thread, in the folder named by whichever metadata was chosen.
    if (entry && (saved || m_metadata))
        fillFromMetadata(*entry, saved ? *saved : *m_metadata);
}

QList<SendIndexObject> CampaignManager::indexEntrySends() const
{
    // Reads through a repository opened just for this call, not through m_repository, and leaves
    // the entry untouched.
    return m_metadata ? sendsOfFolder(m_metadata->path(), m_metadata->accountID()) : QList<SendIndexObject>();
}

void CampaignManager::reloadIndexObjectWithSends(QList<SendIndexObject> sends)
{
    // The entry may have gone while the sends were being read; they are then dropped.
    const std::shared_ptr<CampaignIndexObject> entry = m_indexObject.lock();
    if (entry && m_metadata)
        fillFromMetadataAndSends(*entry, *m_metadata, std::move(sends));
}

void CampaignManager::remove()
{
    // Folder and account come from the same source, the metadata when loaded and otherwise the key
    // and m_accountID, so removeFolder checks the folder against the matching Campaigns folder.
    // The object in memory and its entry are left as they are.
    const QString folder = m_metadata ? m_metadata->path() : campaignFolder(m_accountID, indexKey());
    removeFolder(indexKey(), m_metadata ? m_metadata->accountID() : m_accountID, folder);
}
