#pragma once

#include "campaigns/CampaignWizardContentEntity.h"

// Table "TemplateContent" of a template's database: the template's content row, with
// eight content columns of its own ahead of the same design columns as a campaign's
// WizardContent row.
//
// A new row has a fresh ID, Kind 0, the three update flags set, EditorUsed 0 and the
// builder's default design settings.
class TemplateTemplateContentEntity : public DesignSettingsEntity<TemplateTemplateContentEntity>
{
public:
    static const EntitySchema& entitySchema();

    TemplateTemplateContentEntity();

    // Every column of the campaign row, its ID included (the ID the template's images
    // then point to); the content columns keep their values.
    void takeDataFromCampaignWizard(const CampaignWizardContentEntity& wizardContent);

    QV_CAMPAIGN_INTEGER(Kind)
    QV_CAMPAIGN_BOOL(Updated)
    QV_CAMPAIGN_TEXT(URI)
    QV_CAMPAIGN_BOOL(UpdatedThumbnail)
    QV_CAMPAIGN_BOOL(UpdatedFull)
    QV_CAMPAIGN_DATE(HtmlContentLastUpdate)
    QV_CAMPAIGN_DATE(TextContentHtmlBaseDate)
    QV_CAMPAIGN_OPTIONAL_INTEGER(EditorUsed)
    QV_DESIGN_SETTINGS_ACCESSORS
};
