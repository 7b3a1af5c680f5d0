#include "core/AtomicFile.h"

#include "QtPrinters.h"
#include "SmallFileSystem.h"

#include <QDir>
#include <QFile>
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
