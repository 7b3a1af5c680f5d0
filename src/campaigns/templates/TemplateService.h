#pragma once

#include "api/APIHttpClient.h"

#include <QUrl>
#include <QVariantMap>

// The requests of the template catalogue: the catalogue document, template archives
// and preview pictures, all on the catalogue's host.
//
// Each request carries the signed-in account's key, the interface language and the
// e-mail address and password of the service account for template requests (user
// defaults, with built-in defaults). Those credentials go only to the configured
// catalogue address, which must be https or http on this computer: an address on any
// other host (a catalogue may name any) is refused before anything is sent. They are
// never written to the log.
namespace TemplateService {

inline const QString CatalogueURLKey = QStringLiteral("QVTemplatesURL");
inline const QString EmailKey = QStringLiteral("QVTemplatesEmail");
inline const QString PasswordKey = QStringLiteral("QVTemplatesPassword");
inline const QString DefaultEmail = QStringLiteral("templates@tarvonel.example");
inline const QString DefaultPassword = QStringLiteral("Gx7pLm2qR");

// The setting, else the service address followed by "templates/catalogue".
QString catalogueURL();
// "account" (the account's key, or empty), "email", "lng", "password".
QVariantMap parameters(const QString& accountKey);

// What the callbacks receive: the answer's bytes, or a failure that names the HTTP
// status and nothing of the request's address.
using Success = std::function<void(const QByteArray& body)>;
using Failure = std::function<void(const Error& error)>;

// GET of an address of the catalogue's host with the parameters; the callbacks run on
// the main thread. An address elsewhere, or no usable catalogue address, fails at once.
// The answer is bounded as `answer` says (a JSON answer unless told otherwise), and
// written to its file when it names one.
void get(const QUrl& url, const QString& accountKey, Success success, Failure failure,
         NetworkQueue::Answer answer = {});

} // namespace TemplateService
