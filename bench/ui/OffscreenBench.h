#pragma once

// The main of a benchmark program that shows widgets: offscreen unless told otherwise.
// With TARVONEL_BENCH_EVENT_LOG set, the GUI thread's events are timed and the slowest
// listed at the end (see GuiEventLog.h).
#include "GuiEventLog.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

inline int runOffscreenBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QApplication> application;
    if (qEnvironmentVariableIsSet("TARVONEL_BENCH_EVENT_LOG"))
        application = std::make_unique<GuiEventLogApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Each iteration scrolls the view down one page (back to the top after the last) and
// repaints what shows.
inline void scrollOnePagePerIteration(benchmark::State& state, QAbstractScrollArea& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + bar->pageStep();
        if (next > bar->maximum())
            next = 0;
        bar->setValue(next);
        view.viewport()->repaint();
    }
}
