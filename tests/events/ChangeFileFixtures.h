#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <zlib.h>

// Compressed change files for the tests and the benchmark.
namespace ChangeFileFixtures {

// windowBits 15: a zlib stream; 15 + 16: a gzip stream. Z_NO_COMPRESSION as the level
// stores the data as it is, in a stream as large.
inline QByteArray deflated(const QByteArray& data, int windowBits, int level = Z_DEFAULT_COMPRESSION)
{
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))) + 64, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

inline QByteArray gzipped(const QByteArray& data)
{
    return deflated(data, 15 + 16);
}

inline QByteArray zlibbed(const QByteArray& data)
{
    return deflated(data, 15);
}

// Writes a change file into the folder; its path.
inline QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace ChangeFileFixtures
