#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The text of an imported HTML page (a local file or a fetched page): the character
// set uchardet reports, else UTF-8, else Latin-1. Nothing (and `error`) when no text
// comes out, so that an import never stores an empty message. Any thread.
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

std::optional<QString> decode(const QByteArray& bytes, Error* error = nullptr);

} // namespace HtmlImportText
