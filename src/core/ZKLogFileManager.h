#pragma once

#include <QDateTime>
#include <QString>

// Names the daily log files and recognises them: "yyyyMMdd.log", the date in UTC.
class ZKLogFileManager
{
public:
    static constexpr qint64 DefaultMaximumFileSize = 104'857'600; // 100 MiB
    static constexpr int DefaultRollingFrequencySeconds = 86'400;
    static constexpr int DefaultMaximumNumberOfLogFiles = 10;
    static constexpr qint64 DefaultLogFilesDiskQuota = 20'971'520; // 20 MiB

    explicit ZKLogFileManager(QString logsDirectory);

    const QString& logsDirectory() const { return m_logsDirectory; }

    int maximumNumberOfLogFiles = DefaultMaximumNumberOfLogFiles;
    qint64 logFilesDiskQuota = DefaultLogFilesDiskQuota;

    // The file name for the current UTC date, e.g. "20261212.log".
    static QString newLogFileName();
    static QString newLogFileName(const QDateTime& now);
    // True for "yyyyMMdd.log" names only (a name, not a path).
    static bool isLogFile(const QString& fileName);
    // The date format of the two operations above.
    static QString logFileDateFormat() { return QStringLiteral("yyyyMMdd"); }

private:
    QString m_logsDirectory;
};
