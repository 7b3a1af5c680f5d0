/*
 * Appends bytes to one open log file and replaces it when it reaches its size or age. write()
 * first rolls a file that is due, then ensureOpen() opens one if none is open: the newest existing
 * file on the first try, a new one after that. Beginning a new file also prunes the old ones.
 * m_file and m_created are set and cleared together, and a null m_file means that nothing is open.
 */
#include "RollingLogFile.h"

#include "Clock.h"
#include "FilePath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// File times are coarse (a few milliseconds): on a tie the later name is the newer file.
bool isNewer(const QDateTime& created, const QString& path, const QDateTime& otherCreated, const QString& otherPath)
{
    return created != otherCreated ? created > otherCreated : path > otherPath;
}
} // namespace

RollingLogFile::RollingLogFile(ZKLogFileManager manager, qint64 maximumFileSize, int rollingFrequencySeconds)
    : m_manager(std::move(manager))
    , m_maximumFileSize(maximumFileSize)
    , m_rollingFrequencySeconds(rollingFrequencySeconds)
{
}

QDateTime RollingLogFile::creationTime(const QString& path)
{
    const QFileInfo info(path);
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.lastModified();
}

QDateTime RollingLogFile::rollDeadline() const
{
    return m_created.isValid() ? m_created.addSecs(m_rollingFrequencySeconds) : QDateTime();
}

bool RollingLogFile::isDue() const
{
    // With no file open nothing is due, and the invalid deadline is not compared. The size is
    // tested before a write, so a file may pass the limit by one write: with a limit of 1000, 50
    // bytes added to 990 make 1040, and the next write rolls.
    return m_file && (m_file->size() >= m_maximumFileSize || Clock::now() >= rollDeadline());
}

bool RollingLogFile::write(const QByteArray& bytes)
{
    if (isDue())
        beginNewFile();
    if (!ensureOpen())
        return false;
    // A partial write counts as a failure too.
    return m_file->write(bytes) == bytes.size();
}

void RollingLogFile::rollIfDue()
{
    if (isDue())
        beginNewFile();
}

bool RollingLogFile::ensureOpen()
{
    if (m_file)
        return true;
    if (!m_triedReuse) {
        // Set before the search, so reuse is tried once per object. If a later roll fails and
        // leaves no file open, the next write tries a new file again.
        m_triedReuse = true;
        QDir dir(m_manager.logsDirectory());
        QString newest;
        QDateTime newestCreated;
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (!ZKLogFileManager::isLogFile(name))
                continue;
            const QString path = dir.filePath(name);
            const QDateTime created = creationTime(path);
            if (newest.isEmpty() || isNewer(created, path, newestCreated, newest)) {
                newest = path;
                newestCreated = created;
            }
        }
        // With a period of 3600 s, a file created 3599 s ago is reused and one created 3600 s ago
        // is not.
        const bool young = newestCreated.isValid() && newestCreated.secsTo(Clock::now()) < m_rollingFrequencySeconds;
        if (!newest.isEmpty() && young && QFileInfo(newest).size() < m_maximumFileSize &&
            openExisting(newest, newestCreated))
            return true;
    }
    return beginNewFile();
}

bool RollingLogFile::openExisting(const QString& path, const QDateTime& created)
{
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: a line is in the file once write() returns.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    m_file = std::move(file);
    // The file's own creation time, not the present: a restart does not extend the file's period.
    m_created = created;
    return true;
}

bool RollingLogFile::beginNewFile()
{
    // Closed before the new file is tried, so after a failure nothing is open and the next write
    // tries again.
    m_file.reset();
    m_created = {};
    QDir dir(m_manager.logsDirectory());
    if (!FilePath::makePath(dir.absolutePath()))
        return false;

    const QString name = ZKLogFileManager::newLogFileName();
    const QString base = name.chopped(4); // without ".log"
    QString path = dir.filePath(name);
    // A taken "x.log" leads to "x 2.log", then "x 3.log".
    for (int attempt = 2; QFileInfo::exists(path); ++attempt)
        path = dir.filePath(QStringLiteral("%1 %2.log").arg(base).arg(attempt));

    // NewOnly makes the open fail if the path came to exist since the check, so another file's
    // content is not overwritten.
    auto file = std::make_unique<QFile>(path);
    // Logs tell what the user did and with whom: readable by the user only.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    m_file = std::move(file);
    m_created = Clock::now();
    // Runs after m_file is set, because pruning spares the file that currentFilePath() names.
    deleteOldFiles();
    return true;
}

void RollingLogFile::deleteOldFiles()
{
    // Zero or less turns off all pruning, the quota included.
    if (m_manager.maximumNumberOfLogFiles <= 0)
        return;
    struct Entry
    {
        QString path;
        QDateTime created;
        qint64 size;
    };
    QDir dir(m_manager.logsDirectory());
    std::vector<Entry> files;
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (!ZKLogFileManager::isLogFile(name))
            continue;
        const QString path = dir.filePath(name);
        files.push_back({path, creationTime(path), QFileInfo(path).size()});
    }
    std::sort(files.begin(), files.end(),
              [](const Entry& a, const Entry& b) { return isNewer(a.created, a.path, b.created, b.path); });

    const QString current = currentFilePath();
    qint64 total = 0;
    int kept = 0;
    for (const Entry& entry : files) {
        // The total also counts files that are removed, so once the quota is passed every older
        // file goes. With a quota of 100 and sizes 40, 50, 30 and 5, the totals are 40, 90, 120
        // and 125: the last two are removed, though the 5 would still have fitted.
        total += entry.size;
        const bool keep = kept < m_manager.maximumNumberOfLogFiles && total <= m_manager.logFilesDiskQuota;
        // The file being written is kept even beyond the limits, and takes up one of the places.
        if (keep || entry.path == current)
            ++kept;
        else
            QFile::remove(entry.path);
    }
}
