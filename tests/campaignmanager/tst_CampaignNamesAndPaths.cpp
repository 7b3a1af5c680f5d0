/*
 * Checks the names given to new and copied campaigns, the errors of the campaign manager, the
 * paths of a campaign's files and the bits of its shown pages. The name tests put named entries in
 * the index and ask again, since the next number depends on the names already there. The path
 * tests open a campaign and ask for folders of a send known by its identifier alone. The error
 * test needs no campaign and runs without a fixture.
 */
#include "CampaignSessionFixture.h"

#include "campaignmanager/CampaignManagerError.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Adds entries that have a name and nothing else, which is all the numbering needs. A failed
// assertion in the helper returns from the helper alone, and the test then goes on to its next
// line.
class CampaignNames : public CampaignSessionFixture
{
protected:
    // An indexed campaign bearing the name.
    void indexCampaignNamed(const QString& name)
    {
        const auto entry = std::dynamic_pointer_cast<CampaignIndexObject>(m_index->createItem());
        ASSERT_TRUE(entry);
        entry->setDisplayName(name);
    }
};

using CampaignPaths = CampaignSessionFixture;

} // namespace

TEST_F(CampaignNames, NewNamesAreNumberedAfterTheHighestInUse)
{
    // Taken while no campaign has a name, so it carries no number, and reused below so that the
    // test need not know what follows the prefix.
    const QString base = CampaignManager::newDisplayName(accountSession());
    EXPECT_TRUE(base.startsWith(QStringLiteral("Campaign of ")));
    EXPECT_FALSE(base.endsWith(u')'));
    // Upper case and outer spaces do not make a different name: this one still counts as the base
    // in use, so the next is numbered 1.
    indexCampaignNamed(QStringLiteral("  %1 ").arg(base.toUpper()));
    EXPECT_EQ(CampaignManager::newDisplayName(accountSession()), base + QStringLiteral(" (1)"));
    // The number follows the highest one and fills no gap: with the bare name and 4 in use, the
    // next is 5 and not 2.
    indexCampaignNamed(base + QStringLiteral(" (4)"));
    EXPECT_EQ(CampaignManager::newDisplayName(accountSession()), base + QStringLiteral(" (5)"));
}

TEST_F(CampaignNames, CopiesTakeTheSuffixThenTheNextNumber)
{
    // The "(sale)" holds no number, so it stays as part of the name, and the suffix comes without
    // a number while no entry bears the result.
    EXPECT_EQ(CampaignManager::copyDisplayName(QStringLiteral("Spring (sale)"), accountSession()),
              QStringLiteral("Spring (sale) - copy"));
    indexCampaignNamed(QStringLiteral("Spring (sale) - copy"));
    EXPECT_EQ(CampaignManager::copyDisplayName(QStringLiteral("Spring (sale)"), accountSession()),
              QStringLiteral("Spring (sale) - copy (1)"));
    indexCampaignNamed(QStringLiteral("Spring (sale) - copy (1)"));
    // Copying a numbered copy gives the next number of the same family.
    EXPECT_EQ(CampaignManager::copyDisplayName(QStringLiteral("Spring (sale) - copy (1)"), accountSession()),
              QStringLiteral("Spring (sale) - copy (2)"));
    // An empty name is accepted and gives the suffix alone, unnumbered because the copies indexed
    // above belong to another name.
    EXPECT_EQ(CampaignManager::copyDisplayName(QString(), accountSession()), QStringLiteral(" - copy"));
}

TEST(CampaignManagerErrors, CodesMessagesAndCauses)
{
    const Error cause = Error::withDescription(QStringLiteral("SQLite"), 19, QStringLiteral("constraint"));
    const struct
    {
        Error error;
        int code;
        const char* message;
        // Whether the error was built from a cause, which it must then carry under OriginKey.
        bool hasCause;
    } cases[] = {
        {CampaignManagerError::errorSaveRecipients(cause), 1, "Unable to save recipients", true},
        {CampaignManagerError::errorSaveMetadata(cause), 5, "Unable to save metadata", true},
        {CampaignManagerError::errorSaveSendA(cause), 7, "Unable to save SendA", true},
        {CampaignManagerError::errorSaveSendATextContent(cause), 13, "Unable to save SendAText", true},
        {CampaignManagerError::errorSaveSendBTextContent(cause), 14, "Unable to save SendBTextContent", true},
        {CampaignManagerError::errorRoutingSendCloudImages(), 21, "Unable to create cloud images part", false},
        {CampaignManagerError::errorRoutingSendEmbeddedImages(), 22, "Unable to create embedded images part", false},
        {CampaignManagerError::errorRoutingSendAttachments(), 23, "Unable to create attachments part", false},
        {CampaignManagerError::errorRoutingSendParts(), 24, "Unable to add parts", false},
        {CampaignManagerError::errorRoutingPartsPost(), 26, "Unable to post parts", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.domain, QStringLiteral("CampaignManagerErrorDomain"));
        EXPECT_EQ(c.error.code, c.code);
        EXPECT_EQ(c.error.description(), QLatin1String(c.message));
        EXPECT_EQ(c.error.userInfo.contains(CampaignManagerError::OriginKey), c.hasCause) << c.code;
        // A cause must come back equal to the one passed in. Without one, userInfo keeps a single
        // entry, which the check above has shown is not the origin.
        if (c.hasCause)
            EXPECT_EQ(CampaignManagerError::origin(c.error), cause);
        else
            EXPECT_EQ(c.error.userInfo.size(), 1);
    }
}

TEST_F(CampaignPaths, SendFoldersImageSpacesAndObjectFiles)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const QString sendFolder = QDir(campaign->campaignPath()).filePath(QStringLiteral("S-later"));
    // Asking for the path creates the send's folder but not the file, so a caller can write at
    // once yet must not expect the file to exist.
    EXPECT_EQ(campaign->textFileForSendId(QStringLiteral("S-later")), sendFolder + QStringLiteral("/Content.txt"));
    EXPECT_TRUE(QFileInfo(sendFolder).isDir());
    EXPECT_FALSE(QFileInfo::exists(sendFolder + QStringLiteral("/Content.txt")));
    // An identifier that is not one folder name reaches no folder.
    EXPECT_TRUE(campaign->sendPathForSendID(QStringLiteral("../escape")).isEmpty());
    // A leading dot is not what is refused, as ".abc" is accepted below; names made of dots alone,
    // names with a separator and the empty name get an empty path.
    for (const char* unsafe : {".", "..", "...", "./x", ".a/b", ""})
        EXPECT_TRUE(CampaignManager::pathForCampaignID(QLatin1String(unsafe), Account).isEmpty()) << unsafe;
    // The hidden staging folder of a copy sits beside the campaign folders.
    EXPECT_EQ(CampaignManager::pathForCampaignID(QStringLiteral(".abc"), Account),
              QFileInfo(CampaignManager::pathForCampaignID(QStringLiteral("abc"), Account)).path() +
                  QStringLiteral("/.abc"));

    // The editor picks the folder and the space the level in it: editor 2 with space 3 gives the
    // original images under StandardEditor, editor 0 with space 2 the modified ones under Wizard.
    // Space 1 stops at the editor's folder, and the last row, with space 0, at the send's own.
    const struct
    {
        qint64 editor;
        qint64 space;
        const char* folder;
    } spaces[] = {{2, 3, "/StandardEditor/OriginalImages"},
                  {0, 2, "/Wizard/ModifiedImages"},
                  {1, 1, "/StandardEditor"},
                  {0, 0, ""}};
    for (const auto& c : spaces)
        EXPECT_EQ(campaign->imageFolderWithSendID(QStringLiteral("S-later"), c.editor, c.space),
                  sendFolder + QLatin1String(c.folder));
    // With an identifier and no content to tell its editor, the send gets the Wizard folder, as
    // editor 0 does above.
    CampaignSendEntity noContent;
    noContent.setID(QStringLiteral("S-later"));
    EXPECT_EQ(campaign->imageFolderWithSend(noContent, 1), sendFolder + QStringLiteral("/Wizard"));

    CampaignObjectEntity picture;
    // The file name joins "obj-", the identifier and the last part of the URI with its percent
    // signs decoded, so "My%20Pic.png" becomes "obj-O1-My Pic.png". A bare "pic.png" is its own
    // last part. The number passed, 3 or 2, decides the folder, here the send's own or
    // StandardEditor.
    picture.setID(QStringLiteral("O1"));
    picture.setURI(QStringLiteral("file:///Users/x/My%20Pic.png"));
    EXPECT_EQ(campaign->pathOfObject(picture, 3, noContent), sendFolder + QStringLiteral("/obj-O1-My Pic.png"));
    picture.setURI(QStringLiteral("pic.png"));
    EXPECT_EQ(campaign->pathOfObject(picture, 2, noContent),
              sendFolder + QStringLiteral("/StandardEditor/obj-O1-pic.png"));
    // No HTML message was written for this send, so there is no date to give.
    EXPECT_FALSE(campaign->dateOfHTMLMessageOfSend(noContent, 5));
}

TEST_F(CampaignPaths, ShownPagesSetAndClearBits)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    // From 1, setting 4 gives 5 and clearing it gives 1 again. Clearing 8, which was not set, must
    // change nothing; flipping the bit instead would give 9.
    campaign->metadata()->setShownPages(1);
    campaign->shownPagesSetTag(4, true);
    EXPECT_EQ(campaign->metadata()->ShownPages(), 5);
    campaign->shownPagesSetTag(4, false);
    EXPECT_EQ(campaign->metadata()->ShownPages(), 1);
    campaign->shownPagesSetTag(8, false);
    EXPECT_EQ(campaign->metadata()->ShownPages(), 1);
}
