/*
 * Turns one year's invoices into rows ready to show and signals when the rows or the loading state
 * change. requestYear passes the year on with a callback; the callback calls show, which formats
 * the items, replaces m_rows and emits rowsChanged. m_pending counts the requests not yet answered
 * and decides when loadingChanged is emitted. The list of years is worked out apart from this,
 * from the account's creation date.
 */
#include "AccountInvoicesModel.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/Store.h"
#include "core/Functions.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/AccountInvoices.h"
#include "session/StoreManager.h"
#include "session/UserInterfaceSettings.h"
#include "shop/ShopPurchase.h"

#include <QPointer>

AccountInvoicesModel::AccountInvoicesModel(std::shared_ptr<const AccountContext> context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
}

AccountInvoicesModel::~AccountInvoicesModel() = default;

QList<int> AccountInvoicesModel::yearsOf(const QDateTime& creation, const QDateTime& now)
{
    const int last = now.toLocalTime().date().year();
    // A creation date later than now is held to the current year, so the list has at least one
    // entry. Seen from 2024, a creation in 2021 gives 2024, 2023, 2022, 2021, and one in 2026
    // gives 2024 alone.
    const int first = creation.isValid() ? std::min(creation.toLocalTime().date().year(), last) : last;
    QList<int> years;
    for (int year = last; year >= first; --year)
        years.append(year);
    return years;
}

QList<int> AccountInvoicesModel::years(const QDateTime& now) const
{
    QDateTime creation;
    if (m_context && m_context->storeManager) {
        const std::optional<License> license = m_context->storeManager->store().license;
        if (license && license->account)
            creation = license->account->creationDate;
    }
    return yearsOf(creation, now);
}

QTimeZone AccountInvoicesModel::interfaceZone() const
{
    const std::optional<QString> name =
        m_context ? UserInterfaceSettings::storedTimeZone(m_context->storeManager) : std::nullopt;
    return name ? QTimeZone(name->toUtf8()) : QTimeZone::systemTimeZone();
}

void AccountInvoicesModel::requestYear(int year)
{
    // Counted before asking, so an answer that comes during the call still finds its request
    // counted. Two overlapping requests emit true on 0 to 1 and false on 1 to 0, with nothing in
    // between.
    if (m_pending++ == 0)
        emit loadingChanged(true);
    const QPointer<AccountInvoicesModel> self(this);
    AccountInvoices::requestYear(m_context ? m_context->storeManager : nullptr,
                                 m_context ? m_context->invoices : nullptr, year,
                                 [self](const AccountInvoices::Result& result) {
                                     if (!self)
                                         return;
                                     self->show(result.items, result.offline);
                                     if (--self->m_pending == 0)
                                         emit self->loadingChanged(false);
                                 });
}

QString AccountInvoicesModel::paymentText(const QString& means)
{
    // The service names the means in English; the known ones read in the interface's
    // language, any other as the service wrote it.
    const QString key = QStringLiteral("UcSettingsAccountInvoices_Payment_") + means.trimmed();
    const QString text = Strings::text(key);
    // A text equal to its key counts as not found. Blank means would leave the bare prefix as key,
    // so they are returned untouched, and an unknown name keeps its own spaces because trimming
    // serves the lookup alone.
    return means.trimmed().isEmpty() || text == key ? means : text;
}

void AccountInvoicesModel::show(const QList<InvoiceItem>& items, bool offline)
{
    // Read once per answer, so the dates of one list share a zone and a changed setting shows with
    // the next answer.
    const QTimeZone zone = interfaceZone();
    m_rows.clear();
    for (const InvoiceItem& item : items) {
        m_rows.append({item.uid, Functions::shortDateText(item.date, zone), paymentText(item.paymentMeans),
                       ShopPurchase::amountText(item.amount), item.url});
    }
    m_offline = offline;
    emit rowsChanged();
}
