/*
 * Registers a sink with the log manager for the object's life and keeps each line's flag and text
 * in order of arrival. messages() flushes the manager, then filters the kept lines under the
 * sink's mutex; has() searches that result.
 */
#pragma once

#include "core/Log.h"
#include "core/ZKLogManager.h"

#include <QStringList>

#include <memory>
#include <mutex>

// Collects the messages logged while it lives, for tests that check what is logged.
class LogCapture
{
public:
    LogCapture() { ZKLogManager::instance().addSink(m_sink); }
    ~LogCapture() { ZKLogManager::instance().removeSink(m_sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages logged so far at `flag`.
    QStringList messages(int flag) const
    {
        // Flushed before the lock is taken: write() locks the same mutex, which is not recursive,
        // so a line delivered during the flush would block if it were held here.
        ZKLogManager::instance().flush();
        std::lock_guard lock(m_sink->mutex);
        QStringList found;
        for (const auto& [lineFlag, message] : m_sink->lines) {
            if (lineFlag == flag)
                found.append(message);
        }
        return found;
    }
    bool has(int flag, const QString& prefix) const
    {
        for (const QString& message : messages(flag)) {
            if (message.startsWith(prefix))
                return true;
        }
        return false;
    }

private:
    struct Sink : LogSink
    {
        void write(const LogLine& line) override
        {
            std::lock_guard lock(mutex);
            lines.append({line.flag, line.message});
        }
        std::mutex mutex;
        QList<std::pair<int, QString>> lines;
    };
    std::shared_ptr<Sink> m_sink = std::make_shared<Sink>();
};
