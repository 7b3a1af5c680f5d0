#include "APISession.h"

#include <mutex>

namespace APISession {
namespace {

std::mutex providerMutex;
Provider registeredProvider;

} // namespace

void setProvider(Provider provider)
{
    std::lock_guard lock(providerMutex);
    registeredProvider = std::move(provider);
}

APISessionFacts current()
{
    Provider provider;
    {
        std::lock_guard lock(providerMutex);
        provider = registeredProvider;
    }
    return provider ? provider() : APISessionFacts{};
}

} // namespace APISession
