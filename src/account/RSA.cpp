/*
 * Wraps the public key of a certificate: withData makes the object or answers none, and the
 * encrypting methods all end in encryptWithData, which logs a failure.
 */
#include "RSA.h"

#include "X509PublicKey.h"

#include "core/Error.h"
#include "core/Log.h"

RSA::RSA(std::unique_ptr<X509PublicKey> key)
    : m_key(std::move(key))
{
}

// Defined here because unique_ptr needs the full X509PublicKey to delete it.
RSA::~RSA() = default;

std::shared_ptr<RSA> RSA::withData(const QByteArray& certificateDer)
{
    if (certificateDer.isEmpty())
        return nullptr;
    X509PublicKey::Failure failure = X509PublicKey::Failure::None;
    std::unique_ptr<X509PublicKey> key = X509PublicKey::fromDer(certificateDer, &failure);
    if (failure == X509PublicKey::Failure::Certificate) {
        QV_LOG_ERROR("Can not read certificate from data");
        return nullptr;
    }
    if (!key) {
        QV_LOG_ERROR("Can not read the RSA public key of the certificate");
        return nullptr;
    }
    // make_shared can not reach the private constructor.
    return std::shared_ptr<RSA>(new RSA(std::move(key)));
}

int RSA::blockSize() const
{
    return m_key->blockSize();
}

std::optional<QByteArray> RSA::encryptWithData(const QByteArray& data) const
{
    Error error;
    std::optional<QByteArray> encrypted = m_key->encrypt(data, &error);
    if (!encrypted)
        QV_LOG_ERROR("%1", error);
    return encrypted;
}

std::optional<QByteArray> RSA::encryptWithString(const QString& text) const
{
    // The length limit counts UTF-8 bytes, not characters: a 2048-bit key has blocks of 256 bytes
    // and takes 245, and "é" uses two of them.
    return encryptWithData(text.toUtf8());
}

std::optional<QString> RSA::encryptToString(const QString& text) const
{
    const std::optional<QByteArray> encrypted = encryptWithString(text);
    return encrypted ? std::optional<QString>(base64forData(*encrypted)) : std::nullopt;
}

QString RSA::base64forData(const QByteArray& data)
{
    return QString::fromLatin1(data.toBase64());
}
