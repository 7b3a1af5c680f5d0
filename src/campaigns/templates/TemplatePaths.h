#pragma once

#include <QString>

// Paths built from names that come from outside (catalogue addresses, downloaded
// HTML, archive entries): each name is cut down to one plain file name and every
// resolved path is checked to stay inside its folder before anything is written or
// deleted there.
namespace TemplatePaths {

// The last component of a name or address ("a/b/c.png?x=1" gives "c.png"), with "/"
// and "\" both taken as separators and any query or fragment dropped; empty when
// nothing usable is left ("", ".", "..", control characters).
QString safeFileName(const QString& name);

// The folder followed by the name, when the name is one safe file name that stays
// inside; null otherwise.
QString fileInside(const QString& folder, const QString& name);

} // namespace TemplatePaths
