#include "FontConfigurationReading.h"

#include <fontconfig/fontconfig.h>

#include <pthread.h>
#include <sched.h>

#include <system_error>

namespace {

// A new thread starts on its parent's processor, and the scheduler lets it share that one
// with the GUI thread for many milliseconds while another stays idle: the reading goes
// to the other processors the process may use, when there are any.
void keepOffTheCurrentProcessor(std::thread& thread)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int current = sched_getcpu();
    if (current < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(current, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

} // namespace

FontConfigurationReading::FontConfigurationReading()
{
    try {
        m_thread = std::thread([] { FcInit(); });
        keepOffTheCurrentProcessor(m_thread);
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
