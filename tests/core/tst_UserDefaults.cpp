// The user defaults a start writes go to the disk on a queue of their own: they are read
// at once, land in the file, give way to a value written since, and a refused write is
// told and not believed. Reads answer from memory, never waiting on the file.
#include "EventLoopWait.h"
#include "TemporaryHome.h"

#include "core/Language.h"
#include "core/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The value as the file holds it, read past the queue.
QVariant inTheFile(const QString& key)
{
    return QSettings(UserDefaults::filePath(), QSettings::IniFormat).value(key);
}

} // namespace

TEST(UserDefaultsWrites, QueuedValuesAreReadAtOnceAndLandInTheFile)
{
    TemporaryHome home;
    const struct
    {
        const char* name;
        QVariantMap queued;
        // Written at once after the queued values, before they land; none when null.
        QVariant writtenSince;
        QVariant stored;
    } cases[] = {
        {"queued alone",
         {{QStringLiteral("Feed"), QStringLiteral("https://a.example/feed.xml")}},
         {},
         QStringLiteral("https://a.example/feed.xml")},
        {"a value written since wins",
         {{QStringLiteral("Feed"), QStringLiteral("https://b.example/feed.xml")}},
         QStringLiteral("https://c.example/feed.xml"),
         QStringLiteral("https://c.example/feed.xml")},
        {"several keys at once",
         {{QStringLiteral("Feed"), QStringLiteral("https://d.example/")}, {"Days", 3}},
         {},
         QStringLiteral("https://d.example/")},
    };
    for (const auto& each : cases) {
        UserDefaults::setValuesLater(each.queued);
        for (auto value = each.queued.cbegin(); value != each.queued.cend(); ++value)
            EXPECT_EQ(UserDefaults::value(value.key()), value.value()) << each.name;
        if (!each.writtenSince.isNull()) {
            UserDefaults::setValue(QStringLiteral("Feed"), each.writtenSince);
            EXPECT_EQ(UserDefaults::value(QStringLiteral("Feed")), each.writtenSince) << each.name;
        }
        UserDefaults::finishWrites();
        EXPECT_EQ(inTheFile(QStringLiteral("Feed")).toString(), each.stored.toString()) << each.name;
        EXPECT_EQ(UserDefaults::value(QStringLiteral("Feed")).toString(), each.stored.toString()) << each.name;
    }
    EXPECT_EQ(inTheFile(QStringLiteral("Days")).toInt(), 3);
}

TEST(UserDefaultsWrites, ARefusedWriteIsToldAndNotBelieved)
{
    TemporaryHome home;
    // A file where the settings folder should be: nothing can be written below it.
    const QString folder = QFileInfo(UserDefaults::filePath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QString told;
    UserDefaults::setValuesLater({{QStringLiteral("Feed"), QStringLiteral("https://a.example/")}},
                                 [&told](const QString& failure) { told = failure; });
    UserDefaults::finishWrites();
    ASSERT_TRUE(waitUntil([&] { return !told.isEmpty(); }, 5000));
    EXPECT_TRUE(told.contains(UserDefaults::filePath())) << told.toStdString();
    EXPECT_FALSE(UserDefaults::value(QStringLiteral("Feed")).isValid());
}

namespace {

// Stands for a disk that does not answer: the settings file becomes a pipe nobody writes,
// whose opening for reading waits for a writer.
class SilentSettingsFile
{
public:
    explicit SilentSettingsFile(QString path)
        : m_path(std::move(path))
    {
        QFile::remove(m_path);
        m_made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
    }
    ~SilentSettingsFile() { QFile::remove(m_path); }
    bool made() const { return m_made; }
    // Lets a reader that waits on the pipe go on (it reads an empty file).
    void release() const
    {
        const int writer = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }

private:
    QString m_path;
    bool m_made = false;
};

} // namespace

TEST(UserDefaultsReads, AnswerFromMemoryWhileTheDiskDoesNotAnswer)
{
    TemporaryHome home;
    UserDefaults::setValue(QStringLiteral("Feed"), QStringLiteral("https://a.example/feed.xml"));
    UserDefaults::setValuesLater({{QStringLiteral("Days"), 3}});
    UserDefaults::finishWrites();
    UserDefaults::remove(QStringLiteral("Gone"));

    SilentSettingsFile silent(UserDefaults::filePath());
    ASSERT_TRUE(silent.made());
    const struct
    {
        const char* key;
        QVariant fallback;
        QString expected;
    } cases[] = {
        {"Feed", {}, QStringLiteral("https://a.example/feed.xml")},
        {"Days", {}, QStringLiteral("3")},
        {"Gone", QStringLiteral("fallback"), QStringLiteral("fallback")},
    };
    auto reads = std::async(std::launch::async, [&cases] {
        QStringList answers;
        for (const auto& each : cases)
            answers << UserDefaults::value(QString::fromLatin1(each.key), each.fallback).toString();
        return answers;
    });
    // Generous: the reads touch no file, so they answer at once on any machine.
    const bool answered = reads.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    while (reads.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        silent.release();
    EXPECT_TRUE(answered) << "a read waited on the settings file";
    const QStringList answers = reads.get();
    for (std::ptrdiff_t index = 0; index < std::ssize(cases); ++index)
        EXPECT_EQ(answers.value(index), cases[index].expected) << cases[index].key;
}

// The language chosen in the settings or the sign-in window: read back at once while the
// disk does not answer (the caller, the GUI thread, never waits on the file), then in the
// file once the writes have landed.
TEST(LanguageChoice, IsReadAtOnceAndLandsWithoutTheCallerWaitingOnTheDisk)
{
    TemporaryHome home;
    const QString key = QStringLiteral("AppleLanguages");
    UserDefaults::setValue(QStringLiteral("Feed"), QStringLiteral("https://a.example/feed.xml"));
    SilentSettingsFile silent(UserDefaults::filePath());
    ASSERT_TRUE(silent.made());

    auto chosen = std::async(std::launch::async, [] { Language::setLanguage(QStringLiteral("en")); });
    // Generous: the choice touches no file, so it returns at once on any machine.
    const bool returned = chosen.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    while (chosen.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        silent.release();
    EXPECT_TRUE(returned) << "the language choice waited on the settings file";
    EXPECT_EQ(UserDefaults::value(key).toStringList(), (QStringList{QStringLiteral("en"), QStringLiteral("fr")}));

    auto landed = std::async(std::launch::async, [] { UserDefaults::finishWrites(); });
    while (landed.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        silent.release();
    EXPECT_EQ(inTheFile(key).toStringList(), (QStringList{QStringLiteral("en"), QStringLiteral("fr")}));
}

// Whoever asked hears whether the choice reached the disk; a refused one is not believed.
TEST(LanguageChoice, TellsWhetherItWasStored)
{
    const struct
    {
        const char* name;
        bool blocked;
    } cases[] = {{"stored", false}, {"refused", true}};
    for (const auto& each : cases) {
        TemporaryHome home;
        if (each.blocked) {
            // A file where the settings folder should be: nothing can be written below it.
            const QString folder = QFileInfo(UserDefaults::filePath()).absolutePath();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        }
        std::optional<bool> told;
        Language::setLanguage(QStringLiteral("en"), [&told](bool stored) { told = stored; });
        ASSERT_TRUE(waitUntil([&] { return told.has_value(); }, 20000)) << each.name;
        EXPECT_EQ(*told, !each.blocked) << each.name;
        EXPECT_EQ(UserDefaults::value(QStringLiteral("AppleLanguages")).isValid(), !each.blocked) << each.name;
        if (!each.blocked) {
            EXPECT_EQ(inTheFile(QStringLiteral("AppleLanguages")).toStringList().value(0), QStringLiteral("en"));
        }
    }
}
