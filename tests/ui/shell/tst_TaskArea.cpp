// Notices of the lower areas (long writes, campaign saves) reach the main window's task
// area through the session's shell, from any thread, and leave it when they end.
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "core/TaskNotification.h"
#include "ui/screen/Notification.h"
#include "ui/shell/MainWindowSessionShell.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QTest>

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
        std::atomic<bool> made = false;
        std::thread writer([&] {
            notice = shell.makeTaskNotification();
            notice->setName(QStringLiteral("Saving the campaign “Spring sale”"));
            notice->setKind(1);
            notice->didBegin();
            notice->didProgress(0.5f);
            made = true;
        });
        // The writer waits for the main thread at each step.
        QTRY_VERIFY(made.load());
        writer.join();
        QCOMPARE(window.tasks().size(), 1);
        QVERIFY(window.tasksView()->isVisible());
        QVERIFY(!shell.areAllTasksDone());
        QVERIFY(!grabScreen(window.window(), QStringLiteral("task_area_notice")).isEmpty());

        notice->didEndSuccessfully(true);
        QTRY_VERIFY_WITH_TIMEOUT(window.tasks().isEmpty(), 5000);
        QVERIFY(shell.areAllTasksDone());
        QVERIFY(window.tasksView()->isHidden());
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
