/*
 * Checks MainLocal against the actual content of its file: Base64 text around a MessagePack array
 * in which a field is known by its position alone. Opening by account ID loads the file or writes
 * defaults, setters change the object in memory, and saveToLocal writes it out. Results are read
 * through a second opening or decoded directly with msgpack, so a mistake shared by MainLocal's
 * reader and writer still shows. The database password also depends on LocalSecretCipher's key
 * file, which some tests inspect or remove.
 */
#include "MetadataTestSupport.h"
#include "StorageTestSupport.h"
#include "storage/LocalSecretCipher.h"
#include "storage/MainLocal.h"

#include <QDir>
#include <QFileInfo>

using namespace metadatatest;
using MetadataCodec::IntKeyMap;

namespace {

// The order is the file format. Names are not stored, so moving or inserting an entry would make
// existing files load into the wrong fields; a shorter file still loads, which leaves room for new
// entries at the end.
const char* const kLayout[] = {"CloudSyncDate",
                               "CloudSyncError",
                               "CloudSyncNeeded",
                               "CorrectLocalData",
                               "LastSynchronizeDate",
                               "LatestRoutingDate",
                               "UserEnabledCloud",
                               "ListSyncZKID",
                               "PrestaShopConnectionFailed",
                               "ListSyncConnectionFailedListID",
                               "ListSyncZkidDico",
                               "MagentoConnectionFailed",
                               "WordPressConnectionFailed",
                               "DatabaseImportParam",
                               "DoCheckConflict"};
// Position of DatabaseImportParam in kLayout, counted from 0; it must change with the table.
constexpr int kDatabaseImportParam = 13;

class MainLocalFile : public MetadataFixture
{
protected:
    QString localFile() const { return mainFolder() + QStringLiteral("/.local"); }

    // The ä in the password makes a lossy text conversion visible when the parameters are compared
    // after reopening.
    static MainLocal::DatabaseImportParameters mysql()
    {
        return {{MainLocal::ServerName, QStringLiteral("db.example.com")},
                {MainLocal::DatabaseName, QStringLiteral("crm")},
                {MainLocal::Authentication, QStringLiteral("0")},
                {MainLocal::UserName, QStringLiteral("marketing")},
                {MainLocal::Password, QStringLiteral("s3cret-Pässword")}};
    }

    // The stored parameters of a driver, read by an independent MessagePack reader.
    std::map<qint64, std::string> storedParameters(qint64 driver) const
    {
        // The handle owns the memory that drivers refers to, so it has to stay alive during the
        // loops; the texts are copied out before it goes.
        const msgpack::object_handle handle = decodeFile(localFile());
        const msgpack::object& drivers = handle.get().via.array.ptr[kDatabaseImportParam];
        EXPECT_EQ(drivers.type, msgpack::type::MAP);
        std::map<qint64, std::string> found;
        // Two nested maps: the outer one goes from driver number to parameters, the inner one from
        // parameter number to text. An unknown driver yields an empty result, on which a caller's
        // at() throws and fails the test.
        for (uint32_t i = 0; i < drivers.via.map.size; ++i) {
            const msgpack::object_kv& d = drivers.via.map.ptr[i];
            if (d.key.as<qint64>() != driver)
                continue;
            for (uint32_t j = 0; j < d.val.via.map.size; ++j)
                found[d.val.via.map.ptr[j].key.as<qint64>()] = d.val.via.map.ptr[j].val.as<std::string>();
        }
        return found;
    }
};

TEST_F(MainLocalFile, DeclaresTheDocumentedLayout)
{
    MainLocal local(QStringLiteral("acc1"));
    const QStringList keys = local.getOrderedKeys();
    ASSERT_EQ(keys.size(), int(std::size(kLayout)));
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys.at(i), QString::fromLatin1(kLayout[i]));
    const QHash<QString, int> types = local.getDictionaryTypeFields();
    // Samples of four type codes: 5 for a date, 9 for the nested driver map, 8 for a list and 2
    // for a text.
    EXPECT_EQ(types.value(QStringLiteral("LastSynchronizeDate")), 5);
    EXPECT_EQ(types.value(QStringLiteral("DatabaseImportParam")), 9);
    EXPECT_EQ(types.value(QStringLiteral("ListSyncConnectionFailedListID")), 8);
    EXPECT_EQ(types.value(QStringLiteral("ListSyncZKID")), 2);
}

TEST_F(MainLocalFile, FirstOpeningWritesTheDefaults)
{
    const auto local = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->path(), mainFolder());
    EXPECT_TRUE(local->CloudSyncNeeded());
    EXPECT_TRUE(local->CorrectLocalData());

    const msgpack::object_handle handle = decodeFile(localFile());
    const msgpack::object& array = handle.get();
    // Fatal on purpose, because the positions used below must exist in the array.
    ASSERT_EQ(int(array.via.array.size), int(std::size(kLayout)));
    EXPECT_TRUE(array.via.array.ptr[2].via.boolean);
    EXPECT_TRUE(array.via.array.ptr[3].via.boolean);
    // Even untouched fields have a fixed form: CloudSyncError at 1 is a boolean, the unset date at
    // 0 is nil, and the driver map is a map rather than nil.
    EXPECT_EQ(array.via.array.ptr[1].type, msgpack::type::BOOLEAN);
    EXPECT_EQ(array.via.array.ptr[0].type, msgpack::type::NIL);
    EXPECT_EQ(array.via.array.ptr[kDatabaseImportParam].type, msgpack::type::MAP);
}

TEST_F(MainLocalFile, SecondOpeningKeepsTheFile)
{
    auto first = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    // Whole seconds, so the comparison after reopening does not depend on milliseconds being
    // stored.
    const QDateTime synchronized(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    first->setLastSynchronizeDate(synchronized);
    first->setDatabaseImportParameters(1, mysql());
    ASSERT_TRUE(first->saveToLocal());
    const QByteArray bytes = readBytes(localFile());

    const auto second = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    // Each protect call gives a different text for the same password, so a rewrite during opening
    // would change these bytes. Equal bytes show that the file was only read.
    EXPECT_EQ(readBytes(localFile()), bytes);
    EXPECT_EQ(second->LastSynchronizeDate(), synchronized);
    EXPECT_EQ(second->databaseImportParameters(1), mysql());
    // A driver that was never set gives an empty map, not an error.
    EXPECT_TRUE(second->databaseImportParameters(2).isEmpty());
}

TEST_F(MainLocalFile, DatabasePasswordIsNeverStoredInTheClear)
{
    auto local = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    local->setDatabaseImportParameters(1, mysql());
    ASSERT_TRUE(local->saveToLocal());

    // The search has to run on the decoded bytes: in the Base64 text the password would not be
    // recognisable even if stored as it is. "s3cret" is its plain ASCII start, so the encoding of
    // the ä plays no part.
    const QByteArray raw = QByteArray::fromBase64(readBytes(localFile()));
    EXPECT_FALSE(raw.contains("s3cret"));
    const std::map<qint64, std::string> stored = storedParameters(1);
    EXPECT_EQ(stored.at(MainLocal::ServerName), "db.example.com");
    EXPECT_EQ(stored.at(MainLocal::UserName), "marketing");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with the
    // prefix".
    EXPECT_EQ(stored.at(MainLocal::Password).rfind("qvsecret:v1:", 0), 0u);

    // The key lies outside the data folder, for the owner only.
    const QString key = LocalSecretCipher::keyFilePath();
    ASSERT_TRUE(QFileInfo::exists(key));
    EXPECT_FALSE(key.startsWith(FileSystem::homeDirectory()));
    EXPECT_EQ(fileMode(key), 0600);
}

TEST_F(MainLocalFile, PasswordInTheClearFromAnOlderVersionIsProtectedAtOpening)
{
    writeBytes(localFile(), packedBase64([](auto& pk) {
                   // 14 entries, one fewer than kLayout: 13 nils, then at position 13 a map for
                   // driver 2 holding parameter 1 (ServerName) and parameter 5 (Password). The
                   // missing DoCheckConflict must not make the file count as damaged.
                   pk.pack_array(14);
                   for (int i = 0; i < 13; ++i)
                       pk.pack_nil();
                   pk.pack_map(1);
                   pk.pack(2);
                   pk.pack_map(2);
                   pk.pack(1);
                   pk.pack(std::string("sql.local"));
                   pk.pack(5);
                   pk.pack(std::string("plain-pass"));
               }));
    const auto local = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    EXPECT_EQ(local->databaseImportParameters(2).value(MainLocal::Password), QStringLiteral("plain-pass"));
    EXPECT_EQ(local->databaseImportParameters(2).value(MainLocal::ServerName), QStringLiteral("sql.local"));

    // No save was called, so opening itself must have rewritten the file. The second opening then
    // shows that the protected form still gives the same password.
    EXPECT_FALSE(QByteArray::fromBase64(readBytes(localFile())).contains("plain-pass"));
    const auto reopened = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    EXPECT_EQ(reopened->databaseImportParameters(2).value(MainLocal::Password), QStringLiteral("plain-pass"));
}

TEST_F(MainLocalFile, PasswordThatCannotBeOpenedIsDropped)
{
    auto local = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    local->setDatabaseImportParameters(1, mysql());
    ASSERT_TRUE(local->saveToLocal());
    // The file keeps its protected password, but the key that opens it is gone.
    ASSERT_TRUE(QFile::remove(LocalSecretCipher::keyFilePath()));

    // Capture has to start before the opening that logs the warning.
    storagetest::LogCapture log;
    const auto reopened = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    const MainLocal::DatabaseImportParameters params = reopened->databaseImportParameters(1);
    EXPECT_FALSE(params.contains(MainLocal::Password));
    // Only the password is lost; the driver's other parameters remain usable.
    EXPECT_EQ(params.value(MainLocal::ServerName), QStringLiteral("db.example.com"));
    EXPECT_GE(log.count(QVLog::Warn, QStringLiteral("PASSWORD CANNOT BE OPENED")), 1);
}

TEST_F(MainLocalFile, EmptyPasswordNeedsNoProtection)
{
    auto local = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    MainLocal::DatabaseImportParameters params = mysql();
    params.insert(MainLocal::Password, QString(QLatin1String("")));
    local->setDatabaseImportParameters(3, params);
    ASSERT_TRUE(local->saveToLocal());
    // An empty password is stored as an empty text, without prefix. It is not nil either, since
    // reading nil as a string would throw in storedParameters.
    EXPECT_EQ(storedParameters(3).at(MainLocal::Password), "");
}

TEST_F(MainLocalFile, DamagedFileIsMovedAside)
{
    const QByteArray damaged = QByteArray::fromHex("9fc0c0").toBase64(); // 15 entries announced, 2 present
    writeBytes(localFile(), damaged);
    const auto local = MainLocal::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    const QStringList copies =
        QDir(mainFolder()).entryList({QStringLiteral("damaged-*.local")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readBytes(mainFolder() + QLatin1Char('/') + copies.first()), damaged);
    EXPECT_TRUE(local->CloudSyncNeeded());
    // A separate object reads the file again, which shows that the defaults reached the disk and
    // are not just in memory.
    MainLocal reread(QStringLiteral("acc1"));
    EXPECT_TRUE(reread.loadFromLocalFile(localFile()));
}

TEST_F(MainLocalFile, NoAccountNoObject)
{
    EXPECT_EQ(MainLocal::initCurrentMainWithAccountID(QString()), nullptr);
}

} // namespace
