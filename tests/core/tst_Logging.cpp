#include "QtPrinters.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/LogSecrets.h"
#include "core/RollingLogFile.h"
#include "core/ThreadName.h"
#include "core/ZKLogFileManager.h"
#include "core/ZKLogManager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <unistd.h>

namespace {

LogLine sampleLine(int flag, const QString& threadName, const QString& message)
{
    LogLine line;
    line.flag = flag;
    line.timestamp = QDateTime(QDate(2026, 12, 12), QTime(22, 5, 3, 117), QTimeZone::systemTimeZone());
    line.threadName = threadName;
    line.threadNumber = 771;
    line.function = QStringLiteral("static std::optional<UserSettings> SettingsManager::settings()");
    line.line = 48;
    line.message = message;
    return line;
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A sink that keeps the lines it receives.
struct CollectingSink : LogSink
{
    std::vector<LogLine> lines;
    void write(const LogLine& line) override { lines.push_back(line); }
};

} // namespace

TEST(LogLineFormat, BracketsDateLevelFunctionLineAndThread)
{
    struct Case
    {
        int flag;
        QString threadName;
        QString message;
        QString expected;
    };
    const Case cases[] = {
        {QVLog::Error,
         {},
         QStringLiteral("bad file"),
         QStringLiteral("[12-12-2026 22:05:03.117][ERROR]SettingsManager::settings[48][771] bad file\n")},
        {QVLog::Info, QStringLiteral("Task Queue : Events"), QStringLiteral("tick"),
         QStringLiteral("[12-12-2026 22:05:03.117][INFO]SettingsManager::settings[48][Task Queue : Events] tick\n")},
        {32,
         {},
         QStringLiteral("odd flag"),
         QStringLiteral("[12-12-2026 22:05:03.117][VERBOSE]SettingsManager::settings[48][771] odd flag\n")},
        {QVLog::Warn,
         {},
         QStringLiteral("two\nlines"),
         QStringLiteral("[12-12-2026 22:05:03.117][WARN]SettingsManager::settings[48][771] two\nlines\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZKLogManager::formatLogMessage(sampleLine(c.flag, c.threadName, c.message)), c.expected);
}

TEST(LogLineFormat, FunctionNamesLoseReturnTypeAndParameters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"void Foo::bar(int)", "Foo::bar"},
        {"static QString ns::Foo::baz(const QString&, std::map<int, int>)", "ns::Foo::baz"},
        {"std::vector<std::pair<int, int> > Foo::pairs() const", "Foo::pairs"},
        {"Foo::Foo()", "Foo::Foo"},
        {"Foo::run()::<lambda()>", "Foo::run"},
        {"int main(int, char**)", "main"},
    };
    for (const auto& [pretty, expected] : cases)
        EXPECT_EQ(ZKLogManager::qualifiedFunctionName(QString::fromUtf8(pretty)), QString::fromUtf8(expected))
            << pretty;
}

TEST(LogFileNames, OnlyDailyNamesAreLogFiles)
{
    EXPECT_EQ(ZKLogFileManager::newLogFileName(QDateTime(QDate(2026, 12, 12), QTime(23, 59), QTimeZone::utc())),
              QStringLiteral("20261212.log"));
    // Just after midnight in Paris is still the previous UTC day.
    EXPECT_EQ(ZKLogFileManager::newLogFileName(
                  QDateTime(QDate(2026, 12, 13), QTime(0, 30), QTimeZone(QByteArrayLiteral("Europe/Paris")))),
              QStringLiteral("20261212.log"));

    const std::pair<const char*, bool> names[] = {
        {"20261212.log", true},    {"20261212.txt", false},    {"app.20261212.log", false},
        {"2026-12-12.log", false}, {"20261212.log.gz", false}, {"notes.log", false},
        {"20261312.log", false},   {"20261212 2.log", false},  {"2026121.log", false},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(ZKLogFileManager::isLogFile(QString::fromUtf8(name)), expected) << name;
}

TEST(LogManager, LinesReachTheSinksInOrderWithTheirThread)
{
    auto sink = std::make_shared<CollectingSink>();
    ZKLogManager& manager = ZKLogManager::instance();
    manager.addSink(sink);
    QV_LOG_INFO("first %1", 1);
    std::thread([] {
        ThreadName::setCurrent(QStringLiteral("worker-7"));
        QV_LOG_DEBUG("from %1", QStringLiteral("worker"));
    }).join();
    QV_LOG_ERROR("last");
    manager.removeSink(sink); // waits for the queue

    ASSERT_EQ(sink->lines.size(), 3u);
    EXPECT_EQ(sink->lines[0].message, QStringLiteral("first 1"));
    EXPECT_EQ(sink->lines[1].threadName, QStringLiteral("worker-7"));
    EXPECT_EQ(sink->lines[2].flag, int(QVLog::Error));
    EXPECT_TRUE(sink->lines[2].function.contains(QStringLiteral("TestBody")));
}

TEST(LogManager, FileLoggerWritesTheDailyFileInTheLogsFolder)
{
    QTemporaryDir root;
    const QString logs = root.filePath(QStringLiteral("Logs"));
    ZKLogManager& manager = ZKLogManager::instance();
    manager.addFileLogger(logs);
    QV_LOG_WARN("[TEST] hello %1", QStringLiteral("file"));
    manager.flush();
    const QString path = manager.currentLogFilePath();
    manager.removeFileLogger();

    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(logs).absolutePath());
    EXPECT_EQ(QFileInfo(path).fileName(), ZKLogFileManager::newLogFileName());
    const QRegularExpression line(QStringLiteral(
        R"(^\[\d\d-\d\d-\d{4} \d\d:\d\d:\d\d\.\d{3}\]\[WARN\]LogManager_FileLogger\w+_Test::TestBody\[\d+\]\[\d+\] \[TEST\] hello file\n$)"));
    EXPECT_TRUE(line.match(readAll(path)).hasMatch()) << readAll(path).toStdString();
}

TEST(LogManagerDeathTest, ErrorLineIsOnDiskEvenWhenTheProcessEndsRightAfter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process runs this body again: it must find the parent's folder.
    const char* folderVariable = "TARVONEL_TEST_DEATH_LOGS";
    std::optional<QTemporaryDir> root;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        root.emplace();
        qputenv(folderVariable, root->filePath(QStringLiteral("Logs")).toUtf8());
    }
    const QString logs = qEnvironmentVariable(folderVariable);
    EXPECT_EXIT(
        {
            ZKLogManager::instance().addFileLogger(logs);
            QV_LOG_INFO("queued info");
            QV_LOG_ERROR("[TEST] fatal condition");
            ::_exit(3); // no destructors, no flushing
        },
        ::testing::ExitedWithCode(3), "");
    const QString content = readAll(QDir(logs).filePath(ZKLogFileManager::newLogFileName()));
    EXPECT_TRUE(content.contains(QStringLiteral("[ERROR]")));
    EXPECT_TRUE(content.contains(QStringLiteral("[TEST] fatal condition\n")));
    // Lines logged before the error are written before it.
    EXPECT_LT(content.indexOf(QStringLiteral("queued info")), content.indexOf(QStringLiteral("fatal condition")));
    qunsetenv(folderVariable);
}

TEST(LogSecrets, MasksSecretValuesAndKeepsTheRestOfTheLine)
{
    struct Case
    {
        const char* line;
        const char* secret; // must be gone
        const char* kept; // must stay
    };
    const Case cases[] = {
        {"Authorization: Basic cXVpbGxvbWVyNzpxdWlsbG9tZXI3", "cXVpbGxvbWVyNzpxdWlsbG9tZXI3", "Authorization: "},
        {"authorization=Digest username=\"ann\", response=\"6629fae4\"", "6629fae4", "authorization="},
        {"headers (\"Authorization\", \"Token t-81f2aa\") sent", "t-81f2aa", "sent"},
        {"Proxy-Authorization: Basic Zm9vOmJhcg==", "Zm9vOmJhcg==", "Proxy-Authorization"},
        {"curl -H 'Bearer eyJhbGciOi.x.y' done", "eyJhbGciOi", "done"},
        {"GET /pvw/external/folder?pvw_token=9f3c-77ab&aid=12", "9f3c-77ab", "&aid=12"},
        {"{\"token\":\"abc.def\",\"id\":4}", "abc.def", "\"id\":4"},
        {"Set-Cookie: JSESSIONID=s42; Path=/", "s42", "Path=/"},
        {"login password=hunter2 ok", "hunter2", " ok"},
        {"X-Api-Key: K-123", "K-123", "X-Api-Key"},
        {"[token:a1b2c3-aid:2|PVW] Trigger check", "a1b2c3", "Trigger check"},
    };
    for (const Case& c : cases) {
        const QString masked = LogSecrets::masked(QString::fromUtf8(c.line));
        EXPECT_FALSE(masked.contains(QString::fromUtf8(c.secret))) << c.line << " -> " << masked.toStdString();
        EXPECT_TRUE(masked.contains(LogSecrets::Mask)) << c.line;
        EXPECT_TRUE(masked.contains(QString::fromUtf8(c.kept))) << c.line << " -> " << masked.toStdString();
    }
    // Ordinary lines are left alone.
    for (const char* line :
         {"3 tokens left", "Missing authorization, retrying", "Cookies cleared", "Basic plan", "Basic settings panel"})
        EXPECT_EQ(LogSecrets::masked(QString::fromUtf8(line)), QString::fromUtf8(line));
}

TEST(LogSecrets, ARegisteredTokenIsMaskedWhateverSurroundsItUntilRemoved)
{
    const QString token = QStringLiteral("ZmFrZS1zZXNzaW9uLXRva2Vu");
    LogSecrets::add(token);
    LogSecrets::add(QStringLiteral("abc")); // too short to mask: ordinary text stays
    EXPECT_EQ(LogSecrets::masked(QStringLiteral("check ") + token + QStringLiteral("/v3 with abc")),
              QStringLiteral("check [hidden]/v3 with abc"));
    LogSecrets::remove(token);
    EXPECT_TRUE(LogSecrets::masked(QStringLiteral("check ") + token).contains(token));
}

TEST(LogManager, TheLogFileNeverHoldsASessionTokenNorAnAuthorizationValue)
{
    QTemporaryDir root;
    const QString token = QStringLiteral("c2Vzc2lvbi10b2tlbi03Nzk");
    LogSecrets::add(token);
    ZKLogManager& manager = ZKLogManager::instance();
    manager.addFileLogger(root.filePath(QStringLiteral("Logs")));
    QV_LOG_DEBUG("[token:%1|PVW] Trigger check", token);
    QV_LOG_VERBOSE("answer for %1", token);
    QV_LOG_ERROR("request failed, headers: Authorization: Basic %1", QStringLiteral("dXNlcjpzZWNyZXQ="));
    manager.flush();
    const QString content = readAll(manager.currentLogFilePath());
    manager.removeFileLogger();
    LogSecrets::remove(token);

    EXPECT_FALSE(content.contains(token)) << content.toStdString();
    EXPECT_FALSE(content.contains(QStringLiteral("dXNlcjpzZWNyZXQ="))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("|PVW] Trigger check"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("answer for [hidden]"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("Authorization: [hidden]"))) << content.toStdString();
}

// A sink that, like the console and the system log, takes information and above.
struct InfoAndAboveSink : CollectingSink
{
    int maximumFlag() const override { return QVLog::Info; }
};

TEST(LogManager, DebugAndVerboseLinesReachOnlyTheSinksThatAskForThem)
{
    auto everything = std::make_shared<CollectingSink>();
    auto infoAndAbove = std::make_shared<InfoAndAboveSink>();
    ZKLogManager& manager = ZKLogManager::instance();
    manager.addSink(everything);
    manager.addSink(infoAndAbove);
    QV_LOG_VERBOSE("v");
    QV_LOG_DEBUG("d");
    QV_LOG_INFO("i");
    QV_LOG_WARN("w");
    QV_LOG_ERROR("e");
    manager.removeSink(everything);
    manager.removeSink(infoAndAbove);

    auto messages = [](const CollectingSink& sink) {
        QStringList list;
        for (const LogLine& line : sink.lines)
            list.append(line.message);
        return list;
    };
    EXPECT_EQ(messages(*everything), QStringList({"v", "d", "i", "w", "e"}));
    EXPECT_EQ(messages(*infoAndAbove), QStringList({"i", "w", "e"}));
}

TEST(LogManager, TheConsoleLevelIsInformationUnlessAnotherIsNamed)
{
    const std::pair<const char*, int> cases[] = {
        {"", QVLog::Info},       {"debug", QVLog::Debug}, {"VERBOSE", QVLog::Verbose}, {"Warn", QVLog::Warn},
        {"error", QVLog::Error}, {"info", QVLog::Info},   {"everything", QVLog::Info}, {"8", QVLog::Info},
    };
    for (const auto& [setting, expected] : cases)
        EXPECT_EQ(ZKLogManager::consoleLevel(QString::fromUtf8(setting)), expected) << setting;
}

class RollingLogFileTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    QString logs() const { return m_dir.path(); }
    QStringList logNames() const { return QDir(logs()).entryList(QDir::Files, QDir::Name); }
    void makeFile(const QString& name, qint64 size)
    {
        QFile file(QDir(logs()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
        file.close();
        QThread::msleep(10); // distinct creation times (file times are coarse)
    }
};

TEST_F(RollingLogFileTest, RollsAtTheSizeLimitWithAnAttemptNumber)
{
    RollingLogFile file(ZKLogFileManager(logs()), /*maximumFileSize=*/10);
    ASSERT_TRUE(file.write("0123456789"));
    ASSERT_TRUE(file.write("abc"));
    ASSERT_TRUE(file.write("0123456789"));
    ASSERT_TRUE(file.write("def"));
    const QString base = ZKLogFileManager::newLogFileName().chopped(4);
    EXPECT_EQ(logNames(), (QStringList{base + QStringLiteral(" 2.log"), base + QStringLiteral(" 3.log"),
                                       base + QStringLiteral(".log")}));
    EXPECT_EQ(readAll(file.currentFilePath()), QStringLiteral("def"));
}

TEST_F(RollingLogFileTest, RollsWhenTheFileReachesItsAgeEvenWithoutLines)
{
    const Clock::ScopedClock clock(QDateTime::currentDateTimeUtc());
    RollingLogFile file(ZKLogFileManager(logs()), ZKLogFileManager::DefaultMaximumFileSize,
                        /*rollingFrequencySeconds=*/60);
    ASSERT_TRUE(file.write("one"));
    const QString first = file.currentFilePath();
    Clock::advance(59'000);
    file.rollIfDue();
    EXPECT_EQ(file.currentFilePath(), first);
    Clock::advance(1'000);
    file.rollIfDue();
    EXPECT_NE(file.currentFilePath(), first);
    EXPECT_EQ(readAll(first), QStringLiteral("one"));
}

TEST_F(RollingLogFileTest, ReusesTheNewestYoungSmallLogFile)
{
    makeFile(QStringLiteral("20200101.log"), 5);
    makeFile(QStringLiteral("20200102.log"), 5);
    RollingLogFile file{ZKLogFileManager(logs())};
    ASSERT_TRUE(file.write("more"));
    EXPECT_EQ(QFileInfo(file.currentFilePath()).fileName(), QStringLiteral("20200102.log"));
    EXPECT_EQ(QFileInfo(file.currentFilePath()).size(), 9);
}

TEST_F(RollingLogFileTest, KeepsTheNewestTenFilesWithinTheQuota)
{
    for (int day = 1; day <= 12; ++day)
        makeFile(QStringLiteral("202001%1.log").arg(day, 2, 10, QLatin1Char('0')), 100);
    makeFile(QStringLiteral("notes.txt"), 100);
    RollingLogFile file(ZKLogFileManager(logs()), /*maximumFileSize=*/50); // newest is too big to reuse
    ASSERT_TRUE(file.write("x"));
    QStringList expected;
    for (int day = 4; day <= 12; ++day) // nine old files and the new one
        expected << QStringLiteral("202001%1.log").arg(day, 2, 10, QLatin1Char('0'));
    expected << ZKLogFileManager::newLogFileName() << QStringLiteral("notes.txt");
    expected.sort();
    EXPECT_EQ(logNames(), expected);
}

TEST_F(RollingLogFileTest, DeletesOlderFilesBeyondTheDiskQuota)
{
    const qint64 sixMiB = 6 * 1024 * 1024;
    for (int day = 1; day <= 5; ++day)
        makeFile(QStringLiteral("202001%1.log").arg(day, 2, 10, QLatin1Char('0')), sixMiB);
    ZKLogFileManager manager(logs());
    RollingLogFile file(manager, /*maximumFileSize=*/sixMiB);
    ASSERT_TRUE(file.write("x"));
    // 3 × 6 MiB stay within 20 MiB with the new file; the two oldest go.
    QStringList expected{QStringLiteral("20200103.log"), QStringLiteral("20200104.log"), QStringLiteral("20200105.log"),
                         ZKLogFileManager::newLogFileName()};
    expected.sort();
    EXPECT_EQ(logNames(), expected);
}
