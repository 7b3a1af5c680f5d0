#pragma once

#include <thread>

// Reads the system's font configuration (tens of configuration files, a few
// milliseconds) on a thread of its own from construction, while the application starts:
// the first window's first text would otherwise read it on the GUI thread. The reading
// is the font library's process-wide one, which the application's font database then
// finds done. A thread of its own rather than the pool's: it ends before the first
// window. wait() (or the destructor) returns once the reading is done.
class FontConfigurationReading
{
public:
    FontConfigurationReading();
    ~FontConfigurationReading();
    FontConfigurationReading(const FontConfigurationReading&) = delete;
    FontConfigurationReading& operator=(const FontConfigurationReading&) = delete;

    void wait();

private:
    std::thread m_thread;
};
