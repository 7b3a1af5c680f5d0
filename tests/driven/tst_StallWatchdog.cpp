// The watchdog behind the walks' stall checks: a stall a person notices is told with
// where the window's thread stood, sampled again while it lasts.
#include "StallWatchdog.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <thread>

class StallWatchdogTest : public QObject
{
    Q_OBJECT

    // The thread stands still (sleeping, woken by each sample's signal) for that long.
    static void standStill(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Each sample's heading: how long the stall had lasted.
    static const QRegularExpression& sampleHeading()
    {
        static const QRegularExpression heading(QStringLiteral("^at (\\d+) ms:$"), QRegularExpression::MultilineOption);
        return heading;
    }

private slots:
    void aStallIsToldWithWhereTheThreadStood_data()
    {
        QTest::addColumn<int>("stallMs");
        QTest::addColumn<int>("leastSamples");
        // Shorter than a second, long enough for a person to see the window hitch.
        QTest::newRow("a hitch") << 500 << 1;
        // Its first stack may not be its cause: more are taken while it lasts.
        QTest::newRow("a freeze") << 1500 << 3;
    }
    void aStallIsToldWithWhereTheThreadStood()
    {
        QFETCH(int, stallMs);
        QFETCH(int, leastSamples);
        StallWatchdog watchdog;
        watchdog.start();
        QTest::qWait(50);
        watchdog.takeReport();

        standStill(stallMs);
        const StallWatchdog::Report report = watchdog.takeReport();
        QVERIFY2(report.longestMs >= stallMs - 20, qPrintable(QString::number(report.longestMs)));
        QList<int> sampledAt;
        for (auto heading = sampleHeading().globalMatch(report.stack); heading.hasNext();)
            sampledAt.append(heading.next().captured(1).toInt());
        QVERIFY2(sampledAt.size() >= leastSamples, qPrintable(report.stack));
        QVERIFY(sampledAt.size() <= StallWatchdog::MaxSamples);
        QVERIFY(sampledAt.first() >= StallWatchdog::StackLimitMs);
        QVERIFY(std::is_sorted(sampledAt.cbegin(), sampledAt.cend()));
        // Each sample is the sleeping thread's own stack.
        QVERIFY2(report.stack.count(QStringLiteral("nanosleep")) >= sampledAt.size(), qPrintable(report.stack));

        // Told once: the next report, after a turn of the event loop, starts afresh.
        QTest::qWait(50);
        const StallWatchdog::Report next = watchdog.takeReport();
        QVERIFY(next.stack.isEmpty());
        QVERIFY(next.longestMs < stallMs);
    }

    // The driver's own work (a picture of the window, a search for a spot under the
    // mouse) is told apart: the stall before it still counts, its own time does not.
    void theDriversOwnWorkIsNoStall()
    {
        StallWatchdog watchdog;
        watchdog.start();
        QTest::qWait(50);
        watchdog.takeReport();

        standStill(300);
        watchdog.beginDriverWork();
        standStill(900);
        watchdog.endDriverWork();
        const StallWatchdog::Report report = watchdog.takeReport();
        QVERIFY2(report.longestMs >= 280 && report.longestMs < 900, qPrintable(QString::number(report.longestMs)));
        // Sampled before the driver's work only.
        for (auto heading = sampleHeading().globalMatch(report.stack); heading.hasNext();)
            QVERIFY2(heading.next().captured(1).toInt() < 400, qPrintable(report.stack));
    }
};

QTEST_GUILESS_MAIN(StallWatchdogTest)
#include "tst_StallWatchdog.moc"
