/*
 * Pages through three sample campaigns in the preview, then copies the one shown through the
 * duplicate popin. Every test gets its own account and a fake navigator, whose popins and stack
 * the checks read in place of real screens. Opening a campaign ends in a callback that notes the
 * campaign, and this is how the copy test learns that the work is done.
 */
#include "ChoiceTestSupport.h"
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "ScreenGrab.h"

#include "ui/home/CampaignChoicePreviewViewController.h"
#include "ui/home/CampaignDuplicatePopinController.h"

#include <QLabel>
#include <QTest>

using namespace campaignstest;

class tst_CampaignChoicePreview : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CampaignsAccount> m_account;
    std::unique_ptr<FakeNavigator> m_navigator;
    // Filled only by the opener set in init(), so an entry means the navigator was asked to open
    // that campaign.
    QList<std::shared_ptr<IndexObject>> m_opened;
    QList<std::shared_ptr<IndexObject>> m_campaigns;

private slots:
    void init()
    {
        m_account = std::make_unique<CampaignsAccount>();
        m_navigator = std::make_unique<FakeNavigator>();
        m_opened.clear();
        m_navigator->setOpener(Navigator::Destination::OpenCampaign, [this](const std::any& entry) {
            // The entry has to hold exactly a std::shared_ptr<IndexObject>; std::any_cast throws
            // std::bad_any_cast on another type.
            m_opened.append(std::any_cast<std::shared_ptr<IndexObject>>(entry));
        });
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto first = m_account->addCampaign(QStringLiteral("Spring collection"), now.addDays(-1), 0, {}, 2);
        const auto second = m_account->addCampaign(QStringLiteral("No message yet"), now.addDays(-2));
        const auto third = m_account->addCampaign(QStringLiteral("Autumn letter"), now.addDays(-3));
        // Only the first and third campaigns get pictures. The second stays without, for the
        // no-message case.
        QVERIFY(addPictures(first->uid(), QColor(240, 150, 60), QStringLiteral("Spring is here")));
        QVERIFY(addPictures(third->uid(), QColor(120, 90, 60), QStringLiteral("Autumn news")));
        // The paging checks rely on this order: index 0 is the spring campaign, 1 the one without
        // message, 2 the autumn one.
        m_campaigns = {first, second, third};
    }
    void cleanup()
    {
        m_campaigns.clear();
        m_navigator.reset();
        m_account.reset();
    }

    // Previous on the first shows the last, next on the last the first; first and last
    // go to the ends. A campaign without capture shows the no-message text.
    void pagesThroughTheCampaigns()
    {
        CampaignChoicePreviewViewController preview(*m_navigator, m_account->index(), m_campaigns, m_campaigns.first());
        QWidget* view = preview.view();
        view->resize(1000, 620);
        view->show();
        preview.viewDidAppear();
        QVERIFY(preview.showsCapture());
        QVERIFY(view->findChild<QLabel*>(QStringLiteral("previewTitle"))->text().contains(u"Spring collection"));
        QVERIFY(!grabScreen(view, QStringLiteral("campaign_choice_preview")).isEmpty());

        // From index 0, previous wraps to 2, next wraps back to 0, and one more next reaches 1.
        preview.previous();
        QCOMPARE(preview.currentCamp(), m_campaigns.at(2));
        preview.next();
        QCOMPARE(preview.currentCamp(), m_campaigns.at(0));
        preview.next();
        QCOMPARE(preview.currentCamp(), m_campaigns.at(1));
        QVERIFY(!preview.showsCapture());
        QVERIFY(view->findChild<QLabel*>(QStringLiteral("previewNoMessage"))->isVisible());
        preview.last();
        QCOMPARE(preview.currentCamp(), m_campaigns.at(2));
        preview.next();
        QCOMPARE(preview.currentCamp(), m_campaigns.at(0));
        // Moves away from index 0 first, otherwise first() would have nothing to change.
        preview.last();
        preview.first();
        QCOMPARE(preview.currentCamp(), m_campaigns.at(0));
    }

    // The campaign shown is copied through the popin, the copy opened.
    void copiesTheCampaignShown()
    {
        CampaignChoicePreviewViewController preview(*m_navigator, m_account->index(), m_campaigns, m_campaigns.first());
        preview.view();
        preview.deployCamp();
        QCOMPARE(m_navigator->popins.size(), 1);
        const auto popin = std::dynamic_pointer_cast<CampaignDuplicatePopinController>(m_navigator->popins.first());
        QVERIFY(popin);
        popin->view();
        // False asks for the content without the other parameters, which is why the copy must
        // report 0 recipients below.
        popin->setAllParametersChosen(false);
        popin->okPressed();
        // The copy is opened some time after OK, so the event loop runs until the opener is
        // called, for 20 seconds at most.
        QVERIFY(waitUntil([this] { return !m_opened.isEmpty(); }, 20000));
        QVERIFY(m_opened.first()->uid() != m_campaigns.first()->uid());
        QCOMPARE(m_account->recipientsOf(m_opened.first()->uid()), 0);
        // Three campaigns from init() plus the copy.
        QCOMPARE(m_account->index()->count(), 4u);

        preview.getBack();
        QVERIFY(m_navigator->stack.isEmpty());
    }
};

QTEST_MAIN(tst_CampaignChoicePreview)
#include "tst_CampaignChoicePreview.moc"
