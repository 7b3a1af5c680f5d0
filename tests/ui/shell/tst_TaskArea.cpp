// Notices of the lower areas (long writes, campaign saves) reach the main window's task
// area through the session's shell, from any thread, and leave it when they end.
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "core/Strings.h"
#include "core/TaskNotification.h"
#include "ui/kit/HighlightedButton.h"
#include "ui/screen/Notification.h"
#include "ui/screen/NotificationViews.h"
#include "ui/shell/MainWindowSessionShell.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QLabel>
#include <QTest>

#include <atomic>
#include <thread>

class TaskAreaTest : public QObject
{
    Q_OBJECT

private slots:
    void aNoticeFromAnotherThreadShowsThenLeavesWhenItEnds()
    {
        TemporaryHome home;
        Notification::setEndDelayMilliseconds(50);
        TarvonelWindowController window;
        window.window()->resize(1100, 700);
        window.window()->show();
        MainWindowSessionShell shell(&window);

        std::shared_ptr<TaskNotification> notice;
        std::thread writer([&] {
            notice = shell.makeTaskNotification();
            notice->setName(QStringLiteral("Saving the campaign “Spring sale”"));
            notice->setKind(1);
            notice->didBegin();
            notice->didProgress(0.5f);
        });
        // The main thread waits for the writer, as it may wait for a database queue the
        // writer holds: the writer hands its notice over and never waits in return.
        writer.join();
        QTRY_COMPARE(window.tasks().size(), 1);
        QTRY_VERIFY(window.tasksView()->isVisible());
        QVERIFY(!shell.areAllTasksDone());
        QVERIFY(!grabScreen(window.window(), QStringLiteral("task_area_notice")).isEmpty());

        notice->didEndSuccessfully(true);
        QTRY_VERIFY_WITH_TIMEOUT(window.tasks().isEmpty(), 5000);
        QVERIFY(shell.areAllTasksDone());
        QVERIFY(window.tasksView()->isHidden());
    }

    // Two notices that come in together from other threads: the area shows the newer, and
    // the older, never shown, still leaves the task list once it ends (the sign-out and
    // the quit wait for that list to empty).
    void aNoticeTheAreaNeverShowedStillLeavesWhenItEnds()
    {
        TemporaryHome home;
        Notification::setEndDelayMilliseconds(50);
        TarvonelWindowController window;
        window.window()->resize(1100, 700);
        window.window()->show();
        const auto older = std::make_shared<Notification>(QStringLiteral("Saving the list"));
        const auto newer = std::make_shared<Notification>(QStringLiteral("Saving the campaign"));
        // Each adds itself and hands the area's layout to the main thread, which lays it
        // out once both are listed.
        std::atomic<int> added = 0;
        std::thread first([&] {
            window.addTask(older);
            ++added;
        });
        while (window.tasks().size() < 1)
            std::this_thread::yield();
        std::thread second([&] {
            window.addTask(newer);
            ++added;
        });
        while (window.tasks().size() < 2)
            std::this_thread::yield();
        QTRY_COMPARE(added.load(), 2);
        first.join();
        second.join();
        QTRY_VERIFY(newer->progressManagerView()->isVisible());
        QVERIFY(!older->progressManagerView()->isVisible());

        older->didEndSuccessfully(true);
        QTRY_COMPARE_WITH_TIMEOUT(window.tasks().size(), 1, 5000);
        QCOMPARE(window.tasks().first(), newer);
        newer->didEndSuccessfully(true);
        QTRY_VERIFY_WITH_TIMEOUT(window.tasks().isEmpty(), 5000);
    }

    // A notice of work done elsewhere (a send on the service) shows like any other, but
    // the sign-out and the quit do not wait for it; one of local work they still wait for.
    void onlyAwaitedNoticesHoldTheSignOut()
    {
        TemporaryHome home;
        Notification::setEndDelayMilliseconds(50);
        TarvonelWindowController window;
        window.window()->resize(1100, 700);
        window.window()->show();
        MainWindowSessionShell shell(&window);
        const std::shared_ptr<TaskNotification> sending = shell.makeTaskNotification();
        sending->setAwaited(false);
        sending->setName(QStringLiteral("Sending “Spring sale”: 540 of 1,200 readers"));
        sending->didBegin();
        QTRY_COMPARE(window.tasks().size(), 1);
        QVERIFY(shell.areAllTasksDone());
        QVERIFY(window.waitUntilAllTasksDone(std::chrono::milliseconds(0)));

        const std::shared_ptr<TaskNotification> saving = shell.makeTaskNotification();
        saving->didBegin();
        QTRY_COMPARE(window.tasks().size(), 2);
        QVERIFY(!shell.areAllTasksDone());
        saving->didEndSuccessfully(true);
        QTRY_VERIFY_WITH_TIMEOUT(shell.areAllTasksDone(), 5000);
        sending->didEndSuccessfully(true);
        QTRY_VERIFY_WITH_TIMEOUT(window.tasks().isEmpty(), 5000);
    }

    // A notice whose work has ended still shows its end for a moment, but the sign-out and
    // the quit no longer wait for it to go (they waited the whole moment, seconds).
    void anEndedNoticeHoldsNoSignOutWhileItStillShows()
    {
        TemporaryHome home;
        // Longer than this test: the notice would hold the sign-out all along.
        Notification::setEndDelayMilliseconds(120'000);
        TarvonelWindowController window;
        window.window()->resize(1100, 700);
        window.window()->show();
        MainWindowSessionShell shell(&window);
        const auto saving = std::make_shared<Notification>(QStringLiteral("Saving the list “Customers”"));
        window.addTask(saving);
        saving->didBegin();
        QTRY_COMPARE(window.tasks().size(), 1);
        QVERIFY(!shell.areAllTasksDone());
        saving->didEndSuccessfully(true, QStringLiteral("The list “Customers” is saved"));
        QTRY_VERIFY_WITH_TIMEOUT(shell.areAllTasksDone(), 5000);
        QCOMPARE(window.tasks().size(), 1);
        QTRY_VERIFY(saving->progressManagerView()->isVisible());
        Notification::setEndDelayMilliseconds(50);
        saving->quitTask();
        QTRY_VERIFY_WITH_TIMEOUT(window.tasks().isEmpty(), 5000);
    }

    // A notice that reports lines left out stays, read whole on as many lines as it
    // takes at 1024 by 768, until the person closes it; it holds no sign-out meanwhile.
    void aKeptNoticeStaysWholeUntilItIsClosed()
    {
        TemporaryHome home;
        Strings::setLanguage(QStringLiteral("fr"));
        Notification::setEndDelayMilliseconds(50);
        TarvonelWindowController window;
        window.window()->resize(1024, 768);
        window.window()->show();
        MainWindowSessionShell shell(&window);
        const QString caption = QStringLiteral(
            "Import terminé : 3 adresses ajoutées, 2 laissées de côté. 6 lignes lues : 3 avec une adresse, 2 "
            "refusées, 1 vide. Lignes refusées : ligne 2 : un guillemet ouvert court jusqu’à la ligne 4 ; ligne "
            "5 : aucune adresse valide.");
        const std::shared_ptr<TaskNotification> result = shell.makeTaskNotification();
        result->setName(caption);
        result->setKind(1);
        result->setKeptUntilClosed(true);
        result->didBegin();
        result->didEndSuccessfully(true);
        // An ordinary notice ended after it comes and goes; the kept one is still there.
        const std::shared_ptr<TaskNotification> saving = shell.makeTaskNotification();
        saving->setName(QStringLiteral("Enregistrement de la liste"));
        saving->didBegin();
        QTRY_COMPARE(window.tasks().size(), 2);
        saving->didEndSuccessfully(true);
        QTRY_VERIFY_WITH_TIMEOUT(window.tasks().size() == 1, 5000);
        QVERIFY(shell.areAllTasksDone());
        const std::shared_ptr<Notification> kept = window.tasks().first();
        QCOMPARE(kept->name(), caption);

        // Whole: the caption's text is all of it, and its lines fit in the panel, which
        // lies inside the window.
        QTRY_VERIFY(window.tasksView()->isVisible());
        NotificationManagerView* panel = kept->progressManagerView();
        const auto* label = panel->findChild<QLabel*>(QStringLiteral("taskAreaNoticeCaption"));
        QVERIFY(label);
        QTRY_COMPARE(label->text(), caption);
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
        // Nothing around it clips it: the header bar is shorter than the panel.
        QCOMPARE(label->visibleRegion().boundingRect(), label->rect());
        QCOMPARE(panel->visibleRegion().boundingRect(), panel->rect());
        QVERIFY(panel->isQuitButtonShown());
        QVERIFY(!grabScreen(window.window(), QStringLiteral("task_area_kept_notice_fr")).isEmpty());

        // Closed, it leaves.
        QTest::mouseClick(panel->quitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window.tasks().isEmpty(), 5000);
        Strings::setLanguage(QStringLiteral("en"));
    }

    void withoutAWindowNoNoticeIsMade()
    {
        auto window = std::make_unique<TarvonelWindowController>();
        MainWindowSessionShell shell(window.get());
        window.reset();
        QVERIFY(!shell.makeTaskNotification());
        QVERIFY(shell.areAllTasksDone());
    }
};

QTEST_MAIN(TaskAreaTest)
#include "tst_TaskArea.moc"
