#include "core/OrderedFileWrites.h"

#include "HeldDispatchQueue.h"
#include "core/LaterDiskFlush.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct OrderedWritesCase
{
    const char* name;
    // The texts asked in turn; a true `now` asks at once (from a thread of its own, the
    // queue being held), false later.
    std::vector<std::pair<const char*, bool>> writes;
};

} // namespace

// Whatever the mix of later and immediate saves, the last text asked is the file's once
// the queue has run: an earlier text still waiting never lands over a later one.
TEST(OrderedFileWrites, TheLastTextAskedIsTheFilesText)
{
    const OrderedWritesCase cases[] = {
        {"two later", {{"first", false}, {"second", false}}},
        {"later then at once", {{"first", false}, {"second", true}}},
        {"at once then later", {{"first", true}, {"second", false}}},
        {"later, at once, later", {{"first", false}, {"second", true}, {"third", false}}},
    };
    for (const OrderedWritesCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString path = root.filePath(QStringLiteral("main/.metadata"));
        ASSERT_TRUE(QFile::exists(root.path()));
        OrderedFileWrites writes(QStringLiteral("Test writes"));
        {
            HeldDispatchQueue hold(writes.queue());
            std::vector<std::thread> immediate;
            for (const auto& [text, now] : c.writes) {
                if (!now) {
                    writes.writeLater(path, text);
                    continue;
                }
                // Its turn is taken before the next text is asked.
                immediate.emplace_back([&writes, path, text] { EXPECT_TRUE(writes.writeNow(path, text)); });
                while (writes.pendingText(path) != QByteArray(text))
                    std::this_thread::yield();
            }
            EXPECT_EQ(writes.pendingText(path), QByteArray(c.writes.back().first));
            hold.release();
            for (std::thread& thread : immediate)
                thread.join();
        }
        writes.finish();
        EXPECT_EQ(fileText(path), QByteArray(c.writes.back().first));
        EXPECT_EQ(writes.pendingText(path), std::nullopt);
    }
}

// Texts of different files do not stand for each other: each file gets its own.
TEST(OrderedFileWrites, EachFileKeepsItsOwnText)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    OrderedFileWrites writes(QStringLiteral("Test writes"));
    const QString a = root.filePath(QStringLiteral("a/.local"));
    const QString b = root.filePath(QStringLiteral("b/.local"));
    {
        HeldDispatchQueue hold(writes.queue());
        writes.writeLater(a, "for a");
        writes.writeLater(b, "for b");
        EXPECT_EQ(writes.pendingText(a), QByteArray("for a"));
        EXPECT_EQ(QFile::exists(a), false);
    }
    writes.finish();
    EXPECT_EQ(fileText(a), QByteArray("for a"));
    EXPECT_EQ(fileText(b), QByteArray("for b"));
}

// A write asked on the window's thread, at once or queued, waits for its turn and its
// write, not for the disk: the flushing thread flushes it, so an immediate write behind a
// queued one never waits on the disk either. From another thread a write flushes itself.
TEST(OrderedFileWrites, TheWindowsThreadLeavesTheFlushOfAnImmediateWriteToTheFlushingThread)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString onWindow = root.filePath(QStringLiteral("window.metadata"));
    const QString onWorker = root.filePath(QStringLiteral("worker.metadata"));
    laterdiskflush::waitForAll(); // what other tests asked
    std::mutex mutex;
    QList<std::pair<QString, std::thread::id>> flushes;
    laterdiskflush::setFlushObserver([&](const QString& path, bool) {
        std::lock_guard lock(mutex);
        flushes.append({path, std::this_thread::get_id()});
    });
    OrderedFileWrites writes(QStringLiteral("Test writes"));
    ASSERT_TRUE(laterdiskflush::defersOnThisThread());
    const QString queuedOnWindow = root.filePath(QStringLiteral("queued.metadata"));
    const QString queuedOnWorker = root.filePath(QStringLiteral("queued-worker.metadata"));
    writes.writeLater(queuedOnWindow, "queued");
    EXPECT_TRUE(writes.writeNow(onWindow, "window"));
    EXPECT_EQ(fileText(onWindow), QByteArray("window"));
    EXPECT_EQ(fileText(queuedOnWindow), QByteArray("queued"));
    std::thread([&] {
        writes.writeLater(queuedOnWorker, "queued on a worker");
        EXPECT_TRUE(writes.writeNow(onWorker, "worker"));
    }).join();
    writes.finish();
    laterdiskflush::waitForAll();
    laterdiskflush::setFlushObserver({});

    QStringList flushed;
    for (const auto& [path, thread] : flushes) {
        flushed.append(path);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    flushed.sort();
    EXPECT_EQ(flushed, (QStringList{queuedOnWindow, onWindow}));
    EXPECT_EQ(fileText(queuedOnWorker), QByteArray("queued on a worker"));
}
