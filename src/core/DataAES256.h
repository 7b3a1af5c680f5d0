#pragma once

#include "Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Encryption of local files: AES-256-CBC with PKCS#7 padding and an all-zero
// initialisation vector, the ciphertext alone (no header, vector, salt or checksum).
//
// The local-file key is derived at each call from the user-defaults keys
// "LocalFilePassword" and "LocalFileSalt" (PBKDF2-HMAC-SHA256, 8 iterations); their
// defaults are the values existing files were written with. Nothing here logs
// contents or keys.
namespace DataAES256 {

// Encrypted or decrypted with the local-file key; nothing on any failure (for
// decryption: wrong key, damaged data, a length that is not a multiple of 16).
std::optional<QByteArray> cryptData(const QByteArray& plain);
std::optional<QByteArray> decryptData(const QByteArray& encrypted);
inline std::optional<QByteArray> encryptData(const QByteArray& plain)
{
    return cryptData(plain);
}

// Encrypted or decrypted with `key` as key text: its UTF-8 form, cut to at most 32
// bytes on a character boundary and zero-padded to 32, is the AES key.
std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& plain, const QString& key);
std::optional<QByteArray> AES256DecryptWithKey(const QByteArray& encrypted, const QString& key);

// Why writeEncryptedFile failed; the description never carries the content.
inline const QString ErrorDomain = QStringLiteral("DataAES256");
enum ErrorCode
{
    EncryptionFailed = 1,
    WriteFailed = 2
};

// Writes the encrypted bytes atomically, readable by the owner only (0600).
bool writeEncryptedFile(const QString& path, const QByteArray& plain, Error* error = nullptr);
// The decrypted content; nothing when the file is missing, unreadable or not
// encrypted with the local-file key.
std::optional<QByteArray> readEncryptedFile(const QString& path);

} // namespace DataAES256
