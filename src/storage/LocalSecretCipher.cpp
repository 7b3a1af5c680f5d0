/*
 * Turns secrets into sealed bytes and back. protect() and unprotect() are the text layer: they put
 * the prefix, Base64 and a fixed purpose around seal() and open(). Those two get their key from
 * key(), which keeps the last key read in g_cachedKey and compares the file's identity before
 * using it again. Only seal() lets a missing key file be created. A failure comes back as an empty
 * optional.
 */
#include "LocalSecretCipher.h"

#include "core/AtomicFile.h"
#include "core/FilePath.h"
#include "core/Log.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LocalSecretCipher {
namespace {

// Stored values carry this prefix, so after a change here isProtected() would no longer recognise
// them.
const QLatin1String kPrefix("qvsecret:v1:");
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Binds the ciphertexts to their use: a value made for something else does not open.
const QByteArray kAssociatedData("Tarvonel local secret v1");

// Guards g_cachedKey and keeps two threads from creating the key at once; the link in createKey()
// settles the same race between processes.
std::mutex g_keyMutex;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<QByteArray> readKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QV_LOG_ERROR("[SECRET] CANNOT READ KEY FILE %1: %2", path, file.errorString());
        return std::nullopt;
    }
    // One byte more than a key is asked for, so that a longer file shows: it gives 33 bytes, a
    // short one fewer than 32, and both are refused. A damaged file is not replaced by a new key,
    // with which older values would not open.
    const QByteArray key = file.read(kKeySize + 1);
    if (key.size() != kKeySize) {
        QV_LOG_ERROR("[SECRET] KEY FILE %1 IS DAMAGED", path);
        return std::nullopt;
    }
    if (FilePath::restrictToOwner(path))
        QV_LOG_WARN("[SECRET] KEY FILE %1 WAS READABLE BY OTHERS: RESTRICTED TO ITS OWNER", path);
    return key;
}

// Writes a fresh key beside the final name and links it into place: the link fails
// when another process created the key first, and that key is then the one used.
bool createKey(const QString& path)
{
    if (!FilePath::makePath(QFileInfo(path).absolutePath())) {
        QV_LOG_ERROR("[SECRET] CANNOT CREATE THE FOLDER OF %1", path);
        return false;
    }
    unsigned char key[kKeySize];
    if (RAND_bytes(key, kKeySize) != 1) {
        QV_LOG_ERROR("[SECRET] NO RANDOM BYTES FOR A KEY");
        return false;
    }
    QByteArray temporary = AtomicFile::temporaryTemplate(path);
    const int fd = ::mkstemp(temporary.data()); // created 0600
    if (fd < 0) {
        QV_LOG_ERROR("[SECRET] CANNOT CREATE %1: %2", path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Flushed before the file gets its final name, so that another process does not find a partly
    // written key there.
    bool written = ::write(fd, key, kKeySize) == kKeySize && ::fsync(fd) == 0;
    ::close(fd);
    OPENSSL_cleanse(key, kKeySize);
    // EEXIST counts as success: key() reads the file under its final name afterwards, so both
    // processes work with the same key. The unlink that follows takes away just the extra name.
    if (written && ::link(temporary.constData(), QFile::encodeName(path).constData()) != 0 && errno != EEXIST)
        written = false;
    ::unlink(temporary.constData());
    if (!written)
        QV_LOG_ERROR("[SECRET] CANNOT WRITE KEY FILE %1", path);
    return written;
}

// The key last read, with the identity of its file then: a key is read again only when
// its file was replaced, rewritten or had its mode changed (which also changes ctime).
struct CachedKey
{
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    QByteArray key;

    bool matches(const QString& keyPath, const struct stat& info) const
    {
        // An empty key stands for an empty cache, so a default CachedKey matches no file.
        return !key.isEmpty() && path == keyPath && device == info.st_dev && inode == info.st_ino &&
               changed.tv_sec == info.st_ctim.tv_sec && changed.tv_nsec == info.st_ctim.tv_nsec;
    }
};

CachedKey g_cachedKey;

// With createWhenMissing false, a missing file gives nothing: a new key could not open values
// sealed earlier. A key just created is read back from its file and not kept from createKey(),
// since another process may have put its own there first.
std::optional<QByteArray> key(bool createWhenMissing)
{
    std::lock_guard lock(g_keyMutex);
    const QString path = keyFilePath();
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {};
    if (::stat(native.constData(), &info) == 0) {
        if (g_cachedKey.matches(path, info))
            return g_cachedKey.key;
    } else if (!createWhenMissing || !createKey(path)) {
        g_cachedKey = {};
        return std::nullopt;
    }
    std::optional<QByteArray> read = readKey(path);
    // Read after any restriction of its mode, so that the next use finds it unchanged.
    if (read && ::stat(native.constData(), &info) == 0)
        g_cachedKey = {path, info.st_dev, info.st_ino, info.st_ctim, *read};
    else
        g_cachedKey = {};
    return read;
}

const unsigned char* bytes(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

} // namespace

QString keyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvonel/local-secrets.key");
}

bool isProtected(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

// GCM adds no padding, so 5 bytes of plain text give 12 + 5 + 16 = 33 sealed bytes.
std::optional<QByteArray> seal(const QByteArray& plain, const QByteArray& purpose)
{
    const std::optional<QByteArray> k = key(true);
    if (!k)
        return std::nullopt;
    // Drawn anew for each value: GCM loses its protection when a nonce is used twice under one
    // key.
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1)
        return std::nullopt;

    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray cipher(plain.size() + kTagSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    int length = 0;
    int finalLength = 0;
    // The order matters: the cipher is chosen, then the nonce length is set, and only then are key
    // and nonce given. The purpose goes in with a null output, which makes it authenticated data;
    // the update for the plain text then overwrites length. The tag can be fetched only after the
    // final step.
    const bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
                    EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(*k), bytes(nonce)) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes(purpose), int(purpose.size())) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), out, &length, bytes(plain), int(plain.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx.get(), out + length, &finalLength) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out + length + finalLength) == 1;
    if (!ok) {
        QV_LOG_ERROR("[SECRET] ENCRYPTION FAILED");
        return std::nullopt;
    }
    cipher.truncate(length + finalLength + kTagSize);
    return nonce + cipher;
}

std::optional<QByteArray> open(const QByteArray& sealed, const QByteArray& purpose)
{
    // The least a sealed value can have is 28 bytes: nonce and tag around an empty ciphertext.
    if (sealed.size() < kNonceSize + kTagSize) {
        QV_LOG_WARN("[SECRET] DAMAGED PROTECTED VALUE");
        return std::nullopt;
    }
    const std::optional<QByteArray> k = key(false);
    if (!k) {
        QV_LOG_WARN("[SECRET] NO KEY TO OPEN A PROTECTED VALUE");
        return std::nullopt;
    }
    const QByteArray nonce = sealed.left(kNonceSize);
    const QByteArray cipher = sealed.mid(kNonceSize, sealed.size() - kNonceSize - kTagSize);
    QByteArray tag = sealed.right(kTagSize);

    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // The extra byte keeps the buffer from being empty when there is no ciphertext; truncate()
    // drops it below.
    QByteArray plain(cipher.size() + 1, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int length = 0;
    int finalLength = 0;
    // EVP_DecryptFinal_ex() checks the tag, so the bytes in plain are unverified until it succeeds
    // and must not be used before. A wrong key, another purpose and altered bytes all fail there
    // alike.
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
                    EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(*k), bytes(nonce)) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes(purpose), int(purpose.size())) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), out, &length, bytes(cipher), int(cipher.size())) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
                    EVP_DecryptFinal_ex(ctx.get(), out + length, &finalLength) == 1;
    if (!ok) {
        QV_LOG_WARN("[SECRET] A PROTECTED VALUE DOES NOT OPEN WITH THIS USER'S KEY");
        return std::nullopt;
    }
    plain.truncate(length + finalLength);
    return plain;
}

// A 5-byte secret is sealed into 33 bytes, which make 44 Base64 characters; with the 12 of the
// prefix the stored text has 56.
std::optional<QString> protect(const QString& plain)
{
    const std::optional<QByteArray> sealed = seal(plain.toUtf8(), kAssociatedData);
    if (!sealed)
        return std::nullopt;
    return kPrefix + QString::fromLatin1(sealed->toBase64());
}

// A text without the prefix gives nothing, so a caller that may hold secrets in the clear has to
// ask isProtected() first.
std::optional<QString> unprotect(const QString& stored)
{
    if (!isProtected(stored))
        return std::nullopt;
    // Decoding stops at a bad character instead of skipping it, so a damaged text is refused here,
    // before the key is needed.
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        QV_LOG_WARN("[SECRET] DAMAGED PROTECTED VALUE");
        return std::nullopt;
    }
    const std::optional<QByteArray> plain = open(decoded.decoded, kAssociatedData);
    return plain ? std::optional<QString>(QString::fromUtf8(*plain)) : std::nullopt;
}

} // namespace LocalSecretCipher
