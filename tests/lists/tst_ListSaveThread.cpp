#include "ListTestSupport.h"
#include "RecordedTaskNotice.h"
#include "core/Strings.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "lists/ListSaveQueue.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include <atomic>
#include <thread>

using namespace listtest;
using namespace std::chrono_literals;

namespace {

// Upper limit on a wait, not an expected duration: waitUntilSaved is asserted, so a save that does
// not end in time fails the test instead of hanging it.
constexpr auto kWait = 60s;

// An opened list left by the user: the contacts as its grid holds them.
class LeftList : public ListSaveSource
{
public:
    std::shared_ptr<ListMetadata> metadata;
    std::shared_ptr<ListRepository> repository;
    QList<std::shared_ptr<ListContactFieldEntity>> fields;
    // Plain data without a lock, so tests change it only before saveList or after waitUntilSaved
    // has returned.
    ListSaveData data;
    // These members are atomic because a save may touch the source while the test thread reads or
    // sets them.
    std::atomic<bool> busy = false;
    std::atomic<int> reads = 0;
    std::atomic<int> outcomes = 0;
    std::atomic<bool> lastSuccess = false;

    std::shared_ptr<ListMetadata> listMetadata() const override { return metadata; }
    bool isLock() const override { return busy; }
    // Hands over a copy of the lists, but their contacts are shared pointers, so the save works on
    // the same entities the test holds. Nothing is emptied here: a second saveList offers the same
    // additions and removals again, which the retry test relies on.
    ListSaveData contactsDataToSave() override
    {
        ++reads;
        return data;
    }
    std::shared_ptr<ListRepository> reqList() const override { return repository; }
    QList<std::shared_ptr<ListContactFieldEntity>> contactFields() const override { return fields; }
    qint64 countContacts() const override { return data.contacts.size(); }
    // The result is stored before the counter goes up, so whoever sees the new count also sees the
    // outcome that belongs to it.
    void didSave(bool success) override
    {
        lastSuccess = success;
        ++outcomes;
    }
};

// joinedBy ties a criterion to those before it, in the sequence given by order. In the fixture's
// F1, Lyon carries 1 and is the OR, gold carries 0 and is the AND; the first criterion has nothing
// before it to join.
std::shared_ptr<ListFilterCriterionEntity> criterion(const QString& filterID, const QString& target, int operation,
                                                     const QString& operand, qint64 joinedBy, int order)
{
    auto c = std::make_shared<ListFilterCriterionEntity>();
    c->setFilter_ID(filterID);
    c->setKind(ListFilterCriterionEntity::FieldTest);
    c->setTarget(target);
    c->setPrimaryOperation(QString::number(operation));
    c->setPrimaryOperand(operand);
    c->setOperator(joinedBy);
    c->setNumOrder(order);
    return c;
}

class ListSaveThreadTest : public ListFixture
{
protected:
    // The order matters: the list must exist before its repository is opened by ID, and the fields
    // must be in m_fields before contacts and filters are built, because both refer to a field
    // through id().
    void SetUp() override
    {
        m_list = ListMetadata::createWithAccountID(kAccount);
        ASSERT_TRUE(m_list);
        m_list->setDisplayName(QStringLiteral("Customers"));
        // An old date and a foreign author make a stamp visible: a save that counts as an edit
        // replaces both, one that does not leaves exactly these values.
        m_list->setModificationDate(QDateTime(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC));
        m_list->setModificationAuthor_ID(QStringLiteral("someone"));
        ASSERT_TRUE(m_list->saveToMetadata());
        m_repository = std::make_shared<ListRepository>(m_list->getID(), kAccount);
        ASSERT_TRUE(m_repository->databaseQueue());
        for (const char* caption : {"City", "Age", "Plan"}) {
            auto field = std::make_shared<ListContactFieldEntity>();
            field->setCaption(QString::fromLatin1(caption));
            // The size is read before the append, so City, Age and Plan get the indexes 2, 3 and
            // 4.
            field->setIndex(m_fields.size() + 2);
            m_fields.append(field);
        }
        ASSERT_TRUE(m_repository->insertContactFieldBulk(m_fields));
        // Six stored contacts: city, age, plan.
        const QList<QStringList> rows = {{"Paris", "30", "gold"}, {"Lyon", "40", "gold"}, {"Paris", "50", "free"},
                                         {"Nice", "20", "gold"},  {"Lyon", "25", "free"}, {"Brest", "60", "gold"}};
        ListRepository::ContactList stored;
        // Row i becomes contact "c<i>" with local part "user<i>", so the first row, Paris, 30,
        // gold, is c0 and user0. The tests' expected rows and counts are worked out from this
        // numbering.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            auto contact = std::make_shared<ListContactEntity>();
            contact->setObject(QStringLiteral("c%1").arg(i), ListContactEntity::kID());
            contact->setObject(QStringLiteral("user%1").arg(i), ListContactEntity::kLocalPart());
            contact->setObject(QStringLiteral("shop.example"), ListContactEntity::kDomain());
            for (int f = 0; f < 3; ++f)
                contact->setObject(rows.at(i).at(f), id(f));
            stored.append(contact);
        }
        ASSERT_TRUE(m_repository->insertOrReplaceContactBulk(stored));
        // (City = Paris OR City = Lyon) AND Plan = gold, and a filter on a field gone.
        addFilter(QStringLiteral("F1"), QStringLiteral("Paris or Lyon in gold"),
                  {criterion(QStringLiteral("F1"), id(0), 1, QStringLiteral("Paris"), 0, 0),
                   criterion(QStringLiteral("F1"), id(0), 1, QStringLiteral("Lyon"), 1, 1),
                   criterion(QStringLiteral("F1"), id(2), 1, QStringLiteral("gold"), 0, 2)});
        // F2 targets an ID that none of the three fields has. It must still get an entry in the
        // metadata, with a count of 0, and must not make the save fail.
        addFilter(QStringLiteral("F2"), QStringLiteral("Gone field"),
                  {criterion(QStringLiteral("F2"), QStringLiteral("no-such-field"), 1, QStringLiteral("x"), 0, 0)});
    }

    // The ID of a field doubles as the name of its column in Contact, as storedRows uses it. Valid
    // arguments are 0 for City, 1 for Age and 2 for Plan, once SetUp has filled m_fields.
    QString id(int field) const { return m_fields.at(field)->ID().toString(); }

    // A failed ASSERT leaves only this helper; the failure is recorded, but SetUp carries on with
    // its next statement.
    void addFilter(const QString& filterID, const QString& name,
                   const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria)
    {
        ListFilterEntity filter;
        filter.setID(filterID);
        filter.setDisplayName(name);
        ASSERT_TRUE(m_repository->insertFilter(filter));
        ASSERT_TRUE(m_repository->insertOrReplaceBulkFilterCriterion(criteria));
    }

    // The list as opened: every stored contact read back.
    std::shared_ptr<LeftList> openList()
    {
        auto left = std::make_shared<LeftList>();
        left->metadata = ListManager::getListMetadataWithID(m_list->getID(), kAccount);
        // The repository is shared with the fixture rather than opened again, so whatever a test
        // does to its connection, such as adding a temporary trigger, also applies to the save.
        left->repository = m_repository;
        left->fields = m_repository->allContactFields();
        m_repository->enumerateContactUsingDictionaryBlock(
            [&](const QVariantMap& row) { left->data.contacts.append(std::make_shared<ListContactEntity>(row)); });
        // The tests pick contacts by position, so the order has to be fixed: after the sort, index
        // n holds "c<n>". The IDs compare as text, which keeps this true for single digits only; a
        // "c10" would land before "c2".
        std::sort(left->data.contacts.begin(), left->data.contacts.end(), [](const auto& a, const auto& b) {
            return a->objectForKey(ListContactEntity::kID()).toString() <
                   b->objectForKey(ListContactEntity::kID()).toString();
        });
        return left;
    }

    // Edits: c1 moves to Paris, c4 is removed, a new gold contact in Lyon.
    static void edit(LeftList& left, const QString& cityField)
    {
        // Positions 1 and 4 are c1 and c4 only on a list fresh from openList. Afterwards the grid
        // holds c0, c1, c2, c3, c5 and the new contact: six again, with c5 moved down to index 4.
        left.data.contacts[1]->setObject(QStringLiteral("Paris"), cityField);
        // Marks a stored contact for writing; a changed value without this flag stays in the grid
        // only.
        left.data.contacts[1]->update = true;
        // Moves the contact from one list to the other, so it is never offered both for keeping
        // and for removal.
        left.data.contactsToRemove.append(left.data.contacts.takeAt(4));
        auto added = std::make_shared<ListContactEntity>();
        added->setObject(QStringLiteral("new"), ListContactEntity::kLocalPart());
        added->setObject(QStringLiteral("shop.example"), ListContactEntity::kDomain());
        // The columns are found by caption in the source's own fields, so these must still be
        // filled when edit runs; with none, the new contact would get neither city nor plan.
        for (const auto& field : left.fields) {
            if (field->Caption() == QLatin1String("City"))
                added->setObject(QStringLiteral("Lyon"), field->ID().toString());
            if (field->Caption() == QLatin1String("Plan"))
                added->setObject(QStringLiteral("gold"), field->ID().toString());
        }
        left.data.contacts.append(added);
    }

    std::shared_ptr<ListMetadata> storedMetadata() const
    {
        return ListManager::getListMetadataWithID(m_list->getID(), kAccount);
    }
    // Reads the database by its path and not through the repository, giving one "LocalPart|City"
    // string per row. Sorting by local part puts "new" ahead of every "user" row.
    QStringList storedRows() const
    {
        return SqliteReader(m_repository->databasePath())
            .rows(QStringLiteral("SELECT LocalPart, \"%1\" FROM Contact ORDER BY LocalPart").arg(id(0)));
    }

    std::shared_ptr<ListMetadata> m_list;
    std::shared_ptr<ListRepository> m_repository;
    // Kept in the order City, Age, Plan, which id() indexes into.
    QList<std::shared_ptr<ListContactFieldEntity>> m_fields;
};

// The shape of one element of ListFilters: count, name, filter ID, list ID. The tests sort on
// position 2 and read the count at position 0.
QVariantList entry(qulonglong count, const char* name, const char* filterID, const QString& listID)
{
    return {count, QString::fromLatin1(name), QString::fromLatin1(filterID), listID};
}

TEST_F(ListSaveThreadTest, SavesEditsFilterCountsAndMetadataInOnePass)
{
    auto record = std::make_shared<NoticeRecord>();
    ListSaveQueue queue(kAccount, [record] { return std::make_shared<RecordedNotice>(record); });
    auto left = openList();
    edit(*left, id(0));

    queue.saveList(left);
    // Checked right after the call with no wait between, so the saving state and the lock must
    // already be in place when saveList returns.
    EXPECT_TRUE(queue.isSavingList());
    EXPECT_TRUE(ListManager::islockListMetadataID(m_list->getID()));
    ASSERT_TRUE(queue.waitUntilSaved(kWait));
    EXPECT_FALSE(ListManager::islockListMetadataID(m_list->getID()));
    EXPECT_TRUE(left->lastSuccess);

    // user4 is gone, user1 has gone from Lyon to Paris and "new" has come in: 6 - 1 + 1 leaves six
    // rows, which is also the count expected below.
    EXPECT_EQ(storedRows(),
              QStringList({"new|Lyon", "user0|Paris", "user1|Paris", "user2|Paris", "user3|Nice", "user5|Brest"}));
    const auto metadata = storedMetadata();
    EXPECT_EQ(metadata->Count(), 6);
    // Paris or Lyon: user0, user1, user2, new; of them gold: user0, user1, new.
    QVariantList filters = metadata->ListFilters();
    // Sorted by filter ID so that the checks do not depend on the order in which the save lists
    // the filters.
    std::sort(filters.begin(), filters.end(), [](const QVariant& a, const QVariant& b) {
        return a.toList().at(2).toString() < b.toList().at(2).toString();
    });
    ASSERT_EQ(filters.size(), 2);
    // The 3 also pins down how criteria combine. Read as Paris OR (Lyon AND gold), the filter
    // would let in user2, who is in Paris on the free plan, and give 4.
    EXPECT_EQ(filters.at(0).toList(), entry(3, "Paris or Lyon in gold", "F1", m_list->getID()));
    EXPECT_EQ(filters.at(1).toList(), entry(0, "Gone field", "F2", m_list->getID()));
    EXPECT_GT(metadata->ModificationDate(), QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(metadata->ModificationAuthor_ID(), kAccount);

    // Taken only after the save has ended, because the notice reports into this record while the
    // save runs.
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->kinds, QList<int>{1});
    EXPECT_EQ(
        record->names.last(),
        Strings::text(QStringLiteral("UcListContacts_SavedListContactNotification")).arg(QStringLiteral("Customers")));
    // Has to stop the test when it fails, since last() must not be called on an empty list.
    ASSERT_FALSE(record->progress.isEmpty());
    EXPECT_FLOAT_EQ(record->progress.last(), 1.0f);
    // The optional tells a notice that was never ended from one that ended with false.
    EXPECT_EQ(record->ended, std::optional<bool>(true));
}

TEST_F(ListSaveThreadTest, UnchangedListKeepsItsDateAndAuthor)
{
    // Built without a notice factory, which the queue accepts.
    ListSaveQueue queue(kAccount);
    auto left = openList();
    queue.saveList(left);
    ASSERT_TRUE(queue.waitUntilSaved(kWait));
    const auto metadata = storedMetadata();
    EXPECT_EQ(metadata->ModificationDate(), QDateTime(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC));
    EXPECT_EQ(metadata->ModificationAuthor_ID(), QStringLiteral("someone"));
    // Count and filter counts are still those of the list.
    EXPECT_EQ(metadata->Count(), 6);
    EXPECT_EQ(metadata->ListFilters().size(), 2);
}

// The filters count the rows stored, which a campaign reads when it takes the list
// through a filter, not the grid's contacts: a value the grid holds but that was not
// written counts for nothing.
TEST_F(ListSaveThreadTest, FilterCountsAreThoseOfTheStoredRows)
{
    auto record = std::make_shared<NoticeRecord>();
    ListSaveQueue queue(kAccount, [record] { return std::make_shared<RecordedNotice>(record); });
    auto left = openList();
    edit(*left, id(0));
    // c3, gold in Nice, reads Lyon in the grid but is not marked for writing.
    ASSERT_EQ(left->data.contacts[3]->objectForKey(ListContactEntity::kID()).toString(), QStringLiteral("c3"));
    // Counting the grid would give 4 here, with c3 as a fourth gold contact in Paris or Lyon; the
    // stored row still says Nice, so the expected count stays 3.
    left->data.contacts[3]->setObject(QStringLiteral("Lyon"), id(0));
    // Cleared after the value is set, so the flag is off by the time the save looks at the
    // contact.
    left->data.contacts[3]->update = false;

    queue.saveList(left);
    ASSERT_TRUE(queue.waitUntilSaved(kWait));
    EXPECT_TRUE(left->lastSuccess);
    EXPECT_TRUE(storedRows().contains(QStringLiteral("user3|Nice")));
    QVariantList filters = storedMetadata()->ListFilters();
    std::sort(filters.begin(), filters.end(), [](const QVariant& a, const QVariant& b) {
        return a.toList().at(2).toString() < b.toList().at(2).toString();
    });
    ASSERT_EQ(filters.size(), 2);
    // Paris or Lyon in gold, as stored: user0, user1 and new.
    EXPECT_EQ(filters.at(0).toList(), entry(3, "Paris or Lyon in gold", "F1", m_list->getID()));
}

// The filters count with the stored columns, as a campaign that takes the list through
// a filter reads it: a list opened before its columns came (an import or the column
// manager during the visit) still counts a filter on them, with or without edits.
class ListsFilterCounts : public ListSaveThreadTest
{};

TEST_F(ListsFilterCounts, TheSaveReadsTheStoredColumnsNotTheOpenedLists)
{
    // The unedited pass must come first: both passes save to the same stored list, and after the
    // edited one the count would already be 3 instead of 2.
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "only looked at");
        ListSaveQueue queue(kAccount);
        auto left = openList();
        // The edit comes before the fields are cleared because it looks up the City and Plan
        // columns in them.
        if (edited)
            edit(*left, id(0));
        // Opened while the list had no column yet.
        left->fields.clear();
        queue.saveList(left);
        ASSERT_TRUE(queue.waitUntilSaved(kWait));
        EXPECT_TRUE(left->lastSuccess);
        QVariantList filters = storedMetadata()->ListFilters();
        std::sort(filters.begin(), filters.end(), [](const QVariant& a, const QVariant& b) {
            return a.toList().at(2).toString() < b.toList().at(2).toString();
        });
        ASSERT_EQ(filters.size(), 2);
        // Paris or Lyon in gold: user0 and user1 as stored, and the new one once edited.
        EXPECT_EQ(filters.at(0).toList(), entry(edited ? 3 : 2, "Paris or Lyon in gold", "F1", m_list->getID()));
        EXPECT_EQ(filters.at(1).toList(), entry(0, "Gone field", "F2", m_list->getID()));
    }
}

TEST_F(ListSaveThreadTest, OnlyRemovedContactsStillDateTheList)
{
    ListSaveQueue queue(kAccount);
    auto left = openList();
    // Takes c5, the last after the sort, and changes nothing else, so the removal alone must be
    // enough to stamp the list.
    left->data.contactsToRemove.append(left->data.contacts.takeLast());
    queue.saveList(left);
    ASSERT_TRUE(queue.waitUntilSaved(kWait));
    EXPECT_EQ(storedRows().size(), 5);
    EXPECT_EQ(storedMetadata()->ModificationAuthor_ID(), kAccount);
}

TEST_F(ListSaveThreadTest, FailedWriteKeepsStoredRowsAndMetadataAndTheEditsForARetry)
{
    // A write refused by the database, on the repository's own connection.
    m_repository->databaseQueue()->inDatabase([](QVDatabase& db) {
        // A temporary trigger belongs to the connection that made it, so readers on other
        // connections are unaffected. It refuses inserts but not deletes, and ABORT undoes just
        // the refused statement; c4 comes back only if the save rolls back its whole transaction.
        ASSERT_TRUE(db.executeUpdate(QStringLiteral(
            "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.Contact BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    });
    const QStringList before = storedRows();
    // The raw bytes are kept so that any rewrite of the metadata shows, whichever value it
    // touches. A file that cannot be opened gives an empty array, which the check below rejects.
    const QByteArray metadataBefore = [&] {
        QFile file(m_list->path() + QStringLiteral("/.metadata"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(metadataBefore.isEmpty());

    auto record = std::make_shared<NoticeRecord>();
    ListSaveQueue queue(kAccount, [record] { return std::make_shared<RecordedNotice>(record); });
    auto left = openList();
    edit(*left, id(0));
    queue.saveList(left);
    ASSERT_TRUE(queue.waitUntilSaved(kWait));

    EXPECT_FALSE(left->lastSuccess);
    // The removal went back with the refused write.
    EXPECT_EQ(storedRows(), before);
    QFile file(m_list->path() + QStringLiteral("/.metadata"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), metadataBefore);
    {
        // The inner block lets go of the mutex before the second save, which reports into the same
        // record.
        std::lock_guard lock(record->mutex);
        EXPECT_EQ(record->kinds.last(), 3);
        EXPECT_EQ(record->names.last(), Strings::text(QStringLiteral("UcBlacklistEntries_SavedNotificationError"))
                                            .arg(QStringLiteral("Customers")));
    }

    // The edits are still there: once the database takes them, the next save stores them.
    m_repository->databaseQueue()->inDatabase(
        [](QVDatabase& db) { ASSERT_TRUE(db.executeUpdate(QStringLiteral("DROP TRIGGER temp.refuse"))); });
    // The same source is queued again without a new call to edit, so what gets stored now can come
    // only from the edits it still holds.
    queue.saveList(left);
    ASSERT_TRUE(queue.waitUntilSaved(kWait));
    EXPECT_TRUE(left->lastSuccess);
    EXPECT_EQ(storedRows().size(), 6);
    EXPECT_TRUE(storedRows().contains(QStringLiteral("new|Lyon")));
}

TEST_F(ListSaveThreadTest, BusyListWaitsAndAListQueuedTwiceIsSavedOnce)
{
    ListSaveQueue queue(kAccount);
    auto left = openList();
    edit(*left, id(0));
    // Set before the list is queued; otherwise the save could start before the test has made the
    // list busy.
    left->busy = true;
    queue.saveList(left);
    queue.saveList(left);
    // Another list queued behind the busy one waits too.
    auto other = std::make_shared<LeftList>();
    auto otherList = ListMetadata::createWithAccountID(kAccount);
    ASSERT_TRUE(otherList);
    otherList->setDisplayName(QStringLiteral("Prospects"));
    other->metadata = otherList;
    other->repository = std::make_shared<ListRepository>(otherList->getID(), kAccount);
    queue.saveList(other);

    // However long it stays busy, nothing is read and the lists stay locked.
    std::this_thread::sleep_for(200ms);
    // There is no event to wait for when nothing should happen, so the pause above gives a wrong
    // early read time to show up. The second list is not busy itself: its zero shows that the
    // queue does not overtake its first entry.
    EXPECT_EQ(left->reads, 0);
    EXPECT_EQ(other->reads, 0);
    EXPECT_TRUE(queue.isSavingList());
    EXPECT_TRUE(ListManager::islockListMetadataID(m_list->getID()));
    // What an exit waits for, by name, in the order of the saves: the one queued twice once.
    EXPECT_EQ(queue.savingListNames(), QStringList({QStringLiteral("Customers"), QStringLiteral("Prospects")}));

    // The flag must drop before the wake, or the queue would look again and find the list still
    // busy. Changing it tells nobody, hence the explicit call.
    left->busy = false;
    queue.wake();
    ASSERT_TRUE(queue.waitUntilSaved(kWait));
    EXPECT_TRUE(queue.savingListNames().isEmpty());
    // One read and one outcome for two saveList calls: the second call was merged into the entry
    // already waiting.
    EXPECT_EQ(left->reads, 1);
    EXPECT_EQ(left->outcomes, 1);
    EXPECT_EQ(other->outcomes, 1);
    EXPECT_FALSE(ListManager::islockListMetadataID(otherList->getID()));
    EXPECT_EQ(storedRows().size(), 6);
}

TEST_F(ListSaveThreadTest, ANewEmptyListEndsAtOnceWithoutANoticeAndGetsItsCounts)
{
    auto record = std::make_shared<NoticeRecord>();
    // Counts factory calls, so a notice that is created but never shown is noticed too. It is
    // declared before the queue, which holds a reference to it, and therefore outlives it.
    std::atomic<int> notices = 0;
    ListSaveQueue queue(kAccount, [record, &notices] {
        ++notices;
        return std::make_shared<RecordedNotice>(record);
    });
    auto empty = std::make_shared<LeftList>();
    auto emptyList = ListMetadata::createWithAccountID(kAccount);
    ASSERT_TRUE(emptyList);
    emptyList->setDisplayName(QStringLiteral("Fresh"));
    // A value no real list has, so the 0 found afterwards must have been written by the save.
    emptyList->setCount(-1);
    ASSERT_TRUE(emptyList->saveToMetadata());
    empty->metadata = emptyList;
    empty->repository = std::make_shared<ListRepository>(emptyList->getID(), kAccount);
    ASSERT_TRUE(empty->repository->databaseQueue());
    // The date as the file holds it.
    const QDateTime date = ListManager::getListMetadataWithID(emptyList->getID(), kAccount)->ModificationDate();

    queue.saveList(empty);
    ASSERT_TRUE(queue.waitUntilSaved(kWait));
    EXPECT_FALSE(queue.isSavingList());
    EXPECT_FALSE(ListManager::islockListMetadataID(emptyList->getID()));
    EXPECT_TRUE(empty->lastSuccess);
    EXPECT_EQ(notices, 0);
    const auto stored = ListManager::getListMetadataWithID(emptyList->getID(), kAccount);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Count(), 0);
    // Filling in the counts is not an edit, so the date must stay as it was.
    EXPECT_EQ(stored->ModificationDate(), date);
}

TEST_F(ListSaveThreadTest, FilterCountsOfAnEmptyListAreZero)
{
    // The repository still holds the six rows, two of which match F1, so the zeros come from the
    // empty list passed in and not from an empty table. Both filters keep their entry even so.
    const QVariantList counts = ListSaveQueue::filterCounts(*m_repository, m_list->getID(), {}, m_fields);
    ASSERT_EQ(counts.size(), 2);
    for (const QVariant& count : counts)
        EXPECT_EQ(count.toList().at(0).toULongLong(), 0u);
}

// The count a save stores is the list's rows', whatever the grid or the metadata in
// memory say.
class ListSaveCounts : public ListSaveThreadTest
{};

TEST_F(ListSaveCounts, TheStoredCountFollowsTheRows)
{
    struct Case
    {
        const char* what;
        qint64 countInMemory; // as the contacts screen keeps it in step while shown
        qsizetype gridLacks; // stored rows the grid does not hold (an import after leaving)
    };
    // In the last case memory and grid agree on 5 while the table has 6 rows, so agreement between
    // those two must not be taken as proof of the count.
    const Case cases[] = {{"the metadata in memory already shows the rows", 6, 0},
                          {"the grid holds fewer contacts than the rows", 0, 1},
                          {"both", 5, 1}};
    for (const Case& c : cases) {
        // Puts the stored count back to 0 for each case; otherwise the 6 written by the case
        // before would satisfy the check without any save.
        m_list->setCount(0);
        ASSERT_TRUE(m_list->saveToMetadata());
        ListSaveQueue queue(kAccount);
        auto left = openList();
        // Changed in memory only, so the file still says 0. In the first case memory already shows
        // the right 6, and a save that saw no difference there and skipped the write would leave
        // the 0 behind.
        left->metadata->setCount(c.countInMemory);
        // The contact is dropped without being added to contactsToRemove, so its row stays stored:
        // the grid has 5 contacts, the table 6 rows.
        for (qsizetype i = 0; i < c.gridLacks; ++i)
            left->data.contacts.removeLast();
        queue.saveList(left);
        ASSERT_TRUE(queue.waitUntilSaved(kWait)) << c.what;
        EXPECT_EQ(storedMetadata()->Count(), 6) << c.what;
        EXPECT_EQ(left->metadata->Count(), 6) << c.what;
    }
}

} // namespace
