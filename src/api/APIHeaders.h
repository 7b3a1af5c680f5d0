#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The default headers of the API clients.
namespace APIHeaders {

// The user-defaults key of the API credential sent with HTTP Basic authorization (as
// both user name and password). Never logged.
inline const QString CredentialKey = QStringLiteral("QVApiCredential");
QString apiCredential();

// "Basic " and the Base64 of "<credential>:<credential>".
QByteArray authorization();
// The user's preferred languages, each "<language>;q=<quality>" with the quality
// 1 − 0.1 × its position, up to the one of quality 0.5, joined by ", ".
QByteArray acceptLanguage(const QStringList& languages);
// "<application>/<version> (<system version>)", in plain ASCII.
QByteArray userAgent();

// The system's preferred languages, most preferred first ("fr-FR", "fr", "en").
QStringList preferredLanguages();

} // namespace APIHeaders
