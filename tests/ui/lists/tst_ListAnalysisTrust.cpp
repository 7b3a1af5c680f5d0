// The analysis run from a list's contacts screen, against the account's check lists and
// the tests' DNS responder: a resolver that cannot be believed sets nobody aside.
#include "ContactsGridFixture.h"
#include "ScreenGrab.h"
#include "TestDnsResponder.h"
#include "core/Strings.h"
#include "lists/DomainCheck.h"
#include "lists/DomainCheckList.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/lists/ManagerAnalyseListPopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using Screen_ = ListsListViewController;
using Popin = ManagerAnalyseListPopinController;
using Behaviour = listtest::TestDnsResponder::Behaviour;

// Both tests go through the screen itself: screen() builds it over the given addresses,
// analyseDomains() opens its analysis popin and runs it to the end, and the test then reads the
// two grids, the popin's texts and m_checkList. The resolver and the question timeout are static
// settings of DomainCheck, so init() points them at a fresh responder and cleanup() sets them
// again after each test.
class tst_ListAnalysisTrust : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<listtest::TestDnsResponder> m_dns;
    // Shares ownership of the popins the screen asked for, newest last; analyseDomains() finds its
    // popin here.
    QList<std::shared_ptr<PopinContentController>> m_shown;
    // The account's check lists as the screen is handed them.
    std::unique_ptr<MemoryDomainCheckList> m_checkList;

    std::unique_ptr<Screen_> screen(const QStringList& addresses)
    {
        const auto list = liststest::makeList(QStringLiteral("Trust"), 0, {}, {});
        auto repository = std::make_shared<ListRepository>(list->getID(), liststest::kAccount);
        auto made = std::make_unique<Screen_>(
            repository,
            [this](const std::shared_ptr<PopinContentController>& popin) {
                m_shown.append(popin);
                PopinManager::instance().display(popin);
            },
            m_window.get());
        // Handed over as a raw pointer that the fixture owns. The screen is a local of the test,
        // so it is gone before cleanup() frees the check list.
        made->setDomainCheckList(m_checkList.get());
        gridtest::Contacts contacts;
        for (const QString& address : addresses)
            contacts.append(gridtest::contact(address.section(u'@', 0, 0), address.section(u'@', 1)));
        made->setContacts({}, contacts);
        made->resize(900, 500);
        made->show();
        return made;
    }
    // Runs the domain check alone from the analysis popin, to its end.
    std::shared_ptr<Popin> analyseDomains(Screen_& contacts)
    {
        // Opening the analysis reaches the display callback of screen(), which appends the popin
        // to m_shown. A null return stands for a popin that did not come, is of another class, or
        // did not finish; the caller turns it into a failure, since QVERIFY cannot be used in a
        // function that returns a value.
        contacts.actionAnalyseEmail();
        auto popin = m_shown.isEmpty() ? nullptr : std::dynamic_pointer_cast<Popin>(m_shown.last());
        if (!popin)
            return nullptr;
        popin->checkBox(Popin::Duplicates)->setChecked(false);
        popin->checkBox(Popin::Syntaxes)->setChecked(false);
        popin->actionOK();
        // The run is over once the cancel button bears this text. Waiting this way keeps the event
        // loop turning.
        if (!QTest::qWaitFor(
                [&] {
                    return popin->cancelButton()->text() ==
                           Strings::text(QStringLiteral("UcListContactsAnalyse_BtnCancel"));
                },
                20000))
            return nullptr;
        return popin;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        Strings::setLanguage(QStringLiteral("en"));
        m_dns = std::make_unique<listtest::TestDnsResponder>();
        DomainCheck::setResolverServer(m_dns->server());
        // Kept short so that a question left unanswered costs the test little time.
        DomainCheck::setQuestionTimeout(300ms);
        m_checkList = std::make_unique<MemoryDomainCheckList>();
        m_shown.clear();
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 600);
        // Owned by m_window and captured as a raw pointer by the hook below, hence valid only as
        // long as the window.
        auto* content = new QWidget(m_window.get());
        content->setGeometry(0, 0, 900, 600);
        m_window->show();
        PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
    }
    void cleanup()
    {
        // The hooks go first because one of them returns a child of m_window; the popins are
        // released next, then the window.
        PopinManager::instance().setMainWindowHooks({});
        m_shown.clear();
        m_window.reset();
        DomainCheck::setResolverServer(QString());
        DomainCheck::setQuestionTimeout(5000ms);
        m_dns.reset();
        m_checkList.reset();
        m_home.reset();
    }

    // A resolver that answers "no such domain" for every name: the check says so and
    // keeps every contact, and the check lists learn nothing from it.
    void aResolverThatKnowsNoDomainSetsNobodyAside()
    {
        m_dns->answerNXDomainForEverything();
        auto contacts = screen(
            {QStringLiteral("ann@example.net"), QStringLiteral("bob@example.net"), QStringLiteral("carl@gmial.com")});
        const auto popin = analyseDomains(*contacts);
        QVERIFY(popin);
        QCOMPARE(contacts->includeModel()->countContacts(), 3);
        QCOMPARE(contacts->excludeModel()->countContacts(), 0);
        // Only the opening is fixed here, as a reason follows the colon; the popin must then show
        // the very same sentence.
        QVERIFY(contacts->lastAnalysisDoubt().startsWith(QStringLiteral("The mail servers could not be checked: ")));
        QVERIFY(popin->infoTextField()->isVisible());
        QCOMPARE(popin->infoTextField()->text(), contacts->lastAnalysisDoubt());
        QVERIFY(popin->checkBox(Popin::Domains)->text().endsWith(QStringLiteral("Mail servers not checked")));
        QCOMPARE(popin->imageCheckDisable(Popin::Domains), QStringLiteral("warning"));
        QVERIFY(m_checkList->domains().isEmpty());
        grabScreen(m_window.get(), QStringLiteral("ListAnalysis_ResolverNotBelieved"));
    }

    // A resolver that knows the well-known domains is believed: the domains without mail
    // server are counted as domains, their contacts as contacts, and remembered.
    void aBelievedResolverCountsDomainsAndContactsApart()
    {
        m_dns->set(QStringLiteral("example.net"), Behaviour::MX);
        m_dns->set(QStringLiteral("gmial.com"), Behaviour::NXDomain);
        m_dns->set(QStringLiteral("old.net"), Behaviour::NoData);
        // One contact has a mail server. gmial.com does not exist and holds two contacts, old.net
        // exists without a mail record and holds one: 2 domains, 3 contacts set aside, 1 kept.
        auto contacts = screen({QStringLiteral("ann@example.net"), QStringLiteral("bob@gmial.com"),
                                QStringLiteral("carl@gmial.com"), QStringLiteral("dan@old.net")});
        const auto popin = analyseDomains(*contacts);
        QVERIFY(popin);
        QVERIFY(contacts->lastAnalysisDoubt().isEmpty());
        // Retried, so the exclusion may still be settling when the popin reports its end; the kept
        // count is read only after it.
        QTRY_COMPARE(contacts->excludeModel()->countContacts(), 3);
        QCOMPARE(contacts->includeModel()->countContacts(), 1);
        QVERIFY(popin->checkBox(Popin::Domains)
                    ->text()
                    .endsWith(QStringLiteral("2 domains without mail server (3 contacts)")));
        // The default is true, so a domain missing from the check list fails here just as one
        // remembered with a mail server would.
        QCOMPARE(m_checkList->domains().value(QStringLiteral("gmial.com"), true), false);
        grabScreen(m_window.get(), QStringLiteral("ListAnalysis_DomainsAndContacts"));
    }
};

QTEST_MAIN(tst_ListAnalysisTrust)
#include "tst_ListAnalysisTrust.moc"
