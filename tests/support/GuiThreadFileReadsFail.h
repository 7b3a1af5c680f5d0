#pragma once

#include "core/GuiThreadFileReads.h"

// While it lives, a metadata file the GUI thread reads (or a folder of them it walks)
// ends the test at once, naming the file: a screen reads them on a worker. The fixtures
// set up and check their files outside of it.
class GuiThreadFileReadsFail
{
public:
    GuiThreadFileReadsFail()
        : m_previous(GuiThreadFileReads::fails())
    {
        GuiThreadFileReads::setFails(true);
    }
    ~GuiThreadFileReadsFail() { GuiThreadFileReads::setFails(m_previous); }
    GuiThreadFileReadsFail(const GuiThreadFileReadsFail&) = delete;
    GuiThreadFileReadsFail& operator=(const GuiThreadFileReadsFail&) = delete;

private:
    bool m_previous;
};
