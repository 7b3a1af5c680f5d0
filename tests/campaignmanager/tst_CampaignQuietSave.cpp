// The save the campaign screen makes on its own while the person goes on editing: it
// writes the campaign as it was when asked, whatever the window changes while it runs,
// and what was changed meanwhile is left for the next save.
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

// The stored recipients' local parts by identifier.
QHash<QString, QString> storedLocalParts(CampaignRepository& repository)
{
    QHash<QString, QString> stored;
    repository.enumerateRecipientsUsingBlock([&](const std::shared_ptr<CampaignRecipientEntity>& r) {
        stored.insert(idOf(*r), r->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString());
    });
    return stored;
}

class CampaignQuietSave : public CampaignSessionFixture
{
protected:
    // Runs the window's events until the save has ended and told the campaign what it
    // wrote.
    static bool waitForTheSave(const std::atomic<bool>& ended)
    {
        QDeadlineTimer deadline(std::chrono::minutes(2));
        while (!ended && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The save's task has let go of the campaign, and what it posted here runs.
        backgroundPool()->waitForDone(int(deadline.remainingTime()));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return ended;
    }
};

} // namespace

TEST_F(CampaignQuietSave, WritesTheCampaignAsItWasWhenAskedAndLeavesLaterEditsForTheNextSave)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    // Enough recipients that the save is still writing them when the edits below come.
    constexpr int kRecipients = 20'000;
    // The first as a paste may give it, without an identifier of its own yet.
    const auto first = std::make_shared<CampaignRecipientEntity>(
        QVariantMap{{QStringLiteral("State"), 0},
                    {QStringLiteral("LocalPart"), QStringLiteral("user0")},
                    {QStringLiteral("Domain"), QStringLiteral("example.org")}});
    campaign->recipientObjects().append(first);
    for (int i = 1; i < kRecipients; ++i)
        campaign->recipientObjects().append(newRecipient(i));
    campaign->metadata()->setDisplayName(QStringLiteral("Name asked"));
    campaign->sendConfigurationA()->setSubject(QStringLiteral("Subject asked"));
    const std::shared_ptr<CampaignRecipientEntity> last = campaign->recipientObjects().last();

    std::atomic<bool> ended = false;
    ASSERT_TRUE(campaign->saveCampaignQuietly([&] { ended = true; }));
    // The person goes on: a name, a subject, an address and a paste, as the save runs.
    campaign->metadata()->setDisplayName(QStringLiteral("Name typed after"));
    campaign->sendConfigurationA()->setSubject(QStringLiteral("Subject typed after"));
    last->setObject(QStringLiteral("edited"), QStringLiteral("LocalPart"));
    last->setUpdate(true);
    for (int i = 0; i < 5; ++i)
        campaign->recipientObjects().append(newRecipient(kRecipients + i));
    ASSERT_TRUE(waitForTheSave(ended));

    // Stored: one state, the one of the moment the save was asked.
    CampaignRepository& db = *campaign->repository();
    const QString settingID = campaign->sendConfigurationA()->ID().toString();
    EXPECT_EQ(db.sendSettingFromId(settingID).value(QStringLiteral("Subject")).toString(),
              QStringLiteral("Subject asked"));
    QHash<QString, QString> stored = storedLocalParts(db);
    EXPECT_EQ(stored.size(), kRecipients);
    EXPECT_EQ(stored.value(idOf(*last)), QStringLiteral("user%1").arg(kRecipients - 1));
    // The identifier it was stored under is the window's recipient's too.
    EXPECT_FALSE(idOf(*first).isEmpty());
    EXPECT_EQ(stored.value(idOf(*first)), QStringLiteral("user0"));
    const QString file = FilePath::join(campaign->metadata()->path(), BaseMetadataObject::metadataFileName());
    std::shared_ptr<CampaignMetadata> onDisk = CampaignMetadata::withPath(file, Account);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->DisplayName(), QStringLiteral("Name asked"));
    EXPECT_EQ(onDisk->Count(), kRecipients);
    EXPECT_EQ(campaign->metadata()->Count(), kRecipients);
    EXPECT_EQ(std::dynamic_pointer_cast<CampaignIndexObject>(campaign->indexObject())->count(), kRecipients);

    // The window's campaign still has what came later, to be written next.
    EXPECT_EQ(campaign->metadata()->DisplayName(), QStringLiteral("Name typed after"));
    EXPECT_TRUE(last->update());
    qsizetype pending = 0;
    for (const auto& recipient : campaign->recipientObjects())
        pending += recipient->isNewRecipient() || recipient->update();
    EXPECT_EQ(pending, 6);

    ended = false;
    ASSERT_TRUE(campaign->saveCampaignQuietly([&] { ended = true; }));
    ASSERT_TRUE(waitForTheSave(ended));
    EXPECT_EQ(db.sendSettingFromId(settingID).value(QStringLiteral("Subject")).toString(),
              QStringLiteral("Subject typed after"));
    stored = storedLocalParts(db);
    EXPECT_EQ(stored.size(), kRecipients + 5);
    EXPECT_EQ(stored.value(idOf(*last)), QStringLiteral("edited"));
    onDisk = CampaignMetadata::withPath(file, Account);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->DisplayName(), QStringLiteral("Name typed after"));
    EXPECT_EQ(onDisk->Count(), kRecipients + 5);
    for (const auto& recipient : campaign->recipientObjects())
        ASSERT_FALSE(recipient->isNewRecipient() || recipient->update());
}

TEST_F(CampaignQuietSave, WaitsForRecipientsStillComingIn)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    campaign->setImportRecipients(true);
    EXPECT_FALSE(campaign->saveCampaignQuietly());
    campaign->setImportRecipients(false);
    std::atomic<bool> ended = false;
    EXPECT_TRUE(campaign->saveCampaignQuietly([&] { ended = true; }));
    EXPECT_TRUE(waitForTheSave(ended));
}
