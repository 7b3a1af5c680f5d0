#pragma once

#include "storage/QVDatabaseQueue.h"

// While it lives, a statement the GUI thread runs (a database queue it waits for) ends
// the test at once, naming the file: what a screen does must go through the queues with
// a continuation. The fixtures set up and check rows outside of it.
class GuiThreadStatementsFail
{
public:
    GuiThreadStatementsFail()
        : m_previous(QVDatabaseQueue::failsOnMainThreadStatements())
    {
        QVDatabaseQueue::setFailsOnMainThreadStatements(true);
    }
    ~GuiThreadStatementsFail() { QVDatabaseQueue::setFailsOnMainThreadStatements(m_previous); }
    GuiThreadStatementsFail(const GuiThreadStatementsFail&) = delete;
    GuiThreadStatementsFail& operator=(const GuiThreadStatementsFail&) = delete;

private:
    bool m_previous;
};
