#pragma once

#include "CampaignColumns.h"
#include "templates/DesignSettings.h"

// Typed accessors of the 50 design columns, shared by the campaign and template rows.
#define QV_DESIGN_SETTINGS_ACCESSORS \
    QV_CAMPAIGN_OPTIONAL_BOOL(ResponsiveActivated) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(DeskWidth) \
    QV_CAMPAIGN_OPTIONAL_BOOL(AlignCenter) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(PaddingModules) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(BorderTemplate) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(BorderModules) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(LineHeight) \
    QV_CAMPAIGN_TEXT(FontFamilyAllElements) \
    QV_CAMPAIGN_TEXT(FontFamilyTexts) \
    QV_CAMPAIGN_TEXT(FontFamilyButtons) \
    QV_CAMPAIGN_TEXT(FontFamilyLinks) \
    QV_CAMPAIGN_TEXT(FontSizeAllElements) \
    QV_CAMPAIGN_TEXT(FontSizeTexts) \
    QV_CAMPAIGN_TEXT(FontSizeButtons) \
    QV_CAMPAIGN_TEXT(FontSizeLinks) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(SelectedItemPoliceIndex) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(SelectedItemSizeIndex) \
    QV_CAMPAIGN_OPTIONAL_BOOL(StyleTheme1) \
    QV_CAMPAIGN_OPTIONAL_BOOL(StyleTheme2) \
    QV_CAMPAIGN_OPTIONAL_BOOL(StyleTheme3) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(Theme_ID) \
    QV_CAMPAIGN_TEXT(GeneralBackground) \
    QV_CAMPAIGN_OPTIONAL_BOOL(GeneralBackgroundCustom) \
    QV_CAMPAIGN_TEXT(MainContainerBackground) \
    QV_CAMPAIGN_OPTIONAL_BOOL(MainContainerBackgroundCustom) \
    QV_CAMPAIGN_TEXT(MainContainerBorder) \
    QV_CAMPAIGN_OPTIONAL_BOOL(MainContainerBorderCustom) \
    QV_CAMPAIGN_TEXT(ModulesBackground) \
    QV_CAMPAIGN_OPTIONAL_BOOL(ModulesBackgroundCustom) \
    QV_CAMPAIGN_TEXT(ModulesBorder) \
    QV_CAMPAIGN_OPTIONAL_BOOL(ModulesBorderCustom) \
    QV_CAMPAIGN_TEXT(ButtonsBackground) \
    QV_CAMPAIGN_OPTIONAL_BOOL(ButtonsBackgroundCustom) \
    QV_CAMPAIGN_TEXT(ButtonsBorder) \
    QV_CAMPAIGN_OPTIONAL_BOOL(ButtonsBorderCustom) \
    QV_CAMPAIGN_TEXT(Links) \
    QV_CAMPAIGN_OPTIONAL_BOOL(LinksCustom) \
    QV_CAMPAIGN_TEXT(TextModules) \
    QV_CAMPAIGN_OPTIONAL_BOOL(TextModulesCustom) \
    QV_CAMPAIGN_TEXT(TextTerms) \
    QV_CAMPAIGN_OPTIONAL_BOOL(TextTermsCustom) \
    QV_CAMPAIGN_TEXT(TextButtons) \
    QV_CAMPAIGN_OPTIONAL_BOOL(TextButtonsCustom) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(UnsubscriptionKind) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(UnsubscriptionTemplate) \
    QV_CAMPAIGN_TEXT(UnsubscriptionEmailAdmin) \
    QV_CAMPAIGN_TEXT(UnsubscriptionUserWebSiteLink) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(ForwardTemplate) \
    QV_CAMPAIGN_OPTIONAL_INTEGER(WebCopyKind) \
    QV_CAMPAIGN_TEXT(WebCopieUserWebSiteLink)

class TemplateTemplateContentEntity;

// Table "WizardContent": the builder's design settings of one HTML content. Its ID is
// that of the send's HTML Content row (Kind 1). Every column may be absent. Colours
// are the texts the theme or the colour picker gives; each colour has a flag, its name
// followed by Custom, set when the user chose it rather than the theme.
//
// A new row holds the builder's default design settings and no ID: the campaign
// manager gives it the ID of its Content row.
class CampaignWizardContentEntity : public DesignSettingsEntity<CampaignWizardContentEntity>
{
public:
    static const EntitySchema& entitySchema();

    CampaignWizardContentEntity() { setDefaultValues(); }

    // Every design column of the template row, absent values included; the ID stays.
    void takeDataFromTemplate(const TemplateTemplateContentEntity& templateContent);

    QV_DESIGN_SETTINGS_ACCESSORS
};
