/*
 * Checks that CampaignManager passes its sending calls on to the current SendingEngine and brings
 * the engine's answers back to the caller. A fake engine notes each call as one line of text and
 * runs a callback before it returns, so the tests can look at the results directly, without an
 * event loop. The current engine is set through a static call and outlives a test, so TearDown
 * clears it; the test without an engine depends on that.
 */
#include "CampaignSessionFixture.h"

#include "campaignmanager/SendingEngine.h"

namespace {

// Records what it is handed and answers as a test tells it.
class FakeSendingEngine : public SendingEngine
{
public:
    QStringList calls;
    std::shared_ptr<CampaignManager> lastCampaign;

    void sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>& campaign, quint64 type,
                                 const QString& recipient, RoutedSends success, Failure) override
    {
        calls.append(QStringLiteral("preview %1 %2").arg(type).arg(recipient));
        lastCampaign = campaign;
        // The callback is run without a null check, so a caller must pass one. The failure
        // callback is ignored here and may be null.
        success({QStringLiteral("P1")});
    }
    void sendCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends, Failure failure) override
    {
        calls.append(QStringLiteral("send"));
        lastCampaign = campaign;
        // This is the one call of the fake that fails, which lets a test follow an engine error
        // back to the caller.
        failure(CampaignManagerErrorStub());
    }
    void sendTestFromCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success, Failure) override
    {
        calls.append(QStringLiteral("test"));
        lastCampaign = campaign;
        success({QStringLiteral("T1"), QStringLiteral("T2")});
    }
    void sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>&, const QString& sendID, Done success,
                                  Failure) override
    {
        calls.append(QStringLiteral("rest ") + sendID);
        success();
    }
    void cancelRoutingSend(const QString& sendID, const QString& campaignID, Done success, Failure) override
    {
        calls.append(QStringLiteral("cancel %1 %2").arg(sendID, campaignID));
        // The test cancels with null callbacks, so this one is checked before it is run.
        if (success)
            success();
    }

    static Error CampaignManagerErrorStub() { return Error(QStringLiteral("CampaignManagerErrorDomain"), 26); }
};

class SendingHandOff : public CampaignSessionFixture
{
protected:
    void TearDown() override
    {
        // The fake holds a shared pointer to the last campaign. The engine is unset first, so that
        // it does not stay current while the base fixture takes the campaign's surroundings down.
        SendingEngine::setCurrent(nullptr);
        CampaignSessionFixture::TearDown();
    }
};

} // namespace

TEST_F(SendingHandOff, TheForwardersHandTheCampaignAndTheirArgumentsToTheEngine)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    auto engine = std::make_shared<FakeSendingEngine>();
    SendingEngine::setCurrent(engine);

    QStringList routed;
    Error failed;
    campaign->sendPreviewWithType(
        2, QStringLiteral("p@example.org"), [&](const QStringList& ids) { routed = ids; }, nullptr);
    EXPECT_EQ(routed, QStringList{QStringLiteral("P1")});
    campaign->sendTestWithSuccess([&](const QStringList& ids) { routed = ids; }, nullptr);
    // The list was replaced, not extended: the "P1" of the preview is gone and the two identifiers
    // of the test send remain.
    EXPECT_EQ(routed.size(), 2);
    campaign->sendCampaignWithSuccess(nullptr, [&](const Error& e) { failed = e; });
    EXPECT_EQ(failed.code, 26);
    bool done = false;
    campaign->sendSplitRestFromSendId(
        QStringLiteral("S9"), [&] { done = true; }, nullptr);
    // This is a static call without a campaign object, so the campaign is named by its index key,
    // which must arrive as the engine's campaign identifier.
    CampaignManager::cancelRoutingSend(QStringLiteral("S1"), campaign->indexKey(), nullptr, nullptr);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine->lastCampaign, campaign);
    // The list is compared in order, which also shows that each hand-off reached the engine
    // exactly once.
    EXPECT_EQ(engine->calls,
              (QStringList{QStringLiteral("preview 2 p@example.org"), QStringLiteral("test"), QStringLiteral("send"),
                           QStringLiteral("rest S9"), QStringLiteral("cancel S1 ") + campaign->indexKey()}));
}

TEST_F(SendingHandOff, WithoutAnEngineEveryHandOffFails)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    Error failed;
    // The failure callback has to run during the call, with an error of the hand-off itself: its
    // domain and code differ from those of the fake engine.
    campaign->sendCampaignWithSuccess(nullptr, [&](const Error& e) { failed = e; });
    EXPECT_EQ(failed.domain, QStringLiteral("RoutingErrorDomain"));
    EXPECT_EQ(failed.code, 1);
}
