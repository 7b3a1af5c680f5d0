#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class RSA;

// The service's public key, used for the credentials. Its certificate is the setting
// "QVCredentialsCertificate" (the Base64 of the DER bytes, as the service prints it).
namespace PublicRSA {

inline const QString CertificateKey = QStringLiteral("QVCredentialsCertificate");

// The key of the certificate now set, made once per certificate text and kept; none
// when no usable certificate is set. Safe to call from several threads.
std::shared_ptr<RSA> instance();

// The Base64 of the encrypted text or bytes; none when there is no key or the input
// does not fit one block.
std::optional<QString> encryptRSAWithString(const QString& text);
std::optional<QString> encryptRSAWithData(const QByteArray& data);

} // namespace PublicRSA
