// Search and filtering in the contacts grids: the cell-by-cell walk (next, previous, no
// wrapping, the columns never searched), the highlight of hits, and the criteria of the
// targeting panel over a stored list of 100,000 contacts against a brute-force oracle,
// on the filter's worker, the latest request winning.
#include "ContactsGridFixture.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/lists/ListsListTableFilter.h"
#include "ui/lists/ListsListTableSearch.h"
#include "ui/lists/ListsListTableView.h"

#include <QSignalSpy>

using namespace gridtest;
using Model = ListsListTableModel;
using Cursor = ListsListSearchCursor;
using Criteria = ListsListTableFilter::Criteria;

// Checks the search walk, the highlight role and the criteria filter directly on grid models,
// without the screen that normally holds them. Walk tests pass a cursor by reference through
// successive search calls and compare where it lands. Filter tests hand criteria to a
// ListsListTableFilter bound to the model, let the event loop run until the filter is idle, then
// read the rows the model shows. Each test builds its own model, and the temporary home is renewed
// around every test row, so nothing carries over.
class tst_ContactsGridSearch : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;

    // Ten contacts whose Plan holds "needle" only at rows 3 and 7.
    static std::unique_ptr<Model> tenRows(const Fields& fields)
    {
        auto model = std::make_unique<Model>(Model::Kind::Include, nullptr);
        model->setContactFields(fields);
        Contacts rows;
        for (int i = 0; i < 10; ++i) {
            // The condition groups as (i == 3 || i == 7), so two of the ten plans hold the word.
            // It has a capital N in the cell while the tests look for "needle", so a hit also
            // needs case to be ignored.
            const QString plan = i == 3 || i == 7 ? QStringLiteral("big Needle box") : QStringLiteral("plain");
            rows.append(contact(
                QStringLiteral("p%1").arg(i), QStringLiteral("shop.example"),
                {{fields.at(0)->ID().toString(), QStringLiteral("city")}, {fields.at(1)->ID().toString(), plan}}));
        }
        model->addContacts(rows);
        return model;
    }

    // The contacts the criteria select, one contact at a time: each criterion joined by
    // OR (and the first) adds the contact when it passes, each one joined by AND keeps it
    // only when it passes too.
    static QSet<const ListContactEntity*> oracle(const Criteria& criteria, const Contacts& all, const Fields& fields)
    {
        // Compiled once, outside the contact loop. The list stays in step with criteria by index,
        // because the loop below takes the operator from one and the test from the other.
        QList<ContactFilter::Compiled> compiled;
        for (const auto& c : criteria)
            compiled.append(ContactFilter::compile(*c, fields));
        // Holds bare pointers, so contacts are compared by identity, and the result is valid only
        // while the caller keeps the list alive.
        QSet<const ListContactEntity*> selected;
        for (const auto& contact : all) {
            // The criteria fold strictly left to right, with no precedence of AND over OR. For A,
            // or B, and C, a contact that fails A but passes B and C goes false, true, true and is
            // selected.
            bool in = false;
            for (qsizetype i = 0; i < compiled.size(); ++i) {
                // Whether one criterion passes is left to ContactFilter; what the oracle works out
                // by itself is how the answers combine.
                const bool passes = compiled[i].matches(*contact);
                if (i == 0 || criteria.at(i)->Operator() == ListFilterCriterionEntity::Or)
                    in = in || passes;
                else
                    in = in && passes;
            }
            if (in)
                selected.insert(contact.get());
        }
        return selected;
    }

private slots:
    // Qt Test calls this before every test function and every data row, so each gets a fresh home.
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void theWalkStopsOnRows3And7WithoutWrapping()
    {
        const Fields fields = twoFields();
        const auto model = tenRows(fields);
        const auto rows = ListsListSearchRows::of(*model);
        const int plan = model->indexContactFieldWithID(fields.at(1)->ID().toString());
        // The text is given in lower case, as in the other walk test, which lowers its text before
        // the call.
        const QString text = QStringLiteral("needle");
        Cursor cursor;
        QVERIFY(ListsListTableSearch::beginResearchAtTop(rows, text, cursor));
        QCOMPARE(cursor, (Cursor{3, plan}));
        QVERIFY(ListsListTableSearch::researchNext(rows, text, cursor));
        QCOMPARE(cursor, (Cursor{7, plan}));
        // A miss still moves the cursor, here to row 0, so only the returned bool tells a hit from
        // a miss.
        QVERIFY(!ListsListTableSearch::researchNext(rows, text, cursor));
        QCOMPARE(cursor.row, 0);
        // Back up from the last hit, then past the first row: no wrapping there either.
        cursor = {7, plan};
        QVERIFY(ListsListTableSearch::researchPrevious(rows, text, cursor));
        QCOMPARE(cursor, (Cursor{3, plan}));
        QVERIFY(!ListsListTableSearch::researchPrevious(rows, text, cursor));
        QCOMPARE(cursor, Cursor{});
        // A miss from row 0 ends elsewhere than the one from row 3: the cursor is expected on row
        // 9, the last of the ten, not at its default.
        cursor = {0, 1};
        QVERIFY(!ListsListTableSearch::researchPrevious(rows, text, cursor));
        QCOMPARE(cursor.row, 9);
        // Going up from the last row meets row 7 before row 3.
        QVERIFY(ListsListTableSearch::beginResearchAtBottom(rows, text, cursor));
        QCOMPARE(cursor, (Cursor{7, plan}));

        // After the miss the text stays set and every hit stays highlighted.
        model->setResearch(text, 0, 1);
        // The current cell passed to setResearch is (0, 1), which holds no match, so both hits
        // read 1, a plain hit, and row 4 reads 0.
        QCOMPARE(model->data(model->index(3, plan), Model::HighlightRole).toInt(), 1);
        QCOMPARE(model->data(model->index(7, plan), Model::HighlightRole).toInt(), 1);
        QCOMPARE(model->data(model->index(4, plan), Model::HighlightRole).toInt(), 0);
        // Once the current cell is itself a hit it reads 2, which sets it apart from the others.
        model->setResearch(text, 7, plan);
        QCOMPARE(model->data(model->index(7, plan), Model::HighlightRole).toInt(), 2);
    }

    void theNumberDeleteAndCauseColumnsAreNeverSearched_data()
    {
        QTest::addColumn<bool>("include");
        QTest::addColumn<QString>("text");
        // Would be found in the number column if that were searched, since rows are numbered from
        // 1 and the grid holds twelve.
        QTest::newRow("a row number") << true << "10";
        QTest::newRow("the cause text") << false << Strings::text(QStringLiteral("RecipientStateKindEnum_DUPLICATE"));
        // An empty string is contained in every cell, so it has to be refused explicitly to count
        // as a miss.
        QTest::newRow("the empty text") << true << "";
    }
    void theNumberDeleteAndCauseColumnsAreNeverSearched()
    {
        QFETCH(bool, include);
        QFETCH(QString, text);
        Model model(include ? Model::Kind::Include : Model::Kind::Exclude, nullptr);
        Contacts rows;
        // Twelve rows are enough for one to be numbered 10, while neither "p" nor "shop.example"
        // contains those digits.
        for (int i = 0; i < 12; ++i)
            rows.append(contact(QStringLiteral("p"), QStringLiteral("shop.example"), {}, 1));
        model.addContacts(rows);
        Cursor cursor;
        QVERIFY(!ListsListTableSearch::beginResearchAtTop(ListsListSearchRows::of(model), text.toLower(), cursor));
        QCOMPARE(cursor, Cursor{});
    }

    void theIncludeGridShowsItsHits()
    {
        const Fields fields = twoFields();
        const auto model = tenRows(fields);
        // The view gets a bare pointer to the model, which is declared first and so outlives it.
        ListsListTableView grid(model.get());
        grid.resize(760, 360);
        grid.show();
        grid.updateWidthColumns();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int plan = model->indexContactFieldWithID(fields.at(1)->ID().toString());
        // Row 7 is the current hit and row 3 a plain one, so the picture shows both kinds of
        // highlight.
        model->setResearch(QStringLiteral("needle"), 7, plan);
        QVERIFY(!grabScreen(&grid, QStringLiteral("contacts_include_grid")).isEmpty());
    }

    void criteriaSelectWhatTheOracleSelects()
    {
        const StoredList list = makeStoredList(100'000);
        Model model(Model::Kind::Include, list.repository);
        model.setContactFields(list.fields);
        model.addContacts(list.contacts);
        ListsListTableFilter filter(&model);
        const QString city = list.fields.at(0)->ID().toString();
        const QString plan = list.fields.at(1)->ID().toString();
        const QString mail = Strings::text(QStringLiteral("UcListContacts_Mail"));
        // The argument of these helpers is the joining operator: as the case names below show, 1
        // joins by OR and 0 by AND.
        const auto A = [&](qint64 op) { return criterion(city, 1, QStringLiteral("lyon"), op); };
        const auto B = [&](qint64 op) { return criterion(plan, 1, QStringLiteral("gold"), op); };
        const auto C = [&](qint64 op) { return criterion(mail, 5, QStringLiteral("d7.example"), op); };
        struct Case
        {
            const char* what;
            Criteria criteria;
            bool selectsNobody = false;
        };
        const QList<Case> cases{
            {"A or B", {A(0), B(1)}},
            {"A and B", {A(0), B(0)}},
            {"(A or B) and C", {A(0), B(1), C(0)}},
            {"a first criterion with Or", {A(1), C(0)}},
            // Never everyone: a criterion the filter cannot read selects nobody.
            {"a field that no longer exists selects nobody",
             {A(0), criterion(QStringLiteral("gone"), 1, QStringLiteral("x"), 0)},
             true},
        };
        QSignalSpy filtered(&filter, &ListsListTableFilter::filtered);
        for (const Case& c : cases) {
            // The spy is shared by all cases, so it is emptied before each one for the count of 1
            // to mean this request.
            filtered.clear();
            filter.updateCriterions(c.criteria);
            // The call returns with the work still under way; the result arrives while the wait
            // below runs the event loop.
            QVERIFY(filter.isFiltering());
            QTRY_COMPARE_WITH_TIMEOUT(filtered.size(), 1, 30000);
            QVERIFY(!filter.isFiltering());
            const auto expected = oracle(c.criteria, list.contacts, list.fields);
            // Keeps a case from passing with both sides empty: except where nobody is expected,
            // the oracle must select someone.
            QVERIFY2(expected.isEmpty() == c.selectsNobody, c.what);
            QSet<const ListContactEntity*> shown;
            for (const auto& contact : model.tableContent())
                shown.insert(contact.get());
            QVERIFY2(shown == expected, c.what);
            // A set hides a contact shown twice, so the number of rows is compared as well.
            QCOMPARE(model.tableContent().size(), expected.size());
            QVERIFY(numbered(model));
        }

        // No criteria: every contact again, in the order they were read, numbered from 1.
        filter.updateCriterions(Criteria());
        // Compared with no wait, so clearing the criteria must restore the rows within the call
        // itself.
        QCOMPARE(model.tableContent(), list.contacts);
        QVERIFY(numbered(model));
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1"));
    }

    void theLatestRequestWinsAndACancelledOneChangesNothing()
    {
        const StoredList list = makeStoredList(20'000);
        Model model(Model::Kind::Include, list.repository);
        model.setContactFields(list.fields);
        model.addContacts(list.contacts);
        ListsListTableFilter filter(&model);
        const QString plan = list.fields.at(1)->ID().toString();
        QSignalSpy filtered(&filter, &ListsListTableFilter::filtered);
        filter.updateCriterions({criterion(plan, 1, QStringLiteral("gold"), 0)});
        filter.updateCriterions({criterion(plan, 1, QStringLiteral("free"), 0)});
        QTRY_VERIFY_WITH_TIMEOUT(!filter.isFiltering(), 30000);
        // Two requests, one signal: the replaced request must end without announcing a result.
        QCOMPARE(filtered.size(), 1);
        for (const auto& contact : model.tableContent())
            QCOMPARE(contact->objectForKey(plan).toString(), QStringLiteral("free"));

        // A request cancelled before it ends leaves the rows as they were.
        const Contacts before = model.tableContent();
        filter.updateCriterions({criterion(plan, 1, QStringLiteral("gold"), 0)});
        // Cancelled in the same turn as it was asked for; the comparison below covers the order of
        // the rows as well as their content.
        filter.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(!filter.isFiltering(), 30000);
        QCOMPARE(model.tableContent(), before);
        // With the flag already set, filterRows must return a result that tests false, not the
        // rows gathered so far.
        const std::atomic<bool> cancelled = true;
        QVERIFY(!ListsListTableFilter::filterRows({criterion(plan, 1, QStringLiteral("gold"), 0)}, list.contacts,
                                                  list.fields, &cancelled));
    }

    void oneContactIsTestedAgainstTheCriteria_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("kept");
        QTest::newRow("fails the first, passes a later or") << "Nice"
                                                            << "gold" << true;
        QTest::newRow("passes the first") << "Lyon"
                                          << "free" << true;
        QTest::newRow("fails both") << "Nice"
                                    << "free" << false;
    }
    void oneContactIsTestedAgainstTheCriteria()
    {
        QFETCH(QString, city);
        QFETCH(QString, plan);
        QFETCH(bool, kept);
        const Fields fields = twoFields();
        Model model(Model::Kind::Include, nullptr);
        model.setContactFields(fields);
        const QString c = fields.at(0)->ID().toString();
        const QString p = fields.at(1)->ID().toString();
        const auto tested = contact(QStringLiteral("t"), QStringLiteral("x.example"), {{c, city}, {p, plan}});
        // The contact "a" passes both criteria, so the grid keeps a row whatever becomes of the
        // tested one.
        model.addContacts(
            {contact(QStringLiteral("a"), QStringLiteral("x.example"), {{c, "Lyon"}, {p, "gold"}}), tested});
        ListsListTableFilter filter(&model);
        filter.updateCriterions(
            {criterion(c, 1, QStringLiteral("lyon"), 0), criterion(p, 1, QStringLiteral("gold"), 1)});
        QTRY_VERIFY_WITH_TIMEOUT(!filter.isFiltering(), 30000);
        // Shown as the filter left it, then tested alone.
        if (!model.tableContent().contains(tested))
            model.showFilteredContents(model.tableAllContent());
        // If the filter had hidden the contact, every row was put back just above, so a false
        // answer must also take it out again. Nice with gold fails the first criterion but passes
        // the second, joined by OR, and stays.
        QCOMPARE(filter.updateCriterionsForContact(tested), kept);
        QCOMPARE(model.tableContent().contains(tested), kept);
        // Leaving the shown rows must not remove the contact from the full content, from which
        // later filters start.
        QVERIFY(model.tableAllContent().contains(tested));
        QVERIFY(numbered(model));
    }
};

// The class is declared in this source file, so its moc output must be included below it for the
// test to link.
QTEST_MAIN(tst_ContactsGridSearch)
#include "tst_ContactsGridSearch.moc"
