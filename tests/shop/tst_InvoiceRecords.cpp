// The invoices of a year as the service answers them and as the invoices file keeps
// them: every key of an invoice required, identifiers that could name a path refused,
// and the stored years kept apart by account.
#include "core/Error.h"
#include "core/LaterDiskFlush.h"
#include "core/SettingsManager.h"
#include "shop/InvoiceRecords.h"
#include "shop/InvoicesManager.h"

#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

QJsonObject invoice(const QString& id, const char* date = "2024-03-01T10:00:00Z")
{
    return {{"Amount", "10.00 €"},
            {"Date", date},
            {"Id", id},
            {"PaymentMeans", "Card"},
            {"Url", "https://account.tarvonel.example/" + id + ".pdf"}};
}

QByteArray answer(const QJsonArray& invoices, const QJsonObject& extra = {})
{
    QJsonObject object = extra;
    object.insert("Year", 2024);
    object.insert("Invoices", invoices);
    return QJsonDocument(object).toJson();
}

QStringList numbers(const QList<InvoiceItem>& items)
{
    QStringList found;
    for (const InvoiceItem& item : items)
        found.append(item.uid);
    return found;
}

QJsonObject entry(int year, const QJsonArray& invoices, const std::optional<QString>& account)
{
    QJsonObject object{{"Year", year}, {"Invoices", invoices}};
    if (account)
        object.insert("AccountId", *account);
    return object;
}

} // namespace

TEST(InvoiceRecords, AnAnswerIsReadWhenEveryInvoiceIsCompleteAndSafe)
{
    const std::optional<QList<InvoiceItem>> read =
        InvoiceRecords::itemsOfAnswer(answer({invoice("F-1"), invoice("F-2", "2024-12-31T23:59:59Z")}));
    ASSERT_TRUE(read);
    EXPECT_EQ(numbers(*read), QStringList({"F-1", "F-2"}));
    EXPECT_EQ(read->at(1).date, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), Qt::UTC));
    EXPECT_EQ(read->at(0).paymentMeans, QStringLiteral("Card"));
    // No "Invoices": a year without any.
    EXPECT_EQ(InvoiceRecords::itemsOfAnswer(R"({"Year": 2024})")->size(), 0);

    struct Case
    {
        const char* name;
        QByteArray answer;
    };
    QJsonObject noUrl = invoice("F-3");
    noUrl.remove("Url");
    QJsonObject badDate = invoice("F-4");
    badDate.insert("Date", "2024-03-01 10:00");
    const Case refused[] = {
        {"not JSON", "<html>maintenance</html>"},
        {"an array", "[]"},
        {"a key missing", answer({invoice("F-1"), noUrl})},
        {"a date of another form", answer({badDate})},
        {"a path separator", answer({invoice("2024/F-5")})},
        {"a parent folder", answer({invoice("..")})},
        {"a backslash", answer({invoice("F\\6")})},
        {"an empty identifier", answer({invoice("")})},
        {"an unsafe record identifier", answer({invoice("F-1")}, {{"id", "../login"}})},
    };
    for (const Case& bad : refused) {
        Error error;
        EXPECT_FALSE(InvoiceRecords::itemsOfAnswer(bad.answer, &error)) << bad.name;
        EXPECT_FALSE(error.description().isEmpty()) << bad.name;
    }
}

TEST(InvoiceRecords, StoredYearsBelongToTheirAccount)
{
    Invoices file{QStringLiteral("login-1"), QStringLiteral("acc-A"), QJsonArray()};
    // An entry written before entries named their account belongs to the file's account.
    file.allInvoices->append(entry(2023, {invoice("A-2023")}, std::nullopt));
    file = InvoiceRecords::withYear(file, "acc-A", 2024, *InvoiceRecords::itemsOfAnswer(answer({invoice("A-1")})));
    file = InvoiceRecords::withYear(file, "acc-B", 2024, *InvoiceRecords::itemsOfAnswer(answer({invoice("B-1")})));

    EXPECT_EQ(numbers(InvoiceRecords::storedItems(file, "acc-A", 2024)), QStringList({"A-1"}));
    EXPECT_EQ(numbers(InvoiceRecords::storedItems(file, "acc-B", 2024)), QStringList({"B-1"}));
    EXPECT_EQ(numbers(InvoiceRecords::storedItems(file, "acc-A", 2023)), QStringList({"A-2023"}));
    EXPECT_TRUE(InvoiceRecords::storedItems(file, "acc-B", 2023).isEmpty());

    // Received again, the account's year replaces its entry and comes last; the other
    // account's entry of that year stays.
    file = InvoiceRecords::withYear(file, "acc-A", 2024, {});
    ASSERT_EQ(file.allInvoices->size(), 3);
    EXPECT_EQ(file.allInvoices->last().toObject().value("AccountId").toString(), QStringLiteral("acc-A"));
    EXPECT_TRUE(InvoiceRecords::storedItems(file, "acc-A", 2024).isEmpty());
    EXPECT_EQ(numbers(InvoiceRecords::storedItems(file, "acc-B", 2024)), QStringList({"B-1"}));
}

TEST(InvoiceRecords, TwoStoredEntriesOfOneYearReplaceTheFirstAndShowTheLast)
{
    Invoices file{QStringLiteral("login-1"), QStringLiteral("acc-A"), QJsonArray()};
    file.allInvoices->append(entry(2024, {invoice("first")}, QStringLiteral("acc-A")));
    file.allInvoices->append(entry(2024, {invoice("second")}, QStringLiteral("acc-A")));
    EXPECT_EQ(numbers(InvoiceRecords::storedItems(file, "acc-A", 2024)), QStringList({"second"}));
    file = InvoiceRecords::withYear(file, "acc-A", 2024, *InvoiceRecords::itemsOfAnswer(answer({invoice("new")})));
    ASSERT_EQ(file.allInvoices->size(), 2);
    EXPECT_EQ(numbers(InvoiceRecords::storedItems(file, "acc-A", 2024)), QStringList({"new"}));
}

TEST(InvoiceRecords, TheFileNameTakesOnlyAPlainLoginIdentifier)
{
    for (const char* unsafe : {"", ".", "..", "a/b", "a\\b", "../x"})
        EXPECT_FALSE(InvoiceRecords::isSafeFileNameComponent(QString::fromUtf8(unsafe))) << unsafe;
    EXPECT_FALSE(InvoiceRecords::isSafeFileNameComponent(QStringLiteral("a\nb")));
    for (const char* safe : {"login-1", "F2024-0117", "é.x"})
        EXPECT_TRUE(InvoiceRecords::isSafeFileNameComponent(QString::fromUtf8(safe))) << safe;
}

// A year the service answered is stored on the window's thread: the file is written at
// once and its flush left to the flushing thread; a worker's save flushes the file itself,
// and a write that cannot be made is still told.
TEST(InvoiceRecords, TheWindowsThreadLeavesTheInvoicesFlushToTheFlushingThread)
{
    const TemporaryHome home;
    ASSERT_TRUE(SettingsManager::paths().has_value());
    ASSERT_TRUE(QDir().mkpath(SettingsManager::storeFolderPath()));
    const QString file = InvoicesManager::filePathForLoginId(QStringLiteral("login-1"));
    laterdiskflush::waitForAll(); // the earlier tests' own
    std::mutex mutex;
    QList<std::pair<QString, std::thread::id>> flushes;
    laterdiskflush::setFlushObserver([&](const QString& path, bool flushed) {
        EXPECT_TRUE(flushed) << path.toStdString();
        std::lock_guard lock(mutex);
        flushes.append({path, std::this_thread::get_id()});
    });
    ASSERT_TRUE(laterdiskflush::defersOnThisThread());

    InvoicesManager manager(QStringLiteral("acc-A"), QStringLiteral("login-1"));
    const InvoiceItem item{QStringLiteral("10.00 €"), QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC),
                           QStringLiteral("F2024-0117"), QStringLiteral("Card"),
                           QStringLiteral("https://account.tarvonel.example/F2024-0117.pdf")};
    ASSERT_TRUE(manager.storeYear(QStringLiteral("acc-A"), 2024, {item}));
    // The year is in the file before any flush.
    std::optional<Invoices> stored = InvoicesManager::loadWithLoginId(QStringLiteral("login-1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(numbers(InvoiceRecords::storedItems(*stored, "acc-A", 2024)), QStringList({"F2024-0117"}));
    bool savedOnWorker = false;
    std::thread([&] { savedOnWorker = manager.storeYear(QStringLiteral("acc-A"), 2023, {}); }).join();
    EXPECT_TRUE(savedOnWorker);
    laterdiskflush::waitForAll();
    laterdiskflush::setFlushObserver({});

    stored = InvoicesManager::loadWithLoginId(QStringLiteral("login-1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->allInvoices->size(), 2);
    ASSERT_FALSE(flushes.isEmpty());
    for (const auto& [path, thread] : flushes) {
        EXPECT_EQ(path, file);
        EXPECT_NE(thread, std::this_thread::get_id());
    }

    // A file where the folder should be: the write fails and says so, on this thread too.
    ASSERT_TRUE(QDir(SettingsManager::storeFolderPath()).removeRecursively());
    QFile blocking(SettingsManager::storeFolderPath());
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    EXPECT_FALSE(manager.storeYear(QStringLiteral("acc-A"), 2022, {}));
}
