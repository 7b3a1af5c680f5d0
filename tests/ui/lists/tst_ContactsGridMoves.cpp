// Contacts moved between the include and the exclude grid of a contacts screen, as an
// analysis hands its rejected contacts over and as a person puts excluded ones back:
// large moves worked out off the main thread, small ones at once. After each move both
// grids hold the right rows in the right order (an ordered grid stays ordered), the
// counts and the contacts to remove at the next save follow, the selection stays on its
// contacts; moves asked for one after another follow each other; a grid changed while a
// move is worked out, or a list left meanwhile, loses nothing.
#include "ContactsGridFixture.h"
#include "ScreenGrab.h"

#include "core/Dispatch.h"
#include "ui/lists/ListsListCounts.h"
#include "ui/lists/ListsListTableView.h"
#include "ui/lists/ListsListViewController.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QThreadPool>

using namespace gridtest;
using Model = ListsListTableModel;
using Screen = ListsListViewController;

namespace {

// Waits on a move the test started, however busy the machine.
constexpr int kMoveWaitMs = 120'000;

const QStringList kCities{QStringLiteral("paris"),  QStringLiteral("Lyon"),  QStringLiteral("lyon"),
                          QStringLiteral("Nantes"), QStringLiteral(""),      QStringLiteral("brest"),
                          QStringLiteral("Zurich"), QStringLiteral("arles"), QStringLiteral("Metz")};

Contacts makeContacts(const Fields& fields, int count)
{
    Contacts made;
    made.reserve(count);
    const QString city = fields.at(0)->ID().toString();
    const QString plan = fields.at(1)->ID().toString();
    quint32 seed = 777;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        made.append(contact(QStringLiteral("u%1").arg(i), QStringLiteral("d%1.example").arg(i % 31),
                            {{city, kCities.at(int((seed >> 12) % kCities.size()))},
                             {plan, i % 2 ? QStringLiteral("gold") : QStringLiteral("free")}}));
    }
    return made;
}

Contacts without(const Contacts& all, const Contacts& gone)
{
    QSet<const ListContactEntity*> leaving;
    for (const auto& contact : gone)
        leaving.insert(contact.get());
    Contacts kept;
    for (const auto& contact : all) {
        if (!leaving.contains(contact.get()))
            kept.append(contact);
    }
    return kept;
}

Contacts everyNth(const Contacts& all, int every, int offset)
{
    Contacts picked;
    for (qsizetype i = offset; i < all.size(); i += every)
        picked.append(all.at(i));
    return picked;
}

// Whether ordering the grid again by the column changes nothing.
bool staysOrdered(Model& model, int position, bool ascending)
{
    const Contacts before = model.tableContent();
    model.orderColumn(position, ascending);
    return model.tableContent() == before;
}

bool moveInto(Screen& screen, const Contacts& rejected)
{
    bool done = false;
    screen.excludeContacts(rejected, [&done] { done = true; });
    return QTest::qWaitFor([&] { return done; }, kMoveWaitMs) && !screen.isMovingContacts();
}

bool moveBack(Screen& screen, const Contacts& back)
{
    screen.excludeModel()->reincludeContacts(back);
    return QTest::qWaitFor([&] { return !screen.isMovingContacts(); }, kMoveWaitMs);
}

} // namespace

class tst_ContactsGridMoves : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;

private slots:
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup()
    {
        // Nothing a move let go of is still on a worker when the next case starts.
        backgroundPool()->waitForDone();
        m_home.reset();
    }

    // A move from either grid to the other, small (made at once) or large (worked out on
    // a worker), with either grid ordered by a column or neither. The grid left keeps the
    // others in their order, the other grid gets the moved contacts after its rows, or
    // at their places when ordered; the stored contacts out of the list are removed at
    // its next save, those back in it no longer; the rows end numbered, the selected
    // contacts that stay are still selected, and the counts follow.
    void aMoveLeavesBothGridsRightAndInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("orderIncluded");
        QTest::addColumn<bool>("orderExcluded");
        QTest::addColumn<bool>("descending");
        QTest::newRow("small, out, unordered") << 60 << false << false << false << false;
        QTest::newRow("small, out, into an ordered grid") << 60 << false << false << true << false;
        QTest::newRow("small, back, into an ordered grid") << 60 << true << true << false << true;
        QTest::newRow("large, out, unordered") << 40'000 << false << false << false << false;
        QTest::newRow("large, out, from an ordered grid") << 40'000 << false << true << false << false;
        QTest::newRow("large, out, into an ordered grid") << 40'000 << false << false << true << true;
        QTest::newRow("large, back, unordered") << 40'000 << true << false << false << false;
        QTest::newRow("large, back, into an ordered grid") << 40'000 << true << true << true << false;
    }
    void aMoveLeavesBothGridsRightAndInOrder()
    {
        QFETCH(int, count);
        QFETCH(bool, back);
        QFETCH(bool, orderIncluded);
        QFETCH(bool, orderExcluded);
        QFETCH(bool, descending);
        const Fields fields = twoFields();
        const Contacts all = makeContacts(fields, count);
        Screen screen(nullptr, {});
        screen.resize(1000, 600);
        screen.setContacts(fields, all);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        Model* include = screen.includeModel();
        Model* exclude = screen.excludeModel();
        // The exclude grid already holds every 5th contact.
        QVERIFY(moveInto(screen, everyNth(all, 5, 2)));
        // The City column's place in each grid (the exclude grid shows the cause before).
        const QString cityID = fields.at(0)->ID().toString();
        if (orderIncluded)
            include->orderColumn(include->indexContactFieldWithID(cityID), !descending);
        if (orderExcluded)
            exclude->orderColumn(exclude->indexContactFieldWithID(cityID), !descending);

        Model* from = back ? exclude : include;
        Model* to = back ? include : exclude;
        ListsListTableView* fromGrid = back ? screen.excludeTableView() : screen.includeTableView();
        if (back)
            screen.openExcludeTableView();
        const Contacts fromShown = from->tableContent();
        const Contacts fromAll = from->tableAllContent();
        const Contacts toShown = to->tableContent();
        const Contacts toAll = to->tableAllContent();
        const Contacts moving = everyNth(fromShown, 7, 3);
        // Twenty rows of the grid left are selected, from its 11th (or its middle).
        const int first = std::min(10, int(fromShown.size()) / 2);
        const int last = std::min(first + 19, int(fromShown.size()) - 1);
        fromGrid->selectionModel()->select(
            QItemSelection(from->index(first, 0), from->index(last, from->columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
        const Contacts selectedStaying = without(fromShown.mid(first, last - first + 1), moving);

        QVERIFY(back ? moveBack(screen, moving) : moveInto(screen, moving));

        // Read first: ordering a grid again below drops its selection.
        Contacts selected;
        for (const QModelIndex& index : fromGrid->selectionModel()->selectedRows())
            selected.append(from->contactAt(index.row()));
        std::sort(selected.begin(), selected.end());
        Contacts expectedSelected = selectedStaying;
        std::sort(expectedSelected.begin(), expectedSelected.end());
        QCOMPARE(selected, expectedSelected);
        // The grid left, its selection counted in its toolbar.
        if (count > 1000 && back && orderIncluded && orderExcluded)
            QVERIFY(!grabScreen(&screen, QStringLiteral("contacts_grid_moved_back")).isEmpty());
        QCOMPARE(from->tableContent(), without(fromShown, moving));
        QCOMPARE(from->tableAllContent(), without(fromAll, moving));
        QCOMPARE(to->tableAllContent(), toAll + moving);
        QCOMPARE(to->tableContent().size(), toShown.size() + moving.size());
        QCOMPARE(without(to->tableContent(), moving), toShown);
        const bool toOrdered = back ? orderIncluded : orderExcluded;
        if (!toOrdered)
            QCOMPARE(to->tableContent(), toShown + moving);
        QVERIFY(!toOrdered || staysOrdered(*to, to->indexContactFieldWithID(cityID), !descending));
        if (back ? orderExcluded : orderIncluded)
            QVERIFY(staysOrdered(*from, from->indexContactFieldWithID(cityID), !descending));
        QCOMPARE(from->rowCount(), int(from->tableContent().size()));
        QCOMPARE(to->rowCount(), int(to->tableContent().size()));
        QVERIFY(numbered(*from));
        QVERIFY(numbered(*to));

        // Out of the list at its next save, or back in it.
        const QSet<const ListContactEntity*> removed = [&] {
            QSet<const ListContactEntity*> set;
            for (const auto& contact : include->contactsToRemove())
                set.insert(contact.get());
            return set;
        }();
        for (const auto& contact : moving)
            QCOMPARE(removed.contains(contact.get()), !back);
        QCOMPARE(include->contactsToRemove().size(), exclude->countContacts());

        QCOMPARE(include->countContacts() + exclude->countContacts(), qsizetype(count));
        QCOMPARE(screen.excludeButton()->text(),
                 ListsListCounts::excludeButtonTitle(false, exclude->countContacts(), exclude->countContacts()));
        QCOMPARE(screen.includeButton()->text(),
                 ListsListCounts::includeButtonTitle(false, include->countContacts(), include->countContacts()));
    }

    // Moves asked for before the one running ends follow it in their order: contacts set
    // aside and some of them put back at once end where the last move puts them.
    void movesAskedOneAfterAnotherFollowEachOther_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("small") << 80;
        QTest::newRow("large") << 40'000;
    }
    void movesAskedOneAfterAnotherFollowEachOther()
    {
        QFETCH(int, count);
        const Fields fields = twoFields();
        const Contacts all = makeContacts(fields, count);
        Screen screen(nullptr, {});
        screen.setContacts(fields, all);
        const Contacts rejected = everyNth(all, 3, 1);
        const Contacts keptAfterAll = everyNth(rejected, 4, 0);
        QList<int> ends;
        screen.excludeContacts(rejected, [&ends] { ends.append(1); });
        // Not yet in the exclude grid for a large move: put back once it is.
        screen.excludeModel()->reincludeContacts(keptAfterAll);
        screen.excludeContacts(everyNth(all, 3, 2), [&ends] { ends.append(3); });
        QVERIFY(QTest::qWaitFor([&] { return ends.size() == 2 && !screen.isMovingContacts(); }, kMoveWaitMs));
        QCOMPARE(ends, (QList<int>{1, 3}));

        const Contacts excluded = without(rejected, keptAfterAll) + everyNth(all, 3, 2);
        QCOMPARE(screen.excludeModel()->tableAllContent(), excluded);
        QCOMPARE(screen.includeModel()->tableAllContent(),
                 without(without(all, rejected), everyNth(all, 3, 2)) + keptAfterAll);
        QCOMPARE(screen.includeModel()->contactsToRemove().size(), excluded.size());
        QVERIFY(screen.showExcludeGrid());
    }

    // A move of nothing, of contacts the grid does not hold, of a contact given twice, of
    // every contact and of every one back.
    void aMoveOfNothingOrOfEverything_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("small") << 50;
        QTest::newRow("large") << 30'000;
    }
    void aMoveOfNothingOrOfEverything()
    {
        QFETCH(int, count);
        const Fields fields = twoFields();
        const Contacts all = makeContacts(fields, count);
        Screen screen(nullptr, {});
        screen.setContacts(fields, all);
        Model* include = screen.includeModel();
        Model* exclude = screen.excludeModel();

        QVERIFY(moveInto(screen, {}));
        QCOMPARE(include->tableContent(), all);
        QVERIFY(!screen.showExcludeGrid());
        QVERIFY(moveInto(screen, makeContacts(fields, 3)));
        QCOMPARE(include->tableAllContent(), all);
        QCOMPARE(exclude->countContacts(), 0);

        QVERIFY(moveInto(screen, all + all.mid(0, 10)));
        QCOMPARE(include->countContacts(), 0);
        QCOMPARE(include->rowCount(), 0);
        QCOMPARE(exclude->tableContent(), all);
        QCOMPARE(include->contactsToRemove().size(), all.size());
        QVERIFY(numbered(*exclude));
        QVERIFY(screen.noContactView()->isVisibleTo(&screen));

        QVERIFY(moveBack(screen, exclude->tableAllContent()));
        QCOMPARE(include->tableContent(), all);
        QCOMPARE(exclude->countContacts(), 0);
        QVERIFY(include->contactsToRemove().isEmpty());
        QVERIFY(numbered(*include));
    }

    // Rows deleted from the grid while a large move is worked out stay deleted, and the
    // move is still made in full.
    void aGridChangedDuringAMoveLosesNothing()
    {
        const Fields fields = twoFields();
        const Contacts all = makeContacts(fields, 40'000);
        Screen screen(nullptr, {});
        screen.setContacts(fields, all);
        Model* include = screen.includeModel();
        const Contacts rejected = everyNth(all, 7, 0);
        bool done = false;
        screen.excludeContacts(rejected, [&done] { done = true; });
        QVERIFY(screen.isMovingContacts());
        // Rows 1 and 2 hold contacts that stay in the list.
        const Contacts deleted{include->contactAt(1), include->contactAt(2)};
        include->deleteRows({1, 2});
        QVERIFY(QTest::qWaitFor([&] { return done; }, kMoveWaitMs));
        QCOMPARE(include->tableAllContent(), without(without(all, rejected), deleted));
        QCOMPARE(screen.excludeModel()->tableAllContent(), rejected);
        QCOMPARE(include->contactsToRemove(), deleted + rejected);
        QVERIFY(numbered(*include));
    }

    // While a move into an ordered grid is worked out, its worker reads the contacts'
    // values: a search asked meanwhile, with rows left to number by a deletion, writes
    // none of them, and runs once the move has ended.
    void aSearchDuringAMoveWaitsForItAndWritesNoContact()
    {
        const Fields fields = twoFields();
        const Contacts all = makeContacts(fields, 40'000);
        Screen screen(nullptr, {});
        screen.setContacts(fields, all);
        Model* include = screen.includeModel();
        Model* exclude = screen.excludeModel();
        QVERIFY(moveInto(screen, everyNth(all, 5, 2)));
        exclude->orderColumn(exclude->indexContactFieldWithID(fields.at(0)->ID().toString()), true);
        bool done = false;
        screen.excludeContacts(everyNth(include->tableContent(), 7, 3), [&done] { done = true; });
        QVERIFY(screen.isMovingContacts());
        include->deleteRows({0});
        const auto indexes = [include] {
            QList<qlonglong> read;
            for (const auto& contact : include->tableContent())
                read.append(contact->objectForKey(QStringLiteral("Index")).toLongLong());
            return read;
        };
        const QList<qlonglong> before = indexes();
        QSignalSpy finished(&screen, &Screen::researchFinished);
        screen.searchField()->setText(QStringLiteral("nantes"));
        screen.research(QString());
        // The move's answer comes through the event loop: it is still being worked out.
        QVERIFY(screen.isMovingContacts());
        QVERIFY(screen.isSearching());
        QCOMPARE(indexes(), before);

        QVERIFY(
            QTest::qWaitFor([&] { return done && !screen.isMovingContacts() && !screen.isSearching(); }, kMoveWaitMs));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(numbered(*include));
        QVERIFY(numbered(*exclude));
    }

    // Leaving the list while a large move is on its way: the move no longer reaches the
    // grids, on the main thread or later; it is handed over with their rows, and made
    // from them on another thread (as the save does) it is the whole move.
    void aMoveOnItsWayIsHandedOverWhenTheListIsLeft_data()
    {
        QTest::addColumn<bool>("orderExcluded");
        QTest::newRow("unordered") << false;
        QTest::newRow("into an ordered grid") << true;
    }
    void aMoveOnItsWayIsHandedOverWhenTheListIsLeft()
    {
        QFETCH(bool, orderExcluded);
        const Fields fields = twoFields();
        const Contacts all = makeContacts(fields, 40'000);
        Screen screen(nullptr, {});
        screen.setContacts(fields, all);
        if (orderExcluded)
            screen.excludeModel()->orderColumn(
                screen.excludeModel()->indexContactFieldWithID(fields.at(0)->ID().toString()), true);
        const Contacts rejected = everyNth(all, 7, 5);
        const Contacts back = everyNth(rejected, 3, 0);
        int ends = 0;
        screen.excludeContacts(rejected, [&ends] { ++ends; });
        QVERIFY(screen.isMovingContacts());
        // Put back as soon as they are set aside: a move waiting behind the first.
        screen.excludeModel()->reincludeContacts(back);
        ContactsGridMove::Left left = screen.leaveContactMoves();
        QVERIFY(!screen.isMovingContacts());
        QCOMPARE(left.moves.size(), qsizetype(2));
        QCOMPARE(screen.includeModel()->tableAllContent(), all);
        QCOMPARE(screen.excludeModel()->countContacts(), 0);

        runInBackground([&left] { left.make(); });
        // The worker's answer comes too, and is dropped.
        backgroundPool()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(ends, 0);
        QCOMPARE(screen.includeModel()->tableAllContent(), all);
        QCOMPARE(screen.excludeModel()->countContacts(), 0);
        QCOMPARE(left.include.allContent, without(all, rejected) + back);
        QCOMPARE(left.exclude.allContent, without(rejected, back));
        QCOMPARE(left.include.toRemove, without(rejected, back));
        QVERIFY(left.moves.isEmpty());
    }
};

QTEST_MAIN(tst_ContactsGridMoves)
#include "tst_ContactsGridMoves.moc"
