#include "SupportLogExcerpt.h"

#include <QFile>

#include <zlib.h>

namespace SupportLogExcerpt {

namespace {

constexpr qint64 BlockSize = 64 * 1024;

class Deflater
{
public:
    Deflater() { m_ok = deflateInit(&m_stream, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~Deflater() { deflateEnd(&m_stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool add(const QByteArray& bytes, bool last)
    {
        if (!m_ok)
            return false;
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        m_stream.avail_in = uInt(bytes.size());
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        char buffer[BlockSize];
        int status = Z_OK;
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(buffer);
            m_stream.avail_out = sizeof buffer;
            status = deflate(&m_stream, flush);
            if (status == Z_STREAM_ERROR)
                return m_ok = false;
            m_output.append(buffer, qsizetype(sizeof buffer - m_stream.avail_out));
        } while (m_stream.avail_out == 0 || (last && status != Z_STREAM_END));
        return true;
    }
    const QByteArray& output() const { return m_output; }

private:
    z_stream m_stream{};
    bool m_ok = false;
    QByteArray m_output;
};

} // namespace

Excerpt compressedTail(const QString& path, qint64 maximumBytes)
{
    Excerpt excerpt;
    Deflater deflater;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        excerpt.fileSize = file.size();
        const qint64 start = excerpt.fileSize - maximumBytes;
        if (start > 0 && file.seek(start - 1)) {
            char before = 0;
            if (file.getChar(&before) && before != '\n')
                file.readLine(); // the rest of a line that began before the excerpt
        }
        // A log still being written may grow meanwhile: read no more than asked.
        while (!file.atEnd() && excerpt.sentBytes < maximumBytes) {
            const QByteArray block = file.read(qMin(BlockSize, maximumBytes - excerpt.sentBytes));
            if (block.isEmpty())
                break;
            excerpt.sentBytes += block.size();
            deflater.add(block, false);
        }
    }
    deflater.add(QByteArray(), true);
    excerpt.compressed = deflater.output();
    return excerpt;
}

} // namespace SupportLogExcerpt
