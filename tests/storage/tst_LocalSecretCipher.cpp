/*
 * Checks how LocalSecretCipher turns a string into storable text and back, and how it looks after
 * the key file both directions need. protect returns prefixed Base64 text and unprotect gives back
 * the string, or nothing if it cannot be opened. The key file on disk links the two calls, so
 * several tests remove, damage or loosen it in between.
 */
#include "MetadataTestSupport.h"
#include "storage/LocalSecretCipher.h"

#include <QFile>
#include <QFileInfo>

using namespace metadatatest;

namespace {

class SecretCipher : public MetadataFixture
{
protected:
    QString keyFile() const { return LocalSecretCipher::keyFilePath(); }
};

TEST_F(SecretCipher, KeyLivesInTheUsersConfigurationFolder)
{
    EXPECT_EQ(keyFile(), m_home.path() + QStringLiteral("/.config/Tarvonel/local-secrets.key"));
    // Asking for the path must not create the key; only the first protect does.
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
}

TEST_F(SecretCipher, RoundTrip)
{
    for (const QString& plain : {QStringLiteral("s3cret"), QStringLiteral("Pässwörd ✓"), QString(QLatin1String("")),
                                 QString(300, QLatin1Char('p'))}) {
        const std::optional<QString> stored = LocalSecretCipher::protect(plain);
        ASSERT_TRUE(stored);
        EXPECT_TRUE(LocalSecretCipher::isProtected(*stored));
        // The length guard is needed for the empty string, which every string contains; very short
        // texts could also turn up in Base64 by chance.
        EXPECT_FALSE(plain.size() > 3 && stored->contains(plain));
        EXPECT_EQ(LocalSecretCipher::unprotect(*stored), plain);
    }
}

TEST_F(SecretCipher, KeyIsCreatedOnceForTheOwnerOnly)
{
    ASSERT_TRUE(LocalSecretCipher::protect(QStringLiteral("a")));
    ASSERT_TRUE(QFileInfo::exists(keyFile()));
    EXPECT_EQ(QFileInfo(keyFile()).size(), 32);
    EXPECT_EQ(fileMode(keyFile()), 0600);
    const QByteArray key = readBytes(keyFile());

    ASSERT_TRUE(LocalSecretCipher::protect(QStringLiteral("b")));
    EXPECT_EQ(readBytes(keyFile()), key);
    // No temporary key files are left beside it.
    EXPECT_EQ(QDir(QFileInfo(keyFile()).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST_F(SecretCipher, EachValueHasItsOwnNonce)
{
    const auto a = LocalSecretCipher::protect(QStringLiteral("same"));
    const auto b = LocalSecretCipher::protect(QStringLiteral("same"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
}

TEST_F(SecretCipher, AlteredOrForeignValuesDoNotOpen)
{
    const QString stored = *LocalSecretCipher::protect(QStringLiteral("secret value"));
    // The prefix "qvsecret:v1:" is 12 characters long, so mid(12) leaves the Base64 part alone.
    QByteArray raw = QByteArray::fromBase64(stored.mid(12).toLatin1());
    // One flipped bit keeps prefix, length and Base64 valid, so only a check of the content can
    // reject it.
    raw[14] = char(raw[14] ^ 0x01);
    const QString altered = QStringLiteral("qvsecret:v1:") + QString::fromLatin1(raw.toBase64());
    EXPECT_FALSE(LocalSecretCipher::unprotect(altered));
    EXPECT_FALSE(LocalSecretCipher::unprotect(QStringLiteral("qvsecret:v1:AAAA")));
    EXPECT_FALSE(LocalSecretCipher::unprotect(QStringLiteral("qvsecret:v1:not base64!")));
    EXPECT_FALSE(LocalSecretCipher::unprotect(QStringLiteral("plain text")));

    // Another user's key (here: a new key) does not open it.
    ASSERT_TRUE(QFile::remove(keyFile()));
    ASSERT_TRUE(LocalSecretCipher::protect(QStringLiteral("makes a new key")));
    // The stored text is intact here; only the key has changed.
    EXPECT_FALSE(LocalSecretCipher::unprotect(stored));
}

TEST_F(SecretCipher, OpeningWithoutAKeyDoesNotCreateOne)
{
    // 40 letters A decode to 30 zero bytes.
    EXPECT_FALSE(
        LocalSecretCipher::unprotect(QStringLiteral("qvsecret:v1:") + QString(QLatin1String("A")).repeated(40)));
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
}

TEST_F(SecretCipher, DamagedKeyIsNeitherUsedNorReplaced)
{
    // Five bytes instead of 32: protect must fail and leave the file as it is, since a new key
    // could not open values stored under the old one.
    writeBytes(keyFile(), QByteArray("short"));
    EXPECT_FALSE(LocalSecretCipher::protect(QStringLiteral("x")));
    EXPECT_EQ(readBytes(keyFile()), QByteArray("short"));
}

TEST_F(SecretCipher, KeyReadableByOthersIsRestricted)
{
    ASSERT_TRUE(LocalSecretCipher::protect(QStringLiteral("x")));
    QFile(keyFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    // Proves the looser mode took effect; otherwise the last check would pass without protect
    // having done anything.
    ASSERT_EQ(fileMode(keyFile()), 0604);
    ASSERT_TRUE(LocalSecretCipher::protect(QStringLiteral("y")));
    EXPECT_EQ(fileMode(keyFile()), 0600);
}

} // namespace
