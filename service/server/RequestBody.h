#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryFile;

// How many bytes of request bodies are held in memory across all connections, and the
// most they may hold. Shared by the connections of one server and the bodies they read,
// which give their bytes back when they go (whichever outlives the other).
class BodyBudget
{
public:
    explicit BodyBudget(qint64 limit)
        : m_limit(limit)
    {
    }

    // Takes `bytes` when they fit; false when they would pass the limit.
    bool take(qint64 bytes);
    void giveBack(qint64 bytes) { m_used -= bytes; }
    qint64 used() const { return m_used; }

private:
    qint64 m_limit;
    qint64 m_used = 0;
};

// A request's body as it arrives and after: held in memory when small (its bytes taken
// from a budget), or written to a temporary file, readable by its owner only and removed
// when the body goes, when large. Bodies are read by offset, so that a large one is
// never held whole.
class RequestBody
{
public:
    ~RequestBody();
    RequestBody(const RequestBody&) = delete;
    RequestBody& operator=(const RequestBody&) = delete;

    // A body of `size` bytes in memory, its bytes taken from `budget`; none when they
    // do not fit.
    static std::unique_ptr<RequestBody> inMemory(qint64 size, std::shared_ptr<BodyBudget> budget);
    // A body of `size` bytes in a new temporary file of `folder`; none when the file
    // cannot be made.
    static std::unique_ptr<RequestBody> inFile(qint64 size, const QString& folder);
    // An empty body.
    static std::unique_ptr<RequestBody> empty();

    // The announced size; the bytes that arrived so far.
    qint64 size() const { return m_size; }
    qint64 received() const { return m_received; }
    bool isComplete() const { return m_received == m_size; }
    // Adds arriving bytes (no more than the announced size); false when they cannot be
    // kept (the disk is full).
    bool append(const char* data, qint64 length);

    // `length` bytes from `offset`, fewer at the end; empty when they cannot be read.
    QByteArray read(qint64 offset, qint64 length) const;
    // The whole body: for the small bodies of JSON requests.
    QByteArray all() const { return read(0, m_size); }
    // Where `pattern` starts at or after `from`; -1 when nowhere. Searches a block at a
    // time: a large body is never read whole.
    qint64 indexOf(const QByteArray& pattern, qint64 from) const;

    // The folder's temporary body files, left behind by a service that stopped while
    // reading them: removed when a service opens the folder.
    static void removeLeftovers(const QString& folder);

private:
    RequestBody() = default;

    qint64 m_size = 0;
    qint64 m_received = 0;
    QByteArray m_memory;
    std::shared_ptr<BodyBudget> m_budget;
    std::unique_ptr<QTemporaryFile> m_file;
};
