/*
 * Tests the palette of module types, first as a bare model and then as a shown window with its
 * list view. Thumbnails come in after the model is built, so the first two tests wait for them
 * before comparing any picture. Hover is driven by mouse moves on the grid's viewport and read
 * back through the model's hovered row and decoration role. The drag test moves the real cursor,
 * because the text of the drag data depends on where the cursor is when it is read.
 */
#include "ScreenGrab.h"
#include "campaignmanager/TarvonelModule.h"
#include "core/Strings.h"
#include "ui/campaign/builder/ModulePalette.h"
#include "ui/campaign/builder/ModulePaletteModel.h"

#include <QApplication>
#include <QDrag>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class ModulePaletteTest : public QObject
{
    Q_OBJECT

private slots:
    void itemsFollowTheModuleTypesInPaletteOrder()
    {
        ModulePaletteModel model;
        const QList<TarvonelModule> modules = TarvonelModule::getModuleCollection();
        QCOMPARE(model.rowCount(), 19);
        // Decoded off the window's thread, then told once.
        QSignalSpy decoded(&model, &ModulePaletteModel::thumbnailsDecoded);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Both spies are attached before this wait runs the event loop, so neither misses the
        // signal.
        QVERIFY(decoded.wait(30000));
        QCOMPARE(changed.size(), 1);
        // One dataChanged must span the whole list: with 19 rows it runs from row 0 to row 18.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), model.rowCount() - 1);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex item = model.index(row);
            QCOMPARE(item.data(ModulePaletteModel::CodeRole).toString(), modules.at(row).title());
            const QString tooltip = item.data(Qt::ToolTipRole).toString();
            // The comparison after this one would also pass if both sides gave back the bare key,
            // so an empty text or the key itself is refused first.
            QVERIFY2(!tooltip.isEmpty() && tooltip != modules.at(row).tooltipKey(), qPrintable(tooltip));
            QCOMPARE(tooltip, Strings::text(modules.at(row).tooltipKey()));
            QCOMPARE(item.data(Qt::DecorationRole).value<QImage>().size(), QSize(100, 50));
            QVERIFY(model.flags(item).testFlag(Qt::ItemIsDragEnabled));
            QVERIFY(!model.flags(item).testFlag(Qt::ItemIsDropEnabled));
        }
        QCOMPARE(model.supportedDragActions(), Qt::CopyAction);
        // A module type without thumbnails of its own shows the three-column ones.
        const TarvonelModule missing(QStringLiteral("5col-Z"));
        QCOMPARE(QImage::fromData(missing.vignette()).size(), QSize(100, 50));
        QVERIFY(missing.vignette() != missing.vignette_on());
    }

    void hoveringSwapsToTheHighlightedThumbnail()
    {
        ModulePalette palette;
        palette.resize(280, 560);
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        ModulePaletteModel* model = palette.model();
        QTRY_VERIFY_WITH_TIMEOUT(model->hasThumbnails(), 30000);
        QListView* grid = palette.grid();
        const QModelIndex third = model->index(2);
        const QImage normal = model->thumbnail(2, false);
        const QImage highlighted = model->thumbnail(2, true);
        // If the two pictures were equal, the swap checks further down would pass without any
        // swap.
        QVERIFY(normal != highlighted);
        // Attached after the thumbnails are in, so what it records comes from the hover and not
        // from the decoding.
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QTest::mouseMove(grid->viewport(), grid->visualRect(third).center());
        QTRY_COMPARE(model->hoveredRow(), 2);
        QCOMPARE(third.data(Qt::DecorationRole).value<QImage>(), highlighted);
        // The neighbouring row keeps its normal picture: the highlight belongs to the hovered row
        // alone.
        QCOMPARE(model->index(3).data(Qt::DecorationRole).value<QImage>(), model->thumbnail(3, false));
        QVERIFY(!changed.isEmpty());
        QVERIFY(!grabScreen(&palette, QStringLiteral("builder_palette")).isEmpty());
        QTest::mouseMove(grid->viewport(), grid->visualRect(model->index(4)).center());
        QTRY_COMPARE(model->hoveredRow(), 4);
        QCOMPARE(third.data(Qt::DecorationRole).value<QImage>(), normal);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(grid, &leave);
        // sendEvent delivers the leave before it returns, so this needs no retry, unlike the mouse
        // moves above.
        QCOMPARE(model->hoveredRow(), -1);
    }

    void aDragCarriesTheCodeInsideTheApplicationOnly()
    {
        ModulePalette palette;
        palette.resize(280, 560);
        palette.move(0, 0);
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        const QModelIndex item = palette.model()->index(6);
        // No drag takes this data over, so the test owns it and frees it.
        std::unique_ptr<QMimeData> data(palette.model()->mimeData({item}));
        QVERIFY(data);
        QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});

        QCursor::setPos(palette.mapToGlobal(QPoint(50, 50)));
        QCOMPARE(data->text(), QStringLiteral("2col-I+T"));
        // Over no window of the application the drag gives nothing.
        QCursor::setPos(QPoint(5000, 5000));
        // Same data object as above with just the cursor moved: the text is worked out at each
        // reading, not fixed when the data is made.
        QVERIFY(data->text().isEmpty());

        // A real drag copies only, and carries the item's code.
        QCursor::setPos(palette.mapToGlobal(QPoint(50, 50)));
        auto* drag = new QDrag(palette.grid());
        // The drag takes ownership of its data, hence a fresh object rather than the one held by
        // the unique_ptr.
        drag->setMimeData(palette.model()->mimeData({item}));
        // The offscreen platform ends a drag at once: the data is read before it starts.
        QCOMPARE(drag->mimeData()->text(), QStringLiteral("2col-I+T"));
        const Qt::DropAction action = drag->exec(Qt::CopyAction, Qt::CopyAction);
        QVERIFY(action == Qt::IgnoreAction || action == Qt::CopyAction);
    }
};

QTEST_MAIN(ModulePaletteTest)
#include "tst_ModulePalette.moc"
