#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Protects the content of the stored sign-in files: AES-256-GCM with a random nonce
// under a key of the computer's user, kept outside the data folder (in the user's
// configuration folder, readable by the owner only) and made at the first use.
// A sealed text is: one version byte (1), the 12-byte nonce, the ciphertext, the
// 16-byte tag.
namespace StoreFileCipher {

// <configuration folder>/Tarvonel/signin.key
QString keyPath();

std::optional<QByteArray> seal(const QByteArray& plain, Error* error);
// None when the bytes were not sealed with this user's key or were changed since.
std::optional<QByteArray> open(const QByteArray& sealed, Error* error);
bool isSealed(const QByteArray& bytes);

} // namespace StoreFileCipher
