// Creation of a campaign on disk and the filling of an open campaign from its
// database.
#include "CampaignManager.h"
#include "core/FilePath.h"

#include "CampaignAnalyticsDefaults.h"
#include "CampaignSession.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignTracking.h"
#include "core/DateManager.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "storage/CampaignIndex.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"

#include <QDir>

namespace {

// Metadata settings of a new campaign taken from the account's settings.
void applyAccountDefaults(CampaignMetadata& metadata, const CampaignSession& session)
{
    // Both objects may be null, so each use below tests them; a missing one leaves the campaign on
    // the fallback values of this function.
    const std::shared_ptr<MainUserSettingEntity> user = session.mainUserSettings();
    const std::shared_ptr<MainMetadata> main = session.mainMetadataObject();
    // The account's kind is copied only when the user has asked not to be asked again. Otherwise
    // the metadata keeps the value it already holds.
    if (user && user->DoNotAskAgainWebCopyLink().value_or(false) && main)
        metadata.setWebCopyKind(main->WebCopyLinkKind());
    if (user && user->DoNotAskAgainUnsubscribeLink().value_or(false) && main) {
        metadata.setUnsubscriptionTemplate(main->UnsubscribeLinkTemplate());
        metadata.setUnsubscriptionKind(main->UnsubscribeLinkKind());
        metadata.setUnsubscriptionEmailAdmin(main->UnsubscribeLinkEmailAdmin());
    }
    // The sending domain decides for all three. If it is empty, the account's tracking and object
    // domains are ignored even when they are set, and the three fields are blanked together with
    // the flag, so the flag and the domains agree.
    if (main && !main->SendingDomain_ID().isEmpty()) {
        metadata.setSendingDomain(main->SendingDomain_ID());
        metadata.setTrackingDomain(main->TrackingDomain_ID());
        metadata.setObjectDomain(main->ObjectDomain_ID());
        metadata.setUseCustomDomain(true);
    } else {
        metadata.setSendingDomain(QString());
        metadata.setTrackingDomain(QString());
        metadata.setObjectDomain(QString());
        metadata.setUseCustomDomain(false);
    }
    // This is the fallback: the account's campaign settings replace it a few lines below, but only
    // when they hold a value.
    metadata.setAuthenticated(true);

    const std::shared_ptr<MainCampSettingsEntity> defaults = session.mainCampSettings();
    if (defaults && defaults->RemoveDuplicate())
        metadata.setRemoveDuplicate(*defaults->RemoveDuplicate());
    if (defaults && defaults->Authenticated())
        metadata.setAuthenticated(*defaults->Authenticated());
    // An account that never chose shows openings and clicks tracked on its settings tab:
    // its new campaigns do what that tab says.
    metadata.setMonitorEvents(defaults && defaults->MonitorEvents() ? *defaults->MonitorEvents()
                                                                    : CampaignTracking::OpensAndClicks);
    // A new campaign is the one moment it holds no analytics choice of its own: the
    // account's defaults apply now, and the campaign keeps what it was given afterwards.
    if (defaults)
        copyAnalyticsDefaults(metadata, *defaults);
    // Three sources in order of precedence: the account's campaign settings if they hold a value,
    // then the user's PreviewActivated flag, then false. A stored false in the campaign settings
    // therefore wins over a true flag of the user.
    if (defaults && defaults->UseRavensight())
        metadata.setUseRavensight(defaults->UseRavensight());
    else if (user)
        metadata.setUseRavensight(user->PreviewActivated().value_or(false));
    else
        metadata.setUseRavensight(false);
}

// Builds the row in memory only; the caller links it to a setting and stores it. The counters
// start at 0 explicitly.
std::shared_ptr<CampaignSendEntity> newSend(const QString& campaignID, qint64 type, qint64 kind)
{
    auto send = std::make_shared<CampaignSendEntity>();
    send->setType(type);
    send->setID(UUIDShort::UUIDShortString());
    send->setCampaignID(campaignID);
    send->setKind(kind);
    send->setRoutingID(QString(QLatin1String("")));
    send->setSentDate(DateManager::minDateValue());
    send->setTotalEmailCount(0);
    send->setProgressSentEmailCount(0);
    send->setProgressBounceCount(0);
    send->setRejectedReason(-1);
    send->setOpenCount(0);
    send->setUnsubscribeCount(0);
    send->setBounceCount(0);
    send->setAbuseCount(0);
    // sendHasGoneOut counts this state as not gone out, which keeps the content files of the send
    // writable. With a state other than -101 or -105, keepSentMessage would refuse changed text.
    send->setState(-101);
    send->setCredits(0);
    return send;
}

// The setting does not know its send: the link is the send's SendSetting_ID, which the caller must
// fill with the ID made here.
std::shared_ptr<CampaignSendSettingEntity> newSendSetting()
{
    auto setting = std::make_shared<CampaignSendSettingEntity>();
    setting->setID(UUIDShort::UUIDShortString());
    setting->setTextualContentKind(2);
    setting->setCopyFromToReplyTo(true);
    setting->setPriority(1);
    setting->setMonitorEvents(1);
    setting->setAuthenticated(true);
    setting->setGoogleAnalyticsActivated(true);
    setting->setUnsubscribeLinkNeeded(true);
    setting->setAdvancedFieldsUsed(0);
    setting->setUseCustomDomain(false);
    return setting;
}

// Kind 1 is the HTML content and kind 0 the text content, the same numbers
// setPropertiesFromRepository uses to find them again. The send must already have its ID, since it
// is copied into the row here.
std::shared_ptr<CampaignContentEntity> newContent(const CampaignSendEntity& send, qint64 kind)
{
    auto content = std::make_shared<CampaignContentEntity>();
    content->setID(UUIDShort::UUIDShortString());
    content->setKind(kind);
    content->setSend_ID(send.ID().toString());
    return content;
}

} // namespace

// Works through a temporary manager that creates the metadata, the send folders and the rows, then
// returns an index entry read back from the finished folder. It returns null when the metadata
// cannot be created or the rows or metadata cannot be stored.
std::shared_ptr<CampaignIndexObject> CampaignManager::createForAccountID(const QString& accountID,
                                                                         std::shared_ptr<const CampaignSession> session)
{
    auto campaign = std::make_shared<CampaignManager>(nullptr, accountID, std::move(session));
    Error error;
    // Comes first because the campaign ID is taken from the metadata, and the repository and both
    // sends are then built with that ID.
    campaign->m_metadata = CampaignMetadata::createWithAccountID(accountID, &error);
    if (!campaign->m_metadata) {
        QV_LOG_ERROR("[cid:|CAMPAIGNMANAGER] Unable to create campaign metadata due to : %1", error);
        return nullptr;
    }
    CampaignMetadata& metadata = *campaign->m_metadata;
    const QString campaignID = metadata.getID();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    metadata.setCreationDate(now);
    metadata.setModificationDate(now);
    metadata.setUseCustomDomain(false);
    metadata.setDisplayName(newDisplayName(campaign->accountSession()));
    metadata.setUnsubscribeLinkNeeded(true);
    // Must follow the plain values above: it sets UseCustomDomain again from the account's
    // domains, and a later plain value would undo that.
    applyAccountDefaults(metadata, campaign->accountSession());
    campaign->m_importRecipients = false;
    QV_LOG_DEBUG("campaign metadata id of campaignFileManager = %1", campaignID);
    campaign->m_repository = std::make_shared<CampaignRepository>(campaignID, accountID);

    // Rows are only collected during the loop and written after it: five for each of the two
    // sends, so ten in one transaction.
    QList<BaseRepository::RowWrite> rows;
    const auto insert = [&rows](const EntityPtr& row) { rows.append({BaseRepository::RowWriteKind::Insert, row}); };
    // Send A gets type 0 and kind 1, send B type 1 and kind 3. itemsForPath later turns these
    // kinds into item types 1 and 2.
    for (const bool isA : {true, false}) {
        auto send = newSend(campaignID, isA ? 0 : 1, isA ? 1 : 3);
        auto setting = newSendSetting();
        send->setSendSetting_ID(setting->ID().toString());
        auto html = newContent(*send, 1);
        auto text = newContent(*send, 0);
        auto wizard = std::make_shared<CampaignWizardContentEntity>();
        // The wizard row shares the ID of the HTML content instead of getting its own;
        // wizardContentObjectOfContent finds it by that ID.
        wizard->setID(html->ID());
        campaign->cleanHTMLWizardFileForSend(*send);
        campaign->cleanHTMLStandardFileForSend(*send);
        QV_LOG_DEBUG(isA ? "campaign metadata id before send A folder creation = %1"
                         : "campaign metadata id before send B folder creation = %1",
                     campaignID);
        campaign->createDirectoriesForSend(*send);
        for (const EntityPtr& row :
             {EntityPtr(send), EntityPtr(setting), EntityPtr(html), EntityPtr(text), EntityPtr(wizard)})
            insert(row);
        if (isA) {
            metadata.setSendA(send->ID().toString());
            campaign->m_sendA = send;
            campaign->m_sendConfigurationA = setting;
            campaign->m_sendAhtmlContent = html;
            campaign->m_sendAtextContent = text;
            campaign->m_sendAWizardProperties = wizard;
            // Comes after the send and its HTML content are assigned, because htmlContentValidity
            // reads those members and would answer false without a send.
            campaign->m_sendAHtmlContentValid = campaign->htmlContentValidity(true);
        } else {
            metadata.setSendB(send->ID().toString());
            campaign->m_sendB = send;
            campaign->m_sendConfigurationB = setting;
            campaign->m_sendBhtmlContent = html;
            campaign->m_sendBtextContent = text;
            campaign->m_sendBWizardProperties = wizard;
            campaign->m_sendBHtmlContentValid = false;
        }
    }
    // The rows of both sends go in together: a campaign is never left with half of
    // them, and a failure is reported instead of indexing a broken campaign.
    Error writeError;
    // The metadata is saved only if the rows went in, as the second call is skipped when the first
    // fails. Failure of either one discards the whole folder, so rows without saved metadata do
    // not remain.
    if (!campaign->m_repository->writeRowsInOneTransaction(rows, &writeError) ||
        !metadata.saveToMetadataWithError(&writeError)) {
        QV_LOG_ERROR("[cid:%1|CAMPAIGNMANAGER] Unable to create campaign due to : %2", campaignID, writeError);
        const QString folder = campaign->campaignPath();
        // The repository is let go before its folder is deleted, so that this manager no longer
        // holds the database inside it.
        campaign->m_repository.reset();
        if (!folder.isEmpty())
            FilePath::removeFolderTree(folder);
        return nullptr;
    }
    const QString folder = campaign->campaignPath();
    // Released here too, before the folder is read again to build the index entry.
    campaign->m_repository.reset();
    return indexObjectFromPath(folder, accountID, campaign->m_session);
}

// Fills the A and B members from the stored rows. The metadata decides which send is which, not
// the row's type or kind. A side whose ID matches no row keeps the members it had.
void CampaignManager::setPropertiesFromRepository()
{
    if (!m_repository || !m_metadata)
        return;
    QList<std::shared_ptr<CampaignSendEntity>> sends;
    m_repository->getAllSend(sends);
    const QString sendAID = m_metadata->SendA();
    const QString sendBID = m_metadata->SendB();
    for (const std::shared_ptr<CampaignSendEntity>& send : std::as_const(sends)) {
        const QString id = send->ID().toString();
        // The empty checks stop a missing ID in the metadata from matching a row whose ID is
        // empty. If both metadata IDs were the same, the row would go to A only.
        const bool isA = !sendAID.isEmpty() && id == sendAID;
        const bool isB = !isA && !sendBID.isEmpty() && id == sendBID;
        if (!isA && !isB)
            continue;
        auto setting = m_repository->sendSettingWhereID(send->SendSetting_ID());
        auto html = m_repository->contentWhereSendID(id, 1);
        auto text = m_repository->contentWhereSendID(id, 0);
        // This lookup can write: a content without a wizard row gets one inserted, so filling the
        // members may change the database. Without an HTML content there is no ID to look up and
        // the wizard stays null.
        auto wizard = html ? wizardContentObjectOfContent(*html) : nullptr;
        if (isA) {
            m_sendA = send;
            m_sendConfigurationA = setting;
            m_sendAhtmlContent = html;
            m_sendAtextContent = text;
            // Needs m_sendA and m_sendAhtmlContent from the lines above; asked earlier, it would
            // judge the previous send or none.
            m_sendAHtmlContentValid = htmlContentValidity(true);
            m_sendAWizardProperties = wizard;
        } else {
            m_sendB = send;
            m_sendConfigurationB = setting;
            m_sendBhtmlContent = html;
            m_sendBtextContent = text;
            m_sendBHtmlContentValid = htmlContentValidity(false);
            m_sendBWizardProperties = wizard;
        }
    }
}

// Finds the wizard row by the content's own ID and, if there is none, stores and returns one with
// default values. The caller must have a repository, as it is used here without a test.
std::shared_ptr<CampaignWizardContentEntity> CampaignManager::wizardContentObjectOfContent(
    const CampaignContentEntity& content)
{
    CampaignWizardContentEntity key;
    key.setID(content.ID());
    if (auto found = m_repository->getWizardContentByPK(key))
        return found;
    auto wizard = std::make_shared<CampaignWizardContentEntity>();
    wizard->clear();
    wizard->setDefaultValues();
    // Set after clear and setDefaultValues, so that neither of them can change the ID that ties
    // the row to its content.
    wizard->setID(content.ID());
    m_repository->insertWizardContent(*wizard);
    return wizard;
}

// The editor recorded in the HTML content decides which file is judged, with the same mapping as
// saveContent: 0 is the wizard file, 1 and 2 are the standard file. Another number gives false.
bool CampaignManager::htmlContentValidity(bool sendA) const
{
    const std::shared_ptr<CampaignSendEntity>& send = sendA ? m_sendA : m_sendB;
    const std::shared_ptr<CampaignContentEntity>& html = sendA ? m_sendAhtmlContent : m_sendBhtmlContent;
    if (!send)
        return false;
    // No content row, or a row without an editor, counts as editor 0, so the wizard file is
    // checked.
    const qint64 editor = html ? html->EditorUsed().value_or(0) : 0;
    if (editor == 0)
        return htmlWizardExistAndValid(*send);
    if (editor == 1 || editor == 2)
        return htmlStandardExistAndValid(*send);
    return false;
}

// Maps identifiers to items without opening a manager. A send appears under its own ID and, once
// it has a routing ID, under that too. With kind 1, ID "S" and routing ID "R", the map gets "R"
// with type 0 and "S" with type 1, both with ItemID "S". Without readable metadata the map is
// empty.
QMap<QString, QVariantMap> CampaignManager::itemsForPath(const QString& path, const QString& accountID)
{
    QMap<QString, QVariantMap> items;
    const std::shared_ptr<CampaignMetadata> metadata =
        CampaignMetadata::withPath(QDir(path).filePath(CampaignMetadata::metadataFileName()), accountID);
    if (!metadata)
        return items;
    const QString campaignID = metadata->getID();
    const std::unique_ptr<CampaignRepository> repository = CampaignRepository::withPath(path, accountID);
    const auto item = [&](qint64 type, const QString& serverID, const QString& itemID) {
        return QVariantMap{{QStringLiteral("ParentID"), campaignID},
                           {QStringLiteral("Type"), type},
                           {QStringLiteral("ServerID"), serverID},
                           {QStringLiteral("ItemID"), itemID}};
    };
    repository->enumerateSendsUsingDictionaryBlock([&](const QVariantMap& send) {
        const qint64 kind = send.value(QStringLiteral("Kind")).toLongLong();
        // Sends of kind 2 are left out completely, including their routing ID.
        if (kind == 2)
            return;
        const QString sendID = send.value(QStringLiteral("ID")).toString();
        const QString routingID = send.value(QStringLiteral("RoutingID")).toString();
        if (!routingID.isEmpty())
            items.insert(routingID, item(0, routingID, sendID));
        // Kind 0 becomes type 3, kind 3 becomes type 2 and other kinds become type 1; type 0 is
        // kept for routing IDs. Inserted after the routing entry, this one would replace it if
        // both keys were equal.
        items.insert(sendID, item(kind == 0 ? 3 : kind == 3 ? 2 : 1, sendID, sendID));
    });
    return items;
}
