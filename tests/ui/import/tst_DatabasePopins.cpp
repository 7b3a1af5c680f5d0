// The database connection and table choice popins and the road between them.
#include "FakeNavigator.h"
#include "MariaDbServer.h"
#include "ScreenGrab.h"
#include "core/Dispatch.h"
#include "core/Strings.h"
#include "import/DatabaseClientsModule.h"
#include "import/RememberedDatabaseConnections.h"
#include "import/clients/ClientConnections.h"
#include "storage/MainLocal.h"
#include "ui/import/ChoiceTableDBPopinController.h"
#include "ui/import/DatabaseImportFlow.h"
#include "ui/import/ImportDBPopinController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

namespace {

// Shows the popins it is asked to, and keeps them.
class ShowingNavigator : public FakeNavigator
{
public:
    // The base call records the popin in the list that last() reads; display() then really shows
    // it, so tests can click its buttons and measure its views.
    void showPopin(const std::shared_ptr<PopinContentController>& popin) override
    {
        FakeNavigator::showPopin(popin);
        PopinManager::instance().display(popin);
    }
    // Looks only at the newest popin and gives null when the list is empty or when that popin is
    // of another type. Tests can therefore poll it: last<ChoicePopinController>() stays null while
    // the connection form is the newest, and turns non-null when the message arrives.
    template <typename T> std::shared_ptr<T> last() const
    {
        return popins.isEmpty() ? nullptr : std::dynamic_pointer_cast<T>(popins.last());
    }
};

// A connection that knows only table names. table() always gives null, so tests using it can go as
// far as choosing a name but cannot read rows.
class ListedConnection : public DatabaseConnection
{
public:
    explicit ListedConnection(QStringList names)
        : m_names(std::move(names))
    {
    }
    std::optional<QStringList> tables(Error*) override { return m_names; }
    std::unique_ptr<DatabaseTable> table(const QString&, Error*) override { return nullptr; }

private:
    QStringList m_names;
};

// The names are captured by value because the connector can run on another thread, after the
// caller's list is gone. Each call makes a new connection, so one connector serves several
// attempts.
DatabaseConnector listing(const QStringList& names)
{
    return [names](ImportDBParameters&, Error*) { return std::make_unique<ListedConnection>(names); };
}

// A connector that always fails: it fills the error and returns a null connection. It writes
// through the error pointer without testing it, so the caller must pass one.
DatabaseConnector refusing(const QString& text)
{
    return [text](ImportDBParameters&, Error* error) {
        *error = Error::withDescription(QStringLiteral("MySQL"), 1045, text);
        return std::unique_ptr<DatabaseConnection>();
    };
}

} // namespace

// Tests come in two kinds. Some open one popin with a request and watch its callbacks; the others
// call databaseimportflow::start() and follow the popins through m_navigator, since each step of
// the road shows up there as the newest popin. Connectors stand in for a database except where a
// test leaves the connector unset.
class tst_DatabasePopins : public QObject
{
    Q_OBJECT

private slots:
    // The program loads the database clients' module; this test links them in.
    void initTestCase() { DatabaseClientsModule::setOpener(&clientconnections::open); }
    void init();
    void cleanup();
    void formFillsFromTypedOrRememberedValues();
    void aFailureShowsTheErrorAndReopensThePopinFilled();
    void missingClientsAreToldToThePerson_data();
    void missingClientsAreToldToThePerson();
    void tablesAreChosenOrTakenAtOnce();
    void aCancelledAttemptIsIgnored();
    void aChosenTableIsRememberedForTheNextImport();
    void connectsToARealServer();

private:
    std::unique_ptr<QWidget> m_window;
    // A plain member, so it is the same object for every test; init() and cleanup() both empty its
    // list to keep one test's popins out of the next.
    ShowingNavigator m_navigator;
};

void tst_DatabasePopins::init()
{
    Strings::setLanguage(QStringLiteral("en"));
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 640);
    auto* content = new QWidget(m_window.get());
    content->setGeometry(0, 0, 900, 640);
    m_window->show();
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
    m_navigator.popins.clear();
    // The content widget belongs to the window of this test, so the pointer must be renewed each
    // time.
    m_navigator.content = content;
}

void tst_DatabasePopins::cleanup()
{
    // Popins are closed while the hooks and the window still exist; only then are the references
    // dropped, the hooks cleared and the window destroyed. The list also holds popins that a test
    // has already answered, so close() can reach one a second time.
    for (const auto& popin : m_navigator.popins)
        popin->close();
    m_navigator.popins.clear();
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
}

void tst_DatabasePopins::formFillsFromTypedOrRememberedValues()
{
    ImportDBParameters mysql;
    mysql.serverName = QStringLiteral("db.example.org");
    mysql.authentification = QStringLiteral("shop");
    mysql.user = QStringLiteral("ann");
    mysql.password = QStringLiteral("pw1");
    ImportDBParameters sqlServer;
    sqlServer.driver = ImportDBParameters::SQLServer;
    sqlServer.serverName = QStringLiteral("mssql");
    ImportDBPopinRequest request;
    // Remembered values are kept per driver, so each server kind has its own record to fill the
    // form from.
    request.remembered = {{ImportDBParameters::MySQL, mysql}, {ImportDBParameters::SQLServer, sqlServer}};
    auto popin = ImportDBPopinController::open(m_navigator, request);
    QCOMPARE(popin->serverNameField()->text(), QStringLiteral("db.example.org"));
    QCOMPARE(popin->passwordField()->text(), QStringLiteral("pw1"));
    QCOMPARE(popin->passwordField()->echoMode(), QLineEdit::Password);
    // Switching to SQL Server: its record fills what it has; an empty user keeps the field.
    popin->serverKind()->setCurrentIndex(1);
    // QComboBox sends activated() only for a choice made by the person, not for setCurrentIndex(),
    // so the signal is sent by hand to imitate one.
    emit popin->serverKind()->activated(1);
    QCOMPARE(popin->serverNameField()->text(), QStringLiteral("mssql"));
    // The SQL Server record has no user, so "ann" from the MySQL record stays in the field, while
    // the server name, which the record does have, is replaced.
    QCOMPARE(popin->loginField()->text(), QStringLiteral("ann"));
    popin->actionCancel();

    // Typed values win over the record, even for the fields they leave empty.
    request.defaults.driver = ImportDBParameters::SQLServer;
    request.defaults.serverName = QStringLiteral("typed-host");
    auto again = ImportDBPopinController::open(m_navigator, request);
    QCOMPARE(again->serverKind()->currentIndex(), 1);
    QCOMPARE(again->serverNameField()->text(), QStringLiteral("typed-host"));
    // "ann" and "pw1" belong to the MySQL record and must not appear in a form opened for SQL
    // Server with a typed host.
    QCOMPARE(again->loginField()->text(), QString());
    QCOMPARE(again->passwordField()->text(), QString());
    again->actionCancel();
}

void tst_DatabasePopins::aFailureShowsTheErrorAndReopensThePopinFilled()
{
    // An unusual text, so finding it anywhere in a message or a map can only mean that the
    // password got there.
    const QString typedPassword = QStringLiteral("Typed-Secret-7");
    // The popin alone: the failure carries no password.
    QVariantMap failure;
    ImportDBPopinRequest request;
    request.connector = refusing(QStringLiteral("Access denied for user 'ann'"));
    // The lambda writes to a local of this test by reference, so the test has to stay in this
    // scope until the attempt has answered, which the wait below ensures on success.
    request.didFail = [&](const QVariantMap& map, const ImportDBParameters&) { failure = map; };
    auto popin = ImportDBPopinController::open(m_navigator, request);
    popin->serverNameField()->setText(QStringLiteral("LocalHost"));
    popin->passwordField()->setText(typedPassword);
    popin->actionOk();
    // The answer is posted to the main thread, so the wait must keep the event loop running, as
    // QTRY does. The 30 seconds are an upper limit, not a delay.
    QTRY_VERIFY_WITH_TIMEOUT(!failure.isEmpty(), 30'000);
    // Checking the key is not enough, as the password could also sit inside another entry such as
    // the error text; the loop below looks through every value.
    QVERIFY(!failure.contains(QStringLiteral("PASSWORD")));
    for (const QVariant& value : std::as_const(failure))
        QVERIFY(!value.toString().contains(typedPassword));
    QCOMPARE(failure.value(QStringLiteral("ERROR")).toString(), QStringLiteral("Access denied for user 'ann'"));

    // Through the road: the message, then the popin again with what was typed.
    DatabaseImportRequest road;
    // From here the same refusal goes through the whole road, with no callbacks set: what the
    // person would see is read from the navigator.
    road.connector = refusing(QStringLiteral("Access denied for user 'ann'"));
    databaseimportflow::start(m_navigator, road);
    auto first = m_navigator.last<ImportDBPopinController>();
    QVERIFY(first);
    first->serverNameField()->setText(QStringLiteral("127.0.0.1:1"));
    first->dbNameField()->setText(QStringLiteral("shop"));
    first->loginField()->setText(QStringLiteral("ann"));
    first->passwordField()->setText(typedPassword);
    QTest::mouseClick(first->okButton(), Qt::LeftButton);
    // The message becomes the newest popin once the attempt has failed, so this wait also covers
    // the background work.
    QTRY_VERIFY_WITH_TIMEOUT(m_navigator.last<ChoicePopinController>(), 30'000);
    auto message = m_navigator.last<ChoicePopinController>();
    QVERIFY(message->caption().contains(QStringLiteral("\"Access denied for user 'ann'\"")));
    QVERIFY(!message->caption().contains(typedPassword));
    grabScreen(m_window.get(), QStringLiteral("db_import_failure"));
    // The form comes back within this click, which is why the next line reads it without waiting.
    message->okButt()->click();
    auto reopened = m_navigator.last<ImportDBPopinController>();
    // It must be a different object from the first form; otherwise the field checks below would
    // only find the texts still standing in the old one.
    QVERIFY(reopened && reopened != first);
    QCOMPARE(reopened->serverNameField()->text(), QStringLiteral("127.0.0.1:1"));
    QCOMPARE(reopened->dbNameField()->text(), QStringLiteral("shop"));
    QCOMPARE(reopened->loginField()->text(), QStringLiteral("ann"));
    // The typed password returns to its field, although the caption of the message between the two
    // forms was not allowed to contain it.
    QCOMPARE(reopened->passwordField()->text(), typedPassword);
    grabScreen(m_window.get(), QStringLiteral("db_connection_popin"));
}

// Qt Test calls the function with the _data suffix first, then runs the test of the same name once
// per row, with init() and cleanup() around each.
void tst_DatabasePopins::missingClientsAreToldToThePerson_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("fr") << QStringLiteral("fr");
}

// The database clients' module cannot be loaded: the connection's failure says so, in a
// message that fits the smallest window.
void tst_DatabasePopins::missingClientsAreToldToThePerson()
{
    QFETCH(QString, language);
    Strings::setLanguage(language);
    // init() makes a smaller window; this test needs 1024 by 768, the size that the message has to
    // fit. The content widget has no layout to follow the window, so it is resized separately.
    m_window->resize(1024, 768);
    m_navigator.content->setGeometry(0, 0, 1024, 768);
    // Both settings are needed. Without the first, the opener linked in by initTestCase() would
    // still be there; the second points the loading at a file that does not exist.
    DatabaseClientsModule::setOpener(nullptr);
    DatabaseClientsModule::setPath(QStringLiteral("/nonexistent/tarvonel-dbclients.so"));
    DatabaseImportRequest road; // the real connection road
    databaseimportflow::start(m_navigator, road);
    auto popin = m_navigator.last<ImportDBPopinController>();
    QVERIFY(popin);
    popin->serverNameField()->setText(QStringLiteral("127.0.0.1:1"));
    QTest::mouseClick(popin->okButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_navigator.last<ChoicePopinController>(), 30'000);
    auto message = m_navigator.last<ChoicePopinController>();
    // The expected text is looked up in the language of the row, so the same check serves English
    // and French.
    QVERIFY(message->caption().contains(Strings::text(QStringLiteral("UcImportDB_ClientsMissing"))));
    // What has to fit is the host view around the popin when there is one, otherwise the popin's
    // own view.
    QWidget* shownView = message->hostView() ? message->hostView() : message->view();
    QTRY_VERIFY(shownView->isVisible());
    // Both rectangles are converted to global coordinates, since the view's own position is
    // relative to its parent and could not be compared with the window's.
    const QRect shown(shownView->mapToGlobal(QPoint()), shownView->size());
    const QRect window(m_window->mapToGlobal(QPoint()), m_window->size());
    // contains() demands the whole rectangle, not an overlap. On failure the printed text gives
    // position and size, such as "10,20 300x200".
    QVERIFY2(
        window.contains(shown),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    grabScreen(m_window.get(), QStringLiteral("db_import_clients_missing_") + language);
    // The path and the opener are static and outlast this test, so the ones the other tests rely
    // on are put back.
    DatabaseClientsModule::setPath({});
    DatabaseClientsModule::setOpener(&clientconnections::open);
}

void tst_DatabasePopins::tablesAreChosenOrTakenAtOnce()
{
    // All the stages below append to this one list, so the later checks count on what the earlier
    // ones left in it.
    QStringList chosen;
    DatabaseImportRequest road;
    road.didChooseTable = [&](const std::shared_ptr<DatabaseConnection>& connection, const QString& table,
                              const ImportDBParameters& parameters) {
        QVERIFY(connection);
        // The table name and serverDB are joined to check both at once. For the table "Only" the
        // result is "Only|only": the name arrives as listed, while the parameters carry it in
        // lower case.
        chosen.append(table + QLatin1Char('|') + parameters.serverDB);
    };

    // One table: no choice to make.
    road.connector = listing({QStringLiteral("Only")});
    databaseimportflow::start(m_navigator, road);
    m_navigator.last<ImportDBPopinController>()->actionOk();
    // The road goes from the form straight to didChooseTable here; the test never answers a choice
    // popin.
    QTRY_COMPARE_WITH_TIMEOUT(chosen, QStringList{QStringLiteral("Only|only")}, 30'000);

    // Several: the popin lists them in order; cancelling tells nobody.
    road.connector = listing({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("a`b")});
    databaseimportflow::start(m_navigator, road);
    m_navigator.last<ImportDBPopinController>()->actionOk();
    QTRY_VERIFY_WITH_TIMEOUT(m_navigator.last<ChoiceTableDBPopinController>(), 30'000);
    auto choice = m_navigator.last<ChoiceTableDBPopinController>();
    QCOMPARE(choice->tableMenu()->count(), 3);
    QCOMPARE(choice->tableMenu()->currentIndex(), 0);
    grabScreen(m_window.get(), QStringLiteral("db_table_choice_popin"));
    choice->actionCancel();
    // Still the single entry from the first stage: the cancelled choice added nothing.
    QCOMPARE(chosen.size(), 1);

    // The table chosen last time is preselected whatever its capitals; the opener gets
    // the name as listed.
    ChoiceTableDBPopinRequest request;
    request.choices = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
    request.serverDB = QStringLiteral("beta");
    request.didChoose = [&](const QString& table) { chosen.append(table); };
    auto preselected = ChoiceTableDBPopinController::open(m_navigator, request);
    // "beta" matches "Beta" at index 1. Index 0 would be the result if the capitals mattered, as
    // the last check of this test shows.
    QCOMPARE(preselected->tableMenu()->currentIndex(), 1);
    QTest::mouseClick(preselected->importButton(), Qt::LeftButton);
    QCOMPARE(chosen.last(), QStringLiteral("Beta"));
    request.serverDB = QStringLiteral("gone");
    // A remembered table that is no longer listed falls back to the first entry, so the menu is
    // never left without a selection here.
    QCOMPARE(ChoiceTableDBPopinController::open(m_navigator, request)->tableMenu()->currentIndex(), 0);
}

void tst_DatabasePopins::aCancelledAttemptIsIgnored()
{
    // Shared with the connector by value, so a worker still waiting on it keeps it alive even if
    // the test returns early on a failed check.
    auto release = std::make_shared<QSemaphore>();
    int answers = 0;
    ImportDBPopinRequest request;
    request.connector = [release](ImportDBParameters&, Error*) -> std::unique_ptr<DatabaseConnection> {
        // Holds the attempt open until the test releases it, so the checks on the connecting state
        // cannot lose a race against a quick answer.
        release->acquire();
        return std::make_unique<ListedConnection>(QStringList{QStringLiteral("t")});
    };
    request.didOk = [&](const auto&, const auto&) { ++answers; };
    // Success and failure raise the same counter, because after a cancel either one would be
    // wrong.
    request.didFail = [&](const auto&, const auto&) { ++answers; };
    int cancels = 0;
    request.didCancel = [&] { ++cancels; };
    auto popin = ImportDBPopinController::open(m_navigator, request);
    popin->actionOk();
    QVERIFY(popin->isConnecting());
    // The button is disabled during an attempt, but the next call goes to actionOk() directly, so
    // the action has to refuse by itself.
    QVERIFY(!popin->okButton()->isEnabled());
    popin->actionOk(); // no second attempt while one runs
    popin->actionCancel();
    QCOMPARE(cancels, 1);
    // Two permits for one expected attempt: had the second actionOk() started another, it would
    // also get through and be counted, instead of hanging until the pool wait runs out.
    release->release(2);
    // The attempt ends off the main thread and posts its answer: let it arrive.
    QVERIFY(backgroundPool()->waitForDone(30'000));
    // Without this the posted answer would still be in the queue, and the zero below would hold
    // even if the popin failed to ignore it.
    QCoreApplication::processEvents();
    QCOMPARE(answers, 0);
}

void tst_DatabasePopins::aChosenTableIsRememberedForTheNextImport()
{
    // The same request is used for both imports. The store it holds is what carries the connection
    // and the table from the first to the second.
    DatabaseImportRequest road;
    road.rememberedConnections =
        std::make_shared<RememberedDatabaseConnections>(std::make_shared<MainLocal>(QStringLiteral("acc")));
    road.connector = listing({QStringLiteral("Customers"), QStringLiteral("Orders")});
    QString chosen;
    road.didChooseTable = [&](const auto&, const QString& table, const ImportDBParameters&) { chosen = table; };
    databaseimportflow::start(m_navigator, road);
    auto popin = m_navigator.last<ImportDBPopinController>();
    popin->serverNameField()->setText(QStringLiteral("db.example.org"));
    popin->loginField()->setText(QStringLiteral("ann"));
    popin->passwordField()->setText(QStringLiteral("pw1"));
    popin->actionOk();
    QTRY_VERIFY_WITH_TIMEOUT(m_navigator.last<ChoiceTableDBPopinController>(), 30'000);
    auto choice = m_navigator.last<ChoiceTableDBPopinController>();
    // Picks the second table on purpose: the first is selected by default, so remembering it would
    // prove nothing.
    choice->tableMenu()->setCurrentIndex(1);
    choice->actionImport();
    QCOMPARE(chosen, QStringLiteral("Orders"));

    // The next import starts from that connection, its table preselected.
    databaseimportflow::start(m_navigator, road);
    auto again = m_navigator.last<ImportDBPopinController>();
    // A new form, so the values below come from the store and not from fields left filled.
    QVERIFY(again != popin);
    QCOMPARE(again->serverNameField()->text(), QStringLiteral("db.example.org"));
    QCOMPARE(again->loginField()->text(), QStringLiteral("ann"));
    QCOMPARE(again->passwordField()->text(), QStringLiteral("pw1"));
    again->actionOk();
    // Gives null until a choice popin other than the first one is the newest. It is asked anew on
    // each turn of the wait, and stays null while the form is still in front.
    const auto nextChoice = [this, choice] {
        const auto shown = m_navigator.last<ChoiceTableDBPopinController>();
        return shown && shown != choice ? shown : nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(nextChoice(), 30'000);
    // With nothing remembered, the menu would stand on "Customers", its first entry.
    QCOMPARE(nextChoice()->tableMenu()->currentText(), QStringLiteral("Orders"));
}

void tst_DatabasePopins::connectsToARealServer()
{
    // Declared first, so it is destroyed after the other locals of this test and keeps running
    // while they use the connection.
    MariaDbServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    QVERIFY2(server.execute({QStringLiteral("CREATE TABLE Customers (email VARCHAR(100))"),
                             QStringLiteral("CREATE TABLE orders (n INT)")}),
             qPrintable(server.error()));
    QString chosen;
    DatabaseImportRequest road;
    // No connector is set, so the attempt goes through the opener that initTestCase() linked in
    // and reaches the server started above.
    road.didChooseTable = [&](const auto&, const QString& table, const ImportDBParameters&) { chosen = table; };
    databaseimportflow::start(m_navigator, road);
    auto popin = m_navigator.last<ImportDBPopinController>();
    // The port has no field of its own: it is typed into the server name after a colon.
    // keyClicks() sends real key events, so the text passes through the field as a person's typing
    // would.
    QTest::keyClicks(popin->serverNameField(), QStringLiteral("localhost:%1").arg(server.port()));
    QTest::keyClicks(popin->dbNameField(), MariaDbServer::Database);
    QTest::keyClicks(popin->loginField(), MariaDbServer::User);
    QTest::keyClicks(popin->passwordField(), MariaDbServer::Password);
    QTest::mouseClick(popin->okButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_navigator.last<ChoiceTableDBPopinController>(), 60'000);
    auto choice = m_navigator.last<ChoiceTableDBPopinController>();
    // Exactly the two tables created above, so nothing else from the server may appear in the
    // menu.
    QCOMPARE(choice->tableMenu()->count(), 2);
    QCOMPARE(choice->tableMenu()->itemText(0), QStringLiteral("Customers"));
    choice->tableMenu()->setCurrentIndex(1);
    choice->actionImport();
    // The name comes back with its own small initial, beside "Customers" with a capital: it is
    // handed over as listed.
    QCOMPARE(chosen, QStringLiteral("orders"));
}

QTEST_MAIN(tst_DatabasePopins)
#include "tst_DatabasePopins.moc"
