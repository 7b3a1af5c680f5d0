#pragma once

#include "ZKLogFileManager.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <memory>

// The log file being written in a Logs folder, rolled by age or size. Not thread-safe:
// the log manager uses it from its logging queue only.
//
// At the first write it reuses the newest log file when that is younger than the
// rolling period and smaller than the size limit; otherwise it begins a new file.
// Each new file is named by the file manager (" 2", " 3"… before the extension when
// the name is taken) and old log files are deleted: newest first, files are kept while
// there are at most maximumNumberOfLogFiles and their sizes stay within the quota.
class RollingLogFile
{
public:
    explicit RollingLogFile(ZKLogFileManager manager, qint64 maximumFileSize = ZKLogFileManager::DefaultMaximumFileSize,
                            int rollingFrequencySeconds = ZKLogFileManager::DefaultRollingFrequencySeconds);

    const ZKLogFileManager& manager() const { return m_manager; }

    // Appends the bytes, rolling first when the current file is too old or too big.
    bool write(const QByteArray& bytes);
    // Begins a new file now when the current one has reached its age.
    void rollIfDue();
    // When the current file reaches its age (invalid before the first write).
    QDateTime rollDeadline() const;
    // The path of the file being written (empty before the first write).
    QString currentFilePath() const { return m_file ? m_file->fileName() : QString(); }

    // Time of creation of a file as the file system knows it (modification time where
    // the file system keeps no birth time).
    static QDateTime creationTime(const QString& path);

private:
    bool ensureOpen();
    bool openExisting(const QString& path, const QDateTime& created);
    bool beginNewFile();
    void deleteOldFiles();
    bool isDue() const;

    ZKLogFileManager m_manager;
    qint64 m_maximumFileSize;
    int m_rollingFrequencySeconds;
    std::unique_ptr<QFile> m_file;
    QDateTime m_created;
    bool m_triedReuse = false;
};
