#include "ListSessionFacts.h"

#include <mutex>

namespace {

std::mutex& providerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<QString()>& provider()
{
    static std::function<QString()> instance;
    return instance;
}

} // namespace

namespace ListSessionFacts {

void setAccountDisplayNameProvider(std::function<QString()> newProvider)
{
    std::lock_guard lock(providerMutex());
    provider() = std::move(newProvider);
}

QString accountDisplayName()
{
    std::function<QString()> current;
    {
        std::lock_guard lock(providerMutex());
        current = provider();
    }
    return current ? current() : QString();
}

} // namespace ListSessionFacts
