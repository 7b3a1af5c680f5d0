/*
 * Follows templates through ModelingData: a saved one applied to a campaign send, opened for
 * editing or copied beforehand, a downloaded one, and a new one begun from a structure or the
 * defaults. Editing happens in a work folder with a repository of its own, apart from the saved
 * template's folder. The fixture's savedTemplate() supplies the usual starting point, whose files,
 * settings row and image row have to agree. The tests use real folders and then compare listings,
 * rows and paths.
 */
#include "SmallFileSystem.h"
#include "TemplateTestSupport.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/TemplateManager.h"
#include "campaigns/templates/TemplateMigration.h"

using namespace campaigntest;

namespace {

const TemplateFileManager::Author kAuthor{kAccount, QStringLiteral("user-1"), {}};
const QString kImageId = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA");
// The name carries the image ID between obj- and the last dash; applying the template must give an
// object with this ID and the URI photo.png.
const QString kImage = QStringLiteral("obj-AAAAAAAAAAAAAAAAAAAAAA-photo.png");

class WorkingCopy : public TemplateFixture
{
protected:
    QString templatesFolder() const { return FileSystem::pathForKind(DataKind::Templates, kAccount); }

    // A saved template "tpl-1" with one image used by its HTML, its Image row, and a
    // settings row of desk width 640.
    std::shared_ptr<Template> savedTemplate()
    {
        const QString working = m_home.path() + QStringLiteral("/working");
        writeFile(working + QStringLiteral("/Content.html"),
                  QStringLiteral("<html><body><img src=\"%1?rand=7\"></body></html>").arg(kImage).toUtf8());
        for (const char* folder : {"", "/OriginalImages", "/ModifiedImages"})
            writeFile(working + QString::fromLatin1(folder) + u'/' + kImage, "png");
        auto entry = Template::create(account());
        entry->templateId = QStringLiteral("tpl-1");
        entry->name = QStringLiteral("Spring");
        auto settings = std::make_shared<TemplateTemplateContentEntity>();
        settings->setDeskWidth(640);
        // An ASSERT_ macro cannot be used in a function that returns a value, so a failed save is
        // reported and the function goes on.
        EXPECT_TRUE(TemplateFileManager::saveTemplate(*entry, working, {settings, {}}, "full", "thumb", kAuthor));
        // TemplateContent_ID has to be the ID of the settings row just saved, as that is what ties
        // the image to its design.
        entry->repo->insertImages({QVariantMap{{QStringLiteral("ID"), kImageId},
                                               {QStringLiteral("Filename"), kImage},
                                               {QStringLiteral("TemplateContent_ID"), settings->ID()}}});
        return Template::withMetadata(entry->metadata);
    }
};

} // namespace

// Goes the whole way round: the template replaces what the send held, then the send's message is
// saved as a second template. The send starts with a leftover file and a leftover object row, so
// merging instead of replacing would fail.
TEST_F(WorkingCopy, ApplyingASavedTemplateFillsTheSendAndSavingBackListsIt)
{
    auto saved = savedTemplate();
    ASSERT_TRUE(saved);
    const QString sendFolder = campaignsFolder() + QStringLiteral("/camp-1/send-A");
    writeFile(sendFolder + QStringLiteral("/Wizard/stale.png"), "old");
    CampaignRepository campaign(QStringLiteral("camp-1"), kAccount);
    CampaignContentEntity content;
    content.setKind(1);
    content.setSend_ID(QStringLiteral("send-A"));
    ASSERT_TRUE(campaign.insertContent(content));
    CampaignObjectEntity stale;
    stale.setSend_ID(QStringLiteral("send-A"));
    ASSERT_TRUE(campaign.insertObject(stale));

    ModelingData applying(saved, false, true, kAuthor);
    // The callback takes care of the database side: it receives the template's repository and a
    // folder, and hands them to the migration for send-A together with the campaign opened above.
    applying.loadInCampaign({sendFolder,
                             [&](TemplateRepository* repo, const QString& folder) {
                                 TemplateMigration::migrateTemplate(campaign, repo, QStringLiteral("send-A"), folder);
                             }},
                            saved->originFolder);

    const QString wizard = sendFolder + QStringLiteral("/Wizard");
    EXPECT_EQ(tree(wizard), QStringList({".metadata", "Content.html", "ModifiedImages", "ModifiedImages/" + kImage,
                                         "OriginalImages", "OriginalImages/" + kImage, kImage}));
    QList<std::shared_ptr<CampaignObjectEntity>> objects;
    ASSERT_TRUE(campaign.getAllObject(objects));
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects[0]->ID().toString(), kImageId);
    EXPECT_EQ(objects[0]->URI(), QStringLiteral("photo.png"));
    EXPECT_EQ(objects[0]->Send_ID(), QStringLiteral("send-A"));
    // The design row is stored under the content row's ID, so that is the key to look it up by.
    const auto design = campaign.getFirstWizardContent(QStringLiteral("ID = '%1'").arg(content.ID().toString()));
    ASSERT_TRUE(design);
    EXPECT_EQ(design->DeskWidth(), 640);

    // The campaign message saved back as a new template.
    auto fresh = Template::create(account());
    fresh->templateId = QStringLiteral("tpl-2");
    fresh->name = QStringLiteral("From the campaign");
    ModelingData saving(fresh, false, false, kAuthor);
    saving.bigImage = "full";
    saving.thumbImage = "thumb";
    ASSERT_TRUE(saving.flushFrom(wizard, kAuthor));
    QStringList names;
    for (const auto& metadata : TemplateManager::getAllTemplateMetadataForAccountID(kAccount))
        names.append(metadata->DisplayName());
    names.sort();
    EXPECT_EQ(names, QStringList({"From the campaign", "Spring"}));
    EXPECT_TRUE(QFile::exists(templatesFolder() + QStringLiteral("/tpl-2/") + kImage));
}

TEST_F(WorkingCopy, EditingASavedTemplateWorksOnACopyWithItsSettings)
{
    auto saved = savedTemplate();
    // One second of slack lets a creation date kept in whole seconds pass.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    ModelingData editing(saved, true, true, kAuthor);
    EXPECT_TRUE(QFile::exists(saved->workFolder() + QStringLiteral("/Content.html")));
    EXPECT_EQ(QFileInfo(editing.templateObject->repo->path()).absoluteFilePath(),
              QFileInfo(saved->workFolder()).absoluteFilePath());
    ASSERT_TRUE(editing.wizardProperties.settings);
    EXPECT_EQ(editing.wizardProperties.settings->DeskWidth(), 640);
    // The working copy counts as created now, yet keeps the saved name.
    EXPECT_GE(saved->metadata->CreationDate(), before);
    EXPECT_EQ(saved->metadata->DisplayName(), QStringLiteral("Spring"));
}

// Splits the start of editing in two: the copy gives a repository and settings without a
// ModelingData, then withSavedTemplateCopy takes them over. The pointers compared at the end must
// be the same objects, so the repository is not opened twice.
TEST_F(WorkingCopy, ASavedTemplateIsCopiedFirstThenTakenByItsWorkingCopy)
{
    auto saved = savedTemplate();
    const auto copy = ModelingData::copySavedTemplate(saved->originFolder, saved->workFolder(), kAccount);
    ASSERT_TRUE(copy && copy->repo && copy->settings);
    EXPECT_EQ(QFileInfo(copy->repo->path()).absoluteFilePath(), QFileInfo(saved->workFolder()).absoluteFilePath());
    EXPECT_EQ(copy->settings->DeskWidth(), 640);
    EXPECT_TRUE(QFile::exists(saved->workFolder() + u'/' + kImage));
    const auto editing = ModelingData::withSavedTemplateCopy(saved, *copy, kAuthor);
    ASSERT_TRUE(editing);
    EXPECT_EQ(editing->templateObject->repo, copy->repo);
    EXPECT_EQ(editing->wizardProperties.settings, copy->settings);
    EXPECT_EQ(saved->metadata->DisplayName(), QStringLiteral("Spring"));
}

// A work folder that cannot be written whole (a full disk) goes: no half copy, no half
// new template, and the saved template is as it was.
TEST_F(WorkingCopy, AWorkFolderOnAFullDiskIsNotLeftHalfMade)
{
    auto saved = savedTemplate();
    const QStringList stored = tree(saved->originFolder);
    const QString temporary = FileSystem::tempTemplatesDirectory(kAccount);
    // Mounts 256 KiB over the temporary templates folder, so the work folders run out of room
    // while the saved template, made before, can still be read.
    SmallFileSystem disk(256 * 1024, temporary);
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.reason());
    ASSERT_TRUE(disk.fill());
    const QStringList onlyTheFiller{QStringLiteral("filler")};

    EXPECT_FALSE(ModelingData::copySavedTemplate(saved->originFolder, saved->workFolder(), kAccount));
    // Hidden entries are included so that a leftover dot file counts too; only the file made by
    // fill() may remain.
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), onlyTheFiller);

    EXPECT_FALSE(ModelingData::withStructure(
        std::nullopt,
        [](const QString& folder) {
            QFile file(folder + QStringLiteral("/Content.html"));
            // The write may sit in QFile's buffer and look successful, so flush() is needed for
            // the full disk to show up as false.
            return file.open(QIODevice::WriteOnly) && file.write(QByteArray(64 * 1024, 'x')) == 64 * 1024 &&
                   file.flush();
        },
        kAuthor));
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), onlyTheFiller);
    EXPECT_EQ(tree(saved->originFolder), stored);
}

// An image recorded in one space is also written to the lower ones, while destroying touches just
// the space named. Recording as Original puts the bytes in spaces 2, 1 and 0, and destroying it
// there leaves the file in space 1.
TEST_F(WorkingCopy, ImagesAreRecordedDownTheSpacesAndDestroyedInOne)
{
    auto entry = Template::create(account());
    entry->templateId = QStringLiteral("tpl-3");
    ModelingData data(entry, false, false, kAuthor);

    const QString name = data.recordImage("bytes", QString(), ModelingData::Original);
    ASSERT_TRUE(name.startsWith(QStringLiteral("obj-")));
    // The prefix obj- takes 4 characters, the generated ID 22 and the ending 4, which makes 30.
    EXPECT_EQ(name.size(), 4 + 22 + 4);
    for (int space : {0, 1, 2})
        EXPECT_EQ(readFile(data.imageFolderWithSpace(space) + u'/' + name), QByteArrayLiteral("bytes")) << space;
    EXPECT_TRUE(data.destroyImage(name, ModelingData::Original));
    EXPECT_FALSE(QFile::exists(data.imageFolderWithSpace(2) + u'/' + name));
    EXPECT_TRUE(QFile::exists(data.imageFolderWithSpace(1) + u'/' + name));
    EXPECT_FALSE(data.destroyImage(name, ModelingData::Original));

    // Names from the document never leave the folder.
    EXPECT_TRUE(data.recordImage("x", QStringLiteral("../escape.png"), 0).isEmpty());
    EXPECT_FALSE(QFile::exists(QFileInfo(data.imageFolderWithSpace(0)).absolutePath() + QStringLiteral("/escape.png")));
    EXPECT_FALSE(data.destroyImage(QStringLiteral("../") + name, 1));
    EXPECT_TRUE(data.recordImage({}, QStringLiteral("a.png"), 0).isEmpty());
}

// The download's folder ID serves to find the folder; the template itself gets a new 22-character
// ID. Its work folder stays the downloaded one, while its metadata already points to the place
// under the templates folder named after the new ID.
TEST_F(WorkingCopy, ADownloadedTemplateIsWorkedOnInItsOwnFolder)
{
    auto download = Template::create(account());
    const QString folderId = download->temporaryFolderId();
    TemplateRepository::initTemporaryWithID(folderId, download->workFolder(), kAccount)
        ->insertOrReplaceTemplateContents(*std::make_shared<TemplateTemplateContentEntity>());

    const auto data = ModelingData::withDownloadedTemplate(folderId, kAuthor);
    EXPECT_EQ(data->templateObject->workFolder(), download->workFolder());
    EXPECT_EQ(data->templateObject->templateId.size(), 22);
    EXPECT_NE(data->templateObject->templateId, folderId);
    EXPECT_TRUE(data->wizardProperties.settings);
    EXPECT_EQ(data->templateObject->metadata->path(), templatesFolder() + u'/' + data->templateObject->templateId);
}

TEST_F(WorkingCopy, ANewTemplateStartsFromItsStructureOrTheDefaults)
{
    QString filled;
    const auto empty = ModelingData::withStructure(
        std::nullopt,
        [&](const QString& folder) {
            filled = folder;
            writeFile(folder + QStringLiteral("/Content.html"), "<html></html>");
            return true;
        },
        kAuthor);
    EXPECT_EQ(filled, empty->templateObject->workFolder());
    EXPECT_TRUE(QFile::exists(filled + QStringLiteral("/Content.html")));
    TemplateTemplateContentEntity defaults;
    defaults.setDefaultValues();
    ASSERT_TRUE(empty->wizardProperties.settings);
    EXPECT_EQ(empty->wizardProperties.settings->DeskWidth(), defaults.DeskWidth());
    EXPECT_TRUE(empty->templateObject->repo);

    JsonWizardProperties structure = *DesignSettings::defaultProperties();
    structure.deskWidth = QStringLiteral("720");
    // An empty callback is accepted too, and the structure's text 720 ends up as the number 720 in
    // the settings.
    const auto fromStructure = ModelingData::withStructure(structure, {}, kAuthor);
    EXPECT_EQ(fromStructure->wizardProperties.settings->DeskWidth(), 720);
    // Two new templates must not share a work folder, or one would overwrite the other's content.
    EXPECT_NE(fromStructure->templateObject->workFolder(), empty->templateObject->workFolder());
}
