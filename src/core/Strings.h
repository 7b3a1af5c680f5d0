#pragma once

#include <QString>

// The interface strings table: one file per language, "<language>.strings", with one
// `"key" = "text";` line per entry (UTF-8; \" \\ \n and \t escapes; lines starting with
// "//" are comments). The tables are built into the program; a "resources/strings"
// folder beside the program, when present, is read instead.
namespace Strings {

// The text of the key in the language in use; the key itself when the table has none.
QString text(const QString& key);
// The same in a given language ("en", "fr").
QString text(const QString& key, const QString& language);

// The language in use: chosen once, at the first lookup, from the first entry of the
// user-defaults key "AppleLanguages" ("en" or "fr"), else from the system locale.
QString language();
// The language the user defaults ask for now (a change takes effect at the next start).
QString preferredLanguage();
// Uses another language from now on (tests, and start-up code that already knows it).
void setLanguage(const QString& language);

} // namespace Strings
