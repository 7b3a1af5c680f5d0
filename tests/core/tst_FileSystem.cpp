/*
 * Checks where the program's folders lie, which of them are created on request, and how files are
 * collected from a tree. Paths start from the data root given by SettingsManager, so tests either
 * compare with its default or write the paths settings first. Every test runs in a fixture that
 * holds a TemporaryHome and builds its scratch files below it. Refused identifiers and failed
 * creations are checked twice, by the returned path and by the errors that LogCapture collected,
 * so a capture has to exist before the calls it counts.
 */
#include "core/FileSystem.h"
#include "core/SettingsManager.h"

#include "LogCapture.h"
#include "QtPrinters.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

const QString kAccount = QStringLiteral("acc1");

class FileSystemTest : public ::testing::Test
{
protected:
    QString root() const { return SettingsManager::defaultRootFolderPath(); }
    // Only builds a name below the temporary home; nothing is created until touch or mkpath is
    // called on it.
    QString scratch(const QString& relative) const { return m_home.path() + QLatin1Char('/') + relative; }
    // Creates an empty file together with its missing parent folders. The result of mkpath is not
    // looked at, since a missing parent makes the open fail and the ASSERT report it.
    static void touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // True for exactly 22 characters out of letters, digits, "_" and "-", the form expected of
    // generated folder names. A shorter or longer name fails, so a name cut short is noticed.
    static bool isShortIdentifier(const QString& text)
    {
        static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{22}$"));
        return form.match(text).hasMatch();
    }

    TemporaryHome m_home;
};

} // namespace

TEST_F(FileSystemTest, HomeDirectoryIsTheDataRootOfThePathsSettings)
{
    EXPECT_EQ(FileSystem::homeDirectory(), root());
    const QString moved = scratch(QStringLiteral("moved"));
    // The new root takes effect at the next call, without a restart: the root was read once above,
    // and both paths below must already follow the saved settings.
    ASSERT_TRUE(SettingsManager::savePathsSettings(PathsSettings{moved, {}, {}, {}}));
    EXPECT_EQ(FileSystem::homeDirectory(), moved);
    EXPECT_EQ(FileSystem::tempDirectory(), moved + QStringLiteral("/Temp"));
}

TEST_F(FileSystemTest, EachKindHasItsFolderUnderTheAccount)
{
    const struct
    {
        DataKind kind;
        const char* folder;
        // Whether objects of the kind have a folder each. With false, the identifier adds nothing
        // to the path: "obj1" of Lists is in "Lists/obj1", while for Main the result is the "Main"
        // folder itself.
        bool objectFolders;
    } kinds[] = {
        {DataKind::BounceList, "BounceList", false},
        {DataKind::Blacklists, "Blacklists", true},
        {DataKind::Lists, "Lists", true},
        {DataKind::Templates, "Templates", true},
        {DataKind::Main, "Main", false},
        {DataKind::Campaigns, "Campaigns", true},
    };
    for (const auto& k : kinds) {
        const QString kindFolder = root() + QStringLiteral("/Data/acc9/") + QLatin1String(k.folder);
        EXPECT_EQ(dataKindFolderName(k.kind), QLatin1String(k.folder));
        EXPECT_EQ(FileSystem::pathForKind(k.kind, QStringLiteral("acc9")), kindFolder);
        const QString object = FileSystem::objectFolder(k.kind, QStringLiteral("acc9"), QStringLiteral("obj1"));
        EXPECT_EQ(object, k.objectFolders ? kindFolder + QStringLiteral("/obj1") : kindFolder) << k.folder;
    }
}

// A null identifier means a new object: it gets a generated name directly below the folder of its
// kind. Two calls give two names, so a caller has to keep the first result to reach the same
// folder again. Kinds without object folders return their own folder instead.
TEST_F(FileSystemTest, AnObjectWithoutIdentifierGetsAFreshFolderAtEachCall)
{
    const QString lists = FileSystem::pathForKind(DataKind::Lists, kAccount);
    const QString first = FileSystem::objectFolder(DataKind::Lists, kAccount, QString());
    const QString second = FileSystem::objectFolder(DataKind::Lists, kAccount, QString());
    EXPECT_NE(first, second);
    for (const QString& folder : {first, second}) {
        EXPECT_EQ(QFileInfo(folder).path(), lists);
        EXPECT_TRUE(isShortIdentifier(QFileInfo(folder).fileName())) << folder.toStdString();
    }
    EXPECT_EQ(FileSystem::objectFolder(DataKind::BounceList, kAccount, QString()),
              FileSystem::pathForKind(DataKind::BounceList, kAccount));
}

TEST_F(FileSystemTest, IdentifiersThatWouldLeaveTheirFolderAreRefused)
{
    const LogCapture log;
    // Each text goes through six calls, as campaign, account or object identifier. All of them
    // must give null rather than a shortened or repaired path.
    for (const char* bad : {".", "..", "../other", "a/b", "x/..", "a\\b", "a\nb"}) {
        const QString id = QString::fromLatin1(bad);
        EXPECT_TRUE(FileSystem::get_temp_path_of_id(id).isNull()) << bad;
        EXPECT_TRUE(FileSystem::routingDirectoryWithCampaignID(kAccount, id).isNull()) << bad;
        EXPECT_TRUE(FileSystem::routingDirectoryWithCampaignID(id, QStringLiteral("c")).isNull()) << bad;
        EXPECT_TRUE(FileSystem::getDotCloudPath(id).isNull()) << bad;
        EXPECT_TRUE(FileSystem::objectFolder(DataKind::Campaigns, kAccount, id).isNull()) << bad;
        EXPECT_TRUE(FileSystem::pathForKind(DataKind::Main, id).isNull()) << bad;
    }
    EXPECT_TRUE(FileSystem::get_temp_path_of_id(QString()).isNull());
    EXPECT_TRUE(FileSystem::routingDirectoryWithCampaignID(kAccount, QString()).isNull());
    EXPECT_TRUE(FileSystem::pathForKind(DataKind::Main, QString()).isNull());
    // Below the "Temp" folder, "../other" would lead to "other" beside it, so this is the place
    // where a refused call would have left a folder.
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/other")));
    // Each refusal logs exactly one error: seven texts through six calls make 42, and the three
    // null identifiers bring the total to 45.
    EXPECT_EQ(log.messages(QVLog::Error).size(), 7 * 6 + 3);
}

TEST_F(FileSystemTest, FoldersThatCannotBeCreatedAreLoggedAndStillNamed)
{
    QDir().mkpath(root());
    // A plain file with the folder's name keeps the folder from being created. The root has to
    // exist first, because opening a file does not create its parents.
    QFile blocker(root() + QStringLiteral("/Temp"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    QFile cacheBlocker(root() + QStringLiteral("/Cache"));
    ASSERT_TRUE(cacheBlocker.open(QIODevice::WriteOnly));

    const LogCapture log;
    EXPECT_EQ(FileSystem::tempDirectory(), root() + QStringLiteral("/Temp"));
    EXPECT_EQ(FileSystem::cacheDirectory(), root() + QStringLiteral("/Cache"));
    EXPECT_EQ(FileSystem::get_temp_PVW_path(), root() + QStringLiteral("/Temp/Pvw"));
    const QStringList errors = log.messages(QVLog::Error);
    // An ASSERT, since the lines below read the first two entries. Three calls fail but only two
    // log; the entries are in the order of the calls, first temp and then cache.
    ASSERT_EQ(errors.size(), 2) << "the preview folder ignores creation errors";
    EXPECT_TRUE(errors.at(0).startsWith(QStringLiteral("CREATION TEMP DIRECTORY : ")));
    EXPECT_TRUE(errors.at(1).startsWith(QStringLiteral("CREATION CACHE DIRECTORY : ")));
}

TEST_F(FileSystemTest, TemporaryFoldersAreCreatedWhereTheyBelong)
{
    const QString temp = root() + QStringLiteral("/Temp");
    const struct
    {
        const char* name;
        // Holds both plain functions and lambdas that supply an argument, so one loop can call
        // them all.
        std::function<QString()> make;
        QString expected;
    } folders[] = {
        {"tempDirectory", &FileSystem::tempDirectory, temp},
        {"tempTemplatesDirectory", [] { return FileSystem::tempTemplatesDirectory(kAccount); },
         temp + QStringLiteral("/Templates/acc1")},
        {"get_temp_PVW_path", &FileSystem::get_temp_PVW_path, temp + QStringLiteral("/Pvw")},
        {"get_temp_path_of_id", [] { return FileSystem::get_temp_path_of_id(QStringLiteral("job-7")); },
         temp + QStringLiteral("/job-7")},
        {"cacheDirectory", &FileSystem::cacheDirectory, root() + QStringLiteral("/Cache")},
        {"cacheDirectoryWithHomeDirectory",
         [this] { return FileSystem::cacheDirectoryWithHomeDirectory(scratch(QStringLiteral("templates"))); },
         scratch(QStringLiteral("templates/Cache"))},
    };
    for (const auto& f : folders) {
        const QString path = f.make();
        EXPECT_EQ(path, f.expected) << f.name;
        EXPECT_TRUE(QFileInfo(path).isDir()) << f.name;
        // The second call finds the folder already there and must return the same path, unlike the
        // event and routing folders in the next test.
        EXPECT_EQ(f.make(), path) << f.name << " is stable";
    }
}

// Each call creates a folder of its own under a generated name, so two runs for the same account
// or campaign do not share files. Only the parent can be foreseen, which is why the tests compare
// it and check just the form of the last part.
TEST_F(FileSystemTest, EventAndRoutingFoldersAreNewAtEachCall)
{
    const struct
    {
        std::function<QString()> make;
        QString parent;
    } kinds[] = {
        {[] { return FileSystem::tempEventsDirectory(kAccount); }, root() + QStringLiteral("/Temp/Events/acc1")},
        {[] { return FileSystem::routingDirectoryWithCampaignID(kAccount, QStringLiteral("camp5")); },
         root() + QStringLiteral("/Temp/Routing/acc1/camp5")},
    };
    for (const auto& k : kinds) {
        const QString first = k.make();
        const QString second = k.make();
        EXPECT_NE(first, second);
        for (const QString& folder : {first, second}) {
            EXPECT_EQ(QFileInfo(folder).path(), k.parent);
            EXPECT_TRUE(isShortIdentifier(QFileInfo(folder).fileName())) << folder.toStdString();
            EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        }
    }
}

TEST_F(FileSystemTest, AccountFoldersNeedAnAccount)
{
    const std::function<QString(const QString&)> accountFolders[] = {
        &FileSystem::tempTemplatesDirectory,
        &FileSystem::tempEventsDirectory,
        &FileSystem::getDotCloudPath,
        [](const QString& account) { return FileSystem::routingDirectoryWithCampaignID(account, QStringLiteral("c")); },
    };
    const LogCapture log;
    for (const auto& make : accountFolders)
        EXPECT_TRUE(make(QString()).isNull());
    // One error for each of the four functions, so a missing account is neither passed over nor
    // reported twice.
    EXPECT_EQ(log.messages(QVLog::Error).size(), 4);
    // The refusal comes before any folder is made, so not even the common parent of the event
    // folders is left behind.
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/Temp/Events")));

    // Each call names the folders of the account it is given.
    EXPECT_EQ(FileSystem::getDotCloudPath(QStringLiteral("first")), root() + QStringLiteral("/Data/first/.Cloud"));
    EXPECT_EQ(FileSystem::getDotCloudPath(QStringLiteral("second")), root() + QStringLiteral("/Data/second/.Cloud"));
    EXPECT_FALSE(QFileInfo::exists(FileSystem::getDotCloudPath(kAccount))) << "only named, not created";
}

// A settings file that exists but names no root leaves the root unknown; the default is not put in
// its place. Every path built on it must then be null, since joining to an empty root would give a
// path somewhere else.
TEST_F(FileSystemTest, WithoutADataRootEveryRootPathIsNull)
{
    QFile paths(SettingsManager::pathsSettingsPath());
    QDir().mkpath(SettingsManager::pathsSettingsDirectory());
    ASSERT_TRUE(paths.open(QIODevice::WriteOnly));
    paths.write(R"({"dataFolderPath":"/d"})");
    // Closed before the first call so that the buffered text is on disk when the settings are
    // read.
    paths.close();

    const std::function<QString()> rootPaths[] = {
        &FileSystem::homeDirectory,
        &FileSystem::tempDirectory,
        [] { return FileSystem::tempTemplatesDirectory(kAccount); },
        [] { return FileSystem::tempEventsDirectory(kAccount); },
        &FileSystem::get_temp_PVW_path,
        &FileSystem::cacheDirectory,
        [] { return FileSystem::getDotCloudPath(kAccount); },
        [] { return FileSystem::routingDirectoryWithCampaignID(kAccount, QStringLiteral("c")); },
        [] { return FileSystem::get_temp_path_of_id(QStringLiteral("x")); },
        [] { return FileSystem::pathForKind(DataKind::Lists, kAccount); },
        [] { return FileSystem::objectFolder(DataKind::Lists, kAccount, QStringLiteral("l")); },
        [] { return FileSystem::objectFolder(DataKind::Lists, kAccount, QString()); },
    };
    for (const auto& make : rootPaths)
        EXPECT_TRUE(make().isNull());
}

TEST_F(FileSystemTest, SupportDirectoryIsTheEditorFolderOfTheUserDataFolder)
{
    // The slash at the end is part of the result, so callers that add a name to it need none of
    // their own.
    EXPECT_EQ(FileSystem::supportDirectory(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/VI4/"));
}

// A name counts when it is ".metadata" or continues it with a suffix, as ".metadata.old" does, at
// any depth. "list.metadata" only ends that way and is left out. Names with the "tvtmp" mark are
// left out although they begin correctly, whether they carry the number of this process or
// another.
TEST_F(FileSystemTest, MetadataFilesAreCollectedByName)
{
    const QString lists = scratch(QStringLiteral("Lists"));
    touch(lists + QStringLiteral("/a/.metadata"));
    touch(lists + QStringLiteral("/b/.metadata.old"));
    touch(lists + QStringLiteral("/c/list.metadata"));
    touch(lists + QStringLiteral("/c/deeper/.metadata"));
    touch(lists + QStringLiteral("/d/.local"));
    // A write of a's file on its way, and one a crash left: neither is a list of its own.
    touch(lists + QStringLiteral("/a/.metadata.tvtmp-%1-Ab12Cd").arg(::getpid()));
    touch(lists + QStringLiteral("/c/deeper/.metadata.tvtmp-1-zz09YY"));

    QStringList found{QStringLiteral("kept")};
    FileSystem::getAllMetadataFromPath(lists, found);
    // Taking the first entry off also leaves just the new results, which can then be sorted
    // without it.
    EXPECT_EQ(found.takeFirst(), QStringLiteral("kept")) << "results are appended";
    found.sort();
    EXPECT_EQ(found, (QStringList{lists + QStringLiteral("/a/.metadata"), lists + QStringLiteral("/b/.metadata.old"),
                                  lists + QStringLiteral("/c/deeper/.metadata")}));

    QStringList single;
    // Given a file instead of a folder, the walk returns that file itself.
    FileSystem::getAllMetadataFromPath(lists + QStringLiteral("/a/.metadata"), single);
    EXPECT_EQ(single, QStringList{lists + QStringLiteral("/a/.metadata")});
}

TEST_F(FileSystemTest, AllFilesAreCollectedWithPlainConcatenation)
{
    const QString folder = scratch(QStringLiteral("tree"));
    touch(folder + QStringLiteral("/one"));
    touch(folder + QStringLiteral("/sub/two.txt"));
    QDir().mkpath(folder + QStringLiteral("/empty"));

    QStringList found;
    // The folder is passed with a slash at its end and the walk adds another, hence "//one" in the
    // results. Callers that compare or cut these paths depend on that form. The folder without
    // files adds no entry.
    FileSystem::getAllFilesFromPath(folder + QLatin1Char('/'), found);
    found.sort();
    EXPECT_EQ(found, (QStringList{folder + QStringLiteral("//one"), folder + QStringLiteral("//sub/two.txt")}));
}

TEST_F(FileSystemTest, WalksDoNotLoopThroughLinksToParents)
{
    const QString folder = scratch(QStringLiteral("loop"));
    touch(folder + QStringLiteral("/inner/.metadata"));
    // The link leads back to the folder that contains it. A walk that followed it would find the
    // same file again as "inner/back/inner/.metadata", and so on without end.
    ASSERT_TRUE(QFile::link(folder, folder + QStringLiteral("/inner/back")));
    QStringList found;
    FileSystem::getAllMetadataFromPath(folder, found);
    EXPECT_EQ(found, QStringList{folder + QStringLiteral("/inner/.metadata")});
}

TEST_F(FileSystemTest, WalksSkipEntriesTheUserMayNotDelete)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    const QString lists = scratch(QStringLiteral("Lists"));
    touch(lists + QStringLiteral("/open/.metadata"));
    touch(lists + QStringLiteral("/locked/inner/.metadata"));
    const QString locked = lists + QStringLiteral("/locked");
    // Without write permission on "locked", its subfolder "inner" cannot be deleted. The walk
    // passes over "inner" with everything below it, although the file there could be read.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QStringList found;
    FileSystem::getAllMetadataFromPath(lists, found);
    // Restored before the result is compared, so that the temporary home can be cleaned up
    // whatever the outcome.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(found, QStringList{lists + QStringLiteral("/open/.metadata")});
}

// The key is the name of the first-level folder, and only files in its "diffs" subfolder count.
// The extension must match in case, which drops "3.DIFF", and ".diff" is a name without extension.
// A folder with no match, such as "empty", gets no key at all, not an empty list.
TEST_F(FileSystemTest, FilesAreGroupedBySubfolderAndExactExtension)
{
    const QString download = scratch(QStringLiteral("events"));
    touch(download + QStringLiteral("/camp1/diffs/1.diff"));
    touch(download + QStringLiteral("/camp1/diffs/2.diff"));
    touch(download + QStringLiteral("/camp1/diffs/3.DIFF"));
    touch(download + QStringLiteral("/camp1/diffs/.diff"));
    touch(download + QStringLiteral("/camp1/other/4.diff"));
    touch(download + QStringLiteral("/list2/diffs/5.diff"));
    touch(download + QStringLiteral("/empty/diffs/readme.txt"));
    QDir().mkpath(download + QStringLiteral("/nodiffs"));
    touch(download + QStringLiteral("/loose.diff"));

    QMap<QString, QStringList> grouped =
        FileSystem::filesByDirectoryFromPath(download, QStringLiteral("diff"), QStringLiteral("diffs"));
    // Sorted in place through the reference, since the order of files within a group is not part
    // of what is checked.
    for (QStringList& files : grouped)
        files.sort();
    const QMap<QString, QStringList> expected{
        {QStringLiteral("camp1"),
         {download + QStringLiteral("/camp1/diffs/1.diff"), download + QStringLiteral("/camp1/diffs/2.diff")}},
        {QStringLiteral("list2"), {download + QStringLiteral("/list2/diffs/5.diff")}},
    };
    EXPECT_EQ(grouped, expected);
    EXPECT_TRUE(FileSystem::filesByDirectoryFromPath(scratch(QStringLiteral("missing")), QStringLiteral("diff"),
                                                     QStringLiteral("diffs"))
                    .isEmpty());
}
