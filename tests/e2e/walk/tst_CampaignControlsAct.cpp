// Every button a person sees on a new campaign's message pages — its header, and the
// text and links pages of a text-only message — does something that shows, or is
// hidden, and every text there reads whole (see ControlSweep.h). The campaign's menu is
// swept on the header page; the later pages leave it out. The split-test page is swept
// with the campaign's settings. A program of its own, so that it runs beside the other
// sweeps.
#include "ControlSweep.h"

namespace {

// The open campaign's own crumb: the place itself, which a click rightly leaves as it is.
const QString OpenCampaignCrumb = QStringLiteral("crumb.CampaignsViewController");
// The controls of every campaign page that the header sweep clicks.
const QStringList CampaignMenu{QStringLiteral("campaignPage."), OpenCampaignCrumb};

} // namespace

class CampaignControlsActTest : public ControlSweepFixture
{
    Q_OBJECT

private slots:
    void initTestCase_data() { looks(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyControlOfTheMessageHeaderDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("message header"), &headerPage, QStringLiteral("message_header"),
                   {OpenCampaignCrumb});
    }
    void everyControlOfTheTextPageDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("text page"), &textPage, QStringLiteral("text_page"), CampaignMenu);
    }
    void everyControlOfTheLinksPageDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("links page"), &linksPage, QStringLiteral("links_page"), CampaignMenu);
    }
};

QTEST_MAIN(CampaignControlsActTest)
#include "tst_CampaignControlsAct.moc"
