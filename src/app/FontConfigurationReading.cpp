#include "FontConfigurationReading.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigurationReading::FontConfigurationReading()
{
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Without a thread the first text reads the configuration, as it would anyway.
    }
}

FontConfigurationReading::~FontConfigurationReading()
{
    wait();
}

void FontConfigurationReading::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
