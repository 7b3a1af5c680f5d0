#pragma once

#include <QString>

// What is logged when the application crashes: "CRASH: <what>" then
// "Stack Trace: <frames>", at error level, written before the process goes on.
//
// install() sets a terminate handler (an exception nobody caught, or any other call
// of std::terminate) and handlers of the fatal signals (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT). The signal handlers only use async-signal-safe calls: they write
// both lines with write(2) to the standard error and to the log file that was current
// at installation, then let the signal end the process as it would have.
namespace CrashHandler {

// Install once logging is set up: the log file's path is taken then.
void install();
// The current call stack, one frame a line.
QString stackTrace();
// Logs the two lines for a caught exception (or any other description).
void logCrash(const QString& what);

} // namespace CrashHandler
