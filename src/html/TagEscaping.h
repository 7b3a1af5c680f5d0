#pragma once

#include <QString>

// The escaped forms of a stored tag text for HTML attribute values, and their reading.
namespace TagEscaping {

// Double quotes become "¤", apostrophes "|§|" and "&" "&amp;", in that order.
QString attributeForm(const QString& stored);
// Double quotes become "¤"; apostrophes and "&" stay (system tags).
QString quotesOnlyForm(const QString& stored);
// Double quotes become "\¤", then the apostrophe and "&" replacements of the
// attribute form (link addresses inside the builder's document).
QString editionForm(const QString& stored);

// Undoes the quote and apostrophe replacements of the attribute form ("&amp;" is the
// HTML reader's to undo).
QString restoreQuotes(const QString& escaped);

} // namespace TagEscaping
