// The field manager's answer applied to an opened list: added, renamed, retyped and
// removed fields, in the list's database and in both grids; an answer the database
// refuses, which changes neither; and the gender generation's new field.
#include "ContactsGridFixture.h"
#include "InAnEvent.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"
#include "SmallFileSystem.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "lists/ListEntities.h"
#include "ui/lists/ColumnManagerListPopinController.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/widgets/ColumnManagerEntity.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <optional>

namespace {

// Makes one row of a field manager's answer. The guid decides what the row means: a stored field's
// ID keeps or changes that field, any other text adds a new one.
std::shared_ptr<ColumnManagerEntity> row(const QString& guid, const QString& name, qint64 type)
{
    auto made = std::make_shared<ColumnManagerEntity>();
    made->guid = guid;
    made->name = name;
    made->type = type;
    return made;
}

// Sums up fields as sorted "caption:type" texts, such as "City:0", so that the database and the
// two grids can be compared whatever order each keeps its fields in.
QStringList captions(const ListsListTableModel::Fields& fields)
{
    QStringList found;
    for (const auto& field : fields)
        found.append(QStringLiteral("%1:%2").arg(field->Caption()).arg(field->Type()));
    found.sort();
    return found;
}

} // namespace

// The tests share one pattern: a stored list is opened in a ListsListViewController, an answer is
// given to it directly, and the outcome is read in three places, the repository and the include
// and exclude grids, which must agree. The work may finish after the call returns, so the tests
// wait on a signal or a state before reading. Refusals are forced either by RefusedWrites on the
// field table or by a small disk that has been filled.
class tst_ListColumnManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;

private slots:
    void init()
    {
        // Qt Test calls init() before every data row too, so no row sees the fields that another
        // one stored.
        m_home = std::make_unique<TemporaryHome>();
        Strings::setLanguage(QStringLiteral("en"));
    }
    void cleanup() { m_home.reset(); }

    // An answer is the whole set of fields wanted, not a list of changes: a stored field left out
    // is removed, and an empty answer removes them all. The last column holds the indexes expected
    // on added fields only.
    void answersApplyOnlyWhatChanged_data()
    {
        // Rows as the popin hands them back: "City" and "Plan" are the stored fields.
        QTest::addColumn<QStringList>("answer"); // "guid|name|type", guid "city"/"plan" for the stored ones
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<qint64>>("newIndexes");
        QTest::newRow("unchanged") << QStringList{"city|City|0", "plan|Plan|0"} << QStringList{"City:0", "Plan:0"}
                                   << QList<qint64>{};
        QTest::newRow("a rename alone") << QStringList{"city|Town|0", "plan|Plan|0"} << QStringList{"Plan:0", "Town:0"}
                                        << QList<qint64>{};
        QTest::newRow("a retype") << QStringList{"city|City|0", "plan|Plan|3"} << QStringList{"City:0", "Plan:3"}
                                  << QList<qint64>{};
        // "n1" and "n2" are not keys of the stored fields, so both rows are additions; they are
        // expected to take indexes 0 and 1.
        QTest::newRow("two added") << QStringList{"city|City|0", "plan|Plan|0", "n1|Age|1", "n2|Job|0"}
                                   << QStringList{"Age:1", "City:0", "Job:0", "Plan:0"} << QList<qint64>{0, 1};
        QTest::newRow("one removed") << QStringList{"plan|Plan|0"} << QStringList{"Plan:0"} << QList<qint64>{};
        QTest::newRow("all removed") << QStringList{} << QStringList{} << QList<qint64>{};
    }
    void answersApplyOnlyWhatChanged()
    {
        QFETCH(QStringList, answer);
        QFETCH(QStringList, expected);
        QFETCH(QList<qint64>, newIndexes);
        const gridtest::StoredList list = gridtest::makeStoredList(3);
        ListsListViewController contacts(list.repository, {});
        contacts.setContacts(list.fields, list.contacts);
        // Real IDs are known only once the list is made, so the data rows use the short keys
        // "city" and "plan" and the test swaps them here.
        const QHash<QString, QString> stored{{QStringLiteral("city"), list.fields.at(0)->ID().toString()},
                                             {QStringLiteral("plan"), list.fields.at(1)->ID().toString()}};
        QList<std::shared_ptr<ColumnManagerEntity>> rows;
        for (const QString& entry : answer) {
            const QStringList parts = entry.split(u'|');
            // A key that is not stored falls back to itself: "city" becomes the City field's ID,
            // while "n1" stays "n1" and so reads as a new field.
            rows.append(row(stored.value(parts.at(0), parts.at(0)), parts.at(1), parts.at(2).toLongLong()));
        }
        // A spy records only what is emitted after it is built, so it has to come before the
        // answer.
        QSignalSpy changed(&contacts, &ListsListViewController::contactFieldsChanged);
        contacts.didOkColumnManager(rows);
        // One signal is expected for every data row, the unchanged answer included, so a caller
        // can count on it to know the answer was handled.
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 20000);
        QCOMPARE(captions(list.repository->allContactFields()), expected);
        QCOMPARE(captions(contacts.includeModel()->contactFields()), expected);
        QCOMPARE(captions(contacts.excludeModel()->contactFields()), expected);
        QList<qint64> indexes;
        for (const auto& field : list.repository->allContactFields()) {
            // Fields whose ID was not there at the start are the added ones. For "two added", Age
            // and Job are left, giving 0 and 1 once sorted.
            if (!stored.values().contains(field->ID().toString()))
                indexes.append(field->Index());
        }
        std::sort(indexes.begin(), indexes.end());
        QCOMPARE(indexes, newIndexes);
        // The address column always stays.
        QVERIFY(contacts.includeModel()->columnIdentifiers().contains(ListsListTableModel::emailColumn()));
    }

    // A step the database refuses undoes those before it: the database and both grids
    // keep the fields they had, and the person is told.
    void aRefusedAnswerChangesNeitherTheDatabaseNorTheGrids_data()
    {
        // The verb names the SQL statement to refuse on the field table. Rows that mix changes put
        // the refused one alongside others that would succeed by themselves, so a rename left
        // behind would show up as "Town" in the comparison.
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QString>("verb");
        QTest::newRow("a rename refused") << QStringList{"city|Town|0", "plan|Plan|0"} << "UPDATE";
        QTest::newRow("an added field refused") << QStringList{"city|City|0", "plan|Plan|0", "n1|Age|1"} << "INSERT";
        QTest::newRow("an added field refused after a rename")
            << QStringList{"city|Town|0", "plan|Plan|3", "n1|Age|1"} << "INSERT";
        // Plan is absent from this answer, which makes it the removal; City is renamed and Age
        // added in the same go.
        QTest::newRow("a removal refused after a rename and an addition")
            << QStringList{"city|Town|0", "n1|Age|1"} << "DELETE";
        // No verb: the list is on a disk with no room left.
        QTest::newRow("an added field on a full disk")
            << QStringList{"city|City|0", "plan|Plan|0", "n1|Age|1"} << QString();
    }
    void aRefusedAnswerChangesNeitherTheDatabaseNorTheGrids()
    {
        QFETCH(QStringList, answer);
        QFETCH(QString, verb);
        const bool fullDisk = verb.isEmpty();
        std::unique_ptr<SmallFileSystem> disk;
        if (fullDisk) {
            // Mounted on the account's list folder before the list is made, so that the list's
            // database lands on the small disk. Where it cannot be mounted, the row is skipped
            // rather than failed.
            disk = std::make_unique<SmallFileSystem>(4 * 1024 * 1024,
                                                     FileSystem::pathForKind(DataKind::Lists, liststest::kAccount));
            if (!disk->mounted())
                QSKIP(qPrintable(disk->reason()));
        }
        const gridtest::StoredList list = gridtest::makeStoredList(3);
        QList<std::shared_ptr<PopinContentController>> shown;
        ListsListViewController contacts(list.repository, [&shown](const auto& popin) { shown.append(popin); });
        contacts.setContacts(list.fields, list.contacts);
        const QHash<QString, QString> stored{{QStringLiteral("city"), list.fields.at(0)->ID().toString()},
                                             {QStringLiteral("plan"), list.fields.at(1)->ID().toString()}};
        QList<std::shared_ptr<ColumnManagerEntity>> rows;
        for (const QString& entry : answer) {
            const QStringList parts = entry.split(u'|');
            rows.append(row(stored.value(parts.at(0), parts.at(0)), parts.at(1), parts.at(2).toLongLong()));
        }
        const QStringList before{QStringLiteral("City:0"), QStringLiteral("Plan:0")};
        QCOMPARE(captions(list.repository->allContactFields()), before);

        // Held in an optional so that the refusal can be lifted in the middle of the test, ahead
        // of the second answer.
        std::optional<RefusedWrites> refused;
        // The obstacle is set up only now: the list had to be written and its fields read back
        // first.
        if (fullDisk) {
            QVERIFY(disk->fill());
        } else {
            refused.emplace(list.repository->databasePath(), QStringLiteral("ContactField"),
                            verb.toLatin1().constData());
            QVERIFY(refused->armed());
        }
        // A full disk is to be named as such, while a refused statement gives the general cause.
        const QString cause = Strings::text(fullDisk ? QStringLiteral("StorageFailure_DiskFull")
                                                     : QStringLiteral("StorageFailure_Unknown"));
        QSignalSpy changed(&contacts, &ListsListViewController::contactFieldsChanged);
        QSignalSpy refusedAnswer(&contacts, &ListsListViewController::contactFieldsRefused);
        contacts.didOkColumnManager(rows);
        // Waiting for the refusal first gives meaning to the zero below: the answer has been dealt
        // with, so a missing change signal is not just a late one.
        QTRY_COMPARE_WITH_TIMEOUT(refusedAnswer.size(), 1, 20000);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(captions(list.repository->allContactFields()), before);
        QCOMPARE(captions(contacts.includeModel()->contactFields()), before);
        QCOMPARE(captions(contacts.excludeModel()->contactFields()), before);
        // A single popin, even when the answer held several changes.
        QCOMPARE(shown.size(), 1);
        const auto told = std::dynamic_pointer_cast<ChoicePopinController>(shown.first());
        QVERIFY(told);
        QCOMPARE(told->caption(), Strings::text(QStringLiteral("UcListContacts_FieldsSaveFailed")).arg(cause));
        // Taken for one data row only, as a picture of the French message over the list. The popin
        // is built here rather than reused because the one in shown was worded in English.
        if (verb == QLatin1String("UPDATE")) {
            Strings::setLanguage(QStringLiteral("fr"));
            QWidget window;
            window.resize(1024, 768);
            contacts.setParent(&window);
            contacts.resize(1024, 768);
            window.show();
            const auto french = PopinContentController::create<ChoicePopinController>(
                Strings::text(QStringLiteral("UcCampManage_ErrorTitle")),
                Strings::text(QStringLiteral("UcListContacts_FieldsSaveFailed"))
                    .arg(Strings::text(QStringLiteral("StorageFailure_Unknown"))),
                Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(),
                QVariant(), false);
            PopinManager::instance().display(french, &window);
            QTRY_VERIFY_WITH_TIMEOUT(french->isDisplayed(), 20000);
            QVERIFY(!grabScreen(&window, QStringLiteral("list_fields_refused_fr")).isEmpty());
            french->close();
            // The list is a local variable, and a QWidget deletes its children when destroyed. It
            // must leave the window before this block ends, or the window would delete an object
            // it did not allocate.
            contacts.setParent(nullptr);
            Strings::setLanguage(QStringLiteral("en"));
        }

        // Once the database takes writes again, the same answer goes through.
        refused.reset();
        // The filler file is what takes up the disk, so removing it makes room again.
        if (fullDisk)
            QVERIFY(QFile::remove(QDir(disk->path()).filePath(QStringLiteral("filler"))));
        // The same rows are sent again unmodified, which also shows that a refusal leaves the
        // controller ready for another answer. The change signal, at zero until here, must reach
        // one.
        contacts.didOkColumnManager(rows);
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 20000);
        QVERIFY(captions(list.repository->allContactFields()) != before);
        QCOMPARE(captions(contacts.includeModel()->contactFields()), captions(list.repository->allContactFields()));
    }

    // A reset the list's database refuses keeps its contacts and fields and says why: a
    // full disk as such. With room again, the same reset empties the list.
    void aResetOnAFullDiskKeepsTheListAndSaysWhy()
    {
        // The disk must be in place before makeStoredList() writes the database, and is filled
        // only after the list is open.
        SmallFileSystem disk(4 * 1024 * 1024, FileSystem::pathForKind(DataKind::Lists, liststest::kAccount));
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        const gridtest::StoredList list = gridtest::makeStoredList(3);
        QList<std::shared_ptr<PopinContentController>> shown;
        ListsListViewController contacts(list.repository, [&shown](const auto& popin) { shown.append(popin); });
        contacts.setContacts(list.fields, list.contacts);
        QVERIFY(disk.fill());
        // The reset is started from an event and goes on after it, so the test polls isResetting()
        // before looking at any result.
        QVERIFY(runInAnEvent([&contacts] { contacts.cleanTables(); }));
        QTRY_VERIFY_WITH_TIMEOUT(!contacts.isResetting(), 20000);
        QCOMPARE(shown.size(), 1);
        const auto told = std::dynamic_pointer_cast<ChoicePopinController>(shown.first());
        QVERIFY(told);
        QCOMPARE(told->caption(), Strings::text(QStringLiteral("UcListContacts_ResetFailed"))
                                      .arg(Strings::text(QStringLiteral("StorageFailure_DiskFull"))));
        // Contacts are counted in the database and fields in the grid, so both sides are seen to
        // have survived.
        QCOMPARE(list.repository->countContacts(), qint64(3));
        QCOMPARE(contacts.includeModel()->contactFields().size(), list.fields.size());

        QVERIFY(QFile::remove(QDir(disk.path()).filePath(QStringLiteral("filler"))));
        QVERIFY(runInAnEvent([&contacts] { contacts.cleanTables(); }));
        QTRY_VERIFY_WITH_TIMEOUT(!contacts.isResetting(), 20000);
        // Still the one popin from the refused reset: a reset that succeeds shows none.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(list.repository->countContacts(), qint64(0));
    }

    // A gender column made in the popin holds texts: it is created as a text field, then filled.
    void genderGenerationCreatesATextColumn()
    {
        // No contact is stored; the two used here are given to the screen alone, with a first name
        // in the list's first field.
        const gridtest::StoredList list = gridtest::makeStoredList(0);
        QList<std::shared_ptr<PopinContentController>> told;
        ListsListViewController contacts(
            list.repository, [&told](const std::shared_ptr<PopinContentController>& popin) { told.append(popin); });
        const QString first = list.fields.at(0)->ID().toString();
        contacts.setContacts(
            list.fields,
            {gridtest::contact(QStringLiteral("a"), QStringLiteral("b.example"), {{first, QStringLiteral("Marie")}}),
             gridtest::contact(QStringLiteral("c"), QStringLiteral("b.example"), {{first, QStringLiteral("Zzyx")}})});
        // The lookup holds a single name, in lower case, while the contact has "Marie". It is
        // found all the same and yields "Mrs"; "Zzyx" is unknown and yields the third text, "Mr or
        // Mrs".
        contacts.setFirstNames([] { return QHash<QString, QString>{{QStringLiteral("marie"), QStringLiteral("2")}}; });
        GenderColumn source{first, QStringLiteral("City"), 0, 0, 2, false};
        // "gender1" is the key under which the grids are asked for this column throughout the
        // test. It is marked as new here, and no longer so for the last run.
        GenderColumn destination{QStringLiteral("gender1"), QStringLiteral("Gender"), 3, 0, 4, true};
        // A refused row makes no column and is told.
        {
            // Lives only in this block, so the table accepts rows again once the block ends and
            // the next call can succeed with the same arguments.
            RefusedWrites refused(list.repository->databasePath(), QStringLiteral("ContactField"), "INSERT");
            QVERIFY(refused.armed());
            QVERIFY(runInAnEvent([&] {
                contacts.okGenerateGenderSourceColumn(source, destination, QStringLiteral("Mr"), QStringLiteral("Mrs"),
                                                      QStringLiteral("Mr or Mrs"));
            }));
            QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 20000);
            auto popin = std::dynamic_pointer_cast<ChoicePopinController>(told.first());
            QVERIFY(popin);
            QCOMPARE(popin->caption(), Strings::text(QStringLiteral("UcListContacts_FieldsSaveFailed"))
                                           .arg(Strings::text(QStringLiteral("StorageFailure_Unknown"))));
            QVERIFY(!contacts.includeModel()->contactFieldForID(QStringLiteral("gender1")));
        }
        // Asked from an event, as the popin's OK does: the row is written off the GUI
        // thread, then the column shows, filled.
        QVERIFY(runInAnEvent([&] {
            contacts.okGenerateGenderSourceColumn(source, destination, QStringLiteral("Mr"), QStringLiteral("Mrs"),
                                                  QStringLiteral("Mr or Mrs"));
        }));
        // The column appears in the exclude grid as well, although no contact was set aside: both
        // grids carry the same fields.
        QTRY_VERIFY_WITH_TIMEOUT(contacts.excludeModel()->contactFieldForID(QStringLiteral("gender1")), 20000);
        const auto stored = list.repository->allContactFields();
        // Looked up by caption, since the stored field's ID is not assumed to be the popin's
        // "gender1".
        const auto made = std::find_if(stored.begin(), stored.end(),
                                       [](const auto& field) { return field->Caption() == QLatin1String("Gender"); });
        QVERIFY(made != stored.end());
        // Type 0 is the text type, needed because the values written are words such as "Mrs".
        QCOMPARE((*made)->Type(), 0);
        // Row 0 is Marie and row 1 Zzyx, in the order given to setContacts(). The same rows are
        // read once more after the last run.
        const auto& rows = contacts.includeModel()->tableAllContent();
        QCOMPARE(rows.at(0)->objectForKey(QStringLiteral("gender1")).toString(), QStringLiteral("Mrs"));
        QCOMPARE(rows.at(1)->objectForKey(QStringLiteral("gender1")).toString(), QStringLiteral("Mr or Mrs"));
        QVERIFY(contacts.excludeModel()->contactFieldForID(QStringLiteral("gender1")));

        // Into the existing field again: nothing created twice.
        destination.isNew = false;
        // Called directly and checked without waiting: with no field to create, the values are in
        // place when the call returns.
        contacts.okGenerateGenderSourceColumn(source, destination, QStringLiteral("M"), QStringLiteral("F"),
                                              QStringLiteral("?"));
        QCOMPARE(list.repository->allContactFields().size(), stored.size());
        // Marie's "Mrs" has been replaced by "F", so a second run overwrites what the column held.
        QCOMPARE(rows.at(0)->objectForKey(QStringLiteral("gender1")).toString(), QStringLiteral("F"));
    }
};

QTEST_MAIN(tst_ListColumnManager)
#include "tst_ListColumnManager.moc"
