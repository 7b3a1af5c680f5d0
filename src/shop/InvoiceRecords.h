#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct Error;
struct Invoices;

// One invoice as the service lists it: every key required ("Amount", "Date", "Id",
// "PaymentMeans", "Url").
struct InvoiceItem
{
    QString amount;
    QDateTime date;
    QString uid;
    QString paymentMeans;
    QString url;

    QJsonObject toJsonObject() const;
    static std::optional<InvoiceItem> fromJson(const QJsonObject& object, Error* error = nullptr);
};

// The invoices of one year: the service's answer ("Year", "Invoices") and an entry of the
// invoices file, which also names the account the year belongs to ("AccountId").
namespace InvoiceRecords {

// A text that may stand as one component of a file name: not empty, not "." or "..",
// no separator, no control character.
bool isSafeFileNameComponent(const QString& text);

// The items of an answer; none (with the reason) when it is not a JSON object, an item
// lacks one of its keys, or an item's "Id" or the answer's "id" is not a safe file-name
// component. An answer without "Invoices" lists none.
std::optional<QList<InvoiceItem>> itemsOfAnswer(const QByteArray& answer, Error* error = nullptr);

QJsonArray toJsonArray(const QList<InvoiceItem>& items);

// The stored items of the account's year, in the file's order (every matching entry,
// one after the other). An entry that names no account belongs to the account the
// file was made for. Entries whose items cannot be read are left out.
QList<InvoiceItem> storedItems(const Invoices& record, const QString& accountId, int year);

// The record with the account's year replaced (its first entry removed, the new one
// appended last).
Invoices withYear(Invoices record, const QString& accountId, int year, const QList<InvoiceItem>& items);

} // namespace InvoiceRecords
