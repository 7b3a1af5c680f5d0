#pragma once

#include "PhotoLibraryElement.h"

#include <QUrl>

#include <functional>

class APIHttpClient;

// The photo library's requests: the tree through the session's main API client, and the
// address a photo is loaded from.
namespace PhotoLibraryNetwork {

using Success = std::function<void(const std::shared_ptr<PhotoLibraryElements>& elements)>;
using Failure = std::function<void(const Error& error)>;

// "images/images/library/?lang=<lang>", the language percent-encoded as a query value.
QString rootPath(const QString& language);

// Asks for the tree in the interface language. Exactly one callback is called, once,
// on the main thread: a failed request, an error status or an answer that does not map
// ends in the failure (logged "[LIBRARY] Error : ...").
void callRoot(const APIHttpClient& client, Success success, Failure failure);

// The user default naming the address that stands in for the account's image domain
// (the local service); unset, photos load from the image domain itself.
inline const QString ImageDomainURLKey = QStringLiteral("QVImageDomainURL");

// Where the element's photo is loaded from: its thumbnail address on the image domain,
// or the same path below the stand-in address when QVImageDomainURL is set (https, or
// http on this computer; any other is refused and ignored, logged).
QUrl photoURL(const PhotoLibraryElement& element, const QString& imageDomain);

} // namespace PhotoLibraryNetwork
