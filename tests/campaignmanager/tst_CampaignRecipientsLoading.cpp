#include "CampaignSessionFixture.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"

#include <future>
#include <mutex>

namespace {

using CampaignRecipientsLoading = CampaignSessionFixture;

} // namespace

TEST_F(CampaignRecipientsLoading, LoadsBothTablesWithHundredStepsAndASecondLoadWaits)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    for (int i = 0; i < 900; ++i) {
        auto recipient = std::make_shared<CampaignRecipientEntity>();
        recipient->setObject(QStringLiteral("u%1").arg(i), QStringLiteral("LocalPart"));
        campaign->recipientObjects().append(recipient);
    }
    for (int i = 0; i < 100; ++i)
        campaign->recipientExcludeObjects().append(std::make_shared<CampaignExcludeRecipientEntity>());
    campaign->metadata()->setExcludeCount(100);
    ASSERT_TRUE(m_index->saveAndReleaseItem(campaign, Screen, {}, nullptr));
    const std::shared_ptr<IndexObject> entry = campaign->indexObject();
    campaign.reset();

    const auto loaded = open(entry);
    ASSERT_TRUE(loaded->recipientObjects().isEmpty());
    std::mutex mutex;
    QList<float> first;
    QList<float> second;
    std::promise<void> firstDone;
    std::promise<void> secondDone;
    loaded->loadRecipientsAsyncWithProgress(
        [&](float value) {
            std::lock_guard lock(mutex);
            first.append(value);
        },
        [&] { firstDone.set_value(); });
    loaded->loadRecipientsAsyncWithProgress(
        [&](float value) {
            std::lock_guard lock(mutex);
            second.append(value);
        },
        [&] { secondDone.set_value(); });
    ASSERT_EQ(firstDone.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    ASSERT_EQ(secondDone.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);

    // One of the two loads read the rows, the other waited for it: nothing is read twice.
    EXPECT_EQ(loaded->recipientObjects().size(), 900);
    EXPECT_EQ(loaded->recipientExcludeObjects().size(), 100);
    const QList<float>& reader = first.size() >= second.size() ? first : second;
    EXPECT_EQ(reader.size(), 100);
    EXPECT_EQ(reader.last(), 1.0f);
    EXPECT_TRUE(loaded->isRecipientsLoaded());
    EXPECT_FALSE(loaded->isRecipientsLoading());
    for (const auto& recipient : loaded->recipientObjects())
        ASSERT_FALSE(recipient->isNewRecipient() || recipient->update());

    // Loaded recipients are stored ones: a save writes none and deletes the removed.
    loaded->recipientObjectsToRemove().append(loaded->recipientObjects().takeFirst());
    ASSERT_TRUE(m_index->saveItem(loaded, Screen, {}, nullptr));
    EXPECT_EQ(loaded->repository()->countRecipient(QString()), 899);

    std::promise<void> again;
    loaded->loadRecipientsAsyncWithProgress(nullptr, [&] { again.set_value(); });
    ASSERT_EQ(again.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(loaded->recipientObjects().size(), 899);
}

// What an import wrote and handed to the lists before any load (a new campaign's paste or
// file, then its send page) is read once: the stored rows the lists hold, in whichever
// list they are now, are not added again, and the save that follows keeps them.
TEST_F(CampaignRecipientsLoading, RowsTheListsHoldAlreadyAreNotReadAgain)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    for (const char* name : {"ann", "bob", "cid", "dan"}) {
        auto recipient = std::make_shared<CampaignRecipientEntity>();
        recipient->setObject(QString::fromLatin1(name), QStringLiteral("LocalPart"));
        recipient->setObject(QStringLiteral("shop.example"), QStringLiteral("Domain"));
        campaign->recipientObjects().append(recipient);
    }
    // Written as an import writes them; the lists still hold them, no load has run.
    ASSERT_TRUE(m_index->saveItem(campaign, Screen, {}, nullptr));
    ASSERT_FALSE(campaign->isRecipientsLoaded());
    campaign->metadata()->setCount(4);
    // One set aside since (its copy in the excluded, its row to delete), one removed.
    const auto bob = campaign->recipientObjects().takeAt(1);
    auto setAside = std::make_shared<CampaignExcludeRecipientEntity>(bob->data());
    setAside->setUpdate(true);
    campaign->recipientExcludeObjects().append(setAside);
    campaign->recipientObjectsToRemove().append(bob);
    campaign->recipientObjectsToRemove().append(campaign->recipientObjects().takeAt(1));

    std::promise<void> loaded;
    campaign->loadRecipientsAsyncWithProgress(nullptr, [&] { loaded.set_value(); });
    ASSERT_EQ(loaded.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    QStringList included;
    for (const auto& recipient : campaign->recipientObjects())
        included.append(recipient->email());
    EXPECT_EQ(included, (QStringList{QStringLiteral("ann@shop.example"), QStringLiteral("dan@shop.example")}));
    ASSERT_EQ(campaign->recipientExcludeObjects().size(), 1);
    EXPECT_EQ(campaign->recipientExcludeObjects().first()->email(), QStringLiteral("bob@shop.example"));

    ASSERT_TRUE(m_index->saveItem(campaign, Screen, {}, nullptr));
    EXPECT_EQ(campaign->repository()->countRecipient(QString()), 2);
}
