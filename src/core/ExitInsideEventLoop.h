#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The process may be ended from inside the application's event loop: Qt's X11 plugin
// calls exit() as soon as it finds its connection broken (a logout, an X server gone).
// main() then never returns and the static objects go while the save threads still write
// into them. Armed while the loop runs, this runs first at such an exit, on the thread
// that called it, before any static object goes (the destructors of that thread's own
// objects run before those of the static ones): it waits for the waits registered here,
// given the time left of one bound (the owned pools' stop, the settings' and the log's
// writes among them), and ends the process there, so that no static object goes under a
// thread still at work.
namespace ExitInsideEventLoop {

// The event loop runs from arm() (on the thread that runs it) to disarm().
void arm();
void disarm();
bool isArmed();

// How long the waits, in all, may hold such an end.
void setBound(std::chrono::milliseconds bound);

// A wait of that end, told `what` it waits for in the log: the saves' waits first, in
// registration order, then the stops of the threads that may still run them, then what
// lands the records of the run (the settings, the log). The wait goes when the answer goes.
enum class Stage
{
    Saves,
    Threads,
    Last
};
using Wait = std::function<void(QDeadlineTimer deadline)>;
std::shared_ptr<void> addWait(const QString& what, Wait wait, Stage stage = Stage::Saves);

// What such an end does, without ending the process (tests): the waits, stage by stage.
// Runs once.
void endWork();

} // namespace ExitInsideEventLoop
