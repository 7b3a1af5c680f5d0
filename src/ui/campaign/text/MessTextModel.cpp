#include "MessTextModel.h"

#include "campaignmanager/CampaignHtmlTags.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/StringURLAdditions.h"
#include "core/Strings.h"
#include "html/ContextMenuManager.h"
#include "html/Link.h"
#include "html/LinkMergeTag.h"
#include "html/LinkTypeTag.h"
#include "html/TagBuilder.h"
#include "html/TagTemplate.h"
#include "html/TextEditorText.h"
#include "session/AccountSettings.h"
#include "ui/campaign/CampaignWizardRules.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

QByteArray digest(const QString& text)
{
    return QCryptographicHash::hash(TextEditorText::cleanTagsInText(text).toUtf8(), QCryptographicHash::Sha1);
}

} // namespace

MessTextModel::MessTextModel(const std::shared_ptr<CampaignManager>& campaign, bool isSendA,
                             const std::shared_ptr<StoreManager>& store, QObject* parent)
    : QObject(parent)
    , m_campaign(campaign)
    , m_store(store)
    , m_isSendA(isSendA)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, &MessTextModel::save);
}

MessTextModel::~MessTextModel() = default;

std::shared_ptr<CampaignSendEntity> MessTextModel::send() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendA() : campaign->sendB()) : nullptr;
}

std::shared_ptr<CampaignContentEntity> MessTextModel::textContent() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendAtextContent() : campaign->sendBtextContent()) : nullptr;
}

std::shared_ptr<CampaignContentEntity> MessTextModel::htmlContent() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendAhtmlContent() : campaign->sendBhtmlContent()) : nullptr;
}

bool MessTextModel::isEditable() const
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return false;
    const QVariant state = campaign->metadata()->value(QStringLiteral("State"));
    return !state.isNull() && state.toLongLong() == 0;
}

bool MessTextModel::hasBothVersions() const
{
    const auto campaign = m_campaign.lock();
    return campaign && campaign->metadata() && campaign->metadata()->TextualContentKind() == 2;
}

QString MessTextModel::withLoadedLinks(const QString& text) const
{
    const auto campaign = m_campaign.lock();
    const auto content = textContent();
    if (text.isEmpty() || !campaign || !campaign->repository() || !content)
        return text;
    QHash<QString, QVariantMap> rows;
    for (const QVariantMap& row : campaign->repository()->linksWhereContentID(content->ID().toString()))
        rows.insert(row.value(QStringLiteral("ID")).toString(), row);
    QString result;
    // Tags that do not parse stay as they are written.
    TagTemplate::build(
        text, [&result](const QString& piece) { result += piece; },
        [&](const QString& tagText) {
            const auto link = std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(tagText));
            const QVariantMap row = link && link->ID() ? rows.value(*link->ID()) : QVariantMap();
            if (row.isEmpty()) {
                result += tagText;
                return;
            }
            LinkMergeTag loaded = *link;
            loaded.setUrlString(row.value(QStringLiteral("URL")).toString());
            loaded.setIsFollowed(!row.value(QStringLiteral("TrackingID")).isNull());
            const QVariant caption = row.value(QStringLiteral("DisplayName"));
            if (!caption.isNull())
                loaded.setCaption(caption.toString());
            const QVariant kind = row.value(QStringLiteral("Kind"));
            if (!kind.isNull()) {
                loaded.setKind(kind.toInt());
                loaded.setType(Link::verboseEnumOfKind(kind.toInt()));
            }
            result += loaded.tagString();
        });
    return result;
}

QString MessTextModel::loadText()
{
    m_readAsLatin1 = false;
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    if (!campaign || !sendRow)
        return {};
    const std::optional<QString> utf8 = campaign->textContentForSendId(sendRow->ID().toString());
    if (utf8)
        return withLoadedLinks(*utf8);
    QFile file(campaign->textFileForSend(*sendRow));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    // Not UTF-8: kept readable, and untouched until the user edits it.
    m_readAsLatin1 = true;
    return withLoadedLinks(QString::fromLatin1(file.readAll()));
}

QString MessTextModel::htmlAsText() const
{
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    const auto html = htmlContent();
    if (!campaign || !sendRow || !html || !campaign->repository())
        return {};
    const std::optional<QString> document = campaign->correctHTMLFileForSend(*sendRow, html->EditorUsed().value_or(0));
    if (!document || document->trimmed().isEmpty())
        return {};
    return CampaignHtmlTags::convertHTMLToTextWithTags(*document, *campaign->repository(), *html).value_or(QString());
}

bool MessTextModel::differsFromHTML(const QString& stored) const
{
    const QString fromHTML = htmlAsText();
    if (fromHTML.isEmpty())
        return false;
    return digest(fromHTML) != digest(stored);
}

std::optional<QString> MessTextModel::copyFromHTML()
{
    const QString text = htmlAsText();
    if (text.isEmpty())
        return std::nullopt;
    m_saveTimer.stop();
    m_readAsLatin1 = false;
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    const auto content = textContent();
    if (isEditable() && campaign && sendRow && content && campaign->repository()) {
        campaign->repository()->deleteLinksWhereContentID(content->ID().toString());
        Error error;
        if (campaign->recordTextFileForSend(*sendRow, text, *content, &error)) {
            ++m_saveCount;
            emit saved();
        } else {
            emit saveFailed(Strings::text(QStringLiteral("UcCampTextMsg_SaveError")));
        }
    }
    return text;
}

void MessTextModel::textChanged()
{
    m_readAsLatin1 = false;
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

void MessTextModel::flush()
{
    if (!m_saveTimer.isActive())
        return;
    m_saveTimer.stop();
    save();
}

bool MessTextModel::save()
{
    m_saveTimer.stop();
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    const auto content = textContent();
    if (!isEditable() || !m_source || !campaign || !sendRow || !content || m_readAsLatin1)
        return true;
    Error error;
    if (!campaign->recordTextFileForSend(*sendRow, m_source(), *content, &error)) {
        QV_LOG_ERROR("The text version could not be stored: %1", error.description());
        emit saveFailed(Strings::text(QStringLiteral("UcCampTextMsg_SaveError")));
        return false;
    }
    ++m_saveCount;
    emit saved();
    return true;
}

QStringList MessTextModel::personalisationTokens() const
{
    QStringList captions;
    const auto campaign = m_campaign.lock();
    if (campaign && campaign->repository()) {
        for (const auto& field : campaign->repository()->recipientFields())
            captions << field->Caption();
    }
    return ContextMenuManager::configTokenListForMail(captions);
}

bool MessTextModel::isExemptDestination(quint32 flag, bool isSendA)
{
    using namespace ShownPages;
    const quint64 exemptA = SETTINGS | RECIPIENTS | SPLITSETTINGS | MESSAGEAHEADERS | MESSAGEAHTML | MESSAGEATEXT;
    const quint64 exemptB = exemptA | MESSAGEBHEADERS | MESSAGEBHTML | MESSAGEBTEXT;
    const quint64 exempt = isSendA ? exemptA : exemptB;
    // Exactly one of those pages (the message groups have no flag).
    return flag != 0 && (flag & ~exempt) == 0 && (flag & (flag - 1)) == 0;
}

bool MessTextModel::needsUnsubscribeCheck(quint32 destinationFlag) const
{
    if (isExemptDestination(destinationFlag, m_isSendA))
        return false;
    const auto campaign = m_campaign.lock();
    if (campaign && campaign->metadata()) {
        const QVariant needed = campaign->metadata()->value(QStringLiteral("UnsubscribeLinkNeeded"));
        if (!needed.isNull() && !needed.toBool())
            return false;
    }
    return !hasUnsubscribeLink();
}

bool MessTextModel::hasUnsubscribeLink() const
{
    const auto campaign = m_campaign.lock();
    const auto content = textContent();
    if (!campaign || !campaign->repository() || !content)
        return false;
    for (const QVariantMap& row : campaign->repository()->linksWhereContentID(content->ID().toString())) {
        const QVariant kind = row.value(QStringLiteral("Kind"));
        if (!kind.isNull() && (kind.toInt() == 18 || kind.toInt() == 19))
            return true;
    }
    return false;
}

void MessTextModel::setUnsubscribeLinkNeeded(bool needed)
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return;
    campaign->metadata()->setUnsubscribeLinkNeeded(needed);
    if (isEditable() && !campaign->metadata()->saveToMetadata())
        emit saveFailed(Strings::text(QStringLiteral("UcCampTextMsg_SaveError")));
}

LinkMergeTag MessTextModel::linkTagForKind(int kind) const
{
    const LinkTypeTag type = LinkTypeTag::allLinkTypesByType().value(kind, LinkTypeTag(kind, {}, {}, QString()));
    LinkMergeTag tag = LinkMergeTag::linkTagFromLinkTypeTag(type);
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata() || (kind != 19 && kind != 20))
        return tag;
    const AccountSettings::LinkDefaults defaults = AccountSettings::linkDefaults(m_store.lock());
    const CampaignMetadata& metadata = *campaign->metadata();
    if (kind == 19 && defaults.doNotAskAgainUnsubscribe.value_or(false) && metadata.UnsubscriptionKind() == 3)
        tag.setUrlString(defaults.unsubscribeURL);
    if (kind == 20 && defaults.doNotAskAgainWebCopy.value_or(false) && metadata.WebCopyKind() == 1)
        tag.setUrlString(defaults.webCopyURL);
    return tag;
}

MessTextModel::Followup MessTextModel::settingsFollowup(const LinkMergeTag& tag, bool forced) const
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return Followup::None;
    const AccountSettings::LinkDefaults defaults = AccountSettings::linkDefaults(m_store.lock());
    const QString address = tag.URLString();
    const int kind = tag.kind().value_or(3);
    const CampaignMetadata& metadata = *campaign->metadata();
    if (kind == 18 || kind == 19) {
        const bool settled = defaults.doNotAskAgainUnsubscribe.value_or(false) && !forced &&
                             (metadata.UnsubscriptionKind() != 3 || StringAdditions::isValidURLFormat(address));
        return settled ? Followup::None : Followup::UnsubscribeSettings;
    }
    if (kind == 20) {
        const bool settled = defaults.doNotAskAgainWebCopy.value_or(false) && !forced &&
                             (metadata.WebCopyKind() != 1 || StringAdditions::isValidURLFormat(address));
        return settled ? Followup::None : Followup::WebCopySettings;
    }
    return Followup::None;
}
