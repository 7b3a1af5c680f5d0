#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

struct Error;
struct evp_pkey_st;
struct x509_st;

// The public key of a DER-encoded X.509 certificate and its PKCS#1 v1.5 encryption.
// Kept apart from RSA so that the OpenSSL headers (which name a type RSA of their
// own) are included here only.
class X509PublicKey
{
public:
    enum class Failure
    {
        None,
        Certificate,
        Key
    };

    // None when the bytes are not a certificate or it holds no usable key. Neither
    // the validity period nor the issuer is looked at.
    static std::unique_ptr<X509PublicKey> fromDer(const QByteArray& der, Failure* failure);
    ~X509PublicKey();
    X509PublicKey(const X509PublicKey&) = delete;
    X509PublicKey& operator=(const X509PublicKey&) = delete;

    // The size in bytes of one encrypted block (256 for a 2048-bit key).
    int blockSize() const;
    // One block with random padding; none, with the library's error, when the input
    // does not fit one block (more than blockSize() − 11 bytes).
    std::optional<QByteArray> encrypt(const QByteArray& data, Error* error) const;

private:
    X509PublicKey(x509_st* certificate, evp_pkey_st* key)
        : m_certificate(certificate)
        , m_key(key)
    {
    }

    x509_st* m_certificate;
    evp_pkey_st* m_key;
};
