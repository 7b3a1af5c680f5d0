#pragma once

#include <QString>
#include <QtGlobal>

// Names for the threads the system creates itself (serial queues, worker threads),
// readable from the thread for log lines.
namespace ThreadName {

// Names the calling thread (also its system name, cut to 15 bytes).
void setCurrent(const QString& name);

// The calling thread's name: the one given by setCurrent, else the Qt thread's
// object name, else an empty text.
QString current();

// The system's number of the calling thread.
quint64 currentNumber();

} // namespace ThreadName
