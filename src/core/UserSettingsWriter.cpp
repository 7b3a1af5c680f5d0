/*
 * Holds the latest settings asked for each path and writes them on a serial queue. hold()
 * registers them under a fresh generation number; land(), on the queue, writes them unless a newer
 * generation took their place, then drops the entry. Until then pending() answers them to any
 * thread.
 */
#include "UserSettingsWriter.h"

#include "AtomicFile.h"
#include "DispatchQueue.h"
#include "Log.h"

#include <QCoreApplication>
#include <QHash>

#include <mutex>

namespace {

struct Pending
{
    quint64 generation = 0;
    UserSettings settings;
};

struct Writes
{
    std::mutex mutex;
    // One counter for all paths, raised under the mutex, so each request gets its own number.
    quint64 generation = 0;
    QHash<QString, Pending> pending;
    DispatchQueue queue{QStringLiteral("Settings writes")};
};

Writes& writes()
{
    static Writes instance;
    return instance;
}

quint64 hold(const QString& path, const UserSettings& settings)
{
    Writes& state = writes();
    std::lock_guard lock(state.mutex);
    const quint64 generation = ++state.generation;
    state.pending.insert(path, Pending{generation, settings});
    return generation;
}

// Writes the settings held for `path` under `generation`, unless a later write
// replaced them (that one writes). Answers the failure, empty when written or skipped.
QString land(const QString& path, quint64 generation, const QByteArray& json)
{
    Writes& state = writes();
    {
        std::lock_guard lock(state.mutex);
        const auto held = state.pending.constFind(path);
        // With generations 4 and 5 queued for one path, the first finds 5 held and leaves the file
        // to the second.
        if (held != state.pending.cend() && held->generation != generation)
            return {};
    }
    QString failure;
    // Written without the mutex, so pending() and new requests need not wait for the disk.
    if (!AtomicFile::write(path, json, &failure, AtomicFile::Sync::ToDisk)) {
        if (failure.isEmpty())
            failure = QStringLiteral("the file could not be written");
        QV_LOG_ERROR("The user settings could not be written to %1: %2", path, failure);
    }
    std::lock_guard lock(state.mutex);
    const auto held = state.pending.constFind(path);
    // A newer request made during the write keeps its entry. After a failure the entry goes as
    // well, so pending() stops answering settings that never reached the file.
    if (held != state.pending.cend() && held->generation == generation)
        state.pending.erase(held);
    return failure;
}

} // namespace

std::optional<UserSettings> UserSettingsWriter::pending(const QString& path)
{
    Writes& state = writes();
    std::lock_guard lock(state.mutex);
    const auto held = state.pending.constFind(path);
    if (held == state.pending.cend())
        return std::nullopt;
    return held->settings;
}

void UserSettingsWriter::write(const QString& path, const UserSettings& settings, Done failed)
{
    const quint64 generation = hold(path, settings);
    // The JSON is made on the calling thread, and the queued block keeps its own copy.
    writes().queue.async([path, generation, json = settings.toJson(), failed = std::move(failed)] {
        const QString failure = land(path, generation, json);
        if (!failure.isEmpty() && failed && QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [failed, failure] { failed(failure); }, Qt::QueuedConnection);
    });
}

bool UserSettingsWriter::writeNow(const QString& path, const UserSettings& settings, QString* error)
{
    const quint64 generation = hold(path, settings);
    QString failure;
    // The block may use locals by reference because this call waits for it.
    writes().queue.sync([&] { failure = land(path, generation, settings.toJson()); });
    if (error)
        *error = failure;
    return failure.isEmpty();
}

void UserSettingsWriter::finish()
{
    // The queue is serial, so this empty block runs after the writes queued before it.
    writes().queue.sync([] {});
}
