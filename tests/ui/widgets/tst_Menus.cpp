/*
 * Checks menus, pop-up buttons and their toolbar forms by driving real widgets with synthetic
 * events. A typical test builds a window, opens a menu or pop-up in it, sends hover or click
 * events straight to a widget, then compares geometry, visibility and what the recording helpers
 * collected. Receiver notes which item was chosen, CloseCounter which menus reported closing, and
 * PopUpListener how often a pop-up opened and closed. Geometry is compared in window coordinates,
 * with expected numbers worked out from the window size set in the test. Tests keep no state
 * between them, but within one test the order matters, because hovering and clicking need the menu
 * to be open first.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/FontManager.h"
#include "ui/widgets/ButtonToolbar.h"
#include "ui/widgets/PopUpButton.h"
#include "ui/widgets/QVMenu.h"
#include "ui/widgets/QVMenuItemButtonCell.h"
#include "ui/widgets/ScrollButton.h"

#include "ScreenGrab.h"

#include <QEnterEvent>
#include <QLabel>
#include <QTest>

namespace {

// Gives the titles in these tests one common style, so a width measured on one of them can be used
// to predict the width of an item or button carrying it.
AttributedString text(const QString& title)
{
    return FontManager::styledText(title, 240);
}

QImage icon(const QColor& color)
{
    // A new QImage has uninitialised pixels, so the fill is what makes the icon's content defined.
    // Its 16-pixel width enters the expected sizes, as in the 16 + 10 = 26 of the autoresizing
    // check.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Simulates the pointer entering a widget without moving the real cursor. The event is handled
// before this returns, so callers can check the result at once. No leave event goes to the widget
// entered before; whatever closes there must react to the new enter alone.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

// Target for menu items. Q_OBJECT and the slot section are needed because items name the slot as
// the text "choose"; the compiler will not notice if the slot is renamed and those strings are
// not.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<QVariant> chosen;
public slots:
    // The cast is unchecked, so only buttons of menu items may trigger this slot. Values are
    // appended, which lets a test detect an item that fires twice as well as one that never fires.
    void choose(Button* sender) { chosen.append(static_cast<QVMenuItemButton*>(sender)->representedObject()); }
};

// Records menu names in the order they report closing, so one comparison covers the order, a
// missing report and a duplicate. Only menus given this delegate show up, which is why tests name
// their menus.
struct CloseCounter : QVMenuDelegate
{
    void closeMenu(QVMenu* menu) override { closed.append(menu->name()); }
    QStringList closed;
};

// Counts are cumulative over the life of the window, so a later check must include the earlier
// openings and closings of the same test.
struct PopUpListener : PopUpButtonDelegate
{
    void willOpen(PopUpButton*) override { ++opens; }
    void didClose(PopUpButton*) override { ++closes; }
    int opens = 0;
    int closes = 0;
};

// Builds a closed menu of three 24-point items, 3 × 24 + 2 = 74 points high with its borders. The
// represented object equals the title, so Receiver can tell which item was picked. Callers hold
// the result in a QPointer, which turns null if the menu is deleted.
QVMenu* threeItemMenu(Receiver* receiver)
{
    auto* menu = new QVMenu(QStringLiteral("Actions"));
    for (const QString& title :
         {QStringLiteral("Dupliquer"), QStringLiteral("Renommer"), QStringLiteral("Supprimer")}) {
        auto item = std::make_unique<QVMenuItem>(text(title));
        item->setTarget(receiver, "choose");
        item->setRepresentedObject(title);
        // The item has to be configured before this line, since the move leaves the local pointer
        // empty.
        menu->addItem(std::move(item));
    }
    return menu;
}

// A window with a pop-up button of a 200 × contentHeight content at the given place.
struct PopUpWindow
{
    // Both content dimensions come from the caller; one placement row uses 300 × 100. The window
    // is always 400 × 600, and the expected frames in the placement rows depend on that.
    PopUpWindow(const QRect& buttonFrame, int contentWidth, int contentHeight)
    {
        window.resize(400, 600);
        button = new PopUpButton(&window);
        button->setGeometry(buttonFrame);
        button->setTitle(QStringLiteral("Symboles"));
        controller = new PopUpButtonMenuContentController(&window);
        auto* view = new QLabel(QStringLiteral("Ω ∑ € ©"));
        view->setAutoFillBackground(true);
        view->setStyleSheet(QStringLiteral("background: white; padding: 8px;"));
        view->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        // The size set here decides the pop-up's size: a 200 × 200 view gives a 200 × 200 pop-up
        // wherever there is room.
        view->resize(contentWidth, contentHeight);
        controller->setView(view);
        button->setContentMenuController(controller);
        button->setDelegate(&listener);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Reads the frame through the pop-up's menu widget, so call it only once the button has been
    // opened.
    QRect popUpFrame() const { return button->popUpButtonMenu()->geometry(); }

    QWidget window;
    PopUpButton* button = nullptr;
    PopUpButtonMenuContentController* controller = nullptr;
    PopUpListener listener;
};

} // namespace

// Qt Test runs the private slots as tests, in declaration order. A slot ending in _data is not a
// test itself but supplies the rows for the test of the same name, so the two must be renamed
// together.
class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    void itemSizes();
    void menuFlipsNearTheBottomRight();
    void menuUnderAButton();
    void hoverOpensAndClosesSubMenus();
    void secondLevelPickFiresOnceAndClosesEveryLevel();
    void outsideClickClosesAll();
    void popUpPlacement_data();
    void popUpPlacement();
    void popUpOpensClosesAndClosesWhenMoved();
    void popUpHidesWhatLiesUnderIt();
    void popUpClosesWhenAScreenComesOverIt();
    void toolbarWidthsAndItems();
    void grabMenuAndPopUp();
};

void TestMenus::itemSizes()
{
    const AttributedString title = text(QStringLiteral("Exporter"));
    // Expected widths are built on the measured title rather than fixed numbers, so they hold
    // whatever font the machine provides. Around the title come 20 points, then 25 more for the
    // image and 20 more for a sub-menu.
    const qreal w = title.size().width();
    QVMenuItem plain(title);
    QCOMPARE(plain.width(), w + 20);
    QCOMPARE(plain.itemWidth(), w + 20);
    QVMenuItem withImage(title, icon(Qt::red));
    QCOMPARE(withImage.itemWidth(), w + 20 + 25);
    QCOMPARE(withImage.button()->itemCell()->imageHorizontalMargin(), 4.0f);
    withImage.setSubMenu(new QVMenu);
    QCOMPARE(withImage.itemWidth(), w + 20 + 25 + 20);
    auto separator = QVMenuItem::separatorItem();
    QCOMPARE(separator->itemWidth(), 10.0);
    QCOMPARE(separator->widthImage(), 0);

    QVMenu menu;
    menu.addItem(std::make_unique<QVMenuItem>(title));
    // One item of 24 points plus a 1-point border above and below gives 26. The separator adds a
    // single point, giving 27.
    QCOMPARE(menu.menuHeight(), 26.0);
    menu.addItem(QVMenuItem::separatorItem());
    QCOMPARE(menu.menuHeight(), 27.0);
    // The lookup yields null for an unknown id. The id is assigned after the item was added, so
    // the search has to see the item's current id and not one noted on insertion.
    QVERIFY(!menu.itemWithId(4));
    menu.items().front()->setItemId(4);
    QCOMPARE(menu.itemWithId(4), menu.items().front().get());
    // Titles start 5 points in; in a menu with images 30 (no image) or 34 (image).
    QCOMPARE(plain.button()->itemCell()->titleX(), 5.0);
    QCOMPARE(withImage.button()->itemCell()->titleX(), 34.0);
    // The margin call moves the title of an item without an image from 5 to 30, lining it up for a
    // menu where other items have images.
    plain.setTextHorizontalMargin();
    QCOMPARE(plain.button()->itemCell()->titleX(), 30.0);
}

void TestMenus::menuFlipsNearTheBottomRight()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Receiver receiver;
    QPointer<QVMenu> menu = threeItemMenu(&receiver);
    // At y = 580 a 74-point menu would end at 654, below the 600-point window, and at x = 780 only
    // 20 points remain to the right. It therefore has to flip in both directions, putting its top
    // at 506.
    menu->openArroundPoint(QPoint(780, 580), &window);
    QVERIFY(menu->isOpen());
    const int width = int(menu->menuWidth());
    QCOMPARE(menu->menuHeight(), 74.0);
    // Left of the point and above it.
    QCOMPARE(menu->geometry(), QRect(780 - width, 580 - 74, width, 74));
    // The close view covers the whole window, which is how a click anywhere outside the menu can
    // be caught.
    QCOMPARE(menu->closeView()->geometry(), window.rect());
    // Items top to bottom under the border, across the whole menu.
    QCOMPARE(menu->items()[0]->button()->geometry(), QRect(0, 1, width, 24));
    // The third item starts at 1 + 2 × 24 = 49: the top border, then two items.
    QCOMPARE(menu->items()[2]->button()->geometry(), QRect(0, 49, width, 24));
    menu->close();

    QPointer<QVMenu> second = threeItemMenu(&receiver);
    // Near the top left there is room to the right and below, so the point itself becomes the
    // menu's top-left corner.
    second->openArroundPoint(QPoint(40, 30), &window);
    QCOMPARE(second->geometry().topLeft(), QPoint(40, 30));
    // The menu lies inside its close view, so deleting the view deletes the menu with it. Closing
    // alone does not: the first menu is still used after its close() to reach its view.
    delete second->closeView();
    delete menu->closeView();
}

void TestMenus::menuUnderAButton()
{
    QWidget window;
    window.resize(800, 600);
    auto* left = new QWidget(&window);
    left->setGeometry(20, 40, 100, 30);
    auto* bottomRight = new QWidget(&window);
    bottomRight->setGeometry(740, 560, 50, 30);
    window.show();
    Receiver receiver;
    QPointer<QVMenu> under = threeItemMenu(&receiver);
    under->openUnderButton(left);
    // The button covers y = 40 to 69, so the menu starts at 70, directly under it and aligned
    // left.
    QCOMPARE(under->geometry().topLeft(), QPoint(20, 70));
    QPointer<QVMenu> over = threeItemMenu(&receiver);
    over->openUnderButton(bottomRight);
    // Under this button the menu would run from 590 to 664, past the window's bottom, so it goes
    // above. QRect's right and bottom are inclusive: the button's last column is 740 + 50 - 1 =
    // 789, and the last row above it is 559.
    QCOMPARE(over->geometry().bottomRight(), QPoint(789, 559));
}

void TestMenus::hoverOpensAndClosesSubMenus()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QPointer<QVMenu> top = new QVMenu(QStringLiteral("Top"));
    QVMenuItem* a = top->addItem(std::make_unique<QVMenuItem>(text(QStringLiteral("Listes"))));
    QVMenuItem* b = top->addItem(std::make_unique<QVMenuItem>(text(QStringLiteral("Campagnes"))));
    auto* subA = new QVMenu(QStringLiteral("A"));
    subA->addItem(std::make_unique<QVMenuItem>(text(QStringLiteral("Clients"))));
    auto* subB = new QVMenu(QStringLiteral("B"));
    subB->addItem(std::make_unique<QVMenuItem>(text(QStringLiteral("Été"))));
    // Sub-menus are attached before the top menu opens; hovering an item then shows the one it
    // carries.
    a->setSubMenu(subA);
    b->setSubMenu(subB);
    top->openArroundPoint(QPoint(100, 100), &window);

    enter(a->button());
    QVERIFY(subA->isVisible());
    QVERIFY(a->button()->isInside());
    // Beside the item, its first item level with it.
    const QRect itemRect(a->button()->mapTo(top->closeView(), QPoint(0, 0)), a->button()->size());
    // right() is the item's last column, so + 1 is the first free one. The - 1 makes up for the
    // sub-menu's own top border, which puts its first item level with the hovered one.
    QCOMPARE(subA->geometry().topLeft(), QPoint(itemRect.right() + 1, itemRect.top() - 1));
    // Entering the sibling must do all the work: hide the first sub-menu, clear the first item's
    // inside flag and highlight, and show the second sub-menu.
    enter(b->button());
    QVERIFY(!subA->isVisible());
    QVERIFY(!a->button()->isInside());
    QCOMPARE(a->button()->cell()->backgroundColor(), QColor(Qt::white));
    QVERIFY(subB->isVisible());
    QCOMPARE(b->button()->cell()->backgroundColor(), ColorSystem::highlightGreyColor());
    // Going back checks that a sub-menu closed by hovering can be opened again.
    enter(a->button());
    QVERIFY(subA->isVisible());
    QVERIFY(!subB->isVisible());
    delete top->closeView();
}

void TestMenus::secondLevelPickFiresOnceAndClosesEveryLevel()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    Receiver receiver;
    CloseCounter closes;
    QPointer<QVMenu> top = new QVMenu(QStringLiteral("Top"));
    top->setDelegate(&closes);
    QVMenuItem* more = top->addItem(std::make_unique<QVMenuItem>(text(QStringLiteral("Plus"))));
    auto* level1 = new QVMenu(QStringLiteral("Level1"));
    level1->setDelegate(&closes);
    QVMenuItem* further = level1->addItem(std::make_unique<QVMenuItem>(text(QStringLiteral("Encore"))));
    auto* level2 = new QVMenu(QStringLiteral("Level2"));
    level2->setDelegate(&closes);
    auto leaf = std::make_unique<QVMenuItem>(text(QStringLiteral("Exporter en CSV")));
    leaf->setTarget(&receiver, "choose");
    leaf->setRepresentedObject(QStringLiteral("csv"));
    // addItem returns a plain pointer to the item, which stays usable after ownership has moved
    // into the menu.
    QVMenuItem* leafItem = level2->addItem(std::move(leaf));
    further->setSubMenu(level2);
    more->setSubMenu(level1);

    top->openArroundPoint(QPoint(700, 500), &window);
    // Each level has to be entered in turn, as an item of a deeper menu can only be reached once
    // its parent item has opened that menu.
    enter(more->button());
    enter(further->button());
    QVERIFY(level2->isVisible());
    QTest::mouseClick(leafItem->button(), Qt::LeftButton);
    // Comparing the whole list proves exactly one delivery, even though the click closes three
    // nested menus.
    QCOMPARE(receiver.chosen, QList<QVariant>{QStringLiteral("csv")});
    // The top first, each level once.
    QCOMPARE(closes.closed, (QStringList{QStringLiteral("Top"), QStringLiteral("Level1"), QStringLiteral("Level2")}));
    QVERIFY(!top->isOpen() && !level1->isOpen() && !level2->isOpen());
    QVERIFY(!top->closeView()->isVisible());
    delete top->closeView();
}

void TestMenus::outsideClickClosesAll()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Receiver receiver;
    CloseCounter closes;
    QPointer<QVMenu> top = threeItemMenu(&receiver);
    top->setDelegate(&closes);
    auto* sub = new QVMenu(QStringLiteral("Sub"));
    sub->addItem(std::make_unique<QVMenuItem>(text(QStringLiteral("Un"))));
    top->items()[0]->setSubMenu(sub);
    top->openArroundPoint(QPoint(100, 100), &window);
    enter(top->items()[0]->button());
    QVERIFY(sub->isVisible());
    // The point (600, 500) is far from the menus opened around (100, 100). The click goes to the
    // close view directly, as it would reach it on screen.
    QTest::mouseClick(top->closeView(), Qt::LeftButton, {}, QPoint(600, 500));
    // The sub-menu has no delegate here, so only the top menu's name is expected; its closing is
    // checked through visibility instead.
    QCOMPARE(closes.closed, QStringList{QStringLiteral("Actions")});
    QVERIFY(!top->isOpen());
    QVERIFY(!sub->isVisibleTo(&window));
    QVERIFY(receiver.chosen.isEmpty());
    delete top->closeView();
}

void TestMenus::popUpPlacement_data()
{
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QRect>("expected");
    // The button's bottom 150 points above the window's bottom (600).
    QTest::newRow("room above: over the button")
        << QRect(50, 300, 100, 150) << QSize(200, 200) << QRect(50, 100, 200, 200);
    // Only 120 points are free above against 150 below. The pop-up stays under the button and its
    // height is cut from 200 to 150.
    QTest::newRow("little room above: under, shortened")
        << QRect(50, 120, 100, 330) << QSize(200, 200) << QRect(50, 450, 200, 150);
    // With 150 points on either side the tie goes to the place under the button, again shortened
    // to 150.
    QTest::newRow("equal room: under") << QRect(50, 150, 100, 300) << QSize(200, 200) << QRect(50, 450, 200, 150);
    QTest::newRow("enough room below") << QRect(50, 20, 100, 30) << QSize(200, 200) << QRect(50, 50, 200, 200);
    // Starting at x = 250, a 300-point content would reach 550 in a 400-point window. Aligned with
    // the button's right edge at 350, it starts at 350 - 300 = 50.
    QTest::newRow("near the right edge: right-aligned")
        << QRect(250, 20, 100, 30) << QSize(300, 100) << QRect(50, 50, 300, 100);
}

void TestMenus::popUpPlacement()
{
    QFETCH(QRect, button);
    QFETCH(QSize, content);
    QFETCH(QRect, expected);
    PopUpWindow popUp(button, content.width(), content.height());
    QTest::mouseClick(popUp.button, Qt::LeftButton);
    QVERIFY(popUp.button->isOpen());
    QCOMPARE(popUp.popUpFrame(), expected);
}

void TestMenus::popUpOpensClosesAndClosesWhenMoved()
{
    PopUpWindow popUp(QRect(40, 40, 120, 30), 220, 160);
    QTest::mouseClick(popUp.button, Qt::LeftButton);
    QVERIFY(popUp.button->isOpen());
    QVERIFY(popUp.button->state());
    QCOMPARE(popUp.listener.opens, 1);
    QCOMPARE(popUp.button->originPoint(), QPoint(40, 40));
    // A click inside the pop-up keeps it; one outside (on the button too) closes it.
    QTest::mouseClick(popUp.button->popUpButtonMenu(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(popUp.button->isOpen());
    // The point (60, 50) lies within the button's frame, yet the click is meant for the close view
    // above it. It closes the pop-up and must not open it again through the button.
    QTest::mouseClick(popUp.button->popUpButtonMenu()->closeView(), Qt::LeftButton, {}, QPoint(60, 50));
    QVERIFY(!popUp.button->isOpen());
    QVERIFY(!popUp.button->state());
    QCOMPARE(popUp.listener.closes, 1);

    // The content closes its own pop-up.
    QTest::mouseClick(popUp.button, Qt::LeftButton);
    popUp.controller->close();
    QVERIFY(!popUp.button->isOpen());

    // Moving the button or the window closes it.
    QTest::mouseClick(popUp.button, Qt::LeftButton);
    QVERIFY(popUp.button->isOpen());
    // The pop-up is placed from the button's position at opening, so a move would leave it
    // detached; closing must happen within the move, as the check follows at once.
    popUp.button->move(60, 40);
    QVERIFY(!popUp.button->isOpen());
    QTest::mouseClick(popUp.button, Qt::LeftButton);
    QVERIFY(popUp.button->isOpen());
    QMoveEvent moved(QPoint(30, 30), QPoint(0, 0));
    // A hand-made move event is handled immediately and does not depend on the window system
    // actually moving the window.
    QApplication::sendEvent(&popUp.window, &moved);
    QVERIFY(!popUp.button->isOpen());
    // One close each from the outside click, the controller, the button's move and the window's
    // move makes 4. A double report in any of them would raise the count.
    QCOMPARE(popUp.listener.closes, 4);

    // Autoresizing: title width, image + 10 (10 without), 18.
    PopUpButton sized;
    sized.resize(10, 24);
    sized.setAutoresizing(true);
    sized.setAttributedTitle(text(QStringLiteral("Mon compte")));
    const qreal titleWidth =
        QFontMetricsF(*sized.attributedTitle().attributesAt(0).font).horizontalAdvance(sized.title());
    QCOMPARE(sized.width(), int(std::ceil(titleWidth + 10 + 18)));
    sized.setImage(icon(Qt::red));
    // The 16-pixel image plus 10 replaces the plain 10 used without an image, so the image must
    // trigger a new width by itself.
    QCOMPARE(sized.width(), int(std::ceil(titleWidth + 26 + 18)));
}

void TestMenus::toolbarWidthsAndItems()
{
    Receiver receiver;
    Button imageButton;
    QImage image(20, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    imageButton.setImage(image);
    // An empty title leaves the image alone to set the width: 20 + 10 = 30.
    imageButton.setAttributedTitle(AttributedString(QString()));
    QCOMPARE(ButtonToolbar::widthInToolbar(imageButton), 30.0f);
    imageButton.setTarget(&receiver, "choose");
    // Target, action and enabled state are set before the conversion, because the checks expect
    // the new menu item to carry them over.
    imageButton.setEnabled(false);
    auto imageItem = ButtonToolbar::menuItemForToolbar(imageButton);
    QVERIFY(!imageItem->button()->isEnabled());
    QCOMPARE(imageItem->button()->target(), &receiver);
    QCOMPARE(imageItem->button()->action(), QByteArray("choose"));
    QVERIFY(!imageItem->button()->isSubMenu());

    ScrollButton scroll;
    KeyedValues<AttributedString> titles;
    titles.insert(1, text(QStringLiteral("Ouvertures")));
    titles.insert(2, text(QStringLiteral("Clics")));
    scroll.setMenuTitles(titles);
    // Clearing the image leaves title plus 28 as the width, the same 10 + 18 as for an
    // autoresizing pop-up button without an image.
    scroll.setImage(QImage());
    const AttributedString title = text(QStringLiteral("Trier"));
    scroll.setAttributedTitle(title);
    QCOMPARE(ButtonToolbar::widthInToolbar(scroll), float(title.size().width()) + 28);
    auto scrollItem = ButtonToolbar::menuItemForToolbar(scroll);
    QVERIFY(scrollItem->button()->isSubMenu());
    QVMenu* list = scrollItem->button()->subMenu();
    QCOMPARE(list->name(), QStringLiteral("ScrollButton Menu"));
    QCOMPARE(int(list->items().size()), 2);
    // Choosing an entry selects that row alone.
    list->items()[1]->button()->click();
    QCOMPARE(scroll.selectedKey(), QVariant(2));

    PopUpWindow popUp(QRect(40, 40, 120, 30), 220, 160);
    auto popUpItem = ButtonToolbar::menuItemForToolbar(*popUp.button);
    // The menu item shows the pop-up's own view, the same widget and not a second one.
    QCOMPARE(popUpItem->button()->subView(), popUp.button->menuView());
    QCOMPARE(ButtonToolbar::widthInToolbar(*popUp.button), float(popUp.button->attributedTitle().size().width()) + 28);
}

void TestMenus::popUpHidesWhatLiesUnderIt()
{
    // A content that paints no background of its own (the user menu's labels and
    // buttons) over a red window: the open pop-up shows none of the red.
    QWidget window;
    window.resize(400, 300);
    window.setAutoFillBackground(true);
    QPalette red = window.palette();
    red.setColor(QPalette::Window, Qt::red);
    window.setPalette(red);
    auto* button = new PopUpButton(&window);
    button->setGeometry(20, 20, 120, 24);
    auto* controller = new PopUpButtonMenuContentController(&window);
    auto* bare = new QWidget;
    bare->resize(200, 120);
    controller->setView(bare);
    button->setContentMenuController(controller);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isOpen());
    const QRect frame = button->popUpButtonMenu()->geometry();
    // grab() renders the window with its child widgets, so the open pop-up is in the picture and
    // its frame can be used as image coordinates. The bare view paints nothing, so without a
    // background from the pop-up the centre would be red.
    const QImage shown = window.grab().toImage();
    QVERIFY2(shown.pixelColor(frame.center()) != QColor(Qt::red), "the window shows through the open pop-up");
}

void TestMenus::popUpClosesWhenAScreenComesOverIt()
{
    // The window's screen changes under the open pop-up (a shortcut): the new screen,
    // shown on the window after the pop-up, would cover it. What is not a shown widget
    // of the window, and a menu opened over the pop-up, leave it open.
    PopUpWindow popUp(QRect(40, 40, 120, 30), 220, 120);
    QTest::mouseClick(popUp.button, Qt::LeftButton);
    QVERIFY(popUp.button->isOpen());
    // Two children that must not count as a new screen: an object that is no widget, and a widget
    // that is never shown. The window owns both and deletes them.
    new QObject(&popUp.window);
    new QWidget(&popUp.window);
    Receiver receiver;
    QPointer<QVMenu> menu = threeItemMenu(&receiver);
    menu->openArroundPoint(QPoint(200, 300), &popUp.window);
    // Runs the event loop for a while, so that a closing triggered later than the calls above
    // would show up before the check.
    QTest::qWait(50);
    QVERIFY(popUp.button->isOpen());
    menu->close();

    auto* screen = new QWidget(&popUp.window);
    screen->setAutoFillBackground(true);
    screen->setGeometry(popUp.window.rect());
    screen->show();
    // Polls instead of checking once, since the pop-up may close only after further events have
    // been processed.
    QTRY_VERIFY(!popUp.button->isOpen());
    // Once closed, the menu widget may be gone or merely hidden; both count.
    QVERIFY(!popUp.button->popUpButtonMenu() || !popUp.button->popUpButtonMenu()->isVisible());
    QVERIFY(!popUp.button->menuView() || !popUp.button->menuView()->isVisible());
}

void TestMenus::grabMenuAndPopUp()
{
    QWidget window;
    window.resize(520, 320);
    window.setAutoFillBackground(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Receiver receiver;
    QPointer<QVMenu> menu = new QVMenu(QStringLiteral("Contact"));
    menu->addItem(std::make_unique<QVMenuItem>(text(QStringLiteral("Modifier")), icon(ColorSystem::orangeCorpColor())));
    QVMenuItem* move = menu->addItem(std::make_unique<QVMenuItem>(text(QStringLiteral("Déplacer vers"))));
    menu->addItem(QVMenuItem::separatorItem());
    menu->addItem(std::make_unique<QVMenuItem>(text(QStringLiteral("Supprimer"))));
    auto* lists = new QVMenu(QStringLiteral("Lists"));
    for (const QString& name : {QStringLiteral("Clients 2026"), QStringLiteral("Prospects"), QStringLiteral("Salon")})
        lists->addItem(std::make_unique<QVMenuItem>(text(name)));
    move->setSubMenu(lists);
    menu->openArroundPoint(QPoint(30, 30), &window);
    // Hovering before the grab puts the open sub-menu in the picture, next to an item with an
    // image, items without one and a separator.
    enter(move->button());
    QVERIFY(!grabScreen(&window, QStringLiteral("ui_widgets_menu_with_submenu")).isEmpty());
    menu->close();
    delete menu->closeView();

    PopUpWindow popUp(QRect(40, 40, 120, 30), 220, 120);
    QTest::mouseClick(popUp.button, Qt::LeftButton);
    QVERIFY(!grabScreen(&popUp.window, QStringLiteral("ui_widgets_popup")).isEmpty());
}

// Provides main() with the application object that widgets need. The moc include after it is
// required because classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestMenus)
#include "tst_Menus.moc"
