// The contacts screen of a list: the count texts of its title and switch buttons, the
// menus of its toolbars, the empty-list panel, the list's count, the search's pause and
// the reset of the list.
#include "ContactsGridFixture.h"
#include "InAnEvent.h"
#include "LogCapture.h"
#include "ScreenGrab.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/ListEntities.h"
#include "ui/lists/ListsListCounts.h"
#include "ui/lists/ListsListTableFilter.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using Screen_ = ListsListViewController;

// Drives the contacts screen through its public calls and its real buttons, menus and search
// field, then checks texts, geometry, visibility and the models behind the two grids. Each test
// fills a screen with setContacts, and puts contacts aside either by adding them to the exclude
// model or by running the duplicate analysis. Filtering, searching, analysis and reset finish
// later, so the tests wait on a text, a signal or a state before they read results. The screen
// lives in a local of each test, and the window and temporary home around it are renewed for every
// test row.
class tst_ContactsToolbars : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    // Parent of every screen made here. It is shown in init, because isVisible on a child is true
    // only when all its ancestors are shown.
    std::unique_ptr<QWidget> m_window;

    // The screen is a child of m_window and is also owned by the returned pointer, so it must be
    // destroyed before the window; otherwise the parent deletes it first and the pointer deletes
    // it again. Keeping it in a local of the test ensures this, since cleanup runs after the test
    // has returned.
    std::unique_ptr<Screen_> screen(const std::shared_ptr<ListRepository>& repository)
    {
        auto made = std::make_unique<Screen_>(
            repository,
            [](const std::shared_ptr<PopinContentController>& popin) { PopinManager::instance().display(popin); },
            m_window.get());
        made->resize(900, 500);
        made->show();
        return made;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        // Set again for each test row, because the expected texts are written in English and the
        // narrow window test leaves the language on French.
        Strings::setLanguage(QStringLiteral("en"));
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 600);
        m_window->show();
    }
    void cleanup()
    {
        // Undone in the reverse order of init, so that the window is gone before the home it was
        // used with.
        m_window.reset();
        m_home.reset();
    }

    void countTexts_data()
    {
        QTest::addColumn<int>("which"); // 0 title, 1 include button, 2 exclude button, 3 selection, 4 exclude selection
        QTest::addColumn<bool>("criteria");
        // How many contacts pass the filter or, for the two selection titles, how many are
        // selected.
        QTest::addColumn<int>("shown");
        // How many contacts the grid holds in all. The selection titles do not use it, so their
        // rows leave it at 0.
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("expected");
        QTest::newRow("title empty") << 0 << false << 0 << 0 << "No contact";
        QTest::newRow("title one") << 0 << false << 1 << 1 << "1 contact";
        QTest::newRow("title many") << 0 << false << 7 << 7 << "7 contacts";
        // Large counts are grouped by thousands, with a comma in English.
        QTest::newRow("title thousands") << 0 << false << 222126 << 222126 << "222,126 contacts";
        // With nothing held, the title drops the "out of" part even under a filter: 0 of 0 reads
        // "No contact", while 0 of 5 in the next row names both counts.
        QTest::newRow("title filtered, empty list") << 0 << true << 0 << 0 << "No contact";
        QTest::newRow("title filtered, nothing matches")
            << 0 << true << 0 << 5 << "No contact matches, out of 5 contacts";
        // The verb follows the shown count and the last noun follows the held count: 1 of 1 gives
        // "matches" and "contact", 3 of 9 gives "match" and "contacts".
        QTest::newRow("title filtered, one of one") << 0 << true << 1 << 1 << "1 contact matches, out of 1 contact";
        QTest::newRow("title filtered, some") << 0 << true << 3 << 9 << "3 contacts match, out of 9 contacts";
        QTest::newRow("include button empty") << 1 << false << 0 << 0 << "No contact";
        QTest::newRow("include button one") << 1 << false << 1 << 1 << "1 contact";
        QTest::newRow("include button many") << 1 << false << 4 << 4 << "4 contacts";
        // Unlike the title, the button keeps both parts for an empty list, and it breaks the line
        // before the total.
        QTest::newRow("include button filtered, empty list")
            << 1 << true << 0 << 0 << "No contact matches, out of\n0 contacts";
        QTest::newRow("include button filtered, some") << 1 << true << 3 << 9 << "3 contacts match, out of\n9 contacts";
        QTest::newRow("exclude button empty") << 2 << false << 0 << 0 << "No excluded contact";
        QTest::newRow("exclude button one") << 2 << false << 1 << 1 << "1 excluded contact";
        QTest::newRow("exclude button many") << 2 << false << 2 << 2 << "2 excluded contacts";
        // None matching reads as none, as on the include side.
        QTest::newRow("exclude filtered 0")
            << 2 << true << 0 << 1 << "No excluded contact matches, out of\n1 excluded contact";
        // Here the two numbers differ in form: a singular noun and verb for the 1 shown, a plural
        // noun for the 3 held.
        QTest::newRow("exclude filtered 1")
            << 2 << true << 1 << 3 << "1 excluded contact matches, out of\n3 excluded contacts";
        QTest::newRow("exclude filtered 2")
            << 2 << true << 2 << 3 << "2 excluded contacts match, out of\n3 excluded contacts";
        QTest::newRow("selection none") << 3 << false << 0 << 0 << "No contact selected";
        QTest::newRow("selection one") << 3 << false << 1 << 0 << "1 contact selected";
        QTest::newRow("selection many") << 3 << false << 5 << 0 << "5 contacts selected";
        // With nothing selected, the text is the same as on the include side; "excluded" appears
        // from 1 upwards.
        QTest::newRow("exclude selection none") << 4 << false << 0 << 0 << "No contact selected";
        QTest::newRow("exclude selection one") << 4 << false << 1 << 0 << "1 excluded contact selected";
        QTest::newRow("exclude selection many") << 4 << false << 6 << 0 << "6 excluded contacts selected";
    }
    void countTexts()
    {
        QFETCH(int, which);
        QFETCH(bool, criteria);
        QFETCH(int, shown);
        QFETCH(int, held);
        QFETCH(QString, expected);
        QString text;
        switch (which) {
        case 0:
            text = ListsListCounts::panelTitle(criteria, shown, held);
            break;
        case 1:
            text = ListsListCounts::includeButtonTitle(criteria, shown, held);
            break;
        case 2:
            text = ListsListCounts::excludeButtonTitle(criteria, shown, held);
            break;
        default:
            // Serves 3 and 4: the flag is true for the include selection and false for the exclude
            // one, and shown carries the number selected.
            text = ListsListCounts::selectionTitle(which == 3, shown);
            break;
        }
        QCOMPARE(text, expected);
    }

    // With contacts set aside, both switch buttons show, as wide as their titles' widest
    // line plus 40.
    void switchButtonsFitTheirTitles_data()
    {
        QTest::addColumn<int>("included");
        QTest::addColumn<int>("excluded");
        QTest::newRow("one each") << 1 << 1;
        QTest::newRow("many") << 12 << 3;
    }
    void switchButtonsFitTheirTitles()
    {
        QFETCH(int, included);
        QFETCH(int, excluded);
        // One stored list serves both grids: the first contacts, as many as included says, go to
        // the include grid and the rest to the exclude grid.
        const gridtest::StoredList list = gridtest::makeStoredList(included + excluded);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts.mid(0, included));
        // With nobody set aside there is nothing to switch to, so the title stands in place of the
        // buttons; the checks after the refresh expect the reverse.
        QVERIFY(!contacts->includeButton()->isVisibleTo(contacts.get()));
        QVERIFY(contacts->panelTitle()->isVisibleTo(contacts.get()));
        contacts->excludeModel()->addContacts(list.contacts.mid(included));
        // The contacts were put straight into the exclude model, so the refresh of the buttons is
        // asked for here.
        contacts->updateSwitchTableViewButton();
        QVERIFY(contacts->showExcludeGrid());
        QVERIFY(!contacts->panelTitle()->isVisibleTo(contacts.get()));
        for (QPushButton* button : {contacts->includeButton(), contacts->excludeButton()}) {
            QVERIFY(button->isVisibleTo(contacts.get()));
            // QFontMetrics::size with no flags honours line breaks and returns the width of the
            // widest line, so the same formula holds for one-line and two-line titles.
            QCOMPARE(button->width(), QFontMetrics(button->font()).size(0, button->text()).width() + 40);
        }
        // Without a filter, the shown and held counts are the same number.
        QCOMPARE(contacts->includeButton()->text(), ListsListCounts::includeButtonTitle(false, included, included));
        QCOMPARE(contacts->excludeButton()->text(), ListsListCounts::excludeButtonTitle(false, excluded, excluded));
    }

    // At the window's narrowest, 1,024 pixels, with a filter on and contacts set aside,
    // the two switch buttons show their two-line counts: beside them every menu keeps
    // its whole title and nothing in the row overlaps, in either language.
    void toolbarRowFitsTheNarrowestWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }
    void toolbarRowFitsTheNarrowestWindow()
    {
        QFETCH(QString, language);
        // Replaces the English set in init, before the screen is made, so that its widgets are
        // built with the texts of this row's language.
        Strings::setLanguage(language);
        const int included = 12;
        const gridtest::StoredList list = gridtest::makeStoredList(included + 3);
        auto contacts = screen(list.repository);
        // The test window has no layout to stretch its child, so the window and the screen are
        // each resized.
        m_window->resize(1024, 600);
        contacts->resize(1024, 600);
        contacts->setContacts(list.fields, list.contacts.mid(0, included));
        contacts->excludeModel()->addContacts(list.contacts.mid(included));
        // No contact has "nowhere" in its first field, so both grids end with nothing shown while
        // still holding 12 and 3.
        contacts->updateCriterions(
            {gridtest::criterion(list.fields.at(0)->ID().toString(), 1, QStringLiteral("nowhere"), 0)});
        // The longest counts: nothing matches, out of some.
        QTRY_COMPARE_WITH_TIMEOUT(contacts->includeButton()->text(),
                                  ListsListCounts::includeButtonTitle(true, 0, included), 30000);
        // Waited for separately from the include button: the one text having arrived is not taken
        // as proof that the other has.
        QTRY_COMPARE_WITH_TIMEOUT(contacts->excludeButton()->text(), ListsListCounts::excludeButtonTitle(true, 0, 3),
                                  30000);
        QVERIFY(contacts->showExcludeGrid());
        // A changed text or visibility only posts a layout request; it has to be handled before
        // positions and widths are read.
        QCoreApplication::processEvents();

        QWidget* bar = contacts->findChild<QWidget*>(QStringLiteral("listContactsToolbar"));
        QVERIFY(bar);
        QCOMPARE(bar->width(), 1024);
        QList<QWidget*> row;
        // Direct children only, because geometry() is relative to the parent: deeper widgets could
        // not be compared with the bar's rectangle or with each other.
        for (QWidget* child : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A hidden widget may keep an old geometry that would count as an overlap.
            if (child->isVisibleTo(bar))
                row.append(child);
        }
        // Both buttons must be among the collected widgets, or the overlap checks below would pass
        // them over.
        QVERIFY(row.contains(contacts->includeButton()) && row.contains(contacts->excludeButton()));
        for (QPushButton* button : {contacts->includeButton(), contacts->excludeButton()})
            QCOMPARE(button->width(), QFontMetrics(button->font()).size(0, button->text()).width() + 40);
        // The switch buttons share their border, and overlap nothing else.
        QCOMPARE(contacts->excludeButton()->x(), contacts->includeButton()->geometry().right() - 1);
        // Accepts the pair in either order, because the loops below meet every couple of widgets
        // twice.
        const auto switchPair = [&](QWidget* a, QWidget* b) {
            return (a == contacts->includeButton() && b == contacts->excludeButton()) ||
                   (b == contacts->includeButton() && a == contacts->excludeButton());
        };
        for (QWidget* widget : row) {
            // The whole widget has to lie inside the bar; the object name tells which one sticks
            // out when this fails.
            QVERIFY2(bar->rect().contains(widget->geometry()), qPrintable(widget->objectName()));
            for (QWidget* other : row) {
                if (other != widget && !switchPair(widget, other))
                    QVERIFY2(!widget->geometry().intersects(other->geometry()),
                             qPrintable(widget->objectName() + QStringLiteral(" / ") + other->objectName()));
            }
        }
        for (const Screen_::Menu menu :
             {Screen_::Menu::Import, Screen_::Menu::SelectInclude, Screen_::Menu::ExportInclude}) {
            QPushButton* button = contacts->menuButton(menu);
            QVERIFY(button->isVisibleTo(bar));
            // A button narrower than its size hint would cut its title.
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
        QCOMPARE(contacts->menuButton(Screen_::Menu::SelectInclude)->text(), ListsListCounts::selectionTitle(true, 0));
        QTest::qWait(50);
        // One picture per language, written to the working directory to be looked at; no check
        // depends on it.
        contacts->grab().save(QStringLiteral("contacts_toolbar_1024_%1.png").arg(language));
    }

    void unknownMenuKeysAreLoggedAndIgnored()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(3);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        // Made once the screen is filled, just before the calls whose messages are counted.
        LogCapture log;
        // The odd spelling is part of the expected text: correcting it here without changing the
        // code that logs it makes the test fail.
        const QList<QPair<Screen_::Menu, QString>> menus{
            {Screen_::Menu::SelectInclude, "UNKWON SELECTION KEY FOR SELECTION SCROLL BUTTON IN INCLUDE GRID LIST"},
            {Screen_::Menu::SelectExclude, "UNKWON SELECTION KEY FOR SELECTION SCROLL BUTTON IN EXCLUDE GRID LIST"},
            {Screen_::Menu::ExportInclude, "UNKWON SELECTION KEY FOR EXPORT SCROLL BUTTON IN INCLUDE GRID LIST"},
            {Screen_::Menu::ExportExclude, "UNKWON SELECTION KEY FOR EXPORT SCROLL BUTTON IN EXCLUDE GRID LIST"},
            {Screen_::Menu::Import, "UNKWON SELECTION KEY FOR IMPORT SCROLL BUTTON IN INCLUDE GRID LIST"}};
        for (const auto& [menu, message] : menus) {
            // 42 stands for a key that none of the five menus has.
            contacts->selectedItem(menu, 42);
            QVERIFY2(log.has(QVLog::Error, message), qPrintable(message));
        }
        // Include-only and exclude-only entries are unknown to the other grid's menu.
        contacts->selectedItem(Screen_::Menu::SelectInclude, Screen_::IncludeSelection);
        // IncludeSelection means nothing in the include grid's own menu, nor does
        // CreateCampaignSelection in the exclude grid's.
        contacts->selectedItem(Screen_::Menu::SelectExclude, Screen_::CreateCampaignSelection);
        // Five unknown keys from the loop and the two misplaced entries make 7 errors, so each
        // call logs exactly one.
        QCOMPARE(log.messages(QVLog::Error).size(), 7);
        // An ignored entry must leave the contacts as they were.
        QCOMPARE(contacts->includeModel()->countContacts(), 3);
    }

    // The selection menu's entries act on their grid; its title counts the selection.
    void selectionMenuActsOnItsGrid()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(4);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        QVERIFY(contacts->menu(Screen_::Menu::SelectInclude));
        // Selects every row the grid shows, here all 4, and the button's title must follow the
        // selection.
        contacts->selectedItem(Screen_::Menu::SelectInclude, Screen_::SelectVisible);
        QCOMPARE(contacts->includeTableView()->selectionModel()->selectedRows().size(), 4);
        QCOMPARE(contacts->menuButton(Screen_::Menu::SelectInclude)->text(), QStringLiteral("4 contacts selected"));
        contacts->selectedItem(Screen_::Menu::SelectInclude, Screen_::UnselectAll);
        contacts->includeTableView()->selectRow(1);
        // Only row 1 of 4 is selected at this point, so the inversion leaves the other 3.
        contacts->selectedItem(Screen_::Menu::SelectInclude, Screen_::InverseSelection);
        QCOMPARE(contacts->includeTableView()->selectionModel()->selectedRows().size(), 3);
        // A campaign from a selection needs someone to start it; without, nothing happens.
        QList<int> campaigns;
        // Records the size of each selection handed over. A QCOMPARE that fails in here returns
        // from the lambda only, not from the test.
        contacts->setCampaignCreator([&](const Screen_::Contacts& chosen, const ListsListTableModel::Fields& fields) {
            campaigns.append(int(chosen.size()));
            QCOMPARE(fields.size(), 2);
        });
        contacts->selectedItem(Screen_::Menu::SelectInclude, Screen_::CreateCampaignSelection);
        contacts->selectedItem(Screen_::Menu::SelectInclude, Screen_::UnselectAll);
        // Nothing is selected any more, so the creator must not be called: the list ends as {3},
        // not {3, 0}.
        contacts->selectedItem(Screen_::Menu::SelectInclude, Screen_::CreateCampaignSelection);
        QCOMPARE(campaigns, QList<int>{3});
    }

    // An export with nothing to export is off and says why, in the menu the button opens:
    // the selected contacts' while none is selected, both while the list is empty.
    void anExportWithNothingToExportIsOffAndSaysWhy()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(4);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        QPushButton* button = contacts->menuButton(Screen_::Menu::ExportInclude);
        QMenu* popup = contacts->menu(Screen_::Menu::ExportInclude);
        QVERIFY(button && popup);
        // Opens the menu as a user would and returns whether the entry can be used, with its
        // tooltip. It captures button and popup by reference, so assigning them again further down
        // makes it work on the second screen.
        const auto offered = [&](int key) {
            QTest::mouseClick(button, Qt::LeftButton);
            // The entry is read with the menu open, since selecting a row between two calls is
            // expected to change the answer.
            const bool shown = QTest::qWaitFor([popup] { return popup->isVisible(); });
            QAction* found = nullptr;
            for (QAction* action : popup->actions())
                found = action->data().toInt() == key ? action : found;
            // Closed again so that the next call finds the menu shut and its click opens it.
            popup->hide();
            // A menu that did not open counts as an entry not offered, even if the action itself
            // is enabled.
            return std::pair{shown && found && found->isEnabled(), found ? found->toolTip() : QString()};
        };
        const QString noSelection = Strings::text(QStringLiteral("UcListContacts_ExportNoSelection"));
        // Contacts are there but none is selected, so the reason given is the missing selection.
        QCOMPARE(offered(Screen_::ExportSelected), std::pair(false, noSelection));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([popup] { return popup->isVisible(); }));
        QVERIFY(!grabScreen(popup, QStringLiteral("contacts_export_menu_none_selected")).isEmpty());
        popup->hide();
        // Exporting everything does not depend on the selection.
        QCOMPARE(offered(Screen_::ExportAll).first, true);
        contacts->includeTableView()->selectRow(1);
        QCOMPARE(offered(Screen_::ExportSelected).first, true);

        const gridtest::StoredList empty = gridtest::makeStoredList(0);
        auto none = screen(empty.repository);
        none->setContacts(empty.fields, empty.contacts);
        button = none->menuButton(Screen_::Menu::ExportInclude);
        popup = none->menu(Screen_::Menu::ExportInclude);
        const QString noContact = Strings::text(QStringLiteral("UcListContacts_ExportNoContact"));
        // On an empty list the missing contacts are the reason given, ahead of the missing
        // selection, and both entries share it.
        QCOMPARE(offered(Screen_::ExportSelected), std::pair(false, noContact));
        QCOMPARE(offered(Screen_::ExportAll), std::pair(false, noContact));
    }

    void emptyListShowsThePanel()
    {
        const auto list = liststest::makeList(QStringLiteral("Empty"), 0, {}, {});
        auto repository = std::make_shared<ListRepository>(list->getID(), liststest::kAccount);
        auto contacts = screen(repository);
        contacts->setListMetadata(list);
        contacts->setContacts({}, {});
        // isVisible, unlike isVisibleTo, also needs the screen and its window to be shown.
        QVERIFY(contacts->noContactView()->isVisible());
        QCOMPARE(contacts->panelTitle()->text(), QStringLiteral("No contact"));
        QTest::qWait(50);
        contacts->grab().save(QStringLiteral("contacts_screen_empty.png"));

        // Behind the lock screen the panel stays hidden.
        bool locked = true;
        // The second handler reads locked by reference at each call, so changing the variable is
        // enough to lock or unlock.
        contacts->setLockScreenHandlers([](bool) {}, [&] { return locked; });
        contacts->updateSwitchTableViewButton();
        // The list is still empty here, so the lock alone hides the panel.
        QVERIFY(!contacts->noContactView()->isVisible());
        locked = false;
        // The lock is off now, so the contact just added is what keeps the panel hidden.
        contacts->includeModel()->addContacts({gridtest::contact(QStringLiteral("a"), QStringLiteral("b.example"))});
        contacts->updateSwitchTableViewButton();
        QVERIFY(!contacts->noContactView()->isVisible());
    }

    // A filter that matches nothing: no panel, the filtered title, and the list still
    // counts every contact it holds.
    void filteredViewKeepsTheHeldCount()
    {
        const auto list = liststest::makeList(QStringLiteral("Shop"), 6);
        auto repository = std::make_shared<ListRepository>(list->getID(), liststest::kAccount);
        const auto fields = repository->allContactFields();
        ListsListTableModel::Contacts rows;
        // The rows are read back from the stored list, one entity per dictionary, so the screen
        // starts from what the database holds.
        repository->enumerateContactUsingDictionaryBlock(
            [&](const QVariantMap& row) { rows.append(std::make_shared<ListContactEntity>(row)); });
        auto contacts = screen(repository);
        contacts->setListMetadata(list);
        contacts->setContacts(fields, rows);
        contacts->updateCriterions(
            {gridtest::criterion(fields.at(0)->ID().toString(), 1, QStringLiteral("nowhere"), 0)});
        // The title changes once the filter has ended, which makes it the signal that the checks
        // below can be made.
        QTRY_COMPARE_WITH_TIMEOUT(contacts->panelTitle()->text(),
                                  QStringLiteral("No contact matches, out of 6 contacts"), 30000);
        QVERIFY(contacts->isCriterions());
        // No rows are shown, yet the list is not empty, so the empty-list panel must stay away.
        QVERIFY(!contacts->noContactView()->isVisible());
        // The filter changes what is shown, not what the list holds, so its own count stays at 6.
        QCOMPARE(list->Count(), 6);
        // Empty criteria switch the filter off, and the title goes back to the plain count without
        // "out of".
        contacts->updateCriterions({});
        QTRY_COMPARE_WITH_TIMEOUT(contacts->panelTitle()->text(), QStringLiteral("6 contacts"), 30000);
        QVERIFY(!contacts->isCriterions());
        QTest::qWait(50);
        contacts->grab().save(QStringLiteral("contacts_screen.png"));
    }

    // A filter that hides the selected contact takes its selection with it: the count of
    // selected contacts says so.
    void aFilterThatHidesTheSelectionEmptiesItsCount()
    {
        const auto list = liststest::makeList(QStringLiteral("Shop"), 6);
        auto repository = std::make_shared<ListRepository>(list->getID(), liststest::kAccount);
        const auto fields = repository->allContactFields();
        ListsListTableModel::Contacts rows;
        repository->enumerateContactUsingDictionaryBlock(
            [&](const QVariantMap& row) { rows.append(std::make_shared<ListContactEntity>(row)); });
        auto contacts = screen(repository);
        contacts->setListMetadata(list);
        contacts->setContacts(fields, rows);
        QTableView* grid = contacts->includeTableView();
        grid->selectRow(0);
        // The title counts the selected row before the filter, so the later 0 comes from the
        // filter and not from a selection that never took.
        QCOMPARE(contacts->menuButton(Screen_::Menu::SelectInclude)->text(), ListsListCounts::selectionTitle(true, 1));
        contacts->updateCriterions(
            {gridtest::criterion(fields.at(0)->ID().toString(), 1, QStringLiteral("nowhere"), 0)});
        QTRY_COMPARE_WITH_TIMEOUT(contacts->panelTitle()->text(),
                                  QStringLiteral("No contact matches, out of 6 contacts"), 30000);
        // The title has already changed, so the rows are gone and the selection model must have
        // dropped them.
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 0);
        QCOMPARE(contacts->menuButton(Screen_::Menu::SelectInclude)->text(), ListsListCounts::selectionTitle(true, 0));
    }

    // The search waits for the typing to pause: keystrokes restart the wait, one search runs.
    void searchWaitsForThePause()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(20);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        QSignalSpy answered(contacts.get(), &Screen_::researchFinished);
        QCOMPARE(contacts->searchTimer()->interval(), Screen_::SearchDelayMs);
        // Checked against the constant and against its value, so that changing the delay has to be
        // done knowingly here too.
        QCOMPARE(contacts->searchTimer()->interval(), 1000);
        // Three changes with no event loop in between, as in fast typing: the timer must still be
        // running after the last and nothing may have been answered.
        contacts->searchField()->setText(QStringLiteral("u"));
        contacts->searchField()->setText(QStringLiteral("us"));
        contacts->searchField()->setText(QStringLiteral("user1"));
        QVERIFY(contacts->searchTimer()->isActive());
        QCOMPARE(answered.size(), 0);
        // One answer for three changes; a timer left over from an earlier text would add another.
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 30000);
        // The signal's first argument says whether a match was found.
        QVERIFY(answered.first().first().toBool());
        // The text searched for is the last one typed, not the one that started the wait.
        QCOMPARE(contacts->includeModel()->research(), QStringLiteral("user1"));
        QTest::qWait(50);
        contacts->grab().save(QStringLiteral("contacts_search_view.png"));
    }

    // The steps to the previous and next match take a click only with a text to find.
    void theSearchStepsWaitForAText()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(3);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        const auto steps = [&contacts] {
            // Both buttons are looked up by object name, so those names have to stay as they are.
            return std::pair{
                contacts->findChild<QPushButton*>(QStringLiteral("listContactsPreviousResearch"))->isEnabled(),
                contacts->findChild<QPushButton*>(QStringLiteral("listContactsNextResearch"))->isEnabled()};
        };
        QCOMPARE(steps(), std::pair(false, false));
        contacts->searchField()->setText(QStringLiteral("user1"));
        // Read straight after the text is set: the buttons follow the field itself and do not wait
        // for the search's pause.
        QCOMPARE(steps(), std::pair(true, true));
        contacts->searchField()->clear();
        QCOMPARE(steps(), std::pair(false, false));
    }

    // The search crosses to the other grid: a text found only among the excluded
    // contacts opens their grid; the next step past the last match there comes back to
    // the first match of the included contacts.
    void searchCrossesToTheOtherGrid()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(0);
        auto contacts = screen(list.repository);
        // Held in memory only, over a stored list without contacts. The two identical "ann" are
        // what the analysis separates: the include grid keeps "ann" and "bob", the exclude grid
        // gets the other "ann".
        contacts->setContacts(list.fields, {gridtest::contact(QStringLiteral("ann"), QStringLiteral("shop.example")),
                                            gridtest::contact(QStringLiteral("ann"), QStringLiteral("shop.example")),
                                            gridtest::contact(QStringLiteral("bob"), QStringLiteral("shop.example"))});
        contacts->analyseDuplicates(true, false, false);
        QTRY_VERIFY_WITH_TIMEOUT(contacts->showExcludeGrid(), 30000);
        // Setting contacts aside makes the exclude grid reachable without opening it.
        QCOMPARE(contacts->currentTableView(), contacts->includeTableView());
        // Never cleared, so the sizes awaited below go from 1 to 5: each search or step must give
        // exactly one answer.
        QSignalSpy answered(contacts.get(), &Screen_::researchFinished);

        // "bob" is included only; "ann" is in both grids. Start in the excluded grid.
        contacts->openExcludeTableView();
        contacts->searchField()->setText(QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 30000);
        QVERIFY(answered.last().first().toBool());
        // The match lies in the other grid, so the screen has to switch to it without being told
        // to.
        QCOMPARE(contacts->currentTableView(), contacts->includeTableView());
        QCOMPARE(contacts->includeModel()->research(), QStringLiteral("bob"));

        contacts->searchField()->setText(QStringLiteral("ann"));
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 2, 30000);
        // Both grids hold an "ann"; the search begins in the grid that is open, so its match wins.
        QCOMPARE(contacts->currentTableView(), contacts->includeTableView());
        // The single included match: the next one is the excluded grid's.
        contacts->researchNext();
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 3, 30000);
        QVERIFY(answered.last().first().toBool());
        // The include grid has no second "ann", so the step goes on in the exclude grid and not
        // back to the first match.
        QCOMPARE(contacts->currentTableView(), contacts->excludeTableView());
        // And back again, since nothing follows there.
        contacts->researchNext();
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 4, 30000);
        QCOMPARE(contacts->currentTableView(), contacts->includeTableView());
        // A text in neither grid finds nothing and leaves the grid where it is.
        contacts->searchField()->setText(QStringLiteral("zed"));
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 5, 30000);
        // The answer still comes, with false, once both grids have been gone through.
        QVERIFY(!answered.last().first().toBool());
        QCOMPARE(contacts->currentTableView(), contacts->includeTableView());
    }

    // The analysis offered after an import moves the rejected contacts to the exclude
    // grid, which becomes reachable; they go from the list at the next save.
    void analysisMovesRejectedContactsAside()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(0);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, {gridtest::contact(QStringLiteral("ann"), QStringLiteral("shop.example")),
                                            gridtest::contact(QStringLiteral("ann"), QStringLiteral("shop.example")),
                                            gridtest::contact(QStringLiteral("bob"), QStringLiteral("shop.example"))});
        QVERIFY(!contacts->showExcludeGrid());
        contacts->analyseDuplicates(true, false, false);
        QTRY_VERIFY_WITH_TIMEOUT(contacts->showExcludeGrid(), 30000);
        // Three contacts become 2 and 1: the analysis keeps one of the two "ann" and moves the
        // other.
        QCOMPARE(contacts->includeModel()->countContacts(), 2);
        QCOMPARE(contacts->excludeModel()->countContacts(), 1);
        // The moved contact is also queued in the include model, which is how the next save knows
        // to delete it.
        QCOMPARE(contacts->includeModel()->contactsToRemove().size(), 1);
        QVERIFY(contacts->excludeButton()->isVisibleTo(contacts.get()));
        QCOMPARE(contacts->excludeButton()->text(), QStringLiteral("1 excluded contact"));
        // Once emptied, the exclude grid closes again.
        contacts->openExcludeTableView();
        // Asked for while a contact is still excluded, so it must leave the exclude grid open; the
        // same call closes it once the grid is empty.
        contacts->removeExcludeTableView();
        QCOMPARE(contacts->currentTableView(), contacts->excludeTableView());
        contacts->excludeModel()->clear();
        contacts->removeExcludeTableView();
        QCOMPARE(contacts->currentTableView(), contacts->includeTableView());
        QVERIFY(!contacts->excludeButton()->isVisibleTo(contacts.get()));
    }

    // The reset empties the list's database of contacts and fields at once, and the
    // contacts shown go at the next save.
    void resetRemovesContactsFieldsAndTables()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(5);
        // Declared before the screen, whose callback keeps a reference to it, so that it is
        // destroyed after the screen.
        QStringList told;
        // Built here and not through screen(), so that popins are recorded by their caption and
        // not displayed.
        auto contacts = std::make_unique<Screen_>(
            list.repository,
            [&told](const std::shared_ptr<PopinContentController>& popin) {
                if (auto* choice = dynamic_cast<ChoicePopinController*>(popin.get()))
                    told.append(choice->caption());
            },
            m_window.get());
        contacts->resize(900, 500);
        contacts->show();
        contacts->setContacts(list.fields, list.contacts);
        contacts->excludeModel()->addContacts({gridtest::contact(QStringLiteral("x"), QStringLiteral("y.example"))});
        contacts->excludeModel()->clear();
        // From an event, as the confirmation's click; a second reset meanwhile is refused, and told.
        QVERIFY(runInAnEvent([&contacts] {
            // The second call comes in the same event, before the first reset can have finished,
            // which is the case to be refused.
            contacts->cleanTables();
            contacts->cleanTables();
        }));
        // Exactly one message: the first reset runs without a popin of this kind, and the second
        // gets the busy one.
        QCOMPARE(told, QStringList{Strings::text(QStringLiteral("UcListContacts_ResetBusy"))});
        // The reset goes on after the event, and waiting here keeps the event loop running until
        // it ends.
        QVERIFY(QTest::qWaitFor([&contacts] { return !contacts->isResetting(); }, 20000));
        QCOMPARE(contacts->includeModel()->countContacts(), 0);
        QCOMPARE(contacts->excludeModel()->countContacts(), 0);
        // The 5 contacts that were shown are queued for the next save, although the database is
        // already empty of them.
        QCOMPARE(contacts->includeModel()->contactsToRemove().size(), 5);
        // Both models must drop their field columns, since the fields no longer exist in the list.
        QVERIFY(contacts->includeModel()->contactFields().isEmpty());
        QVERIFY(contacts->excludeModel()->contactFields().isEmpty());
        QVERIFY(list.repository->allContactFields().isEmpty());
        QCOMPARE(list.repository->countContacts(), 0);
        QVERIFY(!contacts->showExcludeGrid());
        // With the contacts gone and no filter on, the screen is back to the empty-list panel.
        QVERIFY(contacts->noContactView()->isVisible());
    }
};

QTEST_MAIN(tst_ContactsToolbars)
#include "tst_ContactsToolbars.moc"
