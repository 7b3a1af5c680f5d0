// The list analysis popin driving the real analysis against the tests' DNS responder.
#include "ScreenGrab.h"
#include "TestDnsResponder.h"
#include "core/Dispatch.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "lists/DomainCheck.h"
#include "lists/DomainCheckList.h"
#include "lists/ListsAnalyseList.h"
#include "ui/kit/SpinnerView.h"
#include "ui/lists/ManagerAnalyseListPopinController.h"
#include "ui/screen/NotificationViews.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <mutex>

using namespace std::chrono_literals;
using listtest::TestDnsResponder;
using Behaviour = TestDnsResponder::Behaviour;
using Popin = ManagerAnalyseListPopinController;

namespace {

// The contacts screen of a list as the popin sees it: its grid, the analyser it runs and
// the reports it hands to the popin it keeps.
class ListScreen : public ManagerAnalyseListPopinControllerDelegate
{
public:
    // Returns at once and leaves the work to a background thread. Reports travel back through the
    // main thread to the popin, and `finished` tells the test when the thread is done with this
    // object.
    void analyseDuplicates(bool duplicates, bool syntaxes, bool domains) override
    {
        events.push("analyse");
        auto analyser = std::make_shared<ListsAnalyseList>(grid);
        analyser->setDelegate([this](int d, int s, int n, float progress) {
            // Popin widgets may be touched on the main thread alone, so the report is posted
            // there. The posted call carries a weak pointer: a popin destroyed in the meantime is
            // skipped instead of being kept alive by its own reports.
            runOnMainThreadAsync([shownPopin = popin, d, s, n, progress] {
                if (auto shown = shownPopin.lock())
                    shown->progressAnalyse(d, s, n, progress);
            });
        });
        {
            std::lock_guard lock(mutex);
            running = analyser;
        }
        // The captured shared pointer keeps the analyser alive for the whole run. `this` is
        // captured bare, so the screen has to outlive the thread, which cleanup() ensures by
        // waiting.
        runInBackground([this, analyser, duplicates, syntaxes, domains] {
            analyser->analyseDuplicates(duplicates, syntaxes, domains);
            // Set last, once the analysis no longer needs the screen. Reports already posted to
            // the main thread may still be waiting then, so a test that reads the popin must wait
            // for the popin's own state as well.
            finished = true;
        });
    }
    // Asks the analysis to stop and does not wait for it; the thread still runs to its end and
    // sets `finished`. Before an analysis has started `running` is null and the event alone is
    // recorded.
    void didCancelAnalyseList() override
    {
        events.push("cancel");
        std::lock_guard lock(mutex);
        if (running)
            running->setStopAnalyse(true);
    }
    void didQuitAnalyseList() override { events.push("quit"); }
    // Moves the pending exclusions into a running total. Clearing them keeps a contact from being
    // counted again if another refresh follows.
    void analyseFinishNeedTableViewRefresh() override
    {
        events.push("refresh");
        excluded += grid.contactsToExclude.size();
        grid.contactsToExclude.clear();
    }
    void showExclude() override { events.push("showExclude"); }
    void doNotAskedAnalyseRecipients(bool doNotAsk) override { events.push(doNotAsk ? "doNotAsk=yes" : "doNotAsk=no"); }

    // A log of the delegate calls in the order they came, with a mutex of its own so that logging
    // does not depend on the one guarding `running`.
    struct Events
    {
        std::mutex mutex;
        QStringList list;
        void push(const char* event)
        {
            std::lock_guard lock(mutex);
            list.append(QString::fromLatin1(event));
        }
        // Returns a copy made under the lock, so a test can search it while further events are
        // being added.
        QStringList all()
        {
            std::lock_guard lock(mutex);
            return list;
        }
    } events;

    ListAnalysisGrid grid;
    MemoryDomainCheckList checkList;
    // Weak, so the screen does not prolong the popin's life: the test and whoever displays it
    // decide that.
    std::weak_ptr<Popin> popin;
    std::mutex mutex;
    std::shared_ptr<ListsAnalyseList> running;
    // Atomic because the analysis thread writes it while the test polls it. It is not set back to
    // false, so one screen serves one analysis.
    std::atomic<bool> finished{false};
    qsizetype excluded = 0;
};

std::shared_ptr<ListContactEntity> contact(const QString& address)
{
    auto row = std::make_shared<ListContactEntity>();
    row->setEmail(address);
    return row;
}

} // namespace

// Every test function, and every data row, runs between init() and cleanup(), with its own DNS
// responder, screen and window. The popin manager, the resolver settings and the language are
// shared by the process and have to be put back after use.
class tst_AnalysisPopin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void domainsOnlyWithNothingRejectedEndsGreen();
    void rejectionsEndWithWarningsAndTheWayToExclusions();
    void stoppingClosesAndStillRefreshesTheGrid();
    void aDoubtfulCheckSaysWhomItSetAsideAndReadsWhole_data();
    void aDoubtfulCheckSaysWhomItSetAsideAndReadsWhole();

private:
    // Wires the popin to the screen before displaying it, so the delegate, the option and the
    // grid's check list are in place when the user could first press a button. The caller should
    // keep the returned pointer, as the screen holds a weak one.
    std::shared_ptr<Popin> show(bool doNotAsk = false)
    {
        auto popin = PopinContentController::create<Popin>();
        popin->setDelegate(m_screen.get());
        popin->setShowDoNotAskAgain(doNotAsk);
        m_screen->popin = popin;
        m_screen->grid.checkList = &m_screen->checkList;
        PopinManager::instance().display(popin);
        return popin;
    }
    void addContacts(const QStringList& addresses)
    {
        for (const QString& address : addresses)
            m_screen->grid.tableAllContent.append(contact(address));
        // The shown rows become the full list, as in a grid without a filter. Both lists share the
        // same contact objects.
        m_screen->grid.tableContent = m_screen->grid.tableAllContent;
    }

    std::unique_ptr<TestDnsResponder> m_dns;
    std::unique_ptr<ListScreen> m_screen;
    std::unique_ptr<QWidget> m_window;
};

void tst_AnalysisPopin::init()
{
    m_dns = std::make_unique<TestDnsResponder>();
    // Sends the checks' questions to the local responder, so the results depend on what a test
    // sets there and not on the network.
    DomainCheck::setResolverServer(m_dns->server());
    // Short, so that a domain set to stay silent costs a test 300 ms.
    DomainCheck::setQuestionTimeout(300ms);
    m_screen = std::make_unique<ListScreen>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(760, 480);
    auto* content = new QWidget(m_window.get());
    content->setGeometry(0, 0, 760, 480);
    m_window->show();
    // The first hook gives the manager the widget that hosts popins; the other two do nothing
    // here. It captures a plain pointer to a child of the window, so it is valid only while the
    // window lives.
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
}

void tst_AnalysisPopin::cleanup()
{
    // The analysis thread uses the screen: let it end first.
    if (m_screen->events.all().contains(QStringLiteral("analyse")))
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->finished.load(), 10000);
    // The hooks go before the window, since they point into it.
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
    m_screen.reset();
    // The resolver settings outlive the test, so they are changed back before the responder they
    // refer to is destroyed.
    DomainCheck::setResolverServer(QString());
    DomainCheck::setQuestionTimeout(5000ms);
    m_dns.reset();
}

void tst_AnalysisPopin::domainsOnlyWithNothingRejectedEndsGreen()
{
    m_dns->set(QStringLiteral("live.net"), Behaviour::MX);
    addContacts({QStringLiteral("a@live.net"), QStringLiteral("b@live.net")});
    auto popin = show(true);
    QVERIFY(popin->doNotAskAgain()->isVisible());
    QCOMPARE(popin->cancelButton()->text(), QStringLiteral("Later"));
    popin->checkBox(Popin::Duplicates)->setChecked(false);
    popin->checkBox(Popin::Syntaxes)->setChecked(false);
    QVERIFY(popin->analyseButton()->isEnabled());
    // With the other two already unticked, this removes the last check and the analysis can no
    // longer be started; ticking it again makes it available.
    popin->checkBox(Popin::Domains)->setChecked(false);
    QVERIFY(!popin->analyseButton()->isEnabled());
    popin->checkBox(Popin::Domains)->setChecked(true);
    popin->doNotAskAgain()->setChecked(true);
    grabScreen(m_window.get(), QStringLiteral("AnalysisPopin_Choice"));

    popin->actionOK();
    QCOMPARE(popin->cancelButton()->text(), QStringLiteral("Stop"));
    QVERIFY(!popin->checkBox(Popin::Domains)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->finished.load(), 10000);
    // The thread can end before its last report has been handled on the main thread; the hidden
    // progress bar shows that the popin has received it.
    QTRY_VERIFY(popin->progressBar()->isHidden());
    // The choice was stored before the analysis started.
    QCOMPARE(m_screen->events.all().mid(0, 2),
             (QStringList{QStringLiteral("doNotAsk=yes"), QStringLiteral("analyse")}));
    QCOMPARE(popin->imageCheckDisable(Popin::Domains), QStringLiteral("checkedroundgreen"));
    QVERIFY(popin->checkBox(Popin::Domains)->text().endsWith(QStringLiteral("Every domain receives mail")));
    // A check that was not asked for keeps its plain label and gets no result.
    QVERIFY(popin->checkBox(Popin::Duplicates)->text().endsWith(QStringLiteral("Find duplicates")));
    QVERIFY(popin->analyseButton()->isHidden());
    QCOMPARE(popin->cancelButton()->text(), QStringLiteral("Close"));
    // QRect::right() is the last column inside the button, so adding 1 gives its true edge, 14
    // from the popin's side.
    QCOMPARE(popin->cancelButton()->geometry().right() + 1, popin->view()->width() - 14);
    // Nothing was set aside, so the grid had no reason to be refreshed.
    QVERIFY(!m_screen->events.all().contains(QStringLiteral("refresh")));
    grabScreen(m_window.get(), QStringLiteral("AnalysisPopin_Green"));
    popin->actionCancel();
    QVERIFY(!popin->isDisplayed());
    // Once the analysis is over the same button quits: the last event is "quit", not "cancel".
    QVERIFY(m_screen->events.all().endsWith(QStringLiteral("quit")));
}

void tst_AnalysisPopin::rejectionsEndWithWarningsAndTheWayToExclusions()
{
    m_dns->set(QStringLiteral("live.net"), Behaviour::MX);
    m_dns->set(QStringLiteral("dead.net"), Behaviour::NXDomain);
    // Silent until the question times out: the analysis is still running when grabbed.
    m_dns->set(QStringLiteral("slow.net"), Behaviour::Silent);
    // The first four addresses differ by case alone, so three are duplicates. One more has bad
    // syntax and one has a dead domain, which makes the 5 exclusions expected below. The silent
    // domain is neither counted as lacking a mail server nor excluded.
    addContacts({QStringLiteral("a@live.net"), QStringLiteral("A@live.net"), QStringLiteral("a@LIVE.net"),
                 QStringLiteral("a@Live.Net"), QStringLiteral("b..c@live.net"), QStringLiteral("x@dead.net"),
                 QStringLiteral("y@slow.net")});
    auto popin = show();
    popin->actionOK();
    QVERIFY(popin->progressBar()->isVisible());
    QVERIFY(popin->spinner(Popin::Domains)->isVisible());
    QVERIFY(popin->analyseButton()->isHidden());
    grabScreen(m_window.get(), QStringLiteral("AnalysisPopin_Progress"));

    QTRY_VERIFY_WITH_TIMEOUT(m_screen->finished.load(), 10000);
    QTRY_VERIFY(popin->analyseButton()->isVisible());
    QCOMPARE(popin->imageCheckDisable(Popin::Duplicates), QStringLiteral("warning"));
    QVERIFY(popin->checkBox(Popin::Duplicates)->text().endsWith(QStringLiteral("3 duplicates found")));
    QVERIFY(popin->checkBox(Popin::Syntaxes)->text().endsWith(QStringLiteral("1 address with bad syntax")));
    QVERIFY(popin->checkBox(Popin::Domains)->text().endsWith(QStringLiteral("1 domain without mail server")));
    QCOMPARE(popin->imageCheckDisable(Popin::Domains), QStringLiteral("warning"));
    QCOMPARE(popin->analyseButton()->text(), QStringLiteral("See the exclusions"));
    QCOMPARE(popin->analyseButton()->geometry().right() + 1, popin->view()->width() - 14);
    // The two buttons stand side by side at the right: the cancel button ends 10 before the
    // analyse button begins.
    QCOMPARE(popin->cancelButton()->geometry().right() + 1, popin->analyseButton()->x() - 10);
    QVERIFY(m_screen->events.all().contains(QStringLiteral("refresh")));
    QCOMPARE(m_screen->excluded, 5);
    grabScreen(m_window.get(), QStringLiteral("AnalysisPopin_Warnings"));

    QTest::mouseClick(popin->analyseButton(), Qt::LeftButton);
    // Going to the exclusions closes the popin without a "quit" after it, so the screen hears of
    // one outcome.
    QVERIFY(m_screen->events.all().endsWith(QStringLiteral("showExclude")));
    QVERIFY(!popin->isDisplayed());
}

void tst_AnalysisPopin::stoppingClosesAndStillRefreshesTheGrid()
{
    // Long enough for the click to arrive while questions are still unanswered; cleanup() sets the
    // value for the other tests again.
    DomainCheck::setQuestionTimeout(5000ms);
    // One duplicate pair on a silent domain: the second address is the single exclusion this test
    // expects.
    QStringList addresses{QStringLiteral("same@slow0.net"), QStringLiteral("SAME@slow0.net")};
    for (int i = 0; i < 60; ++i) {
        const QString domain = QStringLiteral("slow%1.net").arg(i);
        m_dns->set(domain, Behaviour::Silent);
        addresses.append(QStringLiteral("u@%1").arg(domain));
    }
    addContacts(addresses);
    auto popin = show();
    popin->checkBox(Popin::Syntaxes)->setChecked(false);
    popin->actionOK();
    // Waiting for real questions ensures that the stop falls in the middle of the domain check and
    // not before it.
    QTRY_VERIFY_WITH_TIMEOUT(m_dns->totalQuestions() >= 2, 5000);
    QTest::mouseClick(popin->cancelButton(), Qt::LeftButton);
    QVERIFY(!popin->isDisplayed());
    QVERIFY(m_screen->events.all().contains(QStringLiteral("cancel")));
    // The analysis winds down; its final report still reaches the closed popin.
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->finished.load(), 5000);
    // The local `popin` pointer keeps the closed popin alive, so the weak pointer in the posted
    // report can still be locked and the refresh reaches the screen.
    QTRY_VERIFY(m_screen->events.all().contains(QStringLiteral("refresh")));
    // The duplicate found before the stop is kept, and no contact is excluded for a domain that
    // had not answered.
    QCOMPARE(m_screen->excluded, 1);
}

// The mail servers not checked, and a contact set aside for its domain all the same:
// the text says so, not that nobody was, and the popin shows it from its first line
// to its last.
void tst_AnalysisPopin::aDoubtfulCheckSaysWhomItSetAsideAndReadsWhole_data()
{
    // Column names and types must match the QFETCH lines of the test, which looks them up by name.
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("setAside");
    QTest::newRow("English, one set aside") << QStringLiteral("en") << 1;
    QTest::newRow("French, one set aside") << QStringLiteral("fr") << 1;
    QTest::newRow("French, nobody") << QStringLiteral("fr") << 0;
}

void tst_AnalysisPopin::aDoubtfulCheckSaysWhomItSetAsideAndReadsWhole()
{
    QFETCH(QString, language);
    QFETCH(int, setAside);
    // Set before the popin is created, so that its labels are built in the tested language.
    Strings::setLanguage(language);
    // A failed check returns from the function early; the guard restores English on that path too,
    // so the other tests still find the English texts they compare with.
    const auto restore = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
    auto popin = show();
    const QString why = Strings::text(QStringLiteral("UcListContactsAnalyse_ResolverDeniesKnownDomains"));
    const QString doubt = Popin::doubtSentence(why, setAside);
    const QString nobody = Strings::text(QStringLiteral("UcListContactsAnalyse_MailServersNotChecked")).arg(why);
    // The sentence saying that nobody was set aside must appear for 0 and must not appear for 1,
    // so equality is compared with the condition itself.
    QCOMPARE(doubt == nobody, setAside == 0);
    if (setAside > 0)
        QVERIFY2(doubt.contains(Strings::text(QStringLiteral("UcListContactsAnalyse_ContactsOne"))), qPrintable(doubt));
    // Position and height are taken before the long text is set, to measure afterwards how far
    // things moved.
    const int rowsTop = popin->checkBox(Popin::Duplicates)->y();
    const int height = popin->view()->height();
    popin->showDomainOutcome(1, setAside, doubt);
    QLabel* info = popin->infoTextField();
    QCOMPARE(info->text(), doubt);
    // heightForWidth() is the height the wrapped text needs at the label's present width; a
    // smaller label would cut off lines.
    QVERIFY2(info->height() >= info->heightForWidth(info->width()),
             qPrintable(QStringLiteral("%1 high for %2").arg(info->height()).arg(info->heightForWidth(info->width()))));
    // What stood below the text moved down with it, the popin grew as much.
    const int grown = popin->view()->height() - height;
    // If the popin became 40 higher, the first row must be exactly 40 lower: the added space goes
    // above the rows and not below them.
    QCOMPARE(popin->checkBox(Popin::Duplicates)->y(), rowsTop + grown);
    QVERIFY(info->geometry().bottom() < popin->checkBox(Popin::Duplicates)->y());
    // Checks the lower end as well, since a button pushed down by the text could otherwise fall
    // outside the popin.
    QVERIFY(popin->analyseButton()->geometry().bottom() < popin->view()->height());
    grabScreen(m_window.get(), QStringLiteral("AnalysisPopin_Doubt_%1_%2").arg(language).arg(setAside));
    // No analysis was started here, so cleanup() has no thread to wait for.
    popin->close();
}

QTEST_MAIN(tst_AnalysisPopin)
#include "tst_AnalysisPopin.moc"
