#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The encodings shared by ".metadata" and ".local" files: one MessagePack array of
// field values, as Base64 text.
//
// Values are QVariants: null (an invalid QVariant) for nil; bool; integers (64-bit,
// shortest form); floating numbers (64-bit); QString as str; QByteArray as bin;
// QVariantList (or QStringList) as array; QVariantMap (or QVariantHash) as a map with
// text keys and MetadataCodec::IntKeyMap as a map with integer keys. Anything else
// (dates included) cannot be stored and fails the packing.
namespace MetadataCodec {

using IntKeyMap = QMap<qint64, QVariant>;

// Nesting deeper than this is refused both ways: a damaged or hostile file must not
// exhaust the stack.
constexpr int kMaxDepth = 64;

// The errors of the packing and unpacking.
inline const QString ErrorDomain = QStringLiteral("MetadataCodec");
enum ErrorCode
{
    CannotStore = 1,
    NotAnArray = 2
};

// The MessagePack bytes of one array of values; nothing (and `error`, CannotStore)
// when a value cannot be stored.
std::optional<QByteArray> packArray(const QVariantList& entries, Error* error = nullptr);

// The values of the one array the bytes hold. Nothing (and `error`, NotAnArray) when
// the bytes are not MessagePack or do not hold an array. Bytes after the array are ignored.
// Maps come back as QVariantMap when every key is a text (or the map is empty), as
// IntKeyMap when every key is an integer, and otherwise as QVariantMap with keys in
// their text form.
std::optional<QVariantList> unpackArray(const QByteArray& bytes, Error* error = nullptr);

// Standard Base64 (RFC 4648, "+" and "/", "=" padding, no line breaks).
QByteArray encodeBase64(const QByteArray& bytes);

enum class Base64Reading
{
    // Metadata files: ASCII characters outside the alphabet (line breaks, "=") are
    // skipped, so padding is optional; a non-ASCII byte fails the decoding.
    Lenient,
    // Local files: every character outside the alphabet is skipped and decoding ends
    // at the first "="; a last group of fewer than four characters counts only when
    // "=" padding closes it.
    StopAtPadding,
};
std::optional<QByteArray> decodeBase64(const QByteArray& text, Base64Reading mode);

// Whether the bytes are valid UTF-8.
bool isValidUtf8(const QByteArray& bytes);

} // namespace MetadataCodec
