/*
 * Checks how a link names its kind and how it tests its own address. The kind tests use plain
 * calls, while the link tests share a fixture with a local HTTP server and a request queue. Each
 * link test hands a link two callbacks, lets the queue run the request in the event loop, then
 * compares the link's status, the callback counts and the request log of the server. Some links
 * are answered without a request, and those tests check that neither the queue nor the server saw
 * one. A failed test leaves the status at -1, a set value and not an empty optional.
 */
#include "html/Link.h"
#include "html/LinkTester.h"

#include "LocalHttpServer.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"

#include "core/Strings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr int kClick = int(ItemActivityKindEnum::CLICK);
constexpr int kUnsubscribeShow = int(ItemActivityKindEnum::UNSUBSCRIBESHOW);
constexpr int kUnsubscribeReal = int(ItemActivityKindEnum::UNSUBSCRIBEREAL);
constexpr int kWebCopy = int(ItemActivityKindEnum::WEBCOPY);

TEST(LinkKinds, NamesOfEveryKindAndNothingOutsideTheTable)
{
    // The codes 27 and -1 lie just outside the two ends of the range, 0 to 26, and their empty
    // name marks them as unknown.
    const struct
    {
        int kind;
        const char* name;
    } cases[] = {
        {0, "OPEN"},
        {2, "MOBILEOPEN"},
        {3, "CLICK"},
        {4, "FORWARD"},
        {12, "MAILTO"},
        {18, "UNSUBSCRIBESHOW"},
        {19, "UNSUBSCRIBEREAL"},
        {20, "WEBCOPY"},
        {26, "TECHNO"},
        {27, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Link::verboseEnumOfKind(c.kind), QLatin1String(c.name));
        // An empty name has no way back to its code, since the reverse lookup turns empty text
        // into 0. For those rows the caption is checked instead.
        if (*c.name)
            EXPECT_EQ(Link::enumWithVerbose(QLatin1String(c.name)), c.kind);
        else
            EXPECT_EQ(Link::verboseOfType(c.kind), QString());
    }
}

TEST(LinkKinds, ReadsNamesInAnyCaseAndFallsBackToOpen)
{
    EXPECT_EQ(Link::enumWithVerbose(QStringLiteral("webcopy")), 20);
    EXPECT_EQ(Link::enumWithVerbose(QStringLiteral("Facebook")), 6);
    EXPECT_EQ(Link::enumWithVerbose(QString()), 0);
    EXPECT_EQ(Link::enumWithVerbose(QStringLiteral("")), 0);
    // An unknown name gives 0, the same code as OPEN, so the result alone does not tell the two
    // apart.
    EXPECT_EQ(Link::enumWithVerbose(QStringLiteral("BANNER")), 0);
}

TEST(LinkKinds, EveryKindHasACaptionInBothLanguages)
{
    for (int kind = 0; kind <= 26; ++kind) {
        // The caption key is built from the name, so kind 20 looks up
        // ItemActivityKindEnum_WEBCOPY. A renamed kind therefore needs its text entries renamed in
        // both languages.
        const QString key = QStringLiteral("ItemActivityKindEnum_") + Link::verboseEnumOfKind(kind);
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr")}) {
            SCOPED_TRACE((key + u' ' + language).toStdString());
            const QString caption = Strings::text(key, language);
            EXPECT_FALSE(caption.isEmpty());
            // A caption equal to its key counts as untranslated, which the check for empty text
            // would let through.
            EXPECT_NE(caption, key);
        }
    }
    Link link;
    link.setType(kWebCopy);
    EXPECT_EQ(link.verboseType(), Strings::text(QStringLiteral("ItemActivityKindEnum_WEBCOPY")));
}

TEST(LinkModel, DescribesItselfByItsAddress)
{
    Link link;
    link.setUrl(QStringLiteral("https://example.org/a"));
    EXPECT_EQ(link.description(), QStringLiteral("[Link = https://example.org/a]"));
}

// The outcome of one link test.
struct Outcome
{
    // Counters instead of flags, so that a callback that runs twice before the outcome is read
    // shows up as 2.
    int successes = 0;
    int failures = 0;
    bool ended() const { return successes + failures > 0; }
};

// Each test gets its own server and queue, so held paths, limits and the request log do not carry
// over to the next test.
class LinkTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path /missing is not set up here, and tests use it for an address that must fail.
        // The path with a space is registered in escaped form, as it appears in the request log.
        m_server.answer(QStringLiteral("/ok"), 200);
        m_server.answer(QStringLiteral("/created"), 201);
        m_server.answer(QStringLiteral("/www"), 200);
        m_server.answer(QStringLiteral("/a%20b"), 200);
        m_server.redirect(QStringLiteral("/moved"), QStringLiteral("/ok"));
    }

    // Runs the test of one link and waits for its callback.
    Outcome run(Link& link, const LinkTestCampaign& campaign = {})
    {
        // The callbacks share ownership of the outcome. If the wait below runs out and this method
        // returns, a late callback still writes to a live object.
        auto outcome = std::make_shared<Outcome>();
        link.testLinkInCampaign(
            campaign, [outcome] { ++outcome->successes; }, [outcome] { ++outcome->failures; }, &m_tester);
        // ASSERT_TRUE cannot be used in a function that returns a value. After a time-out the
        // outcome is 0 and 0, so the caller's own checks fail as well.
        EXPECT_TRUE(waitUntil([&] { return outcome->ended(); }, 15000));
        return *outcome;
    }

    static Link link(int type, const QString& url)
    {
        Link link;
        link.setType(type);
        link.setUrl(url);
        return link;
    }

    // Members are destroyed in reverse order, so the queue goes first, while the server it talks
    // to still exists.
    LocalHttpServer m_server;
    LinkTester m_tester;
};

TEST_F(LinkTestFixture, RequestedLinksReportTheAnswer)
{
    // A missing page gives -1, not 404, while 201 is kept as it is. A redirect reports the final
    // 200 and logs both paths. An escape already in the address stays as it is, and is not escaped
    // again to %2520. An empty request list means that the address must fail without reaching the
    // server.
    const struct
    {
        const char* name;
        QString url;
        int status;
        bool success;
        QStringList requests;
    } cases[] = {
        {"reachable", m_server.url(QStringLiteral("/ok")), 200, true, {QStringLiteral("/ok")}},
        {"other 2xx", m_server.url(QStringLiteral("/created")), 201, true, {QStringLiteral("/created")}},
        {"not found", m_server.url(QStringLiteral("/missing")), -1, false, {QStringLiteral("/missing")}},
        {"redirected",
         m_server.url(QStringLiteral("/moved")),
         200,
         true,
         {QStringLiteral("/moved"), QStringLiteral("/ok")}},
        {"www without scheme",
         QStringLiteral("127.0.0.1:%1/www").arg(m_server.port()),
         200,
         true,
         {QStringLiteral("/www")}},
        {"space escaped", m_server.url(QStringLiteral("/a b")), 200, true, {QStringLiteral("/a%20b")}},
        {"escape kept", m_server.url(QStringLiteral("/a%20b")), 200, true, {QStringLiteral("/a%20b")}},
        {"no scheme, no www", QStringLiteral("example"), -1, false, {}},
        {"not a web address", QStringLiteral("mailto:someone@example.org"), -1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows over the whole loop, so each case looks at the entries added after this
        // point. The redirected case starts at 3, after one request from each of the three rows
        // before it.
        const qsizetype before = m_server.requests().size();
        Link tested = link(kClick, c.url);
        const Outcome outcome = run(tested);
        EXPECT_EQ(tested.statusCode(), std::optional<int>(c.status));
        EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
        EXPECT_EQ(outcome.failures, c.success ? 0 : 1);
        EXPECT_EQ(m_server.requests().mid(before), c.requests);
    }
}

TEST_F(LinkTestFixture, UnreachableHostFails)
{
    Link tested = link(kClick, QStringLiteral("http://127.0.0.1:%1/ok").arg(closedLoopbackPort()));
    const Outcome outcome = run(tested);
    EXPECT_EQ(tested.statusCode(), std::optional<int>(-1));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
}

TEST_F(LinkTestFixture, LinksThatNeedNoRequestAnswerAtOnce)
{
    // The service rows point at a page that would fail, so their 200 can only come from an answer
    // without a request.
    const QString missing = m_server.url(QStringLiteral("/missing"));
    // The placeholder rows have status 200 and still count as failures, so the status alone does
    // not tell the outcome.
    const struct
    {
        const char* name;
        int type;
        QString url;
        LinkTestCampaign campaign;
        int status;
        bool success;
    } cases[] = {
        {"service web copy", kWebCopy, missing, {0, 1}, 200, true},
        {"service unsubscribe page", kUnsubscribeReal, missing, {1, 1}, 200, true},
        {"service page with confirmation", kUnsubscribeShow, missing, {1, 2}, 200, true},
        {"placeholder", kClick, QStringLiteral("<contact-mail>"), {}, 200, false},
        {"social placeholder", int(ItemActivityKindEnum::RSS), QStringLiteral("<rss>"), {}, 200, false},
        {"no address", kClick, QString(), {}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Link tested = link(c.type, c.url);
        // A local object captured by reference is enough, because the callbacks run before the
        // call returns.
        Outcome outcome;
        tested.testLinkInCampaign(
            c.campaign, [&] { ++outcome.successes; }, [&] { ++outcome.failures; }, &m_tester);
        // Answered before the call returns, without the event loop.
        EXPECT_EQ(tested.statusCode(), std::optional<int>(c.status));
        EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
        EXPECT_EQ(outcome.failures, c.success ? 0 : 1);
    }
    // The event loop has not run, so a request waiting to start would not be in the server's log
    // yet. The queue's own counts would show it.
    EXPECT_EQ(m_tester.activeRequests() + m_tester.pendingRequests(), 0);
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(LinkTestFixture, UsersOwnWebCopyAndUnsubscribePagesAreRequested)
{
    // The web copy row differs from the one answered at once just in the first campaign value, 1
    // instead of 0. The unsubscribe rows use 3 as second value, where 1 and 2 were answered at
    // once.
    const struct
    {
        const char* name;
        int type;
        LinkTestCampaign campaign;
    } cases[] = {
        {"own web copy", kWebCopy, {1, 1}},
        {"own unsubscribe page (show)", kUnsubscribeShow, {0, 3}},
        {"own unsubscribe page (real)", kUnsubscribeReal, {0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = m_server.requests().size();
        Link tested = link(c.type, m_server.url(QStringLiteral("/missing")));
        const Outcome outcome = run(tested, c.campaign);
        EXPECT_EQ(tested.statusCode(), std::optional<int>(-1));
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(m_server.requests().mid(before), QStringList{QStringLiteral("/missing")});
    }
}

TEST_F(LinkTestFixture, SilentServerFailsAfterTheTimeOut)
{
    m_server.hold(QStringLiteral("/silent"));
    // The limit is far below the 15 seconds that run() waits, so the failure comes from the queue
    // and not from the wait.
    m_tester.setTimeout(std::chrono::milliseconds(300));
    Link tested = link(kClick, m_server.url(QStringLiteral("/silent")));
    const Outcome outcome = run(tested);
    EXPECT_EQ(tested.statusCode(), std::optional<int>(-1));
    EXPECT_EQ(outcome.failures, 1);
}

TEST_F(LinkTestFixture, RunsOnlyAFewRequestsAtATime)
{
    m_server.hold(QStringLiteral("/slow"));
    m_tester.setMaxConcurrentRequests(2);
    constexpr int kLinks = 5;
    // The vector gets its full size here and does not grow later, so the links keep their
    // addresses while their tests run.
    std::vector<Link> links(kLinks, link(kClick, m_server.url(QStringLiteral("/slow"))));
    int ended = 0;
    for (Link& tested : links)
        tested.testLinkInCampaign(
            {}, [&] { ++ended; }, [&] { ++ended; }, &m_tester);

    // Of five links two start and three wait, and the counts are right before the event loop has
    // run.
    EXPECT_EQ(m_tester.activeRequests(), 2);
    EXPECT_EQ(m_tester.pendingRequests(), kLinks - 2);
    ASSERT_TRUE(waitUntil([&] { return m_server.heldCount() == 2; }, 15000));

    // Each answered pair lets the next ones in, never more than two at once.
    ASSERT_TRUE(waitUntil(
        [&] {
            // The condition does work of its own: each poll answers what is held, which frees
            // places for waiting links. One release would not do, as five links need at least
            // three rounds: 2, 2 and 1.
            m_server.releaseHeld(200);
            return ended == kLinks;
        },
        15000));
    EXPECT_EQ(m_server.maxOpenRequests(), 2);
    EXPECT_EQ(m_server.requests().size(), kLinks);
    for (const Link& tested : links)
        EXPECT_EQ(tested.statusCode(), std::optional<int>(200));
}

TEST_F(LinkTestFixture, LinkGoneBeforeTheAnswerIsLeftAlone)
{
    m_server.hold(QStringLiteral("/slow"));
    bool called = false;
    auto tested = std::make_unique<Link>(link(kClick, m_server.url(QStringLiteral("/slow"))));
    tested->testLinkInCampaign(
        {}, [&] { called = true; }, [&] { called = true; }, &m_tester);
    // The request must have reached the server before the link is destroyed, or the test would not
    // cover an answer on its way.
    ASSERT_TRUE(waitUntil([&] { return m_server.heldCount() == 1; }, 15000));
    tested.reset();
    m_server.releaseHeld(200);
    // Waiting for the place in the queue to be freed shows that the answer was handled. Checking
    // the flag earlier would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return m_tester.activeRequests() == 0; }, 15000));
    EXPECT_FALSE(called);
}

} // namespace
