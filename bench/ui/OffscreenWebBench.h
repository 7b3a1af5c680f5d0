#pragma once

// The main of a benchmark program that runs real web pages: offscreen, the web engine
// without its sandbox (CI runs as root).
#include "OffscreenBench.h"

inline int runOffscreenWebBenchmarks(int argc, char** argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return runOffscreenBenchmarks(argc, argv);
}
