/*
 * Runs change texts through the list and blacklist containers against real repositories and reads
 * the stored rows back. Each run writes a text to a file, wraps it in an EventsItem, adds that to
 * a new container and calls consolidate. The tests then compare the rows, the count kept in the
 * metadata, the number of refresh requests and the local version saved for the item. The
 * containers and the tests share one EventsGlobal, so a version saved by a run can be read through
 * the same object.
 */
#include "events/EventsBlacklistContainer.h"
#include "events/EventsGlobal.h"
#include "events/EventsListContainer.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "lists/ListEntities.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "statistics/ActivityGlobalRepository.h"

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString Account = QStringLiteral("acc1");

// A list with the fields Name, City and Age, its item "srv-list" in the item table, and
// a blacklist with its item "srv-bl".
class ListChanges : public ::testing::Test
{
protected:
    // The order matters: the list and the blacklist must exist before the item rows can name them
    // as parents. ASSERT failures here keep the test body from running.
    void SetUp() override
    {
        m_global = std::make_shared<EventsGlobal>(Account, std::make_shared<ActivityGlobalRepository>(Account));
        const auto list = ListMetadata::createWithAccountID(Account);
        ASSERT_TRUE(list);
        m_listID = list->getID();
        ListRepository repository(m_listID, Account);
        ASSERT_TRUE(repository.databaseQueue());
        for (const char* caption : {"Name", "City", "Age"}) {
            auto field = std::make_shared<ListContactFieldEntity>();
            field->setCaption(QString::fromLatin1(caption));
            ASSERT_TRUE(repository.insertContactField(*field));
            // Contact rows are keyed by field ID and not by caption, so the ID is noted once the
            // field is stored; the tests use this map to write and read values.
            m_fieldIDs.insert(QString::fromLatin1(caption), field->ID().toString());
        }
        const auto blacklist = BlacklistMetadata::createWithAccountID(Account, QStringLiteral("Main"));
        ASSERT_TRUE(blacklist);
        m_blacklistID = blacklist->getID();
        // Neither row has a LocalVersion, so a version found after a run was saved by that run.
        ASSERT_TRUE(m_global->repository()->insertItemsBulk({
            {{"ItemID", "srv-list"}, {"ParentID", m_listID}, {"ServerID", "srv-list"}, {"Type", 4}},
            {{"ItemID", "srv-bl"}, {"ParentID", m_blacklistID}, {"ServerID", "srv-bl"}, {"Type", 5}},
        }));
    }

    std::shared_ptr<EventsItem> item(const QString& id, const QString& parent, qint64 type, const QByteArray& text)
    {
        // The counter gives each file its own name, such as srv-list-1.diff and then
        // srv-list-2.diff, so a later run in the same test does not write over an earlier file.
        const QString path = m_dir.filePath(QStringLiteral("%1-%2.diff").arg(id).arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // ServerVersion 7 is the number the tests look for as the local version after a completed
        // run.
        return std::make_shared<EventsItem>(QVariantMap{{"ItemID", id},
                                                        {"ParentID", parent},
                                                        {"ServerID", id},
                                                        {"Type", type},
                                                        {"LocalVersion", QVariant()},
                                                        {"ServerVersion", 7}},
                                            QStringList{path});
    }
    // Runs a list container over one change text; answers how often it asked for a refresh.
    int runList(const QByteArray& text, qint64 type = 4)
    {
        int refreshes = 0;
        // The callback holds a reference to a local variable, which is declared first and so
        // outlives the container. Requests made up to the end of consolidate are counted.
        EventsListContainer container(m_listID, Account, m_global, {}, [&] { ++refreshes; });
        container.addEventsItem(item("srv-list", m_listID, type, text));
        container.consolidate();
        return refreshes;
    }
    int runBlacklist(const QByteArray& text)
    {
        int refreshes = 0;
        // The type is fixed at 5 here, whereas runList lets a test pass a type that does not fit.
        EventsBlacklistContainer container(m_blacklistID, Account, m_global, {}, [&] { ++refreshes; });
        container.addEventsItem(item("srv-bl", m_blacklistID, 5, text));
        container.consolidate();
        return refreshes;
    }

    // Every contact as "local@domain Name/City/Age" (NULL values as "-"), sorted.
    QStringList contacts()
    {
        QStringList rows;
        ListRepository repository(m_listID, Account);
        repository.enumerateContactUsingDictionaryBlock([&](const QVariantMap& row) {
            QStringList values;
            for (const char* caption : {"Name", "City", "Age"}) {
                // A field the contact lacks gives a null value and shows as "-", which keeps it
                // apart from an empty string.
                const QVariant value = row.value(m_fieldIDs.value(QString::fromLatin1(caption)));
                values.append(value.isNull() ? QStringLiteral("-") : value.toString());
            }
            rows.append(QStringLiteral("%1@%2 %3")
                            .arg(row.value("LocalPart").toString(), row.value("Domain").toString(), values.join('/')));
        });
        // Sorting makes the comparison independent of the order in which the table returns its
        // rows.
        rows.sort();
        return rows;
    }
    QVariant localVersion(const QString& serverID)
    {
        // The lookup takes folder keys such as "srv-list/diffs" and answers with records keyed by
        // server ID. An unknown ID ends in an invalid QVariant, which toLongLong turns into 0.
        return m_global->itemsByServerIDForEvents({{serverID + "/diffs", QVariantMap{{"version", 1}}}})
            .value(serverID)
            .toMap()
            .value("LocalVersion");
    }

    TemporaryHome m_home;
    QTemporaryDir m_dir;
    int m_files = 0;
    std::shared_ptr<EventsGlobal> m_global;
    QString m_listID;
    QString m_blacklistID;
    QHash<QString, QString> m_fieldIDs;
};

} // namespace

TEST_F(ListChanges, InsertsAndUpdatesWriteTheNamedFieldsAndTheCount)
{
    {
        ListRepository repository(m_listID, Account);
        auto stored = std::make_shared<ListContactEntity>();
        stored->setObject("old", ListContactEntity::kLocalPart());
        stored->setObject("x.fr", ListContactEntity::kDomain());
        // Custom fields are set under their ID, while the two address parts have fixed keys.
        stored->setObject("Olga", m_fieldIDs.value("Name"));
        stored->setObject("Lyon", m_fieldIDs.value("City"));
        ASSERT_TRUE(repository.insertOrReplaceContactBulk({stored}));
    }
    const int refreshes = runList("email=ann@x.fr;action=INSERT;name=Ann;city=Paris\n"
                                  "email=old@x.fr;action=UPDATE;age=40\n"
                                  "email=new@x.fr;action=UPDATE;city=Nice\n");
    EXPECT_EQ(contacts(), (QStringList{"ann@x.fr Ann/Paris/-", "new@x.fr -/Nice/-", "old@x.fr Olga/Lyon/40"}));
    // One stored contact plus two created ones; the count in the metadata must follow the table.
    EXPECT_EQ(ListManager::getListMetadataWithID(m_listID, Account)->Count(), 3);
    // One request for the whole run, not one per event.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(localVersion("srv-list").toLongLong(), 7);
}

// Each address ends in the state of its last change, whatever the order; an insert of
// a stored address replaces it rather than adding a second contact.
TEST_F(ListChanges, ChangesOfOneAddressCollapseInEventOrder)
{
    // The first two cases hold the same two actions in opposite order, so handling inserts and
    // deletes as separate groups would fail one of them. The third needs the fields of both
    // updates merged into one new contact.
    const struct
    {
        const char* name;
        QByteArray text;
        QStringList expected;
    } cases[] = {
        {"insert then delete", "email=a@x.fr;action=INSERT;name=A\nemail=a@x.fr;action=DELETE\n", {}},
        {"delete then insert", "email=a@x.fr;action=DELETE\nemail=a@x.fr;action=INSERT;name=A\n", {"a@x.fr A/-/-"}},
        {"two updates of a new address",
         "email=a@x.fr;action=UPDATE;name=A\nemail=a@x.fr;action=UPDATE;city=Metz\n",
         {"a@x.fr A/Metz/-"}},
        {"insert of a stored address", "email=a@x.fr;action=INSERT;name=B\n", {"a@x.fr B/-/-"}},
    };
    for (const auto& c : cases) {
        {
            ListRepository repository(m_listID, Account);
            // The cases share one list and one address, so what the previous case left is removed
            // first.
            ASSERT_TRUE(repository.deleteContactsWithEmailAddress({EmailAddress("a@x.fr")}));
            // Comparing through QByteArray compares the text; two plain char pointers would
            // compare addresses. This case alone needs a contact beforehand, and its city Caen
            // must be gone afterwards.
            if (QByteArray(c.name) == "insert of a stored address") {
                auto stored = std::make_shared<ListContactEntity>();
                stored->setObject("a", ListContactEntity::kLocalPart());
                stored->setObject("x.fr", ListContactEntity::kDomain());
                stored->setObject("Old", m_fieldIDs.value("Name"));
                stored->setObject("Caen", m_fieldIDs.value("City"));
                ASSERT_TRUE(repository.insertOrReplaceContactBulk({stored}));
            }
        }
        // The first case already saves version 7, yet later ones still run: the item goes straight
        // to the container, without the version comparison made by the factory.
        runList(c.text);
        EXPECT_EQ(contacts(), c.expected) << c.name;
    }
}

TEST_F(ListChanges, SkippedEventsWriteNothingButTheVersionIsRecorded)
{
    // Each line is skipped for another reason: an address without a domain, no action, and an
    // action that is not known.
    const int refreshes = runList("email=nobody;action=INSERT\n"
                                  "email=a@x.fr;name=A\n"
                                  "email=a@x.fr;action=RENAME\n");
    EXPECT_TRUE(contacts().isEmpty());
    EXPECT_EQ(refreshes, 0);
    // The version moves on although nothing was written, so skipped events count as handled.
    EXPECT_EQ(localVersion("srv-list").toLongLong(), 7);

    // An item of another type ends the run before anything is saved.
    ASSERT_TRUE(m_global->saveItemWithVersion(3, "srv-list", 4));
    EXPECT_EQ(runList("email=a@x.fr;action=INSERT\n", 5), 0);
    EXPECT_TRUE(contacts().isEmpty());
    // Still the 3 saved just before and not the item's 7, which shows that the run stopped before
    // recording its version.
    EXPECT_EQ(localVersion("srv-list").toLongLong(), 3);
}

TEST_F(ListChanges, BlacklistChangesReviveOrMarkDeletedOneRowPerAddress)
{
    {
        BlacklistRepository repository(m_blacklistID, Account);
        auto stored = std::make_shared<BlacklistUnsubscriberEntity>();
        stored->setObject("gone", "LocalPart");
        stored->setObject("x.fr", "Domain");
        // The address starts as a row marked deleted, so the insert below has to clear the mark.
        stored->setObject(true, "Deleted");
        ASSERT_TRUE(repository.insertOrReplaceUnsubscribers({stored}));
    }
    const int refreshes = runBlacklist("email=gone@x.fr;action=INSERT\n"
                                       "email=never@x.fr;action=DELETE\n"
                                       "email=twice@x.fr;action=INSERT\n"
                                       "email=twice@x.fr;action=INSERT\n"
                                       "email=upd@x.fr;action=UPDATE\n");
    BlacklistRepository repository(m_blacklistID, Account);
    QStringList rows;
    for (const auto& row : repository.allUnsubscribers())
        rows.append(row->email() + (row->isDeleted() ? " deleted" : ""));
    for (const auto& row : repository.allDeletedUnsubscribers())
        rows.append(row->email() + (row->isDeleted() ? " deleted" : ""));
    rows.removeDuplicates();
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"gone@x.fr", "never@x.fr deleted", "twice@x.fr"}));
    EXPECT_EQ(repository.countUnsubscribers(), 2);
    EXPECT_EQ(BlacklistManager::getBlacklistMetadataWithID(m_blacklistID, Account)->UnsubscribersCount(), 2);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(localVersion("srv-bl").toLongLong(), 7);
}
