// The sanitizer set-up's checks: a fault of the service a test starts fails that test.
#include "ServiceProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString probe()
{
    return QStringLiteral(TARVONEL_FAULT_PROBE);
}

// Starts the probe with the fault, stops it: the end of a test that used the service.
void startAndStop(const char* fault, const QString& runReports)
{
    qputenv("TARVONEL_PROBE_FAULT", fault);
    // The run's report folder for this check is its own: the faults here are expected.
    qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":log_path=" + QFile::encodeName(runReports) + "/report");
    QTemporaryDir data;
    ServiceProcess service(data.path(), probe());
    if (!service.start())
        std::exit(3);
    service.stop();
}

} // namespace

TEST(ServiceReportsDeathTest, AFaultOfTheServiceFailsTheTestThatStartedIt)
{
    // Forked, so that the child writes into this run folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case
    {
        const char* fault;
        const char* shown; // in the failing test's output
    };
    const Case cases[] = {
        {"overflow", "runtime error: signed integer overflow"},
        {"heap", "ERROR: AddressSanitizer: heap-buffer-overflow"},
        {"leak", "ERROR: LeakSanitizer: detected memory leaks"},
    };
    for (const Case& c : cases) {
        QTemporaryDir runReports;
        EXPECT_DEATH(startAndStop(c.fault, runReports.path()), c.shown) << c.fault;
        // And the run's report folder lists it, for the run's summary.
        EXPECT_FALSE(QDir(runReports.path()).entryList({QStringLiteral("report.*")}, QDir::Files).isEmpty()) << c.fault;
    }
}

TEST(ServiceReports, AServiceWithoutFaultStopsQuietly)
{
    QTemporaryDir runReports;
    startAndStop("none", runReports.path());
    EXPECT_TRUE(QDir(runReports.path()).entryList({QStringLiteral("report.*")}, QDir::Files).isEmpty());
}
