// A process ended by exit() from inside its event loop (Qt's X11 plugin does it when the
// display goes) ends as a quit does: the registered waits run first, on the exiting
// thread, while every static object is still there, and nothing goes under a thread that
// still works. Outside the loop an exit is left as it is.
#include "core/ExitInsideEventLoop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// The child process runs the body again: it finds the parent's folder here.
constexpr char kFolderVariable[] = "TARVONEL_TEST_EXIT_INSIDE_LOOP";

QString sharedFolder(std::optional<QTemporaryDir>& made)
{
    if (!qEnvironmentVariableIsSet(kFolderVariable)) {
        made.emplace();
        qputenv(kFolderVariable, made->path().toUtf8());
    }
    return qEnvironmentVariable(kFolderVariable);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A save running on a thread of its own, writing its file after a while, as a list's
// save writes its rows; its end is what the registered wait waits for.
struct SlowSave
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;

    void start(const QString& path)
    {
        std::thread([this, path] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("saved");
            file.close();
            std::lock_guard lock(mutex);
            done = true;
            ended.notify_all();
        }).detach();
    }
    void waitUntil(QDeadlineTimer deadline)
    {
        std::unique_lock lock(mutex);
        ended.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)),
                       [this] { return done; });
    }
};

} // namespace

TEST(ExitInsideEventLoopDeathTest, AnExitWhileTheLoopRunsWaitsForTheSavesAndEndsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::optional<QTemporaryDir> made;
    const QString folder = sharedFolder(made);
    const QString saved = QDir(folder).filePath(QStringLiteral("armed.txt"));
    EXPECT_EXIT(
        {
            static SlowSave save;
            static const auto wait = ExitInsideEventLoop::addWait(
                QStringLiteral("the slow save"), [](QDeadlineTimer deadline) { save.waitUntil(deadline); });
            ExitInsideEventLoop::arm();
            save.start(saved);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readAll(saved), QByteArray("saved"));
}

TEST(ExitInsideEventLoopDeathTest, AnExitOnceTheLoopReturnedIsLeftAsItIs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::optional<QTemporaryDir> made;
    const QString folder = sharedFolder(made);
    const QString saved = QDir(folder).filePath(QStringLiteral("disarmed.txt"));
    EXPECT_EXIT(
        {
            static const auto wait =
                ExitInsideEventLoop::addWait(QStringLiteral("a wait that must not run"), [saved](QDeadlineTimer) {
                    QFile file(saved);
                    if (file.open(QIODevice::WriteOnly))
                        file.write("ran");
                });
            ExitInsideEventLoop::arm();
            ExitInsideEventLoop::disarm();
            std::exit(5);
        },
        ::testing::ExitedWithCode(5), "");
    EXPECT_FALSE(QFile::exists(saved));
}

TEST(ExitInsideEventLoopDeathTest, AWaitThatOutlastsTheBoundEndsTheProcessAnyway)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ExitInsideEventLoop::setBound(std::chrono::milliseconds(200));
            static const auto wait =
                ExitInsideEventLoop::addWait(QStringLiteral("a save that never ends"), [](QDeadlineTimer deadline) {
                    while (!deadline.hasExpired())
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                });
            ExitInsideEventLoop::arm();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}
