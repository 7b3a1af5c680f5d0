// The image panel's rows by state, the moves between states, and the sizes it writes on
// an image: the whole state table, the entry toggles of every state, and the size rules
// with their limits and empty images.
#include "ui/campaign/builder/image/ImageGeometry.h"
#include "ui/campaign/builder/image/ImagePanelStates.h"

#include <QTest>

using Row = ImagePanelStates::Row;
// The data tables keep each cell as a QVariant, so the list type is declared to the metatype
// system here, before addColumn and QFETCH name it.
Q_DECLARE_METATYPE(QList<Row>)

class TestImagePanelStates : public QObject
{
    Q_OBJECT

private slots:
    // States 1 to 12 are four groups of three: no image, plain, with margins, img_float. Within a
    // group the first state shows the imports alone, the second adds the address entry, the third
    // the map entry. State 5 is the second of the second group, so it expects the plain rows
    // followed by withUrl.
    void rowsOfEachState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<Row>>("rows");
        const QList<Row> imports{Row::ImportPhotoLibrary, Row::ImportLocal, Row::ImportURL, Row::ImportMaps};
        // Written out in full because the address entry stands right after its own import row,
        // before ImportMaps. The map entry simply follows the last import, so withMap can be built
        // by appending.
        const QList<Row> withUrl{Row::ImportPhotoLibrary, Row::ImportLocal, Row::ImportURL, Row::URLEntry,
                                 Row::ImportMaps};
        const QList<Row> withMap = imports + QList<Row>{Row::MapEntry};
        const QList<Row> noImage{Row::ImportTitle};
        const QList<Row> plain{Row::ImageEdit, Row::Balise};
        const QList<Row> margins{Row::ImageEdit, Row::Proportion, Row::Float, Row::ExteriorMargin, Row::Balise};
        const QList<Row> imgFloat{Row::ImageEdit, Row::Proportion, Row::Float, Row::Balise};
        QTest::newRow("0") << 0 << QList<Row>{};
        QTest::newRow("1") << 1 << noImage + imports;
        QTest::newRow("2") << 2 << noImage + withUrl;
        QTest::newRow("3") << 3 << noImage + withMap;
        QTest::newRow("4") << 4 << plain + imports;
        QTest::newRow("5") << 5 << plain + withUrl;
        QTest::newRow("6") << 6 << plain + withMap;
        QTest::newRow("7") << 7 << margins + imports;
        QTest::newRow("8") << 8 << margins + withUrl;
        QTest::newRow("9") << 9 << margins + withMap;
        QTest::newRow("10") << 10 << imgFloat + imports;
        QTest::newRow("11") << 11 << imgFloat + withUrl;
        QTest::newRow("12") << 12 << imgFloat + withMap;
        // A number past either end of the table must give an empty list, just as state 0 does.
        QTest::newRow("13 out of range") << 13 << QList<Row>{};
        QTest::newRow("negative") << -1 << QList<Row>{};
    }
    void rowsOfEachState()
    {
        QFETCH(int, state);
        QFETCH(QList<Row>, rows);
        // Lists compare element by element, so a right set of rows in the wrong order fails too.
        QCOMPARE(ImagePanelStates::rows(state), rows);
    }

    // Opening one entry closes the other; opening it again closes it.
    void entryToggles_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("map");
        QTest::addColumn<int>("cancelMap");
        // State 0 belongs to no group: either toggle leads to 1, where no entry is open, and
        // cancelling a map leaves it at 0.
        QTest::newRow("0") << 0 << 1 << 1 << 0;
        // Columns are the state, then the results of toggling the address, toggling the map and
        // cancelling the map. From 5 the address is open: toggling it gives 4, asking for the map
        // gives 6, and cancelling a map that isn't open stays at 5. No move leaves its group of
        // three.
        const int table[][4] = {{1, 2, 3, 1}, {2, 1, 3, 2},     {3, 2, 1, 1},     {4, 5, 6, 4},
                                {5, 4, 6, 5}, {6, 5, 4, 4},     {7, 8, 9, 7},     {8, 7, 9, 8},
                                {9, 8, 7, 7}, {10, 11, 12, 10}, {11, 10, 12, 11}, {12, 11, 10, 10}};
        for (const auto& row : table)
            QTest::addRow("%d", row[0]) << row[0] << row[1] << row[2] << row[3];
    }
    void entryToggles()
    {
        QFETCH(int, state);
        QFETCH(int, address);
        QFETCH(int, map);
        QFETCH(int, cancelMap);
        QCOMPARE(ImagePanelStates::toggleAddressEntry(state), address);
        QCOMPARE(ImagePanelStates::toggleMapEntry(state), map);
        QCOMPARE(ImagePanelStates::cancelMapEntry(state), cancelMap);
    }

    // The class of an image selects the first state of a group, with no entry open: 4, 7 or 10.
    // Only 10 offers the none button in its float row.
    void imageStateByClass_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("noneButton");
        QTest::newRow("module image") << "img_table_x1" << 4 << false;
        QTest::newRow("no class") << "" << 4 << false;
        QTest::newRow("img_float") << "img_float" << 10 << true;
        QTest::newRow("column float") << "img_table_x2_float" << 7 << false;
        // Upper case still counts as a float, hence 7 and not 4, but it isn't the exact img_float
        // that gives 10.
        QTest::newRow("upper case float") << "IMG_FLOAT" << 7 << false;
    }
    void imageStateByClass()
    {
        QFETCH(QString, className);
        QFETCH(int, state);
        QFETCH(bool, noneButton);
        // The state found here also feeds the none button check below, so a wrong state can fail
        // both.
        const int found = ImagePanelStates::imageState(ImagePanelStates::isFloatClass(className), className);
        QCOMPARE(found, state);
        QCOMPARE(ImagePanelStates::floatRowHasNone(found), noneButton);
    }

    // The width is 30 % of the column and the height follows the image: 600 gives 180, then 180 *
    // 400 / 600 = 120.
    void floatingSizes_data()
    {
        QTest::addColumn<double>("box");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("size");
        QTest::newRow("600 column") << 600.0 << QSize(600, 400) << QSize(180, 120);
        // 30 % of 333 is 99.9, cut down to 99 and not rounded up.
        QTest::newRow("odd share") << 333.0 << QSize(100, 100) << QSize(99, 99);
        QTest::newRow("no column") << 0.0 << QSize(600, 400) << QSize(0, 0);
        // A default QSize is -1 by -1. The width still comes from the column, but the height must
        // be 0, not a ratio of the two negative sides.
        QTest::newRow("empty image") << 600.0 << QSize() << QSize(180, 0);
    }
    void floatingSizes()
    {
        QFETCH(double, box);
        QFETCH(QSize, image);
        QFETCH(QSize, size);
        QCOMPARE(ImageGeometry::floatingSize(box, image), size);
    }

    void rotatedFloatingSizes_data()
    {
        QTest::addColumn<double>("box");
        QTest::addColumn<QSizeF>("rendered");
        QTest::addColumn<QSize>("size");
        // After a quarter turn the rendered height 500 becomes the width. It exceeds the column,
        // so it is cut to 400 and the other side shrinks alike: 200 * 400 / 500 = 160.
        QTest::newRow("taller than the column") << 400.0 << QSizeF(200, 500) << QSize(400, 160);
        QTest::newRow("fits: sides swap") << 400.0 << QSizeF(200, 300) << QSize(300, 200);
        QTest::newRow("nothing rendered") << 400.0 << QSizeF(0, 0) << QSize(0, 0);
    }
    void rotatedFloatingSizes()
    {
        QFETCH(double, box);
        QFETCH(QSizeF, rendered);
        QFETCH(QSize, size);
        QCOMPARE(ImageGeometry::rotatedFloatingSize(box, rendered), size);
    }

    // Widths stop at 1400, heights at 10000 and margins at 30, while a margin of -4 passes
    // unchanged.
    void limitsAndRatios()
    {
        QCOMPARE(ImageGeometry::clampWidth(5000), 1400);
        QCOMPARE(ImageGeometry::clampWidth(300), 300);
        QCOMPARE(ImageGeometry::clampHeight(20000), 10000);
        QCOMPARE(ImageGeometry::clampMargin(99), 30);
        QCOMPARE(ImageGeometry::clampMargin(-4), -4);
        QCOMPARE(ImageGeometry::heightForWidth(QSize(600, 400), 300), 200);
        QCOMPARE(ImageGeometry::widthForHeight(QSize(600, 400), 100), 150);
        // No final image: no division by zero.
        QCOMPARE(ImageGeometry::heightForWidth(QSize(0, 0), 300), 0);
        // The height is the divisor in this direction, so a zero height alone must already give 0,
        // even with a width of 10.
        QCOMPARE(ImageGeometry::widthForHeight(QSize(10, 0), 300), 0);
        // No column: the image's own width, capped.
        QCOMPARE(ImageGeometry::unfloatingWidth(0, QSize(500, 100)), 500);
        QCOMPARE(ImageGeometry::unfloatingWidth(0, QSize(3000, 100)), 1400);
        // With a column, its width wins over the image's 3000, and the fraction is dropped.
        QCOMPARE(ImageGeometry::unfloatingWidth(560.6, QSize(3000, 100)), 560);
    }
};

QTEST_MAIN(TestImagePanelStates)
#include "tst_ImagePanelStates.moc"
