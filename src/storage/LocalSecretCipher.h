#pragma once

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

} // namespace LocalSecretCipher
