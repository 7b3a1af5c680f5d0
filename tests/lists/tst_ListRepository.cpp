/*
 * Drives the store of a list's contacts, fields and filters against database files on disk and
 * checks the outcome through a second reader opened on the same path. Tests on the `ListDatabase`
 * fixture start from a saved list with an open repository, write through `repo()` and read back
 * through `file()`, so a row counts once it is committed. Tests on the plain `ListFixture` build
 * their own lists, because they lose the database file or look at metadata and locks. The last two
 * tests work on entities in memory. One rule runs through the contact writes: a bulk write
 * succeeds as a whole or leaves the table as it was.
 */
#include "ListTestSupport.h"
#include "LostDatabaseFile.h"
#include "core/Strings.h"
#include "lists/ListManager.h"
#include "lists/ListRepository.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include <QDir>
#include <QFileInfo>

using namespace listtest;

namespace {

// Holds one saved list and the repository opened on it. A fatal failure in `SetUp` keeps the test
// body from running, so tests may use `repo()` and `file()` without checking them.
class ListDatabase : public ListFixture
{
protected:
    void SetUp() override
    {
        m_list = ListMetadata::createWithAccountID(kAccount);
        ASSERT_TRUE(m_list);
        m_list->setDisplayName(QStringLiteral("Customers"));
        ASSERT_TRUE(m_list->saveToMetadata());
        m_repository = std::make_unique<ListRepository>(m_list->getID(), kAccount);
        // Asking for the queue here makes a database that cannot be opened stop the test with its
        // own error, rather than with a puzzling failure further on.
        ASSERT_TRUE(m_repository->databaseQueue()) << m_repository->openError().description().toStdString();
    }

    ListRepository& repo() { return *m_repository; }
    // A new reader is made from the path at every call and does not share the repository's
    // connection, so it sees neither uncommitted rows nor TEMP objects.
    SqliteReader file() const { return SqliteReader(m_repository->databasePath()); }

    // A statement on the repository's own connection, where a TEMP trigger takes effect.
    void execute(const QString& sql)
    {
        // The ASSERT returns from the lambda only. A statement that fails marks the test as
        // failed, but the test goes on after `execute`.
        m_repository->databaseQueue()->inDatabase(
            [&](QVDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << db.lastErrorMessage().toStdString(); });
    }

    // Returns the fields' identifiers in the order of the captions. Tests use them both as keys of
    // a contact and as column names of the Contact table, where they must be quoted in SQL.
    QStringList addFields(const QStringList& captions)
    {
        QList<std::shared_ptr<ListContactFieldEntity>> fields;
        QStringList ids;
        for (qsizetype i = 0; i < captions.size(); ++i) {
            auto field = std::make_shared<ListContactFieldEntity>();
            field->setCaption(captions.at(i));
            field->setIndex(i);
            fields.append(field);
            ids.append(field->ID().toString());
        }
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(repo().insertContactFieldBulk(fields));
        return ids;
    }

    // Sets the two address parts directly instead of splitting an address, so a test can store
    // parts that form no valid address. The extra values come last and may name keys that have no
    // column; the identifier and State are those a new entity starts with.
    static std::shared_ptr<ListContactEntity> contact(const QString& local, const QString& domain,
                                                      const QVariantMap& values = {})
    {
        auto row = std::make_shared<ListContactEntity>();
        row->setObject(local, ListContactEntity::kLocalPart());
        row->setObject(domain, ListContactEntity::kDomain());
        for (auto it = values.begin(); it != values.end(); ++it)
            row->setObject(it.value(), it.key());
        return row;
    }

    std::shared_ptr<ListMetadata> m_list;
    // Declared after the list, so it is destroyed first. A test that deletes the list's folder
    // must reset it beforehand.
    std::unique_ptr<ListRepository> m_repository;
};

TEST_F(ListDatabase, ListLifeFromCreationToRecycleBin)
{
    const QStringList fields = addFields({QStringLiteral("First name"), QStringLiteral("City"), QStringLiteral("Age")});
    // The table starts with nine built-in columns, so `mid(9)` leaves the added fields, which must
    // stand in the order they were given.
    EXPECT_EQ(file().columns(QStringLiteral("Contact")).mid(9), fields);

    ListRepository::ContactList contacts;
    // Contacts are spread over seven domains by `i % 7`, so a deletion has to match both parts of
    // the address: user15 exists at d1.example and nowhere else.
    for (int i = 0; i < 50000; ++i) {
        contacts.append(contact(QStringLiteral("user%1").arg(i), QStringLiteral("d%1.example").arg(i % 7),
                                {{fields.at(0), QStringLiteral("Name %1").arg(i)},
                                 {fields.at(1), QStringLiteral("City")},
                                 {fields.at(2), QString::number(i % 90)}}));
    }
    Error error;
    ASSERT_TRUE(repo().insertOrReplaceContactBulk(contacts, &error)) << error.description().toStdString();

    // Picks user0, user3 and so on up to user297, with the domain worked out by the same modulo as
    // above. These 100 rows leave 49,900, and user1 is not among them.
    QList<EmailAddress> gone;
    for (int i = 0; i < 100; ++i)
        gone.append(EmailAddress(QStringLiteral("user%1").arg(i * 3), QStringLiteral("d%1.example").arg((i * 3) % 7)));
    ASSERT_TRUE(repo().deleteContactsWithEmailAddress(gone, &error));
    EXPECT_FALSE(repo().contactWithEmailAddress(gone.first()));
    const auto kept = repo().contactWithEmailAddress(EmailAddress(QStringLiteral("user1@d1.example")));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->objectForKey(fields.at(0)).toString(), QStringLiteral("Name 1"));

    // The stored count is set by hand from the table and saved, then read from disk through a new
    // metadata object, so the figure has to survive the round trip.
    m_list->setCount(repo().countContacts());
    ASSERT_TRUE(m_list->saveToMetadata());
    const auto reread = ListManager::getListMetadataWithID(m_list->getID(), kAccount);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->Count(), 49900);
    EXPECT_EQ(file().value(QStringLiteral("SELECT COUNT(*) FROM Contact")), QStringLiteral("49900"));

    auto other = ListMetadata::createWithAccountID(kAccount);
    ASSERT_TRUE(other);
    const auto all = ListManager::getAllListMetadataForAccountID(kAccount);
    QStringList names;
    for (const auto& list : all)
        names.append(list->getID());
    // Both sides are sorted because the order in which lists are returned is not part of what is
    // checked.
    names.sort();
    QStringList expected{m_list->getID(), other->getID()};
    expected.sort();
    EXPECT_EQ(names, expected);

    const QString folder = m_list->path();
    // The repository goes before the deletion, so the fixture no longer uses a database inside the
    // folder that is about to disappear.
    m_repository.reset();
    ListManager::lockListMetadataID(m_list->getID());
    EXPECT_TRUE(ListManager::deleteList(*m_list, kAccount));
    // Deleting the list also clears the mark set just before, without a separate unlock.
    EXPECT_FALSE(ListManager::islockListMetadataID(m_list->getID()));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The list's folder is gone, yet one metadata file stands in the account's cloud folder. It
    // still carries the display name and is marked as recycled.
    const QStringList cloud = QDir(FileSystem::getDotCloudPath(kAccount)).entryList(QDir::Files);
    ASSERT_EQ(cloud.size(), 1);
    const auto recycled =
        ListMetadata::withPath(FileSystem::getDotCloudPath(kAccount) + u'/' + cloud.first(), kAccount);
    ASSERT_TRUE(recycled);
    EXPECT_TRUE(recycled->IsInRecycleBin());
    EXPECT_EQ(recycled->DisplayName(), QStringLiteral("Customers"));
    // The list that remains is `other`; the recycled one is not returned.
    EXPECT_EQ(ListManager::getAllListMetadataForAccountID(kAccount).size(), 1);
}

TEST_F(ListDatabase, AWriteThatFailsHalfWayLeavesTheTableAsItWas)
{
    // This row is there before the failure, so the check below tells a write that was undone from
    // a table that was emptied.
    ASSERT_TRUE(repo().insertOrReplaceContactBulk({contact(QStringLiteral("old"), QStringLiteral("x.fr"))}));
    // The trigger refuses the second of three rows. In SQLite, ABORT undoes the failing statement
    // alone, so a row written by an earlier statement of the same call disappears only if the
    // whole transaction is rolled back.
    execute(QStringLiteral("CREATE TEMP TRIGGER injected BEFORE INSERT ON Contact WHEN NEW.LocalPart = 'bad' "
                           "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    ListRepository::ContactList contacts{contact(QStringLiteral("a"), QStringLiteral("x.fr")),
                                         contact(QStringLiteral("bad"), QStringLiteral("x.fr")),
                                         contact(QStringLiteral("c"), QStringLiteral("x.fr"))};
    Error error;
    EXPECT_FALSE(repo().insertOrReplaceContactBulk(contacts, &error));
    EXPECT_TRUE(error.description().contains(QStringLiteral("injected failure"))) << error.description().toStdString();
    EXPECT_EQ(file().rows(QStringLiteral("SELECT LocalPart FROM Contact")), QStringList{QStringLiteral("old")});

    // A missing State breaks the NOT NULL column and the whole call with it.
    auto stateless = contact(QStringLiteral("d"), QStringLiteral("x.fr"));
    stateless->removeObjectForKey(ListContactEntity::kState());
    // The valid contact "e" stands before the broken one and must vanish with it, which leaves the
    // count at 1.
    EXPECT_FALSE(repo().insertOrReplaceContactBulk({contact(QStringLiteral("e"), QStringLiteral("x.fr")), stateless}));
    EXPECT_EQ(repo().countContacts(), 1);
}

TEST_F(ListDatabase, BulkWriteFillsIdentifiersAndNullsAndSkipsRefusedContacts)
{
    const QStringList fields = addFields({QStringLiteral("City")});
    // A key without a matching column is ignored by the write and does not make it fail.
    auto fresh = contact(QStringLiteral("a"), QStringLiteral("x.fr"), {{QStringLiteral("NotAColumn"), 1}});
    fresh->removeObjectForKey(ListContactEntity::kID());
    auto refused = contact(QStringLiteral("b"), QStringLiteral("x.fr"));
    refused->removeObjectForKey(ListContactEntity::kID());
    Error error;
    const ListRepository::ContactList both{fresh, refused};
    // The callback is asked about a contact before it is written. Returning false skips that
    // contact, and the call still succeeds.
    ASSERT_TRUE(repo().insertOrReplaceContactBulk(
        both, [](ListContactEntity& c) { return c.objectForKey(ListContactEntity::kLocalPart()).toString() != u"b"; },
        &error));
    // The new identifier is put into the caller's own entity, while the refused contact is left
    // untouched. A caller can therefore write the same object again and reach the same row.
    EXPECT_EQ(fresh->objectForKey(ListContactEntity::kID()).toString().size(), 22);
    EXPECT_FALSE(refused->objectForKey(ListContactEntity::kID()).isValid());
    // The reader joins columns with "|" and shows a missing value as NULL, so a field the contact
    // does not hold is stored as NULL and not as an empty text.
    EXPECT_EQ(file().rows(QStringLiteral("SELECT LocalPart, \"%1\", Picture FROM Contact").arg(fields.first())),
              QStringList{QStringLiteral("a|NULL|NULL")});

    // Rewriting the same contact replaces its row.
    fresh->setObject(QStringLiteral("Paris"), fields.first());
    // The entity kept the identifier from its first write, so the table still has one row, now
    // with the new city.
    ASSERT_TRUE(repo().insertOrReplaceContactBulk({fresh}));
    EXPECT_EQ(file().rows(QStringLiteral("SELECT \"%1\" FROM Contact").arg(fields.first())),
              QStringList{QStringLiteral("Paris")});
    EXPECT_TRUE(repo().insertOrReplaceContactBulk(ListRepository::ContactList{}));
}

TEST_F(ListDatabase, CompactRowsAreWrittenWithFreshIdentifiersAndAFailureWritesNone)
{
    const QStringList fields = addFields({QStringLiteral("City")});
    const QStringList columns{ListContactEntity::kLocalPart(), ListContactEntity::kDomain(),
                              ListContactEntity::kState(), fields.first()};
    // Builds a source of rows with its own counter: a call fills one row and returns true, or
    // returns false once `count` rows are done. `stateless` is the index of the row whose State is
    // left out; the counter starts at 0, so -1 leaves it out of none.
    const auto rows = [](qint64 count, qint64 stateless) {
        return [count, stateless, next = qint64(0)](BulkRow& row) mutable {
            if (next >= count)
                return false;
            // The numbers are positions in `columns`, so the two must be kept in the same order.
            row.setText(0, QStringLiteral("c%1").arg(next));
            row.setText(1, u"x.fr");
            // Leaving the value unset has to give NULL. If the State of the row before were
            // carried over, the failing write below would succeed.
            if (next != stateless)
                row.setInteger(2, 0);
            row.setText(3, u"Lyon");
            ++next;
            return true;
        };
    };
    Error error;
    // ID is not among the columns handed over, so the 22 characters found in the table come from
    // the writer itself.
    ASSERT_TRUE(repo().writeContactRows(columns, rows(3, -1), 3, &error)) << error.description().toStdString();
    EXPECT_EQ(
        file().rows(
            QStringLiteral("SELECT LocalPart, \"%1\", length(ID) FROM Contact ORDER BY LocalPart").arg(fields.first())),
        (QStringList{QStringLiteral("c0|Lyon|22"), QStringLiteral("c1|Lyon|22"), QStringLiteral("c2|Lyon|22")}));

    // A large write whose last row breaks the NOT NULL State writes nothing.
    EXPECT_FALSE(repo().writeContactRows(columns, rows(25'000, 24'999), 25'000, &error));
    EXPECT_TRUE(error.description().contains(QStringLiteral("NOT NULL"))) << error.description().toStdString();
    EXPECT_EQ(repo().countContacts(), 3);
    // The address index must outlast a failed large write with its definition unchanged.
    EXPECT_EQ(file().rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Contact_Address'")),
              QStringList{QStringLiteral("CREATE INDEX Contact_Address ON Contact (LocalPart, Domain)")});
}

// The packed read holds what the row maps hold (NULLs, empty texts, numbers, any
// letters), and writing the contacts read back, one of them edited, changes only it.
TEST_F(ListDatabase, PackedContactsReadAsTheRowMapsAndWriteBackUnchanged)
{
    const QStringList fields = addFields({QStringLiteral("City"), QStringLiteral("Note")});
    // The first contact has letters beyond ASCII and an empty text, the second a NULL and two
    // numbers, the third empty address parts and a text of 5,000 characters.
    const ListRepository::ContactList written{
        contact(QStringLiteral("zoë"), QStringLiteral("東京.jp"),
                {{fields.at(0), QStringLiteral("Orléans")}, {fields.at(1), QStringLiteral("")}}),
        contact(QStringLiteral("b"), QStringLiteral("x.fr"),
                {{fields.at(0), QVariant()}, {QStringLiteral("Index"), 7}, {QStringLiteral("Activity"), 3}}),
        contact(QStringLiteral(""), QStringLiteral(""), {{fields.at(1), QString(5000, u'n')}}),
    };
    ASSERT_TRUE(repo().insertOrReplaceContactBulk(written));
    // Sorted by identifier because replacing a row can change its place in the table, which would
    // otherwise look like a change of content.
    const QString everything = QStringLiteral("SELECT * FROM Contact ORDER BY ID");
    const QStringList stored = file().rows(everything);

    QList<QVariantMap> maps;
    repo().enumerateContactUsingDictionaryBlock([&](const QVariantMap& row) { maps.append(row); });
    ListRepository::ContactList packed;
    // The values are moved into the entity, so the packed row is handed over without going through
    // a map.
    ASSERT_TRUE(repo().enumerateContactValues(
        [&](ContactValues&& values) { packed.append(std::make_shared<ListContactEntity>(std::move(values))); }));
    // The loop below pairs the two reads by position, so both must give the same number of rows in
    // the same order.
    ASSERT_EQ(packed.size(), maps.size());
    for (qsizetype i = 0; i < maps.size(); ++i) {
        EXPECT_EQ(packed.at(i)->toDictionary(), maps.at(i)) << i;
        for (auto it = maps.at(i).begin(); it != maps.at(i).end(); ++it) {
            // Equality of the maps is not enough: QVariant treats equal numbers of different
            // integer types as equal, and a null QString equals an empty one. Type and nullness
            // are therefore compared separately.
            const QVariant value = packed.at(i)->objectForKey(it.key());
            EXPECT_EQ(value.typeId(), it.value().typeId()) << it.key().toStdString();
            EXPECT_EQ(value.toString().isNull(), it.value().toString().isNull()) << it.key().toStdString();
        }
    }

    // Contacts that were read and not edited must be written back with the same contents, NULLs
    // and empty texts included.
    ASSERT_TRUE(repo().insertOrReplaceContactBulk(packed));
    EXPECT_EQ(file().rows(everything), stored);
    // One value is replaced by a text and another by NULL, which shows that values read in packed
    // form can be changed in either way.
    packed.first()->setObject(QStringLiteral("Saint-Étienne, a longer name than before"), fields.at(0));
    packed.first()->setObject(QVariant(), fields.at(1));
    ASSERT_TRUE(repo().insertOrReplaceContactBulk({packed.first()}));
    EXPECT_EQ(file().value(QStringLiteral("SELECT \"%1\", \"%2\" FROM Contact WHERE ID = '%3'")
                               .arg(fields.at(0), fields.at(1),
                                    packed.first()->objectForKey(ListContactEntity::kID()).toString())),
              QStringLiteral("Saint-Étienne, a longer name than before|NULL"));
    // The row of every other contact (its "ID" first) is as it was.
    const QString edited = packed.first()->objectForKey(ListContactEntity::kID()).toString() + u'|';
    const auto others = [&](QStringList rows) {
        // The separator belongs to the prefix, so an identifier that merely begins with the edited
        // one would not be dropped as well.
        rows.removeIf([&](const QString& row) { return row.startsWith(edited); });
        return rows;
    };
    EXPECT_EQ(others(file().rows(everything)), others(stored));
    // Keeps the comparison above from passing on two empty lists.
    EXPECT_EQ(others(stored).size(), 2);
}

TEST_F(ListDatabase, FieldColumnsAreCheckedQuotedAndOutliveTheirRows)
{
    const QStringList fields = addFields({QStringLiteral("City")});
    ListContactFieldEntity hostile;
    // The double quote would end a quoted column name and let the rest run as SQL. The field is
    // refused, and the counts below show the table still there with its 9 + 1 columns.
    hostile.setID(QStringLiteral("x\" TEXT); DROP TABLE Contact; --"));
    EXPECT_FALSE(repo().insertContactField(hostile));
    EXPECT_EQ(repo().countContactField(QString()), 1);
    EXPECT_EQ(file().columns(QStringLiteral("Contact")).size(), 10);

    // One column already there: the others are added, no row is written.
    auto again = std::make_shared<ListContactFieldEntity>();
    again->setID(fields.first());
    auto extra = std::make_shared<ListContactFieldEntity>();
    EXPECT_FALSE(repo().insertContactFieldBulk({again, extra}));
    // The call reports failure although the column of `extra` was added, giving 9 + 1 + 1 = 11. A
    // false result here does not mean that the table is unchanged.
    EXPECT_EQ(file().columns(QStringLiteral("Contact")).size(), 11);
    EXPECT_EQ(repo().countContactField(QString()), 1);

    ASSERT_TRUE(repo().insertOrReplaceContactBulk(
        {contact(QStringLiteral("a"), QStringLiteral("x.fr"), {{fields.first(), QStringLiteral("Lyon")}})}));
    auto stored = repo().allContactFields();
    ASSERT_EQ(stored.size(), 1);
    // Deleting a field removes its row but not its column, so the values contacts hold in it can
    // still be read.
    EXPECT_TRUE(repo().deleteContactField(*stored.first()));
    EXPECT_EQ(file().value(QStringLiteral("SELECT \"%1\" FROM Contact").arg(fields.first())), QStringLiteral("Lyon"));

    // The reset gives back the nine built-in columns without the added ones and makes the address
    // index again.
    EXPECT_TRUE(repo().resetContactTable());
    EXPECT_EQ(file().columns(QStringLiteral("Contact")),
              (QStringList{"ID", "Index", "State", "LocalPart", "Domain", "Activity", "Picture", "SubscriptionDate",
                           "UnsubscriptionDate"}));
    EXPECT_EQ(file().value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Contact_Address'")),
              QStringLiteral("1"));
    EXPECT_TRUE(repo().resetExcludeContactTable());
    execute(QStringLiteral("DROP TABLE Contact"));
    // A reset needs an existing table. Once the table is dropped the call fails and does not
    // create it.
    EXPECT_FALSE(repo().resetContactTable());
    EXPECT_TRUE(file().columns(QStringLiteral("Contact")).isEmpty());
}

TEST_F(ListDatabase, LookupsAndDeletesCompareExactly)
{
    // Two rows share one address and two more differ by a capital or an underscore, so duplicates
    // and near matches are tried together.
    ASSERT_TRUE(repo().insertOrReplaceContactBulk({contact(QStringLiteral("jean"), QStringLiteral("x.fr")),
                                                   contact(QStringLiteral("jean"), QStringLiteral("x.fr")),
                                                   contact(QStringLiteral("Jean"), QStringLiteral("x.fr")),
                                                   contact(QStringLiteral("j_an"), QStringLiteral("x.fr"))}));
    EXPECT_FALSE(repo().contactWithEmailAddress(EmailAddress(QStringLiteral("jean@localhost"))));
    // With LIKE, "%" would match any letters and find jean; compared exactly, it finds nothing.
    EXPECT_FALSE(repo().contactWithEmailAddress(EmailAddress(QStringLiteral("j%n@x.fr"))));
    // Both rows with this address go in one deletion. "Jean" stays, which LIKE would also have
    // removed, since it ignores the case of ASCII letters.
    EXPECT_TRUE(repo().deleteContactsWithEmailAddress({EmailAddress(QStringLiteral("jean@x.fr"))}));
    EXPECT_EQ(file().rows(QStringLiteral("SELECT LocalPart FROM Contact ORDER BY LocalPart")),
              (QStringList{QStringLiteral("Jean"), QStringLiteral("j_an")}));

    ListRepository::ContactList rows;
    repo().enumerateContactUsingDictionaryBlock(
        [&](const QVariantMap& row) { rows.append(std::make_shared<ListContactEntity>(row)); });
    // An entity made from an empty map has no identifier and so no row to delete. It must not make
    // the call fail.
    rows.append(std::make_shared<ListContactEntity>(QVariantMap{}));
    int progress = 0;
    EXPECT_TRUE(repo().deleteContactBulk(rows, [&] { ++progress; }));
    // Two stored rows and the one without an identifier make 3: progress counts the contacts
    // handed in, not the rows deleted.
    EXPECT_EQ(progress, 3);
    EXPECT_EQ(repo().countContacts(), 0);
}

TEST_F(ListDatabase, CriteriaOfAFilterAreReadByBoundIdentifier)
{
    ListFilterEntity filter;
    filter.setDisplayName(QStringLiteral("Paris"));
    ASSERT_TRUE(repo().insertOrReplaceFilterStat(filter));
    QList<std::shared_ptr<ListFilterCriterionEntity>> criteria;
    // Two owners with two criteria each give four rows. The second owner's text would match all of
    // them if it were pasted into the SQL rather than bound as a value.
    for (const QString& owner : {filter.ID().toString(), QStringLiteral("x' OR '1'='1")}) {
        // Written in the order 1, 0, so reading 0 first below shows that the result is sorted by
        // NumOrder.
        for (int order : {1, 0}) {
            auto criterion = std::make_shared<ListFilterCriterionEntity>();
            criterion->setFilter_ID(owner);
            criterion->setNumOrder(order);
            criteria.append(criterion);
        }
    }
    ASSERT_TRUE(repo().insertOrReplaceBulkFilterCriterion(criteria));
    const auto read = repo().filterCriteriaWithFilterID(filter.ID().toString());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0)->NumOrder(), 0);
    EXPECT_TRUE(repo().filterCriteriaWithFilterID(QStringLiteral("' OR 1=1 --")).isEmpty());
    // Two of the four rows go, those whose owner is literally this text; the filter's own two
    // remain.
    EXPECT_TRUE(repo().deleteAllFilterCriterionWithFilterID(QStringLiteral("x' OR '1'='1")));
    EXPECT_EQ(repo().countFilterCriterion(QString()), 2);
    QStringList names;
    repo().enumerateDisplayNameAndFilterIDFromFilterUsingBlock(
        [&](const QString&, const QString& name) { names.append(name); });
    EXPECT_EQ(names, QStringList{QStringLiteral("Paris")});
}

// A list whose metadata counts contacts and whose file is gone, emptied or without its
// tables cannot be read: its reads fail rather than give 0 contacts, the file is not made
// again, and the stored count stays.
TEST_F(ListFixture, ALostFileOfContactsIsNeverReadAsAnEmptyList)
{
    using lostdatabasefile::Loss;
    for (const Loss loss : {Loss::Removed, Loss::Emptied, Loss::TablesDropped}) {
        SCOPED_TRACE(lostdatabasefile::name(loss));
        // A new home for each kind of loss keeps the lists of one round out of the next.
        TemporaryHome home;
        const auto list = ListMetadata::createWithAccountID(kAccount);
        ASSERT_TRUE(list);
        QString path;
        {
            // The inner scope ends the repository before its file is damaged, so the later one has
            // to open what is really on disk.
            ListRepository store(list->getID(), kAccount);
            auto contact = std::make_shared<ListContactEntity>();
            contact->setObject(QStringLiteral("a"), ListContactEntity::kLocalPart());
            contact->setObject(QStringLiteral("x.fr"), ListContactEntity::kDomain());
            ASSERT_TRUE(store.insertOrReplaceContactBulk({contact}));
            path = store.databasePath();
        }
        // The saved count of 1 is what tells a lost file from a new list, so it must be on disk
        // before the repository is opened again.
        list->setCount(1);
        ASSERT_TRUE(list->saveToMetadata());
        ASSERT_TRUE(lostdatabasefile::lose(path, loss));

        ListRepository store(list->getID(), kAccount);
        EXPECT_EQ(store.openError().domain, QVDatabaseQueue::storedContentErrorDomain());
        // A failed count gives -1, so a caller must not take the result as a number of contacts
        // before checking its sign.
        EXPECT_EQ(store.countContacts(), -1);
        int read = 0;
        EXPECT_FALSE(store.enumerateContactValues([&](ContactValues&&) { ++read; }));
        EXPECT_EQ(read, 0);
        // A removed file stays absent, while in the other two cases the damaged file is still in
        // its place.
        EXPECT_EQ(QFileInfo::exists(path), loss != Loss::Removed);
        // The lists table settles no count from it, and the stored one stays.
        EXPECT_FALSE(ListManager::settleCount(*list).has_value());
        EXPECT_EQ(ListManager::getListMetadataWithID(list->getID(), kAccount)->Count(), 1);
    }
    // A list that counts nothing yet is made, empty, as before.
    TemporaryHome home;
    // Nothing has been counted for this list, so a database that does not exist yet is no loss and
    // opening it creates an empty one.
    const auto fresh = ListMetadata::createWithAccountID(kAccount);
    ASSERT_TRUE(fresh);
    ListRepository store(fresh->getID(), kAccount);
    EXPECT_FALSE(store.openError());
    EXPECT_EQ(store.countContacts(), 0);
}

TEST_F(ListFixture, ListMarksMetadataAndSynchronisationItems)
{
    EXPECT_FALSE(ListManager::islockListMetadataID(QStringLiteral("never")));
    ListManager::lockListMetadataID(QStringLiteral("l1"));
    ListManager::lockListMetadataID(QStringLiteral("l1"));
    // Two locks are undone by one unlock: the mark is either set or not, and nested locks are not
    // counted.
    ListManager::unlockListMetadataID(QStringLiteral("l1"));
    EXPECT_FALSE(ListManager::islockListMetadataID(QStringLiteral("l1")));

    EXPECT_TRUE(ListManager::getAllListMetadataForAccountID(kAccount).isEmpty());
    auto list = ListMetadata::createWithAccountID(kAccount);
    ASSERT_TRUE(list);
    EXPECT_NE(list->API_ID(), list->getID());
    EXPECT_EQ(list->API_ID().size(), 22);
    EXPECT_EQ(list->CreationAuthor_ID(), kAccount);
    EXPECT_EQ(list->MinimumVersionRequired(), 1);
    const QVariantMap items = ListManager::itemsForPath(list->path(), kAccount);
    ASSERT_EQ(items.size(), 1);
    // Items are keyed by the list's API_ID, and the list's own identifier is found inside as
    // ParentID. The two differ, so one cannot stand in for the other.
    const QVariantMap item = items.value(list->API_ID()).toMap();
    EXPECT_EQ(item.value(QStringLiteral("ParentID")).toString(), list->getID());
    EXPECT_EQ(item.value(QStringLiteral("Type")).toInt(), 4);
    EXPECT_EQ(ListManager::itemsForAccountID(kAccount).size(), 1);

    list->setAPI_ID(QStringLiteral(""));
    ASSERT_TRUE(list->saveToMetadata());
    EXPECT_TRUE(ListManager::itemsForPath(list->path(), kAccount).isEmpty());
    EXPECT_TRUE(ListManager::itemsForPath(m_home.path(), kAccount).isEmpty());

    // A damaged file among the lists is passed over.
    QDir().mkpath(list->path() + QStringLiteral("/../broken"));
    // The folder is a sibling of the list's own, so the search for lists comes across it. One list
    // is still returned, rather than none because of the unreadable file.
    QFile damaged(list->path() + QStringLiteral("/../broken/.metadata"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not base64 at all!");
    damaged.close();
    EXPECT_EQ(ListManager::getAllListMetadataForAccountID(kAccount).size(), 1);

    auto a = std::make_shared<ListContactFieldEntity>();
    auto b = std::make_shared<ListContactFieldEntity>();
    // With two fields of the same identifier the lookup gives the first in the list. The last
    // check uses a longer text, which must find nothing.
    b->setID(a->ID());
    EXPECT_EQ(ListManager::listContactFieldEntityWithID(a->ID().toString(), {a, b}), a);
    EXPECT_FALSE(ListManager::listContactFieldEntityWithID(a->ID().toString().toLower() + u'x', {a, b}));
}

TEST(ListContact, NewContactsAddressesAndSortKeys)
{
    ListContactEntity fresh;
    EXPECT_TRUE(fresh.isNewContact);
    EXPECT_EQ(fresh.objectForKey(QStringLiteral("State")).toInt(), 0);
    EXPECT_TRUE(fresh.contains(QStringLiteral("Picture")));
    EXPECT_FALSE(fresh.objectForKey(QStringLiteral("Picture")).isValid());
    // Two new contacts get different identifiers, so writing both gives two rows.
    EXPECT_NE(ListContactEntity().objectForKey(QStringLiteral("ID")), fresh.objectForKey(QStringLiteral("ID")));

    fresh.setEmail(QStringLiteral(" Jean@X.fr"));
    // The local part is stored as typed, with its space and capital; `email()` trims and lowers
    // the case when the address is read.
    EXPECT_EQ(fresh.objectForKey(QStringLiteral("LocalPart")).toString(), QStringLiteral(" Jean"));
    EXPECT_EQ(fresh.email(), QStringLiteral("jean@x.fr"));
    fresh.keyForOrder = QStringLiteral("UcListContacts_Mail");
    fresh.keyForOrder = Strings::text(QStringLiteral("UcListContacts_Mail"));
    EXPECT_EQ(fresh.keyOrder(), QStringLiteral("jean@x.fr"));
    // An address with two @ signs is not split at either of them, and `email()` then gives a null
    // string rather than part of the text.
    fresh.setEmail(QStringLiteral("a@b@c.fr"));
    EXPECT_EQ(fresh.objectForKey(QStringLiteral("Domain")).toString(), QStringLiteral(""));
    EXPECT_TRUE(fresh.email().isNull());

    fresh.keyForOrder = QStringLiteral("KindColumn");
    fresh.setObject(qint64(3), QStringLiteral("State"));
    // For this column the sort key is the translated text of the state and not its number, so rows
    // sort by what the text says.
    EXPECT_EQ(fresh.keyOrder(), Strings::text(QStringLiteral("RecipientStateKindEnum_BAD_DOMAIN")));
    fresh.keyForOrder = QStringLiteral("field");
    // Another name is looked up as a key of the contact. A missing value gives a null sort key,
    // and a present one is lowered in case, accented letters included.
    EXPECT_TRUE(fresh.keyOrder().isNull());
    fresh.setObject(QStringLiteral("Zoé"), QStringLiteral("field"));
    EXPECT_EQ(fresh.keyOrder(), QStringLiteral("zoé"));

    const ListContactEntity read(QVariantMap{{QStringLiteral("ID"), QStringLiteral("x")}});
    // A contact built from a map counts as read from storage: it is neither new nor marked as
    // changed, unlike one built without arguments.
    EXPECT_FALSE(read.isNewContact);
    EXPECT_FALSE(read.update);
}

TEST(ListRows, NewRowsAndCopies)
{
    ListFilterCriterionEntity criterion;
    EXPECT_EQ(criterion.ID().toString().size(), 22);
    EXPECT_EQ(criterion.NumOrder(), 0);
    EXPECT_EQ(criterion.Kind(), 0);
    EXPECT_TRUE(criterion.Target().isNull());
    const auto copy = criterion.copyWithZone();
    // A copy keeps the identifier and so stands for the same row, while a newly made criterion
    // gets one of its own.
    EXPECT_EQ(copy->ID(), criterion.ID());
    EXPECT_NE(ListFilterCriterionEntity().ID(), criterion.ID());
    ListVersionInfoEntity version;
    EXPECT_EQ(version.getPK(), QStringList{QStringLiteral("Version")});
    EXPECT_EQ(version.Version(), 0);
    // A column added to or removed from this schema changes the count, so this number has to be
    // updated along with it.
    EXPECT_EQ(ListFormSettingsEntity::entitySchema().count(), 43);
    ListFilterEntity filter;
    EXPECT_TRUE(filter.CreationDate().isValid());
}

} // namespace
