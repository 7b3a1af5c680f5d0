// The contacts grids of a list: ordering by a column over a stored list of 100,000
// contacts, column moves kept in the frame with the fields' positions stored, the
// cells' button geometry and cause icons, number column width, export captions, every
// contact numbered whatever names it holds; rows removed in runs or scattered, the
// selection and the shown contacts kept.
#include "ContactsGridFixture.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/lists/ListsListTableView.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>

using namespace gridtest;
using Model = ListsListTableModel;

class tst_ContactsGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;

private slots:
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void orderingAColumnIsAStableSortOfItsValues()
    {
        const StoredList list = makeStoredList(100'000);
        QCOMPARE(list.contacts.size(), 100'000);
        Model model(Model::Kind::Include, list.repository);
        model.setContactFields(list.fields);
        model.addContacts(list.contacts);
        const QString city = list.fields.at(0)->ID().toString();
        struct Case
        {
            QString column;
            bool ascending;
        };
        const QList<Case> cases{{city, true},
                                {city, false},
                                {list.fields.at(1)->ID().toString(), true},
                                {Model::emailColumn(), true},
                                {Model::emailColumn(), false}};
        for (const Case& c : cases) {
            const QString key =
                c.column == Model::emailColumn() ? Strings::text(QStringLiteral("UcListContacts_Mail")) : c.column;
            // The oracle: the contacts in their shown order, stably sorted by their sort value.
            std::vector<Model::Contact> expected(model.tableContent().begin(), model.tableContent().end());
            const auto value = [&](const Model::Contact& contact) {
                contact->keyForOrder = key;
                return contact->keyOrder();
            };
            std::vector<std::pair<QString, Model::Contact>> keyed;
            for (const auto& contact : expected)
                keyed.emplace_back(value(contact), contact);
            std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
                return c.ascending ? a.first < b.first : b.first < a.first;
            });
            model.orderColumn(model.indexContactFieldWithID(c.column), c.ascending);
            const auto& shown = model.tableContent();
            QCOMPARE(shown.size(), qsizetype(keyed.size()));
            for (qsizetype i = 0; i < shown.size(); ++i) {
                if (shown.at(i) != keyed[size_t(i)].second)
                    QFAIL(qPrintable(QStringLiteral("%1 %2: row %3 differs").arg(c.column).arg(c.ascending).arg(i)));
            }
            QVERIFY(numbered(model));
            QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1"));
        }
        // All the contacts keep the order they were read in.
        QCOMPARE(model.tableAllContent(), list.contacts);
        // The comparison is case-sensitive on the values as the sort reads them: a field
        // sorts lower-cased, so "Brest" and "brest" are one value and keep their order.
        model.orderColumn(model.indexContactFieldWithID(city), true);
        QVERIFY(model.tableContent().first()->objectForKey(city).toString().isEmpty());
    }

    void columnMovesStayInTheFrameAndRenumberTheFields_data()
    {
        QTest::addColumn<bool>("include");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Identifiers by letter: n number, e e-mail, k cause, c City, p Plan, d delete.
        QTest::addColumn<QString>("order");
        QTest::newRow("a field before the other") << true << 3 << 2 << "nepcd";
        QTest::newRow("the number column dragged") << true << 0 << 2 << "necpd";
        QTest::newRow("a field dropped before the number column") << true << 3 << 0 << "npecd";
        QTest::newRow("a field dropped after the delete column") << true << 2 << 4 << "nepcd";
        QTest::newRow("the delete column dragged") << true << 4 << 1 << "necpd";
        QTest::newRow("exclude: a field before the cause") << false << 4 << 2 << "nepkcd";
        QTest::newRow("exclude: dropped after the last") << false << 3 << 5 << "nekpcd";
    }
    void columnMovesStayInTheFrameAndRenumberTheFields()
    {
        QFETCH(bool, include);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        const auto list = liststest::makeList(QStringLiteral("Fields"), 3);
        auto repository = std::make_shared<ListRepository>(list->getID(), liststest::kAccount);
        const Fields fields = repository->allContactFields();
        QCOMPARE(fields.size(), 2);
        // Stored positions: City 2, Plan 3 (after the number and e-mail columns).
        Model model(include ? Model::Kind::Include : Model::Kind::Exclude, repository);
        model.setContactFields(fields);
        const QMap<QString, QChar> letters{{Model::indexRowColumn(), u'n'},       {Model::emailColumn(), u'e'},
                                           {Model::kindColumn(), u'k'},           {fields.at(0)->ID().toString(), u'c'},
                                           {fields.at(1)->ID().toString(), u'p'}, {Model::deleteColumn(), u'd'},
                                           {Model::includeDeleteColumn(), u'd'}};
        model.moveColumnByUser(from, to);
        QString shown;
        for (const QString& id : model.columnIdentifiers())
            shown += letters.value(id);
        QCOMPARE(shown, order);
        // The fields follow the display order.
        const QChar firstField = shown.at(shown.indexOf(QRegularExpression(QStringLiteral("[cp]"))));
        QCOMPARE(model.contactFields().first()->ID().toString(),
                 fields.at(firstField == u'c' ? 0 : 1)->ID().toString());

        // The include grid stores each field's position among all columns; the exclude
        // grid writes nothing.
        QMap<QString, qint64> stored;
        for (const auto& field : repository->allContactFields())
            stored.insert(field->ID().toString(), field->Index());
        for (const auto& field : fields) {
            const qint64 position = model.indexContactFieldWithID(field->ID().toString());
            const qint64 expected = include ? position : (field == fields.at(0) ? 2 : 3);
            QCOMPARE(stored.value(field->ID().toString()), expected);
        }
    }

    void aMoveByTheProgramNumbersTheFieldsFromZero()
    {
        Model model(Model::Kind::Include, nullptr);
        model.setContactFields(twoFields());
        model.moveColumn(3, 2);
        QCOMPARE(model.contactFields().at(0)->Caption(), QStringLiteral("Plan"));
        QCOMPARE(model.contactFields().at(0)->Index(), 0);
        QCOMPARE(model.contactFields().at(1)->Index(), 1);
    }

    void aUsersDragInTheHeaderMovesTheModelsColumn()
    {
        Model model(Model::Kind::Include, nullptr);
        model.setContactFields(twoFields());
        ListsListTableView grid(&model);
        grid.resize(700, 300);
        grid.show();
        // The header's own move is undone; the model holds the order.
        grid.horizontalHeader()->moveSection(3, 0);
        QCOMPARE(model.columnIdentifierAt(0), Model::indexRowColumn());
        QCOMPARE(model.contactFields().first()->Caption(), QStringLiteral("Plan"));
        QCOMPARE(model.columnIdentifierAt(1), model.contactFields().first()->ID().toString());
        for (int i = 0; i < model.columnCount(); ++i)
            QCOMPARE(grid.horizontalHeader()->visualIndex(i), i);
    }

    void theCellsButtonsSitAroundTheMiddle()
    {
        const QRect cell(0, 0, 100, 30);
        QCOMPARE(ListsListCellGeometry::deleteButton(cell), QRect(43, 0, 15, 30));
        QCOMPARE(ListsListCellGeometry::includeButton(cell), QRect(25, 0, 15, 30));
        QCOMPARE(ListsListCellGeometry::includeDeleteButton(cell), QRect(60, 0, 15, 30));
        QCOMPARE(ListsListCellGeometry::kindButton(cell), QRect(43, 0, 15, 30));
        // Resized, the buttons stay centred.
        QCOMPARE(ListsListCellGeometry::deleteButton(QRect(200, 30, 60, 30)), QRect(223, 30, 15, 30));
    }

    void theCauseIconAndTextFollowTheState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("duplicate") << 1 << "exclu-doublon"
                                   << "RecipientStateKindEnum_DUPLICATE";
        QTest::newRow("syntax") << 2 << "exclu-syntaxe"
                                << "RecipientStateKindEnum_INCORRECT_SYNTAX";
        QTest::newRow("domain") << 3 << "exclu-domaine"
                                << "RecipientStateKindEnum_BAD_DOMAIN";
        QTest::newRow("hand exclusion") << 0 << ""
                                        << "RecipientStateKindEnum_EXCLUDE";
        QTest::newRow("other") << 9 << ""
                               << "RecipientStateKindEnum_EXCLUDE";
    }
    void theCauseIconAndTextFollowTheState()
    {
        QFETCH(int, state);
        QFETCH(QString, image);
        QFETCH(QString, tooltip);
        Model model(Model::Kind::Exclude, nullptr);
        model.addContacts({contact(QStringLiteral("a"), QStringLiteral("b.example"), {}, state)});
        const QModelIndex cause = model.index(0, model.indexContactFieldWithID(Model::kindColumn()));
        QCOMPARE(ListsListCellGeometry::kindImage(model.data(cause, Model::StateRole).toInt()), image);
        QCOMPARE(model.data(cause, Qt::ToolTipRole).toString(), Strings::text(tooltip));
    }

    void theExcludeGridShowsItsCauses()
    {
        const Fields fields = twoFields();
        Model model(Model::Kind::Exclude, nullptr);
        model.setContactFields(fields);
        const QString city = fields.at(0)->ID().toString();
        model.addContacts({contact(QStringLiteral("anna"), QStringLiteral("shop.example"), {{city, "Lyon"}}, 1),
                           contact(QStringLiteral("bob@"), QStringLiteral("shop"), {{city, "Paris"}}, 2),
                           contact(QStringLiteral("carla"), QStringLiteral("nowhere.invalid"), {{city, "Nice"}}, 3)});
        ListsListTableView grid(&model);
        grid.resize(760, 200);
        grid.show();
        grid.updateWidthColumns();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // No widget per row: the cells are painted.
        QVERIFY(grid.viewport()->findChildren<QWidget*>().isEmpty());
        QCOMPARE(model.getListColumns(), QStringList({Strings::text(QStringLiteral("UcListContacts_DomainGroup")),
                                                      Strings::text(QStringLiteral("UcListContacts_CauseGroup")),
                                                      QStringLiteral("City"), QStringLiteral("Plan")}));
        QVERIFY(!grabScreen(&grid, QStringLiteral("contacts_exclude_grid")).isEmpty());
    }

    void theNumberColumnFitsTheRowCount()
    {
        Model model(Model::Kind::Include, nullptr);
        model.setContactFields(twoFields());
        Contacts few;
        for (int i = 0; i < 5; ++i)
            few.append(contact(QStringLiteral("p%1").arg(i), QStringLiteral("x.example")));
        model.addContacts(few);
        ListsListTableView grid(&model);
        grid.resize(800, 300);
        grid.show();
        grid.updateWidthColumns();
        QCOMPARE(grid.columnWidth(0), 40);
        const int email = grid.columnWidth(1);
        // The last fitted column takes the room left.
        int total = 0;
        for (int i = 0; i < model.columnCount(); ++i)
            total += grid.columnWidth(i);
        QCOMPARE(total, grid.viewport()->width());

        Contacts many;
        for (int i = 0; i < 1'000'000 - 5; ++i)
            many.append(std::make_shared<ListContactEntity>(QVariantMap()));
        model.addContacts(many);
        const int wide = std::max(40, grid.fontMetrics().horizontalAdvance(QStringLiteral("1000000")) + 10);
        QCOMPARE(grid.columnWidth(0), wide);
        QCOMPARE(grid.columnWidth(1), email - (wide - 40));
        QCOMPARE(model.data(model.index(999'999, 0), Qt::DisplayRole).toString(), QStringLiteral("1000000"));
    }

    // A move of many rows numbers the rest over the next turns of the event loop: the
    // number column reads right at once, and every "Index" ends equal to its row, or at
    // once when the rows are handed to another thread.
    void aLargeMoveNumbersTheRowsAfterwards_data()
    {
        QTest::addColumn<bool>("settledAtOnce");
        QTest::newRow("over the next turns") << false;
        QTest::newRow("settled for a reader") << true;
    }
    void aLargeMoveNumbersTheRowsAfterwards()
    {
        QFETCH(bool, settledAtOnce);
        constexpr int count = 300'000;
        Model model(Model::Kind::Include, nullptr);
        Contacts all;
        for (int i = 0; i < count; ++i)
            all.append(std::make_shared<ListContactEntity>(QVariantMap()));
        model.addContacts(all);
        model.settleRowIndexes();
        Contacts gone;
        for (int i = 3; i < count; i += 7)
            gone.append(all.at(i));
        model.excludeContacts(gone);
        const int last = model.rowCountOfContent() - 1;
        QCOMPARE(last, count - int(gone.size()) - 1);
        QCOMPARE(model.data(model.index(last, 0), Qt::DisplayRole).toString(), QString::number(last + 1));
        QCOMPARE(model.data(model.index(3, 0), Qt::DisplayRole).toString(), QStringLiteral("4"));
        const auto indexOf = [&](int row) { return model.contactAt(row)->objectForKey(QStringLiteral("Index")); };
        if (settledAtOnce) {
            model.settleRowIndexes();
            QCOMPARE(indexOf(last).toLongLong(), qint64(last));
        } else {
            QTRY_COMPARE(indexOf(last).toLongLong(), qint64(last));
        }
        for (int row = 0; row <= last; ++row) {
            if (indexOf(row).toLongLong() != row)
                QFAIL(qPrintable(QStringLiteral("row %1 numbered %2").arg(row).arg(indexOf(row).toLongLong())));
        }
        QCOMPARE(model.data(model.index(last, 0), Qt::DisplayRole).toString(), QString::number(last + 1));
    }

    // Numbering writes each contact's "Index" as its row whatever names the contact holds
    // (contacts of a stored list share theirs; an added, an imported or an edited one
    // may not) and whatever its "Index" held before, and touches no other value.
    void numberingGivesEveryContactItsRowWhateverItsNames_data()
    {
        QTest::addColumn<int>("run");
        QTest::newRow("names change from contact to contact") << 1;
        QTest::newRow("names change every few contacts") << 5;
        QTest::newRow("names change after many contacts") << 700;
    }
    void numberingGivesEveryContactItsRowWhateverItsNames()
    {
        QFETCH(int, run);
        const QString index = QStringLiteral("Index");
        const QString city = QStringLiteral("City");
        const QVariant date(QDateTime(QDate(2024, 2, 29), QTime(12, 0), Qt::UTC));
        // What "Index" holds before, each with names of its own.
        const QList<QVariantMap> kinds{
            {{index, qint64(-5)}, {city, QStringLiteral("Lyon")}},
            {{city, QStringLiteral("Brno")}},
            {{index, QStringLiteral("not a number")}},
            {{index, date}, {city, QStringLiteral("Porto")}},
            {{index, QVariant()}, {QStringLiteral("Plan"), 2}},
            {{index, int(7)}},
        };
        constexpr int count = 4'200;
        Model model(Model::Kind::Include, nullptr);
        Contacts all;
        QList<QVariantMap> expected;
        for (int i = 0; i < count; ++i)
            all.append(contact(QStringLiteral("c%1").arg(i), QStringLiteral("example.org")));
        model.addContacts(all);
        // Made after the grid numbered them as it took them.
        for (int i = 0; i < count; ++i) {
            const QVariantMap values = kinds.at((i / run) % kinds.size());
            if (!values.contains(index))
                all.at(i)->removeObjectForKey(index);
            for (auto it = values.begin(); it != values.end(); ++it)
                all.at(i)->setObject(it.value(), it.key());
            expected.append(all.at(i)->toDictionary());
        }
        // Later rows only, then every row.
        for (const qsizetype from : {qsizetype(count / 3), qsizetype(0)}) {
            model.updateRowsIndexesBeginAtRow(from);
            model.settleRowIndexes();
            for (int row = 0; row < count; ++row) {
                QVariantMap values = expected.at(row);
                if (row >= from)
                    values.insert(index, QVariant(qint64(row)));
                const QVariantMap got = model.contactAt(row)->toDictionary();
                if (got != values || got.value(index).typeId() != values.value(index).typeId())
                    QFAIL(qPrintable(
                        QStringLiteral("row %1 from %2: %3").arg(row).arg(from).arg(got.value(index).toString())));
                expected[row] = values;
            }
        }
    }

    // Rows leave the grid as an analysis or a deletion takes them: in a few runs, or
    // scattered over the whole grid (one change for all of them). Either way the grid
    // holds the others in their order, numbered; the selected contacts that stay are
    // still selected, the current one still current, and the first contact shown at the
    // top that stays is still shown at the top.
    void removedRowsKeepTheOthersSelectedAndShown_data()
    {
        QTest::addColumn<int>("every");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // A block of rows: one run.
        QTest::newRow("one run") << 1 << 0 << 300 << 340;
        // Three runs, fewer than the grid removes one by one.
        QTest::newRow("a few runs") << 1000 << 3 << 0 << 2999;
        // Every 7th row: thousands of runs, the top shown contact among those that stay.
        QTest::newRow("scattered") << 7 << 6 << 0 << 2999;
        // Every 2nd row, the top shown contact among those that leave.
        QTest::newRow("scattered from the top shown") << 2 << 0 << 0 << 2999;
    }
    void removedRowsKeepTheOthersSelectedAndShown()
    {
        QFETCH(int, every);
        QFETCH(int, offset);
        QFETCH(int, first);
        QFETCH(int, last);
        constexpr int count = 3000;
        Model model(Model::Kind::Include, nullptr);
        model.setContactFields(twoFields());
        Contacts all;
        for (int i = 0; i < count; ++i)
            all.append(contact(QStringLiteral("p%1").arg(i), QStringLiteral("x.example")));
        model.addContacts(all);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ListsListTableView grid(&model);
        grid.resize(800, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Rows 1000 to 1099 selected, row 1050 current, row 1200 at the top.
        grid.selectionModel()->select(QItemSelection(model.index(1000, 0), model.index(1099, model.columnCount() - 1)),
                                      QItemSelectionModel::ClearAndSelect);
        grid.selectionModel()->setCurrentIndex(model.index(1050, 1), QItemSelectionModel::NoUpdate);
        grid.scrollTo(model.index(1200, 1), QAbstractItemView::PositionAtTop);
        QCOMPARE(grid.rowAt(0), 1200);

        const auto leaves = [&](int i) { return i >= first && i <= last && (i - first) % every == offset; };
        Contacts gone;
        for (int i = 0; i < count; ++i) {
            if (leaves(i))
                gone.append(all.at(i));
        }
        model.excludeContacts(gone);
        QCoreApplication::processEvents();

        Contacts stay;
        QList<ListsListTableModel::Contact> selected;
        for (int i = 0; i < count; ++i) {
            if (leaves(i))
                continue;
            stay.append(all.at(i));
            if (i >= 1000 && i <= 1099)
                selected.append(all.at(i));
        }
        QCOMPARE(model.tableContent(), stay);
        QCOMPARE(model.tableAllContent(), stay);
        QCOMPARE(model.rowCount(), int(stay.size()));
        QCOMPARE(grid.verticalHeader()->count(), int(stay.size()));
        QVERIFY(numbered(model));
        QCOMPARE(model.contactsToRemove().size(), gone.size());

        QList<ListsListTableModel::Contact> shownSelected;
        for (const QModelIndex& index : grid.selectionModel()->selectedRows())
            shownSelected.append(model.contactAt(index.row()));
        std::sort(shownSelected.begin(), shownSelected.end());
        std::sort(selected.begin(), selected.end());
        QCOMPARE(shownSelected, selected);
        const QModelIndex current = grid.selectionModel()->currentIndex();
        QCOMPARE(current.isValid(), !leaves(1050));
        if (current.isValid())
            QCOMPARE(model.contactAt(current.row()), all.at(1050));
        int top = 1200;
        while (leaves(top))
            ++top;
        QCOMPARE(model.contactAt(grid.rowAt(0)), all.at(top));
    }
};

QTEST_MAIN(tst_ContactsGrid)
#include "tst_ContactsGrid.moc"
