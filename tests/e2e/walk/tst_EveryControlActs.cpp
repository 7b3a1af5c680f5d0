// Every button a person sees on home, the blacklists, the credits shop, a new campaign's
// settings and a split campaign's split-test page does something that shows, or is
// hidden, and every text there reads whole (see ControlSweep.h). The campaign's menu is
// swept on its settings; the split-test page leaves it out. The campaign's message
// pages, the settings and the campaign report have sweeps of their own, which run
// beside this one.
#include "ControlSweep.h"

namespace {

// The open campaign's own crumb: the place itself, which a click rightly leaves as it is.
const QString OpenCampaignCrumb = QStringLiteral("crumb.CampaignsViewController");
const QStringList CampaignMenu{QStringLiteral("campaignPage."), OpenCampaignCrumb};

} // namespace

class EveryControlActsTest : public ControlSweepFixture
{
    Q_OBJECT

private slots:
    void initTestCase_data() { looks(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // One place per test function: each sweep launches the application, so a slow
    // machine spends its time budget on one place at a time.
    void everyControlAtHomeDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("home"), &home, QStringLiteral("home"));
    }
    void everyControlOfTheCampaignSettingsDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("campaign settings"), &newCampaignPage, QStringLiteral("campaign_settings"),
                   {OpenCampaignCrumb});
    }
    void everyControlOfTheSplitTestPageDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("split test page"), &splitPage, QStringLiteral("split_page"), CampaignMenu);
    }
    void everyControlOfTheBlacklistsDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("blacklists"), &blacklistsScreen, QStringLiteral("blacklists"));
    }
    void everyControlOfTheCreditsShopDoesSomethingAPersonSees()
    {
        // The popin shows over home, whose button opened it.
        sweepPlace(QStringLiteral("credits shop"), &creditsShop, QStringLiteral("credits_shop"),
                   {QStringLiteral("buyCreditsButton")});
    }
};

QTEST_MAIN(EveryControlActsTest)
#include "tst_EveryControlActs.moc"
