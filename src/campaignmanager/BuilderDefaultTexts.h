#pragma once

#include <QString>

// The texts a new module or structure of the builder shows until the person writes
// their own, in the interface language. A builder resource names each by a placeholder,
// "KLVR_TXT_<Name>", whose text is the strings table's "BuilderDefault_<Name>", escaped
// for HTML. The texts go into the message when the module or structure is placed: a
// stored message keeps the language it was written in.
namespace BuilderDefaultTexts {

// Every placeholder of the markup replaced, in the language in use.
QString localized(const QString& html);
// The same in a given language ("en", "fr").
QString localized(const QString& html, const QString& language);

} // namespace BuilderDefaultTexts
