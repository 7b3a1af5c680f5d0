/*
 * Both functions change the caller's metadata in place; the second only puts a guard before the
 * first.
 */
#include "CampaignAnalyticsDefaults.h"

#include "campaigns/CampaignMetadata.h"
#include "storage/MainEntities.h"

bool copyAnalyticsDefaults(CampaignMetadata& metadata, const MainCampSettingsEntity& defaults)
{
    // An unset default counts as off, and nothing is written.
    if (!defaults.GoogleAnalyticsActivated().value_or(false))
        return false;
    metadata.setGoogleAnalyticsActivated(true);
    // Each parameter is tested alone: with only a default source, name and medium stay untouched.
    if (!defaults.GoogleAnalyticsName().isEmpty())
        metadata.setGoogleAnalyticsName(defaults.GoogleAnalyticsName());
    if (!defaults.GoogleAnalyticsMedium().isEmpty())
        metadata.setGoogleAnalyticsMedium(defaults.GoogleAnalyticsMedium());
    if (!defaults.GoogleAnalyticsSource().isEmpty())
        metadata.setGoogleAnalyticsSource(defaults.GoogleAnalyticsSource());
    return true;
}

bool applyAnalyticsDefaultsIfUnset(CampaignMetadata& metadata, const MainCampSettingsEntity& defaults)
{
    // The test is for null, so a stored false blocks the defaults too.
    if (!metadata.value(QStringLiteral("GoogleAnalyticsActivated")).isNull())
        return false;
    return copyAnalyticsDefaults(metadata, defaults);
}
