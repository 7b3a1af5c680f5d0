// The quick-start slideshow over the main window.
#include "ShellTestSupport.h"

#include "account/Session.h"
#include "session/AccountSessionBuilder.h"
#include "ui/home/HomeViewController.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/shell/QuickStartWindowController.h"
#include "ui/shell/window/TarvonelWindow.h"

#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include <QLabel>
#include <QTest>

class tst_QuickStart : public QObject
{
    Q_OBJECT

    MainWindowFixture m_window;
    std::unique_ptr<TarvonelWindowController>& m_controller = m_window.controller;

private slots:
    void init()
    {
        m_window.setUp();
        m_controller->window()->show();
    }
    void cleanup()
    {
        m_window.tearDown();
    }

    void slideNamesFollowTheLanguage()
    {
        const QStringList french = QuickStartWindowController::imagesForLanguage(QStringLiteral("fr"));
        QCOMPARE(french.size(), 13);
        QCOMPARE(french.first(), QStringLiteral("ImgQuickStart1.fr"));
        QCOMPARE(QuickStartWindowController::imagesForLanguage(QStringLiteral("de")).last(),
                 QStringLiteral("ImgQuickStart13.zken"));
    }

    void buttonsFollowTheSlideAndTheShowFillsTheWindow()
    {
        QVERIFY(!m_controller->isQuickstartShown());
        m_controller->startQuickStart();
        QVERIFY(m_controller->isQuickstartShown());
        QuickStartWindowController* quick = m_controller->quickStart();
        QCOMPARE(quick->currentIndex(), 0u);
        QVERIFY(!quick->beforeButton()->isVisibleTo(quick->mainView()));
        QVERIFY(quick->nextButton()->isVisibleTo(quick->mainView()));
        QVERIFY(quick->slideCaption()->wordWrap());
        // The caption wraps rather than running off a narrow slide.
        QVERIFY(quick->slideCaption()->heightForWidth(300)
                > quick->slideCaption()->fontMetrics().height());
        QCOMPARE(quick->progress()->sizeHint(), QSize(390, 30));
        grabScreen(m_controller->window(), QStringLiteral("quick_start_first"));

        quick->previousStep();
        QCOMPARE(quick->currentIndex(), 12u);
        QVERIFY(quick->beforeButton()->isVisibleTo(quick->mainView()));
        QVERIFY(!quick->nextButton()->isVisibleTo(quick->mainView()));
        quick->nextStep();
        QCOMPARE(quick->currentIndex(), 0u);
        quick->nextStep();
        QVERIFY(quick->beforeButton()->isVisibleTo(quick->mainView()) && quick->nextButton()->isEnabled());
        QCOMPARE(quick->progress()->currentStep(), 1u);

        quick->progress()->resize(390, 30);
        QCOMPARE(quick->progress()->rectForIndex(2), QRectF(60, 0, 30, 30));

        m_controller->window()->resize(1300, 800);
        QTRY_COMPARE(quick->mainView()->size(), QSize(1300, 800));
        quick->closeQuickStart();
        QVERIFY(!m_controller->isQuickstartShown());
        QVERIFY(!quick->mainView()->isVisible());
    }
};

QTEST_MAIN(tst_QuickStart)
#include "tst_QuickStart.moc"
