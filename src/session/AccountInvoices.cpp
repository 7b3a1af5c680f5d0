/*
 * Gets one year of invoices either from the service's answer or from the login's file.
 * requestYear() sends the request; a missing session, an answer that cannot be parsed and a failed
 * call all end in answerFromFile(), which reads through cachedYear() away from the main thread.
 * Only a parsed answer is stored, so in the other cases the file keeps its earlier rows.
 */
#include "AccountInvoices.h"

#include "StoreManager.h"

#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "core/Dispatch.h"
#include "core/Error.h"
#include "core/Log.h"
#include "shop/InvoicesManager.h"

namespace AccountInvoices {
namespace {

// The file's rows, read on the global pool, handed to `done` on the main thread.
void answerFromFile(const QString& loginId, const QString& accountId, int year, std::function<void(const Result&)> done)
{
    // The arguments are captured by value, since the caller has returned by the time the read
    // runs. The result is complete before it is posted, so the two threads share no changing
    // state.
    runInBackground([loginId, accountId, year, done = std::move(done)] {
        Result result{cachedYear(loginId, accountId, year), true};
        runOnMainThreadAsync([done, result] {
            if (done)
                done(result);
        });
    });
}

} // namespace

QList<InvoiceItem> cachedYear(const QString& loginId, const QString& accountId, int year)
{
    // A login for which no record is loaded gives an empty list, just like a year without
    // invoices.
    const std::optional<Invoices> record = InvoicesManager::loadWithLoginId(loginId);
    return record ? InvoiceRecords::storedItems(*record, accountId, year) : QList<InvoiceItem>();
}

void requestYear(const std::shared_ptr<StoreManager>& manager, const std::shared_ptr<InvoicesManager>& invoices,
                 int year, std::function<void(const Result&)> done)
{
    const std::shared_ptr<APIClient> client = manager ? manager->apiClient() : nullptr;
    const QString loginId = manager ? manager->loginId() : QString();
    const QString accountId = manager ? manager->accountId() : QString();
    // Without a manager both identifiers are empty too; the fallback still runs, so that `done`
    // gets its answer as an offline result.
    if (!client || accountId.isEmpty()) {
        QV_LOG_ERROR("Invoices => no open session");
        return answerFromFile(loginId, accountId, year, std::move(done));
    }
    const QJsonObject body{
        {QStringLiteral("AccountID"), accountId}, {QStringLiteral("UserID"), loginId}, {QStringLiteral("Year"), year}};
    client->usersHttpClient().postPath(
        QStringLiteral("users/account/invoices"), body,
        [invoices, loginId, accountId, year, done](const APIOperation&, const QByteArray& answer) {
            Error error;
            const std::optional<QList<InvoiceItem>> items = InvoiceRecords::itemsOfAnswer(answer, &error);
            if (!items) {
                // The stored rows stay as they were.
                QV_LOG_ERROR("Invoices answer for %1 refused: %2", year, error.description());
                return answerFromFile(loginId, accountId, year, done);
            }
            QV_LOG_INFO("Invoices request for year %1 => success (%2 invoices)", year, items->size());
            // Without an invoices manager the rows are not stored but still reach the caller,
            // marked as not offline.
            if (invoices)
                invoices->storeYear(accountId, year, *items);
            if (done)
                done(Result{*items, false});
        },
        [loginId, accountId, year, done](const APIOperation& operation, const Error& error) {
            QV_LOG_ERROR("Invoices => failure response = %1 (%2)", QString::fromUtf8(operation.body),
                         error.description());
            answerFromFile(loginId, accountId, year, done);
        });
}

} // namespace AccountInvoices
