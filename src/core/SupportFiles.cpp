#include "SupportFiles.h"

#include <mutex>

namespace SupportFiles {
namespace {

std::mutex mutex;
std::shared_future<void> current;

} // namespace

void setPreparation(std::shared_future<void> preparation)
{
    std::lock_guard lock(mutex);
    current = std::move(preparation);
}

void waitUntilPrepared()
{
    std::shared_future<void> preparation;
    {
        std::lock_guard lock(mutex);
        preparation = current;
    }
    if (preparation.valid())
        preparation.wait();
}

} // namespace SupportFiles
