/*
 * Holds the design settings of a campaign's HTML content as a typed row. One macro declares the
 * accessors of the design columns, and the class expands it, so the same list can serve the
 * template's row too. An object starts with the builder's defaults, may then take over a
 * template's design, and needs the ID of its Content row before it can stand for that content. The
 * class passes itself as the template argument of its base, which lets the base refer to the
 * concrete row type at compile time.
 */
#pragma once

#include "storage/EntityColumns.h"
#include "templates/DesignSettings.h"

// Typed accessors of the 50 design columns, shared by the campaign and template rows.
#define QV_DESIGN_SETTINGS_ACCESSORS                                                                                   \
    QV_COLUMN_OPTIONAL_BOOL(ResponsiveActivated)                                                                       \
    QV_COLUMN_OPTIONAL_INTEGER(DeskWidth)                                                                              \
    QV_COLUMN_OPTIONAL_BOOL(AlignCenter)                                                                               \
    QV_COLUMN_OPTIONAL_INTEGER(PaddingModules)                                                                         \
    QV_COLUMN_OPTIONAL_INTEGER(BorderTemplate)                                                                         \
    QV_COLUMN_OPTIONAL_INTEGER(BorderModules)                                                                          \
    QV_COLUMN_OPTIONAL_INTEGER(LineHeight)                                                                             \
    QV_COLUMN_TEXT(FontFamilyAllElements)                                                                              \
    QV_COLUMN_TEXT(FontFamilyTexts)                                                                                    \
    QV_COLUMN_TEXT(FontFamilyButtons)                                                                                  \
    QV_COLUMN_TEXT(FontFamilyLinks)                                                                                    \
    QV_COLUMN_TEXT(FontSizeAllElements)                                                                                \
    QV_COLUMN_TEXT(FontSizeTexts)                                                                                      \
    QV_COLUMN_TEXT(FontSizeButtons)                                                                                    \
    QV_COLUMN_TEXT(FontSizeLinks)                                                                                      \
    QV_COLUMN_OPTIONAL_INTEGER(SelectedItemPoliceIndex)                                                                \
    QV_COLUMN_OPTIONAL_INTEGER(SelectedItemSizeIndex)                                                                  \
    QV_COLUMN_OPTIONAL_BOOL(StyleTheme1)                                                                               \
    QV_COLUMN_OPTIONAL_BOOL(StyleTheme2)                                                                               \
    QV_COLUMN_OPTIONAL_BOOL(StyleTheme3)                                                                               \
    QV_COLUMN_OPTIONAL_INTEGER(Theme_ID)                                                                               \
    QV_COLUMN_TEXT(GeneralBackground)                                                                                  \
    QV_COLUMN_OPTIONAL_BOOL(GeneralBackgroundCustom)                                                                   \
    QV_COLUMN_TEXT(MainContainerBackground)                                                                            \
    QV_COLUMN_OPTIONAL_BOOL(MainContainerBackgroundCustom)                                                             \
    QV_COLUMN_TEXT(MainContainerBorder)                                                                                \
    QV_COLUMN_OPTIONAL_BOOL(MainContainerBorderCustom)                                                                 \
    QV_COLUMN_TEXT(ModulesBackground)                                                                                  \
    QV_COLUMN_OPTIONAL_BOOL(ModulesBackgroundCustom)                                                                   \
    QV_COLUMN_TEXT(ModulesBorder)                                                                                      \
    QV_COLUMN_OPTIONAL_BOOL(ModulesBorderCustom)                                                                       \
    QV_COLUMN_TEXT(ButtonsBackground)                                                                                  \
    QV_COLUMN_OPTIONAL_BOOL(ButtonsBackgroundCustom)                                                                   \
    QV_COLUMN_TEXT(ButtonsBorder)                                                                                      \
    QV_COLUMN_OPTIONAL_BOOL(ButtonsBorderCustom)                                                                       \
    QV_COLUMN_TEXT(Links)                                                                                              \
    QV_COLUMN_OPTIONAL_BOOL(LinksCustom)                                                                               \
    QV_COLUMN_TEXT(TextModules)                                                                                        \
    QV_COLUMN_OPTIONAL_BOOL(TextModulesCustom)                                                                         \
    QV_COLUMN_TEXT(TextTerms)                                                                                          \
    QV_COLUMN_OPTIONAL_BOOL(TextTermsCustom)                                                                           \
    QV_COLUMN_TEXT(TextButtons)                                                                                        \
    QV_COLUMN_OPTIONAL_BOOL(TextButtonsCustom)                                                                         \
    QV_COLUMN_OPTIONAL_INTEGER(UnsubscriptionKind)                                                                     \
    QV_COLUMN_OPTIONAL_INTEGER(UnsubscriptionTemplate)                                                                 \
    QV_COLUMN_TEXT(UnsubscriptionEmailAdmin)                                                                           \
    QV_COLUMN_TEXT(UnsubscriptionUserWebSiteLink)                                                                      \
    QV_COLUMN_OPTIONAL_INTEGER(ForwardTemplate)                                                                        \
    QV_COLUMN_OPTIONAL_INTEGER(WebCopyKind)                                                                            \
    QV_COLUMN_TEXT(WebCopieUserWebSiteLink)

// A forward declaration is enough because the class only takes a reference to the template row.
// The source file includes the full type, which the copy needs, and files that include this header
// are spared that dependency.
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
    // Static, so the table's name and columns can be read without creating a row. It lists the ID
    // as well as the design columns, while the macro below covers only the latter. A design
    // accessor without a column of the same name and a matching kind here would have nothing to
    // work on.
    static const EntitySchema& entitySchema();

    // The defaults are set for every new object, including one that is about to be filled from
    // elsewhere. Whatever a later step does not overwrite therefore keeps its default instead of
    // being absent. This is why takeDataFromTemplate has to copy absent values too: if it skipped
    // them, a setting the template leaves open would show the builder's default, and the
    // campaign's design would differ from the template's.
    CampaignWizardContentEntity() { setDefaultValues(); }

    // Every design column of the template row, absent values included; the ID stays.
    void takeDataFromTemplate(const TemplateTemplateContentEntity& templateContent);

    // Expands to one accessor for each design column. The macro is shared, so a column added to it
    // also appears on the template row, whose schema then needs it as well. Inside the macro every
    // line but the last must end in a backslash, and a // comment there would swallow the lines
    // after it, because lines are joined before comments are removed. Colour and flag are separate
    // columns: code that sets GeneralBackground from the user's choice must also set
    // GeneralBackgroundCustom, since nothing in this class links the two.
    QV_DESIGN_SETTINGS_ACCESSORS
};
