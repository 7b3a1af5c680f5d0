/*
 * Runs the folder copy and the folder emptying on real trees in a temporary folder, then checks
 * the files left on disk and the errors logged. Source files hold texts starting with "new" and
 * files already in the destination start with "old", so reading a file tells which side it came
 * from.
 */
#include "core/FileManagerAdditions.h"

#include "LogCapture.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileManagerAdditionsTest : public ::testing::Test
{
protected:
    QString at(const QString& relative) const { return m_dir.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(at(relative)).absolutePath());
        QFile file(at(relative));
        // ASSERT_TRUE leaves with a plain return, so it compiles only in a function returning
        // void; it ends this helper, not the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray read(const QString& relative) const
    {
        QFile file(at(relative));
        // The marker keeps a missing file distinct from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A template folder: files at the top, a subfolder with two files and a deeper one.
    void makeSource() const
    {
        write(QStringLiteral("src/index.html"), "new index");
        write(QStringLiteral("src/images/a.png"), "new a");
        write(QStringLiteral("src/images/b.png"), "new b");
        write(QStringLiteral("src/images/thumbs/t.png"), "new t");
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FileManagerAdditionsTest, CopiesEverythingIntoAnEmptyDestination)
{
    makeSource();
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("dst"))));
    // The target is relative and resolves against the folder holding the link. Copied as a link,
    // it must therefore point to the index.html in dst, not back to the one in src.
    ASSERT_TRUE(QFile::link(QStringLiteral("index.html"), at(QStringLiteral("src/link"))));
    // Even with false the nested folders arrive whole, since nothing in dst stands in their way;
    // the flag matters for folders present on both sides.
    FileManagerAdditions::copyFolder(at(QStringLiteral("src")), at(QStringLiteral("dst")), false);
    EXPECT_EQ(read(QStringLiteral("dst/index.html")), "new index");
    EXPECT_EQ(read(QStringLiteral("dst/images/thumbs/t.png")), "new t");
    EXPECT_EQ(QFileInfo(at(QStringLiteral("dst/link"))).symLinkTarget(), at(QStringLiteral("dst/index.html")));
}

TEST_F(FileManagerAdditionsTest, ExistingEntriesAreKeptAndMergedOnlyRecursively)
{
    for (bool recursively : {false, true}) {
        SCOPED_TRACE(recursively ? "recursively" : "flat");
        // Clears the previous round's result, so each mode is judged on its own copy.
        QDir(at(QStringLiteral("dst"))).removeRecursively();
        makeSource();
        write(QStringLiteral("dst/index.html"), "old index");
        write(QStringLiteral("dst/images/a.png"), "old a");

        FileManagerAdditions::copyFolder(at(QStringLiteral("src")), at(QStringLiteral("dst")), recursively);

        EXPECT_EQ(read(QStringLiteral("dst/index.html")), "old index");
        EXPECT_EQ(read(QStringLiteral("dst/images/a.png")), "old a");
        // "images" exists on both sides: the flat copy leaves it alone, while the recursive one
        // goes in and adds only what is missing, here b.png and thumbs.
        EXPECT_EQ(QFile::exists(at(QStringLiteral("dst/images/b.png"))), recursively);
        EXPECT_EQ(QFile::exists(at(QStringLiteral("dst/images/thumbs/t.png"))), recursively);
    }
}

TEST_F(FileManagerAdditionsTest, NothingIsCopiedFromAMissingSourceOrIntoAMissingDestination)
{
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("dst"))));
    const LogCapture log;
    FileManagerAdditions::copyFolder(at(QStringLiteral("nope")), at(QStringLiteral("dst")), true);
    EXPECT_TRUE(QDir(at(QStringLiteral("dst"))).isEmpty());
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Folder copy failed. Error : ") + at(QStringLiteral("nope"))));

    makeSource();
    FileManagerAdditions::copyFolder(at(QStringLiteral("src")), at(QStringLiteral("absent")), true);
    // A missing destination is not created, so callers have to make the folder first.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("absent"))));
}

TEST_F(FileManagerAdditionsTest, RemoveFolderContentKeepsTheFolder)
{
    makeSource();
    write(QStringLiteral("src/.hidden"), "h");
    FileManagerAdditions::removeFolderContent(at(QStringLiteral("src")));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("src"))).isDir());
    EXPECT_TRUE(QDir(at(QStringLiteral("src"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    const LogCapture log;
    FileManagerAdditions::removeFolderContent(at(QStringLiteral("missing")));
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Folder remove content failed. Error : ")));
}
