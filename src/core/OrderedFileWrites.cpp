#include "OrderedFileWrites.h"

#include "LaterDiskFlush.h"

#include "core/Dispatch.h"
#include "core/DispatchQueue.h"

#include <QHash>

#include <mutex>

struct OrderedFileWrites::State
{
    struct Pending
    {
        QByteArray text;
        quint64 generation = 0;
    };
    mutable std::mutex mutex;
    QHash<QString, Pending> pending;
    quint64 nextGeneration = 0;
};

// Writes the file when `generation` is still its latest text; a later text on its way
// stands for this one. The entry is dropped once its text is on disk (or refused).
bool OrderedFileWrites::writeIfLatest(State& state, const QString& path, quint64 generation, AtomicFile::Sync sync,
                                      QString* reason)
{
    QByteArray text;
    {
        std::lock_guard lock(state.mutex);
        const auto found = state.pending.constFind(path);
        if (found == state.pending.cend() || found->generation != generation)
            return true;
        text = found->text;
    }
    const bool written = AtomicFile::write(path, text, reason, sync);
    std::lock_guard lock(state.mutex);
    const auto found = state.pending.find(path);
    if (found != state.pending.end() && found->generation == generation)
        state.pending.erase(found);
    return written;
}

OrderedFileWrites::OrderedFileWrites(const QString& label)
    : m_state(std::make_shared<State>())
    , m_queue(std::make_unique<DispatchQueue>(label))
{
}

OrderedFileWrites::~OrderedFileWrites() = default;

void OrderedFileWrites::writeLater(const QString& path, const QByteArray& text, Done done, AtomicFile::Sync sync)
{
    quint64 generation = 0;
    {
        std::lock_guard lock(m_state->mutex);
        generation = ++m_state->nextGeneration;
        m_state->pending.insert(path, {text, generation});
    }
    // Asked on the window's thread, the write's flush goes to the flushing thread as an
    // immediate write's does: otherwise an immediate write queued behind it would wait on
    // the disk there.
    const bool flushLater = sync == AtomicFile::Sync::ToDisk && laterdiskflush::defersOnThisThread();
    const AtomicFile::Sync made = flushLater ? AtomicFile::Sync::None : sync;
    m_queue->async([state = m_state, path, generation, made, flushLater, done = std::move(done)] {
        QString reason;
        const bool written = writeIfLatest(*state, path, generation, made, &reason);
        if (written && flushLater)
            laterdiskflush::request(path);
        if (done)
            runOnMainThreadAsync([done, written, reason] { done(written, reason); });
    });
}

bool OrderedFileWrites::writeNow(const QString& path, const QByteArray& text, QString* reason, AtomicFile::Sync sync)
{
    quint64 generation = 0;
    {
        std::lock_guard lock(m_state->mutex);
        generation = ++m_state->nextGeneration;
        m_state->pending.insert(path, {text, generation});
    }
    // The window's thread waits for the write but not for the disk: its flush is left to
    // the flushing thread.
    const bool flushLater = sync == AtomicFile::Sync::ToDisk && laterdiskflush::defersOnThisThread();
    const AtomicFile::Sync made = flushLater ? AtomicFile::Sync::None : sync;
    const bool written = m_queue->syncResult([&] { return writeIfLatest(*m_state, path, generation, made, reason); });
    if (written && flushLater)
        laterdiskflush::request(path);
    return written;
}

std::optional<QByteArray> OrderedFileWrites::pendingText(const QString& path) const
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->pending.constFind(path);
    if (found == m_state->pending.cend())
        return std::nullopt;
    return found->text;
}

void OrderedFileWrites::finish()
{
    m_queue->sync([] {});
}

DispatchQueue& OrderedFileWrites::queue()
{
    return *m_queue;
}
