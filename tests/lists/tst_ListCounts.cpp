#include "ListTestSupport.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"

#include <QFileInfo>

using namespace listtest;

namespace {

// A list whose metadata says `stored` while its database holds `rows` contacts.
std::shared_ptr<ListMetadata> listOf(qint64 stored, int rows)
{
    auto list = ListMetadata::createWithAccountID(kAccount);
    if (!list)
        return nullptr;
    {
        // The database first, as a list has it before its metadata counts anything.
        ListRepository repository(list->getID(), kAccount);
        ListRepository::ContactList contacts;
        for (int i = 0; i < rows; ++i) {
            auto contact = std::make_shared<ListContactEntity>();
            contact->setEmail(QStringLiteral("user%1@shop.example").arg(i));
            contacts.append(contact);
        }
        if (!repository.databaseQueue() || (rows > 0 && !repository.insertOrReplaceContactBulk(contacts)))
            return nullptr;
    }
    list->setCount(stored);
    if (!list->saveToMetadata())
        return nullptr;
    return list;
}

TEST_F(ListFixture, ListCountsAreReadFromTheRowsWhereTheMetadataLags)
{
    struct Case
    {
        const char* what;
        qint64 stored;
        int rows;
    };
    const Case cases[] = {{"an import never followed by a save", 0, 7},
                          {"a save that ended before its metadata", 9, 4},
                          {"in step", 3, 3},
                          {"an empty list", 0, 0}};
    for (const Case& c : cases) {
        const auto list = listOf(c.stored, c.rows);
        ASSERT_TRUE(list) << c.what;
        // A copy read from the file, as the lists table and a campaign's choice read it.
        const auto shown = ListManager::getListMetadataWithID(list->getID(), kAccount);
        ASSERT_TRUE(shown) << c.what;
        EXPECT_EQ(ListManager::settleCount(*shown), std::optional<qint64>(c.rows)) << c.what;
        EXPECT_EQ(shown->Count(), c.rows) << c.what;
        // Kept in step on disk: the next reader needs no database.
        EXPECT_EQ(ListManager::getListMetadataWithID(list->getID(), kAccount)->Count(), c.rows) << c.what;
    }
}

// A count settled in the background for a list the person deleted meanwhile: the list
// stays deleted, no folder or metadata comes back.
TEST_F(ListFixture, ACountSettledAfterADeletionLeavesTheListDeleted)
{
    const auto list = listOf(2, 5);
    ASSERT_TRUE(list);
    const auto shown = ListManager::getListMetadataWithID(list->getID(), kAccount);
    ASSERT_TRUE(shown);
    const QString folder = list->path();
    ASSERT_TRUE(ListManager::deleteList(*list, kAccount));
    EXPECT_EQ(ListManager::settleCount(*shown), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(ListManager::getListMetadataWithID(list->getID(), kAccount));
}

} // namespace
