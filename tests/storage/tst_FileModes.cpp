/*
 * Reads back the permission bits of folders and files made by the path helper, the atomic save,
 * the database and the rolling log, and checks the function that narrows an existing file to its
 * owner. Each test works in its own temporary folder.
 */
#include "core/AtomicFile.h"
#include "core/FilePath.h"
#include "core/RollingLogFile.h"
#include "core/ZKLogFileManager.h"
#include "storage/QVDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The permission bits of a path; -1 when it does not exist.
int modeOf(const QString& path)
{
    struct stat info
    {};
    // st_mode also holds the file type; the mask keeps the nine permission bits. No real mode
    // equals -1.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

class FileModes : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

// What the application creates under the data root holds the user's data: folders are
// 0700 and files 0600, whatever the process's umask allows.
TEST_F(FileModes, CreatedFoldersAndFilesAreTheOwnersOnly)
{
    // With 022 a plain create would give 0755 and 0644, so 0700 and 0600 show that the modes are
    // set on purpose.
    const mode_t previous = ::umask(022);
    ASSERT_TRUE(FilePath::makePath(path(QStringLiteral("Data/acc/Campaigns"))));
    for (const char* folder : {"Data", "Data/acc", "Data/acc/Campaigns"})
        EXPECT_EQ(modeOf(path(QString::fromLatin1(folder))), 0700) << folder;

    // Neither Lists nor l1 exists yet; the save makes its parent folders itself.
    ASSERT_TRUE(AtomicFile::write(path(QStringLiteral("Data/acc/Lists/l1/.metadata")), "{}"));
    EXPECT_EQ(modeOf(path(QStringLiteral("Data/acc/Lists"))), 0700);
    EXPECT_EQ(modeOf(path(QStringLiteral("Data/acc/Lists/l1/.metadata"))), 0600);
    // Content files, pictures and thumbnails go through the same save.
    ASSERT_TRUE(AtomicFile::write(path(QStringLiteral("Data/acc/Campaigns/c1/Thumbnail.png")), "png"));
    EXPECT_EQ(modeOf(path(QStringLiteral("Data/acc/Campaigns/c1"))), 0700);
    EXPECT_EQ(modeOf(path(QStringLiteral("Data/acc/Campaigns/c1/Thumbnail.png"))), 0600);

    QVDatabase database(path(QStringLiteral("Data/acc/Main.db")));
    ASSERT_TRUE(database.open());
    // The -wal file appears only in this journal mode and after a write. It is checked before
    // close(), since SQLite normally deletes it with the last connection.
    ASSERT_TRUE(database.executeStatements(QStringLiteral("PRAGMA journal_mode=WAL; CREATE TABLE T (V);")));
    EXPECT_EQ(modeOf(path(QStringLiteral("Data/acc/Main.db"))), 0600);
    EXPECT_EQ(modeOf(path(QStringLiteral("Data/acc/Main.db-wal"))), 0600);
    database.close();

    RollingLogFile log(ZKLogFileManager(path(QStringLiteral("Logs"))), 1024);
    ASSERT_TRUE(log.write("a line"));
    EXPECT_EQ(modeOf(path(QStringLiteral("Logs"))), 0700);
    EXPECT_EQ(modeOf(log.currentFilePath()), 0600);
    ::umask(previous);
}

TEST_F(FileModes, AFileOthersCouldReadIsRestrictedToItsOwner)
{
    const QString key = path(QStringLiteral("some.key"));
    ASSERT_TRUE(AtomicFile::write(key, "secret"));
    EXPECT_FALSE(FilePath::restrictToOwner(key)); // already the owner's only
    ASSERT_EQ(::chmod(QFile::encodeName(key).constData(), 0644), 0);
    EXPECT_TRUE(FilePath::restrictToOwner(key));
    EXPECT_EQ(modeOf(key), 0600);
    // False also for a missing file, so the result means "changed", not "is restricted".
    EXPECT_FALSE(FilePath::restrictToOwner(path(QStringLiteral("missing"))));
}
