// Notices of the lower areas (long writes, campaign saves) reach the main window's task
// area through the session's shell, from any thread, and leave it when they end.
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "core/TaskNotification.h"
#include "ui/screen/Notification.h"
#include "ui/screen/NotificationViews.h"
#include "ui/shell/MainWindowSessionShell.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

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
