#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The text of an imported HTML page (a local file or a fetched page), in the character
// set the page declares, as a browser reads it: a byte order mark first, then the
// charset of the HTTP answer, then a <meta charset> or <meta http-equiv="Content-Type">
// near the top of the page, then the encoding of an XML declaration that starts it,
// each name read through the browsers' label table (gb2312 as GBK, iso-8859-9 as
// windows-1254…). Only a page that declares none (or one unknown here, or one its bytes
// do not follow) is judged as every file is (core/CharsetJudgement), else read as UTF-8,
// else windows-1252. The text's own declarations then name UTF-8, the set it is stored
// in. Nothing (and `error`) when no text comes out, so that an import never stores an
// empty message. Any thread.
namespace HtmlImportText {

inline const QString ErrorDomain = QStringLiteral("HtmlImport");
enum ErrorCode
{
    Undecodable = 1,
    Unreadable = 2,
    TooLarge = 3,
    Network = 4,
    RefusedRedirect = 5,
    TimedOut = 6
};

// `headerCharset`: the charset parameter of the answer's Content-Type, if any.
std::optional<QString> decode(const QByteArray& bytes, const QByteArray& headerCharset, Error* error = nullptr);
std::optional<QString> decode(const QByteArray& bytes, Error* error = nullptr);

// The charset parameter of a Content-Type value ("text/html; charset=ISO-8859-15"),
// without quotes; empty when it has none.
QByteArray charsetOfContentType(const QByteArray& contentType);
// The character set the page itself declares in its first bytes (a <meta> element);
// empty when it declares none.
QByteArray charsetOfMeta(const QByteArray& bytes);
// The encoding of the XML declaration the page starts with (<?xml version="1.0"
// encoding="ISO-8859-2"?>); empty when it has none.
QByteArray charsetOfXmlDeclaration(const QByteArray& bytes);

} // namespace HtmlImportText
