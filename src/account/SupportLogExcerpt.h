#pragma once

#include <QByteArray>
#include <QString>

// The part of a log file sent with a support ticket: its most recent bytes, as one
// zlib stream (RFC 1950), read and compressed a block at a time.
namespace SupportLogExcerpt {

// How much of the end of a log a ticket carries.
constexpr qint64 DefaultMaximumBytes = 4 * 1024 * 1024;

struct Excerpt
{
    QByteArray compressed; // a zlib stream; that of no bytes when the file cannot be read
    qint64 fileSize = 0;
    qint64 sentBytes = 0; // the uncompressed size of the excerpt
};

// The last `maximumBytes` of the file; when that starts inside the file, from the
// first line that begins in it, so that no line or character is cut.
Excerpt compressedTail(const QString& path, qint64 maximumBytes = DefaultMaximumBytes);

} // namespace SupportLogExcerpt
