#pragma once

// The main of a benchmark program that runs real web pages: offscreen, the web engine
// without its sandbox (CI runs as root).
#include <QApplication>

#include <benchmark/benchmark.h>

inline int runOffscreenWebBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
