// The main window with its menu bar over the home screen: the home view starts right
// under the bar and the breadcrumb, and follows the window's size.
#include "HomeTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/home/HomeViewController.h"
#include "ui/shell/Breadcrumb.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QLabel>
#include <QMenuBar>
#include <QTest>

using namespace hometest;

// One window is built through its controller with a factory that makes the home screen, shown at
// one size and then enlarged. Positions are compared in window coordinates, so the view's parent
// widgets do not matter to the checks.
class tst_MainWindowMenuBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void theHomeScreenLiesUnderTheMenuBar()
    {
        // Declared before the controller, so it is destroyed after it.
        TemporaryHome home;
        QVERIFY(SettingsManager::paths().has_value());
        TarvonelWindowController controller;
        // The factory is installed before the account context, so whichever later call builds the
        // screen finds it.
        controller.setHomeScreenFactory([](Navigator& navigator, const std::shared_ptr<const AccountContext>& account) {
            return std::make_shared<HomeViewController>(navigator, account);
        });
        controller.setAccountContext(context(storeManager(AccountRecord{})));
        TarvonelWindow* window = controller.window();
        window->resize(1280, 800);
        window->show();
        controller.didResize();

        const auto screen = std::dynamic_pointer_cast<HomeViewController>(controller.overallController());
        QVERIFY(screen);
        QMenuBar* bar = controller.menuBar();
        QVERIFY(bar->isVisible());
        QVERIFY(!bar->actions().isEmpty());
        QWidget* view = screen->view();
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 20000);
        const QRect onWindow(view->mapTo(window, QPoint(0, 0)), view->size());
        // QRect::bottom() is top plus height minus 1, so 1 is added to reach the first free row: a
        // bar at 0 that is 22 high has its bottom at 21, and the breadcrumb begins at 22.
        QCOMPARE(onWindow.top(), bar->geometry().bottom() + 1 + Breadcrumb::Height);
        QCOMPARE(onWindow.width(), window->width());
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("homeAccountName"))->text(),
                 QStringLiteral("Atelier Lumière"));

        window->resize(1400, 900);
        controller.didResize();
        QTRY_COMPARE_WITH_TIMEOUT(view->width(), 1400, 20000);
        grabScreen(window, QStringLiteral("main_window_menu_bar"));
    }
};

QTEST_MAIN(tst_MainWindowMenuBar)
#include "tst_MainWindowMenuBar.moc"
