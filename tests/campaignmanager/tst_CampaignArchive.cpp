/*
 * Exports a campaign as a zip archive and reads the result back with minizip, apart from the code
 * that wrote it. One test checks the names, compression method and date of the entries; the other
 * checks that an export which fails leaves the earlier archive in place. The campaign has to exist
 * on disk first, as the export is given only its identifier and the account.
 */
#include "CampaignSessionFixture.h"

#include "campaigns/CampaignRepository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <minizip/unzip.h>

namespace {

using CampaignArchive = CampaignSessionFixture;

struct ArchiveEntry
{
    QString name;
    int method;
    unsigned long dosDate;
    qint64 size;
};

// Walks the archive's directory without unpacking anything. An archive that cannot be opened gives
// an empty list, which the name checks of the caller then report.
QList<ArchiveEntry> entriesOf(const QString& path)
{
    QList<ArchiveEntry> entries;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return entries;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        char name[1024];
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        entries.append(
            {QString::fromUtf8(name), int(info.compression_method), info.dosDate, qint64(info.uncompressed_size)});
    }
    unzClose(zip);
    return entries;
}

} // namespace

TEST_F(CampaignArchive, TheArchiveListsEveryFileAndEmptyFolder)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const QString id = campaign->indexKey();
    const QString sendA = campaign->sendA()->ID().toString();
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("Hello"), sendA, 0, 0));

    Error error;
    ASSERT_TRUE(CampaignManager::zipCampaignWithID(id, Account, &error)) << error.description().toStdString();
    const QString archive = CampaignManager::archivePathForCampaign(id, Account);
    EXPECT_EQ(QFileInfo(archive).absolutePath(), QDir(campaignsFolder()).absolutePath());

    QStringList names;
    for (const ArchiveEntry& entry : entriesOf(archive)) {
        names.append(entry.name);
        // Method 8 is deflate; it is expected for folder entries as well as for files.
        EXPECT_EQ(entry.method, 8) << entry.name.toStdString();
        // The date field is expected to be zero, so entries carry no file times.
        EXPECT_EQ(entry.dosDate, 0u) << entry.name.toStdString();
    }
    EXPECT_TRUE(names.contains(id + QStringLiteral("/.metadata")));
    EXPECT_TRUE(names.contains(id + QStringLiteral("/Campaign.db")));
    EXPECT_TRUE(names.contains(id + u'/' + sendA + QStringLiteral("/Content.txt")));
    // An empty folder has an entry of its own, ending in a slash. Its parent Wizard has none,
    // since the path of what it holds already implies it.
    EXPECT_TRUE(names.contains(id + u'/' + sendA + QStringLiteral("/Wizard/OriginalImages/")));
    EXPECT_FALSE(names.contains(id + u'/' + sendA + QStringLiteral("/Wizard/")));
    for (const QString& name : std::as_const(names))
        EXPECT_TRUE(name.startsWith(id + u'/')) << name.toStdString();
}

TEST_F(CampaignArchive, AnUnreadableFileFailsTheExportAndKeepsTheEarlierArchive)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const QString id = campaign->indexKey();
    ASSERT_TRUE(CampaignManager::zipCampaignWithID(id, Account));
    const QString archive = CampaignManager::archivePathForCampaign(id, Account);
    // Taken before the failing export, to be compared with the archive's size after it.
    const qint64 earlier = QFileInfo(archive).size();

    // A link to nothing reads like a file that cannot be opened, even for root.
    const QString broken = campaign->sendPath(*campaign->sendA()) + QStringLiteral("/broken.png");
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/picture.png"), broken));
    Error error;
    EXPECT_FALSE(CampaignManager::zipCampaignWithID(id, Account, &error));
    // The error has to name the file that could not be read.
    EXPECT_TRUE(error.description().contains(QStringLiteral("broken.png")));
    EXPECT_EQ(QFileInfo(archive).size(), earlier);
    // No partial file may stay beside the archive after a failure.
    EXPECT_FALSE(QFileInfo::exists(archive + QStringLiteral(".part")));
}
