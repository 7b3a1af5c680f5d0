#pragma once

#include <QDateTime>
#include <QString>

#include <limits>
#include <memory>
#include <vector>

class DispatchQueue;
class RollingLogFile;

// One log line as the sinks receive it.
struct LogLine
{
    int flag = 0;
    QDateTime timestamp;
    QString threadName;
    quint64 threadNumber = 0;
    QString function; // the compiler's full function name
    unsigned line = 0;
    QString file;
    QString message;
};

// A destination of log lines. Sinks are called on the logging thread only, with the
// lines whose flag is at most their `maximumFlag`, secrets masked (see LogSecrets).
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line) = 0;
    virtual int maximumFlag() const { return std::numeric_limits<int>::max(); } // every level
};

// The shared log manager: installs the sinks (system log, coloured console, rolling
// file in the data root's Logs folder) and formats the lines of the file.
//
// Lines are written in order on the logging thread; an ERROR line is written before
// the logging statement returns.
class ZKLogManager
{
public:
    static ZKLogManager& instance();
    ~ZKLogManager();

    // System log, console, then the file logger. The file receives every level; the
    // system log and the console (standard error) information and above, or the level
    // that TARVONEL_CONSOLE_LOG names (see consoleLevel).
    void initializeLoggers();
    // The highest flag the system log and the console receive, for the value of
    // TARVONEL_CONSOLE_LOG: "error", "warn", "info", "debug" or "verbose" (any case);
    // anything else (unset included) gives information and above.
    static int consoleLevel(const QString& setting);
    // A new file sink in "<data root>/Logs" (or in `logsDirectory` when given), for every
    // line logged after the call; the logging thread makes it, unwaited for.
    // Without a data root no file sink is installed and the reason is logged.
    void addFileLogger(const QString& logsDirectory = {});
    void removeFileLogger();
    // The file being written by the file sink (empty when none or before the first line).
    QString currentLogFilePath() const;

    // For every line logged after the call, unwaited for as a file sink.
    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);

    // "[date][LEVEL]Function[line][thread] message\n"
    static QString formatLogMessage(const LogLine& line);
    static QString stringFromDate(const QDateTime& date);
    // "static QString SettingsManager::paths()" → "SettingsManager::paths".
    static QString qualifiedFunctionName(const QString& prettyFunction);

    void log(int flag, const char* file, const char* function, unsigned line, const QString& message);
    // Waits until every line logged so far has been written.
    void flush();

private:
    ZKLogManager();
    class FileSink;

    void closeSinks();

    std::unique_ptr<DispatchQueue> m_queue;
    std::vector<std::shared_ptr<LogSink>> m_sinks; // used on the logging queue only
    std::shared_ptr<FileSink> m_fileSink;
};
