// "Correct addresses" on a list's contacts screen: the question is asked only when there
// is a correction to propose, and its words match what follows.
#include "ContactsGridFixture.h"
#include "core/Strings.h"
#include "ui/import/CorrectionAutoContactsPopinController.h"
#include "ui/import/CorrectionAutoContactsTableModel.h"
#include "ui/import/CorrectionQuestionPopinController.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QTest>

using Screen_ = ListsListViewController;

// Plays "Correct addresses" on a contacts screen whose excluded contacts vary from row to row.
// screen() builds it with a fixed domain lookup in place of the check lists, and records every
// popin it shows in m_shown before displaying it. The test then follows the popins in order: a
// plain message when nothing can be proposed, otherwise the question and, once accepted, the table
// of proposals.
class tst_ListCorrections : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    // Parent of the screen under test. The test owns that screen through a unique_ptr, so it is
    // deleted, and leaves its parent, before cleanup() resets the window.
    std::unique_ptr<QWidget> m_window;
    // Popins in the order they were shown. The shared pointers keep them alive for the checks, so
    // cleanup() empties the list before the window goes.
    QList<std::shared_ptr<PopinContentController>> m_shown;

    // The list itself is created empty; contacts are given straight to the grids. The one kept
    // contact has a good domain, so any proposal can come only from the excluded ones.
    std::unique_ptr<Screen_> screen(const gridtest::Contacts& excluded)
    {
        const auto list = liststest::makeList(QStringLiteral("Corrections"), 0, {}, {});
        auto repository = std::make_shared<ListRepository>(list->getID(), liststest::kAccount);
        auto made = std::make_unique<Screen_>(
            repository,
            [this](const std::shared_ptr<PopinContentController>& popin) {
                m_shown.append(popin);
                PopinManager::instance().display(popin);
            },
            m_window.get());
        // The check lists know one misspelt domain and its correction, and one good domain.
        made->setDomainLookup([](const QString& domain) -> std::optional<CheckListDomain> {
            if (domain == QLatin1String("gmial.com"))
                return CheckListDomain{false, QStringLiteral("gmail.com")};
            if (domain == QLatin1String("shop.example"))
                return CheckListDomain{true, QString()};
            // An unknown domain is neither good nor correctable, so it yields no proposal.
            return std::nullopt;
        });
        made->setContacts({}, {gridtest::contact(QStringLiteral("kept"), QStringLiteral("shop.example"))});
        made->excludeModel()->addContacts(excluded);
        made->resize(900, 500);
        made->show();
        return made;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        Strings::setLanguage(QStringLiteral("en"));
        m_shown.clear();
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 600);
        auto* content = new QWidget(m_window.get());
        content->setGeometry(0, 0, 900, 600);
        m_window->show();
        PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
    }
    void cleanup()
    {
        PopinManager::instance().setMainWindowHooks({});
        m_shown.clear();
        m_window.reset();
        m_home.reset();
    }

    void theQuestionIsAskedOnlyWithACorrectionToPropose_data()
    {
        // Each excluded contact as "address state": 2 a syntax fault, 3 a domain without
        // mail server, 1 a duplicate.
        QTest::addColumn<QStringList>("excludedRows");
        QTest::addColumn<int>("proposals");
        QTest::newRow("nothing excluded") << QStringList{} << 0;
        QTest::newRow("a domain the check lists do not know") << QStringList{QStringLiteral("ann@nowhere.test 3")} << 0;
        // The domain has a known correction, but the contact was excluded as a duplicate, so there
        // is still nothing to propose.
        QTest::newRow("a duplicate on a misspelt domain") << QStringList{QStringLiteral("bob@gmial.com 1")} << 0;
        // Two contacts with the same state but one proposal: gmial.com has a correction,
        // nowhere.test is unknown.
        QTest::newRow("a misspelt domain")
            << QStringList{QStringLiteral("carl@gmial.com 3"), QStringLiteral("dan@nowhere.test 3")} << 1;
    }
    void theQuestionIsAskedOnlyWithACorrectionToPropose()
    {
        QFETCH(QStringList, excludedRows);
        QFETCH(int, proposals);
        gridtest::Contacts excluded;
        for (const QString& row : excludedRows) {
            const QString address = row.section(u' ', 0, 0);
            excluded.append(gridtest::contact(address.section(u'@', 0, 0), address.section(u'@', 1), {},
                                              row.section(u' ', 1).toInt()));
        }
        auto contacts = screen(excluded);
        contacts->actionCorrectEmail();
        QCOMPARE(m_shown.size(), 1);
        if (proposals == 0) {
            const auto told = std::dynamic_pointer_cast<ChoicePopinController>(m_shown.last());
            QVERIFY(told);
            QCOMPARE(told->caption(), Strings::text(QStringLiteral("UcListContactsCorrection_NoCorrection")));
            // The cast above also accepts derived classes, so the question is ruled out
            // explicitly.
            QVERIFY(!std::dynamic_pointer_cast<CorrectionQuestionPopinController>(m_shown.last()));
            return;
        }
        const auto question = std::dynamic_pointer_cast<CorrectListPopinController>(m_shown.last());
        QVERIFY(question);
        question->actionOk();
        // The table of corrections comes as a second popin after the question is accepted. Its
        // model may not exist yet when the popin appears, hence the separate waits for the model
        // and for its rows.
        QTRY_COMPARE(m_shown.size(), 2);
        const auto corrections = std::dynamic_pointer_cast<CorrectionAutoContactsPopinController>(m_shown.last());
        QVERIFY(corrections);
        QTRY_VERIFY(corrections->tableModel());
        QTRY_COMPARE(corrections->tableModel()->rowCount(), proposals);
        QVERIFY(!corrections->noCorrectionTextField()->isVisible());
    }
};

QTEST_MAIN(tst_ListCorrections)
#include "tst_ListCorrections.moc"
