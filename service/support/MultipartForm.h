#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// The parts of a multipart/form-data body (RFC 7578).
namespace MultipartForm {

struct Part
{
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray content;
};

// The boundary of a "multipart/form-data; boundary=…" content type (quoted or not);
// none for another type.
std::optional<QByteArray> boundaryOf(const QByteArray& contentType);
// The parts in order; none when the body is not well formed (no closing boundary,
// a part without headers).
std::optional<QList<Part>> parse(const QByteArray& body, const QByteArray& boundary);

} // namespace MultipartForm
