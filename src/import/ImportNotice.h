#pragma once

#include "core/TaskNotification.h"

#include <QString>

#include <memory>

namespace addressrows {
struct Counts;
}

// The task notice of one import: begun at construction, named with its progress while
// the rows are read, ended exactly once (by end, or as a failure when the import leaves
// without it), so that the sign-out never waits for it.
class ImportNotice
{
public:
    // How often the progress is shown.
    enum class Pace
    {
        Percent, // when the whole percentage changes, and at the end
        Hundreds // every 100 rows, and at the end
    };

    // What is imported: the texts of the progress and of the end speak of it.
    enum class Entries
    {
        Contacts,
        BlacklistEntries
    };

    ImportNotice(const TaskNotificationFactory& notices, const QString& name, Pace pace,
                 Entries entries = Entries::Contacts);
    ~ImportNotice();
    ImportNotice(const ImportNotice&) = delete;
    ImportNotice& operator=(const ImportNotice&) = delete;

    // `done` rows of `total`, numbers in the interface's form; nothing is shown past
    // the total.
    void progress(qint64 done, qint64 total);
    // Kind 1 and the finished name on success, kind 3 on failure.
    void end(bool success);
    // The end of an import that read its source whole, told in words: the contacts
    // imported, the lines refused and the blank lines, then the first refused lines with
    // their numbers and reasons; a source of which no line could be taken ends as failed,
    // one that held no contact says so.
    void end(const addressrows::Counts& counts);

private:
    std::shared_ptr<TaskNotification> m_notice;
    Pace m_pace;
    Entries m_entries;
    bool m_ended = false;
};
