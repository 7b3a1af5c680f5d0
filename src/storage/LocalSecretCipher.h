#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Protection of secrets that local files must keep (database passwords of the import):
// AES-256-GCM with a fresh random nonce per value, under a random 32-byte key of the
// user's own, kept outside the data folder in the user's configuration folder and
// readable by the owner only. The key file is created on first use.
//
// A protected value is a text: "qvsecret:v1:" followed by the Base64 of nonce,
// ciphertext and tag, so that it fits the text fields of the existing file layouts.
namespace LocalSecretCipher {

// $XDG_CONFIG_HOME/Tarvonel/local-secrets.key
QString keyFilePath();

// Whether the text is a protected value (rather than a secret stored in the clear by
// an older version).
bool isProtected(const QString& stored);

// The protected form; nothing (logged) when no key can be had.
std::optional<QString> protect(const QString& plain);
// The secret; nothing (logged) for a text that is not a protected value, was made
// with another key, or was altered.
std::optional<QString> unprotect(const QString& stored);

// The same protection for whole files: nonce, ciphertext and tag as raw bytes. The
// purpose (authenticated, not stored) binds the bytes to their use: bytes sealed for
// one purpose do not open for another. Nothing (logged) on failure.
std::optional<QByteArray> seal(const QByteArray& plain, const QByteArray& purpose);
std::optional<QByteArray> open(const QByteArray& sealed, const QByteArray& purpose);

} // namespace LocalSecretCipher
