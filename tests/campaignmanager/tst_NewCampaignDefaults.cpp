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

} // namespace
