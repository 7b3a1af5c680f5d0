/*
 * Tests how StructController reads the list of message structures and deploys one into a folder as
 * Content.html with two image folders. For a campaign's send, deployment also records rows in the
 * Link table for the header and footer links, depending on the campaign's metadata; for a template
 * there is no campaign and no rows are written. Since deploying empties the target first, the
 * tests also fix which folders are accepted. The fixture opens a campaign and gives access to its
 * builder folder, its document and its link rows.
 */
#include "CampaignSessionFixture.h"

#include "campaignmanager/Structures.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/Strings.h"
#include "html/LinkMergeTag.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QByteArray builtInList()
{
    QFile file(QStringLiteral(":/builder/WizardStructures.json"));
    // An unreadable resource gives empty bytes. The test that edits the list asserts that the
    // parsed object is not empty, so it cannot pass by removing keys from nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class Structures : public CampaignSessionFixture
{
protected:
    void SetUp() override
    {
        CampaignSessionFixture::SetUp();
        m_campaign = createAndOpen();
        ASSERT_TRUE(m_campaign);
        m_send = m_campaign->sendA();
        m_wizard = m_campaign->sendPath(*m_send) + QStringLiteral("/Wizard");
        // With a web copy wanted and monitoring at 1, both the header and the footer link are
        // shown. Tests that expect two rows rely on these values.
        m_campaign->metadata()->setNeedWebCopy(true);
        m_campaign->metadata()->setMonitorEvents(1);
    }

    void TearDown() override { CampaignSessionFixture::TearDown(); }

    QList<std::shared_ptr<CampaignLinkEntity>> links() const
    {
        QList<std::shared_ptr<CampaignLinkEntity>> rows;
        // This reads the rows of the whole campaign, so a row recorded for the wrong content is
        // seen as well.
        m_campaign->repository()->getAllLink(rows);
        return rows;
    }
    QString document() const
    {
        QFile file(m_wizard + QStringLiteral("/Content.html"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::shared_ptr<CampaignManager> m_campaign;
    std::shared_ptr<CampaignSendEntity> m_send;
    QString m_wizard;
};

} // namespace

TEST_F(Structures, TheBuiltInListReadsWithThumbnailsAndDesign)
{
    Error error;
    const std::optional<QList<Struct>> structures = StructController::getStructs(&error);
    ASSERT_TRUE(structures) << error.description().toStdString();
    // Later tests use the first and the second structure without checking the size again.
    ASSERT_GE(structures->size(), 3);
    for (const Struct& structure : *structures) {
        SCOPED_TRACE(structure.folderName.toStdString());
        EXPECT_FALSE(structure.Id.isEmpty());
        // The bytes 89 50 4E 47 open every PNG file, so this proves that image data was loaded,
        // which a test for non-empty bytes would not.
        EXPECT_TRUE(structure.thumbnail.startsWith("\x89PNG"));
        EXPECT_TRUE(structure.preview().startsWith("\x89PNG"));
        EXPECT_FALSE(structure.wizardProperties.theme.links.isEmpty());
        EXPECT_TRUE(QFile::exists(structure.folder + QStringLiteral("/Content.html")));
    }
}

TEST_F(Structures, OneMissingRequiredKeyRefusesTheWholeFile)
{
    const QJsonObject list = QJsonDocument::fromJson(builtInList()).object();
    ASSERT_FALSE(list.isEmpty());
    // Path of the key to remove in the second structure.
    const QStringList removals{QStringLiteral("isWizard"),
                               QStringLiteral("uid"),
                               QStringLiteral("normalThumbnail/filename"),
                               QStringLiteral("htmlFragment"),
                               QStringLiteral("wizardProperties/theme/links"),
                               QStringLiteral("wizardProperties/deskWidth")};
    for (const QString& removal : removals) {
        SCOPED_TRACE(removal.toStdString());
        QJsonArray structures = list.value(QStringLiteral("structures")).toArray();
        // The key is taken from the second structure while the first stays valid, so a reader that
        // checked just the first, or returned those read so far, would fail the test.
        QJsonObject second = structures.at(1).toObject();
        const QStringList path = removal.split(u'/');
        // JSON objects are values: toObject() returns a copy, so each level must insert its
        // changed inner object again. For "wizardProperties/theme/links", depth 2 removes "links",
        // depth 1 puts "theme" back and depth 0 puts "wizardProperties" back. It is a
        // std::function because a lambda cannot call itself by an auto name.
        std::function<void(QJsonObject&, int)> remove = [&](QJsonObject& object, int depth) {
            if (depth == path.size() - 1) {
                object.remove(path.at(depth));
                return;
            }
            QJsonObject inner = object.value(path.at(depth)).toObject();
            remove(inner, depth + 1);
            object.insert(path.at(depth), inner);
        };
        remove(second, 0);
        // The array is a copy too. The parsed list keeps all its keys, so each round removes
        // exactly one.
        structures.replace(1, second);
        const QString json =
            QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("structures"), structures}}).toJson());
        Error error;
        EXPECT_FALSE(StructController::readStructs(json, QStringLiteral(":/builder/Structures"), &error));
        EXPECT_TRUE(error) << "no error told";
    }
    // Without the optional "objects", and with a folder lacking its thumbnail, it reads.
    const QString folder = m_home.path() + QStringLiteral("/structures");
    QDir().mkpath(folder + QStringLiteral("/OneColumn"));
    const auto read = StructController::readStructs(QString::fromUtf8(builtInList()), folder);
    ASSERT_TRUE(read);
    // A missing thumbnail file gives empty bytes and the structure is kept, whereas a missing
    // required key refuses the whole list.
    EXPECT_TRUE(read->first().thumbnail.isEmpty());
    EXPECT_TRUE(read->first().preview().isEmpty());
}

TEST_F(Structures, DeployingIntoASendReplacesItsFolderAndRecordsTwoLinks)
{
    // These old images, one beside the document and one in a subfolder, must both be gone after
    // the deployment.
    write(m_wizard + QStringLiteral("/obj-old-photo.png"), "png");
    write(m_wizard + QStringLiteral("/OriginalImages/obj-old-photo.png"), "png");
    const auto structures = StructController::getStructs();
    ASSERT_TRUE(structures);
    const Struct& structure = structures->first();

    Error error;
    ASSERT_TRUE(StructController::loadStruct(&structure, *m_campaign, *m_send, &error))
        << error.description().toStdString();
    // Hidden entries are listed too, so a leftover dot file would also break the comparison.
    QStringList entries = QDir(m_wizard).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Content.html"), QStringLiteral("ModifiedImages"),
                                    QStringLiteral("OriginalImages")}));
    EXPECT_TRUE(QDir(m_wizard + QStringLiteral("/OriginalImages")).isEmpty());

    const QString html = document();
    EXPECT_TRUE(html.contains(QStringLiteral("header_link")));
    EXPECT_TRUE(html.contains(QStringLiteral("footer_link")));
    EXPECT_TRUE(html.contains(QStringLiteral("color:%1").arg(structure.wizardProperties.theme.links)));
    const auto rows = links();
    ASSERT_EQ(rows.size(), 2);
    QList<qint64> kinds;
    for (const auto& row : rows) {
        kinds.append(row->Kind());
        EXPECT_EQ(row->Content_ID(), m_campaign->sendAhtmlContent()->ID().toString());
        // The identifier links a row to its tag in the document; without it the row could not be
        // found again from the message.
        EXPECT_TRUE(html.contains(row->ID().toString()));
    }
    std::sort(kinds.begin(), kinds.end());
    // 19 belongs to the footer link and 20 to the header link. The kinds are sorted because the
    // order of the rows is not part of the check.
    EXPECT_EQ(kinds, (QList<qint64>{19, 20}));

    // A second deployment leaves one document and the two empty folders.
    write(m_wizard + QStringLiteral("/ModifiedImages/obj-new.png"), "png");
    ASSERT_TRUE(StructController::loadStruct(&structure, *m_campaign, *m_send));
    EXPECT_EQ(QDir(m_wizard).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
    EXPECT_TRUE(QDir(m_wizard + QStringLiteral("/ModifiedImages")).isEmpty());
}

// A message started from a structure says the structure's texts in the interface
// language; each structure's texts are in both tables.
TEST_F(Structures, ADeployedStructureSpeaksTheInterfaceLanguage)
{
    const QString language = Strings::language();
    // The structures are read once, before the language changes. The same objects are deployed in
    // both languages, so the texts must be chosen at deployment and not when the list is read.
    const auto structures = StructController::getStructs();
    ASSERT_TRUE(structures);
    const struct
    {
        const char* language;
        const char* title;
        // The expected text runs across the closing tag, so it also checks which words of the
        // sentence lie inside the link.
        const char* link;
    } cases[] = {{"fr", "Votre titre", "Un lien</a> vers votre site."},
                 {"en", "Your title", "A link</a> to your site."}};
    for (const auto& c : cases) {
        Strings::setLanguage(QString::fromLatin1(c.language));
        for (const Struct& structure : *structures) {
            SCOPED_TRACE(qPrintable(structure.folderName + QLatin1Char(' ') + QLatin1String(c.language)));
            ASSERT_TRUE(StructController::loadStruct(&structure, *m_campaign, *m_send));
            const QString html = document();
            EXPECT_FALSE(html.contains(QStringLiteral("KLVR_TXT_")));
            EXPECT_FALSE(html.contains(QStringLiteral("BuilderDefault_")));
            // The wording is compared for this one structure; the others are checked for leftover
            // placeholders and keys.
            if (structure.folderName == QStringLiteral("OneColumn")) {
                EXPECT_TRUE(html.contains(QString::fromUtf8(c.title)));
                EXPECT_TRUE(html.contains(QString::fromUtf8(c.link)));
            }
        }
    }
    Strings::setLanguage(language);
}

TEST_F(Structures, TheCampaignChoosesWhetherHeaderAndFooterShow)
{
    const struct
    {
        bool needWebCopy;
        qint64 monitorEvents;
        // The header (20) follows the web copy setting and the footer (19) follows the lowest bit
        // of the monitoring value: 1 and 3 have it, 2 and 0 do not. So {true, 2} gives the header
        // alone and {false, 3} the footer alone.
        QList<qint64> kinds;
    } cases[] = {{true, 1, {19, 20}}, {true, 2, {20}}, {false, 3, {19}}, {false, 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.monitorEvents);
        // Rows of the previous case are removed so that links() returns just those of this one.
        m_campaign->repository()->deleteLinksWhereContentID(m_campaign->sendAhtmlContent()->ID().toString());
        m_campaign->metadata()->setNeedWebCopy(c.needWebCopy);
        m_campaign->metadata()->setMonitorEvents(c.monitorEvents);
        ASSERT_TRUE(StructController::loadEmptyStruct(*m_campaign, *m_send));
        QList<qint64> kinds;
        for (const auto& row : links())
            kinds.append(row->Kind());
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, c.kinds);
        const QString html = document();
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"content_global\"")));
        EXPECT_EQ(html.contains(QStringLiteral("footer_link")), c.kinds.contains(19));
        EXPECT_EQ(html.contains(QStringLiteral("header_link")), c.kinds.contains(20));
        // A block that is not shown is hidden with a style and has no link. With monitoring at 2
        // there is one row, so 2 - 1 = 1 block is hidden.
        EXPECT_EQ(html.count(QStringLiteral("display:none")), 2 - int(c.kinds.size()));
    }
}

TEST_F(Structures, ATargetOtherThanTheBuilderFolderIsRefusedAndKept)
{
    const QString sendFolder = m_campaign->sendPath(*m_send);
    // These files stand in folders that a deployment would empty. They are checked after all the
    // refusals, so each refusal has to come before anything is deleted.
    write(sendFolder + QStringLiteral("/Content.txt"), "text");
    write(m_wizard + QStringLiteral("/Content.html"), "<html></html>");
    const QString templates = FileSystem::tempTemplatesDirectory(Account);
    write(templates + QStringLiteral("/keep.txt"), "keep");
    // The path ending in "/.." starts like the builder folder but resolves to the send's folder,
    // so comparing the beginning of the path is not enough. The builder folder itself is refused
    // when no campaign is given, and the templates folder is refused although folders inside it
    // are accepted.
    const struct
    {
        QString folder;
        bool withCampaign;
    } cases[] = {
        {sendFolder, true},
        {m_campaign->campaignPath(), true},
        {m_wizard + QStringLiteral("/.."), true},
        {m_wizard + QStringLiteral("/OriginalImages"), true},
        {m_home.path(), false},
        {templates, false},
        {m_wizard, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        Error error;
        EXPECT_FALSE(StructController::loadStructIntoFolder(nullptr, c.folder,
                                                            c.withCampaign ? m_campaign.get() : nullptr,
                                                            c.withCampaign ? m_send.get() : nullptr, &error));
        EXPECT_TRUE(error);
    }
    EXPECT_TRUE(QFile::exists(sendFolder + QStringLiteral("/Content.txt")));
    // The builder folder still has its document even though its subfolder and its parent were both
    // tried as targets.
    EXPECT_EQ(document(), QStringLiteral("<html></html>"));
    EXPECT_TRUE(QFile::exists(templates + QStringLiteral("/keep.txt")));
    EXPECT_TRUE(links().isEmpty());
}

TEST_F(Structures, ATemplateWorkFolderShowsBothBlocksWithoutRows)
{
    // Without a campaign, a folder inside the account's templates folder is a valid target, and
    // its old contents are removed as in a send.
    const QString work = FileSystem::tempTemplatesDirectory(Account) + QStringLiteral("/workFolder1");
    write(work + QStringLiteral("/old.png"), "png");
    ASSERT_TRUE(StructController::loadStructIntoFolder(nullptr, work, nullptr, nullptr));
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/old.png")));
    QFile file(work + QStringLiteral("/Content.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // There is no campaign metadata to consult here, so both blocks appear.
    EXPECT_TRUE(html.contains(QStringLiteral("header_link")) && html.contains(QStringLiteral("footer_link")));
    // No structure was passed, so the link colour is the default one and not that of a structure's
    // theme.
    EXPECT_TRUE(html.contains(QStringLiteral("color:#797979")));
    EXPECT_TRUE(links().isEmpty());
}

TEST_F(Structures, ANewTemplateIsDeployedThroughItsLoader)
{
    const auto structures = StructController::getStructs();
    ASSERT_TRUE(structures);
    const Struct& structure = structures->at(1);
    // The loader is handed over with the design. By the time withStructure returns, it must have
    // filled the template's work folder, since the document is read from there straight away.
    const auto modeling =
        ModelingData::withStructure(structure.wizardProperties, StructController::structureLoader(structure),
                                    {Account, QStringLiteral("login-7"), {}});
    ASSERT_TRUE(modeling);
    const QString work = modeling->templateObject->workFolder();
    QFile file(work + QStringLiteral("/Content.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("wizardid=")));
    // The colour comes from the chosen structure's own theme, which shows that its design reached
    // the document through the loader.
    EXPECT_TRUE(html.contains(QStringLiteral("color:%1").arg(structure.wizardProperties.theme.links)));
    EXPECT_TRUE(QDir(work + QStringLiteral("/OriginalImages")).exists());
    EXPECT_TRUE(links().isEmpty());
}
