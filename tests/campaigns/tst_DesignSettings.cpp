/*
 * Checks how the design columns of campaign and template rows get their values and move between
 * the two. Wizard properties arrive as text and are parsed into typed columns, either row can take
 * over the other's columns, and WizardSettings adds access by column name on top of the row it
 * holds. The round trip over names is driven by the campaign schema, so a column added there is
 * covered without a new case.
 */
#include "CampaignTestSupport.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/templates/DesignSettings.h"
#include "campaigns/templates/TemplateEntities.h"
#include "campaigns/templates/TemplateTemplateContentEntity.h"
#include "campaigns/templates/WizardSettings.h"

#include <QFile>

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
    // A campaign row starts without an ID and has to be given one, while a template row makes its
    // own below.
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
    // Pins the number of columns, so adding or removing one in the template schema has to be
    // matched here.
    EXPECT_EQ(TemplateTemplateContentEntity::entitySchema().count(), 59);
}

// Fills three columns first, then applies the properties, to show which columns
// withWizardProperties leaves alone. The size index is the telling one: the properties carry 4 for
// it, yet the row keeps its 1.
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
    // The theme columns are flags although the properties hold colours: the text #111111 gives
    // true, not the colour.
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

// Fixes the two parsing rules. A flag is true for the exact lower-case word, so True, TRUE or a
// space at either end gives false. A number skips leading space, takes an optional sign and reads
// digits until something else comes: 600px gives 600, -12 stays negative, and px600 gives 0
// because no digit comes first.
TEST(DesignSettings, OnlyTheExactTextTrueAndLeadingDigitsCount)
{
    const struct
    {
        const char* flag;
        const char* number;
        bool expectedFlag;
        qint64 expectedNumber;
    } cases[] = {{"true", "600px", true, 600}, {"True", "px600", false, 0},   {"1", "", false, 0},
                 {"", "42", false, 42},        {"TRUE", " 42 px", false, 42}, {"true ", "-12", false, -12},
                 {" true", "+7", false, 7}};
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

// Passing nullopt still writes to the row. A new row has width 600 and background #EDEDED, and
// after this call they are 0 and null, so it is no way to ask for the defaults.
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

// Column names match by exact case, and an unknown one is no error: a write is dropped and a read
// gives an invalid QVariant. The width stays 480 because neither write of 1 finds a column.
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

// The two directions treat the ID differently. A campaign row keeps its own when it takes a
// template's design, whereas a template row takes over the campaign row's ID, so an ID read from
// it earlier no longer holds.
TEST(DesignSettings, CopiesBetweenCampaignAndTemplateRows)
{
    TemplateTemplateContentEntity templateRow;
    // A null colour has to be copied like any other value; skipping nulls would leave #000000 in
    // the campaign row.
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

TEST(DesignSettings, AFreshSendTakesEveryValueOfTheDefaultFile)
{
    QFile file(QStringLiteral(":/html/initialSettings.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto defaults = JsonWizardProperties::fromJSON(QString::fromUtf8(file.readAll()));
    ASSERT_TRUE(defaults);
    const WizardSettings settings = WizardSettings::forBlocksmith();
    // toLongLong() reads the whole text and gives 0 for something like 600px, where the row's
    // parser gives 600. The comparison thus holds only while the file writes its numbers without a
    // unit.
    const auto number = [](const QString& text) { return text.toLongLong(); };
    EXPECT_EQ(settings.getParameterWithName(QStringLiteral("ResponsiveActivated")).toBool(),
              defaults->responsiveActivated == u"true");
    EXPECT_EQ(settings.getParameterWithName(QStringLiteral("AlignCenter")).toBool(), defaults->alignCenter == u"true");
    const std::pair<const char*, QString> numbers[] = {
        {"DeskWidth", defaults->deskWidth},           {"PaddingModules", defaults->paddingModules},
        {"BorderTemplate", defaults->borderTemplate}, {"BorderModules", defaults->borderModules},
        {"LineHeight", defaults->lineHeight},         {"Theme_ID", defaults->theme.uid}};
    for (const auto& [name, text] : numbers)
        EXPECT_EQ(settings.getParameterWithName(QLatin1String(name)).toLongLong(), number(text)) << name;
    const std::pair<const char*, QString> colours[] = {
        {"GeneralBackground", defaults->theme.generalBackground},
        {"MainContainerBackground", defaults->theme.mainContainerBackground},
        {"MainContainerBorder", defaults->theme.mainContainerBorder},
        {"ModulesBackground", defaults->theme.modulesBackground},
        {"ModulesBorder", defaults->theme.modulesBorder},
        {"ButtonsBackground", defaults->theme.buttonsBackground},
        {"ButtonsBorder", defaults->theme.buttonsBorder},
        {"Links", defaults->theme.links},
        {"TextModules", defaults->theme.textModules},
        {"TextTerms", defaults->theme.textTerms},
        {"TextButtons", defaults->theme.textButtons}};
    for (const auto& [name, text] : colours)
        EXPECT_EQ(settings.getParameterWithName(QLatin1String(name)).toString(), text) << name;
    // The default design is a usable one: centred, responsive, a real line height.
    EXPECT_TRUE(settings.getParameterWithName(QStringLiteral("AlignCenter")).toBool());
    EXPECT_TRUE(settings.getParameterWithName(QStringLiteral("ResponsiveActivated")).toBool());
    // Comparing with the file alone would accept 0 on both sides for an unreadable number; this
    // lower bound does not.
    EXPECT_GE(settings.getParameterWithName(QStringLiteral("LineHeight")).toLongLong(), 10);
    // Fonts and link settings start absent.
    EXPECT_FALSE(settings.toJson().contains(QStringLiteral("FontFamilyTexts")));
    // toInteger() gives 0 for JSON text, so a matching non-zero width shows that the value is
    // written as a number.
    EXPECT_EQ(settings.toJson().value(QStringLiteral("DeskWidth")).toInteger(), number(defaults->deskWidth));
}

// Writes and reads back each campaign column by name, whichever kind of settings is used, so
// forModeling() must answer to the campaign schema's names as well.
TEST(DesignSettings, EverySettingRoundTripsByNameOnBothRows)
{
    for (WizardSettings settings : {WizardSettings::forBlocksmith(), WizardSettings::forModeling()}) {
        int checked = 0;
        for (const EntityColumn& column : CampaignWizardContentEntity::entitySchema().columns()) {
            SCOPED_TRACE(column.name.toStdString());
            const QString name = column.name;
            const QVariant before = settings.getParameterWithName(name);
            const bool flag = column.type == ColumnType::Bool || column.type == ColumnType::NullableBool;
            const bool text = column.type == ColumnType::Text;
            // Picks a value that fits the column type: a flag is inverted so that a dropped write
            // shows, a text carries the column name, and a number is 100 plus the position, which
            // makes 102 for a numeric third column.
            const QVariant value = flag   ? QVariant(!before.toBool())
                                   : text ? QVariant(QStringLiteral("value-of-") + name)
                                          : QVariant(qint64(checked + 100));
            settings.setParameter(name, value);
            EXPECT_EQ(settings.getParameterWithName(name), value);
            ++checked;
        }
        EXPECT_EQ(checked, CampaignWizardContentEntity::entitySchema().count());
        settings.setParameter(QStringLiteral("NoSuchSetting"), 1);
        EXPECT_FALSE(settings.getParameterWithName(QStringLiteral("NoSuchSetting")).isValid());
    }
    // Default-constructed settings hold no row: the write is dropped, the read is invalid and the
    // JSON is empty.
    WizardSettings none;
    none.setParameter(QStringLiteral("DeskWidth"), 600);
    EXPECT_FALSE(none.getParameterWithName(QStringLiteral("DeskWidth")).isValid());
    EXPECT_TRUE(none.toJson().isEmpty());
}

// An image is named obj-, the object's ID, a dash and the last part of its URI, with both slashes
// and backslashes taken as separators: C:\images\logo.png on Object0 becomes obj-Object0-logo.png.
TEST(DesignSettings, TemplateImagesAreNamedAfterTheirObjects)
{
    WizardSettings settings = WizardSettings::forModeling();
    const QString templateID = settings.templateRow()->ID().toString();
    const struct
    {
        const char* uri;
        const char* name;
    } cases[] = {{"C:\\images\\logo.png", "logo.png"}, {"/Users/me/a/b.png", "b.png"}, {"plain.png", "plain.png"}};
    QList<std::shared_ptr<CampaignObjectEntity>> objects;
    for (const auto& c : cases) {
        auto object = std::make_shared<CampaignObjectEntity>();
        object->setID(QStringLiteral("Object%1").arg(objects.size()));
        object->setURI(QLatin1String(c.uri));
        object->setUpdated(true);
        object->setUpdatedModified(false);
        object->setUpdatedOriginal(true);
        objects.append(object);
    }
    settings.addTemplateImagesFromObjects(objects);
    settings.addTemplateImagesFromObjects(objects); // rebuilt, not added to
    const auto& images = settings.getTemplateImages();
    // Three, not six, after two calls. The loop below indexes the list, so a wrong size has to end
    // the test.
    ASSERT_EQ(images.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(images[i]->ID().toString(), QStringLiteral("Object%1").arg(i));
        EXPECT_EQ(images[i]->Filename(), QStringLiteral("obj-Object%1-%2").arg(i).arg(QLatin1String(cases[i].name)));
        EXPECT_EQ(images[i]->TemplateContent_ID(), templateID);
        EXPECT_TRUE(images[i]->Updated() && images[i]->UpdatedOriginal() && !images[i]->UpdatedModified());
    }

    // Taking over a campaign row needs a template row.
    CampaignWizardContentEntity campaignRow;
    campaignRow.setID(QStringLiteral("campaign-content"));
    campaignRow.setDeskWidth(480);
    settings.initTemplateSettingsFromCampaignSettings(campaignRow);
    EXPECT_EQ(settings.getParameterWithName(QStringLiteral("DeskWidth")).toLongLong(), 480);
    EXPECT_EQ(settings.templateRow()->ID().toString(), QStringLiteral("campaign-content"));
    // These settings have no template row to fill, so the call leaves the width at the default 600
    // instead of changing it to 480.
    WizardSettings campaign = WizardSettings::forBlocksmith();
    campaign.initTemplateSettingsFromCampaignSettings(campaignRow);
    EXPECT_EQ(campaign.getParameterWithName(QStringLiteral("DeskWidth")).toLongLong(), 600);
}
