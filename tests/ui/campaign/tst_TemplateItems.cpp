// The items of the template gallery: the actions each kind of template offers, what a
// chosen entry asks, the hover buttons (none while a thumbnail downloads in the
// standalone gallery), the menu closing away from the pointer, and a picture that
// does not decode.
#include "TemplateGalleryTestSupport.h"

#include "core/Strings.h"
#include "ui/campaign/templates/TemplateItem.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/kit/TarvonelProgressView.h"

#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// Drives single gallery items without a gallery screen around them. Most tests build one item from
// an index, a name, a saved flag and an in-campaign flag, then call its pointer, menu and loading
// methods directly and check its buttons, signals or picture. One test instead sends real mouse
// events through a shown window, because how the menu closes depends on how Qt routes clicks to
// popups. The last test asks the gallery model which items still need a picture.
class tst_TemplateItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    // The in-campaign flag outweighs the saved one: a saved template offers keys 0 to 3 in the
    // standalone gallery but none inside a campaign.
    void eachKindOffersItsActions_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("inCampaign");
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("saved") << true << false << QList<int>{0, 1, 2, 3};
        QTest::newRow("online") << false << false << QList<int>{0, 1};
        QTest::newRow("in a campaign") << true << true << QList<int>{};
    }
    void eachKindOffersItsActions()
    {
        QFETCH(bool, saved);
        QFETCH(bool, inCampaign);
        QFETCH(QList<int>, keys);
        TemplateItem item(0, QStringLiteral("Autumn"), saved, inCampaign, nullptr);
        QCOMPARE(item.actionKeys(), keys);
    }

    // The request column holds the expected signal's prefix. It is null where the key must be
    // ignored, either because it is unknown or because an online template does not offer it.
    void aChosenEntryAsksItsRequest_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("request");
        QTest::newRow("campaign") << false << 0 << QStringLiteral("campaign");
        QTest::newRow("preview") << false << 1 << QStringLiteral("preview");
        QTest::newRow("rename of an online template") << false << 2 << QString();
        QTest::newRow("rename") << true << 2 << QStringLiteral("rename");
        QTest::newRow("delete") << true << 3 << QStringLiteral("delete");
        QTest::newRow("unknown key") << true << 7 << QString();
    }
    void aChosenEntryAsksItsRequest()
    {
        QFETCH(bool, saved);
        QFETCH(int, key);
        QFETCH(QString, request);
        // Index 4 differs from every key in the table, so a signal that sent the key in place of
        // the item's index would fail.
        TemplateItem item(4, QStringLiteral("Autumn"), saved, false, nullptr);
        QStringList asked;
        // All five signals write to one list, so the comparison also catches a second or a wrong
        // request, not just a missing one.
        connect(&item, &TemplateItem::campaignAsked, this,
                [&](int i) { asked << QStringLiteral("campaign%1").arg(i); });
        connect(&item, &TemplateItem::previewAsked, this, [&](int i) { asked << QStringLiteral("preview%1").arg(i); });
        connect(&item, &TemplateItem::renameAsked, this, [&](int i) { asked << QStringLiteral("rename%1").arg(i); });
        connect(&item, &TemplateItem::deleteAsked, this, [&](int i) { asked << QStringLiteral("delete%1").arg(i); });
        connect(&item, &TemplateItem::selectAsked, this, [&](int i) { asked << QStringLiteral("select%1").arg(i); });
        item.chooseAction(key);
        // Key 2 on a saved template must give exactly "rename4"; on an online template the list
        // must stay empty.
        QCOMPARE(asked, request.isEmpty() ? QStringList() : QStringList{request + QStringLiteral("4")});
    }

    // In a campaign the second button asks for the preview at once, whereas in the standalone
    // gallery it opens the actions menu.
    void theCampaignItemSelectsAndPreviews()
    {
        TemplateItem item(2, QStringLiteral("Autumn"), false, true, nullptr);
        QSignalSpy select(&item, &TemplateItem::selectAsked);
        QSignalSpy preview(&item, &TemplateItem::previewAsked);
        item.selectButt()->click();
        item.secondButt()->click();
        QCOMPARE(select.size(), 1);
        QCOMPARE(select.first().first().toInt(), 2);
        QCOMPARE(preview.size(), 1);
    }

    // While loading, the overlay stays hidden on hover only in the standalone gallery. Once
    // loading ends, both rows must behave alike.
    void hoverWhileTheThumbnailDownloads_data()
    {
        QTest::addColumn<bool>("inCampaign");
        QTest::addColumn<bool>("overlayShown");
        QTest::newRow("standalone") << false << false;
        QTest::newRow("in a campaign") << true << true;
    }
    void hoverWhileTheThumbnailDownloads()
    {
        QFETCH(bool, inCampaign);
        QFETCH(bool, overlayShown);
        QWidget host;
        // The item is created before the host is shown, so it appears with it; a child added to a
        // visible parent stays hidden until shown itself. The host owns and deletes it.
        auto* item = new TemplateItem(0, QStringLiteral("Autumn"), true, inCampaign, &host);
        host.show();
        item->setLoading(true);
        QVERIFY(item->loader()->isVisible());
        item->pointerEntered();
        QCOMPARE(item->overlay()->isVisible(), overlayShown);
        // The pointer leaves before loading ends, so the hover below is a fresh entry and does not
        // rely on the overlay coming up by itself.
        item->pointerLeft();
        item->setLoading(false);
        QVERIFY(!item->loader()->isVisible());
        item->pointerEntered();
        QVERIFY(item->overlay()->isVisible());
        item->pointerLeft();
        QVERIFY(!item->overlay()->isVisible());
    }

    void theMenuClosingAwayFromThePointerHidesTheButtons()
    {
        QWidget host;
        auto* item = new TemplateItem(0, QStringLiteral("Autumn"), true, false, &host);
        host.show();
        item->pointerEntered();
        item->secondButt()->click();
        // The pointer leaves for the menu: the buttons stay while it is open.
        item->pointerLeft();
        QVERIFY(item->overlay()->isVisible());
        // The close is reported by hand, so the result depends on the pointerLeft call before it
        // and not on where the real cursor is.
        item->menuClosed();
        QVERIFY(!item->overlay()->isVisible());
        // Closed with the pointer inside, they stay.
        item->pointerEntered();
        // This time no pointerLeft comes between opening and closing, so the item still counts the
        // pointer as inside.
        item->secondButt()->click();
        item->menuClosed();
        QVERIFY(item->overlay()->isVisible());
    }

    // The actions menu opened through the window, as a person opens it: a click on its
    // button again only closes it, a choice closes it, and the page going takes it along
    // (another screen shown while it is open must not have it over it).
    void theActionsMenuGoesWithItsButtonItsChoiceAndItsPage()
    {
        // The pointer goes back where it was for the tests that follow.
        const QPoint pointer = QCursor::pos();
        // A failed QVERIFY returns from the test at once; the guard puts the cursor back on that
        // path too.
        const auto restore = qScopeGuard([pointer] { QCursor::setPos(pointer); });
        QWidget window;
        window.resize(400, 400);
        // The page is a child filling the window, so it can be hidden later while the window
        // itself stays open.
        auto* page = new QWidget(&window);
        page->setGeometry(window.rect());
        auto* item = new TemplateItem(0, QStringLiteral("Autumn"), true, false, page);
        item->move(20, 20);
        QSignalSpy previews(item, &TemplateItem::previewAsked);
        window.show();
        // The clicks need the window's native handle and its final place on screen, which are
        // there only once it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Brings up the hover buttons, so the clicks below have a visible button to land on.
        item->pointerEntered();
        // Looked up afresh at each call, as the item may have no menu before the first click. That
        // is why the first check also tests the pointer for null.
        auto menu = [item] { return item->findChild<QMenu*>(); };
        // Events go to the native window and not to the button, so Qt decides which widget or open
        // popup receives them. Events are processed between press and release, so a menu closed by
        // the press is already gone when the release arrives.
        const auto clickThrough = [](QWidget* in, const QPoint& global) {
            QCursor::setPos(global);
            QTest::mousePress(in->windowHandle(), Qt::LeftButton, {}, in->mapFromGlobal(global));
            QCoreApplication::processEvents();
            QTest::mouseRelease(in->windowHandle(), Qt::LeftButton, {}, in->mapFromGlobal(global));
            QCoreApplication::processEvents();
        };
        const QPoint actions = item->secondButt()->mapToGlobal(item->secondButt()->rect().center());

        clickThrough(&window, actions);
        QTRY_VERIFY(menu() && menu()->isVisible());
        clickThrough(&window, actions);
        QTRY_VERIFY(!menu()->isVisible());
        // A menu that closes on the press could be opened again by the same click, so the check is
        // repeated after a short wait.
        QTest::qWait(50);
        QVERIFY(!menu()->isVisible());

        clickThrough(&window, actions);
        QTRY_VERIFY(menu()->isVisible());
        // The object name joins the item's index and the action key: item 0, key 1, which is the
        // preview.
        QAction* preview = menu()->findChild<QAction*>(QStringLiteral("templateAction0_1"));
        QVERIFY(preview);
        // An open menu is a window of its own, so the click is sent to the menu's handle, at the
        // centre of the entry.
        clickThrough(menu(), menu()->mapToGlobal(menu()->actionGeometry(preview).center()));
        QCOMPARE(previews.size(), 1);
        QTRY_VERIFY(!menu()->isVisible());

        clickThrough(&window, actions);
        QTRY_VERIFY(menu()->isVisible());
        page->hide();
        QTRY_VERIFY(!menu()->isVisible());
        // After three openings closed in three ways, no close rule may be left registered.
        QVERIFY(MenuCloseRule::openRules().isEmpty());
    }

    void aPictureThatDoesNotDecodeLeavesTheFrameEmpty()
    {
        TemplateItem item(0, QStringLiteral("Autumn"), true, false, nullptr);
        // A good picture is set first, so the last check proves that bad data removes the picture
        // already there.
        item.setImage(gallerytest::png(Qt::darkCyan));
        QVERIFY(item.hasImage());
        // The first four bytes match the PNG signature and the rest do not, so looking only at the
        // start of the data would not be enough to refuse it.
        item.setImage(QByteArray("\x89PNG not really", 15));
        QVERIFY(!item.hasImage());
    }

    void eachItemIsFilledOnce()
    {
        // The question itself marks the index: the first call for 3 answers true and the next
        // false, while 4 keeps its own mark. A caller must therefore set the picture when told to,
        // as it will not be told again.
        TemplateGalleryModel model({gallerytest::AccountID, {}, {}}, TemplateGalleryModel::Standalone);
        QVERIFY(model.needToSetImage(3));
        QVERIFY(!model.needToSetImage(3));
        QVERIFY(model.needToSetImage(4));
    }
};

// Widgets need a QApplication, which this macro creates. The moc file is included below because
// the Q_OBJECT class lives in a source file.
QTEST_MAIN(tst_TemplateItems)
#include "tst_TemplateItems.moc"
