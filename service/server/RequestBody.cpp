#include "RequestBody.h"

#include <QDir>
#include <QTemporaryFile>

#include <unistd.h>

namespace {

constexpr char FilePrefix[] = "request-body-";
#if defined(TARVONEL_SMALL_FILE_PIECES)
// The fuzz build: blocks of a few dozen bytes, so that inputs of a few kilobytes have
// their delimiters cut across blocks, as large uploads do.
constexpr qint64 SearchBlockBytes = 37;
#else
constexpr qint64 SearchBlockBytes = 1024 * 1024;
#endif

} // namespace

bool BodyBudget::take(qint64 bytes)
{
    if (bytes > m_limit - m_used)
        return false;
    m_used += bytes;
    return true;
}

RequestBody::~RequestBody()
{
    if (m_budget)
        m_budget->giveBack(m_size);
}

std::unique_ptr<RequestBody> RequestBody::inMemory(qint64 size, std::shared_ptr<BodyBudget> budget)
{
    if (!budget->take(size))
        return nullptr;
    std::unique_ptr<RequestBody> body(new RequestBody);
    body->m_size = size;
    body->m_budget = std::move(budget);
    body->m_memory.reserve(size);
    return body;
}

std::unique_ptr<RequestBody> RequestBody::inFile(qint64 size, const QString& folder)
{
    // QTemporaryFile makes its file readable and writable by its owner only.
    auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QLatin1String(FilePrefix) + "XXXXXX"));
    if (!file->open())
        return nullptr;
    std::unique_ptr<RequestBody> body(new RequestBody);
    body->m_size = size;
    body->m_file = std::move(file);
    return body;
}

std::unique_ptr<RequestBody> RequestBody::empty()
{
    return std::unique_ptr<RequestBody>(new RequestBody);
}

bool RequestBody::append(const char* data, qint64 length)
{
    length = qMin(length, m_size - m_received);
    if (length <= 0)
        return true;
    if (m_file) {
        if (m_file->write(data, length) != length)
            return false;
    } else {
        m_memory.append(data, length);
    }
    m_received += length;
    return true;
}

QByteArray RequestBody::read(qint64 offset, qint64 length) const
{
    offset = qBound<qint64>(0, offset, m_received);
    length = qBound<qint64>(0, length, m_received - offset);
    if (!m_file)
        return m_memory.mid(offset, length);
    // Written through the file's buffer: what is still in it goes out first.
    if (!m_file->flush())
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_file->handle(), bytes.data() + done, size_t(length - done), off_t(offset + done));
        if (got <= 0)
            return {};
        done += got;
    }
    return bytes;
}

qint64 RequestBody::indexOf(const QByteArray& pattern, qint64 from) const
{
    if (!m_file) {
        const qsizetype found = m_memory.indexOf(pattern, from);
        return found;
    }
    // Blocks overlap by the pattern's length less one, so that a pattern across two
    // blocks is found.
    for (qint64 start = qMax<qint64>(0, from); start + pattern.size() <= m_received; start += SearchBlockBytes) {
        const QByteArray block = read(start, SearchBlockBytes + pattern.size() - 1);
        const qsizetype found = block.indexOf(pattern);
        if (found >= 0)
            return start + found;
    }
    return -1;
}

void RequestBody::removeLeftovers(const QString& folder)
{
    QDir directory(folder);
    for (const QString& name :
         directory.entryList({QLatin1String(FilePrefix) + u'*'}, QDir::Files | QDir::Hidden | QDir::System))
        directory.remove(name);
}
