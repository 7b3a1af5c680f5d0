/*
 * Encrypts and decrypts byte arrays with AES-256-CBC, and reads and writes whole files that way.
 * For files, a key is derived from two settings as text, turned back into 32 bytes, and handed to
 * one routine that runs the cipher in either direction. Failures travel up as an empty optional,
 * which the file functions log. What is on disk can be read only while the settings, the iteration
 * count, the text form of the key and the IV stay as they were at writing.
 */
#include "DataAES256.h"

#include "AtomicFile.h"
#include "Log.h"
#include "UserDefaults.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <climits>
#include <memory>

namespace DataAES256 {
namespace {

constexpr int KeyLength = 32;
constexpr int BlockLength = 16;
constexpr int KeyIterations = 8;

// Key bytes are wiped when they go out of scope.
template <typename Buffer> struct Wiped
{
    Buffer bytes{};
    ~Wiped() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// The key text of a derived key: each byte as the character of that code (Latin-1
// above 0x7F), zero bytes left out.
QString keyTextFromBytes(const std::array<unsigned char, KeyLength>& bytes)
{
    // A byte above 0x7F takes two bytes in UTF-8: 0xE9 becomes C3 A9. The text of 32 derived bytes
    // can therefore be longer than the key, and keyBytesFromText cuts it.
    QString text;
    for (const unsigned char byte : bytes) {
        if (byte != 0)
            text.append(QChar(byte));
    }
    return text;
}

std::optional<QString> localFileKey()
{
    const QByteArray password =
        UserDefaults::value(QStringLiteral("LocalFilePassword"), QStringLiteral("h1d3w4ll")).toString().toUtf8();
    const QByteArray salt =
        UserDefaults::value(QStringLiteral("LocalFileSalt"), QStringLiteral("P@wd\u00A4f@x5")).toString().toUtf8();
    Wiped<std::array<unsigned char, KeyLength>> derived;
    if (PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          KeyIterations, EVP_sha256(), KeyLength, derived.bytes.data()) != 1)
        return std::nullopt;
    return keyTextFromBytes(derived.bytes);
}

// The key text's UTF-8 bytes, whole characters only, at most 32 bytes, zero-padded.
void keyBytesFromText(const QString& key, std::array<unsigned char, KeyLength>& out)
{
    out.fill(0);
    std::size_t used = 0;
    for (const char32_t codePoint : key.toUcs4()) {
        const QByteArray utf8 = QString::fromUcs4(&codePoint, 1).toUtf8();
        // With 31 bytes used, a two-byte character does not fit: the loop ends and the last byte
        // stays zero.
        if (used + static_cast<std::size_t>(utf8.size()) > out.size())
            break;
        for (const char byte : utf8)
            out[used++] = static_cast<unsigned char>(byte);
    }
}

std::optional<QByteArray> crypt(const QByteArray& input, const QString& key, bool encrypt)
{
    // OpenSSL takes these lengths as int, and the output buffer is one block longer than the
    // input.
    if (input.size() > INT_MAX - BlockLength)
        return std::nullopt;
    Wiped<std::array<unsigned char, KeyLength>> keyBytes;
    keyBytesFromText(key, keyBytes.bytes);
    // The IV is not part of the output, so both directions must start from the same one.
    const std::array<unsigned char, BlockLength> iv{};

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, keyBytes.bytes.data(), iv.data(),
                                      encrypt ? 1 : 0) != 1)
        return std::nullopt;

    // Padding is on by default and adds 1 to 16 bytes when encrypting: 20 bytes become 32, 16
    // become 32, and an empty input becomes 16.
    QByteArray output(input.size() + BlockLength, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int finalWritten = 0;
    // Decryption fails here when the input is empty, is not a whole number of blocks or ends in
    // invalid padding.
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        // A failed decryption may already have left plain text in the buffer.
        OPENSSL_cleanse(output.data(), static_cast<size_t>(output.size()));
        return std::nullopt;
    }
    output.truncate(written + finalWritten);
    return output;
}

} // namespace

std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& plain, const QString& key)
{
    return crypt(plain, key, true);
}

std::optional<QByteArray> AES256DecryptWithKey(const QByteArray& encrypted, const QString& key)
{
    return crypt(encrypted, key, false);
}

std::optional<QByteArray> cryptData(const QByteArray& plain)
{
    // The key is derived on each call, so a changed setting counts from the next one.
    const std::optional<QString> key = localFileKey();
    return key ? AES256EncryptWithKey(plain, *key) : std::nullopt;
}

std::optional<QByteArray> decryptData(const QByteArray& encrypted)
{
    const std::optional<QString> key = localFileKey();
    return key ? AES256DecryptWithKey(encrypted, *key) : std::nullopt;
}

bool writeEncryptedFile(const QString& path, const QByteArray& plain, Error* error)
{
    // Encrypting comes first, so a failure there leaves the file at `path` untouched.
    const std::optional<QByteArray> encrypted = cryptData(plain);
    if (!encrypted) {
        if (error)
            *error = Error::withDescription(ErrorDomain, EncryptionFailed, QStringLiteral("encryption failed"));
        QV_LOG_ERROR("Cannot encrypt file %1", path);
        return false;
    }
    QString reason;
    if (!AtomicFile::write(path, *encrypted, &reason)) {
        if (error)
            *error = Error::withDescription(ErrorDomain, WriteFailed, reason);
        QV_LOG_ERROR("Cannot write encrypted file %1: %2", path, reason);
        return false;
    }
    return true;
}

std::optional<QByteArray> readEncryptedFile(const QString& path)
{
    QFile file(path);
    // A missing file gives the same empty answer as an unreadable one, but without a warning.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        QV_LOG_WARN("Cannot read encrypted file %1: %2", path, file.errorString());
        return std::nullopt;
    }
    std::optional<QByteArray> plain = decryptData(file.readAll());
    if (!plain)
        QV_LOG_WARN("Cannot decrypt file %1", path);
    return plain;
}

} // namespace DataAES256
