/*
 * Checks how the campaign repository hands recipients to sends and records what became of them.
 * The split tests load generated recipients, store sends A and B, pass a rest send C that is not
 * stored yet, and then count recipients by Send_ID. Later tests cover a normal send, the outcome
 * saved after a routing, and the rows written for test and preview sends. Results are read back
 * from the database, so an object changed only in memory cannot pass for a write. Injected
 * failures and incomplete rows show that a failed call leaves the tables as they were.
 */
#include "CampaignDatabaseFixture.h"
#include "GeneratedRecipients.h"
#include "LogCapture.h"
#include "core/DateManager.h"

using namespace campaigntest;

namespace {

// The helpers keep no state of their own: they ask repo() or file() at the moment of the call, so
// a test can use them before and after the step it checks.
class CampaignRouting : public CampaignDatabase
{
protected:
    // A failed ASSERT in here ends only this helper, not the test that called it; the test is
    // marked failed but goes on with fewer recipients.
    void loadRecipients(qint64 count)
    {
        GeneratedRecipients generated(count, {});
        ASSERT_TRUE(repo().insertOrReplaceRecipients(generated.source(), nullptr));
    }
    // Counts by the identifier of the send, so sends and shares left from an earlier pass of a
    // loop do not disturb the figure.
    qint64 assignedTo(const CampaignSendEntity& send)
    {
        return repo().countRecipient(QStringLiteral("Send_ID = '%1'").arg(send.ID().toString()));
    }
    // The rest send C of a split, as the sending engine builds it.
    std::shared_ptr<CampaignSendEntity> restSend()
    {
        // The send is only built, not stored: the split itself has to write its row and its
        // setting row. State, routing identifier and rejected reason are set to values that the
        // split test finds again in the stored row.
        auto send = newSend(1);
        send->setState(-103);
        send->setRoutingID(QStringLiteral(""));
        send->setRejectedReason(-1);
        return send;
    }
    // The query has no ORDER BY, so the two kinds come in no promised order. Compare the result
    // only with a pair of equal kinds, such as "3,3" or "1,1".
    QString kindsOf(const CampaignSendEntity& a, const CampaignSendEntity& b)
    {
        return file()
            ->rows(QStringLiteral("SELECT Kind FROM Send WHERE ID IN ('%1', '%2')")
                       .arg(a.ID().toString(), b.ID().toString()))
            .join(QLatin1Char(','));
    }
};

TEST_F(CampaignRouting, ASplitOfTwentyPercentGivesExactSharesAtRandom)
{
    // 20 % of 100,000 is 20,000, which A and B divide into 10,000 each; the other 80,000 go to C.
    loadRecipients(100'000);
    const auto a = storedSend();
    const auto b = storedSend();
    const auto c = restSend();
    ASSERT_TRUE(repo().prepareForSplitRoutingWithSendA(*a, *b, *c, 20));

    EXPECT_EQ(assignedTo(*a), 10'000);
    EXPECT_EQ(assignedTo(*b), 10'000);
    EXPECT_EQ(assignedTo(*c), 80'000);
    EXPECT_EQ(repo().countRecipient(QStringLiteral("Send_ID IS NULL")), 0);
    // The split turns the stored kind of A and B from 1 to 3. C keeps kind 1, as its row shows
    // further down.
    EXPECT_EQ(kindsOf(*a, *b), QStringLiteral("3,3"));
    EXPECT_EQ(a->Kind(), 1); // the objects in memory are left alone

    const auto reader = file();
    // Columns are joined by a bar and NULL is printed as NULL, so the gap between two bars is an
    // empty RoutingID, not a missing one. C has no sent date yet and carries the minimum date
    // instead.
    EXPECT_EQ(reader->value(QStringLiteral("SELECT Kind, State, RoutingID, SentDate, RejectedReason FROM Send "
                                           "WHERE ID = '%1'")
                                .arg(c->ID().toString())),
              QStringLiteral("1|-103||0001-01-01 00:00:00.000Z|-1"));
    // The split stores a setting row for C as well, under the identifier that C holds in
    // SendSetting_ID.
    EXPECT_EQ(
        reader->value(QStringLiteral("SELECT TextualContentKind, CopyFromToReplyTo, Priority, MonitorEvents, "
                                     "Authenticated, GoogleAnalyticsActivated, UnsubscribeLinkNeeded, "
                                     "AdvancedFieldsUsed, UseCustomDomain, Subject FROM SendSetting WHERE ID = '%1'")
                          .arg(c->SendSetting_ID())),
        QStringLiteral("0|1|0|0|1|0|1|0|0|NULL"));
    // Picked at random, not in the order of the table: about a tenth of each share
    // lies in the first tenth of the table.
    for (const auto& send : {a, b}) {
        // Index starts at 0, so the condition selects 10,000 of the 100,000 rows. A random share
        // of 10,000 has about 1,000 of them, with a standard deviation below 30, so the bounds of
        // 500 and 2,000 leave ample room for chance. Shares cut from the table in order would give
        // one send nearly all of these rows or none.
        const int early = reader
                              ->value(QStringLiteral("SELECT COUNT(*) FROM Recipient WHERE Send_ID = '%1' AND "
                                                     "\"Index\" < 10000")
                                          .arg(send->ID().toString()))
                              .toInt();
        EXPECT_GT(early, 500);
        EXPECT_LT(early, 2'000);
    }
}

TEST_F(CampaignRouting, SplitSharesFollowTheWorkedFigures)
{
    struct Case
    {
        qint64 unassigned, percent, eachOfAB, rest;
    };
    // Shares round down and the remainder goes to the rest send. With 7 recipients at 50 %, half
    // is 3.5 and a quarter 1.75, so A and B get 1 each and 5 remain. With 1001 at 100 %, A and B
    // get 500 each and the odd one is left over. With 9 at 20 %, a share would be 0.9, so both get
    // nothing.
    const Case cases[] = {{1000, 20, 100, 800}, {7, 50, 1, 5}, {1001, 100, 500, 1},
                          {10, 0, 0, 10},       {9, 20, 0, 9}, {0, 50, 0, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.unassigned << " recipients at " << test.percent << " %");
        // The recipients of the previous case must go first, or they would add to the number of
        // unassigned ones. The sends of earlier cases may stay, since each pass makes three new
        // ones.
        ASSERT_TRUE(repo().deleteRecipientsWithError(nullptr));
        loadRecipients(test.unassigned);
        const auto a = storedSend();
        const auto b = storedSend();
        const auto c = restSend();
        ASSERT_TRUE(repo().prepareForSplitRoutingWithSendA(*a, *b, *c, test.percent));
        EXPECT_EQ(assignedTo(*a), test.eachOfAB);
        EXPECT_EQ(assignedTo(*b), test.eachOfAB);
        EXPECT_EQ(assignedTo(*c), test.rest);
    }
}

TEST_F(CampaignRouting, ASplitPercentOutsideZeroToHundredIsRefused)
{
    loadRecipients(10);
    const auto a = storedSend();
    const auto b = storedSend();
    // The values lie just outside the range at both ends, and one lies well above it. 0 and 100
    // themselves are accepted, as the worked figures show.
    for (const qint64 percent : {150LL, 101LL, -1LL}) {
        SCOPED_TRACE(percent);
        const auto c = restSend();
        // A new capture in each pass keeps the message of one percent from being counted for the
        // next.
        const LogCapture log;
        EXPECT_FALSE(repo().prepareForSplitRoutingWithSendA(*a, *b, *c, percent));
        EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Unable to split the routing : percent ")));
        // Only A and B are stored: C was not written, nor was a setting row for it. storedSend()
        // adds no setting row, which is why that count can be compared with 0.
        EXPECT_EQ(repo().countSend(QString()), 2);
        EXPECT_EQ(repo().countSendSetting(QString()), 0);
        EXPECT_EQ(repo().countRecipient(QStringLiteral("Send_ID IS NULL")), 10);
        EXPECT_EQ(kindsOf(*a, *b), QStringLiteral("1,1"));
    }
}

TEST_F(CampaignRouting, AFailureHalfWayThroughASplitLeavesNothingAssigned)
{
    loadRecipients(1'000);
    const auto a = storedSend();
    const auto b = storedSend();
    const auto c = restSend();
    // A has its share already when B's fails.
    failWhen(QStringLiteral("UPDATE OF Send_ID"), QStringLiteral("Recipient"),
             QStringLiteral("NEW.Send_ID = '%1'").arg(b->ID().toString()));
    const LogCapture log;
    // At 50 % of 1,000, A and B are due 250 recipients each, so the injected failure is sure to
    // meet a row that is given to B.
    EXPECT_FALSE(repo().prepareForSplitRoutingWithSendA(*a, *b, *c, 50));
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Unable to insert recipient due to : injected failure - "
                                                     "Query : UPDATE RECIPIENT SET Send_ID = CASE")));

    EXPECT_EQ(repo().countRecipient(QStringLiteral("Send_ID IS NULL")), 1'000);
    // The change of kind belongs to the same unit of work as the shares: A and B must still be
    // ordinary sends when the split fails, or a later attempt would start from the wrong kind.
    EXPECT_EQ(kindsOf(*a, *b), QStringLiteral("1,1"));
    EXPECT_FALSE(repo().getSendByPK(*c));
    EXPECT_EQ(repo().countSendSetting(QString()), 0);
}

TEST_F(CampaignRouting, ANormalSendTakesEveryUnassignedRecipientOnly)
{
    loadRecipients(5);
    const auto earlier = storedSend();
    // Index counts from 0, so this gives the recipients 0 and 1 to the earlier send and leaves
    // three of the five unassigned.
    execute(QStringLiteral("UPDATE Recipient SET Send_ID = '%1' WHERE \"Index\" < 2").arg(earlier->ID().toString()));
    const auto send = storedSend();
    Error error;
    // Recipients that already have a send are not taken over: the earlier send keeps its 2 and the
    // new one gets the other 3.
    ASSERT_TRUE(repo().prepareForRoutingWithSend(*send, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(assignedTo(*earlier), 2);
    EXPECT_EQ(assignedTo(*send), 3);

    // Nothing left to assign is no failure.
    const auto next = storedSend();
    EXPECT_TRUE(repo().prepareForRoutingWithSend(*next, &error));
    EXPECT_EQ(assignedTo(*next), 0);

    // A failure is logged, reported and assigns nothing.
    execute(QStringLiteral("UPDATE Recipient SET Send_ID = NULL"));
    // The failure is installed after the reset above, because that statement also updates Send_ID
    // of the row with index 4 and would be stopped by it.
    failWhen(QStringLiteral("UPDATE OF Send_ID"), QStringLiteral("Recipient"), QStringLiteral("NEW.\"Index\" = 4"));
    const LogCapture log;
    EXPECT_FALSE(repo().prepareForRoutingWithSend(*next, &error));
    // 19 is SQLite's result code for a violated constraint, which is also what an abort raised by
    // a trigger returns.
    EXPECT_EQ(error.code, 19);
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Unable to update recipient due to : injected failure")));
    // Rows that were updated before the failing one are undone too, so all five are unassigned
    // again.
    EXPECT_EQ(repo().countRecipient(QStringLiteral("Send_ID IS NULL")), 5);
}

TEST_F(CampaignRouting, TheOutcomeOfARoutingIsRecordedForEachSend)
{
    const auto a = storedSend();
    const auto b = storedSend();
    // The service took the first send under a routing identifier.
    const QList<QVariantMap> routed{{{"ID", a->ID()}, {"TotalEmailCount", 1200}, {"RoutingID", "route-a"}},
                                    {{"ID", b->ID()}, {"TotalEmailCount", 34}},
                                    {{"ID", "no such send"}, {"TotalEmailCount", 5}}};
    // Sorting by the email count puts A with 1200 before B with 34, so the rows can be compared as
    // a list. The same query serves all three stages of the test.
    const QString rows =
        QStringLiteral("SELECT State, SentDate, TotalEmailCount, RoutingID FROM Send WHERE ID IN ('%1', '%2') "
                       "ORDER BY TotalEmailCount DESC")
            .arg(a->ID().toString(), b->ID().toString());

    Error error;
    ASSERT_TRUE(repo().saveState(-104, utc(2026, 3, 9, 17, 45, 12, 345), routed, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(file()->rows(rows),
              (QStringList{"-104|2026-03-09 17:45:12.345Z|1200|route-a", "-104|2026-03-09 17:45:12.345Z|34|"}));
    // The date is stored as UTC text with milliseconds and must be read back as the same instant,
    // including the 345 ms.
    EXPECT_EQ(repo().sentDateForSendID(a->ID().toString()), utc(2026, 3, 9, 17, 45, 12, 345));
    EXPECT_EQ(repo().routingIDForSendID(a->ID().toString()), QStringLiteral("route-a"));

    // A failed upload has no date: the minimum date marks it; a map without routing
    // identifier leaves the row's.
    QList<QVariantMap> failed = routed;
    // The list is a copy, so routed still has its routing identifier for the last call of the
    // test.
    failed.first().remove(QStringLiteral("RoutingID"));
    ASSERT_TRUE(repo().saveState(-105, QDateTime(), failed, &error));
    EXPECT_EQ(file()->rows(rows),
              (QStringList{"-105|0001-01-01 00:00:00.000Z|1200|route-a", "-105|0001-01-01 00:00:00.000Z|34|"}));
    // The reader returns the minimum date as a value; it does not turn it back into an invalid
    // date.
    EXPECT_EQ(repo().sentDateForSendID(a->ID().toString()), DateManager::minDateValue());

    // The second send fails: the first keeps its previous outcome.
    failWhen(QStringLiteral("UPDATE"), QStringLiteral("Send"), QStringLiteral("NEW.ID = '%1'").arg(b->ID().toString()));
    const LogCapture log;
    EXPECT_FALSE(repo().saveState(-104, utc(2026, 3, 10), routed, &error));
    EXPECT_EQ(error.code, 19);
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Unable to update Send due to : injected failure")));
    // A comes first in the list and its update had nothing against it, yet it still shows state
    // -105. The updates of one call are kept together or not at all.
    EXPECT_EQ(file()->rows(rows),
              (QStringList{"-105|0001-01-01 00:00:00.000Z|1200|route-a", "-105|0001-01-01 00:00:00.000Z|34|"}));
}

// Adds builders for the rows that a caller passes in as maps, and a count over the tables that
// test and preview sends could touch.
class RoutingCopies : public CampaignRouting
{
protected:
    // The keys have to cover the columns of the insert, those without a value included: a null
    // QVariant is stored as NULL, while an absent key makes the insert fail. The identifier is new
    // on every call, so keep the map if a link has to refer to it.
    QVariantMap content(const QString& sendID, qint64 kind)
    {
        return {{"ID", UUIDShort::UUIDShortString()},
                {"Kind", kind},
                {"Updated", true},
                {"URI", "Content.html"},
                {"UpdatedThumbnail", false},
                {"UpdatedFull", false},
                {"HtmlContentLastUpdate", utc(2026, 1, 2)},
                {"TextContentHtmlBaseDate", QVariant()},
                {"EditorUsed", 1},
                {"Send_ID", sendID}};
    }
    // Content_ID is what ties a link to its content, so the caller passes the ID of a map built by
    // content().
    QVariantMap link(const QString& contentID)
    {
        return {{"ID", UUIDShort::UUIDShortString()},
                {"DisplayName", "Site"},
                {"TrackingID", "t1"},
                {"Kind", 3},
                {"URL", "https://example.org/"},
                {"GoogleAnalyticsContent", QVariant()},
                {"XPath", "/html/body/a"},
                {"Content_ID", contentID}};
    }
    // Gives the row counts in the order Send, Content, Link, TestRecipient, Recipient. "2 3 1 4 0"
    // means two sends, three contents, one link, four test recipients and no recipient.
    QString snapshot()
    {
        const auto reader = file();
        QStringList counts;
        for (const char* table : {"Send", "Content", "Link", "TestRecipient", "Recipient"})
            counts.append(reader->value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
        return counts.join(QLatin1Char(' '));
    }
};

TEST_F(RoutingCopies, ATestSendIsWrittenWholeOrNotAtAll)
{
    auto first = newSend(0);
    auto second = newSend(0);
    second->setValue(QStringLiteral("SentDate"), QVariant()); // stored with the minimum date
    const QString firstID = first->ID().toString();
    const QString secondID = second->ID().toString();
    const QVariantMap html = content(firstID, 1);
    const QList<QVariantMap> contents{html, content(firstID, 0), content(secondID, 1)};
    const QList<QVariantMap> links{link(html["ID"].toString())};
    QList<QVariantMap> testers;
    // Both sends get the same two testers, so each tester identifier appears twice and four rows
    // are expected. The ID of a map ends up in the Recipient_ID column.
    for (const QString& sendID : {firstID, secondID}) {
        testers.append({{"ID", "r1"}, {"LocalPart", "anna"}, {"Domain", "example.org"}, {"Send_ID", sendID}});
        testers.append({{"ID", "new1"}, {"LocalPart", "bob"}, {"Domain", "example.net"}, {"Send_ID", sendID}});
    }

    ASSERT_TRUE(repo().prepareForRoutingTestWithSends({first, second}, testers, contents, links));
    // Recipient stays empty: testers are copied into TestRecipient and need no row in the
    // recipient table.
    EXPECT_EQ(snapshot(), QStringLiteral("2 3 1 4 0"));
    const auto reader = file();
    EXPECT_EQ(reader->value(QStringLiteral("SELECT Kind, State, SentDate FROM Send WHERE ID = '%1'").arg(secondID)),
              QStringLiteral("0|-101|0001-01-01 00:00:00.000Z"));
    EXPECT_EQ(reader->rows(QStringLiteral("SELECT Recipient_ID, LocalPart, Domain FROM TestRecipient WHERE Send_ID = "
                                          "'%1' ORDER BY Recipient_ID")
                               .arg(firstID)),
              (QStringList{"new1|bob|example.net", "r1|anna|example.org"}));
    EXPECT_EQ(reader->value(QStringLiteral("SELECT HtmlContentLastUpdate, EditorUsed FROM Content WHERE ID = '%1'")
                                .arg(html["ID"].toString())),
              QStringLiteral("2026-01-02 00:00:00.000Z|1"));

    // An empty tester list still writes the sends, contents and links.
    ASSERT_TRUE(repo().prepareForRoutingTestWithSends({newSend(0)}, {}, {}, {}));
    // Only the number of sends rises, from 2 to 3.
    EXPECT_EQ(snapshot(), QStringLiteral("3 3 1 4 0"));

    // The third content lacks a column: nothing of the call remains.
    const auto third = newSend(0);
    QList<QVariantMap> failing{content(third->ID().toString(), 1), content(third->ID().toString(), 0),
                               content(third->ID().toString(), 0)};
    // The faulty content is placed last so that a complete send and two complete contents stand
    // before it; none of them may be left behind.
    failing[2].remove(QStringLiteral("EditorUsed"));
    const LogCapture log;
    EXPECT_FALSE(repo().prepareForRoutingTestWithSends(
        {third}, {{{"ID", "r2"}, {"LocalPart", "c"}, {"Domain", "d"}, {"Send_ID", third->ID()}}}, failing,
        {link(failing[0]["ID"].toString())}));
    EXPECT_TRUE(
        log.has(QVLog::Error, QStringLiteral("Unable to insert content due to : no value for parameter :EditorUsed")));
    EXPECT_EQ(snapshot(), QStringLiteral("3 3 1 4 0"));

    // A send whose identifier is taken fails the whole preparation.
    EXPECT_FALSE(repo().prepareForRoutingTestWithSends({first}, {}, {}, {}));
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Unable to insert send due to : UNIQUE constraint failed")));
}

TEST_F(RoutingCopies, APreviewSendHasContentsAndLinksButNoRecipient)
{
    // The recipients are there to show that a preview does not take them, as a normal send would.
    loadRecipients(3);
    const auto preview = newSend(2);
    const QVariantMap text = content(preview->ID().toString(), 0);
    ASSERT_TRUE(repo().prepareForRoutingPreviewWithSend(*preview, {text}, {link(text["ID"].toString())}));
    EXPECT_EQ(snapshot(), QStringLiteral("1 1 1 0 3"));
    EXPECT_EQ(repo().countRecipient(QStringLiteral("Send_ID IS NULL")), 3);

    // The link is the last kind of row handed over. Send and content of the second call are
    // complete, so the unchanged counts show that they are not kept without the link.
    QVariantMap broken = link(text["ID"].toString());
    broken.remove(QStringLiteral("XPath"));
    EXPECT_FALSE(repo().prepareForRoutingPreviewWithSend(*newSend(2), {content(QStringLiteral("x"), 0)}, {broken}));
    EXPECT_EQ(snapshot(), QStringLiteral("1 1 1 0 3"));
}

} // namespace
