/*
 * Gives the wizard properties of send A or B, or null without a campaign or outside the builder.
 */
#include "LinkDesignSettings.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignWizardContentEntity.h"

std::shared_ptr<CampaignWizardContentEntity> builderSettingsOf(const LinkPopinContext& context)
{
    if (!context.campaign || !context.isFromBlocksmith)
        return nullptr;
    return context.isSendA ? context.campaign->sendAWizardProperties() : context.campaign->sendBWizardProperties();
}
