/*
 * Duplicates send A of a campaign as a separate send, in database rows and in files. The new send
 * object is made first, because its fresh identifiers tie the pieces together: the content copies
 * carry the send's ID, and the settings row takes the ID the send already refers to. Content and
 * link rows are written first, then the folder is copied, then the settings row and last the send
 * row go in.
 */
#include "TestSendCopy.h"

#include "CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/Log.h"
#include "core/UUIDShort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The folder's items copied under the same names, folders with their content; the
// number of items copied.
int copyItems(const QString& from, const QString& to)
{
    int copied = 0;
    // Hidden and system entries are asked for so that they come along; "." and ".." are left out,
    // or the recursion would walk back into the folder itself and its parent.
    const QFileInfoList items =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& item : items) {
        const QString target = QStringLiteral("%1/%2").arg(to, item.fileName());
        bool ok = false;
        // The folder has to exist before its content, as QFile::copy creates none. It counts as
        // one item whatever happens inside: a folder with one file and a subfolder of three files
        // gives 2.
        if (item.isDir())
            ok = QDir().mkpath(target) && copyItems(item.filePath(), target) >= 0;
        else
            ok = QFile::copy(item.filePath(), target);
        if (ok)
            ++copied;
        else
            QV_LOG_DEBUG("sendtest copy of %1 failed", item.filePath());
    }
    return copied;
}

} // namespace

namespace TestSendCopy {

std::shared_ptr<CampaignSendEntity> createTestSendOfCampaign(CampaignManager& campaign, CampaignRepository& repository)
{
    const std::shared_ptr<CampaignSendEntity> sendA = campaign.sendA();
    // Nothing has been written at this point, so the campaign is left as it was.
    if (!sendA)
        return nullptr;
    const QString sendAID = sendA->ID().toString();

    auto send = std::make_shared<CampaignSendEntity>();
    send->setType(0);
    send->setID(UUIDShort::UUIDShortString());
    send->setKind(0);
    send->setRoutingID(QString());
    // Drawn now so that the send can point to its settings row, which gets this same ID further
    // down.
    send->setSendSetting_ID(UUIDShort::UUIDShortString());
    // Of a split campaign, the copy is the test of message A, and is listed so.
    if (campaign.metadata() && campaign.metadata()->SplitMessageKind() != 0)
        send->setSplitVersion(QStringLiteral("A"));
    const QString sendID = send->ID().toString();

    for (const QVariantMap& content : repository.contentsWhereSendID(sendAID)) {
        CampaignContentEntity copy;
        copy.setID(UUIDShort::UUIDShortString());
        copy.setKind(content.value(QStringLiteral("Kind")).toLongLong());
        copy.setURI(content.value(QStringLiteral("URI")).toString());
        copy.setSend_ID(sendID);
        repository.insertContent(copy);
        QList<std::shared_ptr<CampaignLinkEntity>> links;
        // The links are looked up by the source row's ID but attached below to the copy's new ID,
        // so the originals keep their own links.
        repository.linkEntitiesWhereContentID(content.value(QStringLiteral("ID")).toString(), links);
        for (const std::shared_ptr<CampaignLinkEntity>& link : std::as_const(links)) {
            CampaignLinkEntity linkCopy;
            linkCopy.setID(UUIDShort::UUIDShortString());
            linkCopy.setDisplayName(link->DisplayName());
            linkCopy.setKind(link->Kind());
            linkCopy.setURL(link->URL());
            linkCopy.setContent_ID(copy.ID().toString());
            repository.insertLink(linkCopy);
        }
    }

    const QString from = campaign.sendPath(*sendA);
    const QString to = campaign.sendPath(*send);
    // An empty path on either side skips the files only; the rows are made all the same.
    const int copied = from.isEmpty() || to.isEmpty() ? 0 : copyItems(from, to);
    QV_LOG_DEBUG("sendtest copied files => %1", copied);

    CampaignSendSettingEntity setting;
    setting.setID(send->SendSetting_ID());
    // Without a configuration A the row is still inserted, with its ID and the entity's own
    // defaults, so the send's SendSetting_ID has a row to meet.
    if (const std::shared_ptr<CampaignSendSettingEntity> a = campaign.sendConfigurationA()) {
        setting.setTextualContentKind(a->TextualContentKind());
        setting.setUnsubscriptionKind(a->UnsubscriptionKind());
        setting.setUnsubscriptionEmailAdmin(a->UnsubscriptionEmailAdmin());
        setting.setUnsubscriptionLanguage(a->UnsubscriptionLanguage());
        setting.setEmailFrom(a->EmailFrom());
        setting.setAliasFrom(a->AliasFrom());
        setting.setEmailTo(a->EmailTo());
        setting.setAliasTo(a->AliasTo());
        setting.setEmailReplyTo(a->EmailReplyTo());
        setting.setAliasReplyTo(a->AliasReplyTo());
        setting.setEmailCC(a->EmailCC());
        setting.setAliasCC(a->AliasCC());
        setting.setSubject(a->Subject());
        setting.setPriority(a->Priority());
        setting.setMonitorEvents(a->MonitorEvents());
        setting.setAuthenticated(a->Authenticated());
        setting.setGoogleAnalyticsActivated(a->GoogleAnalyticsActivated());
        setting.setGoogleAnalyticsSource(a->GoogleAnalyticsSource());
        setting.setGoogleAnalyticsMedium(a->GoogleAnalyticsMedium());
        setting.setGoogleAnalyticsName(a->GoogleAnalyticsName());
        setting.setSplitMessageKind(a->SplitMessageKind());
        setting.setSplitPercent(a->SplitPercent());
        setting.setSplitDelay(a->SplitDelay());
        setting.setSplitDelayKind(a->SplitDelayKind());
        setting.setSplitTriggerKind(a->SplitTriggerKind());
        setting.setRequestedSendDate(a->RequestedSendDate());
    }
    repository.insertSendSetting(setting);
    repository.insertSend(*send);
    return send;
}

} // namespace TestSendCopy
