/*
 * Checks a drop-down choice list on its own and behind its button: how rows are measured and
 * ordered, which stay selected or locked, what the delegate hears and where the pop-up lands.
 * Tests of content and plain selection fill a bare MenuScrollView whose owner is never shown.
 * Tests of clicks, placement and scrolling go through Host, whose ScrollButton passes titles and
 * options on to its list. There the window has to be shown before the list is opened. Much of the
 * expected geometry counts rows of 28 points, the height used unless rows follow their font.
 */
#include "ui/kit/KitImages.h"
#include "ui/kit/ShownTexts.h"
#include "ui/widgets/MenuPopupWindow.h"
#include "ui/widgets/MenuScrollView.h"
#include "ui/widgets/ScrollButton.h"
#include "ui/widgets/ScrollButtonItem.h"
#include "ui/widgets/ScrollMenuButtonCell.h"

#include "WidgetsTestSupport.h"

#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWindow>

namespace {

// Records what the list tells, with the selection at the time it was told.
struct ListRecorder : MenuScrollViewDelegate
{
    // Must be set before a row is picked, as selectedItem reads the keys through it.
    MenuScrollView* list = nullptr;
    QStringList calls;
    QVariantList keysWhenPicked;
    // Optional. It runs inside the callback, after the pick is recorded, so a test can change the
    // list while the list is still handling the click.
    std::function<void()> onPick;
    void menuIsClosing() override { calls << QStringLiteral("closing"); }
    void selectedItem() override
    {
        calls << QStringLiteral("picked");
        // Read here and not after the click, because without kept selection the list clears the
        // keys once the callback returns.
        keysWhenPicked = list->selectedKeys();
        if (onPick)
            onPick();
    }
};

// A window with a choice-list button at a given place.
struct Host
{
    // The button is a child of this window and goes away with it.
    QWidget window;
    ScrollButton* button = nullptr;

    Host(const QRect& windowFrame, const QRect& buttonFrame)
    {
        window.setGeometry(windowFrame);
        button = new ScrollButton(&window);
        // Keeps the button at the frame the test gives, from which the expected list positions are
        // counted.
        button->setAutoresizing(false);
        button->setGeometry(buttonFrame);
    }
    // The list stays the same object when it is refilled, so tests may hold this pointer. The row
    // widgets are what a refill replaces.
    MenuScrollView* list() const { return button->scrollMenuView(); }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

// Clicks in the middle of the widget, in its own coordinates.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
}

QVariantList rowKeys(const MenuScrollView* list)
{
    QVariantList keys;
    for (const ScrollMenuButton* row : list->buttons())
        keys << row->buttonKey();
    return keys;
}

// Tops are relative to the scrolled content, not to the window or the pop-up.
QList<int> rowTops(const MenuScrollView* list)
{
    QList<int> tops;
    for (const ScrollMenuButton* row : list->buttons())
        tops << row->y();
    return tops;
}

// The screen without the parts reserved by the system, such as a task bar. Placement is checked
// against this area.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class TestMenuScrollView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once
    // for each row the former adds.
    void measuring_data();
    void measuring();
    void rowsFollowTheOrderedKeys();
    void keysWithoutTitleMakeNoRow();
    void itemFillWithSeparatorAndSubRows();
    void exactSelection();
    void multiSelectionKeepsOneRow();
    void withoutKeepSelectionThePickIsSeenThenCleared();
    void overflowMenuEntry();
    void closeAlwaysTellsTheDelegate();
    void placementNearTheBottomEdge_data();
    void placementNearTheBottomEdge();
    void aShortenedListReadsWholeBesideItsScrollBar();
    void placementNearTheRightEdge();
    void placementKeepsInsideTheScreen();
    void scrollsToTheFirstSelection_data();
    void scrollsToTheFirstSelection();
    void clickOutsideClosesAndReachesWhatIsBeneath();
    void delegateMayRefillWhilePicking();
};

void TestMenuScrollView::measuring_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("rightTitle");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("tallRows");
    QTest::newRow("plain") << false << false << false << false;
    QTest::newRow("check boxes") << true << false << false << false;
    QTest::newRow("right titles") << false << true << false << false;
    QTest::newRow("icons") << false << false << true << false;
    QTest::newRow("right titles and icons") << false << true << true << false;
    QTest::newRow("rows as tall as their font") << false << false << false << true;
}

// Works out the expected width separately from the list, as the widest demand of any row, and
// compares it with what the list measured.
void TestMenuScrollView::measuring()
{
    QFETCH(bool, check);
    QFETCH(bool, rightTitle);
    QFETCH(bool, icon);
    QFETCH(bool, tallRows);
    QWidget owner;
    MenuScrollView list(&owner);
    list.setAllowCheck(check);
    list.setResizeHeightCellWithString(tallRows);

    KeyedValues<AttributedString> titles;
    // In the tall case the 30-pixel title is the one that outgrows the usual row height.
    titles.insert(1, menuText(QStringLiteral("Jour"), tallRows ? 30 : 13));
    titles.insert(2, menuText(QStringLiteral("Semaine dernière")));
    titles.insert(3, menuText(QStringLiteral("Mois")));
    KeyedValues<AttributedString> rights;
    if (rightTitle)
        rights.insert(3, menuText(QStringLiteral("1 234 envois")));
    KeyedValues<QImage> icons;
    if (icon)
        icons.insert(2, solidIcon(16, 16));
    // The third argument is the order of the keys; std::nullopt leaves the rows in the order of
    // the titles.
    list.setMenuTitles(titles, rights, std::nullopt, icons);

    int expected = 0;
    // A plain row needs its title plus 20 points, or 50 with a check box.
    for (const AttributedString& title : titles.values())
        expected = std::max(expected, truncatedWidth(title, check ? 50 : 20));
    if (check)
        expected = std::max(expected, 40);
    // Key 3 alone has a right title, so one row is enough to check: left title, 20 of margin, 30
    // between the two, then the right title.
    if (rightTitle)
        expected = std::max(expected, int(titles.value(3).size().width() + 20 + 30 + rights.value(3).size().width()));
    // Key 2 alone has an icon: title, 20 of margin, a 10-point gap and the icon's 16 points.
    if (icon)
        expected = std::max(expected, int(titles.value(2).size().width() + 20 + 10 + 16));
    QCOMPARE(list.maxWidth(), expected);
    // A 30-pixel font gives a row of 38, while the 13-pixel ones stay at 28: 38 + 28 + 28 = 94.
    // Otherwise it is 3 times 28, or 84.
    QCOMPARE(list.contentHeight(), tallRows ? 38 + 28 + 28 : 84);
    QCOMPARE(list.buttons().size(), 3);
    // Rows are as wide as the list, not as their own titles.
    for (const ScrollMenuButton* row : list.buttons())
        QCOMPARE(row->width(), expected);
    if (check) {
        // Nothing is selected, so the box is the empty one. It keeps its own colours and is not
        // tinted.
        QCOMPARE(list.buttons().constFirst()->image(), KitImages::imageNamed(QStringLiteral("checkbox")));
        QVERIFY(!list.buttons().constFirst()->shouldColorImages());
    }
}

// The same titles are shown in a given order and then without one, which also shows that a refill
// drops the earlier order.
void TestMenuScrollView::rowsFollowTheOrderedKeys()
{
    QWidget owner;
    MenuScrollView list(&owner);
    const KeyedValues<AttributedString> titles = numberedTitles(3);
    list.setMenuTitles(titles, {}, QVariantList{2, 0, 1}, {});
    QCOMPARE(rowKeys(&list), (QVariantList{2, 0, 1}));
    QCOMPARE(rowTops(&list), (QList<int>{0, 28, 56}));
    QCOMPARE(list.buttons().constFirst()->attributedTitle().string(), QStringLiteral("Liste 2"));

    list.setMenuTitles(titles, {}, std::nullopt, {});
    QCOMPARE(rowKeys(&list), (QVariantList{0, 1, 2}));
}

void TestMenuScrollView::keysWithoutTitleMakeNoRow()
{
    // More ordered keys than titles: each row made is placed where it is counted.
    QWidget owner;
    MenuScrollView list(&owner);
    // Titles exist for 0, 1 and 2, so 7 and 8 make no row. Key 0 is third in the order but second
    // among the rows, so its top is 28 and not 56.
    list.setMenuTitles(numberedTitles(3), {}, QVariantList{2, 7, 0, 8}, {});
    QCOMPARE(rowKeys(&list), (QVariantList{2, 0}));
    QCOMPARE(rowTops(&list), (QList<int>{0, 28}));
    QCOMPARE(list.contentHeight(), 56);

    // Fewer ordered keys than titles: no empty space under the rows.
    list.setMenuTitles(numberedTitles(5), {}, QVariantList{4, 3}, {});
    QCOMPARE(rowTops(&list), (QList<int>{0, 28}));
    // Two rows make 56 points; counting the five titles would give 140.
    QCOMPARE(list.contentHeight(), 56);
}

// Sub-items become ordinary rows right after their parent, told apart by their shift to the right.
void TestMenuScrollView::itemFillWithSeparatorAndSubRows()
{
    QWidget owner;
    MenuScrollView list(&owner);
    ScrollButtonItem all(QStringLiteral("all"));
    all.setAttributedTitle(menuText(QStringLiteral("Toutes les listes")));
    ScrollButtonItem lists(QStringLiteral("lists"));
    lists.setAttributedTitle(menuText(QStringLiteral("Listes")));
    lists.setNeedSeparator(true);
    lists.setPicto(solidIcon(12, 12));
    lists.setImageOffsetY(2);
    ScrollButtonItem clients(QStringLiteral("clients"));
    clients.setAttributedTitle(menuText(QStringLiteral("Clients")));
    clients.setNeedSeparator(true); // sub-items never get one
    ScrollButtonItem prospects(QStringLiteral("prospects"));
    prospects.setAttributedTitle(menuText(QStringLiteral("Prospects")));
    lists.setSubScrollButtonItems({clients, prospects});
    ScrollButtonItem archive(QStringLiteral("archive"));
    archive.setAttributedTitle(menuText(QStringLiteral("Archives")));
    list.setScrollButtonItems({all, lists, archive});

    QCOMPARE(rowKeys(&list), (QVariantList{QStringLiteral("all"), QStringLiteral("lists"), QStringLiteral("clients"),
                                           QStringLiteral("prospects"), QStringLiteral("archive")}));
    // Five rows at 28-point steps: the separator takes no height of its own.
    QCOMPARE(rowTops(&list), (QList<int>{0, 28, 56, 84, 112}));
    const QList<ScrollMenuButton*> rows = list.buttons();
    QCOMPARE(rows[1]->offsetX(), 0.0f);
    // Sub-rows are shifted by 20 points, and the cell that draws the row gets the same shift.
    QCOMPARE(rows[2]->offsetX(), 20.0f);
    QCOMPARE(rows[2]->menuCell()->shift(), 20.0f);
    QCOMPARE(rows[3]->offsetX(), 20.0f);
    QCOMPARE(rows[1]->menuCell()->imageOffsetY(), 2.0f);
    // Sub-rows are measured 10 points wider.
    QVERIFY(list.maxWidth() >= truncatedWidth(menuText(QStringLiteral("Prospects")), 30));

    QList<QWidget*> separators;
    // Separators are the content's direct children that are not rows. The search stays on direct
    // children so that widgets inside a row are not counted.
    for (QWidget* child : list.contentView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<ScrollMenuButton*>(child))
            separators << child;
    }
    QCOMPARE(separators.size(), 1);
    // The line lies over the last point of the row "lists", which spans 28 to 56, so it stands
    // between that row and its sub-rows.
    QCOMPARE(separators.constFirst()->geometry(), QRect(0, 55, list.maxWidth(), 1));
}

// Sets selections by key, with and without the rule that one row must stay selected.
void TestMenuScrollView::exactSelection()
{
    QWidget owner;
    MenuScrollView list(&owner);
    list.setCheckNeedOneSelection(true);
    list.setMenuTitles(numberedTitles(3), {}, std::nullopt, {});

    list.selectItemWithKeys(std::nullopt);
    ScrollMenuButton* first = list.buttons().constFirst();
    QVERIFY(first->isSelected());
    QVERIFY(first->isHighlighted());
    // The one selected row is locked, so that the user cannot uncheck it and leave nothing
    // selected.
    QVERIFY(!first->isEnabled());
    QCOMPARE(list.selectedKey(), QVariant(0));

    // A key that matches nothing also falls back on the first row.
    list.selectItemWithKeys(QVariantList{QStringLiteral("none")});
    QCOMPARE(list.selectedKeys(), QVariantList{0});

    list.selectItemWithKeys(QVariantList{1, 2});
    QCOMPARE(list.selectedKeys(), (QVariantList{1, 2}));
    // With two rows selected either may be unchecked, so neither is locked.
    QVERIFY(list.buttons()[1]->isEnabled());
    QVERIFY(list.buttons()[2]->isEnabled());
    // This is the position of the first selected row, not its key; the two are equal here because
    // the keys count from 0.
    QCOMPARE(list.indexFirstSelection(), 1);

    list.setCheckNeedOneSelection(false);
    list.selectItemWithKeys(std::nullopt);
    QVERIFY(list.selectedKeys().isEmpty());
    QVERIFY(!list.selectedKey().isValid());
    // The result is 0 both for a selected first row and for no selection at all. An invalid
    // selectedKey is what tells the two apart.
    QCOMPARE(list.indexFirstSelection(), 0);
}

// Clicks rows with multiple choice on and follows the lock that protects the last checked one.
void TestMenuScrollView::multiSelectionKeepsOneRow()
{
    Host host(QRect(50, 50, 300, 300), QRect(10, 10, 120, 26));
    MenuScrollView* list = host.list();
    host.button->setAllowMultiSelection(true);
    host.button->setAllowCheck(true);
    host.button->setCheckNeedOneSelection(true);
    host.button->setMenuTitles(numberedTitles(3));
    host.button->selectItemWithKeys({0, 1});
    QVERIFY(host.show());
    host.button->actionOpenMenu();
    QVERIFY(list->isOpen());

    // Clicks change the rows without rebuilding them, so these pointers stay usable to the end of
    // the test.
    const QList<ScrollMenuButton*> rows = list->buttons();
    click(rows[0]); // unchecks row 0: row 1 is left alone and locked
    QCOMPARE(list->selectedKeys(), QVariantList{1});
    QVERIFY(!rows[1]->isEnabled());
    QCOMPARE(rows[1]->image(), KitImages::imageNamed(QStringLiteral("checkboxCheckedDisable")));
    QVERIFY(rows[0]->isEnabled());

    click(rows[2]); // any click first unlocks every row
    QCOMPARE(list->selectedKeys(), (QVariantList{1, 2}));
    QVERIFY(rows[1]->isEnabled());
    QCOMPARE(rows[1]->image(), KitImages::imageNamed(QStringLiteral("checkboxChecked")));

    // setEnabledKey is undone by the next click too.
    host.button->setEnabledKey(false, 0);
    QVERIFY(!rows[0]->isEnabled());
    // Unchecks row 2 and leaves row 1 as the only choice. Row 0 is free again because the click
    // unlocked the rows first.
    click(rows[2]);
    QVERIFY(rows[0]->isEnabled());
}

void TestMenuScrollView::withoutKeepSelectionThePickIsSeenThenCleared()
{
    Host host(QRect(50, 50, 300, 300), QRect(10, 10, 120, 26));
    MenuScrollView* list = host.list();
    host.button->setKeepSelection(false);
    host.button->setMenuTitles(numberedTitles(4));
    ListRecorder recorder;
    recorder.list = list;
    // A list has one delegate, so from here on the recorder receives the picks.
    list->setDelegate(&recorder);
    QVERIFY(host.show());
    host.button->actionOpenMenu();

    click(list->buttons()[2]);
    QCOMPARE(recorder.calls, QStringList{QStringLiteral("picked")});
    // The callback still saw key 2, and the selection is empty once it has returned: a delegate
    // has to read the pick during the call.
    QCOMPARE(recorder.keysWhenPicked, QVariantList{2});
    QVERIFY(list->selectedKeys().isEmpty());
    // The list does not close itself on a pick.
    QVERIFY(list->isOpen());
}

// Calls menuAction directly with a row, without a click and without opening the list.
void TestMenuScrollView::overflowMenuEntry()
{
    QWidget owner;
    MenuScrollView list(&owner);
    list.setMenuTitles(numberedTitles(3), {}, std::nullopt, {});
    ListRecorder recorder;
    recorder.list = &list;
    list.setDelegate(&recorder);
    list.selectItemWithKeys(QVariantList{0, 1});
    list.menuAction(list.buttons()[2]);
    QCOMPARE(recorder.calls, QStringList{QStringLiteral("picked")});
    // Two rows were selected before. Multiple choice is off, so the picked row replaces both.
    QCOMPARE(recorder.keysWhenPicked, QVariantList{2});
}

// The list was never opened, yet both ways of closing report, and the second is not dropped as a
// repeat.
void TestMenuScrollView::closeAlwaysTellsTheDelegate()
{
    QWidget owner;
    MenuScrollView list(&owner);
    ListRecorder recorder;
    recorder.list = &list;
    list.setDelegate(&recorder);
    list.close();
    list.ActionCloseMenu();
    QCOMPARE(recorder.calls, (QStringList{QStringLiteral("closing"), QStringLiteral("closing")}));
}

void TestMenuScrollView::placementNearTheBottomEdge_data()
{
    // A button whose bottom edge is 10 points above the window's, a list 100 points
    // high, no offsets; the room above the button decides.
    QTest::addColumn<int>("roomAbove");
    // With 10 points of room below: 300 above fits the 100, so the top is 300 - 100 = 200. With 50
    // above, upward is still the roomier side and the list is cut to 50. With 5 or 10 above it
    // opens under the 28-point button, cut to 10.
    QTest::addColumn<int>("expectedTop");
    QTest::addColumn<int>("expectedHeight");
    QTest::newRow("300 above: upward, whole") << 300 << 200 << 100;
    QTest::newRow("50 above: upward, shortened") << 50 << 0 << 50;
    QTest::newRow("5 above: downward, shortened") << 5 << 5 + 28 << 10;
    QTest::newRow("10 above: a tie opens downward") << 10 << 10 + 28 << 10;
}

void TestMenuScrollView::placementNearTheBottomEdge()
{
    QFETCH(int, roomAbove);
    QFETCH(int, expectedTop);
    QFETCH(int, expectedHeight);
    const QRect screen = available();
    // The window's height is the room above plus the button's 28 plus 10, which fixes the room
    // below at 10 in each case.
    Host host(QRect(screen.x() + 40, screen.y() + 40, 300, roomAbove + 28 + 10), QRect(20, roomAbove, 120, 28));
    // Two rows 50 points high: 100 points in all.
    host.button->setResizeHeightCellWithString(true);
    KeyedValues<AttributedString> titles;
    titles.insert(1, menuText(QStringLiteral("Un"), 42));
    titles.insert(2, menuText(QStringLiteral("Deux"), 42));
    host.button->setMenuTitles(titles);
    // Guards the premise of the data rows: a 42-pixel font gives a row of 50, so two make 100.
    QCOMPARE(host.list()->contentHeight(), 100);
    QVERIFY(host.show());

    host.button->actionOpenMenu();
    const QRect frame = host.list()->frameInWindow();
    // A shortened list leaves its rows their width beside its scroll bar.
    const int scrollBar = expectedHeight < 100 ? host.list()->frameWidth() * 2 +
                                                     host.list()->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                                               : 0;
    // The list is at least as wide as the button, and wider if its rows and scroll bar need it.
    QCOMPARE(frame, QRect(20, expectedTop, std::max(120, host.list()->maxWidth() + scrollBar), expectedHeight));
    // frameInWindow counts from the window's corner while the pop-up is placed on the screen, so
    // the corner is mapped and the size stays the same.
    QCOMPARE(host.list()->popinWindow()->geometry(), QRect(host.window.mapToGlobal(frame.topLeft()), frame.size()));
    QVERIFY(host.list()->popinWindow()->isVisible());
    // The rows keep their full height: a shortened list scrolls.
    QCOMPARE(host.list()->contentView()->height(), 100);
    // The scroll range is the hidden part: 0 for the whole list, 50 when 50 points show, 90 when
    // 10 show.
    QCOMPARE(host.list()->verticalScrollBar()->maximum(), 100 - expectedHeight);

    // A list shortened once opens whole again when there is room.
    host.button->close();
    // With the button's bottom at 38 in a window 600 high, 562 points are free below, more than
    // the 100 needed.
    host.window.resize(300, 600);
    host.button->move(20, 10);
    host.button->actionOpenMenu();
    QCOMPARE(host.list()->frameInWindow().height(), 100);
}

void TestMenuScrollView::aShortenedListReadsWholeBesideItsScrollBar()
{
    // The countries' list in a small window: it scrolls, its longest name whole.
    const QRect screen = available();
    // The button ends at 46, which leaves 154 points under it for 30 rows that need 840, so the
    // list has to scroll.
    Host host(QRect(screen.x() + 40, screen.y() + 40, 400, 200), QRect(20, 20, 120, 26));
    KeyedValues<AttributedString> titles;
    for (int key = 0; key < 30; ++key)
        titles.insert(key, menuText(key == 12 ? QStringLiteral("Géorgie du Sud-et-les Îles Sandwich du Sud")
                                              : QStringLiteral("Pays %1").arg(key),
                                    13));
    host.button->setMenuTitles(titles);
    QVERIFY(host.show());
    host.button->actionOpenMenu();
    QVERIFY(host.list()->verticalScrollBar()->maximum() > 0);
    // Once the list has laid its scroll bar out.
    QTRY_VERIFY(host.list()->verticalScrollBar()->isVisible());
    // Leaves time for the rows to take their final widths after the bar has appeared.
    QTest::qWait(50);
    // The scroll bar must not take its width from the rows, or the longest name would be cut.
    for (const ScrollMenuButton* row : host.list()->buttons())
        QVERIFY(row->width() >= host.list()->maxWidth());
    // Collects every fault before failing, so the message names all the affected texts with their
    // reasons.
    QStringList faults;
    for (const ShownTextFault& fault : shownTextFaults(host.list()->popinWindow()))
        faults << fault.text + QStringLiteral(": ") + fault.why;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestMenuScrollView::placementNearTheRightEdge()
{
    const QRect screen = available();
    Host host(QRect(screen.x() + 40, screen.y() + 40, 300, 300), QRect(250, 20, 40, 26));
    host.button->setMenuTitles(numberedTitles(3, QStringLiteral("Une liste assez longue")));
    QVERIFY(host.show());
    const int width = host.list()->maxWidth();
    // A list no wider than the button would line up with it on both sides, and the check below
    // would prove nothing.
    QVERIFY(width > 40);
    host.button->actionOpenMenu();
    // The list's right edge on the button's.
    QCOMPARE(host.list()->frameInWindow(), QRect(290 - width, 46, width, 84));

    // Offsets shift the list and make it overlap the button.
    host.button->close();
    host.button->move(20, 20);
    host.button->setOffsetMenuX(6);
    host.button->setOffsetMenuY(4);
    host.button->actionOpenMenu();
    // The X offset moves the list right, 20 + 6 = 26, and the Y offset moves it up, 46 - 4 = 42,
    // over the button's last 4 points.
    QCOMPARE(host.list()->frameInWindow(), QRect(26, 42, width, 84));
}

void TestMenuScrollView::placementKeepsInsideTheScreen()
{
    // The window's lower part lies off the screen: the list stays on the screen.
    const QRect screen = available();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The window keeps 250 of
    // its 400 points on the screen.
    const int windowTop = screen.bottom() + 1 - 250;
    Host host(QRect(screen.x() + 40, windowTop, 300, 400), QRect(20, 20, 120, 28));
    host.button->setMenuTitles(numberedTitles(12));
    QVERIFY(host.show());
    host.button->actionOpenMenu();
    // Twelve rows need 336 points. The window would have room for them under the button, but the
    // screen ends at 250, so the list is cut to 250 - 48 = 202.
    QCOMPARE(host.list()->frameInWindow(),
             QRect(20, 48, 120 > host.list()->maxWidth() ? 120 : host.list()->maxWidth(), 250 - 48));
    QVERIFY(screen.contains(host.list()->popinWindow()->geometry()));

    // And off the left edge: the list is moved back onto the screen.
    Host left(QRect(screen.x() - 100, screen.y() + 40, 300, 400), QRect(20, 20, 60, 28));
    left.button->setMenuTitles(numberedTitles(3));
    QVERIFY(left.show());
    left.button->actionOpenMenu();
    QVERIFY(screen.contains(left.list()->popinWindow()->geometry()));
}

void TestMenuScrollView::scrollsToTheFirstSelection_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("scroll");
    // 40 rows shown 15 at a time (420 points): the selected row at the top below a
    // 10-point strip of the row before it; near the end, the list's bottom end.
    QTest::newRow("index 3") << 3 << (18 * 28 - 10) - 420;
    QTest::newRow("index 10") << 10 << (25 * 28 - 10) - 420;
    // Row 30 starts at 840 and would ask for 830, but the content is 1120 high and scrolling ends
    // at 1120 - 420 = 700.
    QTest::newRow("index 30 (among the last 15)") << 30 << 40 * 28 - 420;
    QTest::newRow("none selected") << -1 << 0;
}

void TestMenuScrollView::scrollsToTheFirstSelection()
{
    QFETCH(int, selected);
    QFETCH(int, scroll);
    const QRect screen = available();
    // The window takes 600 points and the button ends at 180, leaving 420. On a lower screen the
    // list would be shortened and the expected values would not hold.
    QVERIFY(screen.height() >= 600);
    Host host(QRect(screen.x() + 40, screen.y(), 300, 600), QRect(20, 150, 120, 30));
    host.button->setMenuTitles(numberedTitles(40));
    // -1 stands for no selection, so no key is set.
    if (selected >= 0)
        host.button->selectItemWithKey(selected);
    QVERIFY(host.show());
    host.button->actionOpenMenu();
    QCOMPARE(host.list()->frameInWindow().height(), 420);
    // The scroll values in the data are counted with a visible height of 420, so the viewport must
    // be as high as the frame.
    QCOMPARE(host.list()->viewport()->height(), 420);
    QCOMPARE(host.list()->verticalScrollBar()->value(), scroll);
}

// Opens one list and clicks on another button in the same window: the first list has to close and
// the second button has to get that same click.
void TestMenuScrollView::clickOutsideClosesAndReachesWhatIsBeneath()
{
    const QRect screen = available();
    Host host(QRect(screen.x() + 40, screen.y() + 40, 400, 300), QRect(20, 20, 120, 26));
    auto* other = new ScrollButton(&host.window);
    other->setGeometry(250, 200, 100, 26);
    other->setMenuTitles(numberedTitles(2));
    host.button->setMenuTitles(numberedTitles(3));
    ListRecorder recorder;
    recorder.list = host.list();
    QVERIFY(host.show());
    click(host.button);
    QVERIFY(host.list()->isOpen());
    QVERIFY(host.button->isOpen());
    QVERIFY(host.button->state());
    // Set after the opening, so the record holds what happens from the outside click on.
    host.list()->setDelegate(&recorder);

    // The click goes to the native window, so Qt finds the widget under the point as it does for a
    // real pointer. (300, 213) is the middle of the other button and clear of the open list, which
    // ends at y = 130.
    QTest::mouseClick(host.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 213));
    QTRY_VERIFY(!host.list()->isOpen());
    QCOMPARE(recorder.calls, QStringList{QStringLiteral("closing")});
    // The click that closed the list went on to the other button, as on the desktop.
    QTRY_VERIFY(other->isOpen());
    QVERIFY(other->scrollMenuView()->isOpen());
    other->close();
}

// Replaces the rows from inside the pick callback, while the clicked row is still handling its
// click. Selection is not kept, so the list also has clearing to do after the rows have changed.
void TestMenuScrollView::delegateMayRefillWhilePicking()
{
    const QRect screen = available();
    Host host(QRect(screen.x() + 40, screen.y() + 40, 300, 300), QRect(20, 20, 120, 26));
    MenuScrollView* list = host.list();
    host.button->setKeepSelection(false);
    host.button->setMenuTitles(numberedTitles(3));
    ListRecorder recorder;
    recorder.list = list;
    recorder.onPick = [&] { host.button->setMenuTitles(numberedTitles(5, QStringLiteral("Nouvelle"))); };
    list->setDelegate(&recorder);
    QVERIFY(host.show());
    host.button->actionOpenMenu();
    click(list->buttons()[1]);
    // Runs the events queued by the click and the refill, so their effects are in before the rows
    // are checked.
    QCoreApplication::processEvents();
    // The five new rows stand: what the list does after the callback neither restores the old
    // three nor drops the new ones.
    QCOMPARE(list->buttons().size(), 5);
    QCOMPARE(list->buttons().constFirst()->attributedTitle().string(), QStringLiteral("Nouvelle 0"));
}

QTEST_MAIN(TestMenuScrollView)
#include "tst_MenuScrollView.moc"
