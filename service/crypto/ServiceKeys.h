#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

struct evp_pkey_st;

// The service's RSA key pair (2048 bits) and its self-signed certificate, kept in the
// data folder: "service-key.pem" (owner-only) and "service-certificate.der". Made at
// the first start; the application is configured with the certificate (its Base64 is
// what --print-certificate writes).
class ServiceKeys
{
public:
    static std::unique_ptr<ServiceKeys> loadOrCreate(const QString& folder, QString* error);
    // A fresh key pair that is not stored anywhere.
    static std::unique_ptr<ServiceKeys> generate(QString* error);
    ~ServiceKeys();
    ServiceKeys(const ServiceKeys&) = delete;
    ServiceKeys& operator=(const ServiceKeys&) = delete;

    const QByteArray& certificateDer() const { return m_certificate; }
    // Another certificate of the same key, with the given validity.
    QByteArray makeCertificate(const QDateTime& notBefore, const QDateTime& notAfter) const;

    // The plain bytes of one PKCS#1 v1.5 block encrypted with the public key; none for
    // anything else.
    std::optional<QByteArray> decrypt(const QByteArray& block) const;

private:
    explicit ServiceKeys(evp_pkey_st* key);
    evp_pkey_st* m_key;
    QByteArray m_certificate;
};
