#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

struct _xmlNode;

// Inline-style texts, pixel values and the editors' font lists.
namespace HTMLutils {

// For a text, the integer at the start of the part before its first "p" (leading
// blanks skipped, an optional sign): "14px" 14, "1.5em" 1, "px" 0; 0 for anything
// else, numbers included. Saturates at the 32-bit limits.
int getNumericValueOfString(const QVariant& value);
// "14px".
QString valForInt(int value);
QString valForStringPx(const QString& value);

// The value (as written, leading spaces kept) of the first declaration whose name,
// spaces removed, equals the property name (both compared in upper case); a
// declaration whose value holds ":" is passed over. Nothing when none matches.
std::optional<QString> valueOfStyleTag(const QString& property, const QString& style);
// " name:value;" for each entry, in the map's order, without the first space.
QString getStringWithHTMLStyleElement(const QMap<QString, QString>& properties);
// The style without the declarations of the named properties (names compared with
// the declaration's spaces removed, case-sensitively) and without pieces shorter than
// two characters, followed by `add` when that has two characters or more. A ";" is put
// between the kept declarations and `add` when the style lacked its final one.
QString inside(const QString& style, const QStringList& excludeKindsOf, const QString& add);

// The font names and the font sizes (pixels) of the editors' menus.
QStringList fontsArray();
QList<int> sizesArray();

// Sets the element's attribute, replacing the value of an existing one.
void setAttributeWithName(const QString& name, const QString& value, _xmlNode* element);

// The last path component ("/a/b.png" gives "b.png"; trailing "/" ignored).
QString filenameFromPath(const QString& path);

} // namespace HTMLutils
