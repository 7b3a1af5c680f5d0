#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class X509PublicKey;

// One public key taken from an X.509 certificate, for encrypting short texts that only
// the holder of the private key can read: one PKCS#1 v1.5 block per input, no
// splitting. A self-issued or expired certificate still gives its key.
class RSA
{
public:
    // None, with a log line, when the bytes are empty, not a certificate, or hold no
    // RSA key.
    static std::shared_ptr<RSA> withData(const QByteArray& certificateDer);
    ~RSA();

    int blockSize() const;
    // The encrypted block, or none (logged) when the input is longer than the block
    // size less 11 bytes.
    std::optional<QByteArray> encryptWithData(const QByteArray& data) const;
    std::optional<QByteArray> encryptWithString(const QString& text) const;
    std::optional<QString> encryptToString(const QString& text) const;

    // Standard Base64 with "=" padding and no line breaks.
    static QString base64forData(const QByteArray& data);

private:
    explicit RSA(std::unique_ptr<X509PublicKey> key);
    std::unique_ptr<X509PublicKey> m_key;
};
