#pragma once

#include <QString>

#include <functional>

// What the lists need to know of the open session, supplied by the session when it
// opens (the lists sit below it): the signed-in account's display name, written as
// the author of new filters and forms. Empty without a provider.
namespace ListSessionFacts {

void setAccountDisplayNameProvider(std::function<QString()> provider);
QString accountDisplayName();

} // namespace ListSessionFacts
