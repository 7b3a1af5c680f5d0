// Entries imported into a blacklist's grid from a file, pasted text and a MariaDB table
// (replacing or completing the rows shown), and exported to a CSV file.
#include "BlacklistsTestSupport.h"
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "MariaDbServer.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "core/TaskNotification.h"
#include "import/DatabaseClientsModule.h"
#include "import/clients/ClientConnections.h"
#include "lists/CSVExport.h"
#include "ui/blacklists/BlacklistEntriesImport.h"
#include "ui/blacklists/BlacklistEntriesScreenModel.h"
#include "ui/blacklists/BlacklistsUnsubscriberAndComplaintViewController.h"
#include "ui/import/ImportDBPopinController.h"
#include "ui/import/ImportPopinRequests.h"
#include "ui/lists/ChoiceAddMoreContactPopinController.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace blacklisttest;
using Screen_ = BlacklistsUnsubscriberAndComplaintViewController;
using Outcome = BlacklistEntriesImport::Outcome;

namespace {

// The file is flushed and closed as it goes out of scope, so an import started afterwards finds
// the whole content. QVERIFY returns from this helper alone: the calling test is marked as failed
// but runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives whole addresses, local part and domain joined by "@", in the grid's order and with
// capitals kept, so one comparison checks order, spelling and number of rows.
QStringList localParts(const BlacklistEntriesGridModel& grid)
{
    QStringList parts;
    for (const auto& entry : grid.entries())
        parts << entry->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString() + u'@' +
                     entry->objectForKeyedSubscript(QStringLiteral("Domain")).toString();
    return parts;
}

// A notice of the task area as the import drives it.
class RecordedNotice : public TaskNotification
{
public:
    void setName(const QString& text) override { name = text; }
    void didBegin() override {}
    void didProgress(float) override {}
    // Set whatever the success flag says: the tests ask whether the notice was ended, not how.
    void didEndSuccessfully(bool) override { ended = true; }
    void isProgressEnabled(bool) override {}
    void setKind(int) override {}
    // Holds the last value received, so a notice kept at first and released later reads as not
    // kept.
    void setKeptUntilClosed(bool keep) override { kept = keep; }
    QString name;
    bool ended = false;
    bool kept = false;
};

} // namespace

// Each test opens a screen on the default blacklist inside its own temporary home, starts an
// import or an export through the screen, and reads the result from the grids, the signals and
// what the fake navigator recorded. Qt Test runs init() and cleanup() around each test and each
// data row, so no rows or popins pass from one to the next.
class tst_BlacklistImportExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<AccountContext> m_context;
    // Handed to the screen dereferenced, not shared, so it has to outlive the screen. The tests
    // hold screens in locals, which end before cleanup() resets this.
    std::unique_ptr<FakeNavigator> m_navigator;

    QString path(const QString& name) const { return m_home->path() + u'/' + name; }

    // Returns a screen whose rows have been loaded, or null when that takes over 20 seconds, so
    // callers check the pointer first. Rows a test wants to see at opening have to be in the store
    // before this call.
    std::shared_ptr<Screen_> open()
    {
        auto model = std::make_shared<BlacklistEntriesScreenModel>(m_context, defaultBlacklist());
        auto screen = std::make_shared<Screen_>(*m_navigator, m_context, model);
        // Replaces the opening of files by a record in m_opened, so that an export launches
        // nothing on the desktop and the tests can tell which files would have opened.
        screen->setFileOpener([this](const QString& opened) { m_opened << opened; });
        screen->view()->resize(1100, 560);
        screen->view()->show();
        screen->viewWillAppear();
        if (!waitUntil([&] { return model->isLoaded(); }, 20000))
            return nullptr;
        return screen;
    }
    // Runs the import and waits for its end; the replace-or-complete popin, when the grid
    // has rows, is answered with `answer`.
    static std::optional<Outcome> import(Screen_& screen, const std::function<void()>& start,
                                         const std::function<void(ChoiceAddMoreContactPopinController*)>& answer = {})
    {
        // Stays empty when the import ends without reporting, as after a cancelled choice, when
        // the expected popin does not appear, or when the wait runs out. An import that ran but
        // read nothing differs: it gives an outcome whose `read` is false.
        std::optional<Outcome> outcome;
        // Connected before start(), so that an import ending inside that call is caught too.
        const auto connection = QObject::connect(screen.entriesImport(), &BlacklistEntriesImport::importEnded,
                                                 [&](const Outcome& ended) { outcome = ended; });
        start();
        // The choice has to be on show as soon as start() returns, since it is looked up without
        // waiting. A test that expects no question passes no answer.
        if (answer) {
            if (!screen.entriesImport()->choicePopin())
                return std::nullopt;
            answer(screen.entriesImport()->choicePopin());
        }
        // Two ways out: an outcome came, or the import stopped running without one. Without the
        // second, a cancelled choice would sit out the full 30 seconds.
        waitUntil([&] { return outcome.has_value() || !screen.entriesImport()->isRunning(); }, 30000);
        // One more turn of the event loop lets what is still queued arrive while the lambda is
        // connected.
        QCoreApplication::processEvents();
        // The lambda writes to a local of this call, while the screen lives on and may import
        // again, so the connection must not survive the return.
        QObject::disconnect(connection);
        return outcome;
    }

    QStringList m_opened;

private slots:
    // The program loads the database clients' module; this test links them in.
    void initTestCase() { DatabaseClientsModule::setOpener(&clientconnections::open); }
    // The home comes first because it redirects HOME, and what follows may look up folders under
    // it.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_context = context();
        m_navigator = std::make_unique<FakeNavigator>();
        m_opened.clear();
    }
    // Undone in the reverse order of init(): the home goes last, as its destructor restores HOME
    // and removes the folder that the other objects may still use.
    void cleanup()
    {
        // Repeated here because a failed check returns from the test at once and would skip the
        // reset at its end, leaving French texts for the tests that follow.
        Strings::setLanguage(QStringLiteral("en"));
        m_navigator.reset();
        m_context.reset();
        m_home.reset();
    }

    // Duplicates, capitals, bare domains and lines that are no address: exact rows, the
    // skipped lines counted; an empty grid is filled without asking.
    void aFileGivesExactRows()
    {
        auto screen = open();
        QVERIFY(screen);
        writeFile(path(QStringLiteral("entries.csv")), "email;name\n"
                                                       "Ann@Example.com;Ann\n"
                                                       "ann@example.com;lower\n"
                                                       "Ann@Example.com;again\n"
                                                       "example.org;bare domain\n"
                                                       "not an address;x\n"
                                                       "\n"
                                                       "bob@example.com;Bob\n"
                                                       "\"q;uoted@example.com\";no\n"
                                                       "carl@example.com;\"Carl; Jr\"\n");
        // The grid is still empty, so no answer is passed and the import has to run to its end
        // unasked.
        const auto outcome = import(*screen, [&] { screen->importFileAtPath(path(QStringLiteral("entries.csv"))); });
        QVERIFY(outcome && outcome->read);
        // Nothing was asked: the one popin tells what was left out.
        QCOMPARE(m_navigator->popins.size(), 1);
        QVERIFY(m_navigator->popins.first().get() == screen->entriesImport()->resultPopin());
        BlacklistEntriesGridModel& grid = *screen->model()->unsubscriberTableView();
        QCOMPARE(localParts(grid),
                 (QStringList{QStringLiteral("Ann@Example.com"), QStringLiteral("ann@example.com"),
                              QStringLiteral("bob@example.com"), QStringLiteral("carl@example.com")}));
        QCOMPARE(outcome->counts.added, 4);
        // Checked as a sum, which leaves open how the three are divided between skipped and
        // refused.
        QCOMPARE(outcome->counts.skipped + outcome->refused, 3);
        // Imported rows are marked as new, and their Index runs from 0 without gaps although lines
        // were dropped between them.
        for (int row = 0; row < grid.rowCount(); ++row) {
            QVERIFY(grid.entryAt(row)->newObj);
            QCOMPARE(grid.entryAt(row)->objectForKeyedSubscript(QStringLiteral("Index")).toInt(), row);
        }
        // The lock is looked at in both places, the screen's model and the manager, because an
        // import that released just one would still block later work.
        QVERIFY(!screen->model()->isLock());
        QVERIFY(!BlacklistManager::islockBlacklistMetadataID(defaultBlacklist()->getID()));

        // A file that is neither csv nor txt reads nothing.
        writeFile(path(QStringLiteral("entries.doc")), "x@example.com\n");
        // The grid now holds four rows, so the choice is asked before the file's type matters, and
        // an answer has to be given even though nothing will be read.
        const auto ignored = import(
            *screen, [&] { screen->importFileAtPath(path(QStringLiteral("entries.doc"))); },
            [](ChoiceAddMoreContactPopinController* popin) { popin->actionComplete(); });
        QVERIFY(ignored && !ignored->read);
        QCOMPARE(grid.rowCount(), 4);
    }

    // Replace after the source was read whole: a removed row of an address read again
    // comes back with its identity; a failed read leaves the grid and the store as they
    // were; a cancelled choice leaves nothing locked.
    void replacingKeepsIdentitiesAndAFailedReadChangesNothing()
    {
        const auto blacklist = defaultBlacklist();
        // Seeded before open(), which loads the rows from the store. The assertions below rest on
        // a and b being the two rows on show.
        QVERIFY(seed(blacklist->getID(), {QStringLiteral("a@one.fr"), QStringLiteral("b@one.fr")}, {}));
        auto screen = open();
        QVERIFY(screen);
        BlacklistEntriesGridModel& grid = *screen->model()->unsubscriberTableView();
        QCOMPARE(grid.rowCount(), 2);
        // The stored ID of b, noted now to prove later that the row came back as itself and not as
        // a new row with the same address.
        QString storedB;
        for (const auto& entry : grid.entries()) {
            if (entry->email() == QStringLiteral("b@one.fr"))
                storedB = entry->objectForKeyedSubscript(QStringLiteral("ID")).toString();
        }

        // A file that cannot be read, after choosing replace.
        const auto failed = import(
            *screen, [&] { screen->importFileAtPath(path(QStringLiteral("missing.csv"))); },
            [](ChoiceAddMoreContactPopinController* popin) { popin->actionReplace(); });
        // missing.csv was never written. Replace was chosen, yet both rows stay and none is listed
        // for deletion: choosing it removes nothing until the source has been read.
        QVERIFY(failed && !failed->read);
        QCOMPARE(grid.rowCount(), 2);
        QVERIFY(grid.entriesToDelete().isEmpty());
        // Counted through a repository of its own, so the check is on what is stored and not on
        // what the grid holds.
        QCOMPARE(BlacklistRepository(blacklist->getID(), AccountID).countUnsubscribers(), 2);

        // Cancelled: nothing read, nothing locked.
        writeFile(path(QStringLiteral("new.txt")), "B@one.fr\nc@one.fr\n");
        const auto cancelled = import(
            *screen, [&] { screen->importFileAtPath(path(QStringLiteral("new.txt"))); },
            [](ChoiceAddMoreContactPopinController* popin) { popin->actionCancel(); });
        // No outcome at all, unlike the failed read above: a cancelled choice ends the run without
        // importEnded.
        QVERIFY(!cancelled);
        QVERIFY(!BlacklistManager::islockBlacklistMetadataID(blacklist->getID()));
        QVERIFY(!screen->model()->isLock());
        QCOMPARE(grid.rowCount(), 2);

        const auto replaced = import(
            *screen, [&] { screen->importFileAtPath(path(QStringLiteral("new.txt"))); },
            [](ChoiceAddMoreContactPopinController* popin) { popin->actionReplace(); });
        // The grid holds a and b, the file B and c. B matches the stored b despite the capital, so
        // b is revived with its old ID and spelling; c is added; a, absent from the file, is left
        // as the one row to delete. Hence one revived, one added and one deleted.
        QVERIFY(replaced && replaced->read && replaced->replaced);
        QCOMPARE(replaced->counts.revived, 1);
        QCOMPARE(replaced->counts.added, 1);
        QCOMPARE(localParts(grid), (QStringList{QStringLiteral("b@one.fr"), QStringLiteral("c@one.fr")}));
        QCOMPARE(grid.entryAt(0)->objectForKeyedSubscript(QStringLiteral("ID")).toString(), storedB);
        QVERIFY(!grid.entryAt(0)->isDeleted());
        QCOMPARE(grid.entriesToDelete().size(), 1);
        QCOMPARE(grid.entriesToDelete().first()->email(), QStringLiteral("a@one.fr"));
        QVERIFY(grid.entriesToDelete().first()->isDeleted());
    }

    // Completing appends after the rows shown; pasted text goes through the paste popin.
    void pastedTextCompletesTheGridShown()
    {
        auto screen = open();
        QVERIFY(screen);
        // The import goes to the table on show, so the switch has to come before it; the
        // unsubscribers' grid is checked to be empty afterwards.
        screen->actionChangeTableView(screen->showComplaintsButton());
        screen->copyPasteRecipients();
        QCOMPARE(m_navigator->opened.size(), 1);
        QCOMPARE(m_navigator->opened.first().first, Navigator::Destination::PasteContacts);
        // The navigator recorded the request instead of opening a popin, so the test plays the
        // popin's part by calling didOk itself. The cast throws if the request is of another type.
        const auto request = std::any_cast<PasteContactsRequest>(m_navigator->opened.first().second);
        const auto outcome = import(*screen, [&] { request.didOk(QStringLiteral("x@y.fr;z@y.fr\nnot one;w@y.fr")); });
        QVERIFY(outcome && outcome->read);
        QCOMPARE(localParts(*screen->model()->complaintTableView()),
                 (QStringList{QStringLiteral("x@y.fr"), QStringLiteral("z@y.fr"), QStringLiteral("w@y.fr")}));
        QCOMPARE(screen->model()->unsubscriberTableView()->rowCount(), 0);
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("blacklist_import_pasted")).isEmpty());

        // Into rows: the choice is asked first.
        const auto completed = import(
            *screen, [&] { screen->addImportedEmails({QStringLiteral("v@y.fr")}); },
            [](ChoiceAddMoreContactPopinController* popin) {
                // A QVERIFY that fails in here returns from the lambda alone, so the choice would
                // stay unanswered and import() would go on waiting.
                popin->view()->resize(520, 260);
                QVERIFY(!grabScreen(popin->view(), QStringLiteral("blacklist_import_replace_or_complete")).isEmpty());
                popin->actionComplete();
            });
        QVERIFY(completed && !completed->replaced);
        // Three rows pasted and one completed make four, the new one at index 3, after the rows
        // already there.
        QCOMPARE(screen->model()->complaintTableView()->rowCount(), 4);
        QCOMPARE(screen->model()->complaintTableView()->entryAt(3)->email(), QStringLiteral("v@y.fr"));
    }

    // Pasted entries with a stray quote: the other lines are entries, and the outcome
    // tells every line (with an address, refused with the line its quote ran to, blank).
    void pastedTextAccountsForEveryLine()
    {
        std::shared_ptr<RecordedNotice> notice;
        // The factory hands the import a notice and keeps a share of it in the local, so that its
        // state can be read once the import is over.
        m_context->taskNotifications = [&notice] { return notice = std::make_shared<RecordedNotice>(); };
        auto screen = open();
        QVERIFY(screen);
        screen->copyPasteRecipients();
        QCOMPARE(m_navigator->opened.size(), 1);
        const auto request = std::any_cast<PasteContactsRequest>(m_navigator->opened.first().second);
        const auto outcome = import(
            *screen, [&] { request.didOk(QStringLiteral("a@y.fr\n\"b@y.fr\nc@y.fr\n\"d@y.fr\n\nEve <e@y.fr>")); });
        QVERIFY(outcome && outcome->read);
        QCOMPARE(localParts(*screen->model()->unsubscriberTableView()),
                 (QStringList{QStringLiteral("a@y.fr"), QStringLiteral("c@y.fr"), QStringLiteral("e@y.fr")}));
        // Each line falls in exactly one group: 3 written, 2 refused and 1 blank make 6.
        QCOMPARE(outcome->lines.lines, 6);
        QCOMPARE(outcome->lines.written, 3);
        QCOMPARE(outcome->lines.refused, 2);
        QCOMPARE(outcome->lines.blank, 1);
        QVERIFY(outcome->lines.accountsForEveryLine());
        QCOMPARE(outcome->lines.refusals.value(0).lastLine, 4);
        // The lines refused are told in a popin the person closes, not in a notice that
        // would hang over the screen's tabs until closed.
        m_context->taskNotifications = {};
        QVERIFY(notice && notice->ended);
        QVERIFY(!notice->kept);
        QVERIFY(screen->entriesImport()->resultPopin());
        // The whole text is compared, so a change of wording or of a single count fails here. The
        // two refusals differ: one quote closes badly, the other does not close.
        QCOMPARE(screen->entriesImport()->resultPopin()->caption(),
                 QStringLiteral("Lines read: 6 \u2014 with an address: 3, refused: 2, blank: 1. Addresses found on "
                                "them: 3 \u2014 imported: 3, set aside: 0 (repeated in the source, or not valid). "
                                "Refused: line 2 (a quote opened on this line runs to line 4 and closes into no "
                                "well-formed record); line 4 (a quote opened on this line does not close, up to line "
                                "6)."));
    }

    // What an import tells adds up: every line read is with an address, refused or
    // blank, and every address found on them imported or set aside, in both languages.
    void theResultOfAnImportAddsUp_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("told");
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringLiteral("Lines read: 9 \u2014 with an address: 7, refused: 1, blank: 1. "
                                              "Addresses found on them: 7 \u2014 imported: 5, set aside: 2 (repeated "
                                              "in the source, or not valid). Refused: line 8 (no valid address).");
        // The no-break spaces before the colons belong to the expected text; plain spaces would
        // not match.
        QTest::newRow("fr") << QStringLiteral("fr")
                            << QStringLiteral(
                                   "Lignes lues\u00a0: 9 \u2014 avec une adresse\u00a0: 7, refus\u00e9es\u00a0: 1, "
                                   "vides\u00a0: 1. Adresses trouv\u00e9es sur ces lignes\u00a0: 7 \u2014 "
                                   "import\u00e9es\u00a0: 5, \u00e9cart\u00e9es\u00a0: 2 (r\u00e9p\u00e9t\u00e9es "
                                   "dans la source, ou non valides). Refus\u00e9es\u00a0: ligne 8 (aucune adresse "
                                   "valide).");
    }
    void theResultOfAnImportAddsUp()
    {
        QFETCH(QString, language);
        QFETCH(QString, told);
        // Set before the screen is opened, so that texts fetched while it is built are in this
        // language as well as the result.
        Strings::setLanguage(language);
        QList<std::shared_ptr<RecordedNotice>> notices;
        // A list, not a single notice, so that however many the import asks for are all checked
        // below.
        m_context->taskNotifications = [&notices] {
            notices.append(std::make_shared<RecordedNotice>());
            return notices.last();
        };
        auto screen = open();
        QVERIFY(screen);
        screen->actionChangeTableView(screen->showComplaintsButton());
        screen->copyPasteRecipients();
        QCOMPARE(m_navigator->opened.size(), 1);
        const auto request = std::any_cast<PasteContactsRequest>(m_navigator->opened.first().second);
        const auto outcome = import(*screen, [&] {
            request.didOk(QStringLiteral("a@y.fr\na@y.fr\nb@y.fr\n\nb@y.fr\nc@y.fr\nd@y.fr\nnot an address\ne@y.fr"));
        });
        QVERIFY(outcome && outcome->read);
        QCOMPARE(screen->model()->complaintTableView()->rowCount(), 5);
        const auto result = screen->entriesImport()->resultPopin();
        QVERIFY(result);
        QCOMPARE(result->caption(), told);
        // The factory refers to the local list, while the context lives on until cleanup(), so it
        // is taken off before the list goes.
        m_context->taskNotifications = {};
        for (const auto& notice : std::as_const(notices))
            QVERIFY(!notice->kept);
        // Read at the smallest window the program serves; closed, it leaves the tabs free.
        QWidget window;
        window.resize(1024, 768);
        // A widget given a new parent is hidden; showing the window below brings this view back
        // with it.
        screen->view()->setParent(&window);
        screen->view()->setGeometry(0, 0, 1024, 768);
        window.show();
        result->view()->setParent(&window);
        // Sized before it is placed, because the position comes from the width: a popin 520 wide
        // would start at (1024 - 520) / 2 = 252.
        result->view()->adjustSize();
        result->view()->move((1024 - result->view()->width()) / 2, 200);
        // Added to a window already on show, so it stays hidden until shown itself.
        result->view()->show();
        QVERIFY(!grabScreen(&window, QStringLiteral("blacklist_import_result_") + language).isEmpty());
        // The window is destroyed before the screen, being declared after it, and deletes the
        // children it still has. Both views are taken out first, so that their controllers are not
        // left with deleted widgets.
        result->view()->setParent(nullptr);
        screen->view()->setParent(nullptr);
        Strings::setLanguage(QStringLiteral("en"));
    }

    // The export writes the header and one line per row (a cell holding ";" quoted),
    // opens only a file written whole, and reports a place it cannot write to.
    void theExportMatchesItsGoldenFile()
    {
        const auto blacklist = defaultBlacklist();
        BlacklistRepository store(blacklist->getID(), AccountID);
        // One campaign name holds a semicolon and the other is missing, which gives the file both
        // a quoted cell and an empty one.
        QVERIFY(store.insertOrReplaceUnsubscribers(
            {entry<BlacklistUnsubscriberEntity>(QStringLiteral("ann@one.fr"), day(4, 8),
                                                QStringLiteral("Spring; sale")),
             entry<BlacklistUnsubscriberEntity>(QStringLiteral("bob@one.fr"), day(5, 22))}));
        auto screen = open();
        QVERIFY(screen);
        // One spy serves both exports, so each result is read from its last signal. wait() counts
        // signals that arrive while it waits, so the export has to end from the event loop and not
        // inside the call.
        QSignalSpy ended(screen.get(), &Screen_::exportEnded);
        const QString written = path(QStringLiteral("out.csv"));
        screen->exportRecipientsToPath(screen->model()->unsubscriberTableView()->entries(), written);
        QVERIFY(ended.wait(30000));
        QCOMPARE(ended.last().at(0).toBool(), true);
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Times are stored in UTC and written in the account's zone, Europe/Paris, an hour ahead
        // in early March: 08:30 becomes 09:30 and 22:30 becomes 23:30. Dates read month first. The
        // row without a campaign ends in a bare comma, and no line end follows the last row.
        const QByteArray golden = Strings::text(QStringLiteral("UcBlacklistEntries_EmailOrDomain")).toUtf8() + ',' +
                                  Strings::text(QStringLiteral("UcBlacklistEntries_LatestInsertionDate")).toUtf8() +
                                  ',' + Strings::text(QStringLiteral("UcBlacklistEntries_CampaignName")).toUtf8() +
                                  "\nann@one.fr,03/04/2026 09:30,\"Spring; sale\"\nbob@one.fr,03/05/2026 23:30,";
        QCOMPARE(file.readAll(), golden);
        QCOMPARE(m_opened, QStringList{written});

        // The folders in this path do not exist and nothing here creates them, so the file cannot
        // be opened for writing.
        const QString nowhere = path(QStringLiteral("no/such/folder/out.csv"));
        screen->exportRecipientsToPath(screen->model()->unsubscriberTableView()->entries(), nowhere);
        QVERIFY(ended.wait(30000));
        QCOMPARE(ended.last().at(0).toBool(), false);
        // Still the first file alone: the failed export asked for nothing to be opened.
        QCOMPARE(m_opened, QStringList{written});
        QVERIFY(!QFile::exists(nowhere));
    }

    // The database road against a real MariaDB server: one table, imported at once.
    void aMariaDbTableImports()
    {
        MariaDbServer server;
        // A server that does not start fails the test with its own error text as the message.
        QVERIFY2(server.start(), qPrintable(server.error()));
        // Of four rows, two are expected: 'nothing' is no address, and the last repeats the first.
        // The capitals of the second are kept.
        QVERIFY2(server.execute({QStringLiteral("CREATE TABLE Optouts (id INT, address VARCHAR(100))"),
                                 QStringLiteral("INSERT INTO Optouts VALUES (1, 'one@db.fr'), (2, 'Two@DB.fr'),"
                                                " (3, 'nothing'), (4, 'one@db.fr')")}),
                 qPrintable(server.error()));
        auto screen = open();
        QVERIFY(screen);
        std::optional<Outcome> outcome;
        // Connected by hand, not through import(), because the connection details have to be typed
        // between the start and the end.
        QObject::connect(screen->entriesImport(), &BlacklistEntriesImport::importEnded,
                         [&](const Outcome& ended) { outcome = ended; });
        screen->importFromDatabase();
        // A borrowed pointer: the navigator's list keeps the popin alive while the test types into
        // it.
        ImportDBPopinController* popin = nullptr;
        for (const auto& shown : m_navigator->popins) {
            if (auto* found = dynamic_cast<ImportDBPopinController*>(shown.get()))
                popin = found;
        }
        QVERIFY(popin);
        popin->view();
        // Server and port go into one field as host:port; the port is asked of the running server,
        // not fixed here.
        QTest::keyClicks(popin->serverNameField(), QStringLiteral("localhost:%1").arg(server.port()));
        QTest::keyClicks(popin->dbNameField(), MariaDbServer::Database);
        QTest::keyClicks(popin->loginField(), MariaDbServer::User);
        QTest::keyClicks(popin->passwordField(), MariaDbServer::Password);
        QTest::mouseClick(popin->okButton(), Qt::LeftButton);
        // Runs the event loop while it waits, which the import needs in order to report its end.
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 60000);
        QVERIFY(outcome->read);
        QCOMPARE(localParts(*screen->model()->unsubscriberTableView()),
                 (QStringList{QStringLiteral("one@db.fr"), QStringLiteral("Two@DB.fr")}));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output has
// to be included after it for the program to link.
QTEST_MAIN(tst_BlacklistImportExport)
#include "tst_BlacklistImportExport.moc"
