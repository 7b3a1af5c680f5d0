// Leaving a list whose analysis set contacts aside: the question comes first, with the
// numbers by reason, and each answer gives the save what the person chose.
#include "FakeNavigator.h"
#include "ListsScreenFixture.h"
#include "ScreenGrab.h"

#include "lists/ListSaveQueue.h"
#include "ui/lists/ListsListControllerViewController.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/lists/OpenedListModel.h"
#include "ui/lists/SetAsideQuestionPopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QLabel>
#include <QTest>

using namespace liststest;
using Answer = SetAsideQuestionPopinController::Answer;

// Each test opens a list, fills the exclude grid by hand instead of running an analysis, and
// leaves through leave(). The save callback only records the model it is given, so no save queue
// runs here: what would be written is read from the model's contactsDataToSave().
class tst_ListSaveQuestion : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<QWidget> m_window;
    FakeNavigator m_navigator;
    // Models handed to the save callback, in order. Its size tells whether leaving led to a save:
    // one entry after a leave, none when the person stays.
    QList<std::shared_ptr<OpenedListModel>> m_saved;

    // Returns without waiting for the contacts to be read, so callers must wait for isLoaded()
    // before they touch the grids.
    std::shared_ptr<ListsListControllerViewController> open(const std::shared_ptr<ListMetadata>& list)
    {
        auto screen = std::make_shared<ListsListControllerViewController>(
            m_navigator, makeContext(), list, std::make_shared<ListRepository>(list->getID(), kAccount),
            [this](const std::shared_ptr<OpenedListModel>& model) { m_saved.append(model); });
        QWidget* view = screen->view();
        view->setParent(m_window.get());
        view->setGeometry(0, 0, 1000, 600);
        view->show();
        screen->viewWillAppear();
        return screen;
    }
    // Sets aside, as an analysis does, the first contacts of the include grid with these
    // causes (1 duplicate, 2 syntax, 3 domain).
    static void setAside(ListsListViewController& contacts, const QList<int>& causes)
    {
        // The contacts are gathered first and moved together afterwards: moving one inside the
        // loop would shift the rows that i points to. With six contacts and causes {1, 1, 2, 3},
        // rows 0 to 3 are set aside and rows 4 and 5 stay. There must be no more causes than rows.
        ListsListTableModel::Contacts rejected;
        for (qsizetype i = 0; i < causes.size(); ++i) {
            auto contact = contacts.includeModel()->tableAllContent().at(i);
            contact->setObject(causes.at(i), ListContactEntity::kState());
            rejected.append(contact);
        }
        contacts.includeModel()->excludeContacts(rejected);
        contacts.excludeModel()->addContacts(rejected);
    }
    // Leaves the screen as the window does: asks it, and leaves only when it agrees.
    QString leave(ListsListControllerViewController& screen, std::optional<Answer> answer)
    {
        // Stays "asked" unless one of the callbacks has run by the time the screen returns, which
        // is how a pending question is told from an immediate leave.
        QString outcome = QStringLiteral("asked");
        screen.viewCouldDisappear([&] { outcome = QStringLiteral("left"); },
                                  [&] { outcome = QStringLiteral("stayed"); });
        if (outcome == QLatin1String("asked") && answer) {
            // A popin of another type makes the cast null. That is reported through the returned
            // text, which fails the caller's comparison, because QVERIFY returns no value and
            // cannot be used in a function returning QString.
            const auto question = std::dynamic_pointer_cast<SetAsideQuestionPopinController>(m_navigator.popins.last());
            if (!question)
                return QStringLiteral("no question");
            question->answer(*answer);
        }
        // Read straight after the answer, so the answer has to run its callback before it returns.
        // A screen that stays is not told that it disappears.
        if (outcome == QLatin1String("left"))
            screen.viewWillDisappear();
        return outcome;
    }

private slots:
    // Qt Test runs this before every data row as well, so the saved models and popins of one row
    // never count in the next.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 600);
        m_window->show();
        QWidget* content = m_window.get();
        PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
        m_saved.clear();
        m_navigator.popins.clear();
    }
    void cleanup()
    {
        // The hooks go first: they hold a raw pointer to the window destroyed on the next line.
        PopinManager::instance().setMainWindowHooks({});
        m_window.reset();
        m_home.reset();
    }

    void theAnswerDecidesWhatTheSaveKeeps_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("removed");
        // Six contacts, four of them set aside: keeping them saves 6 and removes none, leaving
        // them out saves 6 - 4 = 2 and removes 4. For a review, -1 means that no save is expected.
        QTest::newRow("keep them") << int(Answer::Keep) << QStringLiteral("left") << 6 << 0;
        QTest::newRow("leave them out") << int(Answer::LeaveOut) << QStringLiteral("left") << 2 << 4;
        QTest::newRow("review them") << int(Answer::Review) << QStringLiteral("stayed") << -1 << -1;
    }
    void theAnswerDecidesWhatTheSaveKeeps()
    {
        QFETCH(int, answer);
        QFETCH(QString, outcome);
        QFETCH(int, saved);
        QFETCH(int, removed);
        auto screen = open(makeList(QStringLiteral("Customers"), 6));
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);
        // Two contacts of cause 1 and one each of causes 2 and 3, so the message is checked in
        // both its plural and singular forms.
        setAside(*screen->contactsView(), {1, 1, 2, 3});
        QCOMPARE(leave(*screen, Answer(answer)), outcome);
        const auto question = std::dynamic_pointer_cast<SetAsideQuestionPopinController>(m_navigator.popins.last());
        QVERIFY(question);
        question->view();
        QCOMPARE(
            question->message()->text(),
            QStringLiteral("The analysis set 4 contacts of this list aside (2 duplicates, 1 badly written address, "
                           "1 address whose domain has no mail server). If you leave them out, they are removed "
                           "from the list when the list is saved."));
        if (saved < 0) {
            QVERIFY(m_saved.isEmpty());
            QVERIFY(!screen->isLeft());
            QCOMPARE(screen->contactsView()->excludeModel()->countContacts(), 4);
            return;
        }
        QCOMPARE(m_saved.size(), 1);
        const ListSaveData data = screen->model()->contactsDataToSave();
        QCOMPARE(data.contacts.size(), saved);
        QCOMPARE(data.contactsToRemove.size(), removed);
        // Matters most for the kept row, where four contacts carried a cause: they must be saved
        // with their state back at 0.
        for (const auto& contact : data.contacts)
            QCOMPARE(contact->objectForKey(ListContactEntity::kState()).toInt(), 0);
    }

    // Nothing set aside: nothing asked.
    void aListWithNothingSetAsideLeavesAtOnce()
    {
        auto screen = open(makeList(QStringLiteral("Customers"), 3));
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);
        // With no answer supplied, an unexpected question would leave the outcome at "asked" and
        // fail here.
        QCOMPARE(leave(*screen, std::nullopt), QStringLiteral("left"));
        QVERIFY(m_navigator.popins.isEmpty());
        QCOMPARE(m_saved.size(), 1);
    }

    // Every contact set aside: the question says the list would be left empty.
    void aSaveThatWouldEmptyTheListSaysSo()
    {
        auto screen = open(makeList(QStringLiteral("Customers"), 2));
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);
        setAside(*screen->contactsView(), {3, 3});
        QCOMPARE(leave(*screen, std::nullopt), QStringLiteral("asked"));
        const auto question = std::dynamic_pointer_cast<SetAsideQuestionPopinController>(m_navigator.popins.last());
        QVERIFY(question);
        question->view();
        QVERIFY(question->message()->text().endsWith(QStringLiteral("The list would then have no contact left.")));
        grabScreen(question->view(), QStringLiteral("ListSaveQuestion_Empty"));
        // A quit asks nothing and drops nothing: the contacts stay in the list.
        screen->finish({}, {});
        // Same result as the answer that keeps them: both contacts are saved although the question
        // was never answered.
        QCOMPARE(screen->model()->contactsDataToSave().contacts.size(), 2);
        QVERIFY(screen->model()->contactsDataToSave().contactsToRemove.isEmpty());
    }
};

QTEST_MAIN(tst_ListSaveQuestion)
#include "tst_ListSaveQuestion.moc"
