/*
 * Checks SettingsManager against real files in a temporary home: which paths it derives, what a
 * first query writes, and how it treats missing, invalid, undecodable and unwritable settings. Two
 * files are involved: paths.config below the documents folder names the data root, and
 * users.config below that root holds the sign-in state, so without a valid first file the second
 * cannot be located. The tests put bytes on the disk, call SettingsManager, then compare answers,
 * log messages and the bytes left behind. Setters queue their writes, so finishWrites() or
 * saveUserSettings() comes before a change is looked for on the disk.
 */
#include "core/SettingsManager.h"

#include "EventLoopWait.h"
#include "LogCapture.h"
#include "QtPrinters.h"
#include "SmallFileSystem.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A file that is missing or cannot be opened gives the same empty result as an empty file, so
// tests that care about the difference check for existence separately.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, so a test can place a file before SettingsManager has made its
// folder. A failed ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling
// test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Comparing objects instead of bytes makes key order and spacing irrelevant. Text that does not
// parse, or is not an object, becomes an empty object, which then fails the comparison with the
// expected keys.
QJsonObject objectOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Each test gets a new fixture and so a new m_home, which keeps files written by one test out of
// the next. The path helpers spell out the expected layout themselves instead of asking
// SettingsManager, so a wrong path there cannot hide itself.
class SettingsManagerTest : public ::testing::Test
{
protected:
    QString defaultRoot() const { return m_home.documents() + QStringLiteral("/Tarvonel Desktop"); }
    QString pathsFile() const { return m_home.documents() + QStringLiteral("/.tarvonel/paths.config"); }
    QString usersFile(const QString& root) const { return root + QStringLiteral("/Settings/users.config"); }
    // The suffix after "damaged-" is left open by the wildcard, so tests count the copies and read
    // the name from the list. A folder that does not exist gives an empty list.
    QStringList damagedCopies() const
    {
        return QDir(m_home.documents() + QStringLiteral("/.tarvonel"))
            .entryList({QStringLiteral("paths.config.damaged-*")}, QDir::Files | QDir::Hidden);
    }

    TemporaryHome m_home;
};

} // namespace

TEST_F(SettingsManagerTest, LocationsHangOffTheDocumentsFolder)
{
    EXPECT_EQ(SettingsManager::documentDirectory(), m_home.documents());
    EXPECT_EQ(SettingsManager::pathsSettingsDirectory(), m_home.documents() + QStringLiteral("/.tarvonel"));
    EXPECT_EQ(SettingsManager::pathsSettingsPath(), pathsFile());
    EXPECT_EQ(SettingsManager::defaultRootFolderPath(), defaultRoot());
}

TEST_F(SettingsManagerTest, FirstQueryWritesTheDefaultRootAndNothingElse)
{
    ASSERT_FALSE(QFile::exists(pathsFile()));
    // The capture has to exist before the query, because creating the file is what logs the
    // message.
    const LogCapture log;
    EXPECT_EQ(SettingsManager::rootFolderPath(), defaultRoot());
    EXPECT_EQ(log.messages(QVLog::Debug), QStringList{QStringLiteral("Paths settings created : ") + m_home.documents() +
                                                      QStringLiteral("/.tarvonel")});
    EXPECT_TRUE(log.messages(QVLog::Error).isEmpty());
    EXPECT_EQ(objectOf(readBytes(pathsFile())), QJsonObject({{QStringLiteral("rootFolderPath"), defaultRoot()}}));
    EXPECT_FALSE(QFileInfo::exists(defaultRoot())) << "the data root is not created by reading the paths";
}

TEST_F(SettingsManagerTest, PathsBelowTheRootAreDerivedFromTheFile)
{
    const QString root = m_home.path() + QStringLiteral("/elsewhere");
    // With the file in place beforehand, the query has to take the root from it and not fall back
    // to the default.
    writeBytes(pathsFile(), QJsonDocument(QJsonObject{{QStringLiteral("rootFolderPath"), root}}).toJson());

    EXPECT_EQ(SettingsManager::rootFolderPath(), root);
    EXPECT_EQ(SettingsManager::userSettingsDirectory(), root + QStringLiteral("/Settings"));
    EXPECT_EQ(SettingsManager::userSettingsPath(), usersFile(root));
    EXPECT_EQ(SettingsManager::storeFolderPath(), root + QStringLiteral("/Data"));
    EXPECT_EQ(SettingsManager::buttonThemesFolderPath(), root + QStringLiteral("/Data"));
    // Patterns: the caller fills in the sign-in identifier.
    EXPECT_EQ(SettingsManager::storeFilePath(), root + QStringLiteral("/Data/store.%1"));
    EXPECT_EQ(SettingsManager::invoicesFilePath(), root + QStringLiteral("/Data/.inv.%1"));
    // Filling the pattern turns "/Data/store.%1" into "/Data/store.u7" below the root.
    EXPECT_EQ(SettingsManager::storeFilePath().arg(QStringLiteral("u7")), root + QStringLiteral("/Data/store.u7"));
}

// These contents are readable text but no valid record, and that must not trigger the defaults:
// replacing the file would lose what the person wrote in it. An empty file counts as invalid too,
// unlike a missing one, which is created with the default root.
TEST_F(SettingsManagerTest, InvalidPathsRecordsGiveNoRootAndStayAsTheyAre)
{
    const QByteArray invalid[] = {
        R"({"dataFolderPath":"/d"})", R"({"rootFolderPath":null})", "{ not json", "", "[1,2]",
    };
    for (const QByteArray& bytes : invalid) {
        writeBytes(pathsFile(), bytes);
        const LogCapture log;
        EXPECT_FALSE(SettingsManager::paths()) << bytes.constData();
        // Counted before rootFolderPath() asks again, so the single error belongs to the one call
        // of paths().
        EXPECT_EQ(log.messages(QVLog::Error).size(), 1) << bytes.constData();
        EXPECT_TRUE(SettingsManager::rootFolderPath().isNull()) << bytes.constData();
        EXPECT_EQ(readBytes(pathsFile()), bytes) << bytes.constData();
        EXPECT_TRUE(damagedCopies().isEmpty()) << bytes.constData();
    }
}

TEST_F(SettingsManagerTest, WithoutARootEveryDerivedPathAndSettingIsAbsent)
{
    // A valid JSON object without rootFolderPath is enough to leave everything below the root
    // without a location.
    writeBytes(pathsFile(), R"({"configurationPath":"/c"})");
    for (const QString& path : {SettingsManager::userSettingsDirectory(), SettingsManager::userSettingsPath(),
                                SettingsManager::storeFolderPath(), SettingsManager::storeFilePath(),
                                SettingsManager::invoicesFilePath(), SettingsManager::buttonThemesFolderPath()})
        EXPECT_TRUE(path.isNull()) << path.toStdString();
    EXPECT_FALSE(SettingsManager::settings());
    EXPECT_FALSE(SettingsManager::staySignedIn());
    EXPECT_FALSE(SettingsManager::currentLoginId());
    // No callback is passed here, so the query that follows is what shows that the change did not
    // take hold; saveUserSettings() below reports the reason through its error argument.
    SettingsManager::setStaySignedIn(true);
    EXPECT_FALSE(SettingsManager::staySignedIn());
    Error error;
    EXPECT_FALSE(SettingsManager::saveUserSettings(UserSettings{}, &error));
    EXPECT_EQ(error, Error(SettingsManager::ErrorDomain, SettingsManager::NoDataRoot));
}

TEST_F(SettingsManagerTest, AFileThatIsNotUtf8IsKeptAsideBeforeTheDefaultsReplaceIt)
{
    // The bytes 0xFF and 0xFE cannot occur in UTF-8. The rest is a well-formed record, so the
    // encoding alone decides that the file is set aside and replaced, where an invalid but
    // decodable record stays in place.
    const QByteArray damaged("{\"rootFolderPath\":\"/r\xff\xfe\"}");
    writeBytes(pathsFile(), damaged);

    const LogCapture log;
    EXPECT_EQ(SettingsManager::rootFolderPath(), defaultRoot());
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Unreadable settings file ") + pathsFile()));
    EXPECT_EQ(objectOf(readBytes(pathsFile())), QJsonObject({{QStringLiteral("rootFolderPath"), defaultRoot()}}));
    const QStringList copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readBytes(m_home.documents() + QStringLiteral("/.tarvonel/") + copies.first()), damaged);
}

TEST_F(SettingsManagerTest, AFolderThatCannotBeCreatedGivesNoSettings)
{
    // A plain file under the folder's name makes creating the folder fail, whatever rights the
    // account running the test has.
    writeBytes(m_home.documents() + QStringLiteral("/.tarvonel"), "a file in the way");
    const LogCapture log;
    EXPECT_FALSE(SettingsManager::paths());
    EXPECT_EQ(log.messages(QVLog::Debug), QStringList{QStringLiteral("Unable to create paths settings : ") +
                                                      m_home.documents() + QStringLiteral("/.tarvonel")});
    EXPECT_EQ(log.messages(QVLog::Error).size(), 1);
    EXPECT_TRUE(SettingsManager::rootFolderPath().isNull());
}

TEST_F(SettingsManagerTest, OptionalPathsKeysAreAcceptedAndDroppedWhenTheRootMoves)
{
    writeBytes(pathsFile(), R"({"rootFolderPath":"/old/root","previousRootFolderPath":"/older",)"
                            R"("dataFolderPath":"/d","configurationPath":"/c","legacy":1})");
    const auto before = SettingsManager::paths();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->previousRootFolderPath, QStringLiteral("/older"));

    const QString moved = m_home.path() + QStringLiteral("/moved/Tarvonel Desktop");
    // The saved record replaces the whole file and is not merged into it: the three empty fields
    // are left out, and the unknown "legacy" key goes with them.
    ASSERT_TRUE(SettingsManager::savePathsSettings(PathsSettings{moved, {}, {}, {}}));
    EXPECT_EQ(objectOf(readBytes(pathsFile())), QJsonObject({{QStringLiteral("rootFolderPath"), moved}}));
    // Nothing is cached: the next query already sees the new root.
    EXPECT_EQ(SettingsManager::rootFolderPath(), moved);
    EXPECT_EQ(SettingsManager::userSettingsPath(), usersFile(moved));
}

TEST_F(SettingsManagerTest, FirstUserSettingsQueryCreatesTheSettingsFolderAndDefaults)
{
    // Asking for the root first gets paths.config written before the capture starts; otherwise its
    // "Paths settings created" message would join the one expected below.
    ASSERT_EQ(SettingsManager::rootFolderPath(), defaultRoot());
    const LogCapture log;
    EXPECT_FALSE(SettingsManager::staySignedIn());
    EXPECT_EQ(log.messages(QVLog::Debug),
              QStringList{QStringLiteral("User settings created : ") + defaultRoot() + QStringLiteral("/Settings")});
    EXPECT_EQ(readBytes(usersFile(defaultRoot())), QByteArray(R"({"staySignedIn":false})"));
    EXPECT_FALSE(SettingsManager::currentLoginId());
}

TEST_F(SettingsManagerTest, ChangesAreWrittenBackAndReadAgain)
{
    SettingsManager::setStaySignedIn(true);
    SettingsManager::setCurrentLoginId(QStringLiteral("login-42"));
    // Asked before finishWrites(), so the answers must already include both changes, the second
    // without undoing the first. Only the look at the file below has to wait for the queue.
    EXPECT_TRUE(SettingsManager::staySignedIn());
    EXPECT_EQ(SettingsManager::currentLoginId(), QStringLiteral("login-42"));
    SettingsManager::finishWrites();
    EXPECT_EQ(objectOf(readBytes(usersFile(defaultRoot()))),
              QJsonObject({{QStringLiteral("staySignedIn"), true},
                           {QStringLiteral("currentLoginId"), QStringLiteral("login-42")}}));

    // Signing out clears the flag and keeps the last sign-in.
    SettingsManager::setStaySignedIn(false);
    EXPECT_FALSE(SettingsManager::staySignedIn());
    EXPECT_EQ(SettingsManager::currentLoginId(), QStringLiteral("login-42"));

    // Passing no value removes the key from the file, instead of storing null or an empty string.
    SettingsManager::setCurrentLoginId(std::nullopt);
    SettingsManager::finishWrites();
    EXPECT_FALSE(objectOf(readBytes(usersFile(defaultRoot()))).contains(QStringLiteral("currentLoginId")));
}

// A click's setting goes to the disk on a queue of its own: the next query sees it at
// once, a save asked for afterwards lands after it, and the end of the application
// waits for what is queued.
TEST_F(SettingsManagerTest, QueuedChangesAreSeenAtOnceAndLandInOrder)
{
    for (int i = 0; i < 50; ++i) {
        SettingsManager::setStaySignedIn(i % 2 == 0);
        SettingsManager::setCurrentLoginId(QStringLiteral("login-%1").arg(i));
        EXPECT_EQ(SettingsManager::staySignedIn(), i % 2 == 0);
        EXPECT_EQ(SettingsManager::currentLoginId(), QStringLiteral("login-%1").arg(i));
    }
    // Starts from the state the loop left: the last round, i = 49, is odd, so the flag is false
    // and the login is "login-49". Only the login is replaced, which is why false is expected in
    // the file below.
    UserSettings saved = *SettingsManager::settings();
    saved.currentLoginId = QStringLiteral("saved");
    ASSERT_TRUE(SettingsManager::saveUserSettings(saved));
    // Written before it answered, after every queued write.
    EXPECT_EQ(objectOf(readBytes(usersFile(defaultRoot()))),
              QJsonObject({{QStringLiteral("staySignedIn"), false},
                           {QStringLiteral("currentLoginId"), QStringLiteral("saved")}}));
    SettingsManager::setStaySignedIn(true);
    SettingsManager::finishWrites();
    EXPECT_EQ(objectOf(readBytes(usersFile(defaultRoot()))).value(QStringLiteral("staySignedIn")), true);
}

// A full disk refuses the write: the caller hears of it on the GUI thread, and the
// queries answer the file as it stayed.
TEST_F(SettingsManagerTest, AWriteTheDiskRefusesIsToldAndNotBelieved)
{
    // This query also creates the Settings folder, which has to be there as the mount point for
    // the small disk.
    ASSERT_FALSE(SettingsManager::staySignedIn()); // the file exists, flag off
    SmallFileSystem disk(64 * 1024, defaultRoot() + QStringLiteral("/Settings"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    // The mounted disk starts without the file made above, so it is written again, and before
    // fill(), while there is still room for it.
    writeBytes(usersFile(defaultRoot()), R"({"staySignedIn":false})");
    ASSERT_TRUE(disk.fill());
    QString told;
    bool heard = false;
    // The lambda holds references to told and heard, so both are declared before it and have to
    // outlive the callback.
    SettingsManager::setStaySignedIn(true, [&](const QString& failure) {
        told = failure;
        heard = true;
    });
    SettingsManager::finishWrites();
    EXPECT_FALSE(SettingsManager::staySignedIn());
    // finishWrites() waits for the queued write, but the failure is delivered on this thread, so
    // the event loop has to run until the callback has come.
    ASSERT_TRUE(waitUntil([&] { return heard; }, 5000));
    EXPECT_FALSE(told.isEmpty());
    EXPECT_EQ(readBytes(usersFile(defaultRoot())), QByteArray(R"({"staySignedIn":false})"));
}

// The file can be placed before the first query because the root that query settles on is the
// default one. Rewriting it between the two checks also shows that the first answer is not kept.
TEST_F(SettingsManagerTest, ANumericFlagWrittenByHandIsRead)
{
    writeBytes(usersFile(defaultRoot()), R"({"staySignedIn":1,"currentLoginId":"abc"})");
    EXPECT_TRUE(SettingsManager::staySignedIn());
    writeBytes(usersFile(defaultRoot()), R"({"staySignedIn":0})");
    EXPECT_FALSE(SettingsManager::staySignedIn());
}

// Without staySignedIn the record is invalid as a whole, so even its well-formed login is not
// reported. The setters have no valid record to change and must leave the bytes alone, which keeps
// the file for a repair by hand.
TEST_F(SettingsManagerTest, AnInvalidUserRecordIsNeitherUsedNorRewritten)
{
    const QByteArray invalid(R"({"currentLoginId":"kept"})");
    writeBytes(usersFile(defaultRoot()), invalid);
    EXPECT_FALSE(SettingsManager::settings());
    EXPECT_FALSE(SettingsManager::staySignedIn());
    EXPECT_FALSE(SettingsManager::currentLoginId());
    SettingsManager::setCurrentLoginId(QStringLiteral("other"));
    SettingsManager::setStaySignedIn(true);
    EXPECT_EQ(readBytes(usersFile(defaultRoot())), invalid);
}

TEST_F(SettingsManagerTest, AnUnreadableUserFileIsKeptAsideToo)
{
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte, so the text cannot
    // be decoded. As with paths.config, the original bytes must survive in a copy beside the new
    // defaults.
    const QByteArray damaged("\xc3\x28garbage");
    writeBytes(usersFile(defaultRoot()), damaged);
    EXPECT_FALSE(SettingsManager::staySignedIn());
    EXPECT_EQ(readBytes(usersFile(defaultRoot())), QByteArray(R"({"staySignedIn":false})"));
    const QStringList copies = QDir(defaultRoot() + QStringLiteral("/Settings"))
                                   .entryList({QStringLiteral("users.config.damaged-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readBytes(defaultRoot() + QStringLiteral("/Settings/") + copies.first()), damaged);
}
