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
        static const QRegularExpression sampleHeading(QStringLiteral("^at (\\d+) ms:$"),
                                                      QRegularExpression::MultilineOption);
        QList<int> sampledAt;
        for (auto heading = sampleHeading.globalMatch(report.stack); heading.hasNext();)
            sampledAt.append(heading.next().captured(1).toInt());
        QVERIFY2(sampledAt.size() >= leastSamples, qPrintable(report.stack));
        QVERIFY(sampledAt.size() <= StallWatchdog::MaxSamples);
        QVERIFY(sampledAt.first() >= StallWatchdog::StackLimitMs);
        QVERIFY(std::is_sorted(sampledAt.cbegin(), sampledAt.cend()));
        // Each sample is the sleeping thread's own stack.
        QVERIFY2(report.stack.count(QStringLiteral("nanosleep")) >= sampledAt.size(), qPrintable(report.stack));

        // Told once: the next report starts afresh.
        const StallWatchdog::Report next = watchdog.takeReport();
        QVERIFY(next.stack.isEmpty());
        QVERIFY(next.longestMs < stallMs);
    }
};

QTEST_GUILESS_MAIN(StallWatchdogTest)
#include "tst_StallWatchdog.moc"
