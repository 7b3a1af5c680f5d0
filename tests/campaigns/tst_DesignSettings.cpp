#include "CampaignTestSupport.h"
#include "campaigns/templates/DesignSettings.h"
#include "campaigns/templates/TemplateTemplateContentEntity.h"

#include <QSet>

using namespace campaigntest;

namespace {

JsonWizardProperties properties()
{
    JsonWizardProperties p;
    p.responsiveActivated = QStringLiteral("true");
    p.deskWidth = QStringLiteral("640px");
    p.alignCenter = QStringLiteral("true");
    p.paddingModules = QStringLiteral("12");
    p.borderTemplate = QStringLiteral("1");
    p.borderModules = QStringLiteral("2");
    p.lineHeight = QStringLiteral("18");
    p.selectedItemSizeIndex = QStringLiteral("4");
    p.theme.uid = QStringLiteral("7");
    p.theme.styleTheme1 = QStringLiteral("#111111");
    p.theme.styleTheme2 = QStringLiteral("");
    p.theme.generalBackground = QStringLiteral("#EEEEEE");
    p.theme.textButtons = QStringLiteral("#FFFFFF");
    return p;
}

} // namespace

TEST(DesignSettings, NewRowsStartFromTheDefaultDesign)
{
    const CampaignWizardContentEntity campaign;
    EXPECT_FALSE(campaign.ID().isValid());
    EXPECT_EQ(campaign.DeskWidth(), 600);
    EXPECT_EQ(campaign.GeneralBackground(), QStringLiteral("#EDEDED"));
    EXPECT_TRUE(campaign.FontFamilyTexts().isNull());

    QSet<QString> identifiers;
    for (int i = 0; i < 3; ++i) {
        const TemplateTemplateContentEntity row;
        EXPECT_EQ(row.ID().toString().size(), 22);
        identifiers.insert(row.ID().toString());
        EXPECT_EQ(row.Kind(), 0);
        EXPECT_TRUE(row.Updated() && row.UpdatedThumbnail() && row.UpdatedFull());
        EXPECT_EQ(row.EditorUsed(), 0);
        EXPECT_TRUE(row.URI().isNull());
        EXPECT_EQ(row.DeskWidth(), 600);
    }
    EXPECT_EQ(identifiers.size(), 3);
    EXPECT_EQ(TemplateTemplateContentEntity::entitySchema().count(), 59);
}

TEST(DesignSettings, WizardPropertiesSetLayoutThemeAndColoursOnly)
{
    CampaignWizardContentEntity row;
    row.setFontFamilyTexts(QStringLiteral("Georgia"));
    row.setSelectedItemSizeIndex(1);
    row.setLinksCustom(true);
    row.withWizardProperties(properties());

    EXPECT_EQ(row.ResponsiveActivated(), true);
    EXPECT_EQ(row.AlignCenter(), true);
    EXPECT_EQ(row.DeskWidth(), 640);
    EXPECT_EQ(row.PaddingModules(), 12);
    EXPECT_EQ(row.LineHeight(), 18);
    EXPECT_EQ(row.Theme_ID(), 7);
    EXPECT_EQ(row.StyleTheme1(), true);
    EXPECT_EQ(row.StyleTheme2(), false);
    EXPECT_EQ(row.StyleTheme3(), false);
    EXPECT_EQ(row.GeneralBackground(), QStringLiteral("#EEEEEE"));
    EXPECT_TRUE(row.Links().isNull());
    // Untouched by the properties.
    EXPECT_EQ(row.FontFamilyTexts(), QStringLiteral("Georgia"));
    EXPECT_EQ(row.SelectedItemSizeIndex(), 1);
    EXPECT_EQ(row.LinksCustom(), true);
}

TEST(DesignSettings, OnlyTheExactTextTrueAndLeadingDigitsCount)
{
    const struct
    {
        const char* flag;
        const char* number;
        bool expectedFlag;
        qint64 expectedNumber;
    } cases[] = {{"true", "600px", true, 600}, {"True", "px600", false, 0}, {"1", "", false, 0}, {"", "42", false, 42}};
    for (const auto& c : cases) {
        JsonWizardProperties p;
        p.alignCenter = QString::fromLatin1(c.flag);
        p.deskWidth = QString::fromLatin1(c.number);
        TemplateTemplateContentEntity row;
        row.withWizardProperties(p);
        EXPECT_EQ(row.AlignCenter(), c.expectedFlag) << c.flag;
        EXPECT_EQ(row.DeskWidth(), c.expectedNumber) << c.number;
    }
}

TEST(DesignSettings, NoPropertiesClearTheSetColumns)
{
    CampaignWizardContentEntity row;
    row.withWizardProperties(std::nullopt);
    EXPECT_EQ(row.ResponsiveActivated(), false);
    EXPECT_EQ(row.StyleTheme1(), false);
    EXPECT_EQ(row.DeskWidth(), 0);
    EXPECT_EQ(row.Theme_ID(), 0);
    EXPECT_TRUE(row.GeneralBackground().isNull());
}

TEST(DesignSettings, ParametersByExactName)
{
    CampaignWizardContentEntity row;
    row.setParameter(QStringLiteral("DeskWidth"), qint64(480));
    EXPECT_EQ(row.getParameterWithName(QStringLiteral("DeskWidth")).toLongLong(), 480);
    row.setParameter(QStringLiteral("deskwidth"), qint64(1));
    row.setParameter(QStringLiteral("NoSuchColumn"), qint64(1));
    EXPECT_EQ(row.DeskWidth(), 480);
    EXPECT_FALSE(row.getParameterWithName(QStringLiteral("deskwidth")).isValid());
    EXPECT_FALSE(row.getParameterWithName(QStringLiteral("Kind")).isValid());
}

TEST(DesignSettings, CopiesBetweenCampaignAndTemplateRows)
{
    TemplateTemplateContentEntity templateRow;
    templateRow.setTextButtons(QString());
    templateRow.setFontFamilyLinks(QStringLiteral("Verdana"));
    templateRow.setURI(QStringLiteral("template-uri"));
    CampaignWizardContentEntity campaignRow;
    campaignRow.setID(QStringLiteral("campaign-content-id"));
    campaignRow.setTextButtons(QStringLiteral("#000000"));

    campaignRow.takeDataFromTemplate(templateRow);
    EXPECT_EQ(campaignRow.ID().toString(), QStringLiteral("campaign-content-id"));
    EXPECT_TRUE(campaignRow.TextButtons().isNull());
    EXPECT_EQ(campaignRow.FontFamilyLinks(), QStringLiteral("Verdana"));

    campaignRow.setWebCopyKind(1);
    templateRow.setEditorUsed(2);
    templateRow.takeDataFromCampaignWizard(campaignRow);
    EXPECT_EQ(templateRow.ID().toString(), QStringLiteral("campaign-content-id"));
    EXPECT_EQ(templateRow.WebCopyKind(), 1);
    EXPECT_EQ(templateRow.URI(), QStringLiteral("template-uri"));
    EXPECT_EQ(templateRow.EditorUsed(), 2);
    EXPECT_TRUE(templateRow.Updated());
}
