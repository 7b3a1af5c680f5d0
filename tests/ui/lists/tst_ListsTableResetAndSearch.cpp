// The contacts table of an opened list: its reset, confirmed first, and its search
// field's "not found" state.
#include "ContactsGridFixture.h"
#include "InAnEvent.h"
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using Screen_ = ListsListViewController;

// Each test builds a stored list, opens it in a real contacts screen and drives that screen
// through its buttons, search field and timer. Popins the screen asks for pass through the
// callback in screen(), which records them in m_shown and displays them, so a test can inspect the
// question and answer it. The home, window and popin hooks are built in init() and taken down in
// cleanup(), so no test leans on another.
class tst_ListsTableResetAndSearch : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    // Given to each screen and owner of the content widget the popins use, so it has to outlive
    // both.
    std::unique_ptr<QWidget> m_window;
    QList<std::shared_ptr<PopinContentController>> m_shown;

    // The caller owns the screen. As a local of the test it is gone before cleanup() destroys the
    // window it was given.
    std::unique_ptr<Screen_> screen(const std::shared_ptr<ListRepository>& repository)
    {
        auto made = std::make_unique<Screen_>(
            repository,
            [this](const std::shared_ptr<PopinContentController>& popin) {
                m_shown.append(popin);
                PopinManager::instance().display(popin);
            },
            m_window.get());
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
        // The first hook returns a raw pointer to a child of m_window; the other two do nothing
        // here.
        PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
    }
    void cleanup()
    {
        // The hooks go first: the one from init() would otherwise be left with a dangling content
        // pointer once the window is destroyed.
        PopinManager::instance().setMainWindowHooks({});
        m_shown.clear();
        m_window.reset();
        m_home.reset();
    }

    // The reset button asks; "No" keeps everything, "Yes" empties the list's database.
    void theResetIsConfirmedFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void theResetIsConfirmedFirst()
    {
        QFETCH(bool, yes);
        const gridtest::StoredList list = gridtest::makeStoredList(5);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        QVERIFY(contacts->resetButton()->isVisibleTo(contacts.get()));
        QTest::mouseClick(contacts->resetButton(), Qt::LeftButton);
        QCOMPARE(m_shown.size(), 1);
        const auto question = std::dynamic_pointer_cast<ChoicePopinController>(m_shown.last());
        QVERIFY(question);
        QCOMPARE(question->caption(), Strings::text(QStringLiteral("UcListContacts_ResetMessage")));
        // Answered from an event, as the click; the reset empties the database off the GUI thread.
        QVERIFY(runInAnEvent([question, yes] { yes ? question->ok() : question->cancel(); }));
        QVERIFY(QTest::qWaitFor([&contacts] { return !contacts->isResetting(); }, 20000));
        QCOMPARE(list.repository->countContacts(), yes ? 0 : 5);
        // The two field definitions go together with the contacts, so a confirmed reset leaves
        // neither rows nor columns.
        QCOMPARE(list.repository->allContactFields().size(), yes ? 0 : 2);
        QCOMPARE(contacts->includeModel()->countContacts(), yes ? 0 : 5);
    }

    // A text found nowhere turns the field red; letters added to it search nothing more;
    // a letter deleted, or a text found, turns it back.
    void anUnmatchedTextIsShownAndNotSearchedAgainWhenExtended()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(20);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        QSignalSpy answered(contacts.get(), &Screen_::researchFinished);
        QLineEdit* field = contacts->searchField();
        // Runs one search and waits for its answer. The count is read before the text changes, so
        // an early answer is not missed, and the timer is stopped because research() is called
        // directly and a later timeout would search a second time.
        const auto search = [&](const QString& text) {
            const qsizetype before = answered.size();
            field->setText(text);
            contacts->searchTimer()->stop();
            contacts->research(field->text());
            return QTest::qWaitFor([&] { return answered.size() > before; }, 30000) && !contacts->isSearching();
        };
        QVERIFY(search(QStringLiteral("user1")));
        QVERIFY(!contacts->searchNotFound());
        QVERIFY(search(QStringLiteral("qq")));
        QVERIFY(contacts->searchNotFound());
        QVERIFY(field->styleSheet().contains(QStringLiteral("red")));
        grabScreen(contacts.get(), QStringLiteral("ListsTable_SearchNotFound"));
        // Longer: answered at once, without a search started.
        field->setText(QStringLiteral("qqq"));
        contacts->searchTimer()->stop();
        const qsizetype before = answered.size();
        contacts->research(field->text());
        // No waiting in between: the answer has to come from inside research() itself. A search
        // handed to a worker would leave the count at its old value here.
        QCOMPARE(answered.size(), before + 1);
        QVERIFY(!contacts->isSearching());
        QVERIFY(contacts->searchNotFound());
        // Shorter again: searched, and found nowhere still.
        QVERIFY(search(QStringLiteral("q")));
        QVERIFY(contacts->searchNotFound());
        // Another text that is found: grey again.
        QVERIFY(search(QStringLiteral("user2")));
        QVERIFY(!contacts->searchNotFound());
        QVERIFY(!field->styleSheet().contains(QStringLiteral("red")));
        // An empty text matches again, so the field returns to its normal state.
        QVERIFY(search(QString()));
        QVERIFY(!contacts->searchNotFound());
    }
};

QTEST_MAIN(tst_ListsTableResetAndSearch)
#include "tst_ListsTableResetAndSearch.moc"
