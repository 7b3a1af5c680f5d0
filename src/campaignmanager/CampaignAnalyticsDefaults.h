#pragma once

class CampaignMetadata;
class MainCampSettingsEntity;

// Switches the campaign's analytics tagging on with the account's parameters when the
// account's campaign defaults ask for it; empty default parameters leave the
// campaign's own. Answers whether the defaults asked for it (and the campaign changed).
bool copyAnalyticsDefaults(CampaignMetadata& metadata, const MainCampSettingsEntity& defaults);

// The same for a campaign that has never held an analytics choice of its own (no
// GoogleAnalyticsActivated value): a campaign whose analytics were switched off keeps
// them off. Answers whether the campaign changed.
bool applyAnalyticsDefaultsIfUnset(CampaignMetadata& metadata, const MainCampSettingsEntity& defaults);
