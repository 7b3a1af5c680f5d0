/*
 * Saves one theme into a temporary file, shows it through a controller and a table, and checks
 * choosing, hovering, reselecting after a reload and deleting. The controller tells a recorder
 * which themes were chosen or deleted. All steps share one table, so their order matters: the row
 * clicked first is the one the later hover and reload checks expect to be selected.
 */
#include "ScreenGrab.h"
#include "ui/widgets/colour/ButtonThemeTableController.h"
#include "ui/widgets/colour/ModuleThemeCell.h"
#include "ui/widgets/colour/ThemeListView.h"

#include <QEnterEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Names are kept in the order of the calls, so comparing with a list of one name also proves there
// was a single call.
struct TableRecorder : ButtonThemeTableControllerDelegate
{
    QStringList chosen;
    QStringList deleted;
    void didSelectButtonTheme(const ButtonTheme& theme) override { chosen << theme.themeName; }
    void didDeleteButtonTheme(const ButtonTheme& theme) override { deleted << theme.themeName; }
};

// The event goes straight to the widget, so the result does not hang on where the real pointer is.
void hover(QWidget* widget, bool enter)
{
    if (enter) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
}

} // namespace

class tst_ButtonThemesTable : public QObject
{
    Q_OBJECT

private slots:
    void listsChoosesAndDeletesThemesOfTheFile();
};

void tst_ButtonThemesTable::listsChoosesAndDeletesThemesOfTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ButtonThemes.xml"));
    ButtonTheme mine;
    // The ampersand is a character XML has to escape; the name is compared again when the deletion
    // is reported.
    mine.themeName = QStringLiteral("Mine & yours");
    mine.colorsArray = {QColor(200, 30, 60), QColor(120, 10, 30), QColor(Qt::white)};
    QCOMPARE(mine.saveTheme(path), ButtonTheme::Saved);

    ThemeListView table;
    table.resize(380, 200);
    table.show();
    ButtonThemeTableController controller(&table, path);
    TableRecorder recorder;
    controller.setDelegate(&recorder);
    controller.reloadData();
    // The checks on the first and last rows need two different rows; the saved theme is expected
    // in the last one.
    const int rows = table.rowCount();
    QVERIFY(rows > 1);
    QVERIFY(table.cellAt(0)->bottomLineShown());
    QVERIFY(!table.cellAt(rows - 1)->bottomLineShown());
    // Only the user's own theme offers deletion.
    QVERIFY(table.cellAt(0)->deleteButton()->isHidden());
    QVERIFY(!table.cellAt(rows - 1)->deleteButton()->isHidden());

    QTest::mouseClick(table.cellAt(1), Qt::LeftButton, {}, QPoint(60, 10));
    QCOMPARE(recorder.chosen, QStringList{controller.themes()[1].themeName});
    QVERIFY(table.cellAt(1)->selectedBackgroundShown());
    // Hover shows only on rows that are not selected.
    hover(table.cellAt(1), true);
    QVERIFY(!table.cellAt(1)->hoverShown());
    hover(table.cellAt(0), true);
    QVERIFY(table.cellAt(0)->hoverShown());
    hover(table.cellAt(0), false);
    QVERIFY(!table.cellAt(0)->hoverShown());

    // Deselected, then reloaded: the chosen row is drawn selected again.
    controller.deselectAll();
    QVERIFY(!table.cellAt(1)->selectedBackgroundShown());
    controller.reloadData();
    QVERIFY(table.cellAt(1)->selectedBackgroundShown());
    QVERIFY(!grabScreen(&table, QStringLiteral("button_themes_table")).isEmpty());

    QTest::mouseClick(table.cellAt(rows - 1)->deleteButton(), Qt::LeftButton);
    QCOMPARE(recorder.deleted, QStringList{QStringLiteral("Mine & yours")});
    // The click on the button only told the delegate. The theme is still in the file, so it is
    // removed here before the list and then the rows are renewed.
    QCOMPARE(controller.themes().last().deleteTheme(path), ButtonTheme::Deleted);
    controller.initThemes();
    controller.reloadData();
    QCOMPARE(table.rowCount(), rows - 1);
}

QTEST_MAIN(tst_ButtonThemesTable)
#include "tst_ButtonThemesTable.moc"
