#pragma once

#include <QList>
#include <QString>

class Database;
class HttpServer;
struct ServiceContext;

// The invoices of the users API.
//
// POST users/account/invoices {"AccountID", "UserID", "Year"}: the session's user, the
//   body's "UserID", must hold a record of the account; the answer is {"Year",
//   "Invoices": [{"Amount", "Date", "Id", "PaymentMeans", "Url"}…]} in the order the
//   invoices were issued.
// POST standin/users/account/invoices {"AccountID", "Year", "Invoices": [...]} (test
//   routes): adds invoices to the account's year as given, so that a test can make the
//   service answer what it needs.
namespace InvoiceRoutes {

struct InvoiceRow
{
    QString number;
    QString issuedAt;
    QString amount;
    QString paymentMeans;
    QString url;
};

bool addInvoice(Database& database, const QString& accountId, int year, const InvoiceRow& invoice);
void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace InvoiceRoutes
