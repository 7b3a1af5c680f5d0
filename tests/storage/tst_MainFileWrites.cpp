#include "HeldDispatchQueue.h"
#include "MetadataTestSupport.h"
#include "core/DispatchQueue.h"
#include "core/OrderedFileWrites.h"
#include "storage/MainLocal.h"
#include "storage/MainMetadata.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <thread>

using namespace metadatatest;

namespace {

class MainFileWrites : public MetadataFixture
{
protected:
    // Waits (bounded) until a save at once has taken its turn: its text is the one on its way.
    static void waitForTurnTaken(OrderedFileWrites& writes, const QString& file, const QByteArray& before)
    {
        const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(20);
        while (writes.pendingText(file) == before && QDateTime::currentDateTimeUtc() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void TearDown() override
    {
        MainMetadata::fileWrites().finish();
        MainLocal::fileWrites().finish();
    }
};

} // namespace

// A value saved for later (the campaigns' period, picked on the GUI thread), then another
// saved at once while the first is still on its way: the file keeps both, and an opening
// meanwhile reads the value on its way rather than the file's older one.
TEST_F(MainFileWrites, AMetadataSaveIsNeverOverwrittenByAnEarlierOne)
{
    const auto metadata = MainMetadata::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    ASSERT_TRUE(metadata);
    metadata->setSendingDomain_ID(QStringLiteral("dom-1"));
    ASSERT_TRUE(metadata->saveToMetadata());
    {
        HeldDispatchQueue hold(MainMetadata::fileWrites().queue());
        metadata->setPreselectedPredefinedDateRangeCampaigns(11);
        metadata->saveToMetadataLater();
        const QString file = metadata->getMetadaFile();
        const std::optional<QByteArray> later = MainMetadata::fileWrites().pendingText(file);
        ASSERT_TRUE(later);
        EXPECT_EQ(MainMetadata::initCurrentMainWithAccountID(QStringLiteral("acc1"))
                      ->PreselectedPredefinedDateRangeCampaigns(),
                  11);
        metadata->setSendingDomain_ID(QStringLiteral("dom-2"));
        bool saved = false;
        std::thread now([&] { saved = metadata->saveToMetadata(); });
        waitForTurnTaken(MainMetadata::fileWrites(), file, *later);
        hold.release();
        now.join();
        EXPECT_TRUE(saved);
    }
    MainMetadata::fileWrites().finish();
    const auto reopened = MainMetadata::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    EXPECT_EQ(reopened->SendingDomain_ID(), QStringLiteral("dom-2"));
    EXPECT_EQ(reopened->PreselectedPredefinedDateRangeCampaigns(), 11);
}

// The same for the machine's local file: the synchronisation date saved for later when the
// events' socket opens, then a value saved at once.
TEST_F(MainFileWrites, ALocalSaveIsNeverOverwrittenByAnEarlierOne)
{
    const auto local = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    ASSERT_TRUE(local);
    local->setCloudSyncNeeded(true);
    ASSERT_TRUE(local->saveToLocal());
    const QDateTime synchronized(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    {
        HeldDispatchQueue hold(MainLocal::fileWrites().queue());
        local->setLastSynchronizeDate(synchronized);
        local->saveToLocalLater();
        const QString file = local->localFile();
        const std::optional<QByteArray> later = MainLocal::fileWrites().pendingText(file);
        ASSERT_TRUE(later);
        EXPECT_EQ(MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"))->LastSynchronizeDate(), synchronized);
        local->setCloudSyncNeeded(false);
        bool saved = false;
        std::thread now([&] { saved = local->saveToLocal(); });
        waitForTurnTaken(MainLocal::fileWrites(), file, *later);
        hold.release();
        now.join();
        EXPECT_TRUE(saved);
    }
    MainLocal::fileWrites().finish();
    const auto reopened = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    EXPECT_EQ(reopened->CloudSyncNeeded(), false);
    EXPECT_EQ(reopened->LastSynchronizeDate(), synchronized);
}
