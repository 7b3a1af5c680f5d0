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
