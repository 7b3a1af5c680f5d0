#pragma once

#include <QString>

// Web-address operations on texts, beside the other text operations.
namespace StringAdditions {

// True when the text starts with "http://", "https://", "ftp://", "ftps://" or
// "sftp://" (case-sensitive).
bool isURLFormat(const QString& text);
// Not empty, and accepted by Functions::validateURL.
bool isValidURLFormat(const QString& text);
// The text when isURLFormat holds, otherwise "http://" followed by it (so "mailto:"
// addresses are prefixed too).
QString stringByAppendingHttpProtocolIfNotExists(const QString& text);
// Every http or https address that is not already an attribute value (="...) wrapped
// as <a href="address" class="linkified">address</a>.
QString stringByLinkifyingURLs(const QString& text);

} // namespace StringAdditions
