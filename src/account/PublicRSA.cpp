/*
 * Keeps one RSA key made from the certificate in the settings and encrypts texts or bytes with it
 * into Base64.
 */
#include "PublicRSA.h"

#include "RSA.h"

#include "core/UserDefaults.h"

#include <mutex>

namespace PublicRSA {

std::shared_ptr<RSA> instance()
{
    static std::mutex mutex;
    static std::optional<QString> madeFrom;
    static std::shared_ptr<RSA> shared;

    // Remade only when the setting changes, so a broken certificate is logged once.
    const QString certificate = UserDefaults::value(CertificateKey).toString().trimmed();
    std::lock_guard lock(mutex);
    // madeFrom starts empty, which differs even from an empty text, so the first call always gets
    // in.
    if (madeFrom != certificate) {
        madeFrom = certificate;
        shared = RSA::withData(QByteArray::fromBase64(certificate.toLatin1()));
    }
    // The caller shares ownership, so its key lives on if another thread replaces this one.
    return shared;
}

std::optional<QString> encryptRSAWithData(const QByteArray& data)
{
    const std::shared_ptr<RSA> rsa = instance();
    if (!rsa)
        return std::nullopt;
    const std::optional<QByteArray> encrypted = rsa->encryptWithData(data);
    return encrypted ? std::optional<QString>(RSA::base64forData(*encrypted)) : std::nullopt;
}

std::optional<QString> encryptRSAWithString(const QString& text)
{
    return encryptRSAWithData(text.toUtf8());
}

} // namespace PublicRSA
