#include "RecipientArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t BlockSize = std::size_t(2) << 20;
constexpr std::size_t PageSize = 4096;
// A recipient whose entries take more than this is made alone, so that one large
// recipient does not leave most of a block unused.
constexpr std::size_t LargestInBlock = BlockSize / 16;
// Loads from this size on get helpers.
constexpr qint64 HelpedLoad = 50'000;
// Blocks made ready ahead of the reader at most (what a load ending early leaves unused).
constexpr std::size_t BlocksAhead = 6;
// The room a recipient is first guessed to take, before the first block tells.
constexpr std::size_t GuessedRecipientSize = 128;

char* mapBlock()
{
    void* memory = mmap(nullptr, BlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<char*>(memory);
}

// One write to each page puts it in place; the pages are zero already.
void touchPages(char* memory)
{
    for (std::size_t offset = 0; offset < BlockSize; offset += PageSize)
        static_cast<volatile char*>(memory)[offset] = 0;
}

} // namespace

// Recipients from the start of the block onwards, their packed entries from the end
// backwards.
class RecipientArena::Block
{
public:
    explicit Block(char* memory)
        : m_memory(memory)
    {
    }
    ~Block()
    {
        for (std::size_t i = 0; i < m_count; ++i)
            std::launder(reinterpret_cast<BaseRecipientObject*>(m_memory + i * sizeof(BaseRecipientObject)))
                ->~BaseRecipientObject();
        munmap(m_memory, BlockSize);
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    bool fits(std::size_t bytes) const { return (m_count + 1) * sizeof(BaseRecipientObject) + bytes <= m_back; }
    char* takeBytes(std::size_t bytes)
    {
        m_back -= bytes;
        return m_memory + m_back;
    }
    void* nextPlace() const { return m_memory + m_count * sizeof(BaseRecipientObject); }
    void placed() { ++m_count; }
    std::size_t used() const { return m_count * sizeof(BaseRecipientObject) + (BlockSize - m_back); }

private:
    char* m_memory;
    std::size_t m_count = 0;
    std::size_t m_back = BlockSize;
};

// Helper threads that map blocks and write to their pages, as many ahead of the reader
// as it still needs, up to BlocksAhead.
class RecipientArena::Supply
{
public:
    Supply(int helpers, std::size_t needed)
        : m_needed(needed)
    {
        for (int i = 0; i < helpers; ++i)
            m_helpers.emplace_back([this] { run(); });
    }

    ~Supply()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& helper : m_helpers)
            helper.join();
        for (char* memory : m_ready)
            munmap(memory, BlockSize);
    }

    // The blocks the reader still needs, the one it is about to take included.
    void setNeeded(std::size_t needed)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_needed = needed;
        }
        m_wake.notify_all();
    }

    // A ready block, or null when none is ready nor being made.
    char* take()
    {
        std::unique_lock lock(m_mutex);
        m_needed = m_needed > 0 ? m_needed - 1 : 0;
        m_made.wait(lock, [this] { return !m_ready.empty() || m_making == 0; });
        char* memory = nullptr;
        if (!m_ready.empty()) {
            memory = m_ready.front();
            m_ready.pop_front();
        }
        lock.unlock();
        m_wake.notify_all();
        return memory;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || m_ready.size() + m_making < std::min(BlocksAhead, m_needed); });
            if (m_stop)
                return;
            ++m_making;
            lock.unlock();
            char* memory = mapBlock();
            if (memory)
                touchPages(memory);
            lock.lock();
            --m_making;
            if (memory)
                m_ready.push_back(memory);
            m_made.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_made;
    std::deque<char*> m_ready;
    std::size_t m_making = 0;
    std::size_t m_needed = 0;
    bool m_stop = false;
    std::vector<std::thread> m_helpers;
};

RecipientArena::RecipientArena(qint64 expectedRecipients)
    : m_expected(std::max<qint64>(expectedRecipients, 0))
{
    if (m_expected >= HelpedLoad) {
        const int helpers = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 3);
        m_supply = std::make_unique<Supply>(helpers, (std::size_t(m_expected) * GuessedRecipientSize + BlockSize - 1) /
                                                         BlockSize);
    }
}

RecipientArena::~RecipientArena() = default;

QByteArrayView RecipientArena::placeFor(QByteArrayView packed, std::shared_ptr<void>& block, void*& place)
{
    const auto bytes = std::size_t(packed.size());
    place = nullptr;
    if (bytes > LargestInBlock)
        return {};
    if (!m_block || !m_block->fits(bytes)) {
        if (m_block)
            m_used += m_block->used();
        char* memory = nullptr;
        if (m_supply) {
            // The blocks left to fill, from the room the recipients so far took.
            if (m_made > 0) {
                const double perRecipient = double(m_used) / double(m_made);
                const double left = double(std::max<qint64>(m_expected - m_made, 0)) * perRecipient;
                m_supply->setNeeded(std::size_t(left / double(BlockSize)) + 1);
            }
            memory = m_supply->take();
        }
        if (!memory)
            memory = mapBlock();
        m_block = memory ? std::make_shared<Block>(memory) : nullptr;
        if (!m_block)
            return {};
    }
    char* copy = m_block->takeBytes(bytes);
    if (bytes > 0)
        std::memcpy(copy, packed.data(), bytes);
    place = m_block->nextPlace();
    block = m_block;
    return QByteArrayView(copy, qsizetype(bytes));
}

void RecipientArena::placed()
{
    m_block->placed();
    ++m_made;
}
