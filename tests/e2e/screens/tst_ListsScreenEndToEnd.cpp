// The lists section against the real service: the events road's list change reloads
// the shown lists, and a sign-out while a large list is being saved waits for the save,
// which leaves the list whole for the next sign-in.
#include "EventLoopWait.h"
#include "ScreenGrab.h"
#include "ServiceAccount.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "events/EventsGlobal.h"
#include "events/EventsManager.h"
#include "lists/ListEntities.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "session/AccountContext.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "statistics/ActivityGlobalRepository.h"
#include "ui/lists/ListsListControllerViewController.h"
#include "ui/lists/ListsSessionScreens.h"
#include "ui/lists/ListsTableModel.h"
#include "ui/lists/ListsViewController.h"
#include "ui/lists/OpenedListModel.h"
#include "ui/shell/MainWindowSessionShell.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

// Runs the lists screens in a real window against one service process kept for the whole run, with
// a new window and shell for each test. A test signs in through openShop, whose hook writes a list
// to local storage before the license is opened, then opens the lists section and works on the
// screen the session provides. One test follows a change announced by the service until it reaches
// the table; the other edits a large list, signs out at once and reads the stored result in a
// second session. The cleanup signs out a session that is still open before the window goes away.
class tst_ListsScreenEndToEnd : public QObject
{
    Q_OBJECT

    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    // Built from m_serviceData's path, so the folder must be declared first; it also outlives the
    // service object at destruction.
    ServiceProcess m_service{m_serviceData.path()};
    // Replaced by init before each test and released by cleanup after the sign-out.
    std::unique_ptr<TarvonelWindowController> m_window;

    // The shop account opened in a window whose session has the lists screens.
    std::shared_ptr<StoreManager> openShop(const std::function<void(const QString& account)>& beforeOpening = {})
    {
        const std::shared_ptr<StoreManager> manager = serviceaccount::signIn(ServiceProcess::WaitMs);
        if (!manager)
            return nullptr;
        const auto license = serviceaccount::shopLicense(*manager);
        if (!license)
            return nullptr;
        // Runs once the account is known but before its session opens, so a list written here is
        // already on disk when the session starts. The second sign-in of the large save test
        // passes no hook and finds what the first session left.
        if (beforeOpening)
            beforeOpening(license->account->uid);
        if (!manager->loginToLicense(license))
            return nullptr;
        // The context comes from an opened session, so this has to follow loginToLicense.
        m_window->setAccountContext(AccountContext::fromOpenedSession(manager));
        return manager;
    }
    std::shared_ptr<ListsViewController> listsScreen()
    {
        // Gives null when no session is open or its screens are of another type. The section's
        // factory then returns no screens instead of failing.
        const auto screens = std::dynamic_pointer_cast<ListsSessionScreens>(Session::screens());
        return screens ? screens->listsScreen(*m_window, m_window->accountContext()) : nullptr;
    }
    void signOut(const std::shared_ptr<StoreManager>& manager)
    {
        // The counter is shared with both callbacks, so one arriving after the wait has given up
        // still has something valid to increment.
        auto ends = std::make_shared<std::atomic<int>>(0);
        manager->logoutWithSuccess([ends] { ++*ends; }, [ends] { ++*ends; });
        // Four times the usual wait, because a sign-out may first have to let a large save finish.
        // A failure here only leaves this helper; the calling test goes on.
        QVERIFY(waitUntil([&] { return *ends > 0; }, ServiceProcess::WaitMs * 4));
    }
    // Turns the asynchronous call into a blocking one by running the event loop until either
    // callback fires. An error or a reply that isn't a JSON object gives an empty object, so
    // callers read their default values from it.
    QJsonObject post(const QString& path, const QJsonObject& body)
    {
        const APIHttpClient client(APIClient::serviceBaseURL());
        QJsonObject answer;
        bool done = false;
        client.postPath(
            path, body,
            [&](const APIOperation&, const QByteArray& reply) {
                answer = QJsonDocument::fromJson(reply).object();
                done = true;
            },
            [&](const APIOperation&, const Error&) { done = true; });
        waitUntil([&] { return done; }, ServiceProcess::WaitMs);
        return answer;
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY(SettingsManager::paths().has_value());
        QVERIFY(m_service.start());
        AccountSessionBuilder::install();
    }
    void init()
    {
        m_window = std::make_unique<TarvonelWindowController>();
        m_window->window()->resize(1100, 720);
        auto shell = std::make_shared<MainWindowSessionShell>(m_window.get());
        // These are the screens that listsScreen later looks for in the session, so the factory
        // has to be in place before a test signs in.
        shell->setScreensFactory([](const auto&) { return std::make_shared<ListsSessionScreens>(); });
        Session::setShell(shell);
        // The screen is looked up when the section asks for it, not here, where no session is open
        // yet.
        m_window->setSectionScreens(Navigator::Lists, [this](Navigator&, const auto&) {
            const auto lists = listsScreen();
            return lists ? TarvonelWindowController::Screens{lists} : TarvonelWindowController::Screens();
        });
        m_window->centerOnScreenAndSetVisible();
    }
    void cleanup()
    {
        // Also covers a test that stopped halfway on a failed check and left its session open.
        if (const std::shared_ptr<StoreManager> manager = Session::storeManager())
            signOut(manager);
        // The shell holds a plain pointer to the window, so it is detached before the window is
        // destroyed.
        Session::setShell(nullptr);
        m_window.reset();
    }

    void aListChangedByTheEventsRoadIsShownAgain()
    {
        QString listID;
        const auto manager = openShop([&](const QString& account) {
            const auto list = ListMetadata::createWithAccountID(account);
            list->setDisplayName(QStringLiteral("Newsletter"));
            list->saveToMetadata();
            listID = list->getID();
            ListRepository(listID, account).countContacts();
        });
        QVERIFY(manager);
        const QString account = m_window->accountContext()->accountID;
        QVERIFY(m_window->openSection(Navigator::Lists));
        const auto lists = listsScreen();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->currentViewController(), std::static_pointer_cast<Screen>(lists), 20000);
        // The lists are read on a worker.
        QTRY_VERIFY_WITH_TIMEOUT(lists->model()->rowOfList(listID) >= 0, 20000);
        const int row = lists->model()->rowOfList(listID);
        QCOMPARE(lists->model()->data(lists->model()->index(row, ListsTableModel::ContactsColumn)).toString(),
                 QStringLiteral("0"));

        // The list is known to the events road; the service announces a contact added.
        const auto events = manager->eventsManager();
        QVERIFY(events && events->eventsGlobal());
        // Ties the service's identifier "srv-list" to the local list. The change posted below
        // names only "srv-list", so this row is what leads it to listID.
        QVERIFY(events->eventsGlobal()->repository()->insertItemsBulk(
            {{{"ItemID", "srv-list"}, {"ParentID", listID}, {"ServerID", "srv-list"}, {"Type", 4}}}));
        QVERIFY(events->eventsGlobal()->saveData());
        // Once the events websocket is open, the service announces a contact added.
        const QString user = manager->store().login.uid;
        // Each retry posts an empty batch of events, which carries no change, until the service
        // reports one delivery. A failed post reads as 0 and is tried again.
        QTRY_VERIFY_WITH_TIMEOUT(post(QStringLiteral("standin/events"), {{"UserID", user}, {"Events", QJsonArray()}})
                                         .value("Delivered")
                                         .toInt() == 1,
                                 30000);
        const QJsonArray insert{QJsonObject{{"email", "ann@x.fr"}, {"action", "INSERT"}}};
        // The default of -1 keeps a missing or failed answer from passing as the expected code 0.
        QCOMPARE(post(QStringLiteral("standin/events/changes"),
                      {{"AccountID", account}, {"Changes", QJsonObject{{"srv-list", insert}}}})
                     .value("Code")
                     .toInt(-1),
                 0);
        // The row is looked up again on each try, since a reload may move the list within the
        // table.
        QTRY_COMPARE_WITH_TIMEOUT(
            lists->model()
                ->data(lists->model()->index(lists->model()->rowOfList(listID), ListsTableModel::ContactsColumn))
                .toString(),
            QStringLiteral("1"), 60000);
    }

    void aSignOutDuringALargeSaveWaitsForIt()
    {
        QString listID;
        QString account;
        const auto manager = openShop([&](const QString& owner) {
            account = owner;
            const auto list = ListMetadata::createWithAccountID(owner);
            list->setDisplayName(QStringLiteral("Everyone"));
            listID = list->getID();
            // The database first: the metadata counts only contacts its database holds.
            ListRepository repository(listID, owner);
            ListContactFieldEntity field;
            field.setCaption(QStringLiteral("City"));
            repository.insertContactField(field);
            // The order here fixes the indexes used by the row writer below: 0 for the ID up to 5
            // for the city, whose column is named after the field's own identifier.
            QStringList columns{QStringLiteral("ID"),        QStringLiteral("Index"),  QStringLiteral("State"),
                                QStringLiteral("LocalPart"), QStringLiteral("Domain"), field.ID().toString()};
            qint64 next = 0;
            repository.writeContactRows(
                columns,
                [&](BulkRow& row) {
                    // Returning false ends the writing. Rows c0 to c99999 are produced, and the
                    // call after them finds next at 100000 and stops.
                    if (next >= 100000)
                        return false;
                    row.setText(0, QStringLiteral("c%1").arg(next));
                    row.setInteger(1, next);
                    row.setInteger(2, 0);
                    row.setText(3, QStringLiteral("person%1").arg(next));
                    row.setText(4, QStringLiteral("shop.example"));
                    row.setText(5, QStringLiteral("Lyon"));
                    ++next;
                    return true;
                },
                100000);
            list->setCount(100000);
            list->saveToMetadata();
        });
        QVERIFY(manager);
        QVERIFY(m_window->openSection(Navigator::Lists));
        const auto lists = listsScreen();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->currentViewController(), std::static_pointer_cast<Screen>(lists), 20000);
        lists->goToListViewController(ListManager::getListMetadataWithID(listID, account));
        std::shared_ptr<ListsListControllerViewController> opened;
        // Assigns while polling: the cast stays null as long as another screen is current, and
        // opened keeps the list's screen once it appears.
        QTRY_VERIFY_WITH_TIMEOUT((opened = std::dynamic_pointer_cast<ListsListControllerViewController>(
                                      m_window->currentViewController())) != nullptr,
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(opened->model()->isLoaded(), 60000);
        // Contact values are keyed by the field's identifier, not its caption, so both the edits
        // and the final count use this string.
        const QString city = opened->contactFields().first()->ID().toString();
        // 99 changed cities, 2 new contacts: 101 edits.
        for (int row = 0; row < 99; ++row)
            opened->model()->updateContact(row * 1000, city, QStringLiteral("Paris"));
        for (const char* local : {"new1", "new2"}) {
            opened->model()->addContact({{QStringLiteral("LocalPart"), QString::fromLatin1(local)},
                                         {QStringLiteral("Domain"), QStringLiteral("shop.example")},
                                         {city, QStringLiteral("Nice")}});
        }
        grabScreen(m_window->window(), QStringLiteral("lists_end_to_end_opened"));

        // Back to the lists: the list is queued; the sign-out right after waits for it.
        m_window->popLastViewWithBreadcrumb(true);
        // Accepts a save under way or a list already unlocked, so a save that ends between two
        // polls doesn't make the test time out.
        QTRY_VERIFY_WITH_TIMEOUT(lists->isSavingList() || !ListManager::islockListMetadataID(listID), 20000);
        signOut(manager);
        QVERIFY(!ListManager::islockListMetadataID(listID));

        const auto again = openShop();
        QVERIFY(again);
        // Reads the list's database directly, so the counts come from what was stored and not from
        // a screen's memory.
        ListRepository stored(listID, account);
        QCOMPARE(stored.countContacts(), 100002);
        int paris = 0;
        int nice = 0;
        stored.enumerateContactUsingDictionaryBlock([&](const QVariantMap& row) {
            // Each comparison adds 1 or 0. Every original contact began with "Lyon", so the other
            // two cities can come only from the edits.
            paris += row.value(city).toString() == QLatin1String("Paris");
            nice += row.value(city).toString() == QLatin1String("Nice");
        });
        // The edited rows were 0, 1000 and so on up to 98000, all within the 100000 loaded
        // contacts and none touched twice.
        QCOMPARE(paris, 99);
        QCOMPARE(nice, 2);
        // The metadata keeps its own count, which must have followed the database from 100000 to
        // 100002.
        QCOMPARE(ListManager::getListMetadataWithID(listID, account)->Count(), 100002);
    }
};

QTEST_MAIN(tst_ListsScreenEndToEnd)
#include "tst_ListsScreenEndToEnd.moc"
