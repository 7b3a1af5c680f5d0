/*
 * Runs whole routings and makes one step fail at a time: preparing the sends, writing the
 * recipients or campaign file, collecting images, or reading a part for the upload.
 * ScriptedRouting replaces the preparation or deletes a part just before the upload, and counts
 * the uploads. Each failure must arrive once, with the code of its step, and expectNothingLeft
 * then checks that the database, the scratch folder and the campaign are as before. The checks
 * follow the send call directly, so these failures have to be reported before it returns.
 */
#include "RoutingFixture.h"

#include "campaignmanager/CampaignManagerError.h"

#include "QtPrinters.h"

#include <QFile>

using namespace routingtest;

namespace {

// A routing whose preparation a test can replace, and whose upload can lose a part
// before it is sent.
class ScriptedRouting : public Routing
{
public:
    using Routing::Routing;

    // Left empty, the real preparation runs. A replacement sees only the error, not the type or
    // the recipient.
    std::function<std::optional<Buffers>(Error*)> prepare;
    bool losePart = false;
    int uploads = 0;

protected:
    std::optional<Buffers> prepareBuffers(quint64 type, const QString& recipient, Error* error) override
    {
        return prepare ? prepare(error) : Routing::prepareBuffers(type, recipient, error);
    }
    bool postWithParts(const QList<RoutingPartBuffer>& parts, std::function<void()> success,
                       UploadFailure failure) override
    {
        // Counted before anything can go wrong, so 0 means that the upload step was never reached.
        ++uploads;
        // By now the parts are built but the base class has not yet read them, so the loss shows
        // only when it opens the file. The list must not be empty here.
        if (losePart)
            QFile::remove(parts.first().path());
        return Routing::postWithParts(parts, std::move(success), std::move(failure));
    }
};

class RoutingPipeline : public RoutingLocalTest
{
protected:
    std::shared_ptr<ScriptedRouting> routingOf(const std::shared_ptr<CampaignManager>& campaign)
    {
        return std::make_shared<ScriptedRouting>(campaign, environment());
    }

    // A split campaign of 1,000 recipients.
    std::shared_ptr<CampaignManager> splitCampaign()
    {
        auto campaign = createCampaign(1000);
        if (campaign) {
            campaign->metadata()->setSplitMessageKind(3);
            campaign->metadata()->setSplitPercent(20);
        }
        return campaign;
    }

    // After a routing that did not reach the service: one failure, nothing left of
    // the preparation or the scratch folder.
    void expectNothingLeft(const std::shared_ptr<CampaignManager>& campaign, const Outcome& outcome, int code)
    {
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.error.domain, CampaignManagerError::Domain);
        EXPECT_EQ(outcome.error.code, code);
        CampaignRepository& repository = *campaign->repository();
        // Every recipient must be free again, including those a split had already assigned to a
        // send.
        EXPECT_EQ(unassigned(repository), repository.recipientCount());
        EXPECT_EQ(repository.sends().size(), 2) << "no send C or resend copy stays behind";
        // This includes the folders some tests put into the scratch folder themselves to block a
        // file name.
        EXPECT_EQ(scratchEntries(campaign->metadata()->getID()), QStringList());
        EXPECT_EQ(campaign->metadata()->State(), 0);
        EXPECT_TRUE(m_progress.isEmpty());
    }
};

} // namespace

TEST_F(RoutingPipeline, APreparationThatYieldsNothingUsableFailsWith18)
{
    struct Case
    {
        const char* name;
        quint64 type;
        std::function<std::optional<Routing::Buffers>(Error*)> prepare;
    };
    // A null function leaves the real preparation in place, which has to refuse type 7 itself. The
    // other cases return an empty list, an error without a list, and a test send for which no
    // address is passed. All four end with the same code.
    const QList<Case> cases{
        {"an unknown routing type", 7, nullptr},
        {"no send at all", Routing::NormalType, [](Error*) { return Routing::Buffers{}; }},
        {"an error", Routing::NormalType,
         [](Error* error) {
             *error = Routing::errorSendCreation();
             return std::nullopt;
         }},
        {"a test send without address", Routing::TestType,
         [](Error*) {
             auto buffer = std::make_shared<RoutingSendBuffer>();
             buffer->kind = RoutingSendBuffer::Test;
             return Routing::Buffers{buffer};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new campaign for each case, because the checks look at what is left behind and traces
        // of an earlier case would blur them.
        const auto campaign = createCampaign(3);
        ASSERT_TRUE(campaign);
        auto routing = routingOf(campaign);
        routing->prepare = c.prepare;
        Outcome outcome;
        routing->sendWithType(c.type, QString(), outcome.success(), outcome.failure());
        expectNothingLeft(campaign, outcome, CampaignManagerError::RoutingSendsPreparation);
        EXPECT_EQ(routing->uploads, 0);
    }
}

TEST_F(RoutingPipeline, ARecipientsFileThatCannotBeWrittenEndsTheSplitRoutingWith20AndTakesItBack)
{
    const auto campaign = splitCampaign();
    ASSERT_TRUE(campaign);
    auto routing = routingOf(campaign);
    // Send A's recipients file cannot be created: a folder holds its name.
    ASSERT_TRUE(
        QDir(routing->routingPath()).mkpath(QStringLiteral("recipients-%1").arg(campaign->sendA()->ID().toString())));
    Outcome outcome;
    routing->sendWithSuccess(outcome.success(), outcome.failure());
    expectNothingLeft(campaign, outcome, CampaignManagerError::RoutingSendRecipients);
    // Read from the database and not from the campaign's object, since the stored row is what the
    // routing has to restore.
    const QVariantMap sendA = campaign->repository()->sendFromId(campaign->sendA()->ID().toString());
    EXPECT_EQ(sendA.value(QStringLiteral("Kind")).toLongLong(), 1) << "send A's stored kind is back";
    EXPECT_EQ(routing->uploads, 0);
}

TEST_F(RoutingPipeline, ACampaignFileThatCannotBeWrittenFailsWith25)
{
    const auto campaign = createCampaign(10);
    ASSERT_TRUE(campaign);
    auto routing = routingOf(campaign);
    // A folder named "campaign" keeps the file of that name from being created, as with the
    // recipients file above.
    ASSERT_TRUE(QDir(routing->routingPath()).mkpath(QStringLiteral("campaign")));
    Outcome outcome;
    routing->sendWithSuccess(outcome.success(), outcome.failure());
    expectNothingLeft(campaign, outcome, CampaignManagerError::RoutingCampaignPart);
}

TEST_F(RoutingPipeline, APartThatCannotBeReadStopsTheUploadWith24)
{
    const auto campaign = splitCampaign();
    ASSERT_TRUE(campaign);
    auto routing = routingOf(campaign);
    routing->losePart = true;
    Outcome outcome;
    // The upload comes after the split has assigned recipients and written its files, so this late
    // failure has the most to undo.
    routing->sendWithSuccess(outcome.success(), outcome.failure());
    expectNothingLeft(campaign, outcome, CampaignManagerError::RoutingSendParts);
    // Exactly one: a part that cannot be read does not lead to another attempt.
    EXPECT_EQ(routing->uploads, 1);
}

TEST_F(RoutingPipeline, AMissingImageEndsTheRoutingWith21BeforeAnyUpload)
{
    const auto campaign = createCampaign(10);
    ASSERT_TRUE(campaign);
    auto routing = routingOf(campaign);
    // The real preparation runs first, then an image without a file is added to the first send.
    // The lambda is stored in the routing it uses, so it captures the pointer by reference: a copy
    // would make the object own itself and never be freed.
    routing->prepare = [&](Error* error) {
        auto buffers = routing->prepareRoutingSendsWithError(error);
        if (buffers)
            buffers->first()->cloudImages.append({{"ID", "o1"}, {"URI", "http://img.example/gone.png"}});
        return buffers;
    };
    Outcome outcome;
    routing->sendWithSuccess(outcome.success(), outcome.failure());
    expectNothingLeft(campaign, outcome, CampaignManagerError::RoutingSendCloudImages);
    EXPECT_EQ(routing->uploads, 0);
}

TEST_F(RoutingPipeline, TwoRoutingsOfOneCampaignGetTwoScratchFolders)
{
    const auto campaign = createCampaign(0);
    ASSERT_TRUE(campaign);
    const auto first = routingOf(campaign);
    const auto second = routingOf(campaign);
    // Checked separately because the comparison below would also pass if the first routing had no
    // folder.
    EXPECT_FALSE(first->routingPath().isEmpty());
    EXPECT_NE(first->routingPath(), second->routingPath());
}
