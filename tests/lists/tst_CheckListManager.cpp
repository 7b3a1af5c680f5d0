/*
 * Tests the manager that loads check lists (domains, top-level domains, first names) from a
 * folder, and the wrapping and JSON format of their files. Most tests write wrapped files into a
 * temporary folder, build a manager on it with a small built-in folder as fallback, and compare
 * its tables, the log and the files left on disk. Where saving matters, a second manager reads the
 * folder again, so the result comes from the file and not from memory. The last test uses the one
 * shared instance and checks that it waits for an installation running on another thread.
 */
#include "LogCapture.h"
#include "QtPrinters.h"
#include "TemporaryHome.h"
#include "core/DataAES256.h"
#include "core/FileSystem.h"
#include "lists/CheckListFile.h"
#include "lists/CheckListManager.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a test that cares
// about the difference has to check existence itself.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because the ASSERT macros need it. A failed assertion leaves only this function:
// the calling test goes on with the failure recorded.
void writeAll(const QString& path, const QByteArray& bytes)
{
    // Nothing else in the fixture creates the folders, so the first file written is what makes
    // "CheckList" exist.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// If wrapping fails the result is empty bytes, which a test then meets as an unreadable list file.
QByteArray wrapped(const QByteArray& json)
{
    return checklistfile::wrap(json).value_or(QByteArray());
}

QStringList errorsStartingWith(const LogCapture& log, const QString& prefix)
{
    QStringList found;
    for (const QString& message : log.messages(QVLog::Error)) {
        if (message.startsWith(prefix))
            found.append(message);
    }
    return found;
}

// A data root's "CheckList" folder and a folder standing for the application's own
// lists, in a home of their own (the local-file key takes its defaults).
class CheckListManagerTest : public ::testing::Test
{
protected:
    // Each built-in list holds one entry that no test puts in its own folder, so a table
    // containing "builtin" or "builtin.com" shows that the fallback served.
    CheckListManagerTest()
    {
        writeAll(builtIn(QStringLiteral("domains.qv")),
                 wrapped(R"({"builtin.com":{"Correction":"<null>","IsValid":true}})"));
        writeAll(builtIn(QStringLiteral("tlds.qv")), wrapped(R"(["builtin"])"));
        writeAll(builtIn(QStringLiteral("firstnames.qv")), wrapped(R"({"builtin":"1"})"));
    }
    // Only computes the path. A test that writes no file runs with this folder missing.
    QString folder() const { return m_dir.filePath(QStringLiteral("CheckList")); }
    QString file(const QString& name) const { return QDir(folder()).filePath(name); }
    // With the default empty name this is the path of the folder itself, as the manager's second
    // argument needs it.
    QString builtIn(const QString& name = {}) const
    {
        return QDir(m_dir.filePath(QStringLiteral("BuiltIn"))).filePath(name);
    }

    TemporaryHome m_home;
    QTemporaryDir m_dir;
};

TEST_F(CheckListManagerTest, WithoutAFolderEveryTableIsNoneAndNothingIsWritten)
{
    // The built-in files exist here, yet no table is filled from them: a missing folder is not
    // treated like an unreadable file.
    CheckListManager lists(folder(), builtIn());
    EXPECT_FALSE(lists.domains());
    EXPECT_FALSE(lists.extensions());
    EXPECT_FALSE(lists.firstNames());
    lists.addDomain(QStringLiteral("new.com"), true);
    // The result is an optional, so this checks that there is no verdict at all; a stored "false"
    // would fail it. The domain added to a table that is none is dropped.
    EXPECT_FALSE(lists.isValidDomain(QStringLiteral("new.com")));
    QString error;
    // Saving without a table counts as success, and must not create the folder as a side effect.
    EXPECT_TRUE(lists.saveDomains(&error));
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(CheckListManagerTest, EncipheredFilesLoadAndAddedDomainsSurviveASave)
{
    // The text "<null>" stands for no correction and is loaded as an empty string, as the reloaded
    // table below shows for gmail.com.
    writeAll(file(QStringLiteral("domains.qv")), wrapped(R"({"gmial.com":{"Correction":"gmail.com","IsValid":false},
                         "gmail.com":{"Correction":"<null>","IsValid":true}})"));
    writeAll(file(QStringLiteral("tlds.qv")), wrapped(R"(["com","fr"])"));
    {
        CheckListManager lists(folder(), builtIn());
        EXPECT_EQ(lists.domain(QStringLiteral("gmial.com")), (CheckListDomain{false, QStringLiteral("gmail.com")}));
        EXPECT_EQ(lists.isValidDomain(QStringLiteral("gmail.com")), true);
        EXPECT_EQ(lists.extensions(), (QSet<QString>{QStringLiteral("com"), QStringLiteral("fr")}));
        // The built-in folder does have a first names list: a missing file leaves the table none,
        // only an unreadable one is replaced.
        EXPECT_FALSE(lists.firstNames()); // no file
        // The analyses' road, and a correction of the caller's own.
        lists.addDomain(QStringLiteral("nowhere.fr"), false);
        // The bool overload above marks its entry as judged; this one stores the entry as given,
        // so gmal.com comes back without the mark.
        lists.addDomain(QStringLiteral("gmal.com"), CheckListDomain{false, QStringLiteral("gmail.com")});
        QString error;
        ASSERT_TRUE(lists.saveDomains(&error)) << qPrintable(error);
    }
    const std::optional<QByteArray> json = checklistfile::unwrap(readAll(file(QStringLiteral("domains.qv"))));
    ASSERT_TRUE(json);
    // Compares the literal text, so indentation, key order and the "Judged" member are all part of
    // what a change to the writer must keep.
    EXPECT_TRUE(json->contains("  \"nowhere.fr\" : {\n    \"Correction\" : \"<null>\",\n    \"IsValid\" : false,\n"
                               "    \"Judged\" : true\n  }"))
        << json->constData();

    const CheckListManager reloaded(folder(), builtIn());
    const CheckListDomains expected{{QStringLiteral("gmial.com"), {false, QStringLiteral("gmail.com")}},
                                    {QStringLiteral("gmail.com"), {true, {}}},
                                    {QStringLiteral("nowhere.fr"), {false, {}, true}},
                                    {QStringLiteral("gmal.com"), {false, QStringLiteral("gmail.com")}}};
    EXPECT_EQ(reloaded.domains(), expected);
}

// Verdicts written before the public suffix list decided the top-level domains: a domain
// condemned without a correction under a delegated top-level domain is asked about again
// (the analyses see no verdict); corrections, verdicts of today's rules and domains under
// no delegated top-level domain stand. A new answer replaces the old verdict for good.
TEST_F(CheckListManagerTest, VerdictsOfTheOldTopLevelListAreJudgedAgain)
{
    writeAll(file(QStringLiteral("domains.qv")), wrapped(R"({
        "firma.gmbh":{"Correction":"<null>","IsValid":false},
        "team.studio":{"Correction":"<null>","IsValid":false},
        "gmial.com":{"Correction":"gmail.com","IsValid":false},
        "dead.fr":{"Correction":"<null>","IsValid":false,"Judged":true},
        "nowhere.zz":{"Correction":"<null>","IsValid":false},
        "live.fr":{"Correction":"<null>","IsValid":true}})"));
    {
        CheckListManager lists(folder(), builtIn());
        // An empty verdict means "ask again". firma.gmbh, which is in the file, must look to the
        // caller just like unknown.fr, which is not.
        struct Case
        {
            const char* domain;
            std::optional<bool> verdict;
        };
        const Case cases[] = {
            {"firma.gmbh", std::nullopt}, {"team.studio", std::nullopt}, {"gmial.com", false},
            {"dead.fr", false},           {"nowhere.zz", false},         {"live.fr", true},
            {"unknown.fr", std::nullopt},
        };
        for (const Case& c : cases)
            EXPECT_EQ(lists.isValidDomain(QString::fromLatin1(c.domain)), c.verdict) << c.domain;
        // The analysis asks again and remembers today's answers.
        lists.addDomain(QStringLiteral("firma.gmbh"), true);
        // The answer is the same as the old verdict, but now carries the judged mark. Without it
        // the reloaded manager would again give no verdict for team.studio.
        lists.addDomain(QStringLiteral("team.studio"), false);
        QString error;
        ASSERT_TRUE(lists.saveDomains(&error)) << qPrintable(error);
    }
    const CheckListManager reloaded(folder(), builtIn());
    EXPECT_EQ(reloaded.isValidDomain(QStringLiteral("firma.gmbh")), true);
    EXPECT_EQ(reloaded.isValidDomain(QStringLiteral("team.studio")), false);
}

TEST_F(CheckListManagerTest, FirstNamesAreCutAsCompactText)
{
    struct Case
    {
        const char* text;
        QHash<QString, QString> names;
        QStringList logged;
    };
    // In the third text the piece "x" has no value and is logged, "1:9" is cut at its colon to
    // "1", and the second "anne" replaces the first, giving "1" instead of "2".
    const Case cases[] = {
        {R"({"anne":"2","paul":"1"})", {{"anne", "2"}, {"paul", "1"}}, {}},
        // Nothing is trimmed: the space stays in the name, and "paul" is not found.
        {R"({"anne":"2", "paul":"1"})", {{"anne", "2"}, {" paul", "1"}}, {}},
        {R"({"anne":"2","x","paul":"1:9","anne":"1"})", {{"anne", "1"}, {"paul", "1"}}, {"x"}},
        {"{}", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeAll(file(QStringLiteral("firstnames.qv")), wrapped(c.text));
        // Created before the manager, so that whatever loading logs is captured, and anew for each
        // case.
        LogCapture log;
        const CheckListManager lists(folder(), builtIn());
        EXPECT_EQ(lists.firstNames(), c.names);
        QStringList logged;
        // Cutting off the prefix leaves just the rejected piece. Cases with an empty list also
        // prove that good text logs nothing.
        for (const QString& line :
             errorsStartingWith(log, QStringLiteral("CheckList initFirstNames FAILED at line : ")))
            logged.append(line.mid(QStringLiteral("CheckList initFirstNames FAILED at line : ").size()));
        EXPECT_EQ(logged, c.logged);
    }
}

// A domains file that cannot be read is reported once and kept aside; the
// application's own list serves, and the file stays until a save replaces it.
TEST_F(CheckListManagerTest, AnUnreadableDomainsFileFallsBackToTheBuiltInListUntilAGoodSave)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        const char* report;
    };
    // Each case gets one stage further than the last: not deciphered, deciphered but not unzipped,
    // then unwrapped to JSON of the wrong shape or cut short. The last two share one report.
    const Case cases[] = {
        {"not enciphered", R"({"a.com":{}})", "CheckList initDomains FAILED (no data 1)"},
        {"not gzip", DataAES256::cryptData("plain text").value_or(QByteArray()),
         "CheckList initDomains FAILED (no data 2)"},
        {"a JSON array", wrapped(R"([{"a.com":{}}])"), "CheckList initDomains FAILED (not a JSON object)"},
        {"broken JSON", wrapped(R"({"a.com":{"IsValid":)"), "CheckList initDomains FAILED (not a JSON object)"},
    };
    const QString aside = file(QStringLiteral("domains.qv.unreadable"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the copy of the previous round, so that finding one below proves this round made
        // it.
        QFile::remove(aside);
        writeAll(file(QStringLiteral("domains.qv")), c.bytes);
        LogCapture log;
        {
            CheckListManager lists(folder(), builtIn());
            EXPECT_EQ(lists.domains(), (CheckListDomains{{QStringLiteral("builtin.com"), {true, {}}}}));
            // The first count rules out a second failure report of any kind, the next one checks
            // that the single report names the right stage.
            EXPECT_EQ(errorsStartingWith(log, QStringLiteral("CheckList initDomains FAILED")).size(), 1);
            EXPECT_EQ(errorsStartingWith(log, QString::fromLatin1(c.report)).size(), 1);
            EXPECT_EQ(readAll(file(QStringLiteral("domains.qv"))), c.bytes);
            EXPECT_EQ(readAll(aside), c.bytes);

            // The addition goes on top of the built-in list, so the save replaces the bad file
            // with both entries.
            lists.addDomain(QStringLiteral("added.fr"), true);
            QString error;
            ASSERT_TRUE(lists.saveDomains(&error)) << qPrintable(error);
        }
        const CheckListManager reloaded(folder(), builtIn());
        EXPECT_EQ(reloaded.domains(), (CheckListDomains{{QStringLiteral("builtin.com"), {true, {}}},
                                                        {QStringLiteral("added.fr"), {true, {}, true}}}));
        // The log has also covered the second manager: still one report means the saved file was
        // read without complaint. The copy set aside outlives the save.
        EXPECT_EQ(errorsStartingWith(log, QStringLiteral("CheckList initDomains FAILED")).size(), 1);
        EXPECT_EQ(readAll(aside), c.bytes);
    }
}

TEST_F(CheckListManagerTest, UnreadableTopLevelDomainsAndFirstNamesFallBackToTheBuiltInLists)
{
    // This one unwraps and parses well but is an object where an array is needed, while the first
    // names fail before any parsing.
    writeAll(file(QStringLiteral("tlds.qv")), wrapped(R"({"com":1})"));
    writeAll(file(QStringLiteral("firstnames.qv")), "not enciphered");
    LogCapture log;
    const CheckListManager lists(folder(), builtIn());
    EXPECT_EQ(lists.extensions(), QSet<QString>{QStringLiteral("builtin")});
    EXPECT_EQ(lists.firstNames(), (QHash<QString, QString>{{QStringLiteral("builtin"), QStringLiteral("1")}}));
    EXPECT_EQ(errorsStartingWith(log, QStringLiteral("CheckList initTlds FAILED (not a JSON array)")).size(), 1);
    EXPECT_EQ(errorsStartingWith(log, QStringLiteral("CheckList initFirstNames FAILED (no data)")).size(), 1);
    EXPECT_EQ(readAll(file(QStringLiteral("firstnames.qv.unreadable"))), "not enciphered");
}

// Two writers on one file, each used by two threads that add domains and save now and
// then: every domain reaches the file, whoever saved last.
TEST_F(CheckListManagerTest, ConcurrentWritersKeepEachOthersDomains)
{
    writeAll(file(QStringLiteral("domains.qv")), wrapped(R"({"first.com":{"Correction":"<null>","IsValid":true}})"));
    CheckListManager one(folder(), builtIn());
    CheckListManager two(folder(), builtIn());
    constexpr int Threads = 4;
    constexpr int PerThread = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // threads run. The rest is captured by reference and outlives them thanks to the joins
        // below.
        threads.emplace_back([&, t] {
            CheckListManager& lists = t % 2 == 0 ? one : two;
            for (int i = 0; i < PerThread; ++i) {
                const QString domain = QStringLiteral("t%1-%2.com").arg(t).arg(i);
                lists.addDomain(domain, i % 2 == 0);
                EXPECT_EQ(lists.isValidDomain(domain), i % 2 == 0);
                // Saves at 14, 29 and so on up to 149, the last index, so no thread ends with
                // unsaved domains. A PerThread that is not a multiple of 15 would break the count
                // below.
                if (i % 15 == 14)
                    lists.saveDomains();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const std::optional<CheckListDomains> saved = CheckListManager(folder(), builtIn()).domains();
    ASSERT_TRUE(saved);
    // 1 + 4 * 150 = 601 entries. This is also what catches a missing domain, since value() below
    // returns a default entry for an unknown key.
    EXPECT_EQ(saved->size(), 1 + Threads * PerThread);
    for (int t = 0; t < Threads; ++t) {
        for (int i = 0; i < PerThread; ++i)
            EXPECT_EQ(saved->value(QStringLiteral("t%1-%2.com").arg(t).arg(i)).isValid, i % 2 == 0);
    }
    EXPECT_TRUE(saved->contains(QStringLiteral("first.com")));
    // A save takes in what the other writer saved: the saver's own table then holds
    // every domain too.
    one.saveDomains();
    two.saveDomains();
    const std::optional<CheckListDomains> last = two.domains();
    EXPECT_EQ(last ? last->size() : 0, 1 + Threads * PerThread);
}

TEST_F(CheckListManagerTest, TheApplicationsOwnListsLoad)
{
    for (const QString& name :
         {QStringLiteral("domains"), QStringLiteral("tlds"), QStringLiteral("firstnames"), QStringLiteral("genders")}) {
        const QString source = QDir(CheckListManager::builtInLists()).filePath(name + QStringLiteral(".qv"));
        // Without this check a missing list would be copied as an empty file and the failure would
        // show up only later, as an unreadable list.
        ASSERT_TRUE(QFile::exists(source)) << qPrintable(name);
        writeAll(file(name + QStringLiteral(".qv")), readAll(source));
    }
    LogCapture log;
    const CheckListManager lists(folder());
    EXPECT_EQ(lists.domain(QStringLiteral("gmial.com")), (CheckListDomain{false, QStringLiteral("gmail.com")}));
    EXPECT_EQ(lists.isValidDomain(QStringLiteral("orange.fr")), true);
    const QSet<QString> tlds = lists.extensions().value_or(QSet<QString>());
    EXPECT_TRUE(tlds.contains(QStringLiteral("fr")) && tlds.contains(QStringLiteral("com"))) << tlds.size();
    const QHash<QString, QString> names = lists.firstNames().value_or(QHash<QString, QString>());
    EXPECT_EQ(names.value(QStringLiteral("marie")), QStringLiteral("2"));
    EXPECT_EQ(names.value(QStringLiteral("jean")), QStringLiteral("1"));
    EXPECT_EQ(names.value(QStringLiteral("hélène")), QStringLiteral("2"));
    EXPECT_TRUE(log.messages(QVLog::Error).isEmpty()) << qPrintable(log.messages(QVLog::Error).join(u"\n"));
    // The genders list is only checked to unwrap; its content is not looked at.
    EXPECT_TRUE(checklistfile::unwrap(readAll(file(QStringLiteral("genders.qv")))));
}

TEST(CheckListFile, DomainsJsonRoundTripsEveryCharacter)
{
    // Covers quotes and backslashes, control characters, accents, and characters such as U+1F600
    // that take two UTF-16 units and must come back as the same pair.
    const CheckListDomains domains{
        {QStringLiteral("plain.com"), {true, {}}},
        {QStringLiteral("quote\"back\\slash.com"), {false, QStringLiteral("tab\there/slash.com")}},
        {QString::fromUtf16(u"ctl\u0001\u001f\n\r\b\f.com"), {false, {}}},
        {QString::fromUtf16(u"\u00e9vry-\u00e7a.fr"), {true, QString::fromUtf16(u"\u4e2d\u6587.cn")}},
        {QString::fromUtf16(u"\U0001F600.example"), {false, QString::fromUtf16(u"x\U0001D11E.example")}},
    };
    const QByteArray json = checklistfile::domainsJson(domains);
    // Qt's own parser checks that the text is valid JSON, which a round trip through the project's
    // reader alone would not prove.
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.constData();
    EXPECT_EQ(checklistfile::domainsFromJson(json), domains);
    // The names in order, so that a file changes only where the table did.
    EXPECT_LT(json.indexOf("\"plain.com\""), json.indexOf("\"quote\\\"back"));
    EXPECT_TRUE(json.contains("\"ctl\\u0001\\u001f\\n\\r\\b\\f.com\"")) << json.constData();

    // An empty table must come back as an empty table, not as none.
    EXPECT_EQ(checklistfile::domainsFromJson(checklistfile::domainsJson({})), CheckListDomains());
    // A lone surrogate cannot be written as UTF-8: it becomes U+FFFD.
    const CheckListDomains lone{{QString(QChar(0xD800)) + QStringLiteral(".com"), {true, {}}}};
    // 0xD800 opens a surrogate pair but a dot follows, so the name read back differs from the one
    // stored.
    EXPECT_EQ(checklistfile::domainsFromJson(checklistfile::domainsJson(lone))->keys(),
              QStringList{QString::fromUtf16(u"\uFFFD.com")});
}

} // namespace

// The sign-in copies the built-in lists off the GUI thread: the one instance, asked for
// meanwhile, must read the folder once the copy ended, not an empty folder before it
// (which would leave the tables none for the whole session).
TEST_F(CheckListManagerTest, TheOneInstanceReadsTheFolderOnceItsInstallationEnded)
{
    const QString home = FileSystem::homeDirectory();
    // An empty home would turn the path below into one relative to the working directory, and the
    // test would delete and write there.
    ASSERT_FALSE(home.isEmpty());
    const QString installed =
        QDir(QDir(home).filePath(QStringLiteral("CheckList"))).filePath(QStringLiteral("firstnames.qv"));
    QFile::remove(installed);

    std::promise<void> copied;
    // Must come before the thread starts, or the instance could read the folder without knowing
    // that a copy is pending.
    CheckListManager::setInstallation(copied.get_future().share());
    // The async policy matters: a deferred call would run only at get(), after the copy, and the
    // test would prove nothing.
    auto firstNames = std::async(std::launch::async, [] { return CheckListManager::instance().firstNames(); });
    // Whatever the instance did meanwhile, the copy lands only now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    writeAll(installed, wrapped(R"({"installed":"2"})"));
    // Signalled only after the file is fully written, since the waiting instance may read it at
    // once.
    copied.set_value();

    const std::optional<QHash<QString, QString>> names = firstNames.get();
    ASSERT_TRUE(names);
    EXPECT_EQ(names->value(QStringLiteral("installed")), QStringLiteral("2"));
    // The installation is static state, so it is cleared to keep this test's future from reaching
    // later users.
    CheckListManager::setInstallation({});
}
