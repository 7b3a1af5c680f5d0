#pragma once

#include "shop/InvoiceRecords.h"

#include <QList>

#include <functional>
#include <memory>

class InvoicesManager;
class StoreManager;

// The invoices of the open account, one year at a time: asked of the service
// ("users/account/invoices") and kept in the login's invoices file under the account
// and the year, so that two accounts of one login never see each other's. When the
// service cannot answer, the file's rows of the account's year are given instead.
namespace AccountInvoices {

struct Result
{
    QList<InvoiceItem> items;
    // The rows come from the invoices file: the service did not answer, or its answer
    // was refused (an unreadable invoice, an identifier that is no safe file-name
    // component), in which case nothing was stored.
    bool offline = false;
};

// Asks for the year; `done` runs on the main thread. The file is read off the main
// thread. Without `invoices` nothing is stored or read back.
void requestYear(const std::shared_ptr<StoreManager>& manager, const std::shared_ptr<InvoicesManager>& invoices,
                 int year, std::function<void(const Result&)> done);

// The rows of the account's year kept in the login's invoices file.
QList<InvoiceItem> cachedYear(const QString& loginId, const QString& accountId, int year);

} // namespace AccountInvoices
