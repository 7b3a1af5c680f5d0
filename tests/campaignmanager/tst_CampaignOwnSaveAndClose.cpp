// The person's own save of an open campaign, its close and its hand-over to a send: each
// writes the campaign as it was when asked, whatever the window changes while the save
// runs, and a close asked while a save still writes comes after it and keeps what was
// typed in between.
#include "CampaignSessionFixture.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Dispatch.h"
#include "core/FilePath.h"

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QThreadPool>

#include <atomic>

namespace {

QString idOf(const BaseRecipientObject& recipient)
{
    return recipient.objectForKeyedSubscript(QStringLiteral("ID")).toString();
}

QHash<QString, QString> storedLocalParts(CampaignRepository& repository)
{
    QHash<QString, QString> stored;
    repository.enumerateRecipientsUsingBlock([&](const std::shared_ptr<CampaignRecipientEntity>& r) {
        stored.insert(idOf(*r), r->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString());
    });
    return stored;
}

// Enough recipients that a save is still writing them when the window's next edits come.
constexpr int kRecipients = 20'000;

class CampaignOwnSaveAndClose : public CampaignSessionFixture
{
protected:
    // Runs the window's events until `ended`, then what the save posted here.
    static bool waitFor(const std::atomic<bool>& ended)
    {
        QDeadlineTimer deadline(std::chrono::minutes(2));
        while (!ended && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        backgroundPool()->waitForDone(int(deadline.remainingTime()));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return ended;
    }

    std::shared_ptr<CampaignManager> campaignWithRecipients()
    {
        auto campaign = createAndOpen();
        if (!campaign)
            return nullptr;
        for (int i = 0; i < kRecipients; ++i)
            campaign->recipientObjects().append(newRecipient(i));
        return campaign;
    }

    std::shared_ptr<CampaignMetadata> metadataOnDisk(const CampaignManager& campaign) const
    {
        return CampaignMetadata::withPath(
            FilePath::join(campaign.metadata()->path(), BaseMetadataObject::metadataFileName()), Account);
    }

    static QString storedSubject(CampaignManager& campaign)
    {
        const QString settingID = campaign.sendConfigurationA()->ID().toString();
        return campaign.repository()->sendSettingFromId(settingID).value(QStringLiteral("Subject")).toString();
    }
};

} // namespace

// The window goes on changing the campaign's objects (a name, a subject, an address, a
// paste) while the save, the close or the hand-over to a send writes: none reads them.
TEST_F(CampaignOwnSaveAndClose, WritesTheCampaignAsItWasWhenAsked)
{
    enum class Road
    {
        OwnSave,
        Close,
        TestSendHandOver,
    };
    const std::pair<Road, const char*> roads[] = {
        {Road::OwnSave, "own save"}, {Road::Close, "close"}, {Road::TestSendHandOver, "hand-over to a test send"}};
    for (const auto& [road, roadName] : roads) {
        SCOPED_TRACE(roadName);
        auto campaign = campaignWithRecipients();
        ASSERT_TRUE(campaign);
        const std::shared_ptr<IndexObject> entry = campaign->indexObject();
        campaign->metadata()->setDisplayName(QStringLiteral("Name asked"));
        campaign->sendConfigurationA()->setSubject(QStringLiteral("Subject asked"));
        const std::shared_ptr<CampaignRecipientEntity> last = campaign->recipientObjects().last();

        std::atomic<bool> ended = false;
        std::atomic<bool> kept = false;
        switch (road) {
        case Road::OwnSave:
            ASSERT_TRUE(campaign->saveCampaignWithComplete([&] {
                kept = true;
                ended = true;
            }));
            break;
        case Road::Close:
            campaign->closeCampaignBy(Screen, [&](bool wasKept) {
                kept = wasKept;
                ended = true;
            });
            break;
        case Road::TestSendHandOver:
            campaign->lendToSendingRoadLater(false, [&](std::optional<CampaignManager::SendingLoan> loan, Error) {
                kept = loan.has_value();
                if (loan)
                    loan->giveBack();
                ended = true;
            });
            break;
        }
        campaign->metadata()->setDisplayName(QStringLiteral("Name typed after"));
        campaign->sendConfigurationA()->setSubject(QStringLiteral("Subject typed after"));
        last->setObject(QStringLiteral("edited"), QStringLiteral("LocalPart"));
        last->setUpdate(true);
        for (int i = 0; i < 5; ++i)
            campaign->recipientObjects().append(newRecipient(kRecipients + i));
        ASSERT_TRUE(waitFor(ended));
        EXPECT_TRUE(kept);

        EXPECT_EQ(storedSubject(*campaign), QStringLiteral("Subject asked"));
        const QHash<QString, QString> stored = storedLocalParts(*campaign->repository());
        EXPECT_EQ(stored.size(), kRecipients);
        EXPECT_EQ(stored.value(idOf(*last)), QStringLiteral("user%1").arg(kRecipients - 1));
        const std::shared_ptr<CampaignMetadata> onDisk = metadataOnDisk(*campaign);
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->DisplayName(), QStringLiteral("Name asked"));
        EXPECT_EQ(onDisk->Count(), kRecipients);
        EXPECT_EQ(entry->isRetainedBy(Screen), road != Road::Close);
        if (road != Road::Close) {
            // Left for the next save.
            EXPECT_EQ(campaign->metadata()->DisplayName(), QStringLiteral("Name typed after"));
            EXPECT_TRUE(last->update());
            EXPECT_EQ(campaign->metadata()->Count(), kRecipients);
        }
        entry->releasedBy(Screen);
    }
}

// The close the screen asks when the person leaves right after a save: it waits for that
// save and writes what was typed in between, then lets the campaign go.
TEST_F(CampaignOwnSaveAndClose, ACloseAskedWhileASaveWritesComesAfterItWithWhatWasTypedLast)
{
    auto campaign = campaignWithRecipients();
    ASSERT_TRUE(campaign);
    const std::shared_ptr<IndexObject> entry = campaign->indexObject();
    campaign->sendConfigurationA()->setSubject(QStringLiteral("Subject of the save"));
    std::atomic<bool> saved = false;
    ASSERT_TRUE(campaign->saveCampaignWithComplete([&] { saved = true; }));

    campaign->sendConfigurationA()->setSubject(QStringLiteral("Subject typed before the close"));
    campaign->metadata()->setDisplayName(QStringLiteral("Name typed before the close"));
    campaign->recipientObjects().append(newRecipient(kRecipients));
    std::atomic<bool> closed = false;
    std::atomic<bool> kept = false;
    campaign->closeCampaignBy(Screen, [&](bool wasKept) {
        kept = wasKept;
        closed = true;
    });
    ASSERT_TRUE(waitFor(closed));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(entry->isRetainedBy(Screen));
    EXPECT_EQ(storedSubject(*campaign), QStringLiteral("Subject typed before the close"));
    EXPECT_EQ(storedLocalParts(*campaign->repository()).size(), kRecipients + 1);
    const std::shared_ptr<CampaignMetadata> onDisk = metadataOnDisk(*campaign);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->DisplayName(), QStringLiteral("Name typed before the close"));
    EXPECT_EQ(onDisk->Count(), kRecipients + 1);
    EXPECT_TRUE(campaign->recipientObjects().isEmpty());
}
