/*
 * Checks how the addresses of lists and recipients are judged: duplicates, syntax, dead domains,
 * bounces and blacklists. The fixtures point the domain check at a local DNS responder whose
 * answers are set per test. A run writes its verdict into the State of the contacts or rows, and
 * the tests compare it with states worked out in advance. Where a failed read is the subject,
 * bounce lists and blacklists are first filled, then damaged or lost. The resolver settings are
 * shared by the whole process, so they are set before a run and put back afterwards.
 */
#include "DamagedFile.h"
#include "ListTestSupport.h"
#include "LostDatabaseFile.h"
#include "SmallFileSystem.h"
#include "TestDnsResponder.h"
#include "lists/BlacklistImport.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistRepository.h"
#include "lists/CheckListFile.h"
#include "lists/CheckListManager.h"
#include "lists/DomainCheck.h"
#include "lists/ListsAnalyseList.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iostream>
#include <optional>

#include <thread>

using namespace listtest;
using namespace std::chrono_literals;
using Behaviour = TestDnsResponder::Behaviour;

namespace {

// Every test asks the responder of its own, with short question time-outs.
class AnalysisFixture : public ListFixture
{
protected:
    // The settings are static and would outlast the fixture if the destructor did not reset them.
    // m_dns is built before this body and destroyed after the destructor's body, so the check does
    // not point at a responder that is gone.
    AnalysisFixture()
    {
        DomainCheck::setResolverServer(m_dns.server());
        DomainCheck::setQuestionTimeout(200ms);
    }
    ~AnalysisFixture() override
    {
        DomainCheck::setResolverServer(QString());
        DomainCheck::setQuestionTimeout(5000ms);
    }
    // The 10 s limit for the whole check is far above the 200 ms for one question, so a silent
    // server is given up by the question's time-out and not by this deadline.
    static DomainCheck::Answer ask(const QString& domain)
    {
        return DomainCheck::hasMXOrA(domain, std::chrono::steady_clock::now() + 10s);
    }

    TestDnsResponder m_dns;
};

std::shared_ptr<ListContactEntity> contact(const QString& address)
{
    auto row = std::make_shared<ListContactEntity>();
    row->setEmail(address);
    return row;
}

TEST_F(AnalysisFixture, OnlyDefiniteNegativeAnswersCondemnADomain)
{
    struct Case
    {
        const char* domain;
        Behaviour behaviour;
        DomainCheck::Answer answer;
        int mxQuestions;
        int aQuestions;
    };
    // The A question follows when the MX answer is a definite no: a.net is then found, gone.net
    // and empty.net are not. A failing, refusing or silent server leaves the domain undecided
    // after that one MX question, without a second try and without asking for an address.
    const Case cases[] = {{"mx.net", Behaviour::MX, DomainCheck::Answer::Found, 1, 0},
                          {"a.net", Behaviour::OnlyA, DomainCheck::Answer::Found, 1, 1},
                          {"gone.net", Behaviour::NXDomain, DomainCheck::Answer::NotFound, 1, 1},
                          {"empty.net", Behaviour::NoData, DomainCheck::Answer::NotFound, 1, 1},
                          {"fail.net", Behaviour::ServFail, DomainCheck::Answer::Undecided, 1, 0},
                          {"refused.net", Behaviour::Refused, DomainCheck::Answer::Undecided, 1, 0},
                          {"slow.net", Behaviour::Silent, DomainCheck::Answer::Undecided, 1, 0}};
    for (const Case& c : cases) {
        const QString domain = QString::fromLatin1(c.domain);
        m_dns.set(domain, c.behaviour);
        EXPECT_EQ(ask(domain), c.answer) << c.domain;
        EXPECT_EQ(m_dns.questions(domain, QStringLiteral("MX")), c.mxQuestions) << c.domain;
        EXPECT_EQ(m_dns.questions(domain, QStringLiteral("A")), c.aQuestions) << c.domain;
    }
    EXPECT_EQ(ask(QString()), DomainCheck::Answer::NotFound);
    // Nobody listening: no answer, so nothing is decided.
    DomainCheck::setResolverServer(QStringLiteral("127.0.0.1:9"));
    // mx.net was found a moment ago, so this also shows that hasMXOrA does not answer from memory.
    EXPECT_EQ(ask(QStringLiteral("mx.net")), DomainCheck::Answer::Undecided);
}

TEST_F(AnalysisFixture, ListAnalysisCountsEachCauseWithOneQuestionPerDomain)
{
    const QStringList live{QStringLiteral("live0.net"), QStringLiteral("live1.net"), QStringLiteral("Alive.net")};
    const QStringList dead{QStringLiteral("dead.net"), QStringLiteral("nodata.net")};
    const QStringList undecided{QStringLiteral("slow.net"), QStringLiteral("fail.net")};
    // The well-known domains are not set here, so the run depends on the responder's default
    // answers for them: if those were bad, the resolver would be doubted and the dead domains not
    // condemned.
    m_dns.set(live[0], Behaviour::MX);
    m_dns.set(live[1], Behaviour::MX);
    m_dns.set(live[2], Behaviour::OnlyA);
    m_dns.set(dead[0], Behaviour::NXDomain);
    m_dns.set(dead[1], Behaviour::NoData);
    m_dns.set(undecided[0], Behaviour::Silent);
    m_dns.set(undecided[1], Behaviour::ServFail);
    const QStringList domains = live + dead + undecided + QStringList{QStringLiteral("host"), QStringLiteral("x.zz")};

    ListAnalysisGrid grid;
    MemoryDomainCheckList checkList;
    grid.checkList = &checkList;
    int duplicates = 0;
    int syntax = 0;
    int badDomains = 0;
    for (int i = 0; i < 5000; ++i) {
        const QString domain = domains.at(i % domains.size());
        // Rows 5, 102, 199 and so on get a double dot in the local part. That is a syntax fault
        // whatever the domain, so a dead domain behind it adds nothing to badDomains.
        if (i % 97 == 5) {
            grid.tableAllContent.append(contact(QStringLiteral("bad..%1@%2").arg(i).arg(domain)));
            ++syntax;
        } else if (i % 101 == 7) {
            // Seen before, in other case.
            const int earlier = i - 1 - ((i - 1) % 97 == 5 ? 1 : 0);
            grid.tableAllContent.append(
                contact(QStringLiteral("USER%1@%2").arg(earlier).arg(domains.at(earlier % domains.size()).toUpper())));
            // A repeat counts as a duplicate and nothing else: row 512 repeats user511@host, whose
            // domain is a syntax fault, yet it adds to duplicates alone.
            ++duplicates;
        } else {
            grid.tableAllContent.append(contact(QStringLiteral("user%1@%2").arg(i).arg(domain)));
            const QString lower = domain.toLower();
            // A domain without a dot is already a syntax fault.
            syntax += lower == QLatin1String("host");
            badDomains += dead.contains(lower) || lower == QLatin1String("x.zz");
        }
    }
    // Both lists share the same contact objects, and a rejected contact has to leave the two of
    // them.
    grid.tableContent = grid.tableAllContent;
    ListsAnalyseList analysis(grid);
    float last = -1;
    int finalReports = 0;
    analysis.setDelegate([&](int d, int s, int b, float progress) {
        if (progress == 2.0f) {
            ++finalReports;
            EXPECT_EQ(d, duplicates);
            EXPECT_EQ(s, syntax);
            EXPECT_EQ(b, badDomains);
        }
        last = progress;
    });
    analysis.analyseDuplicates(true, true, true);
    EXPECT_EQ(finalReports, 1);
    EXPECT_EQ(last, 2.0f);
    // The sum holds only if no contact is excluded for two causes at once.
    EXPECT_EQ(grid.contactsToExclude.size(), duplicates + syntax + badDomains);
    EXPECT_EQ(grid.tableAllContent.size(), 5000 - grid.contactsToExclude.size());
    EXPECT_EQ(grid.tableContent.size(), grid.tableAllContent.size());
    for (const auto& rejected : grid.contactsToExclude)
        EXPECT_GE(rejected->objectForKey(QStringLiteral("State")).toInt(), 1);

    // One question serves some 555 contacts, also when the answer is undecided: a silent or
    // failing server is not asked about the same domain again within a run.
    for (const QString& domain : live + dead + undecided)
        EXPECT_EQ(m_dns.questions(domain, QStringLiteral("MX")), 1) << domain.toStdString();
    // host fails the syntax check and x.zz has an unknown extension, so neither reaches the
    // resolver.
    EXPECT_EQ(m_dns.questions(QStringLiteral("host"), QStringLiteral("MX")), 0);
    EXPECT_EQ(m_dns.questions(QStringLiteral("x.zz"), QStringLiteral("MX")), 0);
    const QHash<QString, bool> cached = checkList.domains();
    EXPECT_EQ(cached.value(QStringLiteral("live0.net")), true);
    EXPECT_EQ(cached.value(QStringLiteral("alive.net")), true);
    // The default is the opposite of the expected value, so a missing entry fails the check
    // instead of passing for a dead domain.
    EXPECT_EQ(cached.value(QStringLiteral("dead.net"), true), false);
    EXPECT_EQ(cached.value(QStringLiteral("nodata.net"), true), false);
    EXPECT_EQ(cached.value(QStringLiteral("x.zz"), true), false);
    // Remembering an undecided domain would turn a passing fault of the server into a verdict for
    // later runs.
    EXPECT_FALSE(cached.contains(QStringLiteral("slow.net")));
    EXPECT_FALSE(cached.contains(QStringLiteral("fail.net")));
    EXPECT_EQ(checkList.saves(), 1);
}

TEST_F(AnalysisFixture, StoppingHalfWayKeepsTheQueuedContacts)
{
    // Longer than the 3 s allowed for the stop below: a worker waiting on a silent domain has to
    // be interrupted, as waiting for the question to time out would fail the time check.
    DomainCheck::setQuestionTimeout(5000ms);
    ListAnalysisGrid grid;
    MemoryDomainCheckList checkList;
    grid.checkList = &checkList;
    for (int i = 0; i < 200; ++i) {
        const QString domain = QStringLiteral("d%1.net").arg(i);
        m_dns.set(domain, i == 0 ? Behaviour::NXDomain : Behaviour::Silent);
        grid.tableAllContent.append(contact(QStringLiteral("u@%1").arg(domain)));
    }
    ListsAnalyseList analysis(grid);
    analysis.engine().setWorkers(2, 2);
    QElapsedTimer clock;
    std::thread runner([&] { analysis.analyseDuplicates(false, false, true); });
    // Waits until questions have gone out, so the stop meets a run in progress and not one that
    // has yet to start.
    while (m_dns.totalQuestions() < 3)
        std::this_thread::sleep_for(5ms);
    clock.start();
    analysis.setStopAnalyse(true);
    // The runner changes the grid and the check list until it ends, so they are read after the
    // join.
    runner.join();
    EXPECT_LT(clock.elapsed(), 3000);
    // At most the dead domain answered before the stop; every queued contact stays.
    EXPECT_LE(grid.contactsToExclude.size(), 1);
    EXPECT_GE(grid.tableAllContent.size(), 199);
    // d0.net may be remembered as dead, but a domain whose question was cut short must not pass
    // for a valid one.
    for (const auto& [domain, valid] : checkList.domains().asKeyValueRange())
        EXPECT_FALSE(valid) << domain.toStdString();
}

TEST_F(AnalysisFixture, RecipientsAnalysisRejectsBouncesBlacklistsAndKeepsRowsWithASend)
{
    m_dns.set(QStringLiteral("x.fr"), Behaviour::MX);
    m_dns.set(QStringLiteral("dead.fr"), Behaviour::NXDomain);
    // The bounce list and two blacklists of the campaign.
    auto write = [&](const QString& name, const QByteArray& content) {
        const QString path = m_home.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    };
    ASSERT_TRUE(BlacklistImport::importFileIntoBounceList(write(QStringLiteral("b.csv"), "b@x.fr\n"), kAccount, {}));
    const auto first = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("One"));
    const auto second = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Two"));
    ASSERT_TRUE(BlacklistImport::importFileIntoBlacklist(write(QStringLiteral("u.csv"), "u@x.fr\nboth@x.fr\n"),
                                                         first->getID(), kAccount,
                                                         BlacklistImport::Target::Unsubscribers, {}));
    ASSERT_TRUE(BlacklistImport::importFileIntoBlacklist(write(QStringLiteral("c.csv"), "c@x.fr\nboth@x.fr\n"),
                                                         second->getID(), kAccount, BlacklistImport::Target::Complaints,
                                                         {}));

    // send is null for a recipient not yet sent to, and state is the State the run must leave in
    // the row.
    struct Row
    {
        const char* local;
        const char* domain;
        const char* send;
        int state;
    };
    // State 0 keeps the row; 1 is a bounce, 2 a complaint, 3 an unsubscription, 5 a duplicate, 6 a
    // syntax fault and 7 a dead domain. One cause is stored: b is a bounce though row 0 has the
    // same address, both is an unsubscription, and the second "not valid" is a syntax fault, not a
    // duplicate. A row with a Send_ID is kept even when bounced or at a dead domain, yet it makes
    // a later twin a duplicate, as the two dup rows show.
    const Row table[] = {
        {"B", " X.fr ", "s1", 0},          {"b", "x.fr", nullptr, 1},    {"u", "x.fr", nullptr, 3},
        {"c", "x.fr", nullptr, 2},         {"both", "x.fr", nullptr, 3}, {"not valid", "x.fr", nullptr, 6},
        {"not valid", "x.fr", nullptr, 6}, {"ok", "x.fr", nullptr, 0},   {" OK", "X.FR ", nullptr, 5},
        {"dup", "x.fr", "s1", 0},          {"dup", "x.fr", nullptr, 5},  {"z", "dead.fr", nullptr, 7},
        {"w", "dead.fr", "s2", 0}};
    QList<QVariantMap> rows;
    for (const Row& r : table) {
        QVariantMap row{{QStringLiteral("LocalPart"), QString::fromLatin1(r.local)},
                        {QStringLiteral("Domain"), QString::fromLatin1(r.domain)},
                        {QStringLiteral("State"), 0}};
        if (r.send)
            row.insert(QStringLiteral("Send_ID"), QString::fromLatin1(r.send));
        rows.append(row);
    }
    // The pointers are taken after the last append, since growing the list could move the maps.
    // The analysis writes its results through them.
    QList<QVariantMap*> pointers;
    for (QVariantMap& row : rows)
        pointers.append(&row);
    MemoryDomainCheckList checkList;
    RecipientsAnalyseRecipients analysis(kAccount, {first->getID(), second->getID()}, checkList);
    int reports = 0;
    analysis.setDelegate([&](int bounces, int unsubscribes, int duplicates, int syntaxes, int domains, float progress) {
        if (progress != 2.0f)
            return;
        ++reports;
        EXPECT_EQ(bounces, 1);
        // These are u, c and both: complaints are reported together with unsubscribes.
        EXPECT_EQ(unsubscribes, 3);
        EXPECT_EQ(duplicates, 2);
        EXPECT_EQ(syntaxes, 2);
        EXPECT_EQ(domains, 1);
    });
    const QList<qsizetype> rejected = analysis.analyseNPAI(pointers, true, true, true, true, true);
    EXPECT_EQ(reports, 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows.at(i).value(QStringLiteral("State")).toInt(), table[i].state) << i;
        EXPECT_EQ(rejected.contains(i), table[i].state != 0) << i;
    }
    // Row 0 is kept and row 8 rejected, but both are cleaned in place: the trimmed lower-case text
    // replaces what was read.
    EXPECT_EQ(rows.at(0).value(QStringLiteral("LocalPart")).toString(), QStringLiteral("b"));
    EXPECT_EQ(rows.at(8).value(QStringLiteral("Domain")).toString(), QStringLiteral("x.fr"));

    // An empty run reports zeros once.
    RecipientsAnalyseRecipients empty(kAccount, {}, checkList);
    int finals = 0;
    // A closing report counts here if its five counts add up to zero, so a missing, repeated or
    // non-zero one would move finals away from 1.
    empty.setDelegate([&](int a, int b, int c, int d, int e, float progress) {
        finals += progress == 2.0f && a + b + c + d + e == 0;
    });
    EXPECT_TRUE(empty.analyseNPAI({}, true, true, true, true, true).isEmpty());
    EXPECT_EQ(finals, 1);
}

// The bounce list or a blacklist the analysis cannot read decides nothing: no recipient
// is rejected, the run says so, and it never passes for a run that found no one. A list
// whose check is off is not read. A full disk may still let the files be read: the run
// then rejects as usual, never keeps an unsubscriber silently.
TEST_F(AnalysisFixture, ABlockedListThatCannotBeReadDecidesNothing)
{
    // The first two break a database file itself; a full disk leaves the files whole but gives no
    // room to write beside them.
    enum class Fault
    {
        DamagedBounceList,
        DamagedBlacklist,
        FullDisk
    };
    const struct
    {
        const char* name;
        Fault fault;
        bool bounces;
        bool blacklists;
        bool unread; // the run must stop (false: it may, on a full disk, or must not)
    } cases[] = {
        {"damaged bounce list", Fault::DamagedBounceList, true, true, true},
        {"damaged blacklist", Fault::DamagedBlacklist, true, true, true},
        {"damaged bounce list, blacklists only", Fault::DamagedBounceList, false, true, false},
        {"damaged blacklist, bounces only", Fault::DamagedBlacklist, true, false, false},
        {"full disk", Fault::FullDisk, true, true, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new home per case keeps lists and damage from carrying over. It is declared before the
        // disk, so it is destroyed after it.
        TemporaryHome home;
        // The account's folder on a disk of its own for the full-disk case.
        const QString accountFolder = QFileInfo(FileSystem::pathForKind(DataKind::BounceList, kAccount)).path();
        std::optional<SmallFileSystem> disk;
        if (entry.fault == Fault::FullDisk) {
            // Mounted before the lists are created, so that their files land on the small disk.
            // Where mounting is not possible the case is skipped with its reason printed, and does
            // not fail.
            disk.emplace(4 * 1024 * 1024, accountFolder);
            if (!disk->mounted()) {
                std::cout << "full disk skipped: " << disk->reason().toStdString() << '\n';
                continue;
            }
        }
        const auto blacklist = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Left"));
        ASSERT_TRUE(blacklist);
        QString bouncePath;
        QString blacklistPath;
        {
            // The inner block destroys both repositories before their files are damaged; just the
            // paths leave it.
            BounceListRepository bounces(kAccount);
            ASSERT_TRUE(bounces.mergeBounceAddresses(
                [](const EntryTable::TextConsumer& take) { return take(QStringLiteral("b@x.fr")); }, nullptr, nullptr));
            bouncePath = bounces.databasePath();
            BlacklistRepository left(blacklist->getID(), kAccount);
            ASSERT_TRUE(left.mergeUnsubscriberAddresses(
                [](const EntryTable::TextConsumer& take) { return take(QStringLiteral("u@x.fr")); }, nullptr, nullptr));
            ASSERT_TRUE(left.mergeComplaintAddresses(
                [](const EntryTable::TextConsumer& take) { return take(QStringLiteral("c@x.fr")); }, nullptr, nullptr));
            blacklistPath = left.databasePath();
        }
        std::optional<DamagedFile> damaged;
        if (entry.fault == Fault::DamagedBounceList)
            damaged.emplace(bouncePath);
        else if (entry.fault == Fault::DamagedBlacklist)
            damaged.emplace(blacklistPath);
        // Filled after the lists are written, as the merges above need room.
        if (disk) {
            ASSERT_TRUE(disk->fill());
        }
        if (damaged) {
            ASSERT_TRUE(damaged->damaged());
        }

        QList<QVariantMap> rows;
        for (const char* local : {"b", "u", "c", "ok"})
            rows.append({{QStringLiteral("LocalPart"), QString::fromLatin1(local)},
                         {QStringLiteral("Domain"), QStringLiteral("x.fr")},
                         {QStringLiteral("State"), 0}});
        QList<QVariantMap*> pointers;
        for (QVariantMap& row : rows)
            pointers.append(&row);
        MemoryDomainCheckList checkList;
        RecipientsAnalyseRecipients analysis(kAccount, {blacklist->getID()}, checkList);
        int finals = 0;
        int found = -1;
        analysis.setDelegate([&](int b, int u, int d, int s, int dom, float progress) {
            if (progress == 2.0f) {
                ++finals;
                found = b + u + d + s + dom;
            }
        });
        const QList<qsizetype> rejected =
            analysis.analyseNPAI(pointers, entry.bounces, entry.blacklists, true, true, false);
        EXPECT_EQ(finals, 1);
        // On a full disk either outcome is allowed, so the flag is not checked there; the states
        // below must still agree with it.
        if (entry.unread) {
            EXPECT_TRUE(analysis.blockedListsUnread());
        } else if (entry.fault != Fault::FullDisk) {
            EXPECT_FALSE(analysis.blockedListsUnread());
        }
        QList<int> states;
        for (const QVariantMap& row : std::as_const(rows))
            states.append(row.value(QStringLiteral("State")).toInt());
        // One unread list cancels the whole verdict: with a damaged blacklist, even b, found in
        // the readable bounce list, keeps State 0.
        if (analysis.blockedListsUnread()) {
            EXPECT_TRUE(rejected.isEmpty());
            EXPECT_EQ(states, QList<int>({0, 0, 0, 0}));
            EXPECT_EQ(found, 0);
            continue;
        }
        // With both checks on, the states are 1, 3, 2, 0 and three rows are rejected. Blacklists
        // alone give 0, 3, 2, 0 and two rejected rows, bounces alone 1, 0, 0, 0 and one.
        const QList<int> expected{entry.bounces ? 1 : 0, entry.blacklists ? 3 : 0, entry.blacklists ? 2 : 0, 0};
        EXPECT_EQ(states, expected);
        EXPECT_EQ(rejected.size(), int(entry.bounces) + 2 * int(entry.blacklists));
    }
}

// A bounce list or blacklist whose metadata counts addresses and whose file is gone,
// emptied or without its tables cannot be read: it blocks the analysis as a damaged one
// does, and no empty file is made in its place.
TEST_F(AnalysisFixture, ABlockedListWhoseFileWasLostDecidesNothing)
{
    using lostdatabasefile::Loss;
    // Three kinds of loss for two kinds of list make six runs. One list is lost at a time, and the
    // other stays readable.
    for (const Loss loss : {Loss::Removed, Loss::Emptied, Loss::TablesDropped}) {
        for (const bool bounceList : {true, false}) {
            SCOPED_TRACE(std::string(lostdatabasefile::name(loss)) + (bounceList ? ", bounce list" : ", blacklist"));
            TemporaryHome home;
            const auto blacklist = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Left"));
            ASSERT_TRUE(blacklist);
            QString lost;
            {
                BounceListRepository bounces(kAccount);
                ASSERT_TRUE(bounces.mergeBounceAddresses(
                    [](const EntryTable::TextConsumer& take) { return take(QStringLiteral("b@x.fr")); }, nullptr,
                    nullptr));
                BounceListMetadata bounceMetadata(kAccount);
                // The stored count is what sets a lost file apart from a list that was never
                // filled, so it has to be written before the file is lost.
                ASSERT_TRUE(BlacklistImport::storeCounts(bounceMetadata, bounces, kAccount));
                BlacklistRepository left(blacklist->getID(), kAccount);
                ASSERT_TRUE(left.mergeUnsubscriberAddresses(
                    [](const EntryTable::TextConsumer& take) { return take(QStringLiteral("u@x.fr")); }, nullptr,
                    nullptr));
                ASSERT_TRUE(BlacklistImport::storeCounts(*blacklist, left, kAccount));
                lost = bounceList ? bounces.databasePath() : left.databasePath();
            }
            ASSERT_TRUE(lostdatabasefile::lose(lost, loss));

            QList<QVariantMap> rows;
            for (const char* local : {"b", "u", "ok"})
                rows.append({{QStringLiteral("LocalPart"), QString::fromLatin1(local)},
                             {QStringLiteral("Domain"), QStringLiteral("x.fr")},
                             {QStringLiteral("State"), 0}});
            QList<QVariantMap*> pointers;
            for (QVariantMap& row : rows)
                pointers.append(&row);
            MemoryDomainCheckList checkList;
            RecipientsAnalyseRecipients analysis(kAccount, {blacklist->getID()}, checkList);
            const QList<qsizetype> rejected = analysis.analyseNPAI(pointers, true, true, true, true, false);
            EXPECT_TRUE(analysis.blockedListsUnread());
            EXPECT_TRUE(rejected.isEmpty());
            for (const QVariantMap& row : std::as_const(rows))
                EXPECT_EQ(row.value(QStringLiteral("State")).toInt(), 0);
            // SQLite by default creates a missing file when it opens it, which would make the lost
            // list look like an empty one. The removed file must therefore still be absent, while
            // the two other losses leave a file in place.
            EXPECT_EQ(QFileInfo::exists(lost), loss != Loss::Removed);
        }
    }
}

// Enough rows for several workers, each reading its own stretch and keeping its own
// share of the addresses: the first row of an address is kept wherever its twins fall,
// whatever the case, and rows sent to are never rejected.
TEST_F(AnalysisFixture, SeveralWorkersKeepTheFirstRowOfEachAddress)
{
    constexpr int rows = 90'000;
    QList<QVariantMap> maps;
    maps.reserve(rows);
    QList<int> expected;
    QSet<QString> seen;
    for (int i = 0; i < rows; ++i) {
        // Each address comes back three times, far apart; one row in 11 was sent to, one
        // in 1,000 is badly written.
        const int address = i % 30'000;
        const bool sent = i % 11 == 4;
        const bool bad = i % 1000 == 999;
        // A badly written local part carries the row number, so no two are alike and none can be
        // taken for a repeat.
        const QString local = bad ? QStringLiteral("bad..%1").arg(i)
                                  : (i % 2 ? QStringLiteral("User%1") : QStringLiteral("user%1")).arg(address);
        QVariantMap row{{QStringLiteral("LocalPart"), local},
                        {QStringLiteral("Domain"), QStringLiteral("x.fr")},
                        {QStringLiteral("State"), 0}};
        if (sent)
            row.insert(QStringLiteral("Send_ID"), QStringLiteral("s1"));
        maps.append(row);
        const QString lower = local.toLower() + QStringLiteral("@x.fr");
        const bool repeated = seen.contains(lower);
        seen.insert(lower);
        // A send outranks a fault, and a fault outranks a repeat. For address 1, row 1 is kept as
        // the first, row 30001 because it was sent to (30001 % 11 = 4), and row 60001 is rejected
        // with 5. Row 5999 is badly written but was sent to, so it stays at 0.
        expected.append(sent ? 0 : bad ? 6 : repeated ? 5 : 0);
    }
    QList<QVariantMap*> pointers;
    for (QVariantMap& row : maps)
        pointers.append(&row);
    MemoryDomainCheckList checkList;
    // Drives the engine directly, in its mode for recipients, with the duplicate and syntax checks
    // turned on.
    AddressAnalysis analysis(AddressAnalysis::Mode::Recipients, checkList);
    analysis.setWorkers(4, 1);
    AddressAnalysis::Checks checks;
    checks.duplicates = checks.syntax = true;
    const QList<qsizetype> rejected = analysis.run(pointers, checks, {});
    int mismatches = 0;
    for (int i = 0; i < rows; ++i)
        mismatches += maps.at(i).value(QStringLiteral("State")).toInt() != expected.at(i);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(rejected.size(), std::count_if(expected.cbegin(), expected.cend(), [](int state) { return state != 0; }));
    // Whatever order the workers finish in, their rejected rows must be joined back in row order.
    EXPECT_TRUE(std::is_sorted(rejected.cbegin(), rejected.cend()));
    EXPECT_EQ(analysis.counts().syntax, std::count(expected.cbegin(), expected.cend(), 6));
    EXPECT_EQ(analysis.counts().duplicates, std::count(expected.cbegin(), expected.cend(), 5));
}

// Whether the domain check can be believed: the resolver is first asked about domains
// that certainly have mail servers.
class DomainCheckTrust : public AnalysisFixture
{
protected:
    // Holds copies of what a run leaves, because the grid, the check list and the analysis end
    // with analyse().
    struct Outcome
    {
        QStringList excluded; // addresses, in order of rejection
        QStringList kept;
        AddressAnalysis::ResolverDoubt doubt = AddressAnalysis::ResolverDoubt::None;
        AddressAnalysis::Counts counts;
        QHash<QString, bool> remembered;
    };
    // Runs the domain check alone on a fresh check list, so an answer from an earlier call cannot
    // spare a question. Being static, it reaches the responder through the process-wide resolver
    // setting and not through m_dns.
    static Outcome analyse(const QStringList& addresses)
    {
        ListAnalysisGrid grid;
        MemoryDomainCheckList checkList;
        grid.checkList = &checkList;
        for (const QString& address : addresses)
            grid.tableAllContent.append(contact(address));
        grid.tableContent = grid.tableAllContent;
        ListsAnalyseList analysis(grid);
        analysis.analyseDuplicates(false, false, true);
        Outcome outcome;
        for (const auto& row : grid.contactsToExclude)
            outcome.excluded.append(row->email());
        for (const auto& row : grid.tableAllContent)
            outcome.kept.append(row->email());
        outcome.doubt = analysis.engine().resolverDoubt();
        outcome.counts = analysis.engine().counts();
        outcome.remembered = checkList.domains();
        return outcome;
    }
};

TEST_F(DomainCheckTrust, AResolverThatKnowsNoDomainCondemnsNobody)
{
    m_dns.answerNXDomainForEverything();
    const QStringList addresses{QStringLiteral("ann@example.net"), QStringLiteral("bob@example.net"),
                                QStringLiteral("carl@gmial.com"), QStringLiteral("dan@shop.net"),
                                QStringLiteral("eve@nowhere.zz")};
    const Outcome outcome = analyse(addresses);
    EXPECT_EQ(outcome.doubt, AddressAnalysis::ResolverDoubt::DeniesKnownDomains);
    // Only the extension no list knows decides anything; the resolver decides nothing.
    EXPECT_EQ(outcome.excluded, QStringList{QStringLiteral("eve@nowhere.zz")});
    EXPECT_EQ(outcome.kept.size(), 4);
    EXPECT_EQ(outcome.counts.domains, 1);
    // The denials for example.net, gmial.com and shop.net are left out; if they were remembered, a
    // later run with a working resolver could still hold them against their contacts.
    EXPECT_EQ(outcome.remembered, (QHash<QString, bool>{{QStringLiteral("nowhere.zz"), false}}));
}

TEST_F(DomainCheckTrust, TheWellKnownDomainsDecideWhetherTheResolverIsBelieved)
{
    struct Case
    {
        const char* what;
        Behaviour wellKnown;
        AddressAnalysis::ResolverDoubt doubt;
        bool deadIsExcluded;
    };
    // A mail server or a plain address record is enough for the resolver to be believed. A
    // definite no about domains known to exist is one doubt, a failure or silence another. The
    // effect is the same for both: nobody is rejected and nothing is remembered.
    const Case cases[] = {
        {"they have mail servers", Behaviour::MX, AddressAnalysis::ResolverDoubt::None, true},
        {"they have an address only", Behaviour::OnlyA, AddressAnalysis::ResolverDoubt::None, true},
        {"they do not exist", Behaviour::NXDomain, AddressAnalysis::ResolverDoubt::DeniesKnownDomains, false},
        {"they have no record", Behaviour::NoData, AddressAnalysis::ResolverDoubt::DeniesKnownDomains, false},
        {"the server fails", Behaviour::ServFail, AddressAnalysis::ResolverDoubt::NoAnswer, false},
        {"the server refuses", Behaviour::Refused, AddressAnalysis::ResolverDoubt::NoAnswer, false},
        {"the server is silent", Behaviour::Silent, AddressAnalysis::ResolverDoubt::NoAnswer, false},
    };
    // These two answers stay the same through the cases, while those for the well-known domains
    // are set anew, so the verdict on dead.net depends on the well-known ones.
    m_dns.set(QStringLiteral("live.net"), Behaviour::MX);
    m_dns.set(QStringLiteral("dead.net"), Behaviour::NXDomain);
    for (const Case& c : cases) {
        for (const QString& domain : DomainCheck::wellKnownDomains())
            m_dns.set(domain, c.wellKnown);
        const Outcome outcome =
            analyse({QStringLiteral("a@live.net"), QStringLiteral("b@dead.net"), QStringLiteral("c@dead.net")});
        EXPECT_EQ(outcome.doubt, c.doubt) << c.what;
        // Two contacts share dead.net, so a believed run excludes 2 contacts but counts 1 domain
        // name.
        EXPECT_EQ(outcome.excluded.size(), c.deadIsExcluded ? 2 : 0) << c.what;
        EXPECT_EQ(outcome.counts.domainNames, c.deadIsExcluded ? 1 : 0) << c.what;
        // Only a believed answer is remembered.
        EXPECT_EQ(outcome.remembered.contains(QStringLiteral("dead.net")), c.deadIsExcluded) << c.what;
        EXPECT_EQ(outcome.remembered.contains(QStringLiteral("live.net")), c.deadIsExcluded) << c.what;
    }
}

// The top-level domains are the world's: a domain under any delegated one is asked about
// (and kept when it has mail servers); only one under a label no registry delegates, or
// a name reserved for tests and examples, is rejected, without a question.
TEST_F(DomainCheckTrust, EveryDelegatedTopLevelDomainIsAskedAbout)
{
    const QStringList delegated{
        QStringLiteral("firma.gmbh"),          QStringLiteral("kanzlei.law"), QStringLiteral("stadt.wien"),
        QStringLiteral("studio.tokyo"),        QStringLiteral("shop.ltd"),    QStringLiteral("city.amsterdam"),
        QStringLiteral("xn--80aswg.xn--p1ai"), QStringLiteral("live.net")};
    const QStringList undelegated{QStringLiteral("nowhere.zz"),    QStringLiteral("shop.example"),
                                  QStringLiteral("site.test"),     QStringLiteral("host.invalid"),
                                  QStringLiteral("printer.local"), QStringLiteral("x.tld-2")};
    QStringList addresses;
    for (const QString& domain : delegated) {
        m_dns.set(domain, Behaviour::MX);
        addresses.append(QStringLiteral("info@") + domain);
    }
    for (const QString& domain : undelegated) {
        // Given mail servers on purpose: if one of these were asked about, it would be found and
        // kept, so its rejection has to come from the name alone.
        m_dns.set(domain, Behaviour::MX);
        addresses.append(QStringLiteral("info@") + domain);
    }
    const Outcome outcome = analyse(addresses);
    EXPECT_EQ(outcome.kept.size(), delegated.size()) << outcome.kept.join(u' ').toStdString();
    for (const QString& domain : delegated) {
        EXPECT_TRUE(outcome.kept.contains(QStringLiteral("info@") + domain)) << domain.toStdString();
        EXPECT_EQ(outcome.remembered.value(domain, false), true) << domain.toStdString();
        EXPECT_EQ(m_dns.questions(domain, QStringLiteral("MX")), 1) << domain.toStdString();
    }
    for (const QString& domain : undelegated) {
        EXPECT_TRUE(outcome.excluded.contains(QStringLiteral("info@") + domain)) << domain.toStdString();
        EXPECT_EQ(outcome.remembered.value(domain, true), false) << domain.toStdString();
        EXPECT_EQ(m_dns.questions(domain, QStringLiteral("MX")) + m_dns.questions(domain, QStringLiteral("A")), 0)
            << domain.toStdString();
    }
}

// Domains that an earlier analysis condemned because its own short list of top-level
// domains lacked theirs are not held against their contacts: they are asked about again,
// and a domain with mail servers keeps its contacts; the check lists learn the answer.
TEST_F(DomainCheckTrust, DomainsCondemnedByTheOldTopLevelListAreAskedAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // gone.fr carries Judged, which marks a verdict that still counts. The two entries without it
    // are the ones to ask about again.
    const std::optional<QByteArray> domains = checklistfile::wrap(R"({
        "firma.gmbh":{"Correction":"<null>","IsValid":false},
        "kanzlei.law":{"Correction":"<null>","IsValid":false},
        "gone.fr":{"Correction":"<null>","IsValid":false,"Judged":true}})");
    ASSERT_TRUE(domains);
    QFile file(folder.filePath(QStringLiteral("domains.qv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(*domains) == domains->size());
    file.close();
    // The responder contradicts the stored verdict on firma.gmbh and gone.fr and agrees with it on
    // kanzlei.law.
    m_dns.set(QStringLiteral("firma.gmbh"), Behaviour::MX);
    m_dns.set(QStringLiteral("kanzlei.law"), Behaviour::NXDomain);
    m_dns.set(QStringLiteral("gone.fr"), Behaviour::MX);
    CheckListManager checkList(folder.path(), folder.path());
    ListAnalysisGrid grid;
    grid.checkList = &checkList;
    for (const char* address : {"info@firma.gmbh", "office@kanzlei.law", "ann@gone.fr"})
        grid.tableAllContent.append(contact(QString::fromLatin1(address)));
    grid.tableContent = grid.tableAllContent;
    ListsAnalyseList analysis(grid);
    analysis.analyseDuplicates(false, false, true);
    QStringList kept;
    for (const auto& row : grid.tableAllContent)
        kept.append(row->email());
    // firma.gmbh is saved by the new answer and kanzlei.law condemned again by its own. gone.fr is
    // rejected on its judged entry, although the responder would now give it a mail server.
    EXPECT_EQ(kept, QStringList{QStringLiteral("info@firma.gmbh")});
    EXPECT_EQ(m_dns.questions(QStringLiteral("gone.fr"), QStringLiteral("MX")), 0);
    EXPECT_EQ(checkList.isValidDomain(QStringLiteral("firma.gmbh")), true);
    EXPECT_EQ(checkList.isValidDomain(QStringLiteral("kanzlei.law")), false);
    // The new verdict is stored as judged, so a later run can use it without asking. value_or
    // keeps a missing entry from being read through an empty optional.
    EXPECT_EQ(checkList.domain(QStringLiteral("kanzlei.law")).value_or(CheckListDomain{}).judged, true);
}

TEST_F(DomainCheckTrust, DomainsAreCountedApartFromTheirContacts)
{
    m_dns.set(QStringLiteral("dead.net"), Behaviour::NXDomain);
    m_dns.set(QStringLiteral("gone.net"), Behaviour::NoData);
    // Three contacts at dead.net, one at gone.net and two at nowhere.zz make 6 contacts under 3
    // names, whether the resolver or the extension condemned them.
    const Outcome outcome =
        analyse({QStringLiteral("a@dead.net"), QStringLiteral("b@dead.net"), QStringLiteral("c@dead.net"),
                 QStringLiteral("d@gone.net"), QStringLiteral("e@nowhere.zz"), QStringLiteral("f@nowhere.zz")});
    EXPECT_EQ(outcome.counts.domains, 6);
    EXPECT_EQ(outcome.counts.domainNames, 3);
}

} // namespace
