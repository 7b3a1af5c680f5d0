/*
 * Copies what the menu rules need out of a live campaign into a plain CampaignWizardInputs value.
 * fromCampaign starts from the metadata, then adds the recipient count, both messages' headers and
 * content checks, and the account's domains. Whatever the campaign lacks keeps the struct's
 * default, such as an empty header or a text size of 0.
 */
#include "CampaignWizardInputs.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "domains/Domain.h"

#include <algorithm>

namespace {

// Null settings give a header with present == false and empty fields, which lets the rules tell a
// missing message from one whose fields are blank.
CampaignWizardInputs::Header headerOf(const std::shared_ptr<CampaignSendSettingEntity>& settings)
{
    CampaignWizardInputs::Header header;
    if (!settings)
        return header;
    header.present = true;
    header.subject = settings->Subject();
    header.emailFrom = settings->EmailFrom();
    header.emailReplyTo = settings->EmailReplyTo();
    header.emailCC = settings->EmailCC();
    header.advancedFieldsUsed = settings->AdvancedFieldsUsed();
    return header;
}

// Only whether an editor value is set counts, not which one; without the send or its HTML content
// the answer is false.
bool editorUsed(const std::shared_ptr<CampaignSendEntity>& send, const std::shared_ptr<CampaignContentEntity>& html)
{
    return send && html && html->EditorUsed().has_value();
}

} // namespace

CampaignWizardInputs CampaignWizardInputs::fromMetadata(const CampaignMetadata& metadata)
{
    CampaignWizardInputs inputs;
    inputs.shownPages = metadata.ShownPages();
    inputs.splitMessageKind = metadata.SplitMessageKind();
    inputs.textualContentKind = metadata.TextualContentKind();
    inputs.count = metadata.Count();
    inputs.splitPercent = metadata.SplitPercent();
    inputs.displayName = metadata.DisplayName();
    inputs.useCustomDomain = metadata.UseCustomDomain();
    inputs.sendingDomain = metadata.SendingDomain();
    inputs.useInboxPreview = metadata.UseRavensight().value_or(false);
    return inputs;
}

// With 500 stored and 120 read, the result is 500 while loading and 120 once loaded, even though
// that is less.
qint64 CampaignWizardInputs::entryCount(bool loaded, qsizetype objects, qint64 storedCount)
{
    // Until the recipients are all read (a campaign just reopened, or its load still
    // running) the stored count stands for them: the pages after the recipients open
    // without a visit to theirs, and a load half-way through closes none of them.
    return loaded ? qint64(objects) : std::max(qint64(objects), storedCount);
}

CampaignWizardInputs CampaignWizardInputs::fromCampaign(CampaignManager& campaign,
                                                        const QList<std::shared_ptr<Domain>>& accountDomains)
{
    CampaignWizardInputs inputs;
    // This replaces the whole struct, so it has to come before any other field is filled. It also
    // sets the count that entryCount takes as the stored one; without metadata that is 0.
    if (campaign.metadata())
        inputs = fromMetadata(*campaign.metadata());
    inputs.recipientEntryCount =
        entryCount(campaign.isRecipientsLoaded(), campaign.recipientObjects().size(), inputs.count);
    inputs.headerA = headerOf(campaign.sendConfigurationA());
    inputs.headerB = headerOf(campaign.sendConfigurationB());
    inputs.hasSendA = campaign.sendA() != nullptr;
    inputs.hasSendB = campaign.sendB() != nullptr;
    inputs.editorUsedA = editorUsed(campaign.sendA(), campaign.sendAhtmlContent());
    inputs.editorUsedB = editorUsed(campaign.sendB(), campaign.sendBhtmlContent());
    inputs.htmlValidA = campaign.sendAHtmlContentValid();
    inputs.htmlValidB = campaign.sendBHtmlContentValid();
    if (campaign.sendA())
        inputs.textSizeA = campaign.sizeOfContentWithKind(0, -1, *campaign.sendA());
    if (campaign.sendB())
        inputs.textSizeB = campaign.sizeOfContentWithKind(0, -1, *campaign.sendB());
    // Domains of any validity are copied, null entries are not; settingsValidity decides which of
    // them it accepts.
    for (const auto& domain : accountDomains)
        if (domain)
            inputs.domains.append({domain->uid(), domain->validity()});
    return inputs;
}
