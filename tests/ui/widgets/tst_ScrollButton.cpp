/*
 * Checks a button that opens a list of keyed rows and can show the chosen row as its own title.
 * Fills hand titles, icons and an optional key order to the list; selections then come either from
 * code, which stays silent, or from a mouse pick, which reaches the delegate. Tests of colours,
 * keys and frames use a bare button, while those that open the list put the button in a shown
 * window, because the list is placed relative to it. The expected widths come from one shared
 * rule, and the order of delegate calls is compared as a list of names.
 */
#include "ui/kit/ScrollButtonCell.h"
#include "ui/widgets/MenuPopupWindow.h"
#include "ui/widgets/ScrollButton.h"
#include "ui/widgets/ScrollButtonItem.h"

#include "WidgetsTestSupport.h"

#include <QEnterEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

namespace {

// Logs the delegate calls in order. It reads key and title from the button inside selectedItem,
// not afterwards, so a test can tell that both were already up to date when the delegate was
// called.
struct ButtonRecorder : ScrollButtonDelegate
{
    QStringList calls;
    QVariant keyWhenPicked;
    QString titleWhenPicked;
    void selectedItem(ScrollButton* button) override
    {
        calls << QStringLiteral("selectedItem");
        keyWhenPicked = button->selectedKey();
        titleWhenPicked = button->title();
    }
    void didClose(ScrollButton*) override { calls << QStringLiteral("didClose"); }
    void willOpen(ScrollButton*) override { calls << QStringLiteral("willOpen"); }
    void didOpen(ScrollButton*) override { calls << QStringLiteral("didOpen"); }
};

// Sends the press and release straight to the widget, whatever lies above it on screen. A test
// that needs the click to arrive through the window has to send it to the window handle instead.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
}

// The width rule: icon width + 10 (10 without icon) + title width + 18.
int ruleWidth(const AttributedString& title, int iconWidth)
{
    // Fractions are cut, not rounded: a title 61.7 wide beside a 16 wide icon gives 16 + 10 + 61.7
    // + 18 = 105.7, so 105. Without an icon the same title gives 89.
    return int((iconWidth > 0 ? iconWidth + 10 : 10) + title.size().width() + 18);
}

// The part of the primary screen left free by system bars. Windows are placed from its corner so
// that a menu bar or task bar does not push them elsewhere and upset the expected positions.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data supplies
// the rows for the slot of the same name. Each test builds its own button, so none relies on
// another having run.
class TestScrollButton : public QObject
{
    Q_OBJECT

private slots:
    void freshButton();
    void fillsKeepTheirKeyOrder();
    void pictosOnly();
    void dynamicTitleAndWidthRule_data();
    void dynamicTitleAndWidthRule();
    void keyWithoutIconKeepsThePreviousIcon();
    void selectionFromCodeNeverTellsTheDelegate();
    void pickOrder_data();
    void pickOrder();
    void fortyRowsOpenPickAndShowTheChoice();
    void clicksOpenAndClose();
    void lockedFrameMovesOnly();
    void selectionQueries();
    void itemFillKeys();
    void recolouringKeepsTheOriginals();
    void movingTheButtonClosesItsList();
    void hoverLookKeepsTheOriginals();
};

void TestScrollButton::freshButton()
{
    ScrollButton button;
    QVERIFY(!button.isShortMode());
    QVERIFY(!button.isOpen());
    QCOMPARE(button.mouseHoverTextColor(), ColorSystem::orangeCorpColor());
    QCOMPARE(button.menuMouseHoverColor(), QColor(225, 225, 225));
    QCOMPARE(button.menuBackgroundColor(), QColor(Qt::white));
    QCOMPARE(button.menuBackgroundSelectionColor(), ColorSystem::orangeCorpColor());
    QCOMPARE(button.fontMenuColor(), ColorSystem::greyColor());
    QCOMPARE(button.fontSelectionMenuColor(), QColor(Qt::white));
    QCOMPARE(button.fontMouseHoverColor(), ColorSystem::greyColor());
    QVERIFY(!button.allowMouseHoverOnSelection());
    QVERIFY(button.keepSelection());
    QVERIFY(button.autoresizing());
    QCOMPARE(button.menuImagePosition(), 2u);
    QVERIFY(!button.dynamicTitle());
    QVERIFY(button.closeAfterSelection());
    // The button is the delegate of its own list from the start, before any host delegate is set.
    QCOMPARE(button.scrollMenuView()->delegate(), &button);
    QVERIFY(button.scrollButtonCell());
    QVERIFY(!button.scrollButtonCell()->mouseHoverON());
    QCOMPARE(button.scrollButtonCell()->arrowColor(), ColorSystem::greyColor());

    // The list takes the button's colours and options at each fill.
    button.setMenuTitles(numberedTitles(2));
    const MenuScrollView* list = button.scrollMenuView();
    QCOMPARE(list->backgroundDefaultColor(), QColor(Qt::white));
    QCOMPARE(list->backgroundSelectionColor(), ColorSystem::orangeCorpColor());
    QCOMPARE(list->mouseHoverColor(), QColor(225, 225, 225));
    QVERIFY(list->keepSelection());
    QCOMPARE(list->buttons().constFirst()->fontSelectionMenuColor(), QColor(Qt::white));
}

void TestScrollButton::fillsKeepTheirKeyOrder()
{
    ScrollButton button;
    const KeyedValues<AttributedString> titles = numberedTitles(4);
    // The second argument decides the row order, so selectFirstKey below must give 3, the first
    // key listed, and not 0, the lowest.
    button.setMenuTitles(titles, QVariantList{3, 1, 0, 2});
    QCOMPARE(button.keys(), (QVariantList{3, 1, 0, 2}));
    button.selectFirstKey();
    QCOMPARE(button.selectedKey(), QVariant(3));

    // Filling again without an order brings back 0 to 3: the order given to the previous fill is
    // not remembered.
    button.setMenuTitles(titles);
    QCOMPARE(button.keys(), (QVariantList{0, 1, 2, 3}));
    QVERIFY(button.selectedKeys().isEmpty()); // a fill loses the selection
    QVERIFY(button.couldSelectItemWithKey(2));
    QVERIFY(!button.couldSelectItemWithKey(9));

    // A key without a title has no row, so the button does not offer it either.
    button.setMenuTitles(titles, QVariantList{9, 1});
    QCOMPARE(button.keys(), QVariantList{1});
    button.selectFirstKey();
    QCOMPARE(button.selectedKey(), QVariant(1));

    // No titles: an empty menu.
    button.setMenuTitles(KeyedValues<AttributedString>());
    QVERIFY(button.keys().isEmpty());
    QVERIFY(button.scrollMenuView()->buttons().isEmpty());
    QCOMPARE(button.scrollMenuView()->contentHeight(), 0);
    // The invalid key checked next is how a button without a selection answers selectedKey.
    button.selectFirstKey(); // nothing to select, nothing happens
    QVERIFY(!button.selectedKey().isValid());
}

void TestScrollButton::pictosOnly()
{
    ScrollButton button;
    KeyedValues<QImage> pictos;
    pictos.insert(QStringLiteral("red"), solidIcon(14, 14, Qt::red));
    pictos.insert(QStringLiteral("blue"), solidIcon(14, 14, Qt::blue));
    // Red was inserted first, but the order list puts blue on top. Rows made from pictures alone
    // still exist as full rows, with an empty title and their key.
    button.setMenuPictos(pictos, QVariantList{QStringLiteral("blue"), QStringLiteral("red")});
    const QList<ScrollMenuButton*> rows = button.scrollMenuView()->buttons();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0]->buttonKey(), QVariant(QStringLiteral("blue")));
    QCOMPARE(rows[0]->attributedTitle().string(), QString());
    QVERIFY(!rows[0]->image().isNull());
    button.selectItemWithKey(QStringLiteral("red"));
    QCOMPARE(button.selectedImage().pixelColor(7, 7), QColor(Qt::red));
}

void TestScrollButton::dynamicTitleAndWidthRule_data()
{
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QString>("title");
    // The icon width belonging to the row itself. For keys 2 and 3 it is 0 although the button
    // goes on showing the 16 wide icon of key 1, so the test compares it with the button only for
    // key 1 and for the missing key.
    QTest::addColumn<int>("iconWidth");
    QTest::addColumn<QString>("rightTitle");
    QTest::newRow("with icon") << QVariant(1) << "Ouvertures" << 16 << "";
    QTest::newRow("without icon") << QVariant(2) << "Clics uniques" << 0 << "";
    QTest::newRow("with right title") << QVariant(3) << "Désabonnés" << 0 << "(12)";
    QTest::newRow("missing key") << QVariant() << "" << 0 << "";
}

void TestScrollButton::dynamicTitleAndWidthRule()
{
    QFETCH(QVariant, key);
    QFETCH(QString, title);
    QFETCH(int, iconWidth);
    QFETCH(QString, rightTitle);

    ScrollButton button;
    button.setGeometry(10, 10, 300, 26);
    // Without this, a selection would leave the button's own title alone. It also makes the width
    // follow the choice, so the 300 set above is replaced while the height of 26 stays.
    button.setDynamicTitle(true);
    KeyedValues<AttributedString> titles;
    titles.insert(1, menuText(QStringLiteral("Ouvertures")));
    titles.insert(2, menuText(QStringLiteral("Clics uniques")));
    titles.insert(3, menuText(QStringLiteral("Désabonnés")));
    KeyedValues<AttributedString> rights;
    rights.insert(3, menuText(QStringLiteral("(12)")));
    KeyedValues<QImage> icons;
    icons.insert(1, solidIcon(16, 16));
    button.setMenuTitles(titles, rights, std::nullopt, icons);
    // Something shown first, so that clearing is seen.
    button.selectItemWithKey(1);

    button.selectItemWithKey(key);
    QCOMPARE(button.title(), title);
    // Only the missing key clears the icon. For key 2 the icon width is 0 but the key is valid, so
    // the expected value is false: the icon of key 1 is still there.
    QCOMPARE(button.image().isNull(), iconWidth == 0 && !key.isValid());
    if (key == QVariant(1) || !key.isValid())
        QCOMPARE(button.image().width(), iconWidth);
    if (!rightTitle.isEmpty())
        QCOMPARE(button.scrollButtonCell()->rightTitle().string(), rightTitle);
    // Selecting an invalid key also empties the right title, along with the title and the icon.
    if (!key.isValid())
        QCOMPARE(button.scrollButtonCell()->rightTitle().string(), QString());
    // The rule counts the icon on show, not the one the row has. Key 2 therefore expects its title
    // width + 44 (16 + 10 + 18), not + 28.
    const int shownIcon = button.image().isNull() ? 0 : button.image().width();
    QCOMPARE(button.width(), ruleWidth(button.attributedTitle(), shownIcon));
    QCOMPARE(button.height(), 26);
    QCOMPARE(button.selectedKey(), key);
}

void TestScrollButton::keyWithoutIconKeepsThePreviousIcon()
{
    ScrollButton button;
    button.setDynamicTitle(true);
    KeyedValues<QImage> icons;
    icons.insert(1, solidIcon(16, 16, Qt::red));
    button.setMenuTitles(numberedTitles(3), icons);
    button.selectItemWithKey(1);
    QCOMPARE(button.image().pixelColor(8, 8), QColor(Qt::red));
    // Key 2 has a title but no icon in this fill, so the title changes and the red icon of key 1
    // stays. The kept icon still counts in the width.
    button.selectItemWithKey(2);
    QCOMPARE(button.title(), QStringLiteral("Liste 2"));
    QCOMPARE(button.image().pixelColor(8, 8), QColor(Qt::red));
    QCOMPARE(button.width(), ruleWidth(button.attributedTitle(), 16));
}

void TestScrollButton::selectionFromCodeNeverTellsTheDelegate()
{
    ScrollButton button;
    ButtonRecorder recorder;
    button.setDelegate(&recorder);
    button.setDynamicTitle(true);
    // The delegate is already in place here, so the empty log at the end covers the fill as well
    // as every selection call below, including the one with an invalid key that clears the choice.
    button.setMenuTitles(numberedTitles(3));
    button.selectItemWithKey(2);
    button.selectFirstKey();
    button.selectItemWithKeys({0, 1});
    button.selectOnlyItemWithKey(2);
    button.unselectOnlyItemWithKey(0);
    button.selectItemWithKey(QVariant());
    QVERIFY(recorder.calls.isEmpty());
}

void TestScrollButton::pickOrder_data()
{
    QTest::addColumn<bool>("closeAfterSelection");
    QTest::addColumn<bool>("dynamicTitle");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("openAfter");
    // didClose comes before selectedItem: when a pick closes the list, the host hears of the
    // closing first and of the choice second.
    const QStringList closed{QStringLiteral("willOpen"), QStringLiteral("didOpen"), QStringLiteral("didClose"),
                             QStringLiteral("selectedItem")};
    const QStringList open{QStringLiteral("willOpen"), QStringLiteral("didOpen"), QStringLiteral("selectedItem")};
    // The four rows fit one rule: a pick closes the list if closeAfterSelection is set, or if the
    // title is dynamic and only one choice is allowed. Several choices keep a dynamic list open,
    // since the user may want to pick more.
    QTest::newRow("close after selection") << true << false << false << closed << false;
    QTest::newRow("stays open") << false << false << false << open << true;
    // A list that shows its choice as its title is a picker: it goes once chosen.
    QTest::newRow("a picker closes") << false << true << false << closed << false;
    QTest::newRow("a picker of several choices stays open") << false << true << true << open << true;
}

void TestScrollButton::pickOrder()
{
    QFETCH(bool, closeAfterSelection);
    QFETCH(bool, dynamicTitle);
    QFETCH(bool, multiple);
    QFETCH(QStringList, calls);
    QFETCH(bool, openAfter);
    QWidget window;
    window.setGeometry(QRect(available().topLeft() + QPoint(40, 40), QSize(300, 300)));
    // The window owns the button and deletes it when the test returns.
    auto* button = new ScrollButton(&window);
    button->setGeometry(10, 10, 100, 26);
    // The options go in before setMenuTitles, because the list takes them from the button at each
    // fill.
    button->setCloseAfterSelection(closeAfterSelection);
    button->setDynamicTitle(dynamicTitle);
    button->setAllowMultiSelection(multiple);
    button->setMenuTitles(numberedTitles(3));
    ButtonRecorder recorder;
    button->setDelegate(&recorder);
    window.show();
    // The list is placed from the window's position on screen, so the window must really be shown
    // before the button is clicked.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    click(button);
    click(button->scrollMenuView()->buttons()[1]);
    QCOMPARE(recorder.calls, calls);
    QCOMPARE(recorder.keyWhenPicked, QVariant(1));
    QCOMPARE(button->isOpen(), openAfter);
    QCOMPARE(button->scrollMenuView()->isOpen(), openAfter);
    // The pressed state of the button must agree with the open list: still on if the list stays
    // open, off once it has closed.
    QCOMPARE(button->state(), openAfter);
}

void TestScrollButton::fortyRowsOpenPickAndShowTheChoice()
{
    const QRect screen = available();
    QWidget window;
    window.setGeometry(screen.x() + 20, screen.y(), 500, 600);
    auto* button = new ScrollButton(&window);
    // The button ends at y = 150 + 30 = 180 in a window 600 high, which leaves 600 - 180 = 420 for
    // the list. Changing any of these numbers changes the frame and the scroll value expected
    // below.
    button->setGeometry(30, 150, 120, 30);
    button->setDynamicTitle(true);
    button->setCloseAfterSelection(true);
    button->setMenuTitles(numberedTitles(40, QStringLiteral("Liste de diffusion")));
    // Selected before the recorder is attached and before the list opens, so the opening has a
    // selection to scroll to. With a dynamic title this also resizes the button, so its width is
    // no longer 120.
    button->selectItemWithKey(3);
    ButtonRecorder recorder;
    button->setDelegate(&recorder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Shortened, it scrolls: its scroll bar takes room beside the rows, not from them.
    const MenuScrollView* menu = button->scrollMenuView();
    // The list is at least as wide as the button; otherwise it takes its widest row, a frame on
    // both sides and the scroll bar. This is worked out before the click, from the width the
    // button has when the list opens.
    const int listWidth = std::max(button->width(), menu->maxWidth() + menu->frameWidth() * 2 +
                                                        menu->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    click(button);
    MenuScrollView* list = button->scrollMenuView();
    QVERIFY(list->isOpen());
    // Under the button, shortened to the 420 points left under it, scrolled to the
    // selection.
    QCOMPARE(list->frameInWindow(), QRect(30, 180, listWidth, 420));
    // The same corner seen from the screen: frameInWindow counts from the window, the popup's
    // geometry from the desktop.
    QCOMPARE(list->popinWindow()->geometry().topLeft(), window.mapToGlobal(QPoint(30, 180)));
    // Comes to 504 - 10 - 420 = 74, with 420 being the height the list was shortened to.
    QCOMPARE(list->verticalScrollBar()->value(), 18 * 28 - 10 - 420);
    QVERIFY(button->state());

    ScrollMenuButton* row = list->buttons()[12];
    // Row geometry is in content coordinates, so the scroll value is taken off before comparing
    // with the viewport. This makes sure the row picked is one a user could see without scrolling.
    QVERIFY(list->viewport()->rect().contains(row->geometry().translated(0, -list->verticalScrollBar()->value())));
    click(row);
    // Skips willOpen and didOpen, logged when the button was clicked.
    QCOMPARE(recorder.calls.mid(2), (QStringList{QStringLiteral("didClose"), QStringLiteral("selectedItem")}));
    QCOMPARE(recorder.keyWhenPicked, QVariant(12));
    // The title had already changed from row 3 to row 12 when the delegate was told.
    QCOMPARE(recorder.titleWhenPicked, QStringLiteral("Liste de diffusion 12"));
    QCOMPARE(button->selectedKey(), QVariant(12));
    QCOMPARE(button->selectedValue(), QStringLiteral("Liste de diffusion 12"));
    QCOMPARE(button->width(), ruleWidth(button->attributedTitle(), 0));
    QVERIFY(!list->isOpen());
    QVERIFY(!button->state());
}

void TestScrollButton::clicksOpenAndClose()
{
    QWidget window;
    window.setGeometry(QRect(available().topLeft() + QPoint(40, 40), QSize(300, 300)));
    auto* button = new ScrollButton(&window);
    button->setGeometry(10, 10, 100, 26);
    button->setMenuTitles(numberedTitles(3));
    ButtonRecorder recorder;
    button->setDelegate(&recorder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    click(button);
    QVERIFY(button->isOpen());
    // A click on the button while its list is open lands outside the list: it closes.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, button->geometry().center());
    QTRY_VERIFY(!button->isOpen());
    QVERIFY(!button->state());
    click(button);
    QVERIFY(button->isOpen());
    // Closing from code does reach the delegate, unlike selecting from code.
    button->close();
    QVERIFY(!button->isOpen());
    QCOMPARE(recorder.calls,
             (QStringList{QStringLiteral("willOpen"), QStringLiteral("didOpen"), QStringLiteral("didClose"),
                          QStringLiteral("willOpen"), QStringLiteral("didOpen"), QStringLiteral("didClose")}));
    // Closing a closed list still reports it.
    button->close();
    // Six calls from the two rounds of opening and closing, plus one more didClose.
    QCOMPARE(recorder.calls.size(), 7);
}

void TestScrollButton::lockedFrameMovesOnly()
{
    ScrollButton button;
    // Passing true locks the size at 150 x 26. The next call asks for 300 x 40 at (40, 50) and
    // only the position is taken. A call without the flag leaves the lock as it is; passing false
    // lifts it, and 80 x 22 is then accepted.
    button.setFrame(QRectF(10, 10, 150, 26), true);
    QCOMPARE(button.geometry(), QRect(10, 10, 150, 26));
    button.setFrame(QRectF(40, 50, 300, 40));
    QCOMPARE(button.geometry(), QRect(40, 50, 150, 26));
    button.setFrame(QRectF(0, 0, 90, 20), false);
    button.setFrame(QRectF(5, 5, 80, 22));
    QCOMPARE(button.geometry(), QRect(5, 5, 80, 22));
}

void TestScrollButton::selectionQueries()
{
    ScrollButton button;
    KeyedValues<AttributedString> titles;
    TextAttributes bold;
    // A styled title, to show that selectedValue gives back the plain text.
    bold.font = KitFonts::arial(13, KitFonts::Trait::Bold);
    titles.insert(QStringLiteral("a"), AttributedString(QStringLiteral("Alpha"), bold));
    titles.insert(QStringLiteral("b"), menuText(QStringLiteral("Bêta")));
    titles.insert(QStringLiteral("c"), menuText(QStringLiteral("Gamma")));
    button.setMenuTitles(titles);
    // Nothing selected gives a null string and a null image, which differs from a selected row
    // whose title is empty.
    QVERIFY(button.selectedValue().isNull());
    QVERIFY(button.selectedImage().isNull());
    button.selectItemWithKey(QStringLiteral("a"));
    QCOMPARE(button.selectedValue(), QStringLiteral("Alpha"));
    QCOMPARE(button.unselectedKeys(), (QVariantList{QStringLiteral("b"), QStringLiteral("c")}));
    // Adds to the selection in spite of its name: "a" was selected before and stays, so both keys
    // are reported. selectItemWithKey is the call the other tests use to replace the choice.
    button.selectOnlyItemWithKey(QStringLiteral("c"));
    QCOMPARE(button.selectedKeys(), (QVariantList{QStringLiteral("a"), QStringLiteral("c")}));
    button.unselectAll();
    QVERIFY(button.selectedKeys().isEmpty());
    QCOMPARE(button.allTitles().size(), 3);
    // Numbers are the same key whatever their type.
    button.setMenuTitles(numberedTitles(3));
    // A double finds the row filled under the integer 2, so callers need not match the number type
    // used in the fill.
    button.selectItemWithKey(2.0);
    QCOMPARE(button.selectedKey(), QVariant(2));
    // The flag comes first and the key second. Both are convertible to each other's type, so
    // swapping them would not be caught when compiling.
    button.setEnabledKey(false, 1);
    QVERIFY(!button.scrollMenuView()->buttons()[1]->isEnabled());
    button.setEnabledAllKeys(false);
    QVERIFY(!button.scrollMenuView()->buttons()[0]->isEnabled());
}

void TestScrollButton::itemFillKeys()
{
    ScrollButton button;
    button.setDynamicTitle(true);
    ScrollButtonItem header{QVariant()}; // no key: a row, but not a key of the button
    header.setAttributedTitle(menuText(QStringLiteral("Listes")));
    ScrollButtonItem child(QStringLiteral("clients"));
    child.setAttributedTitle(menuText(QStringLiteral("Clients")));
    child.setPicto(solidIcon(12, 12));
    header.setSubScrollButtonItems({child});
    ScrollButtonItem other(QStringLiteral("other"));
    other.setAttributedTitle(menuText(QStringLiteral("Autres")));
    other.setRightAttributedTitle(menuText(QStringLiteral("3")));
    button.setScrollButtonItems({header, other});

    // The header and its child give two rows and the last item a third, but only two of them have
    // keys. Positions in buttons() therefore cannot be used as positions in keys().
    QCOMPARE(button.keys(), (QVariantList{QStringLiteral("clients"), QStringLiteral("other")}));
    QCOMPARE(button.scrollMenuView()->buttons().size(), 3);
    button.selectItemWithKey(QStringLiteral("clients"));
    // A nested item sets the button's title and icon just as a top-level one does.
    QCOMPARE(button.title(), QStringLiteral("Clients"));
    QCOMPARE(button.image().width(), 12);
    button.selectItemWithKey(QStringLiteral("other"));
    QCOMPARE(button.scrollButtonCell()->rightTitle().string(), QStringLiteral("3"));
}

void TestScrollButton::recolouringKeepsTheOriginals()
{
    ScrollButton button;
    button.setAttributedTitle(menuText(QStringLiteral("Trier")));
    button.setImage(solidIcon(10, 10, Qt::black));
    button.changeFontAndImageColorTo(Qt::white);
    QCOMPARE(button.attributedTitle().attributesAt(0).foregroundColor, QColor(Qt::white));
    QCOMPARE(button.image().pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(button.scrollButtonCell()->arrowColor(), QColor(Qt::white));
    // A second recolouring on top of the first. The restored icon must be black, its look before
    // any recolouring, and not the white left by the first call.
    button.changeFontAndImageColorTo(Qt::blue);
    button.setDefaultColor();
    QCOMPARE(button.attributedTitle().attributesAt(0).foregroundColor, ColorSystem::greyColor());
    QCOMPARE(button.image().pixelColor(5, 5), QColor(Qt::black));
    QCOMPARE(button.scrollButtonCell()->arrowColor(), ColorSystem::greyColor());
}

void TestScrollButton::movingTheButtonClosesItsList()
{
    QWidget window;
    window.setGeometry(QRect(available().topLeft() + QPoint(40, 40), QSize(300, 300)));
    auto* button = new ScrollButton(&window);
    button->setGeometry(0, 0, 100, 26); // at the window's corner
    button->setMenuTitles(numberedTitles(3));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->actionOpenMenu();
    QVERIFY(button->isOpen());
    button->move(0, 40);
    // The closing may arrive only once events are processed, so the check retries instead of
    // looking once.
    QTRY_VERIFY(!button->isOpen());
    QVERIFY(!button->scrollMenuView()->isOpen());

    // A resize of the window closes it too.
    button->actionOpenMenu();
    QVERIFY(button->isOpen());
    // No layout manages the button, so it keeps its place and size here; the list closes because
    // of the window alone.
    window.resize(320, 320);
    QTRY_VERIFY(!button->isOpen());
}

void TestScrollButton::hoverLookKeepsTheOriginals()
{
    ScrollButton button;
    button.setBordered(false);
    button.setAttributedTitle(menuText(QStringLiteral("Trier par date")));
    button.setImage(solidIcon(10, 10, Qt::black));
    // Kept to show later that the hover colours do not change the button's size.
    const int width = button.width();
    const auto enter = [&] {
        // Enter and leave are sent by hand, so the test does not depend on where the real pointer
        // is.
        QEnterEvent event(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(&button, &event);
    };
    const auto leave = [&] {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &event);
    };

    // Hover mode off (the default): only the cell hears of the pointer.
    enter();
    QVERIFY(button.scrollButtonCell()->didMouseHover());
    QCOMPARE(button.attributedTitle().attributesAt(0).foregroundColor, ColorSystem::greyColor());
    leave();
    QVERIFY(!button.scrollButtonCell()->didMouseHover());

    // Switched on between a leave and an enter, so the next hover starts from the original
    // colours. From here the title and the icon take the hover colour, and leaving must bring back
    // both.
    button.scrollButtonCell()->setMouseHoverON(true);
    enter();
    QCOMPARE(button.attributedTitle().attributesAt(0).foregroundColor, ColorSystem::orangeCorpColor());
    QCOMPARE(button.image().pixelColor(5, 5), ColorSystem::orangeCorpColor());
    QCOMPARE(button.width(), width);
    leave();
    QCOMPARE(button.attributedTitle().attributesAt(0).foregroundColor, ColorSystem::greyColor());
    QCOMPARE(button.image().pixelColor(5, 5), QColor(Qt::black));

    // A click while hovered shows the originals again before the list opens.
    enter();
    button.mouseDown();
    QCOMPARE(button.attributedTitle().attributesAt(0).foregroundColor, ColorSystem::greyColor());
    QCOMPARE(button.image().pixelColor(5, 5), QColor(Qt::black));
    // No leave event was sent: the press itself ended the hover.
    QVERIFY(!button.scrollButtonCell()->didMouseHover());
}

QTEST_MAIN(TestScrollButton)
#include "tst_ScrollButton.moc"
