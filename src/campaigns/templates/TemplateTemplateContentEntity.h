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

    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_BOOL(Updated)
    QV_COLUMN_TEXT(URI)
    QV_COLUMN_BOOL(UpdatedThumbnail)
    QV_COLUMN_BOOL(UpdatedFull)
    QV_COLUMN_DATE(HtmlContentLastUpdate)
    QV_COLUMN_DATE(TextContentHtmlBaseDate)
    QV_COLUMN_OPTIONAL_INTEGER(EditorUsed)
    QV_DESIGN_SETTINGS_ACCESSORS
};
