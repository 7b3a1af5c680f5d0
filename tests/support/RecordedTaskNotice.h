#pragma once

#include "core/TaskNotification.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

// The task notice as the task area would show it: what a task said of itself, kept for a
// test to read (the task may speak from a worker thread).
struct NoticeRecord
{
    std::mutex mutex;
    QStringList names;
    QList<int> kinds;
    QList<float> progress;
    std::optional<bool> ended;
};

class RecordedNotice : public TaskNotification
{
public:
    explicit RecordedNotice(std::shared_ptr<NoticeRecord> record)
        : m_record(std::move(record))
    {
    }
    void setName(const QString& name) override
    {
        std::lock_guard lock(m_record->mutex);
        m_record->names.append(name);
    }
    void didBegin() override {}
    void didProgress(float progress) override
    {
        std::lock_guard lock(m_record->mutex);
        m_record->progress.append(progress);
    }
    void didEndSuccessfully(bool success) override
    {
        std::lock_guard lock(m_record->mutex);
        m_record->ended = success;
    }
    void isProgressEnabled(bool) override {}
    void setKind(int kind) override
    {
        std::lock_guard lock(m_record->mutex);
        m_record->kinds.append(kind);
    }

private:
    std::shared_ptr<NoticeRecord> m_record;
};

// A factory of notices that all write into the one record.
inline TaskNotificationFactory recordedNotices(const std::shared_ptr<NoticeRecord>& record)
{
    return [record] { return std::make_shared<RecordedNotice>(record); };
}
