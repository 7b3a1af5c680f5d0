/*
 * Converts invoices between the service's answer, InvoiceItem values and the yearly entries of the
 * stored record. An answer is read strictly by itemsOfAnswer, where one bad invoice refuses
 * everything, while storedItems skips what it cannot read. withYear puts a year's items into a
 * record and storedItems finds them again; both match entries by year and by belongsTo, so the two
 * must keep agreeing on what identifies an entry. The functions hold no shared state and work on
 * the values passed to them.
 */
#include "InvoiceRecords.h"

#include "InvoicesManager.h"

#include "core/Error.h"
#include "core/JSONModel.h"
#include "core/JsonText.h"

#include <QJsonDocument>

namespace {

const QString AmountKey = QStringLiteral("Amount");
const QString DateKey = QStringLiteral("Date");
const QString IdKey = QStringLiteral("Id");
const QString PaymentMeansKey = QStringLiteral("PaymentMeans");
const QString UrlKey = QStringLiteral("Url");
const QString YearKey = QStringLiteral("Year");
const QString InvoicesKey = QStringLiteral("Invoices");
const QString AccountKey = QStringLiteral("AccountId");

void fail(Error* error, const QString& reason)
{
    if (error)
        *error = Error::withDescription(QStringLiteral("InvoicesErrorDomain"), 1, reason);
}

// An entry's own account decides when it is a text; otherwise the record's account stands in for
// it.
bool belongsTo(const QJsonObject& entry, const Invoices& record, const QString& accountId)
{
    const QJsonValue owner = entry.value(AccountKey);
    if (owner.isString())
        return owner.toString() == accountId;
    return record.accountId.value_or(QString()) == accountId;
}

} // namespace

// Writes the same keys that fromJson requires, so a stored item can be read back.
QJsonObject InvoiceItem::toJsonObject() const
{
    return {{AmountKey, amount},
            {DateKey, JSONModel::jsonValue(date)},
            {IdKey, uid},
            {PaymentMeansKey, paymentMeans},
            {UrlKey, url}};
}

std::optional<InvoiceItem> InvoiceItem::fromJson(const QJsonObject& object, Error* error)
{
    for (const QString& key : {AmountKey, IdKey, PaymentMeansKey, UrlKey}) {
        if (!object.value(key).isString()) {
            fail(error, QStringLiteral("%1 is missing").arg(key));
            return std::nullopt;
        }
    }
    InvoiceItem item;
    // The date is checked apart from the four texts because it needs converting; a value that does
    // not convert is reported as missing too.
    item.date = JSONModel::dateValue(object.value(DateKey));
    if (!item.date.isValid()) {
        fail(error, QStringLiteral("Date is missing"));
        return std::nullopt;
    }
    item.amount = object.value(AmountKey).toString();
    item.uid = object.value(IdKey).toString();
    item.paymentMeans = object.value(PaymentMeansKey).toString();
    item.url = object.value(UrlKey).toString();
    return item;
}

namespace InvoiceRecords {

bool isSafeFileNameComponent(const QString& text)
{
    // Only the whole names "." and ".." are refused, so "a..b" passes while "a/b" does not.
    if (text.isEmpty() || text == u"." || text == u"..")
        return false;
    for (const QChar c : text) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

std::optional<QList<InvoiceItem>> itemsOfAnswer(const QByteArray& answer, Error* error)
{
    const QJsonDocument document = JsonText::read(answer);
    if (!document.isObject()) {
        fail(error, QStringLiteral("the answer is not a JSON object"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // A missing "id" is accepted, but one that is present and not a text reads as empty and is
    // refused.
    if (object.contains(QStringLiteral("id")) &&
        !isSafeFileNameComponent(object.value(QStringLiteral("id")).toString())) {
        fail(error, QStringLiteral("the answer names an unsafe identifier"));
        return std::nullopt;
    }
    QList<InvoiceItem> items;
    for (const QJsonValue& value : object.value(InvoicesKey).toArray()) {
        std::optional<InvoiceItem> item = InvoiceItem::fromJson(value.toObject(), error);
        if (!item)
            return std::nullopt;
        // Checked before the item joins the list, so no caller receives an identifier that could
        // not serve as a file name.
        if (!isSafeFileNameComponent(item->uid)) {
            fail(error, QStringLiteral("an invoice names an unsafe identifier"));
            return std::nullopt;
        }
        items.append(*item);
    }
    return items;
}

QJsonArray toJsonArray(const QList<InvoiceItem>& items)
{
    QJsonArray array;
    for (const InvoiceItem& item : items)
        array.append(item.toJsonObject());
    return array;
}

QList<InvoiceItem> storedItems(const Invoices& record, const QString& accountId, int year)
{
    QList<InvoiceItem> items;
    for (const QJsonValue& value : record.allInvoices.value_or(QJsonArray())) {
        const QJsonObject entry = value.toObject();
        // A missing or non-numeric year reads as -1, so it matches no real year.
        if (entry.value(YearKey).toInteger(-1) != year || !belongsTo(entry, record, accountId))
            continue;
        // The entries of one year follow each other: the last shown wins, as each
        // replaces the table.
        items.clear();
        for (const QJsonValue& stored : entry.value(InvoicesKey).toArray()) {
            // No error is passed: an unreadable item is left out and the rest of the year is still
            // shown.
            if (std::optional<InvoiceItem> item = InvoiceItem::fromJson(stored.toObject()))
                items.append(*item);
        }
    }
    return items;
}

// Works on its own copy of the record and returns it. Storing 2023 into entries for 2022, 2023 and
// 2024 gives the order 2022, 2024, 2023.
Invoices withYear(Invoices record, const QString& accountId, int year, const QList<InvoiceItem>& items)
{
    QJsonArray all = record.allInvoices.value_or(QJsonArray());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QJsonObject entry = all.at(i).toObject();
        if (entry.value(YearKey).toInteger(-1) == year && belongsTo(entry, record, accountId)) {
            // Removing shifts the later indexes, so the loop stops here. A further entry for the
            // same year would stay, but storedItems lets the last match win, and that is the one
            // appended below.
            all.removeAt(i);
            break;
        }
    }
    // The account is written out even if the replaced entry named none, so the new entry no longer
    // depends on the record's account.
    all.append(QJsonObject{{YearKey, year}, {AccountKey, accountId}, {InvoicesKey, toJsonArray(items)}});
    record.allInvoices = all;
    return record;
}

} // namespace InvoiceRecords
