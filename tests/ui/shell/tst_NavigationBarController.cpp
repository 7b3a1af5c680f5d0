// The inner stack of a navigation bar controller inside the main window.
#include "ShellTestSupport.h"

#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "ui/home/HomeViewController.h"
#include "ui/kit/Button.h"
#include "ui/screen/NavigationBarController.h"
#include "ui/shell/Breadcrumb.h"
#include "ui/shell/window/TarvonelWindow.h"

#include "TemporaryHome.h"

#include <QTest>

// Drives a NavigationBarController stacked in the main window and watches its inner stack, back
// button, breadcrumb and geometry. The screens it pushes write their appearance calls into one
// shared journal, so the order across screens can be compared as a single list. The fixture is set
// up and torn down around each test, and the journal is emptied once the window is shown.
class tst_NavigationBarController : public QObject
{
    Q_OBJECT

    MainWindowFixture m_window;
    // Refers to the fixture's own pointer, so it follows whatever that pointer holds. It must stay
    // declared after m_window, which it binds to.
    std::unique_ptr<TarvonelWindowController>& m_controller = m_window.controller;
    QStringList m_journal;

    std::shared_ptr<RecordingScreen> screen(const QString& name)
    {
        return std::make_shared<RecordingScreen>(name, &m_journal);
    }

private slots:
    void init()
    {
        m_window.setUp();
        m_controller->window()->show();
        m_journal.clear();
    }
    void cleanup() { m_window.tearDown(); }

    // One inner screen gives two crumbs and no back button; a second gives three crumbs and the
    // button; the pop undoes both.
    void pushAndPopKeepTheAppearanceOrderAndTheCrumbs()
    {
        auto host = std::make_shared<NavigationBarController>();
        host->setTitleBreadcrumb(QStringLiteral("Editor"));
        m_controller->stackViewController(host, true);
        auto first = screen(QStringLiteral("First"));
        auto second = screen(QStringLiteral("Second"));
        host->pushViewController(first, false);
        QCOMPARE(m_controller->breadcrumb()->buttons().size(), 2);
        QVERIFY(host->backButton()->isHidden());
        host->pushViewController(second, true);
        QCOMPARE(second->navigationController(), host);
        QCOMPARE(m_journal, (QStringList{"First willDisappear"}));
        QCOMPARE(m_controller->breadcrumb()->buttons().size(), 3);
        QCOMPARE(m_controller->breadcrumb()->buttons().last()->title(), QStringLiteral("Second"));
        // The back button names the screen it returns to.
        QVERIFY(!host->backButton()->isHidden());
        QCOMPARE(host->backButton()->title(), first->backButtonCaption());
        // The push is animated, so the view is polled for, while the stack, crumbs and journal are
        // compared at once.
        QTRY_COMPARE(host->currentView(), second->view());

        host->popViewControllerAnimated(true);
        QCOMPARE(m_journal, (QStringList{"First willDisappear", "Second willDisappear"}));
        QCOMPARE(host->views().size(), 1);
        QVERIFY(host->backButton()->isHidden());
        QCOMPARE(m_controller->breadcrumb()->buttons().size(), 2);
        QTRY_COMPARE(host->currentView(), first->view());
        // The local pointer keeps the popped screen alive, so its view can still be asked.
        QTRY_VERIFY(!second->view()->isVisible());

        // Too few screens: nothing changes.
        host->popViewControllerAnimated(false);
        QCOMPARE(host->views().size(), 1);
    }

    // B and C leave the stack without a journal entry, since only D was in front.
    void popToRootTellsOnlyTheTop()
    {
        auto host = std::make_shared<NavigationBarController>();
        m_controller->stackViewController(host, true);
        QList<std::shared_ptr<RecordingScreen>> screens;
        for (const char* name : {"A", "B", "C", "D"}) {
            screens.append(screen(QString::fromLatin1(name)));
            host->pushViewController(screens.last(), false);
        }
        // Drops what the pushes recorded, leaving the journal to popToRoot alone.
        m_journal.clear();
        host->popToRoot(false);
        QCOMPARE(host->views().size(), 1);
        QCOMPARE(m_journal, QStringList{"D willDisappear"});
        QCOMPARE(host->currentView(), screens.first()->view());
    }

    void withoutTheBarInnerScreensFillTheHost()
    {
        auto host = std::make_shared<NavigationBarController>();
        m_controller->stackViewController(host, true);
        host->setNavigationBarHidden(true);
        auto only = screen(QStringLiteral("Only"));
        host->pushViewController(only, false);
        QCOMPARE(host->contentView()->geometry(), host->view()->rect());
        QCOMPARE(only->view()->geometry(), host->view()->rect());
        // Showing the bar again moves the content down by the bar's height, with the screen
        // already in place.
        host->setNavigationBarHidden(false);
        QCOMPARE(host->contentView()->y(), NavigationBarController::BarHeight);
    }
};

QTEST_MAIN(tst_NavigationBarController)
#include "tst_NavigationBarController.moc"
