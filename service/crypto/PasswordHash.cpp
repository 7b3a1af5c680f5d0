/*
 * Hashes passwords with bcrypt and checks them by hashing the given password again under the
 * stored hash's own salt and cost. Making and checking share `cryptWith`, and an atomic counter
 * for the whole process records the checks.
 */
#include "PasswordHash.h"

#include <crypt.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <atomic>
#include <memory>

namespace PasswordHash {
namespace {

std::atomic<quint64> s_checksRun{0};

// `setting` is a fresh salt string or a whole stored hash, of which crypt reads only the prefix,
// cost and salt. A result starting with '*' is libxcrypt's mark of failure.
std::optional<QString> cryptWith(const QString& password, const QByteArray& setting)
{
    auto data = std::make_unique<crypt_data>();
    const char* result = crypt_rn(password.toUtf8().constData(), setting.constData(), data.get(), sizeof(crypt_data));
    std::optional<QString> hash;
    if (result && result[0] != '*')
        hash = QString::fromLatin1(result);
    // `result` points into this buffer, so it is copied out before the wipe.
    OPENSSL_cleanse(data.get(), sizeof(crypt_data));
    return hash;
}

} // namespace

std::optional<QString> make(const QString& password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // Null random bytes make libxcrypt draw the salt from the system.
    if (!crypt_gensalt_rn("$2b$", 10, nullptr, 0, setting, sizeof setting))
        return std::nullopt;
    return cryptWith(password, QByteArray(setting));
}

bool verify(const QString& password, const QString& hash)
{
    if (!hash.startsWith(u"$2a$") && !hash.startsWith(u"$2b$") && !hash.startsWith(u"$2y$"))
        return false;
    const QByteArray expected = hash.toLatin1();
    s_checksRun.fetch_add(1, std::memory_order_relaxed);
    const std::optional<QString> computed = cryptWith(password, expected);
    if (!computed)
        return false;
    const QByteArray actual = computed->toLatin1();
    // The sizes are compared first because `CRYPTO_memcmp` reads that many bytes from both.
    return actual.size() == expected.size() &&
           CRYPTO_memcmp(actual.constData(), expected.constData(), static_cast<size_t>(actual.size())) == 0;
}

quint64 checksRun()
{
    return s_checksRun.load(std::memory_order_relaxed);
}

const QString& dummyHash()
{
    static const QString hash = [] {
        QByteArray secret(32, Qt::Uninitialized);
        RAND_bytes(reinterpret_cast<unsigned char*>(secret.data()), static_cast<int>(secret.size()));
        return make(QString::fromLatin1(secret.toBase64())).value_or(QString());
    }();
    return hash;
}

} // namespace PasswordHash
