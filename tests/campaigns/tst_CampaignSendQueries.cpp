/*
 * Checks the repository's reading and writing of single tables and the joins built on them:
 * testers, sends, settings, contents, links, objects and attachments. Each test stores a few rows
 * through the repository and reads them back by send or content identifier, or as raw columns
 * through file(). The cases turn on small distinctions: NULL against an empty text, an unknown
 * identifier against an empty value, and a list that fails as a whole. The last tests cover the
 * queries for the activity import, which take long lists of send identifiers in batches.
 */
#include "CampaignDatabaseFixture.h"
#include "LogCapture.h"

using namespace campaigntest;

namespace {

class CampaignQueries : public CampaignDatabase
{
protected:
    // Without a send identifier the column is NULL, which marks the recipient as unassigned.
    void addRecipient(const QString& id, const QString& localPart, const QString& domain,
                      const QVariant& sendID = QVariant(), const QString& list = QString())
    {
        ASSERT_TRUE(repo().insertOrReplaceRecipients(
            {std::make_shared<CampaignRecipientEntity>(QVariantMap{{"ID", id},
                                                                   {"State", 0},
                                                                   {"LocalPart", localPart},
                                                                   {"Domain", domain},
                                                                   {"ListOrigin", list},
                                                                   {"Send_ID", sendID}})},
            nullptr));
    }
    void addTester(const QString& email)
    {
        CampaignTestEmailEntity tester;
        tester.setEmail(email);
        ASSERT_TRUE(repo().insertTestEmail(tester));
    }
    // An invalid trackingID is stored as NULL and an empty string as an empty text; the link test
    // depends on the difference. The URL contains the identifier, so links differ even when they
    // share a content.
    QVariantMap link(const QString& id, const QVariant& trackingID, const QString& contentID = QStringLiteral("c1"))
    {
        return {{"ID", id},
                {"DisplayName", "Site"},
                {"TrackingID", trackingID},
                {"Kind", 3},
                {"URL", "https://example.org/" + id},
                {"GoogleAnalyticsContent", QVariant()},
                {"XPath", QVariant()},
                {"Content_ID", contentID}};
    }
};

TEST_F(CampaignQueries, TestersAreJoinedToTheirRecipientsWithoutRegardToCase)
{
    addRecipient("r1", "Anna", "Example.ORG", QVariant(), "list-1");
    addRecipient("r2", "anna", "example.org", QVariant(), "list-2"); // the same address in another list
    addRecipient("r3", "carl", "example.net");
    addTester("anna@EXAMPLE.org");
    addTester("bob@example.com");

    QList<QVariantMap> rows;
    repo().enumerateTestingRecipientsUsingBlock([&](const QVariantMap& row) { rows.append(row); });
    // The join alone would give three rows, as the first tester matches both r1 and r2. Grouping
    // by email leaves one row for each tester.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["Email"], QVariant("anna@EXAMPLE.org"));
    // SQLite is free to take the recipient columns of a group from either matching row, so both
    // identifiers are accepted.
    EXPECT_TRUE(rows[0]["ID"] == QVariant("r1") || rows[0]["ID"] == QVariant("r2"))
        << rows[0]["ID"].toString().toStdString();
    EXPECT_EQ(rows[0]["LocalPart"].toString().toLower(), QStringLiteral("anna"));
    // A tester without a matching recipient is still listed, with the recipient columns empty,
    // because the join is an outer one.
    EXPECT_EQ(rows[1]["Email"], QVariant("bob@example.com"));
    for (const char* column : {"ID", "LocalPart", "Domain", "State", "Send_ID"})
        EXPECT_TRUE(rows[1][column].isNull()) << column;

    // The join looks each tester up through the address index.
    const QStringList plan = file()->rows(
        "EXPLAIN QUERY PLAN select t.Email, r.* from TestEmail t left outer join recipient r on lower(t.Email) = "
        "lower(r.LocalPart || '@' || r.Domain) group by t.email");
    // SQLite uses an index on an expression only when the query contains the same expression, so a
    // change to the lower(...) term or to the index can turn this lookup into a scan of all
    // recipients for each tester.
    EXPECT_TRUE(plan.filter("USING INDEX Recipient_Address").size() == 1) << plan.join('\n').toStdString();

    EXPECT_EQ(repo().countTestEmail(), 2u);
    QStringList emails;
    repo().enumerateTestEmailUsingBlock([&](const auto& tester) { emails.append(tester->Email()); });
    // Sorted because the test relies on no order of enumeration.
    emails.sort();
    EXPECT_EQ(emails, (QStringList{"anna@EXAMPLE.org", "bob@example.com"}));
}

TEST_F(CampaignQueries, SendRowsStatesAndDates)
{
    const auto send = storedSend();
    send->setRoutingID(QStringLiteral("routing-1"));
    ASSERT_TRUE(repo().updateSend(*send));
    const QString id = send->ID().toString();

    EXPECT_EQ(repo().sendFromId(id)["RoutingID"], QVariant("routing-1"));
    // An unknown identifier gives an empty map, and below a null string, rather than an error.
    EXPECT_TRUE(repo().sendFromId(QStringLiteral("none")).isEmpty());
    EXPECT_EQ(repo().routingIDForSendID(id), QStringLiteral("routing-1"));
    EXPECT_TRUE(repo().routingIDForSendID(QStringLiteral("none")).isNull());

    ASSERT_TRUE(repo().updateSendState(1, utc(2026, 5, 6, 7, 8, 9, 10), id));
    // The last two arguments are 9 seconds and 10 milliseconds; both must survive being stored.
    EXPECT_EQ(repo().sentDateForSendID(id), utc(2026, 5, 6, 7, 8, 9, 10));
    // Without a date the column holds NULL, which is no date at all.
    ASSERT_TRUE(repo().updateSendState(2, QDateTime(), id));
    // This differs from saveState(), which writes the minimum date when it is given no date.
    EXPECT_EQ(file()->value(QStringLiteral("SELECT State, SentDate FROM Send WHERE ID = '%1'").arg(id)),
              QStringLiteral("2|NULL"));
    EXPECT_FALSE(repo().sentDateForSendID(id).isValid());

    storedSend(0);
    int seen = 0;
    // The block receives the open database along with the row, so further queries go through that
    // handle and not through the repository.
    const qint64 count = repo().enumerateSendsUsingBlock([&](QVDatabase& db, const QVariantMap& row) {
        // The block may read more within the same access.
        QVResultSet more =
            db.executeQueryWithArguments(QStringLiteral("SELECT COUNT(*) FROM Send WHERE ID = ?"), {row["ID"]});
        ASSERT_TRUE(more.next());
        // Adds 1 for each send found again by its identifier, so the sum equals the number of rows
        // enumerated.
        seen += more.intForColumnIndex(0);
    });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(repo().sends().size(), 2);
}

TEST_F(CampaignQueries, SettingsContentsAndDesignRows)
{
    CampaignSendSettingEntity setting;
    setting.setTextualContentKind(2);
    ASSERT_TRUE(repo().insertSendSetting(setting));
    const QString settingID = setting.ID().toString();
    EXPECT_EQ(repo().textualContentKindFromSendSettingID(settingID), 2);
    // A missing row gives no value, while a row whose column is NULL gives 0, as checked after the
    // update below.
    EXPECT_EQ(repo().textualContentKindFromSendSettingID(QStringLiteral("none")), std::nullopt);
    execute(QStringLiteral("UPDATE SendSetting SET TextualContentKind = NULL"));
    EXPECT_EQ(repo().textualContentKindFromSendSettingID(settingID), 0);
    EXPECT_EQ(repo().sendSettingFromId(settingID)["ID"], QVariant(settingID));
    ASSERT_TRUE(repo().sendSettingWhereID(settingID));
    EXPECT_FALSE(repo().sendSettingWhereID(QStringLiteral("none")));

    // Two contents of kind 0 and one of kind 1: the text query returns only the two of kind 0.
    for (const qint64 kind : {0, 1, 0}) {
        CampaignContentEntity content;
        content.setKind(kind);
        content.setSend_ID(QStringLiteral("s1"));
        ASSERT_TRUE(repo().insertContent(content));
    }
    EXPECT_EQ(repo().contentsWhereSendID(QStringLiteral("s1")).size(), 3);
    EXPECT_EQ(repo().contentsTextWhereSendID(QStringLiteral("s1")).size(), 2);
    EXPECT_TRUE(repo().contentsWhereSendID(QStringLiteral("s2")).isEmpty());

    CampaignWizardContentEntity design;
    ASSERT_TRUE(repo().insertWizardContent(design));
    // The map has one entry for each column of the schema, those without a value included.
    EXPECT_EQ(repo().wizardContentFromId(design.ID().toString()).size(),
              CampaignWizardContentEntity::entitySchema().count());
}

TEST_F(CampaignQueries, LinkWritesAreWholeAndTrackingIsReadFromTheTrackingID)
{
    EXPECT_FALSE(repo().hasMonitoredLinks());
    // A link whose TrackingID is NULL is stored but does not count as monitored.
    ASSERT_TRUE(repo().insertOrReplaceLinks({link("l1", QVariant())}));
    EXPECT_FALSE(repo().hasMonitoredLinks());
    // A tracked link the service has not numbered yet: the summary says tracked, as the
    // send does.
    ASSERT_TRUE(repo().insertOrReplaceLinks({link("l2", QStringLiteral(""))}));
    EXPECT_TRUE(repo().hasMonitoredLinks());

    QStringList tracked;
    repo().enumerateTrackedLinksWhereContentID("c1",
                                               [&](const QVariantMap& row) { tracked.append(row["ID"].toString()); });
    EXPECT_EQ(tracked, QStringList{"l2"}); // an empty TrackingID is tracked, NULL is not

    // Replacing a link replaces the whole row.
    QVariantMap replaced = link("l1", QStringLiteral("t1"));
    // The stored row has the name "Site". If the write merged the maps or skipped null values,
    // that name would still be there afterwards.
    replaced["DisplayName"] = QVariant();
    ASSERT_TRUE(repo().insertOrReplaceLinks({replaced}));
    EXPECT_TRUE(repo().hasMonitoredLinks());
    EXPECT_EQ(file()->value("SELECT DisplayName, TrackingID FROM Link WHERE ID = 'l1'"), QStringLiteral("NULL|t1"));
    // l1 was replaced and not added a second time, so there are still two links.
    EXPECT_EQ(repo().linksWhereContentID("c1").size(), 2);

    // A map lacking a column, or a failing row, writes nothing of the call.
    QVariantMap lacking = link("l3", QStringLiteral("t3"));
    lacking.remove(QStringLiteral("XPath"));
    const LogCapture log;
    // The complete link l4 stands before the faulty one, so the unchanged count shows that it was
    // not kept either.
    EXPECT_FALSE(repo().insertOrReplaceLinks({link("l4", QVariant()), lacking}));
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("ERROR INSERT BULK no value for parameter :XPath")));
    EXPECT_EQ(repo().countLink(QString()), 2);

    // Removing an identifier that is not stored is no failure, nor is writing an empty list. Only
    // l1 goes, and l2 remains.
    EXPECT_TRUE(repo().removeLinkIDs({{{"ID", "l1"}}, {{"ID", "none"}}}));
    EXPECT_TRUE(repo().insertOrReplaceLinks({}));
    EXPECT_EQ(repo().countLink(QString()), 1);
    EXPECT_TRUE(repo().deleteLinksWhereContentID("c1"));
    EXPECT_EQ(repo().countLink(QString()), 0);
}

TEST_F(CampaignQueries, ObjectsAreStoredUpdatedAndAttachmentsReadBySend)
{
    const QVariantMap base{{"SourceType", 1}, {"URI", "a.png"}, {"Send_ID", "s1"}, {"Updated", false}};
    QVariantMap modified = base;
    modified["ID"] = "o1";
    modified["StorageType"] = 1;
    QVariantMap original = base;
    original["ID"] = "o2";
    original["StorageType"] = 2;
    ASSERT_TRUE(repo().insertObjects({modified, original}));
    // The maps said Updated false, yet the three flags are stored as 1: inserting an object marks
    // it as updated whatever the caller passed.
    EXPECT_EQ(file()->rows("SELECT ID, Updated, UpdatedOriginal, UpdatedModified FROM Object ORDER BY ID"),
              (QStringList{"o1|1|1|1", "o2|1|1|1"}));
    // The second argument filters by storage type, so only o2 is returned; the enumeration below
    // has no such filter and finds both objects.
    const auto ofType = repo().objectsWhereSendID("s1", 2);
    ASSERT_EQ(ofType.size(), 1);
    EXPECT_EQ(ofType[0]->ID(), QVariant("o2"));
    int enumerated = 0;
    repo().enumerateObjectsWhereSendID("s1", [&](const QVariantMap&) { ++enumerated; });
    EXPECT_EQ(enumerated, 2);

    // An identifier taken already fails the whole list.
    QVariantMap another = modified;
    another["ID"] = "o3";
    // o3 is new and comes first, but it is not kept because o1 after it is already stored.
    EXPECT_FALSE(repo().insertObjects({another, modified}));
    EXPECT_EQ(repo().countObject(QString()), 2);
    EXPECT_TRUE(repo().removeObjectIDs({{{"ID", "o1"}}}));
    EXPECT_EQ(repo().countObject(QString()), 1);

    CampaignAttachmentEntity attachment;
    attachment.setSend_ID(QStringLiteral("s1"));
    ASSERT_TRUE(repo().insertAttachment(attachment));
    EXPECT_EQ(repo().attachmentsWhereSendID("s1").size(), 1);
    EXPECT_TRUE(repo().attachmentsWhereSendID("s2").isEmpty());
    // This test stores no send at all, so there is no preview to count.
    EXPECT_EQ(repo().sendPreviewCount(), 0);
}

// --- Activity import ------------------------------------------------------------------

TEST_F(CampaignQueries, ActivityEnumerationsQueryInBatchesOf999)
{
    addRecipient("r1", "a", "x.example", "s1", "list-1");
    addRecipient("r2", "b", "x.example", "s2");
    addRecipient("r3", "c", "x.example");
    QStringList padding;
    // 997 identifiers that match nothing. Together with two real ones they fill a batch of exactly
    // 999.
    for (int i = 0; i < 997; ++i)
        padding.append(QStringLiteral("none-%1").arg(i));

    // s1 twice in one batch of 999: once; in two batches: twice.
    QStringList sameBatch = QStringList{"s1", "s1"} + padding;
    // This list has 1,000 entries: s1, the padding and s2 make up the first batch, and the last s1
    // falls alone into the second.
    QStringList twoBatches = QStringList{"s1"} + padding + QStringList{"s2", "s1"};
    ASSERT_EQ(sameBatch.size(), 999);
    const auto recipients = [&](const QStringList& ids) {
        QStringList found;
        const qint64 count = repo().enumerateRecipientsWithSendIDs(ids, [&](const QVariantMap& row) {
            found.append(row["ID"].toString());
            // A QVariantMap keeps its keys sorted, so they can be compared as a list. It also
            // fixes the set of columns: State, for one, is not delivered.
            EXPECT_EQ(row.keys(), (QStringList{"Domain", "ID", "ListOrigin", "LocalPart", "Send_ID"}));
        });
        EXPECT_EQ(count, found.size());
        return found;
    };
    EXPECT_EQ(recipients(sameBatch), QStringList{"r1"});
    // Repeated identifiers are merged only within one batch, so a caller whose list is longer than
    // 999 can receive the same recipient again.
    EXPECT_EQ(recipients(twoBatches), (QStringList{"r1", "r2", "r1"}));
    EXPECT_TRUE(recipients({}).isEmpty());

    // The lambda is called on the spot, and the pointer it returns lives until the end of the
    // statement, long enough for the insert to use the object.
    ASSERT_TRUE(repo().insertTestRecipient(*[] {
        auto tester = std::make_shared<CampaignTestRecipientEntity>();
        tester->setRecipient_ID(QStringLiteral("r1"));
        tester->setSend_ID(QStringLiteral("t1"));
        return tester;
    }()));
    int testers = 0;
    // Again 1,000 identifiers, with t1 at both ends, so the same test recipient is reported once
    // from each batch.
    repo().enumerateTestRecipientsWithSendIDs(QStringList{"t1"} + padding + QStringList{"none", "t1"},
                                              [&](const QVariantMap& row) {
                                                  EXPECT_EQ(row["Recipient_ID"], QVariant("r1"));
                                                  ++testers;
                                              });
    EXPECT_EQ(testers, 2);
}

TEST_F(CampaignQueries, ActivityLinksAreThoseOfSendsThatMonitorEvents)
{
    // s1 monitors its events, s2 does not, s3 has no setting row.
    const struct
    {
        const char* send;
        std::optional<int> monitor;
    } sends[] = {{"s1", 1}, {"s2", 0}, {"s3", std::nullopt}};
    for (const auto& entry : sends) {
        CampaignSendEntity send;
        send.setID(QString::fromLatin1(entry.send));
        send.setKind(3);
        // s3 is given a setting identifier too, but no row is stored under it, so its lookup finds
        // nothing.
        send.setSendSetting_ID(QStringLiteral("set-%1").arg(entry.send));
        ASSERT_TRUE(repo().insertSend(send));
        if (entry.monitor) {
            CampaignSendSettingEntity setting;
            setting.setID(send.SendSetting_ID());
            setting.setMonitorEvents(*entry.monitor);
            ASSERT_TRUE(repo().insertSendSetting(setting));
        }
        CampaignContentEntity content;
        content.setID(QStringLiteral("c-%1").arg(entry.send));
        content.setKind(1);
        content.setSend_ID(send.ID().toString());
        ASSERT_TRUE(repo().insertContent(content));
        // All three links have a TrackingID, so only the setting of their send can decide which of
        // them is returned.
        ASSERT_TRUE(repo().insertOrReplaceLinks(
            {link(QStringLiteral("l-%1").arg(entry.send), QStringLiteral("t"), content.ID().toString())}));
    }
    QList<QVariantMap> links;
    repo().enumerateLinksForActivityWithSendIDs({"s1", "s2", "s3"}, [&](const QVariantMap& row) { links.append(row); });
    // Both an explicit 0 and a missing setting row exclude the links of a send.
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0]["ID"], QVariant("l-s1"));
    // The row combines the link with the kind of its send, 3, and the kind of its content, 1,
    // which reach the caller under names of their own.
    EXPECT_EQ(links[0]["SendKind"], QVariant(qint64(3)));
    EXPECT_EQ(links[0]["Tracked"], QVariant(qint64(1)));
    EXPECT_EQ(links[0]["ContentKind"], QVariant(qint64(1)));
}

} // namespace
