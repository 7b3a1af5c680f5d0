/*
 * Loads, saves and sets aside one sealed history file. A write passes from the caller's comparison
 * with m_lastQueued to the serial queue, where writeNow() seals and stores the bytes, while
 * reading and moving aside run on the caller's own thread. Both sides share m_lastQueued under
 * m_mutex.
 */
#include "RoutingProgressFile.h"

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/DispatchQueue.h"
#include "core/Log.h"
#include "storage/LocalSecretCipher.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Bytes sealed for the send history open for nothing else, and the reverse.
const QByteArray Purpose("Tarvonel send history v1");

} // namespace

RoutingProgressFile::RoutingProgressFile(QString path)
    : m_path(std::move(path))
    , m_queue(std::make_unique<DispatchQueue>(QStringLiteral("Routing Progress File")))
{
}

RoutingProgressFile::~RoutingProgressFile()
{
    // The queued blocks hold this, so they must end before the members they use are destroyed.
    waitForWrites();
}

RoutingProgressFile::ReadResult RoutingProgressFile::read(QByteArray* plain) const
{
    QFile file(m_path);
    // Missing is told apart from Unreadable because load() starts afresh on the first and moves
    // the file aside on the second.
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    const std::optional<QByteArray> opened = LocalSecretCipher::open(file.readAll(), Purpose);
    if (!opened)
        return ReadResult::Unreadable;
    *plain = *opened;
    return ReadResult::Read;
}

std::optional<QString> RoutingProgressFile::moveAside() const
{
    const QString aside =
        m_path + QStringLiteral(".unreadable-") + Clock::now().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    if (!QFile::rename(m_path, aside)) {
        QV_LOG_ERROR("[ROUTING_PROGRESS] Unable to move the unreadable routing progress file %1 aside", m_path);
        return std::nullopt;
    }
    QV_LOG_WARN("[ROUTING_PROGRESS] Unreadable routing progress file kept as %1", aside);
    return aside;
}

void RoutingProgressFile::write(const QByteArray& plain)
{
    {
        std::lock_guard lock(m_mutex);
        if (plain == m_lastQueued)
            return;
        m_lastQueued = plain;
    }
    m_queue->async([this, plain] { writeNow(plain); });
}

void RoutingProgressFile::waitForWrites()
{
    // The queue is serial, so this empty block runs only after the writes queued before it.
    m_queue->sync([] {});
}

void RoutingProgressFile::writeNow(const QByteArray& plain)
{
    const std::optional<QByteArray> sealed = LocalSecretCipher::seal(plain, Purpose);
    QString error;
    if (!sealed)
        QV_LOG_ERROR("[ROUTING_PROGRESS] Unable to encrypt data");
    else if (!AtomicFile::write(m_path, *sealed, &error))
        QV_LOG_ERROR("[ROUTING_PROGRESS] Unable to write routing progress file due to : %1", error);
    else
        return;
    // The next write goes to disk whatever it holds.
    std::lock_guard lock(m_mutex);
    // Otherwise a retry with the same bytes would equal m_lastQueued and be skipped.
    m_lastQueued.clear();
}
