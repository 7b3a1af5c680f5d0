// A list's contacts written to a CSV file: what a re-import reads back, the progress
// told on the way, and a file that cannot be written (told, and never opened).
#include "ContactsGridFixture.h"
#include "RecordedTaskNotice.h"
#include "core/Strings.h"
#include "import/CSVImport.h"
#include "lists/CSVExport.h"
#include "lists/ListEntities.h"
#include "ui/lists/ListsListViewController.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <mutex>

namespace {

// Makes fields in memory only, in the order of the captions, which is also the order of the
// exported columns. Nothing is stored in a list.
ListsListTableModel::Fields fields(const QStringList& captions)
{
    ListsListTableModel::Fields made;
    for (const QString& caption : captions) {
        auto field = std::make_shared<ListContactFieldEntity>();
        field->setCaption(caption);
        made.append(field);
    }
    return made;
}

} // namespace

// Checks the CSV export at two levels. The first tests call CSVExport directly and look at the
// file and the recorded notices as soon as it returns. The others go through the contacts screen,
// with the file chooser and the file opener replaced by lambdas, and wait for exportFinished,
// whose first argument tells whether the file was written. A file is opened only after a success.
class tst_ListExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        // The notice text and the header "E-mail" are compared as English literals below, so the
        // language has to be fixed.
        Strings::setLanguage(QStringLiteral("en"));
    }
    void cleanup() { m_home.reset(); }

    // Commas, quotes, line breaks and formula signs come back as they were.
    void exportThenImportGivesTheSameContacts()
    {
        const ListsListTableModel::Fields columns = fields({QStringLiteral("Note"), QStringLiteral("City")});
        // Contacts keep their values under the field's ID, not its caption.
        const QString note = columns.at(0)->ID().toString();
        const QString city = columns.at(1)->ID().toString();
        const QList<QPair<QString, QString>> values{{QStringLiteral("plain"), QStringLiteral("Paris")},
                                                    {QStringLiteral("a, b"), QStringLiteral("say \"hi\"")},
                                                    {QStringLiteral("two\nlines"), QStringLiteral("=SUM(A1:A2)")},
                                                    {QStringLiteral("+33 1 23"), QStringLiteral("@home")},
                                                    {QString(), QStringLiteral("last\nline")}};
        ListsListTableModel::Contacts contacts;
        for (int i = 0; i < values.size(); ++i)
            contacts.append(gridtest::contact(QStringLiteral("p%1").arg(i), QStringLiteral("shop.example"),
                                              {{note, values.at(i).first}, {city, values.at(i).second}}));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("out.csv"));
        QVERIFY(CSVExport::exportListContacts(contacts, columns, path, QStringLiteral("Shop"), {}));

        const auto list = liststest::makeList(QStringLiteral("Again"), 0, {}, {});
        // This list starts without fields, so the columns found afterwards can come only from the
        // file.
        ListRepository repository(list->getID(), liststest::kAccount);
        CSVImport reader;
        reader.setSourceFile(path);
        ListContactsTarget target(repository);
        QVERIFY(reader.importRows(target));
        QCOMPARE(reader.columnName(), (QStringList{Strings::text(QStringLiteral("UcCampImportMapping_Email")),
                                                   QStringLiteral("Note"), QStringLiteral("City")}));
        QHash<QString, QString> byCaption;
        // The imported fields are other entities than the exported ones, so their IDs are looked
        // up again through the captions, the only thing both sides share.
        for (const auto& field : repository.allContactFields())
            byCaption.insert(field->Caption(), field->ID().toString());
        QList<QPair<QString, QString>> read;
        QStringList addresses;
        repository.enumerateContactUsingDictionaryBlock([&](const QVariantMap& row) {
            const ListContactEntity contact(row);
            addresses.append(contact.email());
            read.append({contact.objectForKey(byCaption.value(QStringLiteral("Note"))).toString(),
                         contact.objectForKey(byCaption.value(QStringLiteral("City"))).toString()});
        });
        QCOMPARE(addresses.size(), values.size());
        QCOMPARE(addresses.first(), QStringLiteral("p0@shop.example"));
        // Compares values and order together. The missing note of the last contact counts as equal
        // whether it is read back as null or as empty text, as QString makes no difference between
        // them.
        QCOMPARE(read, values);
    }

    // Every 100 contacts and at the last, with the list's name and both numbers.
    void progressIsToldEveryHundredContacts()
    {
        ListsListTableModel::Contacts contacts;
        // 250 is deliberately no multiple of 100: notices are due at 100, at 200 and at the last
        // contact, that is 0.4, 0.8 and 1.
        for (int i = 0; i < 250; ++i)
            contacts.append(gridtest::contact(QStringLiteral("p%1").arg(i), QStringLiteral("shop.example")));
        QTemporaryDir folder;
        auto record = std::make_shared<NoticeRecord>();
        QVERIFY(CSVExport::exportListContacts(contacts, {}, folder.filePath(QStringLiteral("all.csv")),
                                              QStringLiteral("Shop"), recordedNotices(record)));
        // The lists are compared exactly, so the expected fractions are written as divisions and
        // not as rounded decimals.
        QCOMPARE(record->progress, (QList<float>{100.f / 250.f, 200.f / 250.f, 1.f}));
        QVERIFY(record->names.contains(QStringLiteral("Export of the contacts of Shop: 200 of 250")));
        QCOMPARE(record->ended, std::optional<bool>(true));
        QFile file(folder.filePath(QStringLiteral("all.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // The header and 250 contacts make 251 lines, with 250 line breaks between them and none
        // after the last.
        QCOMPARE(written.count('\n'), 250);
        QVERIFY(!written.endsWith('\n'));
    }

    // A file that cannot be written: the notice ends with kind 3, the screen tells it and
    // opens nothing.
    void anUnwritableFileIsToldAndNotOpened()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(3);
        auto record = std::make_shared<NoticeRecord>();
        ListsListViewController contacts(list.repository, {});
        contacts.setContacts(list.fields, list.contacts);
        contacts.setTaskNotifications(recordedNotices(record));
        QTemporaryDir folder;
        // The two parent folders do not exist, so the file cannot be created.
        const QString path = folder.filePath(QStringLiteral("missing/folder/out.csv"));
        // Answers at once with the path, as if the user had chosen it, so no dialog opens.
        contacts.setExportFileChooser(
            [&](const QString&, std::function<void(const QString&)> chosen) { chosen(path); });
        QStringList opened;
        contacts.setFileOpener([&](const QString& file) { opened.append(file); });
        // Set before the export is started, so that its end cannot be missed.
        QSignalSpy finished(&contacts, &ListsListViewController::exportFinished);
        contacts.selectedItem(ListsListViewController::Menu::ExportInclude, ListsListViewController::ExportAll);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(!finished.first().first().toBool());
        QVERIFY(opened.isEmpty());
        QVERIFY(!QFile::exists(path));
        // The export started from the screen ends in the background, so the record is read under
        // its mutex.
        std::lock_guard lock(record->mutex);
        QCOMPARE(record->kinds.last(), 3);
        QCOMPARE(record->ended, std::optional<bool>(false));
    }

    // The exclude grid's contacts go out under the include grid's fields; a written file opens.
    void theExcludeGridIsExportedWithTheListsFields()
    {
        const gridtest::StoredList list = gridtest::makeStoredList(3);
        ListsListViewController contacts(list.repository, {});
        contacts.setContacts(list.fields, list.contacts.mid(0, 2));
        // The first two contacts are in the include grid and only the third is here, so an export
        // of the wrong grid would show in the line count and in the address.
        contacts.excludeModel()->addContacts(list.contacts.mid(2));
        contacts.openExcludeTableView();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("excluded.csv"));
        contacts.setExportFileChooser([&](const QString& proposed, std::function<void(const QString&)> chosen) {
            QCOMPARE(proposed, QStringLiteral(".csv"));
            chosen(path);
        });
        QStringList opened;
        contacts.setFileOpener([&](const QString& file) { opened.append(file); });
        QSignalSpy finished(&contacts, &ListsListViewController::exportFinished);
        // Nothing selected: nothing to export.
        contacts.selectedItem(ListsListViewController::Menu::ExportExclude, ListsListViewController::ExportSelected);
        // An export that is refused for lack of a selection does not report an end either, so the
        // single signal awaited below belongs to the second request.
        QCOMPARE(finished.size(), 0);
        contacts.selectedItem(ListsListViewController::Menu::ExportExclude, ListsListViewController::ExportAll);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(opened, QStringList{path});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The header and one contact. A line break at the end of the file would add an empty third
        // entry here.
        QCOMPARE(lines.size(), 2);
        // The exclude grid was given no fields of its own; City and Plan are those passed to
        // setContacts() for the list.
        QCOMPARE(lines.first(), QByteArrayLiteral("E-mail,City,Plan"));
        QCOMPARE(QString::fromUtf8(lines.last()).section(u',', 0, 0), list.contacts.at(2)->email());
    }
};

QTEST_MAIN(tst_ListExport)
#include "tst_ListExport.moc"
