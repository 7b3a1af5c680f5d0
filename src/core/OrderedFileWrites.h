#pragma once

#include "core/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DispatchQueue;

// Whole-file writes (AtomicFile, synced) of one family of files, one at a time on a serial
// queue of their own, in the order they were asked. Each write carries the file's text
// as it was when asked, so the last save asked is the one on disk: an earlier text still
// waiting is dropped when a later one of the same file is asked, and never lands over it.
// A text on its way is answered by pendingText(), so a reader needs not wait for the disk.
class OrderedFileWrites
{
public:
    using Done = std::function<void(bool written, const QString& reason)>;

    explicit OrderedFileWrites(const QString& label);
    ~OrderedFileWrites();
    OrderedFileWrites(const OrderedFileWrites&) = delete;
    OrderedFileWrites& operator=(const OrderedFileWrites&) = delete;

    // Queues the write and returns; `done`, when given, hears on the GUI thread whether
    // the file (or a later text of it, asked meanwhile) was written. Asked on the window's
    // thread, the file is written and renamed into place on the queue and flushed to the
    // disk by the flushing thread (see LaterDiskFlush), as writeNow does there.
    void writeLater(const QString& path, const QByteArray& text, Done done = {},
                    AtomicFile::Sync sync = AtomicFile::Sync::ToDisk);
    // Writes after the texts asked before, and answers (a caller that needs the answer
    // at once, off the GUI thread).
    bool writeNow(const QString& path, const QByteArray& text, QString* reason = nullptr,
                  AtomicFile::Sync sync = AtomicFile::Sync::ToDisk);
    // The latest text asked for the file and not yet written; none when the file is up to date.
    std::optional<QByteArray> pendingText(const QString& path) const;
    // Waits until every queued write has landed (the end of a session, tests).
    void finish();

    // The queue the writes run on: work queued here runs after the writes asked before.
    DispatchQueue& queue();

private:
    struct State;
    static bool writeIfLatest(State& state, const QString& path, quint64 generation, AtomicFile::Sync sync,
                              QString* reason);

    std::shared_ptr<State> m_state;
    std::unique_ptr<DispatchQueue> m_queue;
};
