/*
 * Passes filled blocks from a producer to one compressor thread through a short queue guarded by a
 * mutex. The producer waits when the queue is full and the compressor waits when it is empty, both
 * on the same condition variable. open() starts the thread, and close() marks the end, joins it
 * and then closes the stream. A failed write is remembered and stops further blocks from being
 * accepted.
 */
#include "GzipBlockWriter.h"

#include "GZIPOutputStream.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct GzipBlockWriter::Shared
{
    static constexpr std::size_t MaximumWaiting = 4;

    explicit Shared(const QString& path)
        : stream(path)
    {
    }

    GZIPOutputStream stream;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> waiting;
    bool finished = false;
    bool failed = false;
    std::thread compressor;

    void run()
    {
        for (;;) {
            std::string block;
            {
                std::unique_lock lock(mutex);
                // The end mark alone does not stop the loop: blocks still waiting are written
                // first, and the thread returns once the queue is empty.
                changed.wait(lock, [this] { return !waiting.empty() || finished; });
                if (waiting.empty())
                    return;
                block = std::move(waiting.front());
                waiting.pop_front();
            }
            // Wakes a producer waiting for room. The write follows outside the lock, so new blocks
            // can be queued while this one is compressed.
            changed.notify_all();
            const bool written = stream.write(block.data(), qsizetype(block.size()));
            if (!written) {
                std::lock_guard lock(mutex);
                failed = true;
                // The file is already incomplete, so the remaining blocks are dropped; the thread
                // stays until the end is marked.
                waiting.clear();
                changed.notify_all();
            }
        }
    }
};

GzipBlockWriter::GzipBlockWriter(QString path)
    : m_path(std::move(path))
{
    m_block.reserve(BlockBytes + 64 * 1024);
}

GzipBlockWriter::~GzipBlockWriter()
{
    if (!m_shared || !m_shared->compressor.joinable())
        return;
    {
        std::lock_guard lock(m_shared->mutex);
        // Dropping the queue lets the thread finish after at most the block it is writing.
        m_shared->waiting.clear();
        m_shared->finished = true;
    }
    m_shared->changed.notify_all();
    m_shared->compressor.join();
}

bool GzipBlockWriter::open()
{
    m_shared = std::make_unique<Shared>(m_path);
    if (!m_shared->stream.open())
        return false;
    m_shared->compressor = std::thread([shared = m_shared.get()] { shared->run(); });
    return true;
}

bool GzipBlockWriter::handOn()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait(lock,
                           [this] { return m_shared->waiting.size() < Shared::MaximumWaiting || m_shared->failed; });
    if (m_shared->failed)
        return false;
    m_shared->waiting.push_back(std::move(m_block));
    lock.unlock();
    m_shared->changed.notify_all();
    // The moved-from string is replaced and given its capacity again. The extra 64 KiB leave room
    // for the append that carries a block past its limit.
    m_block = std::string();
    m_block.reserve(BlockBytes + 64 * 1024);
    return true;
}

bool GzipBlockWriter::blockAppended()
{
    if (!m_shared || !m_shared->compressor.joinable())
        return false;
    return qsizetype(m_block.size()) < BlockBytes || handOn();
}

bool GzipBlockWriter::close()
{
    if (!m_shared || !m_shared->compressor.joinable())
        return false;
    const bool handed = m_block.empty() || handOn();
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->finished = true;
    }
    m_shared->changed.notify_all();
    m_shared->compressor.join();
    // The stream belongs to the compressor until the join, so it is closed afterwards; from here
    // the failure flag can also be read without the lock.
    const bool closed = m_shared->stream.close();
    return handed && closed && !m_shared->failed;
}
