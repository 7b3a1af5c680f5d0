// Fuzz target of what the stand-in service reads from request bodies. The input's first
// byte chooses the reader, the rest is the body:
// - a gzip stream (a routing's campaign document, its recipients files): inflated whole
//   and line by line, fed in blocks whose size the second byte sets; both readings agree
//   on the outcome and, when whole, on the content;
// - a JSON body: the request's object, and the routing's checks of a campaign document
//   with its sends;
// - a sign-in token: the rest as the token's text, then enciphered with the service's
//   public key as a client does, so that the JSON under the cipher is read too.
#include "crypto/ServiceKeys.h"
#include "routing/Gunzip.h"
#include "routing/SendDocumentCheck.h"
#include "server/RequestBody.h"
#include "server/ServiceRequest.h"
#include "users/CredentialsToken.h"

#include <QJsonArray>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void readGzip(const QByteArray& stream, int blockSize)
{
    constexpr qint64 MaximumBytes = 1 << 20;
    QByteArray whole;
    const Gunzip::Outcome inflated = Gunzip::inflate(stream, MaximumBytes, &whole);
    check(inflated == Gunzip::Outcome::Whole || whole.isEmpty());

    qsizetype offset = 0;
    const Gunzip::Input blocks = [&] {
        const QByteArray block = stream.mid(offset, blockSize);
        offset += block.size();
        return block;
    };
    QByteArray joined;
    qsizetype lines = 0;
    const Gunzip::Outcome byLine = Gunzip::forEachLine(blocks, MaximumBytes, MaximumBytes, [&](const QByteArray& line) {
        check(!line.contains('\n'));
        joined += line + '\n';
        ++lines;
        return true;
    });
    check(byLine == inflated);
    if (inflated != Gunzip::Outcome::Whole)
        return;
    // Every line but a last one without its end was followed by "\n".
    if (!whole.endsWith('\n') && !whole.isEmpty())
        joined.chop(1);
    check(joined == whole);
    check(lines == whole.count('\n') + (whole.isEmpty() || whole.endsWith('\n') ? 0 : 1));

    // A line longer than allowed stops the reading, whatever the blocks.
    offset = 0;
    qsizetype longest = 0;
    for (const QByteArray& line : whole.split('\n'))
        longest = qMax(longest, line.size());
    if (longest > 0)
        check(Gunzip::forEachLine(blocks, MaximumBytes, longest - 1, [](const QByteArray&) { return true; }) ==
              Gunzip::Outcome::LineTooLong);
}

void readJson(const QByteArray& bytes)
{
    auto budget = std::make_shared<BodyBudget>(1 << 20);
    std::unique_ptr<RequestBody> body = RequestBody::inMemory(bytes.size(), budget);
    if (!body)
        return;
    check(body->append(bytes.constData(), bytes.size()) && body->isComplete());
    ServiceRequest request;
    request.method = "POST";
    request.body = std::move(body);
    const std::optional<QJsonObject> object = request.jsonObject();
    if (!object)
        return;
    const QSet<QString> uploaded{QStringLiteral("campaign"), QStringLiteral("image.cloud.O1"),
                                 QStringLiteral("image.embedded.O2")};
    const QStringList problems = SendDocumentCheck::problemsOfCampaign(*object, uploaded);
    qsizetype sendProblems = 0;
    for (const QJsonValue& send : object->value(QStringLiteral("sends")).toArray()) {
        sendProblems += SendDocumentCheck::problemsOfSend(send.toObject(), uploaded).size();
        (void)SendDocumentCheck::expectedChecksum(send.toObject());
    }
    check(problems.size() == sendProblems);
}

const ServiceKeys& keys()
{
    static const std::unique_ptr<ServiceKeys> made = [] {
        QString error;
        std::unique_ptr<ServiceKeys> generated = ServiceKeys::generate(&error);
        check(generated != nullptr);
        return generated;
    }();
    return *made;
}

// The bytes enciphered with the service's public key (PKCS#1 v1.5), as a client does.
QByteArray sealed(const QByteArray& plain)
{
    const QByteArray& der = keys().certificateDer();
    const auto* start = reinterpret_cast<const unsigned char*>(der.constData());
    X509* certificate = d2i_X509(nullptr, &start, der.size());
    check(certificate != nullptr);
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(X509_get0_pubkey(certificate), nullptr);
    check(context && EVP_PKEY_encrypt_init(context) == 1 &&
          EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1);
    std::size_t length = 0;
    check(EVP_PKEY_encrypt(context, nullptr, &length, reinterpret_cast<const unsigned char*>(plain.constData()),
                           std::size_t(plain.size())) == 1);
    QByteArray block(qsizetype(length), Qt::Uninitialized);
    check(EVP_PKEY_encrypt(context, reinterpret_cast<unsigned char*>(block.data()), &length,
                           reinterpret_cast<const unsigned char*>(plain.constData()), std::size_t(plain.size())) == 1);
    block.truncate(qsizetype(length));
    EVP_PKEY_CTX_free(context);
    X509_free(certificate);
    return block;
}

void readToken(const QByteArray& bytes)
{
    (void)CredentialsToken::read(QString::fromLatin1(bytes), keys());
    // One RSA block of 2048 bits holds at most 245 bytes with its padding.
    const QByteArray plain = bytes.left(245);
    const std::optional<CredentialsToken> token =
        CredentialsToken::read(QString::fromLatin1(sealed(plain).toBase64()), keys());
    if (token)
        check(!token->username.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data) + 2, qsizetype(size) - 2);
    switch (data[0] % 3) {
    case 0:
        readGzip(body, 1 + data[1] % 97);
        break;
    case 1:
        readJson(body);
        break;
    default:
        readToken(body);
        break;
    }
    return 0;
}
