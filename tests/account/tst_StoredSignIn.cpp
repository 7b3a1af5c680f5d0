/*
 * Checks how sign-in records are kept on disk: sealed under a key file, base64-encoded, one file
 * per login identifier. Tests build a Store with storeFor, write it through StoreManager::save,
 * AccountSignIn::save or AccountSignIn::saveLater, then read it back through the two loaders or
 * straight from the file. Pending writes sit in the queue behind storedRecordWrites, so tests that
 * queue a record call finishSaves before they judge the file. The last three tests use a held
 * queue or a flush observer to pin down the order of work between threads.
 */
#include "AccountTestSupport.h"
#include "LogCapture.h"

#include "HeldDispatchQueue.h"
#include "account/StoreFileCipher.h"
#include "core/LaterDiskFlush.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

using namespace accounttest;

namespace {

// Builds a record whose token follows from the identifier, so "user-1" carries
// SESSION-TOKEN-user-1. The license goes into the login's list only and store.license stays empty;
// passing std::nullopt as licenseId gives a record that has a login but no chosen license.
Store storeFor(const QString& uid, const std::optional<QString>& licenseId,
               const QString& username = "claire@example.com",
               const QString& hash = "$2b$10$0123456789012345678901uHashHashHashHashHashHashHashHa",
               const QString& credentials = "CREDENTIALS-OF-CLAIRE")
{
    Store store;
    store.login.uid = uid;
    store.login.token = QStringLiteral("SESSION-TOKEN-%1").arg(uid);
    store.login.username = username;
    License license;
    license.uid = QStringLiteral("lic-1");
    store.login.licenses = QList<License>{license};
    store.licenseId = licenseId;
    store.username = username;
    store.uhash = hash;
    store.credentials = credentials;
    return store;
}

// storeFilePath is a pattern with a place for the identifier, filled in here without any check of
// the name.
QString pathOf(const QString& uid)
{
    return SettingsManager::storeFilePath().arg(uid);
}

// A file that cannot be opened gives the same empty result as an empty file, so callers need
// another check when that difference matters.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE leaves this helper only, not the calling test; the test is marked failed but runs
// on. The data reaches the file when the QFile closes at the end of the scope.
void writeContent(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

class StoredSignIn : public AccountTest
{};

} // namespace

TEST_F(StoredSignIn, TheFileIsBase64OfASealedRecordReadableByItsOwnerOnly)
{
    const Store store = storeFor(QStringLiteral("user-1"), QStringLiteral("lic-1"));
    ASSERT_TRUE(StoreManager(store).save());

    const QString path = pathOf(QStringLiteral("user-1"));
    EXPECT_TRUE(isOwnerOnly(path));
    const QByteArray content = contentOf(path);
    EXPECT_FALSE(content.endsWith('\n'));
    // The strict option matters: without it Qt skips characters outside the alphabet, and stray
    // text in the file would still decode.
    const auto decoded = QByteArray::fromBase64Encoding(content, QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(decoded);
    // Neither the session token nor the replayable credentials can be read from it.
    EXPECT_FALSE(decoded.decoded.contains("SESSION-TOKEN"));
    EXPECT_FALSE(decoded.decoded.contains("CREDENTIALS-OF-CLAIRE"));
    EXPECT_FALSE(decoded.decoded.contains("claire@example.com"));

    const std::optional<Store> read = AccountSignIn::loadWithLoginId(QStringLiteral("user-1"));
    ASSERT_TRUE(read);
    // Compares whole records, so a field lost on the way through JSON and the cipher fails here if
    // Store's comparison covers it.
    EXPECT_EQ(*read, store);
    EXPECT_FALSE(read->license);

    // The key lives outside the data root, readable by the owner only.
    const QString keyPath = StoreFileCipher::keyPath();
    // A copy of the data root alone therefore does not carry the key needed to open the records in
    // it.
    EXPECT_FALSE(keyPath.startsWith(SettingsManager::rootFolderPath()));
    EXPECT_TRUE(isOwnerOnly(keyPath));
}

// With licenseId unset both loaders return nothing, even when user name, hash and credentials all
// match, while someStoreExists goes by the file alone and answers true.
TEST_F(StoredSignIn, ARecordWithoutAccountIsInvisibleButCounts)
{
    EXPECT_FALSE(AccountSignIn::someStoreExists()); // no folder yet
    const Store store = storeFor(QStringLiteral("user-1"), std::nullopt);
    ASSERT_TRUE(StoreManager(store).save());
    EXPECT_FALSE(AccountSignIn::loadWithLoginId(QStringLiteral("user-1")));
    EXPECT_FALSE(AccountSignIn::loadWithUsername(*store.username, store.uhash, store.credentials));
    EXPECT_TRUE(AccountSignIn::someStoreExists());
}

TEST_F(StoredSignIn, SomeStoreExistsLooksForStoreFilesOnly)
{
    const QString folder = SettingsManager::storeFolderPath();
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder exists and is not empty here, so the answer has to come from the file names:
    // neither a dotted name that contains an identifier nor an unrelated name may count.
    writeContent(folder + QStringLiteral("/.inv.user-1"), "x");
    writeContent(folder + QStringLiteral("/notes"), "x");
    EXPECT_FALSE(AccountSignIn::someStoreExists());
    // Asks again after each save, so the answer is checked with one, two and three store files
    // beside the two foreign ones.
    for (const char* uid : {"a", "b", "c"}) {
        ASSERT_TRUE(StoreManager(storeFor(QString::fromLatin1(uid), QStringLiteral("lic-1"))).save());
        EXPECT_TRUE(AccountSignIn::someStoreExists());
    }
}

TEST_F(StoredSignIn, DamagedOrForeignFilesAreAbsent)
{
    LogCapture log;
    const Store store = storeFor(QStringLiteral("user-1"), QStringLiteral("lic-1"));
    ASSERT_TRUE(StoreManager(store).save());
    const QString path = pathOf(QStringLiteral("user-1"));
    // Keeps the intact sealed bytes, because the file is overwritten three times before they are
    // put back.
    QByteArray sealed = *QByteArray::fromBase64Encoding(contentOf(path));

    QByteArray changed = sealed;
    // Flipping the lowest bit of the middle byte always changes it but keeps the length. The
    // result is encoded again, so base64 decoding succeeds and the refusal has to come from a
    // later step.
    changed[changed.size() / 2] = static_cast<char>(changed.at(changed.size() / 2) ^ 0x01);
    writeContent(path, changed.toBase64());
    EXPECT_FALSE(AccountSignIn::loadWithLoginId(QStringLiteral("user-1")));

    writeContent(path, "this is not base64!");
    EXPECT_FALSE(AccountSignIn::loadWithLoginId(QStringLiteral("user-1")));

    writeContent(path, QByteArrayLiteral("{\"login\":").toBase64()); // not a whole record
    EXPECT_FALSE(AccountSignIn::loadWithLoginId(QStringLiteral("user-1")));
    // One error for each of the three failed loads. The count is taken before the key is replaced,
    // so what that last load logs plays no part in it.
    EXPECT_EQ(log.messages(QVLog::Error).size(), 3);

    // A record sealed under another user's key (the key file replaced).
    writeContent(path, sealed.toBase64());
    // Reading the restored bytes first shows that the record itself is good, so the next failure
    // can only come from the key. It also means a key used by an earlier load must not outlive a
    // change of its file.
    ASSERT_TRUE(AccountSignIn::loadWithLoginId(QStringLiteral("user-1")));
    writeContent(StoreFileCipher::keyPath(), QByteArray(32, 'k'));
    EXPECT_FALSE(AccountSignIn::loadWithLoginId(QStringLiteral("user-1")));
}

TEST_F(StoredSignIn, ARecordWrittenBeforeSealingIsStillRead)
{
    const Store store = storeFor(QStringLiteral("user-1"), QStringLiteral("lic-1"));
    // Plain JSON in base64, without the cipher: the loader has to accept this form beside the
    // sealed one, or users with such files would have to sign in again.
    writeContent(pathOf(QStringLiteral("user-1")), store.toJson().toBase64());
    const std::optional<Store> read = AccountSignIn::loadWithLoginId(QStringLiteral("user-1"));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, store);
}

TEST_F(StoredSignIn, LoginIdentifiersThatAreNoPlainFileNameAreRefused)
{
    LogCapture log;
    // Path separators, the two dot names and the empty name are refused on both sides: save must
    // not write, and load must not read, outside the one-file-per-identifier scheme.
    for (const char* uid : {"../escape", "a/b", "..", ".", ""}) {
        EXPECT_FALSE(StoreManager(storeFor(QString::fromLatin1(uid), QStringLiteral("lic-1"))).save()) << uid;
        EXPECT_FALSE(AccountSignIn::loadWithLoginId(QString::fromLatin1(uid))) << uid;
    }
    EXPECT_FALSE(QFile::exists(SettingsManager::rootFolderPath() + QStringLiteral("/escape")));
    EXPECT_FALSE(AccountSignIn::someStoreExists());
}

TEST_F(StoredSignIn, MatchingIgnoresCaseAndDiacriticsOfTheUserNameOnly)
{
    const Store store =
        storeFor(QStringLiteral("user-1"), QStringLiteral("lic-1"), QStringLiteral("Élodie@Example.com"));
    ASSERT_TRUE(StoreManager(store).save());
    const QString hash = *store.uhash;
    const QString credentials = *store.credentials;
    QString otherHash = hash;
    // The default hash ends in "a", so this differs in the last character alone and a comparison
    // that stops early would miss it.
    otherHash[otherHash.size() - 1] = u'X';

    // The first three rows vary case and accents of the name and match. The others each change one
    // value: a name that is a mere prefix of the stored one, a hash with another last character,
    // and credentials one character longer.
    const struct
    {
        QString username;
        QString hash;
        QString credentials;
        bool matches;
    } cases[] = {
        {QStringLiteral("Élodie@Example.com"), hash, credentials, true},
        {QStringLiteral("elodie@example.com"), hash, credentials, true},
        {QStringLiteral("ÉLODIE@EXAMPLE.COM"), hash, credentials, true},
        {QStringLiteral("elodie@example.co"), hash, credentials, false},
        {QStringLiteral("elodie@example.com"), otherHash, credentials, false},
        {QStringLiteral("elodie@example.com"), hash, credentials + u'x', false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountSignIn::loadWithUsername(c.username, c.hash, c.credentials).has_value(), c.matches)
            << c.username.toStdString();
    }
}

// A record queued for its file while the disk is slow (the sign-in's own save) is read at
// once as it will be written, by its login and by its user name, even before its file exists.
TEST_F(StoredSignIn, ARecordOnItsWayIsReadWithoutWaitingForTheDisk)
{
    // The file of user-1 holds the old token and user-2 has no file, so an answer taken from the
    // disk would differ from the expected one in both cases.
    const Store first = storeFor(QStringLiteral("user-1"), QStringLiteral("lic-1"));
    ASSERT_TRUE(StoreManager(first).save());
    Store changed = first;
    changed.login.token = QStringLiteral("SESSION-TOKEN-LATER");
    const Store newcomer =
        storeFor(QStringLiteral("user-2"), QStringLiteral("lic-1"), QStringLiteral("zoe@example.com"),
                 QStringLiteral("$2b$10$0123456789012345678901uHashHashHashHashHashHashHashZo"),
                 QStringLiteral("CREDENTIALS-OF-ZOE"));
    {
        // While this object lives, queued writes do not run. It ends with the block, which has to
        // happen before finishSaves, since that call waits for the same queue.
        HeldDispatchQueue hold(AccountSignIn::storedRecordWrites());
        AccountSignIn::saveLater(changed);
        AccountSignIn::saveLater(newcomer);
        // The reads run on a second thread so that this one can put a limit on how long they take.
        auto reads = std::async(std::launch::async, [&] {
            return std::pair{AccountSignIn::loadWithLoginId(QStringLiteral("user-1")),
                             AccountSignIn::loadWithUsername(*newcomer.username, newcomer.uhash, newcomer.credentials)};
        });
        ASSERT_EQ(reads.wait_for(std::chrono::seconds(20)), std::future_status::ready)
            << "the read waited for the disk";
        const auto [byLogin, byName] = reads.get();
        ASSERT_TRUE(byLogin);
        EXPECT_EQ(*byLogin, changed);
        ASSERT_TRUE(byName);
        EXPECT_EQ(*byName, newcomer);
        // Has to be checked while the queue is still held: it proves that the record of user-2 was
        // answered from memory.
        EXPECT_FALSE(QFile::exists(pathOf(QStringLiteral("user-2"))));
    }
    AccountSignIn::finishSaves();
    // Comparing the optional with a Store also covers a missing record, which counts as unequal
    // and is never dereferenced.
    EXPECT_EQ(AccountSignIn::loadWithLoginId(QStringLiteral("user-1")), changed);
    EXPECT_EQ(AccountSignIn::loadWithLoginId(QStringLiteral("user-2")), newcomer);
}

// A record saved at once while an earlier one is still queued for the same file is the
// one the file keeps: the earlier never lands over it.
TEST_F(StoredSignIn, ARecordSavedAtOnceIsNeverOverwrittenByAnEarlierOne)
{
    const Store first = storeFor(QStringLiteral("user-1"), QStringLiteral("lic-1"));
    ASSERT_TRUE(StoreManager(first).save());
    Store queued = first;
    // Three different tokens on one identifier tell which of the three records a read or the file
    // returns.
    queued.login.token = QStringLiteral("SESSION-TOKEN-QUEUED");
    Store latest = first;
    latest.login.token = QStringLiteral("SESSION-TOKEN-LATEST");
    {
        HeldDispatchQueue hold(AccountSignIn::storedRecordWrites());
        AccountSignIn::saveLater(queued);
        bool saved = false;
        // The immediate save gets its own thread because it may have to wait for the held queue,
        // which this thread must release.
        std::thread now([&] { saved = AccountSignIn::save(latest); });
        // Bounded: the save at once has taken its turn when the reads answer its record.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (AccountSignIn::loadWithLoginId(QStringLiteral("user-1")) != latest &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Release comes before join: the other way round, this thread could wait for a save that
        // waits for the queue. The join also makes reading saved free of a race.
        hold.release();
        now.join();
        EXPECT_TRUE(saved);
    }
    AccountSignIn::finishSaves();
    // Decodes and opens the file by hand instead of using the loader, which could answer from a
    // pending record and hide what the file really holds.
    const auto decoded = QByteArray::fromBase64Encoding(contentOf(pathOf(QStringLiteral("user-1"))));
    ASSERT_TRUE(decoded);
    const std::optional<QByteArray> json = StoreFileCipher::open(decoded.decoded, nullptr);
    ASSERT_TRUE(json);
    EXPECT_EQ(Store::fromJson(*json), latest);
}

// A record saved at once on the window's thread (a sending domain added in the settings)
// is in its file before the save returns and flushed on the flushing thread; a save on
// another thread flushes the file itself, and a write that cannot be made is still told.
TEST_F(StoredSignIn, TheWindowsThreadLeavesTheRecordsFlushToTheFlushingThread)
{
    const Store first = storeFor(QStringLiteral("user-1"), QStringLiteral("lic-1"));
    AccountSignIn::finishSaves();
    // Saves are finished first because they may still hand over flushes; only then does waiting
    // for the flushes leave nothing behind to reach the observer installed next.
    laterdiskflush::waitForAll(); // the earlier tests' own
    std::mutex mutex;
    QList<std::pair<QString, std::thread::id>> flushes;
    // The observer runs on whichever thread performs the flush, hence the mutex around the list.
    laterdiskflush::setFlushObserver([&](const QString& path, bool flushed) {
        EXPECT_TRUE(flushed) << path.toStdString();
        std::lock_guard lock(mutex);
        flushes.append({path, std::this_thread::get_id()});
    });
    // The rest of the test rests on this: the thread running it must count as one that leaves
    // flushes to the flushing thread.
    ASSERT_TRUE(laterdiskflush::defersOnThisThread());

    ASSERT_TRUE(AccountSignIn::save(first));
    EXPECT_EQ(AccountSignIn::loadWithLoginId(QStringLiteral("user-1")), first);
    const Store other = storeFor(QStringLiteral("user-2"), QStringLiteral("lic-1"));
    bool savedOnWorker = false;
    // Joined at once, so the save on the other thread is complete and savedOnWorker can be read
    // without a lock.
    std::thread([&] { savedOnWorker = AccountSignIn::save(other); }).join();
    EXPECT_TRUE(savedOnWorker);
    laterdiskflush::waitForAll();
    // Waiting first and then removing the observer means nothing appends any more, so the loop
    // below can read the list without the mutex.
    laterdiskflush::setFlushObserver({});

    QStringList flushed;
    for (const auto& [path, thread] : flushes) {
        flushed.append(path);
        EXPECT_NE(thread, std::this_thread::get_id()) << path.toStdString();
    }
    EXPECT_TRUE(flushed.contains(pathOf(QStringLiteral("user-1")))) << flushed.join(u' ').toStdString();
    // The observer reports handed-over flushes only; the worker's save flushed its own file and so
    // must not show up.
    EXPECT_FALSE(flushed.contains(pathOf(QStringLiteral("user-2"))));
    EXPECT_EQ(AccountSignIn::loadWithLoginId(QStringLiteral("user-2")), other);

    // A folder where the file should be: the save fails and says so, on this thread too.
    ASSERT_TRUE(QFile::remove(pathOf(QStringLiteral("user-1"))));
    // The file had to be removed first, since mkpath cannot create a folder where a file of that
    // name stands.
    ASSERT_TRUE(QDir().mkpath(pathOf(QStringLiteral("user-1"))));
    EXPECT_FALSE(AccountSignIn::save(first));
}
