#include "MultipartForm.h"

#include "server/RequestBody.h"

namespace MultipartForm {

namespace {

// The value of `key="…"` (or key=token) in a header value.
QByteArray parameter(const QByteArray& header, const QByteArray& key)
{
    for (QByteArray item : header.split(';')) {
        item = item.trimmed();
        if (!item.toLower().startsWith(key + '='))
            continue;
        QByteArray value = item.mid(key.size() + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

std::optional<QByteArray> boundaryOf(const QByteArray& contentType)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const QByteArray boundary = parameter(contentType, "boundary");
    if (boundary.isEmpty())
        return std::nullopt;
    return boundary;
}

std::optional<QList<Part>> parse(const RequestBody& body, const QByteArray& boundary)
{
    // A part's headers are a few short lines.
    static constexpr qint64 MaximumPartHeadBytes = 16 * 1024;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray nextDelimiter = "\r\n" + delimiter;
    QList<Part> parts;
    qint64 position = body.indexOf(delimiter, 0);
    if (position < 0)
        return std::nullopt;
    while (true) {
        position += delimiter.size();
        const QByteArray after = body.read(position, 2);
        if (after == "--")
            return parts; // the closing boundary
        if (after != "\r\n")
            return std::nullopt;
        position += 2;
        const QByteArray head = body.read(position, MaximumPartHeadBytes);
        const qsizetype headersEnd = head.indexOf("\r\n\r\n");
        if (headersEnd < 0)
            return std::nullopt;
        const qint64 contentStart = position + headersEnd + 4;
        const qint64 next = body.indexOf(nextDelimiter, contentStart);
        if (next < 0)
            return std::nullopt;
        Part part;
        for (const QByteArray& line : head.left(headersEnd).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = parameter(value, "name");
                part.fileName = parameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        part.offset = contentStart;
        part.size = next - contentStart;
        parts.append(part);
        position = next + 2;
    }
}

QByteArray content(const RequestBody& body, const Part& part)
{
    return body.read(part.offset, part.size);
}

bool sameContent(const RequestBody& body, const Part& a, const Part& b)
{
#if defined(TARVONEL_SMALL_FILE_PIECES)
    static constexpr qint64 BlockBytes = 41; // the fuzz build: parts compared across blocks
#else
    static constexpr qint64 BlockBytes = 1024 * 1024;
#endif
    if (a.size != b.size)
        return false;
    for (qint64 done = 0; done < a.size; done += BlockBytes) {
        const qint64 length = qMin(BlockBytes, a.size - done);
        if (body.read(a.offset + done, length) != body.read(b.offset + done, length))
            return false;
    }
    return true;
}

} // namespace MultipartForm
