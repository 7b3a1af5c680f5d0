#include "StoreFileCipher.h"

#include "core/FilePath.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <mutex>

#include <unistd.h>

namespace StoreFileCipher {
namespace {

constexpr char Version = 1;
constexpr int KeyLength = 32;
constexpr int NonceLength = 12;
constexpr int TagLength = 16;
const QString ErrorDomain = QStringLiteral("StoreFileCipher");

Error failure(int code, const QString& description)
{
    return Error::withDescription(ErrorDomain, code, description);
}

std::optional<QByteArray> readKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray key = file.read(KeyLength + 1);
    if (key.size() != KeyLength)
        return std::nullopt;
    // A key others could read would open every stored sign-in of the user.
    if (FilePath::restrictToOwner(path))
        QV_LOG_WARN("[STORE] KEY FILE %1 WAS READABLE BY OTHERS: RESTRICTED TO ITS OWNER", path);
    return key;
}

// The key, made at the first use. A new key is written to a private temporary file
// and linked into place only when no key is there yet, so that two processes making
// it at once end up with the same one.
std::optional<QByteArray> userKey(Error* error)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const QString path = keyPath();
    if (std::optional<QByteArray> key = readKey(path))
        return key;

    const QString folder = QFileInfo(path).absolutePath();
    if (!FilePath::makePath(folder)) {
        *error = failure(1, QStringLiteral("cannot create the key folder %1").arg(folder));
        return std::nullopt;
    }
    QByteArray key(KeyLength, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), KeyLength) != 1) {
        *error = failure(2, QStringLiteral("no random bytes for the key"));
        return std::nullopt;
    }
    const QString temporary = path + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(temporary); // left by an earlier run that stopped half-way
    QFile file(temporary);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::NewOnly,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(key) == KeyLength && file.flush();
    file.close();
    // Fails harmlessly when another process put its key in place first.
    if (written)
        ::link(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
    QFile::remove(temporary);
    OPENSSL_cleanse(key.data(), static_cast<size_t>(key.size()));
    if (std::optional<QByteArray> stored = readKey(path))
        return stored;
    *error = failure(3, QStringLiteral("cannot write the key file %1").arg(path));
    return std::nullopt;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

} // namespace

QString keyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvonel/signin.key");
}

bool isSealed(const QByteArray& bytes)
{
    return bytes.size() >= 1 + NonceLength + TagLength && bytes.at(0) == Version;
}

std::optional<QByteArray> seal(const QByteArray& plain, Error* error)
{
    Error local;
    Error& reason = error ? *error : local;
    std::optional<QByteArray> key = userKey(&reason);
    if (!key)
        return std::nullopt;

    QByteArray out(1 + NonceLength + plain.size() + TagLength, Qt::Uninitialized);
    out[0] = Version;
    auto* nonce = reinterpret_cast<unsigned char*>(out.data() + 1);
    auto* cipherText = nonce + NonceLength;
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    const bool ok =
        RAND_bytes(nonce, NonceLength) == 1 && context &&
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(key->constData()), nonce) == 1 &&
        EVP_EncryptUpdate(context.get(), cipherText, &length, reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), cipherText + length, &length) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagLength, cipherText + plain.size()) == 1;
    OPENSSL_cleanse(key->data(), static_cast<size_t>(key->size()));
    if (!ok) {
        reason = failure(4, QStringLiteral("encryption failed"));
        return std::nullopt;
    }
    return out;
}

std::optional<QByteArray> open(const QByteArray& sealed, Error* error)
{
    Error local;
    Error& reason = error ? *error : local;
    if (!isSealed(sealed)) {
        reason = failure(5, QStringLiteral("not a sealed sign-in record"));
        return std::nullopt;
    }
    std::optional<QByteArray> key = userKey(&reason);
    if (!key)
        return std::nullopt;

    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData() + 1);
    const auto* cipherText = nonce + NonceLength;
    const int cipherLength = static_cast<int>(sealed.size()) - 1 - NonceLength - TagLength;
    QByteArray tag = sealed.right(TagLength);
    QByteArray plain(cipherLength, Qt::Uninitialized);
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    const bool ok =
        context &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(key->constData()), nonce) == 1 &&
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, cipherText,
                          cipherLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagLength, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &length) == 1;
    OPENSSL_cleanse(key->data(), static_cast<size_t>(key->size()));
    if (!ok) {
        OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
        reason = failure(6, QStringLiteral("the sign-in record was not sealed with this user's key, or was changed"));
        return std::nullopt;
    }
    return plain;
}

} // namespace StoreFileCipher
