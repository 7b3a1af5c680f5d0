#include "ZKLogManager.h"

#include "Clock.h"
#include "DispatchQueue.h"
#include "FileSystem.h"
#include "Log.h"
#include "LogSecrets.h"
#include "RollingLogFile.h"
#include "ThreadName.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/ansicolor_sink.h>
#include <spdlog/sinks/syslog_sink.h>

#include <QDir>

#include <cstdlib>

#include <syslog.h>

namespace {

spdlog::level::level_enum spdlogLevel(int flag)
{
    switch (flag) {
    case QVLog::Error:
        return spdlog::level::err;
    case QVLog::Warn:
        return spdlog::level::warn;
    case QVLog::Info:
        return spdlog::level::info;
    case QVLog::Debug:
        return spdlog::level::debug;
    default:
        return spdlog::level::trace;
    }
}

// Hands a line to one of spdlog's sinks, which write it in their own layout.
class SpdlogSink : public LogSink
{
public:
    SpdlogSink(std::shared_ptr<spdlog::sinks::sink> sink, int maximumFlag)
        : m_sink(std::move(sink))
        , m_maximumFlag(maximumFlag)
    {
    }

    int maximumFlag() const override { return m_maximumFlag; }

    void write(const LogLine& line) override
    {
        const QByteArray file = line.file.toUtf8();
        const QByteArray function = ZKLogManager::qualifiedFunctionName(line.function).toUtf8();
        const QByteArray message = line.message.toUtf8();
        spdlog::details::log_msg msg(spdlog::source_loc{file.constData(), int(line.line), function.constData()},
                                     "tarvonel", spdlogLevel(line.flag),
                                     spdlog::string_view_t(message.constData(), size_t(message.size())));
        msg.time = spdlog::log_clock::time_point(std::chrono::milliseconds(line.timestamp.toMSecsSinceEpoch()));
        msg.thread_id = size_t(line.threadNumber);
        m_sink->log(msg);
        if (line.flag == QVLog::Error)
            m_sink->flush();
    }

private:
    std::shared_ptr<spdlog::sinks::sink> m_sink;
    int m_maximumFlag;
};

std::shared_ptr<LogSink> makeConsoleSink(int maximumFlag)
{
    auto console = std::make_shared<spdlog::sinks::ansicolor_stderr_sink_st>(spdlog::color_mode::automatic);
    console->set_pattern("%Y-%m-%d %H:%M:%S.%e [%t] %^%l%$ %v");
    console->set_color(spdlog::level::err, console->red);
    console->set_color(spdlog::level::warn, "\033[38;5;208m"); // orange
    // Information keeps the terminal's own text colour, readable on dark and light themes.
    console->set_color(spdlog::level::info, console->reset);
    console->set_color(spdlog::level::debug, "\033[38;2;0;132;0m");
    console->set_color(spdlog::level::trace, console->blue);
    return std::make_shared<SpdlogSink>(console, maximumFlag);
}

std::shared_ptr<LogSink> makeSystemLogSink(int maximumFlag)
{
    auto system = std::make_shared<spdlog::sinks::syslog_sink_st>("tarvonel", LOG_PID, LOG_USER, true);
    system->set_pattern("%v");
    return std::make_shared<SpdlogSink>(system, maximumFlag);
}

} // namespace

// Writes formatted lines to the rolling file and rolls it when it reaches its age,
// even when nothing is logged.
class ZKLogManager::FileSink : public LogSink
{
public:
    FileSink(const QString& folder, DispatchQueue& queue)
        : m_file(ZKLogFileManager(folder))
        , m_queue(queue)
    {
    }
    ~FileSink() override { cancelRollTimer(); }

    void write(const LogLine& line) override
    {
        const QDateTime before = m_file.rollDeadline();
        m_file.write(ZKLogManager::formatLogMessage(line).toUtf8());
        if (m_file.rollDeadline() != before)
            scheduleRollTimer();
    }

    QString currentFilePath() const { return m_file.currentFilePath(); }

private:
    void scheduleRollTimer()
    {
        cancelRollTimer();
        const qint64 ms = std::max<qint64>(0, Clock::now().msecsTo(m_file.rollDeadline()));
        m_rollTimer = m_queue.scheduleTimer(std::chrono::milliseconds(ms), std::chrono::milliseconds(0),
                                            std::chrono::milliseconds(1000), [this] {
                                                m_rollTimer = 0;
                                                m_file.rollIfDue();
                                                if (m_file.rollDeadline().isValid())
                                                    scheduleRollTimer();
                                            });
    }
    void cancelRollTimer()
    {
        if (m_rollTimer)
            m_queue.cancelTimer(m_rollTimer);
        m_rollTimer = 0;
    }

    RollingLogFile m_file;
    DispatchQueue& m_queue;
    DispatchQueue::TimerId m_rollTimer = 0;
};

ZKLogManager& ZKLogManager::instance()
{
    // Never destroyed: a thread still at work as the process ends (a task of a session
    // left open) may log until the very end. Its sinks are closed at exit instead, once
    // the lines queued by then are written; later lines go nowhere.
    static ZKLogManager* const instance = [] {
        auto* made = new ZKLogManager;
        std::atexit([] { ZKLogManager::instance().closeSinks(); });
        return made;
    }();
    return *instance;
}

ZKLogManager::ZKLogManager()
    : m_queue(std::make_unique<DispatchQueue>(QStringLiteral("Logging")))
{
}

ZKLogManager::~ZKLogManager() = default;

void ZKLogManager::closeSinks()
{
    // Writes the lines still queued, then drops the sinks on their own thread.
    m_queue->sync([this] {
        m_fileSink.reset();
        m_sinks.clear();
    });
}

int ZKLogManager::consoleLevel(const QString& setting)
{
    for (const int flag : {QVLog::Error, QVLog::Warn, QVLog::Info, QVLog::Debug, QVLog::Verbose}) {
        if (setting.compare(QVLog::levelName(flag), Qt::CaseInsensitive) == 0)
            return flag;
    }
    return QVLog::Info;
}

void ZKLogManager::initializeLoggers()
{
    // Debug and verbose lines carry requests and answers: they stay in the user's own
    // file unless asked for on the console.
    const int level = consoleLevel(qEnvironmentVariable("TARVONEL_CONSOLE_LOG"));
    addSink(makeSystemLogSink(level));
    addSink(makeConsoleSink(level));
    addFileLogger();
}

void ZKLogManager::addFileLogger(const QString& logsDirectory)
{
    QString folder = logsDirectory;
    if (folder.isEmpty()) {
        const QString root = FileSystem::homeDirectory();
        if (root.isEmpty()) {
            QV_LOG_ERROR("[LOG] No data folder: logging to a file is off");
            return;
        }
        folder = QDir(root).filePath(QStringLiteral("Logs"));
    }
    // Not waited for: the queue is serial, so every line logged after this call reaches
    // the file, and a start does not wait for the logging thread's turn.
    m_queue->async([this, folder] {
        if (m_fileSink)
            std::erase(m_sinks, m_fileSink);
        m_fileSink = std::make_shared<FileSink>(folder, *m_queue);
        m_sinks.push_back(m_fileSink);
    });
}

void ZKLogManager::removeFileLogger()
{
    m_queue->sync([this] {
        if (m_fileSink)
            std::erase(m_sinks, m_fileSink);
        m_fileSink.reset();
    });
}

QString ZKLogManager::currentLogFilePath() const
{
    return m_queue->syncResult([this] { return m_fileSink ? m_fileSink->currentFilePath() : QString(); });
}

void ZKLogManager::addSink(std::shared_ptr<LogSink> sink)
{
    // Not waited for, as a file logger is not.
    m_queue->async([this, sink = std::move(sink)]() mutable { m_sinks.push_back(std::move(sink)); });
}

void ZKLogManager::removeSink(const std::shared_ptr<LogSink>& sink)
{
    m_queue->sync([this, &sink] { std::erase(m_sinks, sink); });
}

QString ZKLogManager::stringFromDate(const QDateTime& date)
{
    return date.toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss.zzz"));
}

QString ZKLogManager::qualifiedFunctionName(const QString& prettyFunction)
{
    // Drop the parameters (the first "(" outside template brackets) and the return type.
    int depth = 0;
    qsizetype end = prettyFunction.size();
    for (qsizetype i = 0; i < prettyFunction.size(); ++i) {
        const QChar c = prettyFunction.at(i);
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>'))
            --depth;
        else if (c == QLatin1Char('(') && depth <= 0 && i > 0) {
            end = i;
            break;
        }
    }
    const QString head = prettyFunction.left(end);
    depth = 0;
    for (qsizetype i = head.size() - 1; i >= 0; --i) {
        const QChar c = head.at(i);
        if (c == QLatin1Char('>'))
            ++depth;
        else if (c == QLatin1Char('<'))
            --depth;
        else if (c == QLatin1Char(' ') && depth == 0)
            return head.mid(i + 1);
    }
    return head;
}

QString ZKLogManager::formatLogMessage(const LogLine& line)
{
    const QString thread = line.threadName.isEmpty() ? QString::number(line.threadNumber) : line.threadName;
    return QStringLiteral("[%1][%2]%3[%4][%5] %6\n")
        .arg(stringFromDate(line.timestamp), QVLog::levelName(line.flag), qualifiedFunctionName(line.function),
             QString::number(line.line), thread, line.message);
}

void ZKLogManager::log(int flag, const char* file, const char* function, unsigned line, const QString& message)
{
    LogLine entry{flag,
                  QDateTime::currentDateTime(),
                  ThreadName::current(),
                  ThreadName::currentNumber(),
                  QString::fromUtf8(function),
                  line,
                  QString::fromUtf8(file),
                  message};
    auto deliver = [this, entry = std::move(entry)]() mutable {
        // Masked here, on the logging thread, once for every sink.
        entry.message = LogSecrets::masked(entry.message);
        for (const auto& sink : m_sinks) {
            if (entry.flag <= sink->maximumFlag())
                sink->write(entry);
        }
    };
    if (flag == QVLog::Error)
        m_queue->sync(deliver);
    else
        m_queue->async(std::move(deliver));
}

void ZKLogManager::flush()
{
    m_queue->sync([] {});
}
