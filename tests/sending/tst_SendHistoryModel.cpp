/*
 * Checks that the campaigns screen follows its sends without being told to reload. A test scripts
 * the states a send passes through, moves the service's time forward and polls; the model then
 * rebuilds its rows, which the test reads through stateOf. The actions offered for a campaign and
 * the answers to a cancel are checked on the same path.
 */
#include "SendingSessionFixture.h"

#include "session/AccountContext.h"
#include "ui/home/CampaignCells.h"
#include "ui/home/CampaignsScreenModel.h"

using namespace sendingtest;

namespace {

// The campaigns screen's rows over an open session and the in-process service: the
// sends move as the service scripts them and the poll reads them.
class SendHistoryService : public SendingSessionTest
{
protected:
    // Needs an open session, as the account context is taken from the manager. The rows may arrive
    // later, so tests wait for a state instead of reading it at once.
    std::unique_ptr<CampaignsScreenModel> model()
    {
        auto made = std::make_unique<CampaignsScreenModel>(AccountContext::fromOpenedSession(m_manager));
        // Every period: the sends are made now.
        made->applyRange({}, {}, 99);
        return made;
    }
    // Gives no value while the send has no row. An empty optional equals no number, so a wait on a
    // state simply goes on until the row appears.
    static std::optional<quint64> stateOf(const CampaignsScreenModel& model, const QString& sendID)
    {
        for (const SendRow& row : model.sends())
            if (row.uid == sendID)
                return row.state;
        return std::nullopt;
    }
};

} // namespace

TEST_F(SendHistoryService, ASendMovedToRoutingChangesItsRowWithinOnePoll)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    const QString sendA = campaign->metadata()->SendA();
    route(campaign, sendA, 1);
    // The send turns to ROUTING at 2 and to FINISH at 600, so moving the service on by 3 lands
    // between the two.
    script(sendA, {{"RECEIVED", 0, 0}, {"ROUTING", 2, 0}, {"FINISH", 600, 0}});
    const auto screen = model();
    ASSERT_TRUE(waitUntil([&] { return stateOf(*screen, sendA) == 1u; }, NetworkWaitMs));
    const auto before = screen->lastSendOf(cid);
    ASSERT_TRUE(before);
    // The row is taken once and used for both action checks, so a difference between them comes
    // from the send alone.
    const CampaignRow row = CampaignsBoard::rowOf(indexer()->objectForKey(cid));
    EXPECT_TRUE(CampaignCells::campaignActions(row, before).contains(CampaignCells::Action::Cancel));

    advanceService(3);
    poll();
    // No reload asked: the notice of the poll rebuilds the rows.
    ASSERT_TRUE(waitUntil([&] { return stateOf(*screen, sendA) == 5u; }, NetworkWaitMs));
    const auto after = screen->lastSendOf(cid);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->state, 5u);
    const QList<CampaignCells::Action> actions = CampaignCells::campaignActions(row, after);
    // Once the send is in routing, cancelling is no longer offered and the statistics are.
    EXPECT_FALSE(actions.contains(CampaignCells::Action::Cancel));
    EXPECT_TRUE(actions.contains(CampaignCells::Action::Stats));
}

TEST_F(SendHistoryService, ACancelPostsTheRouteAndAFailureIsReported)
{
    const std::shared_ptr<CampaignManager> campaign = newCampaign();
    ASSERT_TRUE(campaign);
    const QString cid = campaign->indexKey();
    const QString sendA = campaign->metadata()->SendA();
    route(campaign, sendA, 1);
    script(sendA, {{"RECEIVED", 0, 0}, {"QUEUE", 2, 0}, {"FINISH", 600, 0}});
    advanceService(3);
    poll();
    // Made after the poll, so the send is expected in the queue state, 4, where the service still
    // accepts a cancel.
    const auto screen = model();
    ASSERT_TRUE(waitUntil([&] { return stateOf(*screen, sendA) == 4u; }, NetworkWaitMs));

    // Keeps two things apart: no value means not answered yet, and an empty text means the cancel
    // succeeded.
    std::optional<QString> answer;
    screen->cancelSend(sendA, cid, [&answer](const QString& failure) { answer = failure; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, NetworkWaitMs));
    EXPECT_TRUE(answer->isEmpty()) << answer->toStdString();
    // The cancelled state, 8, is expected in the row after another poll has read it from the
    // service.
    poll();
    EXPECT_TRUE(waitUntil([&] { return stateOf(*screen, sendA) == 8u; }, NetworkWaitMs));

    // The service refuses to cancel an ended send: the screen gets a reason to show.
    answer.reset();
    // The answer was cleared first; with the old one still in place the wait would end before the
    // service replied.
    screen->cancelSend(sendA, cid, [&answer](const QString& failure) { answer = failure; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, NetworkWaitMs));
    EXPECT_FALSE(answer->isEmpty());
}
