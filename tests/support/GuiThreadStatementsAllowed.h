#pragma once

#include "storage/QVDatabaseQueue.h"

// While it lives, the GUI thread may run statements: a fixture whose rows are written or
// read from inside an event (a timer the test set, a modal dialog's answer) does so on
// the test's thread. A fixture run by the test function itself needs none: only what the
// GUI thread runs while delivering an event is checked.
class GuiThreadStatementsAllowed
{
public:
    GuiThreadStatementsAllowed()
        : m_previous(QVDatabaseQueue::failsOnMainThreadStatements())
        , m_previousInEvents(QVDatabaseQueue::failsOnMainThreadStatementsInEvents())
    {
        QVDatabaseQueue::setFailsOnMainThreadStatements(false);
        QVDatabaseQueue::setFailsOnMainThreadStatementsInEvents(false);
    }
    ~GuiThreadStatementsAllowed()
    {
        QVDatabaseQueue::setFailsOnMainThreadStatements(m_previous);
        QVDatabaseQueue::setFailsOnMainThreadStatementsInEvents(m_previousInEvents);
    }
    GuiThreadStatementsAllowed(const GuiThreadStatementsAllowed&) = delete;
    GuiThreadStatementsAllowed& operator=(const GuiThreadStatementsAllowed&) = delete;

private:
    bool m_previous;
    bool m_previousInEvents;
};
