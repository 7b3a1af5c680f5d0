#pragma once

#include <QString>

// The top-level domains delegated in the world's root zone, as the public suffix list
// names them: the system's copy when one is installed (Debian's "publicsuffix", kept
// current by the distribution), else the one built into libpsl. Never a list of our own.
namespace TopLevelDomains {

// Whether the label (lower case; an internationalised one in Unicode or in its "xn--"
// form) is a delegated top-level domain. The reserved names that never receive mail
// ("example", "test", "invalid", "localhost", "local"…) are none.
bool isDelegated(const QString& label);

// The top-level label of a domain: the text after its last dot, or the whole domain.
QString topLevelLabel(const QString& domain);

} // namespace TopLevelDomains
