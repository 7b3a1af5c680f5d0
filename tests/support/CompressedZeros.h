#pragma once

#include <QByteArray>

#include <zlib.h>

#include <algorithm>

// A zlib stream (RFC 1950), or with `gzip` a gzip stream (RFC 1952), of `size` zero
// bytes: about a thousandth of the size, so a small upload that inflates to a great
// deal. Link ZLIB::ZLIB to use it.
inline QByteArray compressedZeros(qint64 size, bool gzip = false)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray out;
    char block[64 * 1024];
    qint64 left = size;
    for (;;) {
        const bool last = left <= zeros.size();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        z.avail_in = static_cast<uInt>(std::min<qint64>(left, zeros.size()));
        do {
            z.next_out = reinterpret_cast<Bytef*>(block);
            z.avail_out = sizeof block;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(block, qsizetype(sizeof block) - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
        if (last)
            break;
        left -= zeros.size();
    }
    deflateEnd(&z);
    return out;
}
