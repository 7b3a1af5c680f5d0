// Linked into every widget test: from the process's start, a statement the GUI thread
// runs (a database queue it waits for) while it delivers an event (a click, a timer, a
// queued continuation: what a screen does) ends the test at once, naming the file. The
// test's own fixture code, run outside of any event, sets up and reads its rows freely.
// A test whose screen still has such a call runs unchecked while
// TARVONEL_GUI_THREAD_STATEMENTS_UNCHECKED names it (its CMakeLists).
#include "storage/QVDatabaseQueue.h"

#include <QtGlobal>

namespace {

const bool g_guiThreadStatementsChecked = [] {
    const bool unchecked = !qEnvironmentVariableIsEmpty("TARVONEL_GUI_THREAD_STATEMENTS_UNCHECKED");
    QVDatabaseQueue::setFailsOnMainThreadStatementsInEvents(!unchecked);
    return !unchecked;
}();

} // namespace
