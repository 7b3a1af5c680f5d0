#include "core/AtomicFile.h"

#include "QtPrinters.h"
#include "SmallFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Both writers, so that every case runs through each.
bool writeWhole(bool streamed, const QString& path, const QByteArray& bytes, QString* error = nullptr)
{
    if (!streamed)
        return AtomicFile::write(path, bytes, error, AtomicFile::Sync::ToDisk, AtomicFile::Access::Usual);
    AtomicFile::Writer writer(path);
    if (!writer.open(QIODevice::WriteOnly)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    writer.write(bytes);
    return writer.commit(error);
}

QString linkTextOf(const QString& path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof(buffer));
    return length < 0 ? QString() : QFile::decodeName(QByteArray(buffer, length));
}

mode_t modeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

class Umask
{
public:
    explicit Umask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace

// A file chosen through a symbolic link: the file the link leads to gets the new content,
// written beside it, and the link stays the same link. A loop of links writes nothing.
TEST(AtomicFile, ALinkIsFollowedAndStaysALink)
{
    const struct
    {
        const char* how;
        // The link at "links/export.csv", made from the two folders' paths.
        QString (*link)(const QString& links, const QString& files);
        const char* target; // under the files folder
        bool targetExists;
    } cases[] = {
        {"relative", [](const QString&, const QString&) { return QStringLiteral("../files/real.csv"); }, "real.csv",
         true},
        {"absolute", [](const QString&, const QString& files) { return files + QStringLiteral("/real.csv"); },
         "real.csv", true},
        {"a link to a link",
         [](const QString&, const QString& files) { return files + QStringLiteral("/second-link.csv"); }, "real.csv",
         true},
        {"to a file not made yet",
         [](const QString&, const QString& files) { return files + QStringLiteral("/new.csv"); }, "new.csv", false},
    };
    for (const bool streamed : {false, true}) {
        for (const auto& entry : cases) {
            SCOPED_TRACE(std::string(entry.how) + (streamed ? ", streamed" : ", whole"));
            QTemporaryDir dir;
            const QString links = dir.filePath(QStringLiteral("links"));
            const QString files = dir.filePath(QStringLiteral("files"));
            ASSERT_TRUE(QDir().mkpath(links) && QDir().mkpath(files));
            ASSERT_TRUE(AtomicFile::write(files + QStringLiteral("/real.csv"), "old"));
            ASSERT_TRUE(QFile::link(QStringLiteral("real.csv"), files + QStringLiteral("/second-link.csv")));
            const QString link = links + QStringLiteral("/export.csv");
            const QString linkText = entry.link(links, files);
            ASSERT_EQ(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(link).constData()), 0);

            QString error;
            ASSERT_TRUE(writeWhole(streamed, link, "new content", &error)) << error.toStdString();
            EXPECT_EQ(linkTextOf(link), linkText);
            EXPECT_EQ(contentOf(files + u'/' + QLatin1String(entry.target)), QByteArray("new content"));
            EXPECT_EQ(contentOf(files + QStringLiteral("/real.csv")),
                      QByteArray(entry.targetExists ? "new content" : "old"));
            // No temporary file left in either folder.
            EXPECT_EQ(entriesOf(links), QStringList{QStringLiteral("export.csv")});
            QStringList expected{QStringLiteral("real.csv"), QStringLiteral("second-link.csv")};
            if (!entry.targetExists)
                expected.prepend(QStringLiteral("new.csv"));
            EXPECT_EQ(entriesOf(files), expected);
        }

        SCOPED_TRACE(streamed ? "a loop, streamed" : "a loop, whole");
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("a.csv"));
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("b.csv")), first));
        ASSERT_TRUE(QFile::link(first, dir.filePath(QStringLiteral("b.csv"))));
        QString error;
        EXPECT_FALSE(writeWhole(streamed, first, "new", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("a.csv"), QStringLiteral("b.csv")}));
    }
}

// A link onto a full disk: the temporary file goes beside the target, on that disk, so
// the write fails there and the target keeps its old content.
TEST(AtomicFile, ALinkOntoAFullDiskKeepsItsTarget)
{
    SmallFileSystem disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString target = disk.path() + QStringLiteral("/export.csv");
    ASSERT_TRUE(AtomicFile::write(target, QByteArray(300, 'o')));
    ASSERT_TRUE(disk.fill());
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("export.csv"));
    ASSERT_TRUE(QFile::link(target, link));
    for (const bool streamed : {false, true}) {
        QString error;
        EXPECT_FALSE(writeWhole(streamed, link, QByteArray(20000, 'n'), &error)) << streamed;
        EXPECT_FALSE(error.isEmpty()) << streamed;
        EXPECT_EQ(contentOf(target), QByteArray(300, 'o')) << streamed;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << streamed;
        EXPECT_EQ(entriesOf(disk.path()).size(), 2) << streamed;
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("export.csv")}) << streamed;
    }
}

// A person's file keeps the mode it had; a new one gets the usual mode under the umask.
// Files under the data folders stay the owner's only, whatever they were.
TEST(AtomicFile, ModesOfTheWrittenFiles)
{
    const struct
    {
        const char* what;
        AtomicFile::Access access;
        mode_t before; // 0: no file yet
        mode_t umask;
        mode_t after;
    } cases[] = {
        {"a new export", AtomicFile::Access::Usual, 0, 022, 0644},
        {"a new export, group-only umask", AtomicFile::Access::Usual, 0, 027, 0640},
        {"a new export, private umask", AtomicFile::Access::Usual, 0, 077, 0600},
        {"an export replacing a shared file", AtomicFile::Access::Usual, 0664, 077, 0664},
        {"an export replacing a private file", AtomicFile::Access::Usual, 0600, 022, 0600},
        {"an export replacing a script", AtomicFile::Access::Usual, 0750, 022, 0750},
        {"a new data file", AtomicFile::Access::OwnerOnly, 0, 022, 0600},
        {"a data file that was readable", AtomicFile::Access::OwnerOnly, 0644, 022, 0600},
    };
    for (const bool streamed : {false, true}) {
        for (const auto& entry : cases) {
            SCOPED_TRACE(std::string(entry.what) + (streamed ? ", streamed" : ", whole"));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("file.csv"));
            if (entry.before != 0) {
                ASSERT_TRUE(AtomicFile::write(path, "old"));
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), entry.before), 0);
            }
            const Umask mask(entry.umask);
            bool written = false;
            if (streamed) {
                AtomicFile::Writer writer(path, AtomicFile::Sync::ToDisk, entry.access);
                written = writer.open(QIODevice::WriteOnly) && writer.write("new") == 3 && writer.commit();
            } else {
                written = AtomicFile::write(path, "new", nullptr, AtomicFile::Sync::ToDisk, entry.access);
            }
            ASSERT_TRUE(written);
            EXPECT_EQ(contentOf(path), QByteArray("new"));
            EXPECT_EQ(modeOf(path), entry.after) << std::oct << modeOf(path);
        }
    }

    // Through a link, the mode is the target's.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.csv"));
    ASSERT_TRUE(AtomicFile::write(target, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("export.csv"))));
    ASSERT_TRUE(writeWhole(true, dir.filePath(QStringLiteral("export.csv")), "new"));
    EXPECT_EQ(modeOf(target), mode_t(0640));
}

// An export killed halfway (in a child process) leaves its temporary file beside the
// person's file, which keeps its old content; the next export into that folder, by
// either writer, removes it, and keeps the temporary file of a writer still at work.
TEST(AtomicFile, TheNextExportRemovesWhatAKilledExportLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    ASSERT_TRUE(AtomicFile::write(path, "old", nullptr, AtomicFile::Sync::ToDisk, AtomicFile::Access::Usual));
    // A writer of this process at work in the same folder meanwhile.
    AtomicFile::Writer running(dir.filePath(QStringLiteral("report.csv")));
    ASSERT_TRUE(running.open(QIODevice::WriteOnly));

    for (const bool streamed : {true, false}) {
        SCOPED_TRACE(streamed ? "streamed" : "whole");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            AtomicFile::Writer writer(path);
            if (!writer.open(QIODevice::WriteOnly))
                ::_exit(3);
            const QByteArray rows(64 * 1024, 'r');
            writer.write(rows);
            if (::write(ready[1], "w", 1) != 1)
                ::_exit(4);
            // Goes on writing until it is killed, as a long export does.
            for (int i = 0; i < 2000; ++i)
                writer.write(rows);
            ::_exit(5);
        }
        ::close(ready[1]);
        char signal = 0;
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const QString left = QStringLiteral("export.csv.tvtmp-%1-").arg(child);
        QStringList entries = entriesOf(dir.path());
        EXPECT_EQ(entries.filter(left).size(), 1) << entries.join(u' ').toStdString();
        EXPECT_EQ(contentOf(path), QByteArray("old"));

        ASSERT_TRUE(writeWhole(streamed, dir.filePath(QStringLiteral("other.csv")), "other"));
        entries = entriesOf(dir.path());
        EXPECT_TRUE(entries.filter(left).isEmpty()) << entries.join(u' ').toStdString();
        EXPECT_EQ(entries.filter(QStringLiteral(".tvtmp-")).size(), 1) << entries.join(u' ').toStdString();
        EXPECT_TRUE(entries.contains(QStringLiteral("export.csv")));
        EXPECT_TRUE(entries.contains(QStringLiteral("other.csv")));
    }
    EXPECT_TRUE(running.commit());
    EXPECT_EQ(contentOf(path), QByteArray("old"));
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("other.csv"))), QByteArray("other"));
}
