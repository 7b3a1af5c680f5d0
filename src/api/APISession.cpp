/*
 * Keeps one registered provider and asks it on every call to current(); without a provider the
 * facts are empty.
 */
#include "APISession.h"

#include "core/Registration.h"

namespace APISession {
namespace {

Registration<Provider> registeredProvider;

} // namespace

void setProvider(Provider provider)
{
    registeredProvider.set(std::move(provider));
}

APISessionFacts current()
{
    const Provider provider = registeredProvider.get();
    return provider ? provider() : APISessionFacts{};
}

} // namespace APISession
