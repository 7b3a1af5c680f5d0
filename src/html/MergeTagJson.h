#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// JSON reading and writing shared by the merge-tag objects.
namespace MergeTagJson {

// Compact JSON (no white space) of the object, as text.
QString compact(const QJsonObject& object);
// "[[" + compact JSON of {key: inner} + "]]".
QString tagText(const QString& key, const QJsonObject& inner);

// The object a JSON text holds (read as UTF-8), or nothing when the text is not a
// JSON object.
std::optional<QJsonObject> parseObject(const QString& text);

// A text value, also accepting a number (written in its shortest form); nothing for
// a missing, null or other value.
std::optional<QString> text(const QJsonValue& value);
// The integer value of a number, of a boolean or of the leading integer of a text,
// saturated to the 32-bit range; nothing for a missing or null value.
std::optional<int> integer(const QJsonValue& value);

} // namespace MergeTagJson
