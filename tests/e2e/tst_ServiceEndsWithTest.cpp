#include "ServiceProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Ended: no such process, or a dead one its new parent has not reaped yet.
bool ended(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2; // after "pid (name) "
    return state < line.size() && (line[state] == 'Z' || line[state] == 'X');
}

} // namespace

// Run only as the child of the test below: a test process that starts a service, tells
// its process id and waits to be killed.
TEST(DISABLED_ServiceHolder, StartsAServiceAndWaits)
{
    QTemporaryDir data;
    ServiceProcess service(data.path());
    ASSERT_TRUE(service.start());
    std::printf("service %lld\n", static_cast<long long>(service.processId()));
    std::fflush(stdout);
    std::this_thread::sleep_for(120s);
}

// A test process killed outright (a crash, a CTest timeout) leaves no service listening.
TEST(ServiceLifetime, TheServiceEndsWhenItsTestProcessIsKilled)
{
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=DISABLED_ServiceHolder.StartsAServiceAndWaits")});
    ASSERT_TRUE(holder.waitForStarted(ServiceProcess::WaitMs));
    QByteArray output;
    qint64 servicePid = 0;
    while (servicePid == 0 && holder.waitForReadyRead(ServiceProcess::WaitMs)) {
        output += holder.readAllStandardOutput();
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith("service "))
                servicePid = line.mid(8).trimmed().toLongLong();
        }
    }
    ASSERT_GT(servicePid, 0) << output.constData();
    ASSERT_EQ(::kill(pid_t(servicePid), 0), 0);

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(ServiceProcess::WaitMs));
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = ended(servicePid);
        if (!gone)
            std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(gone) << "service " << servicePid << " outlived its test process";
    if (!gone)
        ::kill(pid_t(servicePid), SIGKILL);
}
