#include "SendingSessionFixture.h"

#include "LogCapture.h"
#include "RoutingFixture.h"

#include "core/Strings.h"
#include "sending/Routing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QTimer>

using namespace sendingtest;

namespace {

class RoutingProgressSessions : public SendingSessionTest
{};

// What a screen showing the campaign reads on the main thread, over and over while the
// poll runs: a change landing in the middle of one reading came from another thread.
struct OpenCampaignReader
{
    // Holds copies of the values, not references, so two readings taken at different moments can
    // be compared.
    struct Seen
    {
        qint64 state = 0;
        QString sendA;
        QDateTime sentDate;
        QList<qint64> sendStates;
        // The defaulted comparison covers every member, so a field added to Seen is compared
        // without further work.
        bool operator==(const Seen&) const = default;
    };
    // Takes values from both the open metadata and the index entry, so a change that reached just
    // one of them differs from a reading taken before it. A send without a state counts as 0.
    static Seen read(const CampaignManager& campaign, const CampaignIndexObject& entry)
    {
        Seen seen{campaign.metadata()->State(), campaign.metadata()->SendA(), campaign.metadata()->SentDate(), {}};
        for (const SendIndexObject& send : entry.sends().value_or(QList<SendIndexObject>()))
            seen.sendStates.append(send.state.value_or(0));
        return seen;
    }

    // Reads again and again for 2 ms without returning to the event loop. Work queued for this
    // thread cannot run in that time, so a difference can only come from another thread.
    void readFor(const CampaignManager& campaign, const CampaignIndexObject& entry)
    {
        const Seen first = read(campaign, entry);
        QElapsedTimer spent;
        spent.start();
        while (spent.elapsed() < 2) {
            if (!(read(campaign, entry) == first))
                changedWhileReading = true;
        }
        // Keeps the first reading of this call, so the final state has to be fetched by one more
        // call after the poll.
        last = first;
        ++readings;
    }

    Seen last;
    // Also tells the caller whether the screen has read anything yet.
    int readings = 0;
    bool changedWhileReading = false;
};

} // namespace

TEST_F(RoutingProgressSessions, AFinishedSendFinishesTheCampaignAndStaysInTheHistory)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    const QString sendA = campaign->metadata()->SendA();
    // Taken before the first poll, because the B row is expected to be gone after it.
    const QString sendB = campaign->metadata()->SendB();
    route(campaign, sendA, 1);
    // Each step is a state, the second at which it starts on the service's clock, and a reason.
    // After 12 s the send is queued, since 10 has passed and 20 has not; another 10 s make 22, so
    // it has finished.
    script(sendA, {{"RECEIVED", 0, 0}, {"QUEUE", 10, 0}, {"FINISH", 20, 0}});
    // Added after the send was routed, so its registration is not among the records told. The two
    // polls below, each bringing a new state, account for the two expected.
    auto observer = std::make_shared<RecordingObserver>();
    m_progress->addObserver(observer);

    advanceService(12);
    poll();
    EXPECT_EQ(sendEntry(cid, sendA)->state, 1);
    EXPECT_EQ(m_progress->objectForKeyedSubscript(sendA)->sendState, "QUEUE");
    // Queued without a split: the unused B message goes.
    EXPECT_TRUE(campaign->repository()->sendFromId(sendB).isEmpty());

    advanceService(10);
    poll();
    EXPECT_EQ(campaign->repository()->sendFromId(sendA).value("State").toLongLong(), -106);
    EXPECT_EQ(sendEntry(cid, sendA)->state, -106);
    const std::shared_ptr<CampaignMetadata> stored = storedMetadata(cid);
    EXPECT_EQ(stored->State(), 2);
    const RoutingProgressSend record = *m_progress->objectForKeyedSubscript(sendA);
    EXPECT_EQ(record.sendState, "FINISH");
    // Compared in whole seconds, so a difference in milliseconds between the two places does not
    // matter.
    EXPECT_EQ(stored->SentDate().toSecsSinceEpoch(), record.sentDate().toSecsSinceEpoch());
    EXPECT_EQ(entryOf(cid)->state(), 2);
    ASSERT_EQ(observer->told.size(), 2);
    EXPECT_EQ(observer->told.last().sendState, "FINISH");

    // Finished: nothing in flight, no request.
    LogCapture log;
    m_progress->progress();
    EXPECT_TRUE(log.has(QVLog::Info, QStringLiteral("[aid:%1-uid:%2|ROUTING_PROGRESS] No send have to progress - exit")
                                         .arg(m_account, m_manager->loginId())));

    // The history has to survive the session: the reopened manager uses the same path, does not
    // take itself for new, and finds the finished record.
    const QString path = m_progress->path();
    reopenSession();
    EXPECT_EQ(m_progress->path(), path);
    EXPECT_FALSE(m_progress->isFirstTime());
    ASSERT_TRUE(m_progress->objectForKeyedSubscript(sendA));
    EXPECT_EQ(m_progress->objectForKeyedSubscript(sendA)->sendState, "FINISH");
    EXPECT_EQ(m_progress->lastSendForCampaignId(cid)->uid, sendA);
}

// A refusal puts the campaign back to state 0 so that it can be sent again: the refused row is
// replaced by a new send A in state -101. The history still keeps the refused send under its old
// ID, with the reason.
TEST_F(RoutingProgressSessions, ARefusedSendGivesTheCampaignAFreshUnsentSendA)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    const QString sendA = campaign->metadata()->SendA();
    route(campaign, sendA, 1);
    script(sendA, {{"RECEIVED", 0, 0}, {"IN_MODERATION", 1, 0}, {"REFUSED_BY_MODERATION", 2, 9}});
    advanceService(3);
    poll();

    const std::shared_ptr<CampaignMetadata> stored = storedMetadata(cid);
    EXPECT_EQ(stored->State(), 0);
    const QString newA = stored->SendA();
    EXPECT_NE(newA, sendA);
    EXPECT_TRUE(campaign->repository()->sendFromId(sendA).isEmpty());
    EXPECT_EQ(campaign->repository()->sendFromId(newA).value("State").toLongLong(), -101);
    // The new send must be in the index as well as in the repository, or the list of sends would
    // lack it.
    EXPECT_TRUE(sendEntry(cid, newA));
    const RoutingProgressSend record = *m_progress->objectForKeyedSubscript(sendA);
    EXPECT_EQ(record.reason, 9);
    EXPECT_EQ(record.description(), Strings::text(QStringLiteral("UcCampManage_REJECTED_PHISHING")));
}

TEST_F(RoutingProgressSessions, ACancelReachesTheServiceAndComesBackAsUserAborted)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    const QString sendA = campaign->metadata()->SendA();
    route(campaign, sendA, 1);
    // FINISH lies at 60 s, which leaves the send cancellable when the clock stands at 3 s.
    script(sendA, {{"RECEIVED", 0, 0}, {"QUEUE", 2, 0}, {"FINISH", 60, 0}});
    advanceService(3);
    poll();
    ASSERT_EQ(sendEntry(cid, sendA)->state, 1);

    int done = 0;
    Error failure;
    // Both callbacks raise the counter, so a failed cancel ends the wait and is reported with its
    // error instead of as a timeout.
    Routing::cancelRoutingSend(
        sendA, cid, environment(), [&done] { ++done; },
        [&](const Error& error) {
            ++done;
            failure = error;
        });
    ASSERT_TRUE(waitUntil([&] { return done > 0; }, NetworkWaitMs));
    EXPECT_FALSE(failure) << failure.description().toStdString();
    // The aborted state reaches the history and the campaign with the next answer of the service,
    // so a poll has to follow the cancel.
    poll();
    EXPECT_EQ(m_progress->objectForKeyedSubscript(sendA)->sendState, "USER_ABORTED");
    EXPECT_EQ(storedMetadata(cid)->State(), 0);
    EXPECT_NE(storedMetadata(cid)->SendA(), sendA);

    // Once ended, the service refuses another cancel.
    done = 0;
    // The counter is back at zero, or the wait below would end at once. Failure sets 2 while
    // success can only reach 1, so the value tells which callback ran.
    Routing::cancelRoutingSend(
        sendA, cid, environment(), [&done] { ++done; },
        [&](const Error& error) {
            done = 2;
            failure = error;
        });
    ASSERT_TRUE(waitUntil([&] { return done > 0; }, NetworkWaitMs));
    EXPECT_EQ(done, 2);
}

// The rest begins as a copy of A and may go out only once the service has named a winner. The test
// polls once before that decision and once after it, and expects the rest to have taken over B's
// settings.
TEST_F(RoutingProgressSessions, AnAutomaticSplitGivesTheRestTheWinnersSettings)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    CampaignMetadata& metadata = *campaign->metadata();
    metadata.setSplitMessageKind(3);
    metadata.setSplitTriggerKind(1);
    metadata.setSplitDelayKind(0);
    metadata.setSplitDelay(1);
    // The finished rest is not needed for the count: when it is queued, its 7 recipients are added
    // and 10 becomes 17. The 4 each of A and B add nothing.
    metadata.setNormalCount(10);
    const QString sendA = metadata.SendA();
    const QString sendB = metadata.SendB();
    // Only B has this subject, so finding it in the rest's settings later proves whose settings
    // were copied. It is saved so that the stored row has it too.
    campaign->sendConfigurationB()->setSubject(QStringLiteral("Subject of B"));
    ASSERT_TRUE(campaign->repository()->updateSendSetting(*campaign->sendConfigurationB()));
    Error error;
    const QString rest = campaign->copySend(sendA, 1, &error);
    ASSERT_FALSE(rest.isEmpty()) << error.description().toStdString();
    // PT1H is the ISO 8601 form of one hour. The local send dates lie two hours back, longer than
    // that, yet the service names no winner until its own clock has moved on by an hour.
    ASSERT_TRUE(standin(
        QStringLiteral("standin/routing/campaigns/%1/split").arg(cid),
        {{"accountId", m_account}, {"triggerType", "BESTOPENRATE"}, {"delay", "PT1H"}, {"automaticWinner", sendB}}));
    // A and B went out two hours ago and have finished; the rest waits for the winner.
    const QDateTime twoHoursAgo = Clock::now().addSecs(-7200);
    route(campaign, sendA, 3, 4, twoHoursAgo);
    route(campaign, sendB, 3, 4, twoHoursAgo);
    route(campaign, rest, 1, 7, twoHoursAgo);
    for (const QString& send : {sendA, sendB})
        ASSERT_TRUE(campaign->repository()->updateSendState(-106, twoHoursAgo, send));
    campaign->reloadIndexObject();
    indexer()->setItem(campaign);

    int winnerRequests = 0;
    // Counts the request and passes it on with both callbacks, so the service's real answer still
    // decides what happens.
    m_progress->setWinnerRequest([this, &winnerRequests](const QString& id, auto success, auto failure) {
        ++winnerRequests;
        Routing::winnerSendOf(id, environment(), std::move(success), std::move(failure));
    });
    // The rest moved (received) but the service names no winner yet: asked once, and
    // the rest's state is left for the next cycle to ask again.
    poll();
    EXPECT_EQ(winnerRequests, 1);
    // A received send would normally be stored as -1. Leaving -104 in place keeps the change
    // pending, which is why the next cycle asks for the winner again.
    EXPECT_EQ(sendEntry(cid, rest)->state, -104);
    EXPECT_TRUE(storedMetadata(cid)->SplitWinnerSend().isEmpty());

    advanceService(3600 + 3); // the decision is due: the rest queued 3 s later
    poll();
    EXPECT_EQ(winnerRequests, 2);
    const std::shared_ptr<CampaignMetadata> stored = storedMetadata(cid);
    EXPECT_EQ(stored->SplitWinnerSend(), sendB);
    EXPECT_EQ(stored->State(), 3);
    EXPECT_EQ(stored->NormalCount(), 17);
    EXPECT_FALSE(stored->RequestedSendDate().isValid());
    const QVariantMap restRow = campaign->repository()->sendFromId(rest);
    EXPECT_EQ(restRow.value("State").toLongLong(), 1);
    // The settings are followed from the rest's own row, because the row may point to a different
    // settings row than the one it was created with.
    const auto settings = campaign->repository()->sendSettingWhereID(restRow.value("SendSetting_ID").toString());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->Subject(), "Subject of B");
    // B keeps its own settings row.
    EXPECT_NE(campaign->sendConfigurationB()->ID(), restRow.value("SendSetting_ID"));
}

TEST_F(RoutingProgressSessions, OnlyOneCycleRunsAtATime)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    route(campaign, campaign->metadata()->SendA(), 1);
    LogCapture log;
    // The cycle goes on after this call returns, so the second call meets it while it is still
    // running.
    m_progress->progress();
    ASSERT_TRUE(m_progress->isInProgress());
    m_progress->progress();
    EXPECT_TRUE(log.has(QVLog::Info, QStringLiteral("[aid:%1-uid:%2|ROUTING_PROGRESS] Already waiting progress - exit")
                                         .arg(m_account, m_manager->loginId())));
    // Lets the first cycle end before the test does, so no answer arrives while the fixture is
    // being taken down.
    ASSERT_TRUE(waitUntil([&] { return !m_progress->isInProgress(); }, NetworkWaitMs));
}

TEST_F(RoutingProgressSessions, TheHistoryIsSealedRewrittenOnlyWhenItChangesAndReplacedWhenUnreadable)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString sendA = campaign->metadata()->SendA();
    route(campaign, sendA, 1);
    script(sendA, {{"RECEIVED", 0, 0}});
    poll();
    // The history is written in the background, so the file may be read only after pending writes
    // have ended.
    m_progress->waitForWrites();
    const QString path = m_progress->path();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sealed = file.readAll();
    file.close();
    // The file must not show the send's ID as plain text.
    EXPECT_FALSE(sealed.contains(sendA.toUtf8()));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    // The same answer again: nothing to write.
    const qint64 inode = QFileInfo(path).lastModified().toMSecsSinceEpoch();
    // The variable inode holds the time of the last modification in milliseconds. The same time
    // together with the same bytes shows that the file was not written again.
    poll();
    m_progress->waitForWrites();
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), sealed);
    EXPECT_EQ(QFileInfo(path).lastModified().toMSecsSinceEpoch(), inode);

    // A damaged history is moved aside and a fresh one written in its place.
    m_progress->waitForWrites();
    // The manager is released and the session signed out before the file is damaged, so that
    // nothing of the old session writes over it.
    m_progress.reset();
    ASSERT_TRUE(signOut(m_manager));
    {
        // The block closes the file, which flushes the shortened content before the new session
        // reads it.
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(sealed.left(sealed.size() / 2));
    }
    openSession();
    m_progress->waitForWrites();
    EXPECT_TRUE(m_progress->isFirstTime());
    EXPECT_TRUE(m_progress->sends().isEmpty());
    // The name begins with a dot, so the listing needs the Hidden flag to find it.
    const QStringList aside =
        QFileInfo(path).dir().entryList({QStringLiteral(".routing.unreadable-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path).dir().filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The unreadable bytes are kept exactly as they were found.
    EXPECT_EQ(kept.readAll(), sealed.left(sealed.size() / 2));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(m_progress->uid().startsWith(m_account + QLatin1Char('|')));
    // The uid is the account, one bar and 22 more characters.
    EXPECT_EQ(m_progress->uid().size(), m_account.size() + 1 + 22);
}

TEST_F(RoutingProgressSessions, ThePollRunsOnlyWhileASendIsInFlight)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    CampaignMetadata& metadata = *campaign->metadata();
    const QString sendA = metadata.SendA();
    const QString sendB = metadata.SendB();
    EXPECT_TRUE(m_progress->progressNeeded()); // a fresh history polls once
    EXPECT_FALSE(m_progress->progressNeeded());

    // A waiting rest of a manual split never polls by itself.
    metadata.setSplitMessageKind(2);
    metadata.setSplitTriggerKind(0);
    // A, routed with kind 1, takes the part of the rest here, and B is the message that has
    // finished.
    route(campaign, sendA, 1);
    ASSERT_TRUE(campaign->repository()->updateSendState(-106, Clock::now(), sendB));
    campaign->reloadIndexObject();
    indexer()->setItem(campaign);
    EXPECT_FALSE(m_progress->progressNeeded());

    // An automatic one waits for the split's delay after the A/B send.
    metadata.setSplitTriggerKind(2);
    // Delay kind 1 counts in days, as the clock set further down shows. B went out an hour ago, so
    // the delay has most of a day left and no poll is due.
    metadata.setSplitDelayKind(1);
    metadata.setSplitDelay(1);
    route(campaign, sendB, 3, 3, Clock::now().addSecs(-3600));
    ASSERT_TRUE(campaign->repository()->updateSendState(-106, Clock::now().addSecs(-3600), sendB));
    campaign->reloadIndexObject();
    indexer()->setItem(campaign);
    EXPECT_FALSE(m_progress->progressNeeded());
    {
        // One day and one second from now lies past B's date plus one day, so the decision is due.
        // The block limits the changed clock to this one check.
        Clock::ScopedClock later(Clock::now().addDays(1).addSecs(1));
        EXPECT_TRUE(m_progress->progressNeeded());
    }

    // A send in local state 3 polls once its date has passed.
    metadata.setSplitMessageKind(0);
    // With the split switched off, A's own date decides: 60 s ahead is not yet due, while the same
    // row dated 60 s back is.
    ASSERT_TRUE(campaign->repository()->updateSendState(3, Clock::now().addSecs(60), sendA));
    campaign->reloadIndexObject();
    indexer()->setItem(campaign);
    EXPECT_FALSE(m_progress->progressNeeded());
    ASSERT_TRUE(campaign->repository()->updateSendState(3, Clock::now().addSecs(-60), sendA));
    campaign->reloadIndexObject();
    indexer()->setItem(campaign);
    EXPECT_TRUE(m_progress->progressNeeded());
}

TEST_F(RoutingProgressSessions, ASplitRestWaitingForItsWinnerIsStillFollowedAtASlowerPace)
{
    // The rest of a split test waits for a decision on the service's clock or for a
    // person's choice (which may be made elsewhere, or a cancel): with A and B ended,
    // the rest is still asked for, every so many ticks.
    struct Case
    {
        const char* name;
        qint64 trigger;
    };
    // The trigger differs, the expected pace does not: a manual choice and an automatic one are
    // both followed at the slower rate.
    for (const Case& c : {Case{"manual", 0}, Case{"best open rate", 1}}) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<CampaignManager> campaign = newCampaign();
        ASSERT_TRUE(campaign);
        CampaignMetadata& metadata = *campaign->metadata();
        metadata.setSplitMessageKind(2);
        metadata.setSplitTriggerKind(c.trigger);
        metadata.setSplitDelayKind(1);
        metadata.setSplitDelay(3);
        const QString sendA = metadata.SendA();
        const QString sendB = metadata.SendB();
        Error error;
        const QString rest = campaign->copySend(sendA, 1, &error);
        ASSERT_FALSE(rest.isEmpty()) << error.description().toStdString();
        route(campaign, sendA, 3);
        route(campaign, sendB, 3);
        route(campaign, rest, 1);
        // With both messages finished, the rest is the one send still open and alone decides the
        // answers below.
        for (const QString& send : {sendA, sendB})
            ASSERT_TRUE(campaign->repository()->updateSendState(-106, Clock::now(), send));
        campaign->reloadIndexObject();
        indexer()->setItem(campaign);
        m_progress->progressNeeded(); // a fresh history's first answer

        // progressNeeded counts its own calls, so each call is one tick and an extra one would
        // shift the result. One yes in every WaitingRestTicks calls gives 3 over three rounds.
        int asked = 0;
        for (int tick = 0; tick < 3 * RoutingProgressManager::WaitingRestTicks; ++tick)
            asked += m_progress->progressNeeded() ? 1 : 0;
        EXPECT_EQ(asked, 3);

        // Once the rest has ended, nothing is asked.
        ASSERT_TRUE(campaign->repository()->updateSendState(2, Clock::now(), rest));
        campaign->reloadIndexObject();
        indexer()->setItem(campaign);
        for (int tick = 0; tick < 2 * RoutingProgressManager::WaitingRestTicks; ++tick)
            EXPECT_FALSE(m_progress->progressNeeded());
        // Both cases share one session. Marking the rest and its campaign as finished keeps this
        // campaign out of the count of the next case.
        ASSERT_TRUE(campaign->repository()->updateSendState(-106, Clock::now(), rest));
        campaign->metadata()->setState(2);
        ASSERT_TRUE(campaign->metadata()->saveToMetadata());
        campaign->reloadIndexObject();
        indexer()->setItem(campaign);
    }
}

TEST_F(RoutingProgressSessions, ASendLeftUnsavedByItsUploadIsFollowedInTheSameSession)
{
    // The service took the send but the upload's state save failed: the row kept the
    // state it was made with; the history knows the send.
    for (const qint64 leftState : {-101, -103}) {
        SCOPED_TRACE(leftState);
        const std::shared_ptr<CampaignManager> campaign = newCampaign();
        ASSERT_TRUE(campaign);
        const QString cid = campaign->indexKey();
        const QString sendA = campaign->metadata()->SendA();
        route(campaign, sendA, 1);
        // Routing the send has registered it in the history; the row is then put back to the state
        // it had before the upload, so the two disagree.
        ASSERT_TRUE(campaign->repository()->updateSendState(leftState, Clock::now(), sendA));
        campaign->reloadIndexObject();
        indexer()->setItem(campaign);
        m_progress->progressNeeded(); // a fresh history's first answer
        // The row alone does not look like a send in flight, so the yes has to come from the
        // history's record.
        EXPECT_TRUE(m_progress->progressNeeded());
        poll();
        // The poll repairs the row: the service reports the send as received, which is stored as
        // -1.
        EXPECT_EQ(campaign->repository()->sendFromId(sendA).value("State").toLongLong(), -1);
        advanceService(60);
        poll();
        EXPECT_EQ(sendEntry(cid, sendA)->state, -106);
        EXPECT_EQ(storedMetadata(cid)->State(), 2);
        // Once the send has finished, the disagreement is gone and must not cause further polls.
        EXPECT_FALSE(m_progress->progressNeeded());
    }
}

TEST_F(RoutingProgressSessions, AManualSplitRestSendsWithTheChosenWinner)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    CampaignMetadata& metadata = *campaign->metadata();
    metadata.setSplitMessageKind(2);
    metadata.setSplitTriggerKind(0);
    const QString sendA = metadata.SendA();
    const QString sendB = metadata.SendB();
    Error error;
    const QString rest = campaign->copySend(sendA, 1, &error);
    ASSERT_FALSE(rest.isEmpty());
    ASSERT_TRUE(standin(QStringLiteral("standin/routing/campaigns/%1/split").arg(cid),
                        {{"accountId", m_account}, {"triggerType", "MANUAL"}}));
    // The two messages are routed with kind 3 and the rest with kind 1, as for the automatic
    // split.
    route(campaign, sendA, 3);
    route(campaign, sendB, 3);
    route(campaign, rest, 1);

    // An unknown send is refused and changes nothing.
    int done = 0;
    // The rest's own ID is passed as the winner, and it is neither A nor B. Success sets 1 and
    // failure 2, so the value shows which callback ran.
    Routing::sendSplitRestForCampaign(
        campaign, rest, environment(), [&done] { done = 1; }, [&done](const Error&) { done = 2; });
    ASSERT_TRUE(waitUntil([&] { return done > 0; }, NetworkWaitMs));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(storedMetadata(cid)->State(), 1);
    EXPECT_TRUE(storedMetadata(cid)->SplitWinnerSend().isEmpty());

    done = 0;
    Routing::sendSplitRestForCampaign(
        campaign, sendB, environment(), [&done] { done = 1; }, [&done](const Error&) { done = 2; });
    ASSERT_TRUE(waitUntil([&] { return done > 0; }, NetworkWaitMs));
    EXPECT_EQ(done, 1);
    // State and winner are stored as soon as the service accepts the choice, without a poll in
    // between.
    EXPECT_EQ(storedMetadata(cid)->State(), 3);
    EXPECT_EQ(storedMetadata(cid)->SplitWinnerSend(), sendB);
    EXPECT_EQ(entryOf(cid)->state(), 3);

    // The rest now moves on the service and finishes the campaign with the others.
    advanceService(60);
    poll();
    EXPECT_EQ(sendEntry(cid, rest)->state, -106);
    EXPECT_EQ(storedMetadata(cid)->State(), 2);
}

TEST_F(RoutingProgressSessions, AFinishedSendLeavesTheCampaignWhileAnotherIsInFlight)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    const QString sendA = campaign->metadata()->SendA();
    Error error;
    // A second send of the same campaign, copied from A with kind 4.
    const QString repeated = campaign->copySend(sendA, 4, &error);
    ASSERT_FALSE(repeated.isEmpty());
    route(campaign, sendA, 1);
    route(campaign, repeated, 4);
    // Both steps begin at second 0, so a single poll brings the end of A and the queued state of
    // the repeat together.
    script(sendA, {{"FINISH", 0, 0}});
    script(repeated, {{"QUEUE", 0, 0}});
    LogCapture log;
    poll();
    EXPECT_EQ(sendEntry(cid, sendA)->state, -106);
    EXPECT_EQ(sendEntry(cid, repeated)->state, 1);
    // A's own row and index entry take the end, but the campaign stays at 1 while the repeat is in
    // state 1. The warning names send A, whose end could not finish the campaign.
    EXPECT_EQ(storedMetadata(cid)->State(), 1);
    EXPECT_TRUE(log.has(QVLog::Warn, QStringLiteral("[aid:%1-uid:%2-cid:%3-sid:%4|ROUTING_PROGRESS] Campaign state "
                                                    "cannot be changed to 2 - another send is in progress")
                                         .arg(m_account, m_manager->loginId(), cid, sendA)));
}

TEST_F(RoutingProgressSessions, AScheduledSendKeepsTheDateItWasRegisteredWith)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    const QString sendA = campaign->metadata()->SendA();
    route(campaign, sendA, 1);
    // Takes a copy of the record, so the date has no effect until setObject stores it again.
    RoutingProgressSend registered = *m_progress->objectForKeyedSubscript(sendA);
    const QDateTime requested = QDateTime(QDate(2030, 1, 2), QTime(8, 0), QTimeZone::utc());
    registered.scheduledSendDate = requested;
    m_progress->setObject(registered, sendA);
    // The script gives a state, a time and a reason but no date, so the requested date has to be
    // carried over from the record already held.
    script(sendA, {{"SCHEDULED", 0, 0}});
    poll();
    EXPECT_EQ(sendEntry(cid, sendA)->state, -100);
    EXPECT_EQ(m_progress->objectForKeyedSubscript(sendA)->scheduledSendDate, requested);
    // When a scheduled date is present, it takes the place of the creation date as the sent date.
    EXPECT_EQ(m_progress->lastSendForCampaignId(cid)->sentDate(), requested);
}

TEST_F(RoutingProgressSessions, TheProgressTaskFollowsASendToItsEnd)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    const QString sendA = campaign->metadata()->SendA();
    route(campaign, sendA, 1);
    m_service->routingClock().setSpeed(20); // the default timeline ends 10 s in: half a second
    // The interval is a static default, so it is set before the task is obtained and put back to 5
    // after the task has stopped, or later tests would poll at this pace.
    RoutingProgressTask::setDefaultInterval(0.1);
    const std::shared_ptr<Task> task = progressTaskOf(*m_manager);
    ASSERT_TRUE(task);
    task->start();
    // Does not end the test on a timeout, so the task is still stopped and the default interval
    // restored.
    EXPECT_TRUE(waitUntil([&] { return storedMetadata(cid)->State() == 2; }, NetworkWaitMs));
    task->stop();
    RoutingProgressTask::setDefaultInterval(5);
    EXPECT_EQ(sendEntry(cid, sendA)->state, -106);
}

TEST_F(RoutingProgressSessions, AnUploadedCampaignIsFollowedToItsEnd)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    ASSERT_TRUE(routingtest::addRecipients(*campaign->repository(), 25));
    const QString cid = campaign->indexKey();
    const QString sendA = campaign->metadata()->SendA();
    auto observer = std::make_shared<RecordingObserver>();
    m_progress->addObserver(observer);

    // Through the campaign manager and the session's sending engine, which registers
    // the routed send with the progress manager.
    routingtest::Outcome outcome;
    campaign->sendCampaignWithSuccess(outcome.success(), outcome.failure());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }, NetworkWaitMs));
    ASSERT_EQ(outcome.failures, 0) << outcome.error.description().toStdString();
    ASSERT_TRUE(m_progress->objectForKeyedSubscript(sendA));
    EXPECT_EQ(m_progress->objectForKeyedSubscript(sendA)->sendState, "RECEIVED");
    // The upload leaves the row at -104; it becomes -1 only when a poll brings the service's first
    // answer.
    EXPECT_EQ(sendEntry(cid, sendA)->state, -104);

    poll(); // the service takes the send on: received
    EXPECT_EQ(sendEntry(cid, sendA)->state, -1);
    // A minute is far beyond the default timeline, which ends after 10 s.
    advanceService(60);
    poll();
    EXPECT_EQ(sendEntry(cid, sendA)->state, -106);
    EXPECT_EQ(storedMetadata(cid)->State(), 2);
    const RoutingProgressSend record = *m_progress->objectForKeyedSubscript(sendA);
    // The reader count comes back with the service's answers and must match the 25 recipients
    // added above.
    EXPECT_EQ(record.originalRecipientsCount, 25);
    EXPECT_EQ(record.progress, 1.0);
    EXPECT_EQ(observer->told.last().sendState, "FINISH");
}

TEST_F(RoutingProgressSessions, ACampaignOpenOnScreenTakesTheEndOfItsSendBetweenTwoReadingsAndKeepsWhatWasTyped)
{
    struct Case
    {
        const char* name;
        QList<std::tuple<QString, int, int>> timeline;
        qint64 campaignState;
        // A refusal replaces send A, while a finished send keeps it.
        bool sendAReplaced;
    };
    const QList<Case> cases{
        {"finished", {{"FINISH", 0, 0}}, 2, false},
        {"refused", {{"REFUSED_BY_MODERATION", 0, 9}}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<CampaignManager> campaign = newCampaign();
        ASSERT_TRUE(campaign);
        const QString cid = campaign->indexKey();
        const QString sendA = campaign->metadata()->SendA();
        route(campaign, sendA, 1);
        script(sendA, c.timeline);
        // The same entry object is held throughout, as a screen would hold it, so the poll has to
        // update it in place instead of only putting a new one in the index.
        const std::shared_ptr<CampaignIndexObject> entry = entryOf(cid);
        ASSERT_TRUE(entry);

        // The screen renames the campaign while the send ends, and keeps reading it.
        OpenCampaignReader screen;
        // An interval of 0 fires whenever the event loop has nothing else to do, which puts
        // readings between the steps of the poll.
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            // Renames just once and does not save. The name found in the stored metadata at the
            // end must therefore have been saved by the poll along with its own changes.
            if (screen.readings == 0)
                campaign->metadata()->setDisplayName(QStringLiteral("Typed while sending"));
            screen.readFor(*campaign, *entry);
        });
        ticks.start(0);
        poll();
        ticks.stop();
        // The last tick may have come before the final change, so one more reading is taken after
        // the poll.
        screen.readFor(*campaign, *entry);

        EXPECT_FALSE(screen.changedWhileReading);
        EXPECT_EQ(screen.last.state, c.campaignState);
        EXPECT_EQ(screen.last.sendA != sendA, c.sendAReplaced);
        EXPECT_EQ(screen.last.sentDate.toSecsSinceEpoch(),
                  m_progress->objectForKeyedSubscript(sendA)->sentDate().toSecsSinceEpoch());
        EXPECT_EQ(entry->state(), c.campaignState);
        const std::shared_ptr<CampaignMetadata> stored = storedMetadata(cid);
        EXPECT_EQ(stored->State(), c.campaignState);
        // The send shown on screen, the one in the stored metadata and the row in the repository
        // have to be the same, also after a refusal has replaced it.
        EXPECT_EQ(stored->SendA(), screen.last.sendA);
        EXPECT_EQ(stored->DisplayName(), QStringLiteral("Typed while sending"));
        EXPECT_FALSE(campaign->repository()->sendFromId(screen.last.sendA).isEmpty());
    }
}
