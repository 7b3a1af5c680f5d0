#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

class DispatchQueue;

// The account's ".routing" file: the JSON of the send history, sealed with the
// user's local key (AES-256-GCM, a fresh nonce per write) and written whole through a
// temporary file, readable by the owner only. Writes go to a serial queue of their own,
// in order, so that the caller (the main thread) never waits for the disk; a write of
// bytes equal to the last ones queued is skipped.
class RoutingProgressFile
{
public:
    enum class ReadResult
    {
        Read,
        Missing,
        Unreadable
    };

    explicit RoutingProgressFile(QString path);
    ~RoutingProgressFile();

    const QString& path() const { return m_path; }

    // The opened bytes. Unreadable: present but not sealed with this user's key (or
    // altered, or not readable at all).
    ReadResult read(QByteArray* plain) const;
    // Moves an unreadable file aside (".unreadable-<UTC time>" added to its name), so
    // that nothing is lost when a fresh history replaces it. The new name, or nothing.
    std::optional<QString> moveAside() const;

    // Queues a write of the bytes, unless they equal the last ones queued. A failed
    // write (logged) is retried by the next call, whatever its bytes.
    void write(const QByteArray& plain);
    // Returns once every queued write has ended.
    void waitForWrites();

private:
    void writeNow(const QByteArray& plain);

    QString m_path;
    std::mutex m_mutex;
    QByteArray m_lastQueued;
    std::unique_ptr<DispatchQueue> m_queue;
};
