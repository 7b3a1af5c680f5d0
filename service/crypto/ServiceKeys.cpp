/*
 * Holds the service's RSA key and a self-signed certificate for it, and decrypts single blocks
 * with the private half. `loadOrCreate` reads both from the folder, or makes and stores them when
 * the key file can't be opened. The constructor takes ownership of the key and signs a certificate
 * at once, which a stored one then replaces. Failed OpenSSL calls leave entries in a queue of the
 * thread, which the error paths here empty.
 */
#include "ServiceKeys.h"

#include "core/AtomicFile.h"
#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace {

const QString KeyFile = QStringLiteral("service-key.pem");
const QString CertificateFile = QStringLiteral("service-certificate.der");

// Reports the oldest entry of the queue and drops the rest, which would otherwise turn up in the
// message of a later, unrelated failure.
QString openSSLError()
{
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    return QString::fromLatin1(text);
}

// Owner only, and whole or not at all: a key cut by a full disk would stop every later start.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QString why;
    if (!AtomicFile::write(path, bytes, &why)) {
        *error = QStringLiteral("cannot write %1").arg(why);
        return false;
    }
    return true;
}

QByteArray privateKeyPem(EVP_PKEY* key)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the bytes are copied into the array before
    // the BIO is freed on return.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(length));
}

// The caller owns the returned key. The BIO reads `pem` in place without copying it, so the array
// must live until the parsing is done.
EVP_PKEY* readPrivateKey(const QByteArray& pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())),
                                                  &BIO_free);
    return bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
}

} // namespace

ServiceKeys::ServiceKeys(EVP_PKEY* key)
    : m_key(key)
{
    // Starting a day back lets a client whose clock runs some hours behind accept a certificate
    // made just now.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_certificate = makeCertificate(now.addDays(-1), now.addYears(10));
}

ServiceKeys::~ServiceKeys()
{
    EVP_PKEY_free(m_key);
}

std::unique_ptr<ServiceKeys> ServiceKeys::generate(QString* error)
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (!key) {
        *error = QStringLiteral("cannot make an RSA key: %1").arg(openSSLError());
        return nullptr;
    }
    return std::unique_ptr<ServiceKeys>(new ServiceKeys(key));
}

std::unique_ptr<ServiceKeys> ServiceKeys::loadOrCreate(const QString& folder, QString* error)
{
    const QDir dir(folder);
    QFile keyFile(dir.filePath(KeyFile));
    std::unique_ptr<ServiceKeys> keys;
    if (keyFile.open(QIODevice::ReadOnly)) {
        EVP_PKEY* key = readPrivateKey(keyFile.readAll());
        // A key file that opens but doesn't parse ends the start and stays untouched. A new key in
        // its place would no longer match the certificate that clients were configured with.
        if (!key) {
            *error = QStringLiteral("cannot read the key %1: %2").arg(keyFile.fileName(), openSSLError());
            return nullptr;
        }
        keys.reset(new ServiceKeys(key));
        // The stored certificate wins over the one the constructor just made, whose serial and
        // dates differ at every start. If its file can't be opened, the new one is written, still
        // for the same key.
        QFile certificate(dir.filePath(CertificateFile));
        if (certificate.open(QIODevice::ReadOnly))
            keys->m_certificate = certificate.readAll();
        else if (!writeFile(certificate.fileName(), keys->m_certificate, error))
            return nullptr;
        return keys;
    }
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return nullptr;
    }
    keys = generate(error);
    // The key is written before the certificate: should the second write fail, the next start
    // finds the key and takes the branch above, which makes up for the certificate.
    if (!keys || !writeFile(keyFile.fileName(), privateKeyPem(keys->m_key), error) ||
        !writeFile(dir.filePath(CertificateFile), keys->m_certificate, error))
        return nullptr;
    return keys;
}

QByteArray ServiceKeys::makeCertificate(const QDateTime& notBefore, const QDateTime& notAfter) const
{
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
    if (!certificate)
        return {};
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial within 16 bytes in DER, which would put a zero byte in
    // front of a higher value: 0x9C, for example, becomes 0x1C.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // Versions count from zero, so 2 means X.509 v3.
    X509_set_version(certificate.get(), 2);
    ASN1_TIME_set(X509_getm_notBefore(certificate.get()), static_cast<time_t>(notBefore.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(certificate.get()), static_cast<time_t>(notAfter.toSecsSinceEpoch()));
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("tarvonel-service"), -1,
                               -1, 0);
    // Issuer and subject are the same name and the key signs itself, which makes the certificate
    // self-signed. The signature covers the fields set so far, so it comes last.
    X509_set_issuer_name(certificate.get(), name);
    X509_set_pubkey(certificate.get(), m_key);
    if (X509_sign(certificate.get(), m_key, EVP_sha256()) <= 0)
        return {};
    // The first call only measures. The second writes and moves `out` past the end, hence a
    // pointer of its own.
    const int length = i2d_X509(certificate.get(), nullptr);
    QByteArray der(length, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(certificate.get(), &out);
    return der;
}

std::optional<QByteArray> ServiceKeys::decrypt(const QByteArray& block) const
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(m_key, nullptr),
                                                                        &EVP_PKEY_CTX_free);
    QByteArray out(EVP_PKEY_get_size(m_key), Qt::Uninitialized);
    size_t length = static_cast<size_t>(out.size());
    // A block must be exactly as long as the key, 256 bytes for 2048 bits. `length` goes in as the
    // room in `out` and comes back as the size of the plain bytes, to which the array is then cut.
    if (block.size() != out.size() || !context || EVP_PKEY_decrypt_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                         reinterpret_cast<const unsigned char*>(block.constData()),
                         static_cast<size_t>(block.size())) <= 0) {
        ERR_clear_error();
        return std::nullopt;
    }
    out.truncate(static_cast<qsizetype>(length));
    return out;
}
