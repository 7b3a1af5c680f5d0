// The split decision: its figures (the groups' rates from the split statistics rows,
// the recipients left for the winner, the time left before an automatic decision) and
// its popin over fixture campaigns, the rest sent through a recording sending engine,
// the report reached through a recording navigator.
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "PopinTestSupport.h"
#include "ScreenGrab.h"
#include "SplitPageFixture.h"

#include "account/License.h"
#include "campaignmanager/CampaignLoan.h"
#include "campaignmanager/SendingEngine.h"
#include "core/Error.h"
#include "core/InterfaceNumbers.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "statistics/ActivityGlobalEntities.h"
#include "statistics/ActivityGlobalRepository.h"

#include "ui/campaign/splittest/SplitDecisionFigures.h"
#include "ui/campaign/splittest/SplitDecisionPopinController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/shop/NotEnoughCreditPopinController.h"
#include <QScopeGuard>

#include <QLabel>
#include <QTest>

using namespace SplitDecisionFigures;

namespace {

// The figures are QVariant so that a test can pass a null one, as a row with an empty column would
// give, and not only a number.
QVariantMap row(const QString& send, QVariant recipients, QVariant opens, QVariant clicks)
{
    return {{QStringLiteral("SendID"), send},
            {QStringLiteral("RecipientCount"), recipients},
            {QStringLiteral("OpenDistinctCount"), opens},
            {QStringLiteral("ClickDistinctCount"), clicks}};
}

// A click delivered as the window delivers it: the GUI thread's statement check sees it.
void deliverClick(QAbstractButton* button)
{
    // The centre lies inside the button at press and at release, which Qt needs to count the pair
    // as a click.
    const QPointF at = button->rect().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A mouse event carries the buttons still down once it has happened: the left one for the
        // press, none for the release.
        QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack,
        // and the button's slots have run when this returns.
        QCoreApplication::sendEvent(button, &event);
    }
}

// The two identifiers stand for groups A and B throughout: the campaign, the statistics rows and
// the engine's record all use them, so a mix-up of the groups shows in any comparison.
const QString kSendA = QStringLiteral("send-a");
const QString kSendB = QStringLiteral("send-b");

// Records the rest's requests; answers with an error code when told to.
class RecordingEngine : public SendingEngine
{
public:
    // The send identifiers in the order asked. One is added before the answer is given, so a
    // refused request is recorded as well.
    QStringList rests;
    // 0 answers with success; any other value is the code of the error handed to the failure
    // callback. It is read at each request, so a test sets it before the choice is confirmed.
    int failWith = 0;

    // This and the other empty overrides call neither callback: a test that reached them would
    // wait for an answer that does not come.
    void sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>&, quint64, const QString&, RoutedSends,
                                 Failure) override
    {
    }
    void sendCampaign(const std::shared_ptr<CampaignManager>&, RoutedSends, Failure) override {}
    void sendTestFromCampaign(const std::shared_ptr<CampaignManager>&, RoutedSends, Failure) override {}
    // Exactly one of the two callbacks runs, and it runs inside the call, so whatever the popin
    // does with the answer starts before this returns.
    void sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>&, const QString& sendID, Done success,
                                  Failure failure) override
    {
        rests << sendID;
        if (failWith)
            failure(Error(QStringLiteral("RoutingErrorDomain"), failWith));
        else
            success();
    }
    void cancelRoutingSend(const QString&, const QString&, Done, Failure) override {}
};

} // namespace

// Qt Test runs the private slots: init() and cleanup() surround each test and each of its data
// rows, so the fixture, the window and the engine are new every time. The _data slots run before
// init() and can't use these members.
class tst_SplitDecision : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<splitfixture::SplitCampaigns> m_fixture;
    std::unique_ptr<PopinTest::MainWindow> m_window;
    // Built on the window's content, so it has to go before the window does.
    std::unique_ptr<PopinTest::MainWindowRegistration> m_registration;
    // Shared with SendingEngine's current engine, so that a test can still set its answer and read
    // its record while the popin uses it.
    std::shared_ptr<RecordingEngine> m_engine;
    // The loan handed to the popin, kept here so that a test can ask whether the popin holds the
    // campaign, even after the popin has closed.
    std::shared_ptr<CampaignLoan> m_campaign;
    // The popin gets this member's address. A test without openers therefore assigns a fresh value
    // to it, which leaves the address as it was.
    FakeNavigator m_navigator;

    // A split campaign of `count` recipients whose test sends went out, with the
    // account's balance; its split statistics rows seeded.
    std::shared_ptr<SplitDecisionPopinController> popin(qint64 count, qint64 credits,
                                                        const std::function<void(CampaignMetadata&)>& edit)
    {
        // The caller's edit runs last, so it overrides these defaults: state 1, a test on 20 % of
        // the recipients, and trigger kind 0, where the user picks the winner.
        const auto campaign = m_fixture->open(count, [&](CampaignMetadata& m) {
            m.setState(1);
            m.setSendA(kSendA);
            m.setSendB(kSendB);
            m.setSplitPercent(20);
            m.setSplitTriggerKind(0);
            edit(m);
        });
        // Null stands for any failed step in this helper; callers check the result before using
        // it.
        if (!campaign)
            return nullptr;
        const QString id = campaign->metadata()->getID();
        // The hold under the name "test" is given up before the loan is taken, so that the holds
        // checked later are the popin's own.
        m_fixture->index->objectForKey(id)->releasedBy(QStringLiteral("test"));
        m_campaign = CampaignLoan::of(m_fixture->index, id);
        ActivityGlobalRepository statistics(splitfixture::AccountID);
        // The groups lead on different rates: A on opens (50 of 200, 25 %, against 10 %), B on
        // clicks (30 of 200, 15 %, against 3.5 %). Swapped groups or swapped rates would thus
        // change the figures shown.
        for (const auto& [send, recipients, opens, clicks] :
             {std::tuple{kSendA, 200, 50, 7}, std::tuple{kSendB, 200, 20, 30}}) {
            ActivityGlobalSplitStatEntity row;
            row.setCampaignID(id);
            row.setSendID(send);
            row.setRecipientCount(recipients);
            row.setOpenDistinctCount(opens);
            row.setClickDistinctCount(clicks);
            // The rows must be in place before the popin is displayed, since it loads its rates
            // from them.
            if (!statistics.insertSplitStat(row))
                return nullptr;
        }
        Store record;
        License license;
        license.credits = credits;
        record.license = license;
        auto store = std::make_shared<StoreManager>(record);
        auto shown =
            SplitDecisionPopinController::displayWithCampaign(&m_navigator, store, m_campaign, splitfixture::AccountID);
        // The rates arrive after the display, so the popin is handed over only once they are
        // loaded; if they don't come in time the caller gets null.
        return waitUntil([&] { return shown->ratesLoaded(); }, 30000) ? shown : nullptr;
    }

    // The popin now on top of the main window's stack.
    template <typename Popin> Popin* top() const
    {
        // Null means either that no popin is up or that the top one is of another type. Waiting
        // for a non-null result therefore checks the type too. The pointer is not owned and goes
        // stale when the popin closes.
        const auto frame = PopinTest::topFrame(m_window->content);
        return frame ? dynamic_cast<Popin*>(frame->content()) : nullptr;
    }

    // Chooses a winner and waits for what answers the choice (the confirmation, the
    // credits' shortage) to be on top of the popin.
    template <typename Answer> Answer* choose(SplitDecisionPopinController& shown, bool sendA)
    {
        // The wait looks only at the type on top, so the call has to start with the decision popin
        // itself on top: an Answer already there would be taken for the new one.
        deliverClick(sendA ? shown.winnerAButton() : shown.winnerBButton());
        return waitUntil([&] { return top<Answer>() != nullptr; }, 30000) ? top<Answer>() : nullptr;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<splitfixture::SplitCampaigns>();
        // A failed check in init() makes Qt Test skip the test function, so no test runs without
        // its settings paths.
        QVERIFY(SettingsManager::paths().has_value());
        m_window = std::make_unique<PopinTest::MainWindow>(QSize(1024, 768));
        m_window->show();
        // The tests read visibility, geometry and pictures, which mean little until the window is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_registration = std::make_unique<PopinTest::MainWindowRegistration>(m_window->content);
        m_engine = std::make_shared<RecordingEngine>();
        // The current engine is global to the program; cleanup() takes it out again.
        SendingEngine::setCurrent(m_engine);
        // As the application: the report and the shop's popin over the window.
        m_navigator = FakeNavigator();
        // An opener that does nothing is enough: the navigator then counts the destination as
        // available and records its opening in `opened`.
        m_navigator.setOpener(Navigator::Destination::CampaignReport, [](const std::any&) {});
        m_navigator.setOpener(Navigator::Destination::BuyCredits, [](const std::any&) {});
        m_navigator.setOpener(Navigator::Destination::NotEnoughCredits, [this](const std::any&) {
            PopinManager::instance().display(PopinContentController::create<NotEnoughCreditPopinController>(
                [this] { m_navigator.open(Navigator::Destination::BuyCredits); }));
        });
    }
    void cleanup()
    {
        // Runs after a failed test too. What depends on something else goes first: the
        // registration before its window, the loan before the fixture whose index it came from.
        SendingEngine::setCurrent(nullptr);
        m_registration.reset();
        m_window.reset();
        m_campaign.reset();
        m_fixture.reset();
    }

    void aManualSplitShowsTheRatesAndTheChoice()
    {
        const auto shown = popin(200, 1000, [](CampaignMetadata&) {});
        QVERIFY(shown);
        // 50 and 7 of 200 in group A, 20 of 200 in group B.
        QCOMPARE(shown->rateLabel(true, true)->text(), QStringLiteral("25%"));
        // 7 / 200 is 3.5 %: the text keeps the decimal.
        QCOMPARE(shown->rateLabel(false, true)->text(), QStringLiteral("3.5%"));
        // A bar is as many pixels high as its rate in whole percent, so 25 % gives 25.
        QCOMPARE(shown->rateBar(true, true)->height(), 25);
        // The bar has no decimals: 3.5 is rounded up to 4, while the label beside it still says
        // 3.5%.
        QCOMPARE(shown->rateBar(false, true)->height(), 4);
        QCOMPARE(shown->rateBar(true, false)->height(), 10);
        // The rate stands just above its bar.
        QCOMPARE(shown->rateLabel(true, true)->geometry().bottom() + 1 + 2, shown->rateBar(true, true)->y());
        QVERIFY(shown->winnerAButton()->isVisible());
        QVERIFY(shown->detailsText()->isVisible());
        QVERIFY(!shown->winnerText()->isVisible());
        // With trigger kind 0 the open rates are the ones shown at first, and only one of the two
        // panels is visible at a time.
        QVERIFY(shown->openRatePanel()->isVisible());
        QVERIFY(!shown->clickRatePanel()->isVisible());
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_split_decision")).isEmpty());
        shown->close();
    }

    void aDecidedSplitNamesItsWinner()
    {
        const auto shown = popin(200, 1000, [](CampaignMetadata& m) {
            m.setState(3);
            m.setSplitWinnerSend(kSendB);
        });
        QVERIFY(shown);
        QVERIFY(shown->winnerText()->isVisible());
        // The popin turns the winner's send identifier back into its group letter: kSendB was set
        // as the metadata's second send, so the text names B.
        QCOMPARE(shown->winnerText()->text(),
                 Strings::text(QStringLiteral("UcCampSplitTestDecision_WinnerGroup")).arg(QStringLiteral("B")));
        QVERIFY(!shown->winnerAButton()->isVisible());
        QVERIFY(!shown->detailsText()->isVisible());
        shown->close();
    }

    void anAutomaticSplitWithoutASendDateIsOver()
    {
        const auto shown = popin(200, 1000, [](CampaignMetadata& m) {
            // Trigger kind 2 decides on clicks, and delay 1 of kind 1 is one day. No send date is
            // set, so no decision date can be worked out from that delay.
            m.setSplitTriggerKind(2);
            m.setSplitDelay(1);
            m.setSplitDelayKind(1);
        });
        QVERIFY(shown);
        QVERIFY(shown->remainingTimeView()->isVisible());
        QVERIFY(!shown->winnerAButton()->isVisible());
        // Even with no date to count down to, the popin has to say something in place of the time
        // left.
        QVERIFY(!shown->remainingText()->text().isEmpty());
        // Split on click rates: the click panel.
        QVERIFY(shown->clickRatePanel()->isVisible());
        QVERIFY(!shown->openRatePanel()->isVisible());
        shown->close();
    }

    void choosingTheWinnerSendsTheRest_data()
    {
        QTest::addColumn<int>("failWith");
        QTest::newRow("sent") << 0;
        QTest::newRow("refused") << 500;
    }
    void choosingTheWinnerSendsTheRest()
    {
        QFETCH(int, failWith);
        // Set on the engine init() has just made, before the popin can ask it for anything.
        m_engine->failWith = failWith;
        const auto shown = popin(1000, 800, [](CampaignMetadata&) {});
        QVERIFY(shown);
        auto* confirmation = choose<ChoicePopinController>(*shown, true);
        QVERIFY(confirmation);
        QCOMPARE(
            confirmation->caption(),
            Strings::text(QStringLiteral("VmCampSplitTestDecision_ConfirmationMessagePaid")).arg(QStringLiteral("A")));
        // The campaign stays held from the choice until the answer, so the confirmation is given
        // on a campaign the popin still has.
        QVERIFY(m_campaign->isHeldBy(SplitDecisionPopinController::retainer()));
        PopinTest::click(confirmation->okButt());
        // The result is a ChoicePopinController like the confirmation, so the type alone can't
        // tell them apart: the pointers are compared. The old one is not read after the click.
        QVERIFY(waitUntil([&] {
            auto* result = top<ChoicePopinController>();
            return result && result != confirmation;
        }));
        // One request only, carrying the winner's own send: the rest of the recipients get version
        // A.
        QCOMPARE(m_engine->rests, QStringList{kSendA});
        // The hold ends whether the send succeeded or was refused; otherwise a refusal would leave
        // the campaign taken.
        QVERIFY(!m_campaign->isHeldBy(SplitDecisionPopinController::retainer()));
        const QString caption = top<ChoicePopinController>()->caption();
        if (failWith) {
            QVERIFY2(caption.contains(QStringLiteral("500")), qPrintable(caption));
            // After a refusal the decision popin stays up beneath the error, which must quote the
            // code; after a success it has closed by itself.
            QVERIFY(shown->isDisplayed());
            // Free to choose again.
            QVERIFY(!shown->isChoosing());
            QVERIFY(shown->winnerBButton()->isEnabled());
        } else {
            // The campaign by its name, not its identifier; no bare figure.
            QVERIFY2(!caption.contains(m_campaign->campaignID()), qPrintable(caption));
            QVERIFY2(!caption.contains(QStringLiteral("(0)")), qPrintable(caption));
            QVERIFY2(caption.startsWith(QStringLiteral("The rest of the campaign “")), qPrintable(caption));
            QVERIFY(!shown->isDisplayed());
        }
        // The result lies on top of the decision popin, so it is closed first.
        top<ChoicePopinController>()->close();
        if (shown->isDisplayed())
            shown->close();
    }

    // The campaign is taken and costed off the GUI thread; until the confirmation is
    // answered the popin takes no other choice, then it takes one again.
    void aChoiceUnderWayRefusesAnother()
    {
        const auto shown = popin(1000, 800, [](CampaignMetadata&) {});
        QVERIFY(shown);
        // Not choose(): that would run the event loop until the confirmation came, and the busy
        // state checked next would be over.
        deliverClick(shown->winnerAButton());
        QVERIFY(shown->isChoosing());
        QVERIFY(!shown->winnerBButton()->isEnabled());
        QVERIFY(!shown->closeButton()->isEnabled());
        // Straight away, before the first is costed: refused.
        shown->decision(false);
        QVERIFY(waitUntil([&] { return top<ChoicePopinController>() != nullptr; }, 30000));
        auto* confirmation = top<ChoicePopinController>();
        // The caption names A, so the refused call for B neither replaced the first choice nor was
        // queued behind it.
        QCOMPARE(
            confirmation->caption(),
            Strings::text(QStringLiteral("VmCampSplitTestDecision_ConfirmationMessagePaid")).arg(QStringLiteral("A")));
        // The buttons come back as soon as the confirmation is up, although the choice is not
        // finished. Their state alone therefore does not keep a second choice out; decision() has
        // to refuse it.
        QVERIFY(shown->winnerBButton()->isEnabled());
        // While the confirmation waits for its answer: refused too (a choice taken would
        // make the popin busy at once).
        shown->decision(false);
        QVERIFY(shown->winnerBButton()->isEnabled());
        // The same object is still on top: no second confirmation was stacked over it.
        QCOMPARE(top<ChoicePopinController>(), confirmation);
        PopinTest::click(confirmation->cancelButt());
        QVERIFY(waitUntil([&] { return top<SplitDecisionPopinController>() == shown.get(); }));
        QVERIFY(!shown->isChoosing());
        // A cancelled choice gives the campaign back, which the next choice needs in order to take
        // it again.
        QVERIFY(!m_campaign->isHeldBy(SplitDecisionPopinController::retainer()));
        auto* second = choose<ChoicePopinController>(*shown, false);
        QVERIFY(second);
        QCOMPARE(
            second->caption(),
            Strings::text(QStringLiteral("VmCampSplitTestDecision_ConfirmationMessagePaid")).arg(QStringLiteral("B")));
        PopinTest::click(second->cancelButt());
        // Both choices were cancelled, so nothing may have reached the engine.
        QVERIFY(m_engine->rests.isEmpty());
        shown->close();
    }

    // The rest's credits were counted when the campaign was sent (the service charges a
    // split's every recipient with its upload): choosing the winner costs nothing more,
    // says no price, and no balance, short or in debt, stands in its way.
    void theWinnersChoiceChargesNothingMore_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("credits");
        // Qt Test stores a plain character literal as a QString, but integers must match the
        // column's type exactly, hence the qint64 casts.
        QTest::newRow("enough for the rest again") << "en" << qint64(800);
        QTest::newRow("none left") << "en" << qint64(0);
        QTest::newRow("in debt") << "en" << qint64(-5);
        QTest::newRow("none left, in French") << "fr" << qint64(0);
    }
    void theWinnersChoiceChargesNothingMore()
    {
        QFETCH(QString, language);
        QFETCH(qint64, credits);
        Strings::setLanguage(language);
        // A failed QVERIFY leaves the function early. The guard puts English back on that path as
        // well, since the language is shared by all the tests.
        const auto english = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        const auto shown = popin(1000, credits, [](CampaignMetadata&) {});
        QVERIFY(shown);
        auto* confirmation = choose<ChoicePopinController>(*shown, false);
        QVERIFY(confirmation);
        // Copied now, because the confirmation is not to be read once OK has been clicked.
        const QString caption = confirmation->caption();
        // 1000 at 20 %: 800 left, whose 800 credits are not asked again.
        QVERIFY2(!caption.contains(QStringLiteral("800")), qPrintable(caption));
        QCOMPARE(
            caption,
            Strings::text(QStringLiteral("VmCampSplitTestDecision_ConfirmationMessagePaid")).arg(QStringLiteral("B")));
        if (language == QLatin1String("fr"))
            QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_split_decision_fr_confirmation")).isEmpty());
        PopinTest::click(confirmation->okButt());
        // The request is awaited first, then the popin that reports it: both follow the click on
        // OK, and the send must be B's.
        QVERIFY(waitUntil([&] { return m_engine->rests == QStringList{kSendB}; }));
        QVERIFY(waitUntil([&] {
            auto* result = top<ChoicePopinController>();
            return result && result != confirmation;
        }));
        top<ChoicePopinController>()->close();
        if (shown->isDisplayed())
            shown->close();
    }

    void aFinishedOrDecidedSplitLeadsToItsReport_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<bool>("reportScreen");
        QTest::addColumn<bool>("offered");
        // The report is offered from state 2 on, even with no winner set, but not in state 1; and
        // in no state when the navigator has no opener for it.
        QTest::newRow("sending") << qint64(1) << true << false;
        QTest::newRow("finished") << qint64(2) << true << true;
        QTest::newRow("winner chosen") << qint64(3) << true << true;
        QTest::newRow("no report screen") << qint64(3) << false << false;
    }
    void aFinishedOrDecidedSplitLeadsToItsReport()
    {
        QFETCH(qint64, state);
        QFETCH(bool, reportScreen);
        QFETCH(bool, offered);
        // A navigator without openers stands for a program without a report screen. It replaces
        // the one init() prepared, before the popin is built and looks at it.
        if (!reportScreen)
            m_navigator = FakeNavigator();
        const auto shown = popin(200, 1000, [&](CampaignMetadata& m) {
            m.setState(state);
            if (state == 3)
                m.setSplitWinnerSend(kSendA);
        });
        QVERIFY(shown);
        QCOMPARE(shown->reportButton()->isVisible(), offered);
        QVERIFY(shown->closeButton()->isVisible());
        // The right-most button stands 14 points from the edge, the close button 6 points
        // left of the report's.
        const int edge = shown->view()->width() - 14;
        if (!offered) {
            // QRect's right() is the last column inside, so right() + 1 is the first one outside
            // and can be compared with the edge. Without a report button the close button takes
            // the right-most place.
            QCOMPARE(shown->closeButton()->geometry().right() + 1, edge);
            shown->close();
            return;
        }
        QCOMPARE(shown->reportButton()->geometry().right() + 1, edge);
        // The gap is counted from the column after the close button to the report button's first
        // one: 6 points.
        QCOMPARE(shown->closeButton()->geometry().right() + 1 + 6, shown->reportButton()->x());
        PopinTest::click(shown->reportButton());
        // The popin closes itself when the report opens, and the navigator is asked once only.
        QVERIFY(!shown->isDisplayed());
        QCOMPARE(m_navigator.opened.size(), 1);
        QCOMPARE(m_navigator.opened.last().first, Navigator::Destination::CampaignReport);
        // std::any_cast throws unless the argument is exactly a QString, so this checks the type
        // handed to the navigator as well as the value.
        QCOMPARE(std::any_cast<QString>(m_navigator.opened.last().second), m_campaign->campaignID());
    }

    void anAutomaticSplitsGraphSaysWhatItShows_data()
    {
        QTest::addColumn<qint64>("trigger");
        QTest::addColumn<QString>("winner");
        QTest::addColumn<QString>("title");
        // These texts are read when the rows are built, in the language set at that moment. The
        // tests before this one must have put English back, or the titles would not match.
        const QString open = Strings::text(QStringLiteral("UcCampSplitTestDecision_RateOpen"));
        const QString click = Strings::text(QStringLiteral("UcCampSplitTestDecision_RateClick"));
        const QString current = Strings::text(QStringLiteral("UcCampSplitTestDecision_CurrentOpeningRate"));
        const QString decided = Strings::text(QStringLiteral("UcCampSplitTestDecision_WinnerRateGroup"));
        QTest::newRow("open rate, under way") << qint64(1) << QString() << current.arg(open);
        QTest::newRow("click rate, under way") << qint64(2) << QString() << current.arg(click);
        // arg() with two strings fills both places in one pass, so nothing in the first text can
        // be mistaken for a place to fill.
        QTest::newRow("open rate, A won") << qint64(1) << kSendA << decided.arg(open, QStringLiteral("A"));
        QTest::newRow("click rate, B won") << qint64(2) << kSendB << decided.arg(click, QStringLiteral("B"));
    }
    void anAutomaticSplitsGraphSaysWhatItShows()
    {
        QFETCH(qint64, trigger);
        QFETCH(QString, winner);
        QFETCH(QString, title);
        const auto shown = popin(200, 1000, [&](CampaignMetadata& m) {
            m.setSplitTriggerKind(trigger);
            m.setSplitDelay(2);
            m.setSplitDelayKind(1);
            // An empty winner is a split still under way. The state stays at 1 in every row, so
            // the title follows the winner's send and not the state.
            m.setSplitWinnerSend(winner);
        });
        QVERIFY(shown);
        QVERIFY(shown->rateGraphTitle()->isVisible());
        QCOMPARE(shown->rateGraphTitle()->text(), title);
        // The keys are in the table, with the rate and the group in the text.
        QVERIFY2(!title.contains(QStringLiteral("UcCamp")), qPrintable(title));
        // A percent sign left in the title would be a place that arg() did not fill, such as %2.
        QVERIFY2(!title.contains(QLatin1Char('%')), qPrintable(title));
        shown->close();
    }

    void aManualSplitsRatesHaveNoGraphTitle()
    {
        const auto shown = popin(200, 1000, [](CampaignMetadata&) {});
        QVERIFY(shown);
        QVERIFY(!shown->rateGraphTitle()->isVisible());
        shown->close();
    }

    // The set-up summary is read whole, in both languages, above what follows it.
    void theSetUpSummaryFitsAboveTheRest_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<qint64>("trigger");
        // Two languages, three message kinds and three triggers make 18 rows, each a different
        // wording and length of the summary.
        for (const char* language : {"en", "fr"}) {
            for (const qint64 kind : {1, 2, 3}) {
                for (const qint64 trigger : {0, 1, 2})
                    QTest::addRow("%s, kind %lld, trigger %lld", language, kind, trigger)
                        << QString::fromLatin1(language) << kind << trigger;
            }
        }
    }
    void theSetUpSummaryFitsAboveTheRest()
    {
        QFETCH(QString, language);
        QFETCH(qint64, kind);
        QFETCH(qint64, trigger);
        Strings::setLanguage(language);
        const auto shown = popin(1000, 1000, [&](CampaignMetadata& m) {
            m.setSplitMessageKind(kind);
            m.setSplitTriggerKind(trigger);
            // 12 of delay kind 0 is twelve hours.
            m.setSplitDelay(12);
            m.setSplitDelayKind(0);
        });
        // Put back before the first check, so that a failure can't leave French on for the next
        // test; the checks below compare sizes, not wordings.
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY(shown);
        QLabel* info = shown->infoText();
        // heightForWidth() is the height the wrapped text needs at the label's present width. If
        // it were more than the label's height, the last lines would be cut off.
        QVERIFY2(info->heightForWidth(info->width()) <= info->height(), qPrintable(info->text()));
        // The casts give the list a single element type. Which of the three is visible depends on
        // the trigger and on the winner, so hidden ones are passed over: their place does not
        // matter.
        for (QWidget* below : {static_cast<QWidget*>(shown->detailsText()), static_cast<QWidget*>(shown->winnerText()),
                               shown->remainingTimeView()}) {
            if (below->isVisible())
                QVERIFY2(info->geometry().bottom() < below->y(), qPrintable(below->objectName()));
        }
        shown->close();
    }

    // Pictures in French of the popin at the window's usual size.
    void picturesInFrench()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        // 1000 recipients at 20 % leave 800, one more than the balance of 799.
        const auto undecided = popin(1000, 799, [](CampaignMetadata&) {});
        QVERIFY(undecided);
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_split_decision_fr_not_decided")).isEmpty());
        // Each picture closes its popin before the next one is built, because popin() replaces
        // m_campaign.
        undecided->close();

        const auto decided = popin(1000, 799, [](CampaignMetadata& m) {
            m.setState(3);
            m.setSplitWinnerSend(kSendB);
        });
        QVERIFY(decided);
        QVERIFY(decided->reportButton()->isVisible());
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_split_decision_fr_decided")).isEmpty());
        decided->close();

        // An automatic split that is over: decided on open rates after two days, with A as the
        // winner.
        const auto automatic = popin(1000, 799, [](CampaignMetadata& m) {
            m.setState(2);
            m.setSplitTriggerKind(1);
            m.setSplitDelay(2);
            m.setSplitDelayKind(1);
            m.setSplitWinnerSend(kSendA);
        });
        QVERIFY(automatic);
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_split_decision_fr_automatic_decided")).isEmpty());
        automatic->close();
        Strings::setLanguage(QStringLiteral("en"));
    }

    // Each group's rates are rounded as every rate the program shows: at one decimal, half
    // away from zero, and a rate that is not 0 never reads 0.
    void ratesAreRoundedAsEveryRate_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts"); // open A, click A, open B, click B
        QTest::addColumn<QList<int>>("bars");
        // Group B tries both ends: 1 of 3000 is 0.03 %, written as less than 0.1 with a bar of 1
        // rather than 0, and 2990 of 3000 is 99.67 %, written 99.7 with a bar of 100.
        QTest::newRow("English") << "en" << QStringList{"25%", "3.5%", "<\u00a00.1%", "99.7%"}
                                 << QList<int>{25, 4, 1, 100};
        QTest::newRow("French") << "fr" << QStringList{"25\u00a0%", "3,5\u00a0%", "<\u00a00,1\u00a0%", "99,7\u00a0%"}
                                << QList<int>{25, 4, 1, 100};
    }
    void ratesAreRoundedAsEveryRate()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, bars);
        Strings::setLanguage(language);
        const Rates rates = ratesFromRows({row(kSendA, 200, 50, 7), row(kSendB, 3000, 1, 2990)}, kSendA, kSendB);
        // The order is that of the expected lists: open A, click A, open B, click B.
        const NumberText::Rate each[] = {rates.openA, rates.clickA, rates.openB, rates.clickB};
        QStringList shown;
        QList<int> heights;
        for (const NumberText::Rate& rate : each) {
            // style() is asked while the row's language is still set: it decides the decimal comma
            // and the space before the percent sign.
            shown << NumberText::rateText(rate, InterfaceNumbers::style());
            heights << barPercent(rate);
        }
        // English comes back before the comparisons, which leave the function when they fail.
        Strings::setLanguage(QStringLiteral("en"));
        QCOMPARE(shown, texts);
        QCOMPARE(heights, bars);
    }

    void rowsWithoutRecipientsOrOfAnotherSendCountForNothing()
    {
        // The first row has no recipients to divide by, the second a null count, the third a send
        // of neither group. Only the last counts: 1 click of 10 is 10 %, or 100 tenths, and its
        // null opens read as 0.
        const Rates rates = ratesFromRows({row(kSendA, 0, 5, 5), row(kSendB, QVariant(), 5, 5),
                                           row(QStringLiteral("other"), 10, 10, 10), row(kSendA, 10, QVariant(), 1)},
                                          kSendA, kSendB);
        QCOMPARE(rates.openA.tenths, qint64(0));
        QCOMPARE(rates.clickA.tenths, qint64(100));
        QCOMPARE(rates.openB.tenths, qint64(0));
        QCOMPARE(rates.clickB.tenths, qint64(0));
        // No rows at all gives four rates of 0, not an error.
        const Rates none = ratesFromRows({}, kSendA, kSendB);
        QCOMPARE(none.openA.tenths + none.openB.tenths + none.clickA.tenths + none.clickB.tenths, qint64(0));
    }

    void theRestIsWhatTheTestGroupsLeft_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<std::optional<qint64>>("percent");
        QTest::addColumn<qint64>("test");
        QTest::addColumn<qint64>("rest");
        QTest::newRow("1000 at 20") << qint64(1000) << std::optional<qint64>(20) << qint64(200) << qint64(800);
        // 25 % of 10 is 2.5, but the test takes whole recipients: 2, one for each group, which
        // leaves 8.
        QTest::newRow("10 at 25") << qint64(10) << std::optional<qint64>(25) << qint64(2) << qint64(8);
        // 30 % of 333 is 99.9. An odd 99 can't be shared equally, so the test takes 98, or 49 a
        // group, and the rest is 333 - 98 = 235.
        QTest::newRow("odd group") << qint64(333) << std::optional<qint64>(30) << qint64(98) << qint64(235);
        // Without a percentage there is no test group, and all the recipients are left.
        QTest::newRow("no percent") << qint64(500) << std::optional<qint64>() << qint64(0) << qint64(500);
    }
    void theRestIsWhatTheTestGroupsLeft()
    {
        QFETCH(qint64, count);
        QFETCH(std::optional<qint64>, percent);
        QFETCH(qint64, test);
        QFETCH(qint64, rest);
        const Recipients recipients = recipientsOf(count, percent);
        QCOMPARE(recipients.test, test);
        QCOMPARE(recipients.rest, rest);
    }

    void theDecisionFallsAfterTheDelay()
    {
        // A fixed date in UTC: no clock is read, and no change to summer time can make a day
        // longer or shorter than 24 hours.
        const QDateTime sent(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        // Delay kind 0 counts hours and kind 1 days. Kind 2 gives no date, and neither does an
        // invalid send date.
        QCOMPARE(decisionDate(sent, 6, 0), sent.addSecs(6 * 3600));
        QCOMPARE(decisionDate(sent, 2, 1), sent.addDays(2));
        QVERIFY(!decisionDate(sent, 30, 2));
        QVERIFY(!decisionDate(QDateTime(), 1, 1));

        // Sent 5 hours and 30 seconds ago with one day's delay.
        const QDateTime now = sent.addSecs(5 * 3600 + 30);
        // One day less 5 hours and 30 seconds is 68370 seconds: 18 hours, 59 minutes and 30
        // seconds. The seconds are dropped, not rounded up to 19 hours.
        const TimeLeft left = timeLeft(now.secsTo(*decisionDate(sent, 1, 1)));
        QCOMPARE(left.days, qint64(0));
        QCOMPARE(left.hours, qint64(18));
        QCOMPARE(left.minutes, qint64(59));
        // The 61 seconds at the end make one minute, and the odd second is dropped.
        const TimeLeft longer = timeLeft(3 * 86400 + 2 * 3600 + 61);
        QCOMPARE(longer.days, qint64(3));
        QCOMPARE(longer.hours, qint64(2));
        QCOMPARE(longer.minutes, qint64(1));
        // A date already past gives 0 in each part, not negative figures.
        const TimeLeft past = timeLeft(-10);
        QCOMPARE(past.days + past.hours + past.minutes, qint64(0));
    }
};

// Makes the QApplication that the widgets need and runs the slots. The moc file is included after
// it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_SplitDecision)
#include "tst_SplitDecision.moc"
