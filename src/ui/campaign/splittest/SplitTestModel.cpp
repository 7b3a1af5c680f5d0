/*
 * Holds the page's choices in memory between a load from the campaign's metadata and a save back
 * to it, replacing unknown stored values with defaults. The split kind is not held here: it is
 * read from the metadata and written to it and to both sends. Without metadata, loading keeps the
 * defaults, the count reads 0 and saving returns false.
 */
#include "SplitTestModel.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "ui/campaign/settings/CampaignSettingsRules.h"

SplitTestModel::SplitTestModel(std::shared_ptr<CampaignManager> campaign)
    : m_campaign(std::move(campaign))
{
    load();
}

std::shared_ptr<CampaignMetadata> SplitTestModel::metadata() const
{
    return m_campaign ? m_campaign->metadata() : nullptr;
}

void SplitTestModel::load()
{
    const auto data = metadata();
    if (!data)
        return;
    m_percent = SplitGeometry::initialPercent(data->SplitPercent());
    const qint64 trigger = data->SplitTriggerKind();
    m_trigger = trigger == Manual || trigger == BestClickRate ? trigger : BestOpenRate;
    m_storedDelay = data->SplitDelay().value_or(0);
    const qint64 kind = data->SplitDelayKind();
    m_delayKind = kind == Days || kind == Minutes ? kind : Hours;
    readRecipientCount();
}

bool SplitTestModel::writable() const
{
    const auto data = metadata();
    return data && CampaignSettingsRules::isDraft(*data);
}

void SplitTestModel::readRecipientCount()
{
    const auto data = metadata();
    m_count = data ? data->Count() : 0;
}

qint64 SplitTestModel::selectedKind() const
{
    const auto data = metadata();
    const qint64 kind = data ? data->SplitMessageKind() : NoSplit;
    // NoSplit also reads as Sender, so the page has a kind to select; nothing is written by
    // asking.
    return kind == Subject || kind == Message ? kind : Sender;
}

void SplitTestModel::setKind(qint64 kind)
{
    const auto data = metadata();
    if (!data)
        return;
    data->setSplitMessageKind(kind);
    // Metadata was found, so m_campaign is not null here, but either send may be.
    for (const auto& send : {m_campaign->sendConfigurationA(), m_campaign->sendConfigurationB()})
        if (send)
            send->setSplitMessageKind(kind);
}

void SplitTestModel::dropSplit()
{
    setKind(NoSplit);
}

bool SplitTestModel::offersWarning() const
{
    return writable() && m_count <= SplitGeometry::FewRecipients;
}

bool SplitTestModel::save(qint64 delay, std::function<void(bool written, const QString& file)> done)
{
    const auto data = metadata();
    if (!data || !writable())
        return false;
    // The metadata takes the values at once and only the file write is deferred, so they stay in
    // memory even if that write fails.
    data->setSplitPercent(m_percent);
    data->setSplitTriggerKind(m_trigger);
    data->setSplitDelay(delay);
    data->setSplitDelayKind(m_delayKind);
    // The callback captures no pointer to the model, so it can run after the model is gone. The
    // true returned below means that the write was requested, not that it succeeded.
    data->saveToMetadataLater([done = std::move(done), file = data->getMetadaFile()](bool written) {
        if (!written)
            QV_LOG_ERROR("The split test settings could not be stored");
        if (done)
            done(written, file);
    });
    return true;
}
