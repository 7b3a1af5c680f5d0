/*
 * Packs and unpacks gzip data in memory with zlib, each call using a stream of its own. Packing
 * takes one pass into a buffer sized beforehand; unpacking collects its output in chunks, since
 * the final size is not known.
 */
#include "Gzip.h"

#include <zlib.h>

#include <climits>

namespace Gzip {
namespace {

// windowBits 15 with 16 added: a gzip header and trailer instead of zlib's.
constexpr int GzipWindowBits = 15 + 16;

} // namespace

QByteArray compress(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // An upper bound for this stream's settings, hence asked after deflateInit2; it lets a single
    // deflate with Z_FINISH reach the end.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.truncate(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

std::optional<QByteArray> decompress(const QByteArray& data)
{
    z_stream stream{};
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    QByteArray out;
    char buffer[16384];
    int result = Z_OK;
    // Input that stops early ends the loop too: inflate can make no progress and returns
    // Z_BUF_ERROR.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
    }
    // Bytes after the trailer, such as a second gzip member, make the whole input fail. Packed
    // empty data passes and gives an empty array, distinct from nullopt.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole ? std::optional<QByteArray>(out) : std::nullopt;
}

} // namespace Gzip
