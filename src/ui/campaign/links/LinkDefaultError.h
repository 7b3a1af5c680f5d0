#pragma once

#include "core/Error.h"

// The campaign took the link choice, but keeping it as the account's default (and not
// asking again) was refused: the popin says so and stays, for another try or to leave
// the default alone.
namespace LinkDefaultError {

inline const QString Domain = QStringLiteral("link-default");

inline Error notKept()
{
    return Error(Domain, 1);
}

inline bool isNotKept(const Error& error)
{
    return error.domain == Domain;
}

} // namespace LinkDefaultError
