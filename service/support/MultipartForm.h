#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

class RequestBody;

// The parts of a multipart/form-data body (RFC 7578), found where they lie in the body:
// a part's content is read from the body when it is needed, never copied with the rest.
namespace MultipartForm {

struct Part
{
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    // Where the content lies in the body.
    qint64 offset = 0;
    qint64 size = 0;
};

// The boundary of a "multipart/form-data; boundary=…" content type (quoted or not);
// none for another type.
std::optional<QByteArray> boundaryOf(const QByteArray& contentType);
// The parts in order; none when the body is not well formed (no closing boundary,
// a part without headers).
std::optional<QList<Part>> parse(const RequestBody& body, const QByteArray& boundary);
// A part's content, whole.
QByteArray content(const RequestBody& body, const Part& part);
// Whether two parts of the body hold the same bytes; compared a block at a time.
bool sameContent(const RequestBody& body, const Part& a, const Part& b);

} // namespace MultipartForm
