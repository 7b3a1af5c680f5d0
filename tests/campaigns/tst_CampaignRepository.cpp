/*
 * Checks the operations that a campaign repository offers for its tables: insert, update, delete,
 * lookup by key, first row, filtered and paged lists, and counts. The fixture opens one repository
 * per test under a new campaign identifier, and the tests store rows through it and read them back
 * the same way. Sends, links, objects and test recipients stand in turn for the shared behaviour.
 * The rules checked are exact key comparison, lists that are appended to, and failures that are
 * told apart from empty results, down to a database that cannot be opened.
 */
#include "CampaignTestSupport.h"
#include "LogCapture.h"
#include "campaigns/CampaignRepository.h"
#include "core/UUIDShort.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QV_db.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

using namespace campaigntest;

namespace {

// Holds an open repository for a campaign of its own. The helpers use EXPECT, so a failure inside
// them is recorded and the test carries on.
class CampaignTables : public CampaignFixture
{
protected:
    void SetUp() override
    {
        m_repository = std::make_unique<CampaignRepository>(m_campaignID, kAccount);
        // A fatal failure in SetUp() keeps GoogleTest from running the test body, so the tests can
        // use m_repository without checking that it opened.
        ASSERT_TRUE(m_repository->databaseQueue()) << m_repository->openError().description().toStdString();
    }

    std::shared_ptr<CampaignSendEntity> insertSend(const QString& id, qint64 kind = 1)
    {
        auto send = std::make_shared<CampaignSendEntity>();
        // A null id leaves the entity without one, so that the insert supplies it; an empty but
        // non-null id would be set as a value.
        if (!id.isNull())
            send->setID(id);
        send->setKind(kind);
        EXPECT_TRUE(m_repository->insertSend(*send)) << id.toStdString();
        return send;
    }
    QStringList storedSendIDs()
    {
        QList<std::shared_ptr<CampaignSendEntity>> sends;
        EXPECT_TRUE(m_repository->getAllSend(sends));
        QStringList ids;
        for (const auto& send : sends)
            ids.append(send->ID().toString());
        // Sorting makes the result independent of the order of the rows. The comparison is by
        // character code, so capitals come before small letters.
        ids.sort();
        return ids;
    }

    // GoogleTest builds a new fixture object for each test, so each test gets its own identifier,
    // ready before SetUp() uses it.
    const QString m_campaignID = UUIDShort::UUIDShortString();
    std::unique_ptr<CampaignRepository> m_repository;
};

TEST_F(CampaignTables, InsertGivesAMissingIdentifierAndRefusesADuplicateKey)
{
    const LogCapture log;
    CampaignLinkEntity link;
    link.setURL(QStringLiteral("https://example.org/"));
    ASSERT_TRUE(m_repository->insertLink(link));
    // The insert has written the generated identifier back into the caller's entity, which is why
    // the same object can serve as the key below.
    const QString id = link.ID().toString();
    EXPECT_EQ(id.size(), 22);
    EXPECT_TRUE(m_repository->getLinkByPK(link));

    // The entity now carries the ID of the stored row, so a second insert breaks the key. It must
    // fail without giving the entity a new ID or adding a row.
    EXPECT_FALSE(m_repository->insertLink(link));
    EXPECT_EQ(link.ID().toString(), id);
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("error INSERTING in ")));
    EXPECT_EQ(m_repository->countLink(QString()), 1);

    // An empty identifier is a value: it is kept, not replaced.
    CampaignTestEmailEntity tester;
    tester.setID(QStringLiteral(""));
    ASSERT_TRUE(m_repository->insertTestEmail(tester));
    EXPECT_EQ(tester.ID(), QVariant(QStringLiteral("")));
    EXPECT_TRUE(m_repository->getFirstTestEmail(QStringLiteral("ID = ''")));
}

// Identifiers are matched exactly: neither the case of a letter nor an underscore
// (a LIKE wildcard) may reach another row.
TEST_F(CampaignTables, KeysAreComparedExactly)
{
    const QString target = QStringLiteral("AbcDefGhiJklMnoPqrStu_");
    // Each neighbour would match the target under LIKE: the first has X where the target has the
    // underscore, the others differ in case alone.
    const QStringList neighbours{QStringLiteral("AbcDefGhiJklMnoPqrStuX"), QStringLiteral("abcdefghijklmnopqrstu_"),
                                 QStringLiteral("ABCDEFGHIJKLMNOPQRSTU_")};
    insertSend(target, 1);
    for (const QString& id : neighbours)
        insertSend(id, 1);

    CampaignSendEntity change;
    change.setID(target);
    change.setKind(3);
    ASSERT_TRUE(m_repository->updateSend(change));
    // A looser comparison would have changed the neighbours too and given a count above 1.
    EXPECT_EQ(m_repository->countSend(QStringLiteral("Kind = 3")), 1);
    EXPECT_EQ(m_repository->getSendByPK(change)->Kind(), 3);

    for (const QString& id : neighbours) {
        CampaignSendEntity key;
        key.setID(id);
        const auto stored = m_repository->getSendByPK(key);
        ASSERT_TRUE(stored) << id.toStdString();
        EXPECT_EQ(stored->ID().toString(), id);
        EXPECT_EQ(stored->Kind(), 1) << id.toStdString();
    }

    ASSERT_TRUE(m_repository->deleteSend(change));
    // Capitals sort first, so the order is "ABC...", "Abc...", "abc...", which are the neighbours
    // 2, 0 and 1.
    EXPECT_EQ(storedSendIDs(), (QStringList{neighbours.at(2), neighbours.at(0), neighbours.at(1)}));
    EXPECT_FALSE(m_repository->getSendByPK(change));

    // The same for a key of two columns.
    const QString send = QStringLiteral("Send_ID_0000000000000A");
    // The two rows share their Send_ID, and their Recipient_ID differs in case alone, so both
    // columns of the key must match exactly to pick one of them.
    for (const QString& recipient : {target, neighbours.at(1)}) {
        CampaignTestRecipientEntity row;
        row.setRecipient_ID(recipient);
        row.setSend_ID(send);
        row.setLocalPart(QStringLiteral("before"));
        ASSERT_TRUE(m_repository->insertTestRecipient(row));
    }
    CampaignTestRecipientEntity tester;
    tester.setRecipient_ID(target);
    tester.setSend_ID(send);
    tester.setLocalPart(QStringLiteral("after"));
    ASSERT_TRUE(m_repository->updateTestRecipient(tester));
    EXPECT_EQ(m_repository->countTestRecipient(QStringLiteral("LocalPart = 'after'")), 1);
    ASSERT_TRUE(m_repository->deleteTestRecipient(tester));
    EXPECT_EQ(m_repository->countTestRecipient(QString()), 1);
    EXPECT_EQ(m_repository->getFirstTestRecipient(QString())->Recipient_ID(), neighbours.at(1));
}

TEST_F(CampaignTables, UpdateOfAMissingRowSucceedsAndChangesNothing)
{
    insertSend(QStringLiteral("stored0000000000000000"));
    CampaignSendEntity missing;
    missing.setID(QStringLiteral("missing000000000000000"));
    missing.setKind(2);
    // True means that the statement ran, not that it found a row. A caller who needs to know
    // whether the row exists has to look it up.
    EXPECT_TRUE(m_repository->updateSend(missing));
    EXPECT_TRUE(m_repository->deleteSend(missing));
    EXPECT_EQ(storedSendIDs(), QStringList{QStringLiteral("stored0000000000000000")});
    EXPECT_EQ(m_repository->countSend(QStringLiteral("Kind = 2")), 0);
}

TEST_F(CampaignTables, ByKeyFindsAnIdentifierHoldingAQuote)
{
    insertSend(QStringLiteral("it's-a-key"));
    insertSend(QStringLiteral("its-a-key"));
    CampaignSendEntity key;
    key.setID(QStringLiteral("it's-a-key"));
    const auto found = m_repository->getSendByPK(key);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ID().toString(), QStringLiteral("it's-a-key"));
    // The filter has no quotes around %1, because db_escape() returns a complete SQL literal with
    // its own; adding more would break the statement.
    EXPECT_TRUE(m_repository->getFirstSend(QStringLiteral("ID = %1").arg(QV_db::db_escape(key.ID()))));
}

TEST_F(CampaignTables, ReadAllAppendsAfterTheRowsAlreadyInTheList)
{
    insertSend(QStringLiteral("one0000000000000000000"));
    insertSend(QStringLiteral("two0000000000000000000"));
    QList<std::shared_ptr<CampaignSendEntity>> sends{std::make_shared<CampaignSendEntity>()};
    ASSERT_TRUE(m_repository->getAllSend(sends));
    ASSERT_EQ(sends.size(), 3);
    // The entity that was in the list beforehand is still first and still has no ID; the stored
    // rows follow it.
    EXPECT_FALSE(sends.at(0)->ID().isValid());
    EXPECT_EQ(sends.at(1)->ID().toString(), QStringLiteral("one0000000000000000000"));
    EXPECT_EQ(sends.at(2)->ID().toString(), QStringLiteral("two0000000000000000000"));
}

TEST_F(CampaignTables, ReadAllFiltersOrdersDescendingAndPages)
{
    for (int i = 1; i <= 20; ++i) {
        CampaignObjectEntity image;
        // The number is padded to two digits, so that ordering the names as text equals ordering
        // them by number: "image-09" comes before "image-10".
        image.setURI(QStringLiteral("image-%1.png").arg(i, 2, 10, QLatin1Char('0')));
        // Odd numbers get StorageType 1, which makes 10 of the 20 images.
        image.setStorageType(i % 2);
        ASSERT_TRUE(m_repository->insertObject(image));
    }
    const auto uris = [](const QList<std::shared_ptr<CampaignObjectEntity>>& images) {
        QStringList list;
        for (const auto& image : images)
            list.append(image->URI());
        return list;
    };

    // Rows come in descending order; start is the number of rows skipped and count the most
    // returned. In the first case 20 down to 11 are skipped, leaving 10 to 06. In the third, the
    // ten odd images lose 19 down to 07, and just three are left for a count of 5. In the last, a
    // count of 0 turns paging off: start 4 is ignored and all ten matches come back.
    const struct
    {
        const char* filter;
        const char* order;
        int start;
        int count;
        QStringList expected;
    } cases[] = {
        {"", "URI", 10, 5, {"image-10.png", "image-09.png", "image-08.png", "image-07.png", "image-06.png"}},
        {"", "URI", 0, 3, {"image-20.png", "image-19.png", "image-18.png"}},
        {"StorageType = 1", "URI", 7, 5, {"image-05.png", "image-03.png", "image-01.png"}},
        {"URI LIKE 'image-1%'",
         "URI",
         4,
         0,
         {"image-19.png", "image-18.png", "image-17.png", "image-16.png", "image-15.png", "image-14.png",
          "image-13.png", "image-12.png", "image-11.png", "image-10.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3").arg(c.filter).arg(c.start).arg(c.count).toStdString());
        QList<std::shared_ptr<CampaignObjectEntity>> images;
        ASSERT_TRUE(m_repository->getAllObject(images, QString::fromLatin1(c.filter), QString::fromLatin1(c.order),
                                               c.start, c.count));
        EXPECT_EQ(uris(images), c.expected);
    }
    QList<std::shared_ptr<CampaignObjectEntity>> odd;
    ASSERT_TRUE(m_repository->getAllObject(odd, QStringLiteral("StorageType = 1")));
    EXPECT_EQ(odd.size(), 10);
    EXPECT_EQ(m_repository->countObject(QStringLiteral("StorageType = 1")), 10);
}

TEST_F(CampaignTables, FirstRowWithAnEmptyFilterIsAnyRowOrNothing)
{
    // On an empty table the answer is a null pointer, so callers have to test the result before
    // using it.
    EXPECT_FALSE(m_repository->getFirstContent(QString()));
    CampaignContentEntity content;
    content.setKind(1);
    ASSERT_TRUE(m_repository->insertContent(content));
    const auto first = m_repository->getFirstContent(QString());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ID(), content.ID());
}

// A statement that fails is answered as a failure, never as an empty success.
TEST_F(CampaignTables, FailedQueriesAnswerFalseAndLeaveTheListAlone)
{
    CampaignLinkEntity link;
    ASSERT_TRUE(m_repository->insertLink(link));
    const QString malformed = QStringLiteral("Kind = = 3");

    // The list starts with one entity, so the checks can tell a list left alone from one that was
    // emptied.
    QList<std::shared_ptr<CampaignLinkEntity>> links{std::make_shared<CampaignLinkEntity>()};
    EXPECT_FALSE(m_repository->getAllLink(links, malformed));
    // The filter is fine here; the unknown column in the ordering makes the statement fail.
    EXPECT_FALSE(m_repository->getAllLink(links, QString(), QStringLiteral("NoSuchColumn"), 0, 0));
    EXPECT_EQ(links.size(), 1);
    // -1 marks the failure, since 0 is a valid count of no rows.
    EXPECT_EQ(m_repository->countLink(malformed), -1);
    EXPECT_FALSE(m_repository->getFirstLink(malformed));

    // The same call with a valid query adds the stored link, which shows that the failures above
    // came from the queries.
    EXPECT_TRUE(m_repository->getAllLink(links));
    EXPECT_EQ(links.size(), 2);
}

// Where the file cannot be opened every operation reports the failure.
TEST_F(CampaignTables, AnUnopenedDatabaseFailsEveryOperation)
{
    // A plain file where the campaign's folder should be.
    const QString blocked = campaignsFolder() + QStringLiteral("/blocked");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // Three ways to have no database: a file in the place of the folder, an empty account and an
    // empty campaign identifier.
    std::unique_ptr<CampaignRepository> repositories[3];
    repositories[0] = std::make_unique<CampaignRepository>(QStringLiteral("blocked"), kAccount);
    repositories[1] = std::make_unique<CampaignRepository>(m_campaignID, QString());
    repositories[2] = std::make_unique<CampaignRepository>(QString(), kAccount);
    for (const auto& repository : repositories) {
        SCOPED_TRACE(repository->path().toStdString());
        EXPECT_FALSE(repository->databaseQueue());
        CampaignSendEntity send;
        send.setID(m_campaignID);
        // The send carries an ID, so the failure does not come from a missing key.
        EXPECT_FALSE(repository->insertSend(send));
        EXPECT_FALSE(repository->updateSend(send));
        EXPECT_FALSE(repository->deleteSend(send));
        QList<std::shared_ptr<CampaignSendEntity>> sends;
        EXPECT_FALSE(repository->getAllSend(sends));
        EXPECT_EQ(repository->countSend(QString()), -1);
        EXPECT_EQ(repository->countRecipient(QString()), -1);
        EXPECT_FALSE(repository->getSendByPK(send));
        EXPECT_FALSE(repository->getFirstSend(QString()));
    }
    // No database landed in the account's Campaigns folder itself.
    EXPECT_FALSE(QFileInfo::exists(campaignsFolder() + QStringLiteral("/Campaign.db")));
}

TEST_F(CampaignTables, OpensByFolderAndIdentifierAlike)
{
    EXPECT_EQ(m_repository->_databaseName(), QStringLiteral("Campaign"));
    EXPECT_EQ(m_repository->path(), campaignsFolder() + QLatin1Char('/') + m_campaignID);

    const QString folder = m_home.path() + QStringLiteral("/elsewhere/deeper/") + m_campaignID;
    const auto byPath = CampaignRepository::withPath(folder, kAccount);
    ASSERT_TRUE(byPath->databaseQueue());
    // The identifier is taken from the last part of the path. The folders above it are not made by
    // this test, so opening has to create them.
    EXPECT_EQ(byPath->ID(), m_campaignID);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Campaign.db")).isFile());

    // An identifier that would leave the Campaigns folder opens nothing.
    const CampaignRepository escaping(QStringLiteral("../escape"), kAccount);
    // The ".." would lead out of the Campaigns folder, so the repository stays without a queue,
    // and the next check makes sure that no folder was created there.
    EXPECT_FALSE(escaping.databaseQueue());
    EXPECT_FALSE(QFileInfo::exists(campaignsFolder() + QStringLiteral("/../escape")));
}

TEST_F(CampaignTables, RecipientsAreCountedWithAFilter)
{
    // The rows are written with plain SQL, so this test of counting does not depend on the
    // recipient load. A failed ASSERT_TRUE leaves the lambda alone, and the counts below would
    // then fail as well.
    m_repository->databaseQueue()->inDatabase([](QVDatabase& db) {
        for (const char* sql : {"INSERT INTO Recipient (ID, State, Send_ID) VALUES ('r1', 0, 'a')",
                                "INSERT INTO Recipient (ID, State, Send_ID) VALUES ('r2', 0, NULL)",
                                "INSERT INTO Recipient (ID, State, Send_ID) VALUES ('r3', 1, 'a')"})
            ASSERT_TRUE(db.executeUpdate(QString::fromLatin1(sql)));
    });
    EXPECT_EQ(m_repository->countRecipient(QString()), 3);
    // r1 and r3 belong to send "a". r2 has NULL there, which no comparison with = matches, so it
    // takes IS NULL to find it.
    EXPECT_EQ(m_repository->countRecipient(QStringLiteral("Send_ID = 'a'")), 2);
    EXPECT_EQ(m_repository->countRecipient(QStringLiteral("Send_ID IS NULL")), 1);
}

} // namespace
