/*
 * Checks AES-256 encryption of byte arrays and files, from the key text through the ciphertext to
 * what lies on disk. cryptData, decryptData and the file methods take their key material from the
 * user defaults, while the WithKey methods are handed a key text. Results are optionals, and input
 * that can't be decrypted gives an empty one. Several tests compare ciphertexts directly, which
 * works because the same plain bytes and key give the same output.
 */
#include "core/DataAES256.h"
#include "core/UserDefaults.h"

#include "LogCapture.h"
#include "TemporaryHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Every test reads the key material from fresh, empty user defaults.
class DataAES256Test : public ::testing::Test
{
protected:
    TemporaryHome home;
};

// Fills byte i with i * 37 + 11 cut to eight bits, so it starts 11, 48, 85. As 37 is odd, the
// pattern repeats only after 256 bytes, and swapped or lost blocks would show.
QByteArray bytes(qsizetype length)
{
    QByteArray data(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        data[i] = static_cast<char>(i * 37 + 11);
    return data;
}

} // namespace

TEST_F(DataAES256Test, CiphertextIsThePlainLengthRoundedUpToAWholeBlock)
{
    // Padding adds 1 to 16 bytes: 1000 gets 8 and becomes 1008, while a length already on a block
    // boundary, such as 16, gets a whole extra block.
    const std::pair<qsizetype, qsizetype> cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {1000, 1008}};
    for (const auto& [plainLength, encryptedLength] : cases) {
        SCOPED_TRACE(plainLength);
        const QByteArray plain = bytes(plainLength);
        const std::optional<QByteArray> encrypted = DataAES256::encryptData(plain);
        ASSERT_TRUE(encrypted);
        EXPECT_EQ(encrypted->size(), encryptedLength);
        EXPECT_EQ(DataAES256::decryptData(*encrypted), plain);
    }
}

TEST_F(DataAES256Test, LocalFileKeyKeepsTheFileFormat)
{
    // Produced independently: PBKDF2-HMAC-SHA256 of the default password and salt,
    // bytes as Latin-1 characters, UTF-8 cut to 32 bytes, AES-256-CBC with a zero IV.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {QByteArray("Tarvonel"), QByteArray::fromHex("f331f1cf8ca0cfaa1732b96c5fadb588")},
        {QByteArray(""), QByteArray::fromHex("431d73788aa09f798f314937f345beda")},
    };
    // A round trip alone would still pass if the key derivation changed on both sides. The fixed
    // ciphertexts catch that, and with it the loss of files already written.
    for (const auto& [plain, encrypted] : cases) {
        SCOPED_TRACE(plain.toStdString());
        EXPECT_EQ(DataAES256::cryptData(plain), encrypted);
        EXPECT_EQ(DataAES256::decryptData(encrypted), plain);
    }
}

TEST_F(DataAES256Test, KeyMaterialComesFromTheUserDefaults)
{
    const QByteArray plain("Tarvonel");
    const QByteArray withDefaults = *DataAES256::cryptData(plain);

    UserDefaults::setValue(QStringLiteral("LocalFilePassword"), QStringLiteral("another password"));
    // The changed password takes effect on the next call, so the key material isn't held from the
    // first one.
    const std::optional<QByteArray> withOtherPassword = DataAES256::cryptData(plain);
    ASSERT_TRUE(withOtherPassword);
    EXPECT_NE(*withOtherPassword, withDefaults);
    EXPECT_EQ(DataAES256::decryptData(*withOtherPassword), plain);
    // Data encrypted under the former password no longer opens once the password has changed.
    EXPECT_EQ(DataAES256::decryptData(withDefaults), std::nullopt);

    // The password goes back to its default before the salt changes, so the difference checked
    // next can come only from the salt.
    UserDefaults::remove(QStringLiteral("LocalFilePassword"));
    UserDefaults::setValue(QStringLiteral("LocalFileSalt"), QStringLiteral("another salt"));
    EXPECT_NE(DataAES256::cryptData(plain), withDefaults);

    UserDefaults::remove(QStringLiteral("LocalFileSalt"));
    EXPECT_EQ(DataAES256::cryptData(plain), withDefaults);
}

TEST_F(DataAES256Test, UndecryptableInputGivesNothing)
{
    // The 11 plain bytes pad to a single 16-byte block, so the "cut short" case below hands over
    // 15 bytes.
    const QByteArray encrypted =
        *DataAES256::AES256EncryptWithKey(QByteArray("some secret"), QStringLiteral("key one"));
    const std::pair<const char*, std::optional<QByteArray>> cases[] = {
        {"fifteen bytes", DataAES256::decryptData(bytes(15))},
        {"empty", DataAES256::decryptData(QByteArray())},
        {"another key", DataAES256::AES256DecryptWithKey(encrypted, QStringLiteral("key two"))},
        {"cut short",
         DataAES256::AES256DecryptWithKey(encrypted.left(encrypted.size() - 1), QStringLiteral("key one"))},
    };
    for (const auto& [name, result] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(result, std::nullopt);
    }
    // The untouched ciphertext opens with its own key, which shows that the refusals above came
    // from the changed key or length.
    EXPECT_EQ(DataAES256::AES256DecryptWithKey(encrypted, QStringLiteral("key one")), QByteArray("some secret"));
}

TEST_F(DataAES256Test, KeyTextIsCutOnWholeCharactersAndZeroPadded)
{
    const QByteArray plain = bytes(40);
    // The key bytes can't be read directly. With the plain bytes held constant, equal ciphertexts
    // stand for equal keys.
    auto encrypted = [&](const QString& key) { return DataAES256::AES256EncryptWithKey(plain, key); };
    const QString e = QStringLiteral("\u00E9"); // two bytes in UTF-8

    struct Case
    {
        const char* name;
        QString key;
        QString sameKeyAs;
    };
    // In the second case 31 letters leave one byte free and the accented letter needs two, so the
    // key ends there with a zero byte; the k after it isn't moved up. In the third, 17 characters
    // make 34 bytes and 16 of them fill the 32 exactly.
    const Case cases[] = {
        {"longer than 32 bytes is cut", QString(40, QLatin1Char('k')), QString(32, QLatin1Char('k'))},
        {"character across the limit is left out", QString(31, QLatin1Char('k')) + e + QLatin1Char('k'),
         QString(31, QLatin1Char('k'))},
        {"two-byte characters up to the limit", e.repeated(17), e.repeated(16)},
        {"zero characters are zero key bytes", QStringLiteral("abc"), QStringLiteral("abc") + QChar(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encrypted(c.key), encrypted(c.sameKeyAs));
    }
    // The last key byte counts: zero padding in one key, a letter in the other.
    EXPECT_NE(encrypted(QString(31, QLatin1Char('k'))), encrypted(QString(32, QLatin1Char('k'))));

    // An empty key text is the all-zero key: the published AES-256 answer for a zero block.
    const std::optional<QByteArray> zeroBlock = DataAES256::AES256EncryptWithKey(QByteArray(16, '\0'), QString());
    ASSERT_TRUE(zeroBlock);
    // A full input block is followed by a block of padding, so just the first 16 of the 32 bytes
    // are compared.
    EXPECT_EQ(zeroBlock->left(16).toHex(), QByteArray("dc95c078a2408989ad48a21492842087"));
}

TEST_F(DataAES256Test, EncryptedFilesAreOwnerOnlyAndReadBack)
{
    const QString path = home.path() + QStringLiteral("/Data/progress.dat");
    const QByteArray plain("{\"sends\":[1,2,3]}");
    Error error;
    ASSERT_TRUE(DataAES256::writeEncryptedFile(path, plain, &error)) << error.description().toStdString();

    const QFileInfo info(path);
    // The mask picks the read and write bits of group and others; owner bits are left out of the
    // comparison.
    EXPECT_EQ(info.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // The file holds the bare ciphertext, with no header or trailer around it.
    EXPECT_EQ(stored, DataAES256::cryptData(plain));
    EXPECT_FALSE(stored.contains("sends"));

    EXPECT_EQ(DataAES256::readEncryptedFile(path), plain);
}

TEST_F(DataAES256Test, UnreadableFilesGiveNothing)
{
    EXPECT_EQ(DataAES256::readEncryptedFile(home.path() + QStringLiteral("/missing.dat")), std::nullopt);

    const QString plainFile = home.path() + QStringLiteral("/plain.dat");
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 32 bytes are two whole blocks, so the length gives no reason to refuse them and the
    // decryption itself has to fail.
    file.write(bytes(32));
    file.close();
    EXPECT_EQ(DataAES256::readEncryptedFile(plainFile), std::nullopt);
}

TEST_F(DataAES256Test, WriteFailureIsReportedWithoutTheContent)
{
    // The capture starts before the failing write so that its messages are caught.
    const LogCapture log;
    // A regular file where a folder is needed makes the write fail whatever rights the user
    // running the test has.
    const QString blocker = home.path() + QStringLiteral("/blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Error error;
    EXPECT_FALSE(DataAES256::writeEncryptedFile(blocker + QStringLiteral("/inside/file.dat"), "top secret", &error));
    EXPECT_EQ(error, Error(DataAES256::ErrorDomain, DataAES256::WriteFailed));
    EXPECT_FALSE(error.description().contains("top secret"));
    const QStringList errors = log.messages(QVLog::Error);
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.filter("top secret").isEmpty());
}
