/*
 * Checks a chunked file copy by comparing bytes, progress and leftovers on real file systems.
 * Sources are generated, written to a temporary folder, copied with a small chunk size and read
 * back. An empty returned string counts as success, any other text as failure. Where a small
 * second file system can be mounted, it serves both as a foreign destination and as a disk that
 * runs out of room.
 */
#include "core/ChunkedFileCopy.h"

#include "SmallFileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

constexpr qint64 Chunk = 4096;

// The i / 4099 term shifts the pattern so neighbouring chunks differ: bytes 3 and 4099 would both
// be 137 without it, but the latter is 138. Swapped or repeated chunks therefore show up in a
// comparison.
QByteArray patterned(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 4099) & 0xff);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The marker keeps an absent copy from passing as an empty one when the size is 0.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Every size around the chunk's, on the same file system and onto another one (where
// the kernel may refuse its own copy and the buffer takes over), gives the same bytes,
// with a progress that only grows and ends whole.
TEST(ChunkedFileCopy, TheCopyHoldsTheSameBytes)
{
    QTemporaryDir folder;
    SmallFileSystem other(1024 * 1024);
    for (const qint64 size : {qint64(0), qint64(1), Chunk - 1, Chunk, Chunk + 1, 3 * Chunk + 5}) {
        const QByteArray bytes = patterned(size);
        const QString source = folder.filePath(QStringLiteral("source.bin"));
        ASSERT_TRUE(writeFile(source, bytes));
        QStringList destinations{folder.filePath(QStringLiteral("copy.bin"))};
        // Without the mount, the same-system copies are still checked.
        if (other.mounted())
            destinations << other.path() + QStringLiteral("/copy.bin");
        for (const QString& destination : destinations) {
            std::vector<double> steps;
            const QString error = ChunkedFileCopy::copy(
                source, destination, false, [&steps](double share) { steps.push_back(share); }, Chunk);
            EXPECT_TRUE(error.isEmpty()) << size << " " << error.toStdString();
            EXPECT_EQ(contentOf(destination), bytes) << size << " " << destination.toStdString();
            // An empty source may report no progress at all.
            if (size > 0) {
                ASSERT_FALSE(steps.empty()) << size;
                EXPECT_DOUBLE_EQ(steps.back(), 1.0) << size;
                EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end())) << size;
            }
            QFile::remove(destination);
        }
    }
}

// A copy that cannot end leaves no partial file: stopped, onto a full disk, or from a
// source that cannot be read.
TEST(ChunkedFileCopy, AFailedCopyLeavesNoFile)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    ASSERT_TRUE(writeFile(source, patterned(10 * Chunk)));
    const QString destination = folder.filePath(QStringLiteral("copy.bin"));

    std::atomic<bool> cancel{false};
    // The first progress report raises the flag, so the copy has to notice it between chunks.
    const QString stopped = ChunkedFileCopy::copy(
        source, destination, cancel, [&cancel](double) { cancel = true; }, Chunk);
    EXPECT_FALSE(stopped.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(destination));

    const QString missing = ChunkedFileCopy::copy(folder.filePath(QStringLiteral("none.bin")), destination, false, {});
    EXPECT_FALSE(missing.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(destination));

    // Room for 65536 bytes at most: the 40960-byte source fits, the later one of 262144 cannot.
    SmallFileSystem disk(16 * Chunk);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString full = disk.path() + QStringLiteral("/copy.bin");
    const QString fits = ChunkedFileCopy::copy(source, full, false, {}, Chunk);
    ASSERT_TRUE(writeFile(source, patterned(64 * Chunk)));
    // The destination still holds the first copy here, and the failure must leave nothing at that
    // path.
    const QString tooLarge = ChunkedFileCopy::copy(source, full, false, {}, Chunk);
    EXPECT_TRUE(fits.isEmpty()) << fits.toStdString();
    EXPECT_FALSE(tooLarge.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(full));
}
