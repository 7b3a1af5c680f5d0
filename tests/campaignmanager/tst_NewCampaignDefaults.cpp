// What a new campaign takes from the account's campaign defaults.
#include "CampaignSessionFixture.h"

#include "campaigns/CampaignMetadata.h"
#include "storage/MainEntities.h"

namespace {

class NewCampaignDefaults : public CampaignSessionFixture
{
protected:
    void registerDefaults(std::shared_ptr<MainCampSettingsEntity> defaults)
    {
        m_session.campSettings = [defaults] { return defaults; };
        reopenIndex();
    }
};

TEST_F(NewCampaignDefaults, AnalyticsDefaultsSwitchTaggingOnWithTheAccountsParameters)
{
    auto defaults = std::make_shared<MainCampSettingsEntity>();
    defaults->setGoogleAnalyticsActivated(true);
    defaults->setGoogleAnalyticsSource(QStringLiteral("newsletter"));
    defaults->setGoogleAnalyticsMedium(QString());
    registerDefaults(defaults);

    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignMetadata& metadata = *campaign->metadata();
    EXPECT_TRUE(metadata.GoogleAnalyticsActivated());
    EXPECT_EQ(metadata.GoogleAnalyticsSource(), QStringLiteral("newsletter"));
    // An empty default leaves the campaign's own (empty) parameter.
    EXPECT_EQ(metadata.GoogleAnalyticsMedium(), QString());
}

TEST_F(NewCampaignDefaults, WithoutAnalyticsDefaultsTaggingStaysOff)
{
    auto defaults = std::make_shared<MainCampSettingsEntity>();
    defaults->setGoogleAnalyticsActivated(false);
    defaults->setGoogleAnalyticsSource(QStringLiteral("newsletter"));
    registerDefaults(defaults);

    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    EXPECT_FALSE(campaign->metadata()->GoogleAnalyticsActivated());
    EXPECT_EQ(campaign->metadata()->GoogleAnalyticsSource(), QString());
}

// The account's settings tab shows both tracking switches on while nothing is stored: a
// new campaign tracks what that tab shows, openings and clicks; a stored choice is kept.
TEST_F(NewCampaignDefaults, TrackingIsWhatTheAccountsSettingsShow)
{
    const struct
    {
        bool row;
        std::optional<qint64> stored;
        qint64 campaign;
    } cases[] = {
        {false, std::nullopt, 3}, {true, std::nullopt, 3}, {true, 0, 0}, {true, 1, 1}, {true, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", stored " << c.stored.value_or(-1));
        std::shared_ptr<MainCampSettingsEntity> defaults;
        if (c.row) {
            defaults = std::make_shared<MainCampSettingsEntity>();
            defaults->setMonitorEvents(c.stored);
        }
        registerDefaults(defaults);
        const auto campaign = createAndOpen();
        ASSERT_TRUE(campaign);
        EXPECT_EQ(campaign->metadata()->MonitorEvents(), c.campaign);
    }
}

} // namespace
