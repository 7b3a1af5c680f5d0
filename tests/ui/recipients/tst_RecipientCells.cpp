// The recipients grids' button cells on a real campaign: the cause icon of every
// exclusion state, where the buttons lie, the veiled number of a bound row, what a click
// on a number selects, and what the row buttons do.
#include "RecipientsFixture.h"
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "ui/kit/KitImages.h"
#include "ui/recipients/RecipientCells.h"
#include "ui/recipients/RecipientRowModel.h"
#include "ui/recipients/RecipientsResultView.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

using namespace recipientsfixture;

namespace {

// The selection comes as ranges in no promised order, so the rows are sorted to compare with a
// plain list: ranges 5 to 5 and 2 to 2 give {2, 5}. A row is listed once for each range that
// covers it, so the result is exact for whole-row selections, the kind these tests make.
QList<int> selectedRowsOf(QTableView* grid)
{
    QList<int> rows;
    for (const QItemSelectionRange& range : grid->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rectangle is in the viewport's coordinates, which is why clicks go to the viewport and not
// to the grid. A hidden column gives an empty rectangle, so the column has to be showing before a
// cell is measured or clicked.
QRect cellRect(QTableView* grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column));
}

// Clicks a point of a cell, given from the cell's left edge and its middle height.
void clickCell(QTableView* grid, int row, int column, int x, Qt::KeyboardModifiers modifiers = {})
{
    const QRect cell = cellRect(grid, row, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, QPoint(cell.x() + x, cell.center().y()));
}

// The cast is unchecked: it relies on the grid having the RecipientRowModel itself as its model. A
// proxy model set in between would break every caller.
int buttonsColumn(QTableView* grid)
{
    return static_cast<RecipientRowModel*>(grid->model())->buttonsColumn();
}

} // namespace

class tst_RecipientCells : public QObject
{
    Q_OBJECT

private:
    // One fixture serves all tests and is set up anew for each of them and for each data row.
    // Campaign and view are locals of the test functions, so they are gone before cleanup takes
    // the home away.
    Fixture m_fixture;

private slots:
    // When this check fails, Qt Test skips the test function, so no test runs on a half-built
    // fixture.
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup()
    {
        // The language is shared by the whole program and some tests change it. It is put back
        // here because cleanup also runs after a test that stopped at a failed check.
        Strings::setLanguage(QStringLiteral("en"));
        m_fixture.tearDown();
    }

    void everyStateHasItsIcon_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("key");
        const QString manual = QStringLiteral("exclu-manuel");
        const QString excluded = QStringLiteral("RecipientStateKindEnum_EXCLUDE");
        const QString blacklist = QStringLiteral("iconExcludeBlackList15");
        const QString blacklisted = QStringLiteral("RecipientStateKindEnum_BLACKLISTED");
        QTest::newRow("by hand") << qint64(0) << manual << excluded;
        QTest::newRow("bounce") << qint64(1) << QStringLiteral("iconExcludeNPAI15")
                                << QStringLiteral("RecipientStateKindEnum_BOUNCE");
        // States 2 and 3 share both icon and text, so the two cannot be told apart in the grid.
        QTest::newRow("unsubscribed") << qint64(2) << blacklist << blacklisted;
        QTest::newRow("blacklisted") << qint64(3) << blacklist << blacklisted;
        // A number without a cause of its own falls back to the icon and text of an exclusion by
        // hand; the rows for 8 and -3 check the same beyond both ends of the range.
        QTest::newRow("4 reads as by hand") << qint64(4) << manual << excluded;
        QTest::newRow("duplicate") << qint64(5) << QStringLiteral("exclu-doublon")
                                   << QStringLiteral("RecipientStateKindEnum_DUPLICATE");
        QTest::newRow("syntax") << qint64(6) << QStringLiteral("exclu-syntaxe")
                                << QStringLiteral("RecipientStateKindEnum_INCORRECT_SYNTAX");
        QTest::newRow("domain") << qint64(7) << QStringLiteral("exclu-domaine")
                                << QStringLiteral("RecipientStateKindEnum_BAD_DOMAIN");
        QTest::newRow("8 reads as by hand") << qint64(8) << manual << excluded;
        QTest::newRow("negative") << qint64(-3) << manual << excluded;
    }
    void everyStateHasItsIcon()
    {
        QFETCH(qint64, state);
        QFETCH(QString, image);
        QFETCH(QString, key);
        const RecipientCells::Cause cause = RecipientCells::causeOfState(state);
        QCOMPARE(cause.image, image);
        QCOMPARE(cause.key, key);
        // The icon is a resource of the program, the tooltip a text in both languages.
        QVERIFY(!KitImages::imageNamed(image).isNull());
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr")}) {
            Strings::setLanguage(language);
            // A text equal to its own key counts as missing. The message names the language and
            // the key, since one data row goes through both languages.
            QVERIFY2(Strings::text(key) != key, qPrintable(language + QLatin1Char(' ') + key));
        }
    }

    void buttonsLieByTheCellsMiddle_data()
    {
        QTest::addColumn<QRect>("cell");
        QTest::addColumn<int>("exclude");
        QTest::addColumn<int>("include");
        QTest::addColumn<int>("remove");
        // Each button starts at a fixed distance from half the cell's width, rounded down. Here
        // the half is 50: exclude at 50 - 7 = 43, include at 50 - 25 = 25, delete at 50 + 10 = 60.
        QTest::newRow("100 wide") << QRect(0, 0, 100, 24) << 43 << 25 << 60;
        // Half of 71 rounds down to 35, which gives 28, 10 and 45, each added to the cell's left
        // edge of 300. The edge is there to catch a position that ignores where the cell lies.
        QTest::newRow("odd width, moved right") << QRect(300, 48, 71, 30) << 300 + 28 << 300 + 10 << 300 + 45;
    }
    void buttonsLieByTheCellsMiddle()
    {
        QFETCH(QRect, cell);
        QFETCH(int, exclude);
        QFETCH(int, include);
        QFETCH(int, remove);
        // The cause and exclude buttons are expected at the same x. They do not overlap on screen,
        // as the cause is drawn in the kind column and the exclude button in the buttons column.
        const QList<std::pair<QRect, int>> buttons{{RecipientCells::excludeButton(cell), exclude},
                                                   {RecipientCells::causeButton(cell), exclude},
                                                   {RecipientCells::includeButton(cell), include},
                                                   {RecipientCells::deleteButton(cell), remove}};
        for (const auto& [button, x] : buttons) {
            QCOMPARE(button.x(), x);
            QCOMPARE(button.y(), cell.y());
            QCOMPARE(button.width(), RecipientCells::ButtonWidth);
            // A button takes the full height of its cell, so only its horizontal place decides
            // whether a click hits it.
            QCOMPARE(button.height(), cell.height());
        }
    }

    void theExcludedGridShowsEachCauseAsAnIcon()
    {
        const auto campaign = m_fixture.openCampaign({.included = 3, .bound = 1, .excluded = 8});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        // The fixture stores every excluded recipient with state 6. The loop gives the eight
        // loaded ones the states 0 to 7 in memory, which covers every cause, and nothing is
        // written to the database.
        const auto& excluded = campaign->recipientExcludeObjects();
        for (int row = 0; row < excluded.size(); ++row)
            excluded.at(row)->setObject(qint64(row), QStringLiteral("State"));
        // The states changed after the view was built, so it has to read the recipients again.
        view->reload();
        // The excluded grid must be the one on show before its cells are measured.
        view->showExcluded(true);
        QTableView* grid = view->excludedGrid();
        QVERIFY(!grid->isColumnHidden(RecipientRowModel::KindColumn));
        // An included recipient has no cause to show, so the same model column is hidden in that
        // grid.
        QVERIFY(view->includedGrid()->isColumnHidden(RecipientRowModel::KindColumn));
        // The last column holds the buttons, with no title.
        QCOMPARE(grid->horizontalHeader()->visualIndex(buttonsColumn(grid)), grid->model()->columnCount() - 1);
        QVERIFY(grid->model()->headerData(buttonsColumn(grid), Qt::Horizontal).toString().isEmpty());

        // The tooltip of the cause under the pointer, nothing beside it.
        const QModelIndex bounce = grid->model()->index(1, RecipientRowModel::KindColumn);
        // Row 1 still carries state 1, the bounce, because nothing has been sorted yet. The sort
        // further down would break this link between row and state, so it has to stay after the
        // tooltip checks.
        const QRect cell = cellRect(grid, 1, RecipientRowModel::KindColumn);
        QCOMPARE(RecipientCellDelegate::toolTipAt(bounce, cell, RecipientCells::causeButton(cell).center()),
                 Strings::text(QStringLiteral("RecipientStateKindEnum_BOUNCE")));
        // The corner belongs to the cell but lies outside the button, which sits near the middle.
        QVERIFY(RecipientCellDelegate::toolTipAt(bounce, cell, cell.topLeft()).isEmpty());
        const QModelIndex buttons = grid->model()->index(1, buttonsColumn(grid));
        const QRect buttonsCell = cellRect(grid, 1, buttonsColumn(grid));
        QCOMPARE(
            RecipientCellDelegate::toolTipAt(buttons, buttonsCell, RecipientCells::includeButton(buttonsCell).center()),
            Strings::text(QStringLiteral("UcCampRecipients_DataGridIncludeRecipientTooltip")));
        QCOMPARE(
            RecipientCellDelegate::toolTipAt(buttons, buttonsCell, RecipientCells::deleteButton(buttonsCell).center()),
            Strings::text(QStringLiteral("UcCampRecipients_DataGridRemoveRecipientTooltip")));

        // Sorting by the cause orders the rows by its words, not by the state numbers.
        emit grid->horizontalHeader()->sectionClicked(RecipientRowModel::KindColumn);
        // Read from the model after the sort, as the words the user sees.
        QStringList causes;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            causes << grid->model()->index(row, RecipientRowModel::KindColumn).data().toString();
        // The same words sorted on their own, ignoring case, are the expected order. States 0 and
        // 4 share one text and 2 and 3 another; rows with equal words may stand either way round,
        // since only the words are compared.
        QStringList sorted = causes;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(causes, sorted);
    }

    // Both grids in each language, at the narrowest window's width.
    void bothGridsInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("French") << "fr";
    }
    void bothGridsInEachLanguage()
    {
        QFETCH(QString, language);
        // Set before the view is built, so that texts taken while it is created are in this
        // language too.
        Strings::setLanguage(language);
        // Eight excluded recipients leave room for each state from 0 to 7, and the bound row and
        // the city column put a veiled number and an extra field into the pictures.
        const auto campaign = m_fixture.openCampaign({.included = 3, .bound = 1, .excluded = 8, .withCity = true});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        const auto& excluded = campaign->recipientExcludeObjects();
        for (int row = 0; row < excluded.size(); ++row)
            excluded.at(row)->setObject(qint64(row), QStringLiteral("State"));
        view->resize(1024, 600);
        view->reload();
        view->showExcluded(true);
        // Checks that the header followed the language before the picture is taken.
        QCOMPARE(view->excludedGrid()->model()->headerData(RecipientRowModel::KindColumn, Qt::Horizontal).toString(),
                 Strings::text(QStringLiteral("UcCampRecipientsGrid_Kind")));
        // An empty result from grabScreen fails the test; what the picture looks like is not
        // compared.
        QVERIFY(!grabScreen(view.get(), QStringLiteral("recipients_cells_excluded_") + language).isEmpty());
        view->showExcluded(false);
        QVERIFY(!grabScreen(view.get(), QStringLiteral("recipients_cells_included_") + language).isEmpty());
    }

    void aBoundRowsNumberIsVeiledAndItsButtonsDoNothing()
    {
        const auto campaign = m_fixture.openCampaign({.included = 4, .bound = 1});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        QTableView* grid = view->includedGrid();
        // The veil lightens the bound row's number button against the next row's.
        const QImage picture = grid->viewport()->grab().toImage();
        // Reads one pixel at the same spot near the corner of each number cell, so that rows can
        // be compared with each other and no colour has to be written down here.
        const auto lightness = [&](int row) {
            const QRect cell = cellRect(grid, row, RecipientRowModel::NumberColumn);
            return QColor(picture.pixel(cell.x() + 3, cell.y() + 3)).lightness();
        };
        QVERIFY2(lightness(0) > lightness(1), qPrintable(QStringLiteral("%1 %2").arg(lightness(0)).arg(lightness(1))));
        // Two unbound rows look the same, which shows that the difference above comes from the
        // binding and not from the row's position.
        QCOMPARE(lightness(1), lightness(2));

        // Neither its number nor its exclude button acts.
        clickCell(grid, 0, RecipientRowModel::NumberColumn, 5);
        QVERIFY(selectedRowsOf(grid).isEmpty());
        const QRect buttons = cellRect(grid, 0, buttonsColumn(grid));
        // clickCell adds the cell's left edge again, so the button's centre is turned into a
        // distance from that edge.
        clickCell(grid, 0, buttonsColumn(grid), RecipientCells::excludeButton(buttons).center().x() - buttons.x());
        // Nothing moved: no recipient became excluded and all four rows are still in the grid.
        QCOMPARE(campaign->recipientExcludeObjects().size(), 0);
        QCOMPARE(view->includedModel()->rowCount(), 4);

        // Enabled again once it is no longer bound.
        campaign->recipientObjects().first()->setObject(QString(), QStringLiteral("Send_ID"));
        // The Send_ID was emptied on the loaded recipient only, so the view has to reload before
        // the row is drawn as unbound.
        view->reload();
        const QImage after = grid->viewport()->grab().toImage();
        const QRect cell = cellRect(grid, 0, RecipientRowModel::NumberColumn);
        // Row 0 in the new picture is compared with row 1 in the first one, because the lambda
        // still reads the picture taken before the reload.
        QCOMPARE(QColor(after.pixel(cell.x() + 3, cell.y() + 3)).lightness(), lightness(1));
    }

    void aClickOnANumberSelects_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("clicked");
        // Carried as a plain int and turned back into Qt::KeyboardModifiers at the click.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("alone") << QList<int>{2} << 4 << int(Qt::NoModifier) << QList<int>{4};
        // Shift fills the rows between the selected one and the clicked one, both included: from 2
        // to 5 gives 2, 3, 4 and 5. The next row does it upwards and expects the same list.
        QTest::newRow("shift, down") << QList<int>{2} << 5 << int(Qt::ShiftModifier) << QList<int>{2, 3, 4, 5};
        QTest::newRow("shift, up") << QList<int>{5} << 2 << int(Qt::ShiftModifier) << QList<int>{2, 3, 4, 5};
        // With no selected row to start from, Shift acts like a plain click.
        QTest::newRow("shift, nothing selected") << QList<int>{} << 3 << int(Qt::ShiftModifier) << QList<int>{3};
        QTest::newRow("control adds") << QList<int>{2} << 5 << int(Qt::ControlModifier) << QList<int>{2, 5};
        // The two keys together neither extend nor add: row 2 is dropped and only the clicked row
        // stays.
        QTest::newRow("both keys: that row alone")
            << QList<int>{2} << 5 << int(Qt::ShiftModifier | Qt::ControlModifier) << QList<int>{5};
    }
    void aClickOnANumberSelects()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, clicked);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, after);
        // Eight rows, so that the highest row used, 5, exists, and none is bound, as the number of
        // a bound row does not react.
        const auto campaign = m_fixture.openCampaign({.included = 8});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        QTableView* grid = view->includedGrid();
        // Rows are selected through the model and not by clicks. select() leaves the current index
        // alone, so the Shift cases have to start from the selection itself. The Rows flag widens
        // column 0 to the whole row.
        for (const int row : std::as_const(before))
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        clickCell(grid, clicked, RecipientRowModel::NumberColumn, 5, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(selectedRowsOf(grid), after);
    }

    void theRowButtonsExcludeIncludeAndDelete()
    {
        // The counts run from 3 included and 2 excluded to 2 and 3 after the exclusion, 3 and 2
        // after the inclusion, and 3 and 1 after the deletion. Each step builds on the one before,
        // so their order matters.
        const auto campaign = m_fixture.openCampaign({.included = 3, .excluded = 2});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        const auto emailAt = [](RecipientRowModel* model, int row) { return model->recipientAt(row)->email(); };
        // The button is passed as the function that places it, so the click follows the layout and
        // needs no fixed pixel here.
        const auto press = [](QTableView* grid, int row, QRect (*button)(const QRect&)) {
            const int column = buttonsColumn(grid);
            const QRect cell = cellRect(grid, row, column);
            clickCell(grid, row, column, button(cell).center().x() - cell.x());
        };

        // The included grid's button excludes its row alone.
        const QString leaving = emailAt(view->includedModel(), 1);
        // The e-mail was read beforehand, because after the press row 1 holds another recipient or
        // none.
        press(view->includedGrid(), 1, RecipientCells::excludeButton);
        QCOMPARE(view->includedModel()->rowCount(), 2);
        QCOMPARE(view->excludedModel()->rowCount(), 3);
        // Two were excluded before, so the newcomer, added at the end, is row 2. It must have left
        // the included rows and not be listed in both grids.
        QVERIFY(!view->includedModel()->rows().contains(view->excludedModel()->recipientAt(2)));
        QCOMPARE(campaign->recipientExcludeObjects().last()->email(), leaving);

        // The excluded grid's include button gives its row back.
        view->showExcluded(true);
        const QString back = emailAt(view->excludedModel(), 0);
        press(view->excludedGrid(), 0, RecipientCells::includeButton);
        QCOMPARE(view->excludedModel()->rowCount(), 2);
        // A recipient given back goes to the end of the included list, not to a former place.
        QCOMPARE(campaign->recipientObjects().last()->email(), back);

        // Its delete button asks about that row, and deletes it once answered yes.
        const QString deleted = emailAt(view->excludedModel(), 1);
        press(view->excludedGrid(), 1, RecipientCells::deleteButton);
        QVERIFY(view->deletePopin());
        QVERIFY(view->deletePopin()->caption().contains(deleted));
        // Still two rows: opening the question deletes nothing until it is answered.
        QCOMPARE(view->excludedModel()->rowCount(), 2);
        view->deletePopin()->ok();
        QCOMPARE(view->excludedModel()->rowCount(), 1);
        // The row that is left must be the other one, which the count alone would not show.
        QVERIFY(emailAt(view->excludedModel(), 0) != deleted);
        // The deleted recipient did not slip back among the included ones.
        QCOMPARE(view->includedModel()->rowCount(), 3);

        // A press between the two buttons does nothing but select.
        const int column = buttonsColumn(view->excludedGrid());
        const QRect cell = cellRect(view->excludedGrid(), 0, column);
        // The include button starts 25 to the left of this point and the delete button 10 to its
        // right, so the click falls into the gap.
        clickCell(view->excludedGrid(), 0, column, cell.width() / 2);
        QCOMPARE(view->excludedModel()->rowCount(), 1);
        QCOMPARE(selectedRowsOf(view->excludedGrid()), QList<int>{0});
    }
};

QTEST_MAIN(tst_RecipientCells)
#include "tst_RecipientCells.moc"
