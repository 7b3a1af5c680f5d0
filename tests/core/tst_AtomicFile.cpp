#include "core/AtomicFile.h"

#include "QtPrinters.h"
#include "SmallFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// On a disk without one free byte, a save of any size (around the page and buffer
// sizes too) answers false with a reason and leaves the old file whole, and no
// temporary file behind it.
TEST(AtomicFile, AFullDiskKeepsTheOldFile)
{
    SmallFileSystem disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString path = disk.path() + QStringLiteral("/.metadata");
    const QByteArray old(300, 'o');
    ASSERT_TRUE(AtomicFile::write(path, old));
    ASSERT_TRUE(disk.fill());

    for (const qsizetype size : {1, 300, 4095, 4096, 4097, 5000, 16384, 16385, 20000, 70000}) {
        QString error;
        EXPECT_FALSE(AtomicFile::write(path, QByteArray(size, 'n'), &error)) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
        EXPECT_EQ(contentOf(path), old) << size;
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << size;
    }

    // Once room is made, the same save goes through.
    ASSERT_TRUE(QFile::remove(disk.path() + QStringLiteral("/filler")));
    EXPECT_TRUE(AtomicFile::write(path, QByteArray(5000, 'n')));
    EXPECT_EQ(contentOf(path), QByteArray(5000, 'n'));
}

TEST(AtomicFile, ReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/index"));
    ASSERT_TRUE(AtomicFile::write(path, "first version, longer"));
    ASSERT_TRUE(AtomicFile::write(path, "second"));
    EXPECT_EQ(contentOf(path), QByteArray("second"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("index")});

    QString error;
    EXPECT_FALSE(AtomicFile::write(dir.filePath(QStringLiteral("a/b/index/inside")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// The streaming writer on a full disk: whether the failure comes at the first piece,
// in the middle or only at the sync, the commit answers false with a reason, the old
// file stays whole and no temporary file is left; with room the same pieces go through.
TEST(AtomicFile, AStreamedWriteOnAFullDiskKeepsTheOldFile)
{
    SmallFileSystem disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString path = disk.path() + QStringLiteral("/export.csv");
    const QByteArray old(300, 'o');
    ASSERT_TRUE(AtomicFile::write(path, old));
    ASSERT_TRUE(disk.fill());

    const struct
    {
        qsizetype pieces;
        qsizetype pieceSize;
    } cases[] = {{1, 1}, {3, 46}, {1, 2833}, {500, 40}, {4, 4096}, {2, 16384}, {3, 70000}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.pieces * entry.pieceSize);
        AtomicFile::Writer writer(path);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        for (qsizetype i = 0; i < entry.pieces; ++i)
            writer.write(QByteArray(entry.pieceSize, 'n'));
        QString error;
        EXPECT_FALSE(writer.commit(&error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contentOf(path), old);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    ASSERT_TRUE(QFile::remove(disk.path() + QStringLiteral("/filler")));
    AtomicFile::Writer writer(path);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(writer.write(QByteArray(5000, 'n')), 5000);
    EXPECT_TRUE(writer.commit());
    EXPECT_EQ(contentOf(path), QByteArray(15000, 'n'));
}

// A writer left without a commit, or cancelled, leaves the old file and no other.
TEST(AtomicFile, AStreamedWriteNotCommittedLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    ASSERT_TRUE(AtomicFile::write(path, "old"));
    {
        AtomicFile::Writer writer(path);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.write("half of the new");
    }
    AtomicFile::Writer cancelled(path);
    ASSERT_TRUE(cancelled.open(QIODevice::WriteOnly));
    cancelled.write("new");
    cancelled.cancel();
    EXPECT_FALSE(cancelled.commit());
    EXPECT_FALSE(AtomicFile::Writer(path).open(QIODevice::ReadWrite));
    EXPECT_EQ(contentOf(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.csv")});
}

// What a killed writer left is removed; a file being written by a running process, and
// files that only look alike, are kept.
TEST(AtomicFile, StaleTemporaryFilesAreRemoved)
{
    QTemporaryDir dir;
    const auto touch = [&](const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    };
    // A process number that no process holds: above the kernel's largest.
    const QString gone = QStringLiteral("999999999");
    const QString running = QString::number(QCoreApplication::applicationPid());
    const QStringList stale{QStringLiteral("a.metadata.tvtmp-%1-Ab12Cd").arg(gone),
                            QStringLiteral("sub/deeper/list.csv.tvtmp-%1-zzzzzz").arg(gone)};
    const QStringList kept{QStringLiteral("b.metadata.tvtmp-%1-Ab12Cd").arg(running),
                           QStringLiteral("notes.tvtmp-12-short"), QStringLiteral("plain.csv"),
                           QStringLiteral("sub/export.csv")};
    for (const QString& name : stale + kept)
        touch(name);
    EXPECT_EQ(AtomicFile::removeStaleTemporaries(dir.path()), stale.size());
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}
