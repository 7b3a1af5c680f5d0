#pragma once

#include <QByteArray>

#include <functional>

// gzip streams (RFC 1952) inflated a block at a time, so that a large upload is read
// without holding it whole once inflated.
namespace Gunzip {

enum class Outcome
{
    Whole,
    NotGzip,
    TooLarge,
    Refused,
    LineTooLong
};

// Gives the compressed stream a block at a time; an empty block ends it.
using Input = std::function<QByteArray()>;

// The whole inflated content, refused above `maximumBytes`.
Outcome inflate(const QByteArray& stream, qint64 maximumBytes, QByteArray* out);
// Each line (without its "\n"; a last line without one counts too) handed to `onLine`,
// which answers false to stop (Refused). Refused above `maximumBytes` inflated, and as
// soon as a line passes `maximumLineBytes` (LineTooLong): a line is never held whole
// beyond that.
Outcome forEachLine(const Input& input, qint64 maximumBytes, qsizetype maximumLineBytes,
                    const std::function<bool(const QByteArray&)>& onLine);
Outcome forEachLine(const QByteArray& stream, qint64 maximumBytes, qsizetype maximumLineBytes,
                    const std::function<bool(const QByteArray&)>& onLine);

} // namespace Gunzip
