#include "X509PublicKey.h"

#include "core/Error.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace {

Error openSSLError()
{
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return Error::withDescription(QStringLiteral("OpenSSLErrorDomain"), static_cast<int>(ERR_GET_REASON(code)),
                                  QString::fromLatin1(text));
}

} // namespace

std::unique_ptr<X509PublicKey> X509PublicKey::fromDer(const QByteArray& der, Failure* failure)
{
    *failure = Failure::None;
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    X509* certificate = d2i_X509(nullptr, &bytes, der.size());
    if (!certificate) {
        ERR_clear_error();
        *failure = Failure::Certificate;
        return nullptr;
    }
    EVP_PKEY* key = X509_get_pubkey(certificate);
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        X509_free(certificate);
        ERR_clear_error();
        *failure = Failure::Key;
        return nullptr;
    }
    return std::unique_ptr<X509PublicKey>(new X509PublicKey(certificate, key));
}

X509PublicKey::~X509PublicKey()
{
    EVP_PKEY_free(m_key);
    X509_free(m_certificate);
}

int X509PublicKey::blockSize() const
{
    return EVP_PKEY_get_size(m_key);
}

std::optional<QByteArray> X509PublicKey::encrypt(const QByteArray& data, Error* error) const
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(m_key, nullptr),
                                                                        &EVP_PKEY_CTX_free);
    QByteArray out(blockSize(), Qt::Uninitialized);
    size_t length = static_cast<size_t>(out.size());
    if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<size_t>(data.size())) <= 0) {
        if (error)
            *error = openSSLError();
        return std::nullopt;
    }
    out.truncate(static_cast<qsizetype>(length));
    return out;
}
