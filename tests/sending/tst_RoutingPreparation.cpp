/*
 * Checks how Routing turns a campaign in a local repository into send buffers. The tests that use
 * Routing create a campaign with a known number of recipients, put rows or metadata into a
 * starting state, call one of the prepare methods and compare the returned buffers with what the
 * repository then holds. The send ID joins the two sides: a buffer carries it, Recipient rows
 * point to it through Send_ID, and the Send row is read back by it. Split settings, sent dates and
 * winners must therefore be in place before the prepare call.
 */
#include "RoutingFixture.h"

#include "campaigns/CampaignSendEntities.h"
#include "core/DateManager.h"

#include "QtPrinters.h"

using namespace routingtest;

namespace {

// Adds nothing to the base fixture; TEST_F takes the suite name from the class, so these tests
// need one of their own.
class RoutingPreparation : public RoutingLocalTest
{};

// Reads the row through the repository instead of trusting the buffer, so an expectation on it
// concerns what was stored.
QVariantMap sendRow(CampaignRepository& repository, const QString& id)
{
    return repository.sendFromId(id);
}

} // namespace

// Two of the five recipients are first given to a send named other, so preparing has to hand send
// A the remaining 5 - 2 = 3 and leave those two where they are.
TEST_F(RoutingPreparation, AFirstSendingWithoutSplitGivesSendATheUnassignedRecipientsAndKeepsLinkIdentifiers)
{
    const auto campaign = createCampaign(5);
    ASSERT_TRUE(campaign);
    CampaignRepository& repository = *campaign->repository();
    ASSERT_TRUE(repository.executeInOneTransaction(
        {{QStringLiteral("UPDATE Recipient SET Send_ID = 'other' WHERE ID IN ('r0', 'r1')"), {}}}));
    const QString sendA = campaign->sendA()->ID().toString();
    const QList<QVariantMap> contents = repository.contentsWhereSendID(sendA);
    // The next line calls first(), which needs a non-empty list, so this has to stop the test and
    // not just record a failure.
    ASSERT_FALSE(contents.isEmpty());
    const QString contentID = contents.first().value(QStringLiteral("ID")).toString();
    // The link hangs on one of A's content rows. Preparing gives contents new IDs, so the link
    // shows whether its Content_ID follows while its own ID stays.
    ASSERT_TRUE(repository.insertOrReplaceLinks({{{QStringLiteral("ID"), QStringLiteral("L1")},
                                                  {QStringLiteral("DisplayName"), QStringLiteral("site")},
                                                  {QStringLiteral("TrackingID"), QStringLiteral("T1")},
                                                  {QStringLiteral("Kind"), 0},
                                                  {QStringLiteral("URL"), QStringLiteral("https://example.org")},
                                                  {QStringLiteral("GoogleAnalyticsContent"), QVariant()},
                                                  {QStringLiteral("XPath"), QVariant()},
                                                  {QStringLiteral("Content_ID"), contentID}}}));

    auto routing = std::make_shared<Routing>(campaign, environment());
    Error error;
    const auto buffers = routing->prepareRoutingSendsWithError(&error);
    ASSERT_TRUE(buffers) << error.description().toStdString();
    ASSERT_EQ(buffers->size(), 1);
    const RoutingSendBuffer& buffer = *buffers->first();
    // Both sides are pointers: the buffer has to share the campaign's own send entity, not hold an
    // equal copy of it.
    EXPECT_EQ(buffer.entity, campaign->sendA());
    EXPECT_EQ(buffer.sourceID, sendA);
    EXPECT_EQ(assignedTo(repository, sendA), 3);
    EXPECT_EQ(assignedTo(repository, QStringLiteral("other")), 2);

    // Without this flag the checks in the inner loop would pass unnoticed if no content had a
    // link.
    bool linkFound = false;
    for (const RoutingContentBuffer& content : buffer.contents) {
        // The prepared content has a new ID but still belongs to send A.
        EXPECT_NE(content.content.value(QStringLiteral("ID")).toString(), contentID);
        EXPECT_EQ(content.content.value(QStringLiteral("Send_ID")).toString(), sendA);
        for (const QVariantMap& link : content.links) {
            linkFound = true;
            EXPECT_EQ(link.value(QStringLiteral("ID")).toString(), QStringLiteral("L1"));
            // The link keeps its identifier in both ID and OriginalID; what changes is Content_ID,
            // which must name the new content.
            EXPECT_EQ(link.value(QStringLiteral("OriginalID")).toString(), QStringLiteral("L1"));
            EXPECT_EQ(link.value(QStringLiteral("Content_ID")), content.content.value(QStringLiteral("ID")));
        }
    }
    EXPECT_TRUE(linkFound);
}

// The percentage is taken of the unassigned recipients and shared by two test sends, and whatever
// is left goes to a third one. The result is three buffers in a fixed order: the two tests, then
// the rest.
TEST_F(RoutingPreparation, ASplitDividesTheUnassignedRecipientsAndCreatesTheRestSendC)
{
    struct Case
    {
        int recipients;
        qint64 percent;
        // Recipients expected for each of the two test sends, so rest is recipients - 2 *
        // eachTest.
        qint64 eachTest;
        qint64 rest;
    };
    // 20 % of 1000 is 200, so 100 for each test and 800 left. 20 % of 9 is 1.8, too few for one
    // each, so all 9 go to the rest. 100 % of 11 cannot be halved evenly: 5 and 5, and the odd one
    // becomes the rest.
    for (const Case& c : {Case{1000, 20, 100, 800}, Case{9, 20, 0, 9}, Case{11, 100, 5, 1}}) {
        SCOPED_TRACE(c.recipients);
        const auto campaign = createCampaign(c.recipients);
        ASSERT_TRUE(campaign);
        // These two settings are what turns the single buffer of an unsplit campaign into three,
        // and they are read during preparation.
        campaign->metadata()->setSplitMessageKind(3);
        campaign->metadata()->setSplitPercent(c.percent);
        CampaignRepository& repository = *campaign->repository();

        auto routing = std::make_shared<Routing>(campaign, environment());
        Error error;
        const auto buffers = routing->prepareRoutingSendsWithError(&error);
        ASSERT_TRUE(buffers) << error.description().toStdString();
        ASSERT_EQ(buffers->size(), 3);
        // Indexing is valid because of the size assertion just above; the rest is the last buffer.
        const RoutingSendBuffer& c3 = *buffers->at(2);
        EXPECT_EQ(assignedTo(repository, buffers->at(0)->sendID()), c.eachTest);
        EXPECT_EQ(assignedTo(repository, buffers->at(1)->sendID()), c.eachTest);
        EXPECT_EQ(assignedTo(repository, c3.sendID()), c.rest);
        EXPECT_EQ(buffers->at(1)->kind, 3);
        EXPECT_EQ(c3.kind, 1);
        // The rest has recipients but no message yet: contents, settings and requested date stay
        // empty.
        EXPECT_TRUE(c3.contents.isEmpty());
        EXPECT_FALSE(c3.settings);
        EXPECT_FALSE(c3.requestedSendDate.isValid());
        // Even without a message the rest is a row in the database and not merely a buffer, with
        // its own state.
        const QVariantMap row = sendRow(repository, c3.sendID());
        EXPECT_EQ(row.value(QStringLiteral("State")).toLongLong(), -103);
        EXPECT_EQ(sendRow(repository, buffers->at(0)->sendID()).value(QStringLiteral("Kind")).toLongLong(), 3);
    }
}

// Send A has gone out to four recipients and B was named the winner. Preparing again has to make a
// new send with B as its source and give it the three recipients added since, without touching the
// four of A.
TEST_F(RoutingPreparation, AResendAfterASplitWonByBCopiesBAndGetsOnlyTheNewRecipients)
{
    const auto campaign = createCampaign(4);
    ASSERT_TRUE(campaign);
    CampaignRepository& repository = *campaign->repository();
    const QString sendA = campaign->sendA()->ID().toString();
    const QString sendB = campaign->sendB()->ID().toString();
    // There is no WHERE clause, so every recipient present at this moment goes to A. The new
    // recipients must be added after it, or they would count as already served.
    ASSERT_TRUE(repository.executeInOneTransaction({{QStringLiteral("UPDATE Recipient SET Send_ID = ?"), {sendA}}}));
    // The sent date on A is what makes the next preparation a resend; the failing resend test
    // further down sets nothing else.
    campaign->sendA()->setSentDate(QDateTime::currentDateTimeUtc());
    campaign->metadata()->setSplitWinnerSend(sendB);
    ASSERT_TRUE(addRecipients(repository, 3, 100));

    auto routing = std::make_shared<Routing>(campaign, environment());
    Error error;
    const auto buffers = routing->prepareRoutingSendsWithError(&error);
    ASSERT_TRUE(buffers) << error.description().toStdString();
    ASSERT_EQ(buffers->size(), 1);
    const RoutingSendBuffer& buffer = *buffers->first();
    // The buffer and its row hold different kinds: 4 here, but 1 in the stored row checked below.
    EXPECT_EQ(buffer.kind, 4);
    EXPECT_EQ(buffer.sourceID, sendB);
    EXPECT_NE(buffer.sendID(), sendA);
    EXPECT_NE(buffer.sendID(), sendB);
    EXPECT_EQ(sendRow(repository, buffer.sendID()).value(QStringLiteral("Kind")).toLongLong(), 1);
    EXPECT_EQ(assignedTo(repository, buffer.sendID()), 3);
    EXPECT_EQ(assignedTo(repository, sendA), 4);
}

// A resend needs a new Send row, which makes it the case where a failed insert matters. The
// trigger leaves updates of Recipient alone, so an assignment that was not undone would show as
// fewer than three unassigned recipients.
TEST_F(RoutingPreparation, AResendWhoseRowCannotBeStoredAssignsNobody)
{
    const auto campaign = createCampaign(3);
    ASSERT_TRUE(campaign);
    CampaignRepository& repository = *campaign->repository();
    campaign->sendA()->setSentDate(QDateTime::currentDateTimeUtc());
    // A trigger refuses new Send rows: the assignment must go back with the row.
    ASSERT_TRUE(repository.executeInOneTransaction(
        {{QStringLiteral("CREATE TRIGGER refuse_send BEFORE INSERT ON Send BEGIN SELECT RAISE(ABORT, 'full'); END"),
          {}}}));

    auto routing = std::make_shared<Routing>(campaign, environment());
    Error error;
    EXPECT_FALSE(routing->prepareRoutingSendsWithError(&error));
    EXPECT_EQ(error, Routing::errorSendCreation());
    EXPECT_EQ(unassigned(repository), 3);
}

// The entity is held by a shared pointer, so a plain memberwise copy would share it and a new ID
// would also change the original. The last check therefore looks at the original again; plain
// values such as the email count carry over.
TEST_F(RoutingPreparation, ACopiedBufferHasItsOwnSendAndNoPreviewRecipient)
{
    RoutingSendBuffer buffer;
    buffer.entity = std::make_shared<CampaignSendEntity>();
    buffer.entity->setID(QStringLiteral("S1"));
    buffer.previewRecipient = QVariantMap{{QStringLiteral("ID"), QStringLiteral("p")}};
    buffer.totalEmailCount = 7;
    const RoutingSendBuffer copy = buffer.copy();
    EXPECT_NE(copy.sendID(), QStringLiteral("S1"));
    EXPECT_FALSE(copy.sendID().isEmpty());
    EXPECT_FALSE(copy.previewRecipient);
    EXPECT_EQ(copy.totalEmailCount, 7u);
    EXPECT_EQ(buffer.sendID(), QStringLiteral("S1"));
}

// The rows of a test and of an inbox preview say which message of a split campaign they
// carry, so that the campaign's sends list can tell them apart; without a split they
// carry no version.
TEST_F(RoutingPreparation, TestAndPreviewSendsOfASplitCampaignKeepTheirVersion)
{
    // tests lists the stored versions in the order of the returned buffers. For split kind 0 it
    // holds one empty string, which means one test send without a version, not an absence of
    // sends.
    const struct
    {
        qint64 splitKind;
        QStringList tests;
        QString previewA;
        QString previewB;
    } cases[] = {
        {0, {QString()}, QString(), QString()},
        {1, {"A", "B"}, "A", "B"},
        {2, {"A", "B"}, "A", "B"},
        {3, {"A", "B"}, "A", "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splitKind);
        const auto campaign = createCampaign(2);
        ASSERT_TRUE(campaign);
        campaign->metadata()->setSplitMessageKind(c.splitKind);
        campaign->metadata()->setSplitPercent(20);
        CampaignRepository& repository = *campaign->repository();
        // An empty version is the right answer without a split, but a row that was not found would
        // read as empty too. Comparing the ID first tells the two apart.
        const auto storedVersion = [&](const RoutingSendBuffer& buffer) {
            const QVariantMap row = sendRow(repository, buffer.sendID());
            EXPECT_EQ(row.value(QStringLiteral("ID")).toString(), buffer.sendID());
            return row.value(QStringLiteral("SplitVersion")).toString();
        };

        auto routing = std::make_shared<Routing>(campaign, environment());
        Error error;
        const auto tests = routing->prepareTestRoutingSendsWithError(&error);
        ASSERT_TRUE(tests) << error.description().toStdString();
        QStringList versions;
        for (const auto& buffer : *tests) {
            EXPECT_EQ(buffer->kind, 0);
            versions.append(storedVersion(*buffer));
        }
        EXPECT_EQ(versions, c.tests);

        // The same Routing object prepares the tests and then the previews, so the one call must
        // not disturb the other.
        const auto previewA = routing->preparePreviewRoutingSendsWithType(Routing::PreviewAType,
                                                                          QStringLiteral("me@shop.example"), &error);
        ASSERT_TRUE(previewA) << error.description().toStdString();
        EXPECT_EQ(storedVersion(*previewA->first()), c.previewA);
        // Without a split no preview of B is requested, so previewB of that case is not used.
        if (c.splitKind == 0)
            continue;
        const auto previewB = routing->preparePreviewRoutingSendsWithType(Routing::PreviewBType,
                                                                          QStringLiteral("me@shop.example"), &error);
        ASSERT_TRUE(previewB) << error.description().toStdString();
        EXPECT_EQ(storedVersion(*previewB->first()), c.previewB);
    }
}
