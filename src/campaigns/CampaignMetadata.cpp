/*
 * Creates, loads and saves the metadata of one campaign, held as named values whose keys and types
 * come from a single ordered list. A new campaign is cleared, given its defaults and saved into a
 * fresh folder; an existing one is found by identifier or path and read back. Saves and reads
 * share one write queue for the whole class, so a read first settles an interrupted save, then
 * prefers text still queued, and only then opens the file. The object's path is the campaign's
 * folder, not the file inside it.
 */
#include "CampaignMetadata.h"

#include "CampaignSaveJournal.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/LastingFileWrites.h"
#include "core/Log.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

using T = MetadataFieldType;

// The file layout: new keys go at the end, never in between.
const QList<std::pair<QString, MetadataFieldType>>& fields()
{
    // The list looks sorted as far as WebCopyKind, but the keys from NotToSyncInCloud on are
    // appended, so sorting it again would change the layout. The type given here goes with the
    // accessor in the header: ForwardTemplate is NullableEnum here and an optional enumeration
    // there, while Priority is a plain one in both.
    static const QList<std::pair<QString, MetadataFieldType>> list{
        {QStringLiteral("AdvancedFieldsUsed"), T::Enum},
        {QStringLiteral("AliasCC"), T::Text},
        {QStringLiteral("AliasFrom"), T::Text},
        {QStringLiteral("AliasReplyTo"), T::Text},
        {QStringLiteral("AliasTo"), T::Text},
        {QStringLiteral("Authenticated"), T::Bool},
        {QStringLiteral("Blacklists"), T::List},
        {QStringLiteral("CloudLatestFullDate"), T::NullableDate},
        {QStringLiteral("CloudVersion"), T::Integer},
        {QStringLiteral("Comments"), T::Text},
        {QStringLiteral("Company"), T::Text},
        {QStringLiteral("CopyFromToReplyTo"), T::Bool},
        {QStringLiteral("Count"), T::Integer},
        {QStringLiteral("CreationAuthor_ID"), T::Text},
        {QStringLiteral("CreationDate"), T::NullableDate},
        {QStringLiteral("DisplayName"), T::Text},
        {QStringLiteral("EmailCC"), T::Text},
        {QStringLiteral("EmailFrom"), T::Text},
        {QStringLiteral("EmailReplyTo"), T::Text},
        {QStringLiteral("EmailTo"), T::Text},
        {QStringLiteral("ExcludeCount"), T::Integer},
        {QStringLiteral("ForwardTemplate"), T::NullableEnum},
        {QStringLiteral("GoogleAnalyticsActivated"), T::Bool},
        {QStringLiteral("GoogleAnalyticsMedium"), T::Text},
        {QStringLiteral("GoogleAnalyticsName"), T::Text},
        {QStringLiteral("GoogleAnalyticsSource"), T::Text},
        {QStringLiteral("IsInRecycleBin"), T::Bool},
        {QStringLiteral("Lists"), T::List},
        {QStringLiteral("ListSentDateTest"), T::List},
        {QStringLiteral("ModificationAuthor_ID"), T::Text},
        {QStringLiteral("ModificationDate"), T::NullableDate},
        {QStringLiteral("MonitorEvents"), T::Enum},
        {QStringLiteral("NeedAttachments"), T::Bool},
        {QStringLiteral("NeedForward"), T::Bool},
        {QStringLiteral("NeedWebCopy"), T::Bool},
        {QStringLiteral("NormalCount"), T::Integer},
        {QStringLiteral("ObjectDomain"), T::Text},
        {QStringLiteral("PreselectedDateRangeStatEnd"), T::NullableDate},
        {QStringLiteral("PreselectedDateRangeStatStart"), T::NullableDate},
        {QStringLiteral("PreselectedPredefinedDateRange"), T::NullableEnum},
        {QStringLiteral("PreviewCount"), T::Integer},
        {QStringLiteral("Priority"), T::Enum},
        {QStringLiteral("RemoveDuplicate"), T::Bool},
        {QStringLiteral("RequestedSendDate"), T::NullableDate},
        {QStringLiteral("RoutingEventsVersions"), T::Dictionary},
        {QStringLiteral("SendA"), T::Text},
        {QStringLiteral("SendB"), T::Text},
        {QStringLiteral("SendingDomain"), T::Text},
        {QStringLiteral("SendAuthor_ID"), T::Text},
        {QStringLiteral("SentDate"), T::NullableDate},
        {QStringLiteral("ShownPages"), T::Enum},
        {QStringLiteral("ShowPages"), T::Enum},
        {QStringLiteral("SplitDelay"), T::NullableInteger},
        {QStringLiteral("SplitDelayKind"), T::Enum},
        {QStringLiteral("SplitMessageKind"), T::Enum},
        {QStringLiteral("SplitPercent"), T::NullableInteger},
        {QStringLiteral("SplitTriggerKind"), T::Enum},
        {QStringLiteral("SplitWinnerSend"), T::Text},
        {QStringLiteral("State"), T::Enum},
        {QStringLiteral("Subject"), T::Text},
        {QStringLiteral("SynchronizationKind"), T::Enum},
        {QStringLiteral("TemplateId"), T::Text},
        {QStringLiteral("TestCount"), T::Integer},
        {QStringLiteral("TextualContentKind"), T::Enum},
        {QStringLiteral("TrackingDomain"), T::Text},
        {QStringLiteral("UnsubscribeLinkNeeded"), T::Bool},
        {QStringLiteral("UnsubscriptionEmailAdmin"), T::Text},
        {QStringLiteral("UnsubscriptionKind"), T::NullableEnum},
        {QStringLiteral("UnsubscriptionLanguage"), T::Text},
        {QStringLiteral("UnsubscriptionTemplate"), T::NullableEnum},
        {QStringLiteral("UseCustomDomain"), T::Bool},
        {QStringLiteral("Users"), T::List},
        {QStringLiteral("WebCopyKind"), T::NullableEnum},
        {QStringLiteral("NotToSyncInCloud"), T::NullableBool},
        {QStringLiteral("DisableMonitorEventsHttpsTechno"), T::NullableBool},
        {QStringLiteral("FirstRequestedSendDate"), T::NullableDate},
        {QStringLiteral("UseRavensight"), T::NullableBool},
        {QStringLiteral("IsTrellaneCampaign"), T::NullableBool},
        {QStringLiteral("TrellanePurchaseId"), T::Text},
        {QStringLiteral("IsOstrelCampaign"), T::NullableBool},
        {QStringLiteral("WebCopyLinkURL"), T::Text},
        {QStringLiteral("UnsubscriptionLinkURL"), T::Text},
        {QStringLiteral("MinimumVersionRequired"), T::NullableInteger},
    };
    return list;
}

} // namespace

// Sets no campaign value itself: createWithAccountID follows it with clear and the defaults,
// withPath with a load.
CampaignMetadata::CampaignMetadata(const QString& accountID)
    : BaseMetadataObject(accountID)
{
}

std::shared_ptr<CampaignMetadata> CampaignMetadata::createWithAccountID(const QString& accountID, Error* error)
{
    auto metadata = std::make_shared<CampaignMetadata>(accountID);
    // The reset comes before the defaults, which it would otherwise wipe. The object is handed out
    // only once it is saved, so a caller never gets a new campaign that has no folder.
    metadata->clear();
    metadata->setDefaultValuesToMetaData();
    if (!metadata->saveAsNewCampaign(error))
        return nullptr;
    return metadata;
}

// Notes which folders are missing, saves, and on failure takes away only what was missing before.
// The caller's error is written on failure alone.
bool CampaignMetadata::saveAsNewCampaign(Error* error)
{
    const QString folder = FileSystem::objectFolder(DataKind::Campaigns, accountID(), QString());
    // The folders of the path that the save is about to create, deepest first.
    QStringList created;
    // This has to run before the save, since afterwards the new folders can't be told from the old
    // ones. If /d/A exists but /d/A/Campaigns does not, a folder /d/A/Campaigns/x gives the list
    // /d/A/Campaigns/x, /d/A/Campaigns, and the walk stops at /d/A. A folder that already exists
    // gives an empty list, and then nothing is removed.
    for (QString p = folder; !p.isEmpty() && !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        // The parent of a root is the root itself, so a missing drive would keep the walk going
        // forever without this check.
        if (created.contains(p))
            break;
        created.append(p);
    }
    setPath(folder);
    // A local error, because the log below needs the reason even when the caller passed no place
    // for it.
    Error failure;
    if (saveToMetadataWithError(&failure))
        return true;

    // The campaign folder is new and named by a fresh identifier: nothing but this save
    // can have put anything in it. Its parents go only if the save left them empty.
    if (!created.isEmpty() && created.first() == folder &&
        FilePath::isStrictlyInside(folder, FileSystem::pathForKind(DataKind::Campaigns, accountID()))) {
        // This removal is recursive, hence the two conditions above: the folder did not exist
        // before the save, and it lies strictly below the account's campaigns folder.
        FilePath::removeFolderTree(folder);
        // Starts at 1 because entry 0 is the campaign folder just removed. rmdir refuses a folder
        // that is not empty, for instance when another campaign has been saved there meanwhile;
        // its own parents are then not empty either, so the loop stops.
        for (qsizetype i = 1; i < created.size(); ++i) {
            if (!QDir().rmdir(created.at(i)))
                break;
        }
    }
    // The object must not go on pointing at a folder that has been removed.
    setPath(QString());
    QV_LOG_ERROR("[METADATA] NEW CAMPAIGN OF ACCOUNT %1 NOT CREATED : %2", accountID(), failure);
    if (error)
        *error = failure;
    return false;
}

std::shared_ptr<CampaignMetadata> CampaignMetadata::withCampaignID(const QString& campaignID,
                                                                   const QString& andAccountID)
{
    // An empty identifier would name a fresh folder.
    if (campaignID.isEmpty())
        return nullptr;
    const QString folder = FileSystem::objectFolder(DataKind::Campaigns, andAccountID, campaignID);
    if (folder.isEmpty())
        return nullptr;
    return withPath(FilePath::join(folder, metadataFileName()), andAccountID);
}

std::shared_ptr<CampaignMetadata> CampaignMetadata::withPath(const QString& path, const QString& andAccountID)
{
    auto metadata = std::make_shared<CampaignMetadata>(andAccountID);
    // A save that stopped between its rows and its metadata is completed or undone
    // first: the metadata read is then the one of the stored rows.
    if (!path.isEmpty())
        CampaignSaveJournal::settle(QFileInfo(path).absolutePath());
    // A save still on its way is what the file is about to hold.
    const std::optional<QByteArray> pending = path.isEmpty() ? std::nullopt : fileWrites().pendingText(path);
    // Queued text wins over the file. If that text can't be loaded the result is null, with no
    // second try on the older file. An empty path fails here without any access to the disk.
    const bool read = pending ? metadata->loadFromMetadataText(*pending, path)
                              : !path.isEmpty() && metadata->loadFromMetadataFile(path);
    if (!read)
        return nullptr;
    // For /c/x/.metadata the path becomes /c/x, whose last part is the campaign's identifier.
    metadata->setPath(QFileInfo(path).absolutePath());
    return metadata;
}

QHash<QString, int> CampaignMetadata::getDictionaryTypeFields() const
{
    // Built once from the same list as the ordered keys, so a key can't have a place in the file
    // without a type, or the reverse.
    static const QHash<QString, int> types = typesOfLayout(fields());
    return types;
}

QStringList CampaignMetadata::getOrderedKeys() const
{
    static const QStringList keys = keysOfLayout(fields());
    return keys;
}

void CampaignMetadata::clear()
{
    // The base reset goes first; the authors, dates and values set below would not survive it.
    BaseMetadataObject::clear();
    resetAuthorship();
    setDisplayName(QString(QLatin1String("")));
    setIsOstrelCampaign(true);
    setMinimumVersionRequired(1);
}

// Changes the object only and saves nothing. It overwrites whatever these settings held, so it
// suits a new campaign and not a loaded one. SplitPercent and SplitDelay are optional, yet they
// get the real values 0 and 1 here rather than being left absent.
void CampaignMetadata::setDefaultValuesToMetaData()
{
    setRemoveDuplicate(true);
    setUseCustomDomain(false);
    setAuthenticated(true);
    setMonitorEvents(1);
    setTextualContentKind(2);
    setNeedWebCopy(true);
    setGoogleAnalyticsActivated(false);
    setSplitMessageKind(0);
    setGoogleAnalyticsSource(QString(QLatin1String("")));
    setGoogleAnalyticsMedium(QString(QLatin1String("")));
    setGoogleAnalyticsName(QString(QLatin1String("")));
    setSplitPercent(0);
    setSplitTriggerKind(1);
    setSplitDelay(1);
    setSplitDelayKind(1);
    setIsOstrelCampaign(true);
}

QVariant CampaignMetadata::entryForField(const QString& field, int type, FileFlavour flavour) const
{
    // An optional enumeration that holds nothing stays nothing, rather than taking the
    // name of 0 and coming back as a value the user never chose.
    if (type == int(MetadataFieldType::NullableEnum) && value(field).isNull())
        return QVariant();
    return BaseMetadataObject::entryForField(field, type, flavour);
}

// The queue is found by the class given as template argument, so the static readers and the saving
// objects reach the same one.
OrderedFileWrites& CampaignMetadata::fileWrites()
{
    return lastingFileWrites<CampaignMetadata>(QStringLiteral("Campaign metadata writes"),
                                               QStringLiteral("the campaigns' metadata writes"));
}

OrderedFileWrites* CampaignMetadata::orderedFileWrites() const
{
    // Must be the queue that withPath asks for pending text: with another one, a read right after
    // a save could return the older file. The caller does not own the pointer.
    return &fileWrites();
}
