/*
 * Wraps a zlib gzip file handle, which the class holds as a plain pointer. open() must succeed
 * before anything can be written, and close() is where the final result is learned: the destructor
 * also closes, but drops the outcome.
 */
#include "GZIPOutputStream.h"

#include <QFile>

#include <zlib.h>

namespace {

gzFile handle(void* file)
{
    return static_cast<gzFile>(file);
}

} // namespace

GZIPOutputStream::GZIPOutputStream(QString path)
    : m_path(std::move(path))
{
}

GZIPOutputStream::~GZIPOutputStream()
{
    if (m_file)
        gzclose(handle(m_file));
}

bool GZIPOutputStream::open()
{
    if (m_file)
        return true;
    m_file = gzopen(QFile::encodeName(m_path).constData(), "wb");
    if (!m_file)
        return false;
    // Larger buffers: a recipients file is written in many small lines.
    gzbuffer(handle(m_file), 256 * 1024);
    return true;
}

bool GZIPOutputStream::write(const char* data, qsizetype size)
{
    if (!m_file)
        return false;
    if (size <= 0)
        return true;
    return gzwrite(handle(m_file), data, unsigned(size)) == int(size);
}

bool GZIPOutputStream::writeLine(const QByteArray& bytes)
{
    return write(bytes) && write(m_lineSeparator);
}

bool GZIPOutputStream::close()
{
    if (!m_file)
        return false;
    const int result = gzclose(handle(m_file));
    // gzclose releases the handle even when it reports an error, so it is cleared either way and
    // the destructor cannot close it twice.
    m_file = nullptr;
    return result == Z_OK;
}
