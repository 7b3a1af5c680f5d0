/*
 * Makes and checks bcrypt hashes. Both paths end in one helper around crypt_rn: hashing gives it a
 * fresh setting, checking gives it the stored hash, whose leading part carries the variant, cost
 * and salt.
 */
#include "BCrypt.h"

#include <crypt.h>
#include <openssl/crypto.h>

#include <memory>

namespace BCrypt {
namespace {

std::optional<QString> cryptWith(const QString& password, const QByteArray& setting)
{
    // On the heap, because crypt_data takes tens of kilobytes.
    auto data = std::make_unique<crypt_data>();
    const QByteArray utf8 = password.toUtf8();
    const char* result = crypt_rn(utf8.constData(), setting.constData(), data.get(), sizeof(crypt_data));
    std::optional<QString> hash;
    // A failure comes back as null or as a text starting with '*', which no bcrypt hash does.
    if (result && result[0] != '*')
        hash = QString::fromLatin1(result);
    // The result points into this buffer, so the hash has to be copied out before the wipe.
    OPENSSL_cleanse(data.get(), sizeof(crypt_data));
    return hash;
}

bool isBcrypt(const QString& hash)
{
    return hash.startsWith(u"$2a$") || hash.startsWith(u"$2b$") || hash.startsWith(u"$2y$");
}

} // namespace

std::optional<QString> hashPassword(const QString& password, int cost)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2b$", static_cast<unsigned long>(cost), nullptr, 0, setting, sizeof setting))
        return std::nullopt;
    return cryptWith(password, QByteArray(setting));
}

bool verifyPassword(const QString& password, const QString& hash)
{
    if (!isBcrypt(hash))
        return false;
    const QByteArray expected = hash.toLatin1();
    const std::optional<QString> computed = cryptWith(password, expected);
    if (!computed)
        return false;
    const QByteArray actual = computed->toLatin1();
    return actual.size() == expected.size() &&
           CRYPTO_memcmp(actual.constData(), expected.constData(), static_cast<size_t>(actual.size())) == 0;
}

} // namespace BCrypt
