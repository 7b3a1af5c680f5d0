/*
 * Follows a password from plain text to the text that is sent: it is encrypted with the public key
 * of a DER certificate, written as Base64, then decrypted here with the private key of the test
 * key set. The first tests build the key straight from certificate bytes. The fixture tests go
 * through the certificate kept in the user defaults, which is shared state: replacing or removing
 * it changes what later calls in the same test give.
 */
#include "AccountTestSupport.h"
#include "LogCapture.h"

#include "account/PublicRSA.h"
#include "account/RSA.h"
#include "account/UserCredentials.h"

using namespace accounttest;

namespace {

// Undoes the two steps of encryptToString in reverse order, Base64 first and the private key
// second. The setting test relies on an empty optional for a block made with another key.
std::optional<QByteArray> decryptBase64(const QString& text)
{
    return testKeys().decrypt(QByteArray::fromBase64(text.toLatin1()));
}

} // namespace

TEST(CredentialEncryption, EachEncryptionDiffersAndDecryptsToTheSameText)
{
    const std::shared_ptr<RSA> rsa = RSA::withData(testKeys().certificateDer());
    ASSERT_TRUE(rsa);
    EXPECT_EQ(rsa->blockSize(), 256);
    const std::optional<QByteArray> first = rsa->encryptWithString(QStringLiteral("sécurité"));
    const std::optional<QByteArray> second = rsa->encryptWithString(QStringLiteral("sécurité"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 256);
    // The padding holds random bytes, so the same text gives a new block each time; a test can
    // compare only the decrypted texts.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(testKeys().decrypt(*first), QStringLiteral("sécurité").toUtf8());
    EXPECT_EQ(testKeys().decrypt(*second), QStringLiteral("sécurité").toUtf8());

    const std::optional<QString> text = rsa->encryptToString(QStringLiteral("abc"));
    ASSERT_TRUE(text);
    // 256 bytes are 85 groups of three and one byte over, so 86 groups of four characters: 344.
    EXPECT_EQ(text->size(), 344);
    EXPECT_EQ(decryptBase64(*text), "abc");
}

TEST(CredentialEncryption, OneBlockHoldsAtMost245Bytes)
{
    LogCapture log;
    const std::shared_ptr<RSA> rsa = RSA::withData(testKeys().certificateDer());
    ASSERT_TRUE(rsa);
    // PKCS#1 v1.5 padding takes at least 11 bytes of the 256-byte block, which leaves 245. The log
    // is read between the two calls, so the single error belongs to the 246-byte one.
    EXPECT_TRUE(rsa->encryptWithData(QByteArray(245, 'x')));
    EXPECT_TRUE(log.messages(QVLog::Error).isEmpty());
    EXPECT_FALSE(rsa->encryptWithData(QByteArray(246, 'x')));
    EXPECT_EQ(log.messages(QVLog::Error).size(), 1);
}

TEST(CredentialEncryption, Base64ForData)
{
    const struct
    {
        QByteArray bytes;
        // Lengths 3, 2, 1 and 0 cover each amount of "=" padding and the empty input. The last
        // case has 6-bit groups of value 63, which must become "/" of the standard alphabet and
        // not "_" of the URL one.
        const char* text;
    } cases[] = {{"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {"\xff\xfe\xfd", "//79"}};
    for (const auto& c : cases)
        EXPECT_EQ(RSA::base64forData(c.bytes), QLatin1String(c.text)) << c.text;
}

TEST(CredentialEncryption, ACertificateGivesItsKeyWhateverItsValidity)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The validity ended two years ago, yet the key must still encrypt: reading a certificate here
    // does not check its dates.
    const QByteArray expired = testKeys().makeCertificate(now.addYears(-3), now.addYears(-2));
    const std::shared_ptr<RSA> rsa = RSA::withData(expired);
    ASSERT_TRUE(rsa);
    const std::optional<QByteArray> block = rsa->encryptWithString(QStringLiteral("still usable"));
    ASSERT_TRUE(block);
    EXPECT_EQ(testKeys().decrypt(*block), "still usable");
}

TEST(CredentialEncryption, BytesThatAreNoCertificateGiveNoKey)
{
    LogCapture log;
    EXPECT_FALSE(RSA::withData(QByteArray()));
    EXPECT_FALSE(RSA::withData(QByteArrayLiteral("not a certificate")));
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Can not read certificate from data")));
    const QByteArray der = testKeys().certificateDer();
    // The outer DER length announces more bytes than the first half holds, so a cut certificate is
    // refused.
    EXPECT_FALSE(RSA::withData(der.left(der.size() / 2)));
}

class PublicKeySetting : public AccountTest
{};

TEST_F(PublicKeySetting, TheCredentialsAreEncryptedWithTheCertificateOfTheSetting)
{
    QDateTime before = QDateTime::currentDateTimeUtc();
    // Started at 10:00:00.700, the written date reads 10:00:00; with its milliseconds kept, this
    // lower bound would be later than the date.
    before = before.addMSecs(-before.time().msec()); // the date is written in whole seconds
    // The quote and the space in the password check that the JSON inside the block is escaped
    // properly.
    const std::optional<QString> credentials =
        UserCredentials::createWithUsername(QStringLiteral("claire@example.com"), QStringLiteral("p\"w d"));
    const QDateTime after = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(credentials);
    EXPECT_EQ(credentials->size(), 344);
    const std::optional<QByteArray> plain = decryptBase64(*credentials);
    ASSERT_TRUE(plain);
    const std::optional<UserCredentials> read = UserCredentials::fromJson(*plain);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->username, "claire@example.com");
    EXPECT_EQ(read->password, "p\"w d");
    EXPECT_LE(before, read->date);
    EXPECT_LE(read->date, after);

    // Another certificate in the setting: its key is used from then on.
    QString error;
    const std::unique_ptr<ServiceKeys> other = ServiceKeys::generate(&error);
    ASSERT_TRUE(other);
    useCertificate(other->certificateDer());
    const std::optional<QString> again = PublicRSA::encryptRSAWithString(QStringLiteral("x"));
    ASSERT_TRUE(again);
    EXPECT_FALSE(decryptBase64(*again));
    EXPECT_EQ(other->decrypt(QByteArray::fromBase64(again->toLatin1())), "x");
}

TEST_F(PublicKeySetting, NoCertificateOrCredentialsTooLongGiveNoCredentials)
{
    // The user name and the password alone take 11 + 220 = 231 bytes, leaving 14 of 245 for the
    // JSON keys, the quotes and the date. With 150 characters, 84 bytes are left and the text
    // fits.
    EXPECT_FALSE(UserCredentials::createWithUsername(QStringLiteral("a@b.example"), QString(220, u'p')));
    EXPECT_TRUE(UserCredentials::createWithUsername(QStringLiteral("a@b.example"), QString(150, u'p')));
    // Removed last, because no encryption through the setting works after this.
    UserDefaults::remove(PublicRSA::CertificateKey);
    EXPECT_FALSE(PublicRSA::instance());
    EXPECT_FALSE(UserCredentials::createWithUsername(QStringLiteral("a@b.example"), QStringLiteral("pw")));
}
