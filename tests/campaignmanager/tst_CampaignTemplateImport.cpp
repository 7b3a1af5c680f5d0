/*
 * Builds a small template folder on disk and imports it into a new campaign in two ways:
 * importTemplateFromPath, checked on send A, and importTemplateIntoSend, which is given its target
 * send. Each way is run once to success and once against a database trigger that aborts an insert,
 * to show that a failed import keeps the earlier message. The checks cover both the files in the
 * campaign folder and the database rows, since an import changes both.
 */
#include "CampaignSessionFixture.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/templates/TemplateMetadata.h"
#include "campaigns/templates/TemplateRepository.h"
#include "core/UUIDShort.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class CampaignTemplateImport : public CampaignSessionFixture
{
protected:
    // Returns void because ASSERT_TRUE needs that. A failed open ends only this helper, and the
    // calling test goes on with the failure recorded.
    static void write(const QString& path, const QByteArray& bytes)
    {
        // Creates missing parents, so a test can write into a Wizard folder that may not exist
        // yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A template folder as the template storage keeps it.
    QString templateFolder()
    {
        const QString folder = m_home.path() + QStringLiteral("/template-1");
        QDir().mkpath(folder);
        auto metadata = TemplateMetadata::withoutFileSavingForAccountID(Account);
        metadata->setDisplayName(QStringLiteral("Spring"));
        // EXPECT_TRUE is used in this method because ASSERT_TRUE does not compile in a function
        // that returns a value.
        EXPECT_TRUE(metadata->saveToMetadataFile(folder + QStringLiteral("/.metadata")));
        {
            // The block drops this reference to the repository before the folder is handed to an
            // import.
            const auto repository = TemplateRepository::withPath(folder, Account);
            TemplateTemplateContentEntity content;
            // A recognisable width: the tests look for 640 in the campaign's wizard content to see
            // that the template's settings were carried over.
            content.setDeskWidth(640);
            EXPECT_TRUE(repository->insertTemplateContent(content));
            TemplateImageEntity image;
            image.setID(m_imageID);
            image.setFilename(QStringLiteral("obj-%1-pic.png").arg(m_imageID));
            EXPECT_TRUE(repository->insertImage(image));
            TemplateImageEntity forged;
            // This identifier is SQL text, not a short UUID. The template repository stores it, so
            // it does reach the import, which must leave the row out and still succeed with the
            // other image.
            forged.setID(QStringLiteral("x'); DROP TABLE Send; --"));
            forged.setFilename(QStringLiteral("forged.png"));
            EXPECT_TRUE(repository->insertImage(forged));
        }
        write(folder + QStringLiteral("/Content.html"), "<html><body><div class=\"module\">x</div></body></html>");
        write(folder + QStringLiteral("/obj-%1-pic.png").arg(m_imageID), "png");
        // The tests look for the two preview pictures in the campaign folder under the send's
        // name, such as SendA_Full.png and SendA.png.
        write(folder + QStringLiteral("/Full.png"), "full");
        write(folder + QStringLiteral("/Thumbnail.png"), "thumb");
        write(folder + QStringLiteral("/.local"), "local");
        return folder;
    }

    // GoogleTest builds a new fixture for each test, so each gets its own identifier, shared by
    // the image row, the file name and the expectations.
    QString m_imageID = UUIDShort::UUIDShortString();
};

} // namespace

TEST_F(CampaignTemplateImport, TheTemplateBecomesSendAsBuilderMessage)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const QString aID = campaign->sendA()->ID().toString();
    // Plain text that this import must remove: Content.txt is among the files expected gone. The
    // import into a given send, tested further down, keeps the text instead.
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("old text"), aID, 0, 0));

    Error error;
    ASSERT_TRUE(campaign->importTemplateFromPath(templateFolder(), &error)) << error.description().toStdString();
    const QDir send(campaign->campaignPath() + u'/' + aID);
    EXPECT_TRUE(send.exists(QStringLiteral("Wizard/Content.html")));
    EXPECT_TRUE(send.exists(QStringLiteral("Wizard/obj-%1-pic.png").arg(m_imageID)));
    for (const char* gone : {"Content.txt", "Wizard/Template.db", "Wizard/.local", "Wizard/Full.png"})
        EXPECT_FALSE(send.exists(QLatin1String(gone))) << gone;
    EXPECT_TRUE(QFileInfo::exists(campaign->campaignPath() + QStringLiteral("/SendA_Full.png")));
    EXPECT_TRUE(QFileInfo::exists(campaign->campaignPath() + QStringLiteral("/SendA.png")));

    CampaignRepository& db = *campaign->repository();
    const auto objects = db.objectsWhereSendID(aID, 0);
    ASSERT_EQ(objects.size(), 1); // the forged identifier was refused
    EXPECT_EQ(objects.first()->ID().toString(), m_imageID);
    // The URI is the file name without its prefix: obj-<identifier>-pic.png becomes pic.png.
    EXPECT_EQ(objects.first()->URI(), QStringLiteral("pic.png"));
    const auto html = db.contentWhereSendID(aID, 1);
    EXPECT_EQ(html->EditorUsed(), 0);
    // Wizard content shares the identifier of its HTML content, so a key entity with only that
    // identifier set finds the row.
    CampaignWizardContentEntity key;
    key.setID(html->ID());
    EXPECT_EQ(db.getWizardContentByPK(key)->DeskWidth(), 640);
    // Still two sends: the import refills send A and adds none.
    EXPECT_EQ(db.sends().size(), 2);
}

TEST_F(CampaignTemplateImport, AFailureHalfWayLeavesThePreviousMessageWhole)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const QString aID = campaign->sendA()->ID().toString();
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("old text"), aID, 0, 0));
    CampaignObjectEntity previous;
    previous.setSend_ID(aID);
    previous.setURI(QStringLiteral("old.png"));
    ASSERT_TRUE(campaign->repository()->insertObject(previous));
    // The trigger makes SQLite abort the insert of the builder settings, so the import fails in
    // the database, with a valid template. The ASSERT_TRUE inside leaves only the lambda.
    campaign->repository()->databaseQueue()->inDatabase([](QVDatabase& db) {
        ASSERT_TRUE(db.executeUpdate(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON WizardContent BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    });

    Error error;
    EXPECT_FALSE(campaign->importTemplateFromPath(templateFolder(), &error));
    // Finding the trigger's own message shows that the import failed at that insert and not
    // earlier for another reason.
    EXPECT_TRUE(error.description().contains(QStringLiteral("refused")));
    EXPECT_EQ(*campaign->textContentForSendId(aID), QStringLiteral("old text"));
    // One row means that old.png was not deleted and that the template's image was not left beside
    // it.
    EXPECT_EQ(campaign->repository()->objectsWhereSendID(aID, 0).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(campaign->campaignPath() + u'/' + aID + QStringLiteral("/Wizard/Content.html")));
    // No working folder may remain. Hidden entries are listed as well, because QDir otherwise
    // skips names that start with a dot.
    EXPECT_TRUE(QDir(campaign->campaignPath())
                    .entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral("-import"))
                    .isEmpty());
}

TEST_F(CampaignTemplateImport, IntoASendOnlyItsBuilderMessageIsReplaced)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign && campaign->sendB());
    const CampaignSendEntity& sendB = *campaign->sendB();
    const QString bID = sendB.ID().toString();
    const QString aID = campaign->sendA()->ID().toString();
    // The last two arguments pick the content and its editor: 0, 0 is read back as text, 1, 2 as
    // the code editor's HTML and 1, 0 as the builder's. Three different texts show which one an
    // import touched.
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("text of B"), bID, 0, 0));
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("<p>code of B</p>"), bID, 1, 2));
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("<p>builder of A</p>"), aID, 1, 0));
    // A file of the earlier builder message, which must not survive among the template's files.
    write(campaign->sendPath(sendB) + QStringLiteral("/Wizard/old-module.png"), "old");
    CampaignObjectEntity previous;
    previous.setSend_ID(bID);
    previous.setURI(QStringLiteral("old.png"));
    ASSERT_TRUE(campaign->repository()->insertObject(previous));

    // Filled by the import with the stored builder settings. The failure test below passes
    // nullptr, so the argument is optional.
    std::shared_ptr<CampaignWizardContentEntity> settings;
    Error error;
    ASSERT_TRUE(campaign->importTemplateIntoSend(sendB, templateFolder(), &settings, &error))
        << error.description().toStdString();

    const QDir send(campaign->sendPath(sendB));
    EXPECT_TRUE(send.exists(QStringLiteral("Wizard/Content.html")));
    EXPECT_TRUE(send.exists(QStringLiteral("Wizard/obj-%1-pic.png").arg(m_imageID)));
    for (const char* gone : {"Wizard/old-module.png", "Wizard/Template.db", "Wizard/.local", "Wizard/Full.png"})
        EXPECT_FALSE(send.exists(QLatin1String(gone))) << gone;
    // The rest of the send, and send A, are as they were.
    EXPECT_EQ(*campaign->textContentForSendId(bID), QStringLiteral("text of B"));
    EXPECT_EQ(*campaign->correctHTMLFileForSendId(bID, 2), QStringLiteral("<p>code of B</p>"));
    EXPECT_EQ(*campaign->correctHTMLFileForSendId(aID, 0), QStringLiteral("<p>builder of A</p>"));
    EXPECT_TRUE(QFileInfo::exists(campaign->campaignPath() + QStringLiteral("/SendB_Full.png")));
    EXPECT_TRUE(QFileInfo::exists(campaign->campaignPath() + QStringLiteral("/SendB.png")));
    // Send A had no preview before, so one here would mean that the pictures were named after the
    // wrong send.
    EXPECT_FALSE(QFileInfo::exists(campaign->campaignPath() + QStringLiteral("/SendA.png")));

    CampaignRepository& db = *campaign->repository();
    const auto objects = db.objectsWhereSendID(bID, 0);
    ASSERT_EQ(objects.size(), 1);
    // The single row is the template's image, so old.png was replaced and the odd identifier left
    // out on this road too.
    EXPECT_EQ(objects.first()->ID().toString(), m_imageID);
    EXPECT_EQ(db.contentWhereSendID(bID, 1)->EditorUsed(), 0);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->DeskWidth(), 640);
    EXPECT_TRUE(QDir(campaign->campaignPath())
                    .entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral("-import"))
                    .isEmpty());
}

TEST_F(CampaignTemplateImport, IntoASendAFailureKeepsItsBuilderMessage)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& sendA = *campaign->sendA();
    const QString aID = sendA.ID().toString();
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("<p>builder of A</p>"), aID, 1, 0));
    campaign->repository()->databaseQueue()->inDatabase([](QVDatabase& db) {
        ASSERT_TRUE(db.executeUpdate(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON WizardContent BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    });

    Error error;
    EXPECT_FALSE(campaign->importTemplateIntoSend(sendA, templateFolder(), nullptr, &error));
    EXPECT_TRUE(error.description().contains(QStringLiteral("refused")));
    // The send had a builder file before the import, so this also shows that a database failure
    // leaves the old file readable and not the template's page.
    EXPECT_EQ(*campaign->correctHTMLFileForSendId(aID, 0), QStringLiteral("<p>builder of A</p>"));
}
