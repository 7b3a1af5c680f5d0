/*
 * Reads and adds the invoices of an account's year in the invoices table. The reading handler
 * settles the session and the body's user before it looks at the year, then turns the rows into
 * JSON. The adding handler needs a known account and a valid year, and inserts its whole list in
 * one transaction. Both take the year through yearOf, and the insert itself is open to other code
 * that records an invoice.
 */
#include "InvoiceRoutes.h"

#include "db/Database.h"
#include "model/AccountStore.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QHttpServerRequest>
#include <QJsonArray>

namespace InvoiceRoutes {
namespace {

const QString InvoicesKey = QStringLiteral("Invoices");

// Answers both a token without a session on the account and a UserID that is not the session's
// user, so the client sees one error for the two.
ServiceReply unknownSession()
{
    return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
}

// The year of the body: a whole number of four digits.
std::optional<int> yearOf(const QJsonObject& body)
{
    // toInteger gives 0 for a number with a fraction, so 2025.5 is refused, as are the string
    // "2025", 999 and 10000. A year sent as 2025.0 passes.
    const QJsonValue year = body.value(QStringLiteral("Year"));
    if (!year.isDouble() || year.toDouble() != double(year.toInteger()) || year.toInteger() < 1000 ||
        year.toInteger() > 9999)
        return std::nullopt;
    return int(year.toInteger());
}

ServiceReply invoices(const ServiceRequest& request, ServiceContext& context)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const QString accountId = body.value(QStringLiteral("AccountID")).toString();
    const std::optional<QString> user =
        AccountStore(context.database).sessionUserOfAccount(QString::fromUtf8(request.header("token")), accountId);
    if (!user || *user != body.value(QStringLiteral("UserID")).toString())
        return unknownSession();
    const std::optional<int> year = yearOf(body);
    if (!year)
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Year must be a year"));
    // bind() counts parameters from 1, while text() counts the SELECT's columns from 0, in their
    // order. A year without invoices gives an empty list, not an error.
    Database::Statement statement(context.database,
                                  "SELECT number, issued_at, amount, payment_means, url FROM invoices "
                                  "WHERE account_id = ?1 AND year = ?2 ORDER BY id");
    statement.bind(1, accountId).bind(2, *year);
    QJsonArray items;
    while (statement.next()) {
        items.append(QJsonObject{{QStringLiteral("Id"), statement.text(0)},
                                 {QStringLiteral("Date"), statement.text(1)},
                                 {QStringLiteral("Amount"), statement.text(2)},
                                 {QStringLiteral("PaymentMeans"), statement.text(3)},
                                 {QStringLiteral("Url"), statement.text(4)}});
    }
    return ServiceReply::json({{QStringLiteral("Year"), *year}, {InvoicesKey, items}});
}

ServiceReply addInvoices(const ServiceRequest& request, ServiceContext& context)
{
    // A body that is not a JSON object reads as an empty one, so yearOf finds no year and the
    // answer is 400.
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const QString accountId = body.value(QStringLiteral("AccountID")).toString();
    const std::optional<int> year = yearOf(body);
    if (!year || !AccountStore(context.database).account(accountId))
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Unknown account or year"));
    // The first insert that fails ends the loop with false, and the answer is 500. A body without
    // invoices inserts nothing and still answers Ok.
    const bool added = context.database.transaction([&] {
        for (const QJsonValue& value : body.value(InvoicesKey).toArray()) {
            // An entry that is no object, or that lacks a field, gives empty strings instead of an
            // error.
            const QJsonObject item = value.toObject();
            const InvoiceRow row{
                item.value(QStringLiteral("Id")).toString(), item.value(QStringLiteral("Date")).toString(),
                item.value(QStringLiteral("Amount")).toString(), item.value(QStringLiteral("PaymentMeans")).toString(),
                item.value(QStringLiteral("Url")).toString()};
            if (!addInvoice(context.database, accountId, *year, row))
                return false;
        }
        return true;
    });
    if (!added)
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot add the invoices"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

} // namespace

// Stores the row as given and opens no transaction: a caller that writes more along with the
// invoice has to wrap both in its own.
bool addInvoice(Database& database, const QString& accountId, int year, const InvoiceRow& invoice)
{
    Database::Statement statement(database,
                                  "INSERT INTO invoices (account_id, year, number, issued_at, amount, payment_means, "
                                  "url) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    statement.bind(1, accountId)
        .bind(2, year)
        .bind(3, invoice.number)
        .bind(4, invoice.issuedAt)
        .bind(5, invoice.amount)
        .bind(6, invoice.paymentMeans)
        .bind(7, invoice.url);
    return statement.run();
}

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    using Method = QHttpServerRequest::Method;
    // The handlers keep a reference to context, so it must outlive the server's routes.
    server.addRoute(Method::Post, QStringLiteral("/users/account/invoices"),
                    [&context](const ServiceRequest& request) { return invoices(request, context); });
    server.addRoute(Method::Post, QStringLiteral("/standin/users/account/invoices"),
                    [&context](const ServiceRequest& request) { return addInvoices(request, context); });
}

} // namespace InvoiceRoutes
