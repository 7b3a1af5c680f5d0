#pragma once

#include <QString>

// Tests of the domain names typed in the sending-domain settings.
namespace StringDomain {

// One label: ASCII letters, digits and "-", at least two characters, no dot.
bool validateDomainName(const QString& text);
// Dot-terminated labels of letters, digits and "-", then a last label of letters and
// digits only ("mail.example.com").
bool validateDomainField(const QString& text);

} // namespace StringDomain
