// Every kind of menu the screens open goes the same way: on its choice, on a press
// outside it (which then acts on what it lands on), on a press on its own button (which
// only closes it: it does not come back), on Escape, and when the page it was opened from
// goes. Each row opens its menu as the screens do and clicks as a person does, through
// the window.
#include "WidgetsTestSupport.h"

#include "ui/kit/FontManager.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/widgets/MenuPopupWindow.h"
#include "ui/widgets/PopUpButton.h"
#include "ui/widgets/QVMenu.h"
#include "ui/widgets/ScrollButton.h"
#include "ui/widgets/ScrollMenuButton.h"
#include "ui/widgets/WindowClickCatcher.h"

#include "ScreenGrab.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

constexpr int kWaitMs = 5000;

// One opened menu of a row: how a person opens it and chooses in it, and whether it shows.
struct OpenedMenu
{
    QWidget* anchor = nullptr;
    std::function<void()> open;
    // The widget a person clicks to choose.
    std::function<QWidget*()> choice;
    std::function<bool()> isShown;
};

// The page a menu opens from: a window with a page holding the menu's button and, apart,
// another button whose clicks are counted.
struct Page
{
    Page()
    {
        window.resize(640, 480);
        page = new QWidget(&window);
        page->setGeometry(window.rect());
        other = new QPushButton(QStringLiteral("Autre"), page);
        other->setGeometry(400, 400, 120, 30);
        QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
        // Offscreen, a closing pop-up hands the window's activation back a moment later,
        // taking the focus off a button pressed meanwhile (a platform that grabs the
        // pointer for pop-ups does not activate them).
        other->setFocusPolicy(Qt::NoFocus);
    }
    QWidget window;
    QWidget* page = nullptr;
    QPushButton* other = nullptr;
    int otherClicks = 0;
    int choices = 0;
};

class Chooser : public QObject
{
    Q_OBJECT
public:
    int* count = nullptr;
public slots:
    void choose(Button*) { ++*count; }
};

struct ChoiceCounter : ScrollButtonDelegate
{
    void selectedItem(ScrollButton*) override { ++*count; }
    int* count = nullptr;
};

QPushButton* menuButton(Page& p)
{
    auto* button = new QPushButton(QStringLiteral("Menu"), p.page);
    button->setGeometry(20, 20, 120, 30);
    return button;
}

// The kinds of menus, as the screens make them.
OpenedMenu customMenuUnderAButton(Page& p)
{
    QPushButton* button = menuButton(p);
    auto* chooser = new Chooser;
    chooser->setParent(p.page);
    chooser->count = &p.choices;
    auto* menu = new QVMenu(QStringLiteral("Actions"));
    menu->setParent(p.page);
    for (const QString& title : {QStringLiteral("Dupliquer"), QStringLiteral("Supprimer")}) {
        auto item = std::make_unique<QVMenuItem>(menuText(title));
        item->setTarget(chooser, "choose");
        menu->addItem(std::move(item));
    }
    QObject::connect(button, &QPushButton::clicked, menu, [menu, button] { menu->openUnderButton(button); });
    return {button, [button] { QTest::mouseClick(button, Qt::LeftButton); },
            [menu] { return static_cast<QWidget*>(menu->items().front()->button()); },
            [menu] { return menu->closeView()->isVisible(); }};
}

OpenedMenu customMenuAtAPoint(Page& p)
{
    auto* chooser = new Chooser;
    chooser->setParent(p.page);
    chooser->count = &p.choices;
    auto* menu = new QVMenu(QStringLiteral("Context"));
    menu->setParent(p.page);
    auto item = std::make_unique<QVMenuItem>(menuText(QStringLiteral("Copier")));
    item->setTarget(chooser, "choose");
    menu->addItem(std::move(item));
    QWidget* window = &p.window;
    return {nullptr, [menu, window] { menu->openArroundPoint(QPoint(200, 150), window); },
            [menu] { return static_cast<QWidget*>(menu->items().front()->button()); },
            [menu] { return menu->closeView()->isVisible(); }};
}

OpenedMenu choiceList(Page& p, bool checkList)
{
    auto* button = new ScrollButton(p.page);
    button->setGeometry(20, 20, 160, 26);
    button->setAttributedTitle(menuText(QStringLiteral("Modèles")));
    button->setAllowMultiSelection(checkList);
    auto* delegate = new ChoiceCounter;
    delegate->count = &p.choices;
    QObject::connect(button, &QObject::destroyed, [delegate] { delete delegate; });
    button->setDelegate(delegate);
    button->setMenuTitles(numberedTitles(3));
    if (checkList)
        button->selectItemWithKeys(QVariantList{0, 1});
    return {button, [button] { QTest::mouseClick(button, Qt::LeftButton); },
            [button] { return static_cast<QWidget*>(button->scrollMenuView()->buttons()[1]); },
            [button] { return button->scrollMenuView()->isOpen(); }};
}

OpenedMenu popUp(Page& p)
{
    auto* button = new PopUpButton(p.page);
    button->setGeometry(20, 20, 120, 26);
    button->setTitle(QStringLiteral("Compte"));
    auto* controller = new PopUpButtonMenuContentController(p.page);
    auto* view = new QWidget;
    view->resize(200, 120);
    auto* entry = new QPushButton(QStringLiteral("Réglages"), view);
    entry->setGeometry(10, 10, 150, 30);
    // The content's entries close their pop-up, as the account menu's do.
    QObject::connect(entry, &QPushButton::clicked, controller, [controller, &p] {
        ++p.choices;
        controller->close();
    });
    controller->setView(view);
    button->setContentMenuController(controller);
    return {button, [button] { QTest::mouseClick(button, Qt::LeftButton); },
            [entry] { return static_cast<QWidget*>(entry); }, [button] { return button->isOpen(); }};
}

OpenedMenu platformMenu(Page& p)
{
    QPushButton* button = menuButton(p);
    auto* menu = new QMenu(button);
    for (const QString& title : {QStringLiteral("Importer"), QStringLiteral("Exporter")}) {
        QAction* action = menu->addAction(title);
        QObject::connect(action, &QAction::triggered, [&p] { ++p.choices; });
    }
    QObject::connect(button, &QPushButton::clicked, menu,
                     [menu, button] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    MenuCloseRule::follow(menu, button);
    return {button, [button] { QTest::mouseClick(button, Qt::LeftButton); },
            [menu] {
                // The first entry's place, as a child-less widget cannot be asked for it.
                auto* probe = menu->findChild<QWidget*>(QStringLiteral("entryProbe"));
                if (!probe) {
                    probe = new QWidget(menu);
                    probe->setObjectName(QStringLiteral("entryProbe"));
                    probe->setAttribute(Qt::WA_TransparentForMouseEvents);
                }
                probe->setGeometry(menu->actionGeometry(menu->actions().first()));
                return probe;
            },
            [menu] { return menu->isVisible(); }};
}

// A calendar laid into the window over a catcher, as the date pickers lay theirs.
OpenedMenu calendar(Page& p)
{
    QPushButton* button = menuButton(p);
    auto* state = new QObject(p.page);
    auto calendarView = std::make_shared<QPointer<QWidget>>();
    auto catcher = std::make_shared<QPointer<WindowClickCatcher>>();
    auto close = [calendarView, catcher] {
        if (*calendarView)
            (*calendarView)->deleteLater();
        if (*catcher)
            (*catcher)->deleteLater();
        *calendarView = nullptr;
        *catcher = nullptr;
    };
    QWidget* window = &p.window;
    QObject::connect(button, &QPushButton::clicked, state, [=, &p] {
        close();
        *catcher = new WindowClickCatcher(window, button);
        QObject::connect(catcher->data(), &WindowClickCatcher::clicked, state, close);
        auto* view = new QWidget(window);
        view->setAutoFillBackground(true);
        view->setGeometry(20, 60, 220, 200);
        auto* day = new QPushButton(QStringLiteral("12"), view);
        day->setObjectName(QStringLiteral("day"));
        day->setGeometry(10, 10, 40, 30);
        QObject::connect(day, &QPushButton::clicked, state, [close, &p] {
            ++p.choices;
            close();
        });
        view->raise();
        view->show();
        *calendarView = view;
    });
    return {button, [button] { QTest::mouseClick(button, Qt::LeftButton); },
            [calendarView] {
                return *calendarView ? (*calendarView)->findChild<QWidget*>(QStringLiteral("day")) : nullptr;
            },
            [calendarView] { return *calendarView && (*calendarView)->isVisible(); }};
}

using MenuFactory = std::function<OpenedMenu(Page&)>;

// Every kind of menu the screens open, each as a screen makes it.
const QList<QPair<const char*, MenuFactory>>& menuKinds()
{
    static const QList<QPair<const char*, MenuFactory>> kinds{
        {"custom menu under a button (toolbar overflow, actions)", customMenuUnderAButton},
        {"custom context menu at a point (editors, tables)", customMenuAtAPoint},
        {"choice list (templates menu, filters, crumbs)", [](Page& p) { return choiceList(p, false); }},
        {"check list (header and footer, columns)", [](Page& p) { return choiceList(p, true); }},
        {"pop-up of a button (account menu, date ranges)", popUp},
        {"platform menu popped up by a button (gallery actions, imports)", platformMenu},
        {"calendar or list laid into the window (date pickers, header symbols)", calendar},
    };
    return kinds;
}

// A person's click at a widget's middle, through the window it shows in (a menu's own
// window or the page's).
void pressAt(QWidget* window, QWidget* target)
{
    const QPoint global = target->mapToGlobal(target->rect().center());
    // The pointer is there too: what Qt makes of a closing menu reads it.
    QCursor::setPos(global);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, window->mapFromGlobal(global));
    // The release comes a moment later, once what the press started is done.
    QCoreApplication::processEvents();
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, window->mapFromGlobal(global));
    QCoreApplication::processEvents();
}

bool anyPopupShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Popup)
            return true;
    }
    return false;
}

} // namespace

class TestMenusClose : public QObject
{
    Q_OBJECT

    std::unique_ptr<Page> m_page;
    OpenedMenu m_menu;

    void openRow()
    {
        QFETCH(int, kind);
        m_page = std::make_unique<Page>();
        m_menu = menuKinds()[kind].second(*m_page);
        m_page->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_page->window));
        m_menu.open();
        QTRY_VERIFY_WITH_TIMEOUT(m_menu.isShown(), kWaitMs);
        QCOMPARE(MenuCloseRule::openRules().size(), 1);
    }
    void verifyGone()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_menu.isShown(), kWaitMs);
        QVERIFY(!anyPopupShown());
        QVERIFY(MenuCloseRule::openRules().isEmpty());
        // It does not come back once the events are done.
        QTest::qWait(50);
        QVERIFY(!m_menu.isShown());
    }

private slots:
    void cleanup()
    {
        m_menu = OpenedMenu();
        m_page.reset();
        QVERIFY(MenuCloseRule::openRules().isEmpty());
    }

    void aChoiceClosesTheMenu_data();
    void aChoiceClosesTheMenu();
    void aPressOutsideClosesAndActs_data() { aChoiceClosesTheMenu_data(); }
    void aPressOutsideClosesAndActs();
    void aPressOnItsButtonOnlyCloses_data();
    void aPressOnItsButtonOnlyCloses();
    void escapeCloses_data() { aChoiceClosesTheMenu_data(); }
    void escapeCloses();
    void itsPageGoingClosesIt_data() { aChoiceClosesTheMenu_data(); }
    void itsPageGoingClosesIt();
};

void TestMenusClose::aChoiceClosesTheMenu_data()
{
    QTest::addColumn<int>("kind");
    for (int i = 0; i < menuKinds().size(); ++i)
        QTest::newRow(menuKinds()[i].first) << i;
}

void TestMenusClose::aChoiceClosesTheMenu()
{
    openRow();
    QWidget* choice = m_menu.choice();
    QVERIFY(choice);
    pressAt(choice->window(), choice);
    QCOMPARE(m_page->choices, 1);
    verifyGone();
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(u'(', 0, 0).simplified();
    QVERIFY(!grabScreen(&m_page->window,
                        QStringLiteral("menus_close_after_choice_%1").arg(QString(tag).replace(u' ', u'_')))
                 .isEmpty());
}

void TestMenusClose::aPressOutsideClosesAndActs()
{
    openRow();
    pressAt(&m_page->window, m_page->other);
    verifyGone();
    // The press that closed the menu also pressed what it landed on.
    QCOMPARE(m_page->otherClicks, 1);
    QCOMPARE(m_page->choices, 0);
}

void TestMenusClose::aPressOnItsButtonOnlyCloses_data()
{
    QTest::addColumn<int>("kind");
    // The context menu has no button.
    for (int i = 0; i < menuKinds().size(); ++i) {
        if (QByteArray(menuKinds()[i].first).contains("at a point"))
            continue;
        QTest::newRow(menuKinds()[i].first) << i;
    }
}

void TestMenusClose::aPressOnItsButtonOnlyCloses()
{
    openRow();
    pressAt(&m_page->window, m_menu.anchor);
    verifyGone();
    // The next press opens it again.
    m_menu.open();
    QTRY_VERIFY_WITH_TIMEOUT(m_menu.isShown(), kWaitMs);
    pressAt(&m_page->window, m_page->other);
    verifyGone();
}

void TestMenusClose::escapeCloses()
{
    openRow();
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &m_page->window;
    QTest::keyClick(focus, Qt::Key_Escape);
    verifyGone();
}

void TestMenusClose::itsPageGoingClosesIt()
{
    openRow();
    // Another page takes its place, as a choice or a shortcut brings one.
    m_page->page->hide();
    verifyGone();
}

QTEST_MAIN(TestMenusClose)
#include "tst_MenusClose.moc"
