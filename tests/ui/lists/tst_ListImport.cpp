// Contacts imported into an opened list: straight into an empty list, or, into a list
// that holds something, in place of it or beside it through the column mapping; and
// what a failed or refused source leaves (the list as it was).
#include "ContactsGridFixture.h"
#include "FakeDatabaseTable.h"
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "import/CSVImport.h"
#include "import/DatabaseConnection.h"
#include "import/ListContactsImport.h"
#include "import/ListDatabaseReader.h"
#include "lists/ListEntities.h"
#include "ui/import/CopyPasteContactsPopinController.h"
#include "ui/import/MappingColumnFieldsPopinController.h"
#include "ui/lists/ChoiceAddMoreContactPopinController.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/lists/ManagerAnalyseListPopinController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

using Screen_ = ListsListViewController;
using listimport::MappedColumn;

namespace {

// Reads the addresses back through the repository, so a test sees what was stored and not what the
// screen shows. They are sorted, so expected lists must be written in alphabetical order and say
// nothing of the order of storage.
QStringList storedAddresses(ListRepository& repository)
{
    QStringList found;
    repository.enumerateContactUsingDictionaryBlock(
        [&](const QVariantMap& row) { found.append(ListContactEntity(row).email()); });
    found.sort();
    return found;
}

// Keeps the order of the fields, unlike storedAddresses(), so comparing the result also checks the
// order in which the fields stand.
QStringList captions(const QList<std::shared_ptr<ListContactFieldEntity>>& fields)
{
    QStringList found;
    for (const auto& field : fields)
        found.append(field->Caption());
    return found;
}

// Wraps pasted text as a reader for a test that calls listimport::complete() itself, with no
// screen or popin in between.
std::shared_ptr<listimport::Reader> pasted(const QString& text)
{
    auto reader = std::make_shared<CSVImport>();
    reader->setPasteContent(text);
    return listimport::readerOf(reader);
}

// One table, handed over as the database road hands it.
class OneTableConnection : public DatabaseConnection
{
public:
    // failAfter is handed on to the fake table. The default of -1 serves the table that is read to
    // its end; a test passes a row count to have the reading break part way.
    OneTableConnection(QStringList columns, QList<QStringList> rows, qint64 failAfter = -1)
        : m_columns(std::move(columns))
        , m_rows(std::move(rows))
        , m_failAfter(failAfter)
    {
    }
    std::optional<QStringList> tables(Error*) override { return QStringList{QStringLiteral("Customers")}; }
    // Builds a new fake table at each call, whatever name is asked for. The columns and rows are
    // not moved out of the connection, so it can be asked for a table again.
    std::unique_ptr<DatabaseTable> table(const QString&, Error*) override
    {
        auto table = std::make_unique<FakeDatabaseTable>(m_columns, m_rows);
        // Set while the pointer still has the fake's type: the caller gets a plain DatabaseTable.
        table->failAfter = m_failAfter;
        return table;
    }

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
    qint64 m_failAfter;
};

// Builds one entry of a mapping. Kind::Email and Kind::Skip need no more than the kind; a field
// also takes its id, its caption and whether it is to be created.
MappedColumn column(MappedColumn::Kind kind, const QString& id = {}, const QString& caption = {}, bool isNew = false)
{
    MappedColumn made;
    made.kind = kind;
    made.id = id;
    made.caption = caption;
    made.isNew = isNew;
    return made;
}

} // namespace

// Lets a QVariant carry the mapping, which is how QFETCH hands a data row's values to the test.
// The macro has to stand at global scope, outside the unnamed namespace, and ahead of the test
// that uses the type.
Q_DECLARE_METATYPE(QList<MappedColumn>)

class tst_ListImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    // Outlives the screens, which are local to the test functions and so are gone before cleanup()
    // drops the window they were given.
    std::unique_ptr<QWidget> m_window;
    // The popins the screen asked to show, oldest first. The shared pointers keep a popin readable
    // after it closes, so being in this list does not mean being open.
    QList<std::shared_ptr<PopinContentController>> m_shown;

    // Builds the screen under test with a display callback that records a popin before showing it.
    // That record is how last() finds it; a popin a test displays by itself does not appear there.
    std::unique_ptr<Screen_> screen(const std::shared_ptr<ListRepository>& repository)
    {
        auto made = std::make_unique<Screen_>(
            repository,
            [this](const std::shared_ptr<PopinContentController>& popin) {
                // Recorded before display() runs, so the popin is already in the list for whatever
                // happens while it is being shown.
                m_shown.append(popin);
                PopinManager::instance().display(popin);
            },
            m_window.get());
        made->resize(900, 500);
        made->show();
        return made;
    }
    // Looks at the newest popin and no further back: null means that none was shown or that the
    // newest has another type. A negative check with it therefore tells what came last, not what
    // was shown earlier.
    template <typename Popin> std::shared_ptr<Popin> last() const
    {
        return m_shown.isEmpty() ? nullptr : std::dynamic_pointer_cast<Popin>(m_shown.last());
    }
    // Stores a list without fields or contacts, then opens a second repository on its id, so the
    // test starts from what is stored. With nothing to replace or complete, an import into it goes
    // ahead without the choice popin.
    static std::shared_ptr<ListRepository> emptyList()
    {
        const auto list = liststest::makeList(QStringLiteral("Empty"), 0, {}, {});
        return std::make_shared<ListRepository>(list->getID(), liststest::kAccount);
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so rows of one
    // test do not share a home, a window or recorded popins.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        // The language is global to the process and several tests switch it to French; without
        // this reset the English texts expected later would depend on the order of the tests.
        Strings::setLanguage(QStringLiteral("en"));
        m_shown.clear();
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 600);
        // The widget the popins are shown in, a child of the window and deleted with it. The hook
        // below keeps a bare pointer to it, so the hook must go before the window does.
        auto* content = new QWidget(m_window.get());
        content->setGeometry(0, 0, 900, 600);
        m_window->show();
        PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
    }
    void cleanup()
    {
        // The order matters. The hooks go first because one of them returns a widget owned by the
        // window; the recorded popins are released while the window still exists; the temporary
        // home goes last.
        PopinManager::instance().setMainWindowHooks({});
        m_shown.clear();
        m_window.reset();
        m_home.reset();
    }

    // Pasted text into an empty list: its fields and contacts, without any question.
    void pasteIntoAnEmptyListAsksNothing()
    {
        auto repository = emptyList();
        auto contacts = screen(repository);
        contacts->setContacts({}, {});
        // The spy is set before the import starts, so a signal sent early is counted too. Its
        // first argument tells whether the import succeeded.
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        contacts->selectedItem(Screen_::Menu::Import, Screen_::ImportCopyPaste);
        const auto paste = last<CopyPasteContactsPopinController>();
        QVERIFY(paste);
        // The header names two columns, but the list gains one field: the email column gives the
        // contact's address and City becomes the field.
        paste->pasteText()->setPlainText(QStringLiteral("email,City\nann@shop.example,Paris\nbob@shop.example,Lyon\n"));
        QTest::mouseClick(paste->importButton(), Qt::LeftButton);
        // The import may end after the click has returned, so the signal is awaited, for up to 30
        // seconds, while events go on being handled. The checks below would be too early without
        // this.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(finished.first().first().toBool());
        // The newest popin is not the choice between replacing and completing, and the import has
        // ended without an answer being given.
        QVERIFY(!last<ChoiceAddMoreContactPopinController>());
        QCOMPARE(captions(repository->allContactFields()), QStringList{QStringLiteral("City")});
        // The screen's own model is checked beside the repository: the import has to bring both up
        // to date, and either could be right alone.
        QCOMPARE(contacts->includeModel()->countContacts(), 2);
        QCOMPARE(contacts->includeModel()->contactFields().size(), 1);
        QCOMPARE(storedAddresses(*repository),
                 (QStringList{QStringLiteral("ann@shop.example"), QStringLiteral("bob@shop.example")}));
        QVERIFY(!contacts->isLock());
    }

    // Pasted text with a stray quote: the lines after it are contacts, and the person is
    // told, in their language, the counts and the line refused with the line its quote
    // ran to, before the analysis is offered.
    void aStrayQuoteIsToldWithItsLines()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        auto repository = emptyList();
        auto contacts = screen(repository);
        contacts->setContacts({}, {});
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        contacts->okPastCopyContacts(
            QStringLiteral("ann@shop.example\n\"bob@shop.example\ncid@shop.example\n\ndan@shop.example\n"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(storedAddresses(*repository),
                 (QStringList{QStringLiteral("ann@shop.example"), QStringLiteral("cid@shop.example"),
                              QStringLiteral("dan@shop.example")}));
        const auto result = last<ChoicePopinController>();
        QVERIFY(result);
        QCOMPARE(result->objectName(), QStringLiteral("listImportResultPopin"));
        QCOMPARE(
            result->caption(),
            QStringLiteral("Contacts import\u00e9s\u00a0: 3, lignes refus\u00e9es\u00a0: 1, lignes vides\u00a0: 1. "
                           "Refus\u00e9es\u00a0: ligne 2 (un guillemet ouvert sur cette ligne ne se ferme pas, "
                           "jusqu\u2019\u00e0 la ligne 5)."));
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_import_refused_lines")).isEmpty());
        // Its button goes on to the analysis offer.
        contacts->setAnalysisProposal([] { return true; }, [](bool) {});
        QTest::mouseClick(result->cancelButt(), Qt::LeftButton);
        QTRY_VERIFY(last<ManagerAnalyseListPopinController>());
    }

    // A list with fields but no contact still asks; replace keeps only the source.
    void replaceKeepsOnlyTheSource_data()
    {
        // The number of contacts stored beforehand. With 0 the list still has its fields, which is
        // enough for the screen to ask before importing.
        QTest::addColumn<int>("held");
        QTest::newRow("fields, no contact") << 0;
        QTest::newRow("contacts") << 3;
    }
    void replaceKeepsOnlyTheSource()
    {
        QFETCH(int, held);
        const gridtest::StoredList list = gridtest::makeStoredList(held);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        // The source differs from the list in its separator, its header and its field, so anything
        // left of the old list would show in the checks below.
        contacts->okPastCopyContacts(QStringLiteral("mail;Town\nzoe@new.example;Nice\n"));
        const auto choice = last<ChoiceAddMoreContactPopinController>();
        QVERIFY(choice);
        QVERIFY(choice->obj().has_value());
        // Gives the window a moment to lay out and paint the popin before its picture is taken.
        QTest::qWait(50);
        // One picture is enough, so the row without contacts saves none.
        if (held)
            choice->view()->window()->grab().save(QStringLiteral("add_more_contacts_popin.png"));
        QTest::mouseClick(choice->replaceButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(finished.first().first().toBool());
        // One address and one field are left in store, and the same in the screen's model:
        // replacing removes the old fields as well as the old contacts.
        QCOMPARE(storedAddresses(*list.repository), QStringList{QStringLiteral("zoe@new.example")});
        QCOMPARE(captions(list.repository->allContactFields()), QStringList{QStringLiteral("Town")});
        QCOMPARE(contacts->includeModel()->countContacts(), 1);
        QCOMPARE(captions(contacts->includeModel()->contactFields()), QStringList{QStringLiteral("Town")});
    }

    // Replace reads its source before it empties the list: a source that cannot be read
    // leaves the list whole, and says so.
    void aFailedReadAfterReplaceLeavesTheListWhole()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(4);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        // Taken before the import, so the check afterwards compares the list with itself and needs
        // no knowledge of the addresses the fixture makes.
        const QStringList before = storedAddresses(*list.repository);
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        QTemporaryDir folder;
        // No such file was written in the folder. The choice popin still appears, so the missing
        // file comes to light after Replace is pressed, which is the moment when a list emptied
        // too early would be lost.
        contacts->openFile(folder.filePath(QStringLiteral("gone.csv")));
        const auto choice = last<ChoiceAddMoreContactPopinController>();
        QVERIFY(choice);
        QTest::mouseClick(choice->replaceButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(!finished.first().first().toBool());
        QCOMPARE(storedAddresses(*list.repository), before);
        // The fixture's list has two fields and, here, four contacts. Both counts are checked in
        // store and in the screen's model, since a failed replacement must leave the two in
        // agreement.
        QCOMPARE(list.repository->allContactFields().size(), 2);
        QCOMPARE(contacts->includeModel()->countContacts(), 4);
        QCOMPARE(contacts->includeModel()->contactFields().size(), 2);
        QVERIFY(!contacts->isLock());
        // A popin came after the choice, so the failure was shown to the person and not just
        // signalled.
        QVERIFY(m_shown.last()->view()->objectName() != QLatin1String("ChoiceAddMoreContactPopin"));
    }

    // A file with no contact in it, in French: the failure's reason is French too, and
    // the list stays as it was.
    void aSourceWithoutContactsIsToldInThePersonsLanguage_data()
    {
        // Bytes and not text, so that a row fixes its line endings exactly: the second one mixes
        // bare line feeds with a carriage return and line feed. Blank lines count as an empty
        // source, while a header with nothing under it has its own reason.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reasonKey");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("FailureReason_SourceEmpty");
        QTest::newRow("blank lines") << QByteArray("\n\r\n\n") << QStringLiteral("FailureReason_SourceEmpty");
        QTest::newRow("header only") << QByteArray("email;name;city\n")
                                     << QStringLiteral("FailureReason_SourceNoContact");
    }
    void aSourceWithoutContactsIsToldInThePersonsLanguage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reasonKey);
        Strings::setLanguage(QStringLiteral("fr"));
        const gridtest::StoredList list = gridtest::makeStoredList(2);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        const QStringList before = storedAddresses(*list.repository);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("contacts.csv"));
        QFile file(path);
        // Opened without the Text flag, so no platform rewrites the line endings the row chose.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out what is buffered; the import opens the file by its path and has to
        // find the whole content there.
        file.close();
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        contacts->openFile(path);
        // Replace is pressed if the screen asks. The test is about the failure that follows, and
        // holds whether or not the choice comes first.
        if (const auto choice = last<ChoiceAddMoreContactPopinController>())
            QTest::mouseClick(choice->replaceButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(!finished.first().first().toBool());
        const auto failure = last<ChoicePopinController>();
        QVERIFY(failure);
        QCOMPARE(failure->objectName(), QStringLiteral("listImportFailedPopin"));
        // The expected caption is put together from the string table in the current language, with
        // the reason set inside the general message.
        QCOMPARE(failure->caption(),
                 Strings::text(QStringLiteral("UcListContacts_ImportFailedMessage")).arg(Strings::text(reasonKey)));
        // The comparison above would also hold if the same untranslated text stood on both sides.
        // Looking for the English reason in the caption catches that.
        QVERIFY2(!failure->caption().contains(Strings::text(reasonKey, QStringLiteral("en"))),
                 qPrintable(failure->caption()));
        QCOMPARE(storedAddresses(*list.repository), before);
        // The row's name goes into the picture's name with its spaces turned into underscores, so
        // the rows do not write over each other: "blank lines" gives
        // list_import_no_contact_fr_blank_lines.
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_import_no_contact_fr_%1")
                                                .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')))
                     .isEmpty());
    }

    // A replacement by a file that is not text is refused before the list is touched, and
    // says why; one whose lines would mostly be refused asks, keeps the list unless told
    // to go on, and replaces it when told.
    void aReplaceAsksOrRefusesBeforeTheListIsTouched()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(4);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        const QStringList before = storedAddresses(*list.repository);
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        QTemporaryDir folder;
        // 20 << 10 is 20480 bytes, left unset here because the loop below fills them one by one.
        QByteArray random(20 << 10, Qt::Uninitialized);
        // A fixed seed gives the same bytes at each run, so a failure can be repeated.
        QRandomGenerator generator(20);
        for (char& byte : random)
            byte = char(generator.bounded(256));
        // The name ends in .csv, so the file is not turned away for its extension and the refusal
        // has to come from its content.
        QFile binary(folder.filePath(QStringLiteral("random.csv")));
        QVERIFY(binary.open(QIODevice::WriteOnly));
        binary.write(random);
        binary.close();
        contacts->openFile(binary.fileName());
        auto choice = last<ChoiceAddMoreContactPopinController>();
        QVERIFY(choice);
        QTest::mouseClick(choice->replaceButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(!finished.first().first().toBool());
        QCOMPARE(storedAddresses(*list.repository), before);
        QCOMPARE(contacts->includeModel()->countContacts(), 4);
        QVERIFY(!contacts->isLock());
        const auto refused = last<ChoicePopinController>();
        QVERIFY(refused);
        QCOMPARE(refused->objectName(), QStringLiteral("listImportFailedPopin"));
        QVERIFY(refused->caption().contains(QStringLiteral("The file is not text")));
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_replace_by_a_binary_file")).isEmpty());

        // Three lines of four refused: the person is asked, in their language.
        Strings::setLanguage(QStringLiteral("fr"));
        const QString mostlyRefused = QStringLiteral("mail;Town\nzoe@new.example;Nice\n;Lyon\n;Paris\n;Metz\n");
        // Declining comes first because it must leave the four contacts in place; accepting
        // removes them, and the second round expects the same caption with the same count of 4.
        for (const bool goOn : {false, true}) {
            contacts->okPastCopyContacts(mostlyRefused);
            choice = last<ChoiceAddMoreContactPopinController>();
            QVERIFY(choice);
            QTest::mouseClick(choice->replaceButton(), Qt::LeftButton);
            // The source is read after the click, so the question is awaited. Until it comes, the
            // newest popin is still the choice, which is why the name is checked as well as the
            // type.
            QTRY_VERIFY_WITH_TIMEOUT(last<ChoicePopinController>() &&
                                         last<ChoicePopinController>()->objectName() ==
                                             QLatin1String("listReplaceMostlyRefusedPopin"),
                                     30000);
            const auto ask = last<ChoicePopinController>();
            QCOMPARE(ask->caption(),
                     QStringLiteral("La plupart des lignes de cette source seraient refus\u00e9es\u00a0: 3 sur 4. "
                                    "Contacts de la liste, que le remplacement supprime\u00a0: 4. Contacts qu\u2019il "
                                    "importerait\u00a0: 1. Refus\u00e9es\u00a0: ligne 3 (aucune adresse valide)\u00a0; "
                                    "ligne 4 (aucune adresse valide)\u00a0; ligne 5 (aucune adresse valide)."));
            // The question is still open here: the source has been read and counted, yet nothing
            // in the list has changed.
            QCOMPARE(storedAddresses(*list.repository), before);
            if (!goOn) {
                QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_replace_mostly_refused_fr")).isEmpty());
                QTest::mouseClick(ask->cancelButt(), Qt::LeftButton);
                QTRY_VERIFY(!contacts->isLock());
                QCOMPARE(storedAddresses(*list.repository), before);
                // Declining ends without a signal: the one counted is from the binary file above.
                // In the next round, going on brings the count to 2.
                QCOMPARE(finished.size(), 1);
                continue;
            }
            QTest::mouseClick(ask->okButt(), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
            QVERIFY(finished.last().first().toBool());
            QCOMPARE(storedAddresses(*list.repository), QStringList{QStringLiteral("zoe@new.example")});
        }
        // The same question in English.
        Strings::setLanguage(QStringLiteral("en"));
        // The list now holds the one contact of the replacement just made, so the same source
        // gives the same 3 of 4 but announces 1 contact to be removed, where the French question
        // said 4.
        contacts->okPastCopyContacts(mostlyRefused);
        choice = last<ChoiceAddMoreContactPopinController>();
        QVERIFY(choice);
        QTest::mouseClick(choice->replaceButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(last<ChoicePopinController>() && last<ChoicePopinController>()->objectName() ==
                                                                      QLatin1String("listReplaceMostlyRefusedPopin"),
                                 30000);
        // Just the start is compared: the list of refused lines that follows was checked in full
        // in French.
        QVERIFY(last<ChoicePopinController>()->caption().startsWith(
            QStringLiteral("Most lines of this source would be refused: 3 of 4. Contacts of the list, which the "
                           "replacement removes: 1. Contacts it would import: 1.")));
        // The question is answered and the lock awaited, so the test does not end with an import
        // still waiting for the person.
        QTest::mouseClick(last<ChoicePopinController>()->cancelButt(), Qt::LeftButton);
        QTRY_VERIFY(!contacts->isLock());
    }

    // A database table is offered once the screen has a way to pick one. Into an empty
    // list its columns become fields and its addresses are corrected as the account
    // says; a table that breaks part way through a replacement leaves the list whole.
    void aDatabaseTableImportsLikeAFile()
    {
        auto repository = emptyList();
        auto contacts = screen(repository);
        contacts->setContacts({}, {});
        QMenu* popup = contacts->menu(Screen_::Menu::Import);
        QVERIFY(popup);
        // Finds the entry by the number in its data, so neither its caption nor its place in the
        // menu matters. The cast gives both returns the type QAction*, which the lambda needs to
        // have a single return type.
        const auto databaseEntry = [popup] {
            for (QAction* action : popup->actions())
                if (action->data().toInt() == Screen_::ImportDataBase)
                    return action;
            return static_cast<QAction*>(nullptr);
        };
        // The entry exists but is hidden as long as the screen has no way to choose a table;
        // setting the chooser further down makes it visible.
        QVERIFY(databaseEntry() && !databaseEntry()->isVisible());

        // The chooser below refers to this variable and does not copy it, so giving it another
        // connection, or none, changes what the next trigger hands over. The address stands in the
        // second column here, after the city.
        std::shared_ptr<DatabaseConnection> table = std::make_shared<OneTableConnection>(
            QStringList{QStringLiteral("City"), QStringLiteral("email")},
            QList<QStringList>{{QStringLiteral("Paris"), QStringLiteral("Ann@Shop.exmaple")},
                               {QStringLiteral("Lyon"), QStringLiteral("bob@shop.example")}});
        int cancelled = 0;
        // Plays the person at the connection popin: with a table it hands over a reader, without
        // one it cancels. It answers at once, before trigger() returns.
        contacts->setDatabaseTableChooser([&](auto chosen, auto cancel) {
            if (!table) {
                ++cancelled;
                cancel();
                return;
            }
            chosen(listimport::readerOf(table, QStringLiteral("Customers"), {},
                                        {{QStringLiteral("ann@shop.exmaple"), QStringLiteral("ann@shop.example")}}));
        });
        QVERIFY(databaseEntry()->isVisible());
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        databaseEntry()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(captions(repository->allContactFields()), QStringList{QStringLiteral("City")});
        QCOMPARE(storedAddresses(*repository),
                 (QStringList{QStringLiteral("ann@shop.example"), QStringLiteral("bob@shop.example")}));
        QCOMPARE(contacts->includeModel()->countContacts(), 2);

        // Replacing with a table whose reading breaks: nothing stored changes.
        table = std::make_shared<OneTableConnection>(
            QStringList{QStringLiteral("email")},
            QList<QStringList>{{QStringLiteral("carl@shop.example")}, {QStringLiteral("dan@shop.example")}}, 1);
        databaseEntry()->trigger();
        const auto choice = last<ChoiceAddMoreContactPopinController>();
        QVERIFY(choice);
        QTest::mouseClick(choice->replaceButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
        QVERIFY(!finished.last().first().toBool());
        QCOMPARE(storedAddresses(*repository),
                 (QStringList{QStringLiteral("ann@shop.example"), QStringLiteral("bob@shop.example")}));
        QCOMPARE(captions(repository->allContactFields()), QStringList{QStringLiteral("City")});

        // Closing the connection popin leaves the screen usable.
        table.reset();
        databaseEntry()->trigger();
        QCOMPARE(cancelled, 1);
        QVERIFY(!contacts->isLock());
    }

    // Only comma-separated and text files and address books are read; anything else
    // changes nothing and the person is told why.
    void otherFilesAreRefused()
    {
        auto repository = emptyList();
        auto contacts = screen(repository);
        contacts->setContacts({}, {});
        QTemporaryDir folder;
        // The content written below would import well as comma-separated text, so it is the file's
        // name that has it refused.
        const QString path = folder.filePath(QStringLiteral("people.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("email\nann@shop.example\n");
        file.close();
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        contacts->openFile(path);
        // Read without waiting: the refusal is signalled before openFile() returns, as no reading
        // has been started.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!finished.first().first().toBool());
        QCOMPARE(repository->countContacts(), 0);
        // A single popin was shown, the failure itself.
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.first()->objectName(), QStringLiteral("listImportFailedPopin"));
    }

    // An address book chosen in the file dialog, or through the address book entry, is
    // read as on the recipients page (vCard 2.1 quoted-printable decoded); adding one to
    // a list maps its columns by meaning: the city goes into the city field.
    void anAddressBookImportsIntoAList()
    {
        auto repository = emptyList();
        auto contacts = screen(repository);
        contacts->setContacts({}, {});
        QTemporaryDir folder;
        // Writes a book into the temporary folder and returns its path. The file is closed when
        // the lambda ends, so its content is complete before the path is used.
        const auto writeBook = [&](const QString& name, const QByteArray& cards) {
            const QString path = folder.filePath(name);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(cards);
            return path;
        };
        // The city is cut by a soft line break, an equals sign at the end of the line, and its
        // next letter is written as the two UTF-8 bytes C3 A7. Joined and decoded, "Besan=" and
        // "=C3=A7on" give Besançon. The region part of the address is empty and gives no field.
        const QString first =
            writeBook(QStringLiteral("first.vcf"),
                      "BEGIN:VCARD\r\nVERSION:2.1\r\nEMAIL;INTERNET:ann@shop.example\r\n"
                      "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;1 rue =C3=89mile;Besan=\r\n=C3=A7on;;25000;"
                      "France\r\nEND:VCARD\r\n");
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        contacts->openFile(first);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(captions(repository->allContactFields()),
                 (QStringList{QStringLiteral("Street"), QStringLiteral("City"), QStringLiteral("Country"),
                              QStringLiteral("ZIP code")}));
        // Index 1 is City, as the captions just compared show. The id is kept because contacts
        // store their values under it, and the second import is checked against the same one.
        const QString city = repository->allContactFields().at(1)->ID().toString();
        QCOMPARE(contacts->includeModel()->tableAllContent().first()->objectForKey(city).toString(),
                 QStringLiteral("Besan\u00e7on"));

        // The entry asks for a book; its columns come in another order, the city still
        // goes into the city field.
        const QString second =
            writeBook(QStringLiteral("second.vcf"), "BEGIN:VCARD\nVERSION:3.0\nN:Martin;Bob\nEMAIL:bob@shop.example\n"
                                                    "ADR:;;2 rue Haute;Dole;;39100;France\nEND:VCARD\n");
        // Stands in for the file dialog and answers at once with the second book. The path is
        // captured by value, so the handler does not depend on the local variable.
        contacts->setAddressBookChooser(
            [second](const QString&, std::function<void(const QString&)> chosen) { chosen(second); });
        contacts->selectedItem(Screen_::Menu::Import, Screen_::ImportAddressBook);
        const auto choice = last<ChoiceAddMoreContactPopinController>();
        QVERIFY(choice);
        QTest::mouseClick(choice->completeButton(), Qt::LeftButton);
        const auto mapping = last<MappingColumnFieldsPopinController>();
        QVERIFY(mapping);
        // The proposed mapping is accepted as it stands, so it is the proposal that has to put the
        // city in the right field.
        QTest::mouseClick(mapping->okButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
        QVERIFY(finished.last().first().toBool());
        // An added contact goes to the end of the model, after the one from the first book.
        const auto added = contacts->includeModel()->tableAllContent().last();
        QCOMPARE(added->email(), QStringLiteral("bob@shop.example"));
        QCOMPARE(added->objectForKey(city).toString(), QStringLiteral("Dole"));
    }

    // A card with two addresses gives one contact, its preferred address; the person is
    // told that a card had an address left out, though no line was refused.
    void aCardWithTwoAddressesIsTold()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        // A larger window than init() makes, for the popin and its longer French text.
        m_window->resize(1024, 768);
        // The first child widget is the one the popins are shown in. It has to be resized before
        // the screen is made, while it is the window's only child.
        m_window->findChild<QWidget*>()->setGeometry(0, 0, 1024, 768);
        auto repository = emptyList();
        auto contacts = screen(repository);
        contacts->setContacts({}, {});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("book.vcf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Bob's card gives a plain address first and a preferred one second, so the stored address
        // shows that the preference wins over the order. Ann's card has one address and must not
        // be counted among those with several.
        file.write("BEGIN:VCARD\nVERSION:3.0\nN:Martin;Bob\nEMAIL:bob@shop.example\nEMAIL;TYPE=pref:"
                   "bob.martin@shop.example\nEND:VCARD\nBEGIN:VCARD\nVERSION:3.0\nEMAIL:ann@shop.example\n"
                   "END:VCARD\n");
        file.close();
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        contacts->openFile(path);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(storedAddresses(*repository),
                 (QStringList{QStringLiteral("ann@shop.example"), QStringLiteral("bob.martin@shop.example")}));
        const auto result = last<ChoicePopinController>();
        QVERIFY(result);
        QCOMPARE(result->objectName(), QStringLiteral("listImportResultPopin"));
        // One card of the two had several addresses. The caption also has to name the address that
        // was kept, which is checked next.
        QVERIFY2(result->caption().contains(QStringLiteral("Fiches contenant plusieurs adresses\u00a0: 1")),
                 qPrintable(result->caption()));
        QVERIFY2(result->caption().contains(QStringLiteral("bob.martin@shop.example retenue")),
                 qPrintable(result->caption()));
        // No line was refused here, so the title is the one for addresses left out.
        QCOMPARE(result->title(), Strings::text(QStringLiteral("UcListContacts_ImportResultLeftOutTitle")));
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_import_card_with_two_addresses_fr")).isEmpty());
    }

    // Complete goes through the mapping: the columns land in the fields they were mapped to.
    void completeMapsColumnsOntoTheFields()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(2);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        QSignalSpy finished(contacts.get(), &Screen_::importFinished);
        contacts->okPastCopyContacts(QStringLiteral("email,City\nnew@shop.example,Rennes\n"));
        const auto choice = last<ChoiceAddMoreContactPopinController>();
        QVERIFY(choice);
        QTest::mouseClick(choice->completeButton(), Qt::LeftButton);
        const auto mapping = last<MappingColumnFieldsPopinController>();
        QVERIFY(mapping);
        // Pressed without changing the mapping: the City column was proposed for the list's first
        // field.
        QTest::mouseClick(mapping->okButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(finished.first().first().toBool());
        // Two contacts were stored and one is added, in the repository and in the screen's model
        // alike.
        QCOMPARE(list.repository->countContacts(), 3);
        QCOMPARE(contacts->includeModel()->countContacts(), 3);
        const auto added = contacts->includeModel()->tableAllContent().last();
        QCOMPARE(added->email(), QStringLiteral("new@shop.example"));
        QCOMPARE(added->objectForKey(list.fields.at(0)->ID().toString()).toString(), QStringLiteral("Rennes"));
        // Still the two fields of the fixture: a column mapped to a stored field creates none.
        QCOMPARE(list.repository->allContactFields().size(), 2);
    }

    // Cancelling the mapping leaves the list as it was, the lock screen down.
    void cancellingTheMappingChangesNothing()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(2);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        QList<bool> locks;
        // Records the calls that raise or lower the lock screen from here on; the second handler
        // answers false whenever it is asked.
        contacts->setLockScreenHandlers([&](bool lock) { locks.append(lock); }, [] { return false; });
        contacts->okPastCopyContacts(QStringLiteral("email\nnew@shop.example\n"));
        QTest::mouseClick(last<ChoiceAddMoreContactPopinController>()->completeButton(), Qt::LeftButton);
        const auto mapping = last<MappingColumnFieldsPopinController>();
        QVERIFY(mapping);
        QTest::mouseClick(mapping->cancelButton(), Qt::LeftButton);
        QCOMPARE(list.repository->countContacts(), 2);
        QVERIFY(!contacts->isLock());
        // One call, which lowers the lock. The lock screen was not raised after the handlers were
        // set, since no import began.
        QCOMPARE(locks, QList<bool>{false});
    }

    // Each way out of the choice answers once; cancel imports nothing.
    void theChoiceAnswersOncePerClose()
    {
        // Shared by the three handlers, which add to it by reference, and emptied at each round,
        // so that an answer given twice would show as two entries.
        QStringList answers;
        ChoiceAddMoreContactPopinController::Answers handlers;
        handlers.cancel = [&](ChoiceAddMoreContactPopinController*) { answers.append(QStringLiteral("cancel")); };
        handlers.replace = [&](ChoiceAddMoreContactPopinController*) { answers.append(QStringLiteral("replace")); };
        handlers.complete = [&](ChoiceAddMoreContactPopinController*) { answers.append(QStringLiteral("complete")); };
        for (const QString& way : {QStringLiteral("replace"), QStringLiteral("complete"), QStringLiteral("cancel"),
                                   QStringLiteral("close")}) {
            answers.clear();
            auto popin = PopinContentController::create<ChoiceAddMoreContactPopinController>(
                ChoiceAddMoreContactPopinController::ListContacts, handlers);
            PopinManager::instance().display(popin);
            // Cancel, Replace and Complete stand in a row with 10 pixels between one and the next.
            // They are measured after the popin is displayed.
            QVERIFY(popin->cancelButton()->x() + popin->cancelButton()->width() + 10 == popin->replaceButton()->x());
            QVERIFY(popin->replaceButton()->x() + popin->replaceButton()->width() + 10 == popin->completeButton()->x());
            if (way == QLatin1String("replace"))
                popin->actionReplace();
            else if (way == QLatin1String("complete"))
                popin->actionComplete();
            else if (way == QLatin1String("cancel"))
                popin->actionCancel();
            else
                popin->didClose();
            // Closing follows an answer, and must not add a cancel to it. For the "close" round
            // this is the second call in a row, and the single cancel expected below shows that a
            // repeated close answers nothing more.
            popin->didClose();
            QCOMPARE(answers, QStringList{way == QLatin1String("close") ? QStringLiteral("cancel") : way});
        }
    }

    // The mapping's new fields: created once per caption, never for the address caption
    // nor for a field the list stores; a field that cannot be created fails the import
    // and the list keeps its fields and contacts.
    void completeCreatesOnlyNewFields_data()
    {
        QTest::addColumn<QList<MappedColumn>>("mapping");
        QTest::addColumn<QStringList>("created");
        QTest::addColumn<bool>("ok");
        const QString email = Strings::text(QStringLiteral("UcListContacts_Mail"));
        // A mapping follows the order of the source's columns: the address, then a, then b. The
        // test adds a fourth entry for c, so the rows here give three.
        QTest::newRow("two new fields")
            << QList<MappedColumn>{column(MappedColumn::Kind::Email),
                                   column(MappedColumn::Kind::Field, QStringLiteral("n1"), QStringLiteral("Age"), true),
                                   column(MappedColumn::Kind::Field, QStringLiteral("n2"), QStringLiteral("Job"), true)}
            << QStringList{QStringLiteral("Age"), QStringLiteral("Job")} << true;
        // Different ids with one caption: a single Age field is created for the two columns.
        QTest::newRow("duplicate captions collapse")
            << QList<MappedColumn>{column(MappedColumn::Kind::Email),
                                   column(MappedColumn::Kind::Field, QStringLiteral("n1"), QStringLiteral("Age"), true),
                                   column(MappedColumn::Kind::Field, QStringLiteral("n2"), QStringLiteral("Age"), true)}
            << QStringList{QStringLiteral("Age")} << true;
        QTest::newRow("the e-mail caption is skipped")
            << QList<MappedColumn>{column(MappedColumn::Kind::Email),
                                   column(MappedColumn::Kind::Field, QStringLiteral("n1"), email, true),
                                   column(MappedColumn::Kind::Skip)}
            << QStringList{} << true;
        // Differs from the first row in one point, the id n1 used twice. The second creation
        // fails, and Age, which could have been created, must not stay behind: no field is
        // expected.
        QTest::newRow("a field that cannot be created")
            << QList<MappedColumn>{column(MappedColumn::Kind::Email),
                                   column(MappedColumn::Kind::Field, QStringLiteral("n1"), QStringLiteral("Age"), true),
                                   column(MappedColumn::Kind::Field, QStringLiteral("n1"), QStringLiteral("Job"), true)}
            << QStringList{} << false;
    }
    void completeCreatesOnlyNewFields()
    {
        QFETCH(QList<MappedColumn>, mapping);
        QFETCH(QStringList, created);
        QFETCH(bool, ok);
        const gridtest::StoredList list = gridtest::makeStoredList(2);
        // A stored field mapped as new is not created again.
        QList<MappedColumn> withStored = mapping;
        // Marked as new although the list has it, under its real id. Being fourth, it takes column
        // c, whose value is Brest, and the count of created fields must not include it.
        withStored.append(
            column(MappedColumn::Kind::Field, list.fields.at(0)->ID().toString(), list.fields.at(0)->Caption(), true));
        const auto reader = pasted(QStringLiteral("email,a,b,c\nnew@shop.example,30,cook,Brest\n"));
        reader->columns();
        const listimport::Outcome outcome = listimport::complete(*reader, *list.repository, withStored);
        QCOMPARE(outcome.ok, ok);
        QCOMPARE(captions(outcome.newFields), created);
        // The fixture's two fields plus the created ones: 4, 3 and 2 for the rows that succeed,
        // and 2 again for the one that fails.
        QCOMPARE(list.repository->allContactFields().size(), 2 + created.size());
        QCOMPARE(list.repository->countContacts(), ok ? 3 : 2);
        // The outcome carries the added contacts and not the whole list: one here, while the
        // repository holds three.
        QCOMPARE(outcome.contacts.size(), ok ? 1 : 0);
        // A failed import has no contacts, and first() must not be called on an empty list.
        if (ok) {
            QCOMPARE(outcome.contacts.first()->email(), QStringLiteral("new@shop.example"));
            QCOMPARE(outcome.contacts.first()->objectForKey(list.fields.at(0)->ID().toString()).toString(),
                     QStringLiteral("Brest"));
        }
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(tst_ListImport)
#include "tst_ListImport.moc"
