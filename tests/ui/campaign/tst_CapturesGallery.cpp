// The tiles of the previews page and their galleries: the order, the height asked for a
// width, what a tile shows in each capture state, and what a click on it does.
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "core/Strings.h"
#include "ui/campaign/preview/PVWCaptureTypeImages.h"
#include "ui/campaign/preview/PVWCollectionView.h"
#include "ui/kit/SpinnerView.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

namespace {

// By default an enabled, selected webmail tile with no capture state and no thumbnail; tests set
// the state themselves and call refresh() on the view.
PVWItemPtr tile(const QString& name, bool noImage = false, qint64 id = 10, bool webmail = true)
{
    PVWCaptureType type;
    type.PVWid = id;
    type.PVWdescription = name;
    type.PVWisWebmail = webmail;
    type.PVWisWithoutImage = noImage;
    auto item = std::make_shared<PVWItem>(QStringLiteral("campaign"), type);
    item->isEnabled = true;
    item->isSelected = true;
    return item;
}

// Reads the names in the order of the gallery's tiles, not the order given to setContent. A star
// marks a no-image twin, which otherwise has the same name; an unset flag counts as having images.
QStringList shownNames(const PVWCollectionView& gallery)
{
    QStringList names;
    for (const auto* view : gallery.tiles())
        names.append(view->item()->Name() +
                     (view->item()->IsNoImage().value_or(false) ? QStringLiteral("*") : QString()));
    return names;
}

} // namespace

class CapturesGalleryTest : public QObject
{
    Q_OBJECT

private slots:
    void sortsByNameWithTheNoImageTwinSecond()
    {
        PVWCollectionView gallery;
        gallery.setContent({tile(QStringLiteral("gmail")), tile(QStringLiteral("Gmail"), true),
                            tile(QStringLiteral("Yahoo")), tile(QStringLiteral("Gmail"))});
        // Upper-case letters come first: "gmail" after "Yahoo".
        QCOMPARE(shownNames(gallery), (QStringList{QStringLiteral("Gmail"), QStringLiteral("Gmail*"),
                                                   QStringLiteral("Yahoo"), QStringLiteral("gmail")}));
    }

    void asksForWholeRowsOfTiles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        // Two tiles of 146 fit in 300, so 5 tiles take 3 rows of 201, which makes 603.
        QTest::newRow("two a row") << 300 << 5 << 603;
        // There is at least one tile a row, even when it does not fit: 5 rows of 201 make 1005.
        QTest::newRow("narrower than a tile") << 100 << 5 << 1005;
        QTest::newRow("no tile") << 300 << 0 << 0;
        // The width is exactly four tiles, 584, and all four must still share a row.
        QTest::newRow("one full row") << 146 * 4 << 4 << 201;
    }
    void asksForWholeRowsOfTiles()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(int, height);
        QCOMPARE(PVWCollectionView::heightForCount(width, count), height);
    }

    void aTileShowsItsCaptureState()
    {
        const PVWItemPtr item = tile(QStringLiteral("Gmail"));
        // The view holds the same item as the test, whose changes show after refresh().
        PVWCollectionViewItem view(item);
        // No state: the client's placeholder, no spinner.
        QVERIFY(!view.shownImage().isNull());
        QVERIFY(!view.showsThumbnail());
        // isHidden() is used because the view is never shown here: isVisible() would be false for
        // the spinner in every state.
        QVERIFY(view.spinner()->isHidden());
        item->setState(0);
        view.refresh();
        QVERIFY(!view.spinner()->isHidden() && view.spinner()->isAnimating());
        QVERIFY(view.shownImage().isNull());
        // Finished without a thumbnail file: no picture, and still a way to the slideshow.
        item->setState(1);
        view.refresh();
        QVERIFY(view.shownImage().isNull());
        QVERIFY(view.spinner()->isHidden());
        // Spies from here on, so the count covers only the clicks below.
        QSignalSpy asked(&view, &PVWCollectionViewItem::didAskPreviewOfItem);
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(asked.size(), 1);
        // The pixels are left unset, as only the presence of a thumbnail matters.
        item->thumbnail = QImage(200, 260, QImage::Format_RGB32);
        view.refresh();
        QVERIFY(view.showsThumbnail());
        // A failed or awaited tile does not open the slideshow.
        for (const qint64 state : {qint64(-1), qint64(0)}) {
            item->setState(state);
            view.refresh();
            QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(60, 60));
        }
        // Still the one request from before. The thumbnail is still set, so it is the state, -1 or
        // 0, that stops the click.
        QCOMPARE(asked.size(), 1);
    }

    void theCheckBoxFollowsTheTile()
    {
        const PVWItemPtr item = tile(QStringLiteral("Gmail"), true);
        PVWCollectionViewItem view(item);
        QVERIFY(view.checkBox()->isEnabled() && view.checkBox()->isChecked());
        view.checkBox()->click();
        // The click on the box is written back to the item at once, without a refresh.
        QVERIFY(!item->isSelected);
        // A disabled tile's box is off whatever the tile holds.
        item->isSelected = true;
        // The item stays selected while disabled, so the box shows both flags combined and the
        // choice itself is not lost.
        item->isEnabled = false;
        view.refresh();
        QVERIFY(!view.checkBox()->isEnabled());
        QVERIFY(!view.checkBox()->isChecked());
    }

    void picturesOfAClientTypeByItsIdentifier()
    {
        QCOMPARE(PVWCaptureTypeImages::logoName(10), QStringLiteral("imgWebmailGmail.png"));
        QCOMPARE(PVWCaptureTypeImages::imageName(22), QStringLiteral("appleMail.png"));
        // For identifier 26 the logo and the image names differ only in the case of their first
        // letter, which matters on a case-sensitive file system.
        QCOMPARE(PVWCaptureTypeImages::logoName(26), QStringLiteral("imgParamMessage.png"));
        QCOMPARE(PVWCaptureTypeImages::imageName(26), QStringLiteral("ImgParamMessage.png"));
        QVERIFY(PVWCaptureTypeImages::image(26) != PVWCaptureTypeImages::image(10));
    }

    void fiveTilesAtWidth300()
    {
        // Declared first, so it is destroyed last, after the gallery and its tiles.
        TemporaryHome home;
        // Fixes the language, so that the captured picture does not depend on the machine's
        // settings.
        Strings::setLanguage(QStringLiteral("en"));
        QList<PVWItemPtr> items{tile(QStringLiteral("Gmail"), false, 10), tile(QStringLiteral("Gmail"), true, 39),
                                tile(QStringLiteral("Outlook.com"), false, 9),
                                tile(QStringLiteral("Yahoo! Mail"), false, 11),
                                tile(QStringLiteral("Orange"), false, 12)};
        // The states are set before setContent, so the tiles need no refresh. The picture then
        // shows an awaited, a failed and a disabled tile beside two without a state.
        items[1]->setState(0);
        items[2]->setState(-1);
        items[3]->isEnabled = false;
        PVWCollectionView gallery;
        gallery.setContent(items);
        // The height follows from the width: five tiles at 300 need three rows, the same 603 as in
        // the table above.
        gallery.resize(300, gallery.heightForWidth(300));
        QCOMPARE(gallery.height(), 603);
        gallery.setAutoFillBackground(true);
        QPalette palette = gallery.palette();
        palette.setColor(QPalette::Window, Qt::white);
        gallery.setPalette(palette);
        gallery.show();
        QVERIFY(!grabScreen(&gallery, QStringLiteral("capture_types_gallery")).isEmpty());
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(CapturesGalleryTest)
#include "tst_CapturesGallery.moc"
