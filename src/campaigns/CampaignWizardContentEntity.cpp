/*
 * Maps a campaign's builder design to its table and fills it from a template. The schema names the
 * ID and the 50 design columns, which the header exposes through one accessor each. Taking a
 * template's design goes through the shared column copy in DesignSettings, which works on the
 * entities of both sides, so this class has no column-by-column assignments to maintain.
 */
#include "CampaignWizardContentEntity.h"

#include "CampaignSchema.h"
#include "templates/TemplateTemplateContentEntity.h"

using namespace campaignschema;

// The list is built once, on the first call, and every later call returns the same object, so the
// reference stays valid while the program runs. A new design column needs an entry here and an
// accessor in the header's macro, under the same name.
const EntitySchema& CampaignWizardContentEntity::entitySchema()
{
    // Numbers and flags use the nullable kinds, so an unset DeskWidth stays different from 0 and
    // an unset flag from false. Names must match the accessors letter for letter, odd spellings
    // included: WebCopieUserWebSiteLink stands beside WebCopyKind, and correcting only one side
    // would part the accessor from its column.
    static const EntitySchema schema(QStringLiteral("WizardContent"),
                                     {column("ID", C::Text),
                                      column("ResponsiveActivated", C::NullableBool),
                                      column("DeskWidth", C::NullableInteger),
                                      column("AlignCenter", C::NullableBool),
                                      column("PaddingModules", C::NullableInteger),
                                      column("BorderTemplate", C::NullableInteger),
                                      column("BorderModules", C::NullableInteger),
                                      column("LineHeight", C::NullableInteger),
                                      column("FontFamilyAllElements", C::Text),
                                      column("FontFamilyTexts", C::Text),
                                      column("FontFamilyButtons", C::Text),
                                      column("FontFamilyLinks", C::Text),
                                      column("FontSizeAllElements", C::Text),
                                      column("FontSizeTexts", C::Text),
                                      column("FontSizeButtons", C::Text),
                                      column("FontSizeLinks", C::Text),
                                      column("SelectedItemPoliceIndex", C::NullableInteger),
                                      column("SelectedItemSizeIndex", C::NullableInteger),
                                      column("StyleTheme1", C::NullableBool),
                                      column("StyleTheme2", C::NullableBool),
                                      column("StyleTheme3", C::NullableBool),
                                      column("Theme_ID", C::NullableInteger),
                                      column("GeneralBackground", C::Text),
                                      column("GeneralBackgroundCustom", C::NullableBool),
                                      column("MainContainerBackground", C::Text),
                                      column("MainContainerBackgroundCustom", C::NullableBool),
                                      column("MainContainerBorder", C::Text),
                                      column("MainContainerBorderCustom", C::NullableBool),
                                      column("ModulesBackground", C::Text),
                                      column("ModulesBackgroundCustom", C::NullableBool),
                                      column("ModulesBorder", C::Text),
                                      column("ModulesBorderCustom", C::NullableBool),
                                      column("ButtonsBackground", C::Text),
                                      column("ButtonsBackgroundCustom", C::NullableBool),
                                      column("ButtonsBorder", C::Text),
                                      column("ButtonsBorderCustom", C::NullableBool),
                                      column("Links", C::Text),
                                      column("LinksCustom", C::NullableBool),
                                      column("TextModules", C::Text),
                                      column("TextModulesCustom", C::NullableBool),
                                      column("TextTerms", C::Text),
                                      column("TextTermsCustom", C::NullableBool),
                                      column("TextButtons", C::Text),
                                      column("TextButtonsCustom", C::NullableBool),
                                      column("UnsubscriptionKind", C::NullableInteger),
                                      column("UnsubscriptionTemplate", C::NullableInteger),
                                      column("UnsubscriptionEmailAdmin", C::Text),
                                      column("UnsubscriptionUserWebSiteLink", C::Text),
                                      column("ForwardTemplate", C::NullableInteger),
                                      column("WebCopyKind", C::NullableInteger),
                                      column("WebCopieUserWebSiteLink", C::Text)},
                                     idKey());
    return schema;
}

// This replaces the design rather than merging it: if the campaign row has a DeskWidth of 600 and
// the template has none, the row ends up without one. Choices the user made earlier in the
// campaign do not survive the call.
void CampaignWizardContentEntity::takeDataFromTemplate(const TemplateTemplateContentEntity& templateContent)
{
    // KeepTargetID matters because this row's ID is also the ID of its Content row. With the
    // template's ID in its place, the design would no longer be found from the content it belongs
    // to.
    DesignSettings::copyColumns(templateContent, *this, DesignSettings::KeepTargetID);
}
