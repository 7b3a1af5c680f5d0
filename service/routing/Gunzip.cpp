#include "Gunzip.h"

#include <zlib.h>

namespace Gunzip {
namespace {

Input wholeStream(const QByteArray& stream)
{
    return [stream, given = false]() mutable {
        const bool first = !given;
        given = true;
        return first ? stream : QByteArray();
    };
}

// Inflates into blocks handed to `onBlock` (false stops with Refused).
Outcome inflateBlocks(const Input& input, qint64 maximumBytes,
                      const std::function<bool(const char*, qsizetype)>& onBlock)
{
    z_stream z{};
    // 16 + window bits: a gzip header and trailer, checked.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return Outcome::NotGzip;
    QByteArray compressed;
    bool inputEnded = false;
    auto refill = [&] {
        if (z.avail_in > 0 || inputEnded)
            return;
        compressed = input();
        inputEnded = compressed.isEmpty();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
        z.avail_in = static_cast<uInt>(compressed.size());
    };
    static constexpr qsizetype BlockBytes = 256 * 1024;
    QByteArray block(BlockBytes, Qt::Uninitialized);
    qint64 total = 0;
    int result = Z_OK;
    Outcome outcome = Outcome::Whole;
    while (result == Z_OK || (result == Z_BUF_ERROR && !inputEnded)) {
        refill();
        z.next_out = reinterpret_cast<Bytef*>(block.data());
        z.avail_out = static_cast<uInt>(BlockBytes);
        result = ::inflate(&z, Z_NO_FLUSH);
        const qsizetype produced = BlockBytes - qsizetype(z.avail_out);
        total += produced;
        if (total > maximumBytes) {
            outcome = Outcome::TooLarge;
            break;
        }
        if (produced > 0 && !onBlock(block.constData(), produced)) {
            outcome = Outcome::Refused;
            break;
        }
    }
    inflateEnd(&z);
    // Whole when the stream ended with the input: not early, nothing after it.
    if (outcome == Outcome::Whole && result == Z_STREAM_END)
        refill();
    if (outcome == Outcome::Whole && (result != Z_STREAM_END || z.avail_in != 0 || !inputEnded))
        outcome = Outcome::NotGzip;
    return outcome;
}

} // namespace

Outcome inflate(const QByteArray& stream, qint64 maximumBytes, QByteArray* out)
{
    out->clear();
    const Outcome outcome = inflateBlocks(wholeStream(stream), maximumBytes, [out](const char* data, qsizetype size) {
        out->append(data, size);
        return true;
    });
    if (outcome != Outcome::Whole)
        out->clear();
    return outcome;
}

Outcome forEachLine(const QByteArray& stream, qint64 maximumBytes, qsizetype maximumLineBytes,
                    const std::function<bool(const QByteArray&)>& onLine)
{
    return forEachLine(wholeStream(stream), maximumBytes, maximumLineBytes, onLine);
}

Outcome forEachLine(const Input& input, qint64 maximumBytes, qsizetype maximumLineBytes,
                    const std::function<bool(const QByteArray&)>& onLine)
{
    QByteArray pending;
    // Where the search for the pending line's end goes on: the bytes before it hold none.
    qsizetype searched = 0;
    bool lineTooLong = false;
    Outcome outcome = inflateBlocks(input, maximumBytes, [&](const char* data, qsizetype size) {
        pending.append(data, size);
        qsizetype start = 0;
        for (qsizetype end = pending.indexOf('\n', searched); end >= 0; end = pending.indexOf('\n', start)) {
            if (end - start > maximumLineBytes) {
                lineTooLong = true;
                return false;
            }
            if (!onLine(QByteArray::fromRawData(pending.constData() + start, end - start)))
                return false;
            start = end + 1;
        }
        pending.remove(0, start);
        searched = pending.size();
        if (pending.size() > maximumLineBytes) {
            lineTooLong = true;
            return false;
        }
        return true;
    });
    if (lineTooLong)
        return Outcome::LineTooLong;
    if (outcome == Outcome::Whole && !pending.isEmpty() && !onLine(pending))
        outcome = Outcome::Refused;
    return outcome;
}

} // namespace Gunzip
