// The invoices of a year as the service answers them and as the invoices file keeps
// them: every key of an invoice required, identifiers that could name a path refused,
// and the stored years kept apart by account.
#include "core/Error.h"
#include "shop/InvoiceRecords.h"
#include "shop/InvoicesManager.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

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
