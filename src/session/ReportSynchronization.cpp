#include "ReportSynchronization.h"

#include "AccountContext.h"
#include "StoreManager.h"
#include "core/DateManager.h"
#include "core/Strings.h"
#include "storage/MainLocal.h"

namespace ReportSynchronization {

QDateTime lastSynchronizeDate(const AccountContext& context)
{
    const std::shared_ptr<MainLocal> local = context.storeManager ? context.storeManager->mainLocal() : nullptr;
    return local ? local->LastSynchronizeDate() : QDateTime();
}

bool setLastSynchronizeDate(const AccountContext& context, const QDateTime& date)
{
    const std::shared_ptr<MainLocal> local = context.storeManager ? context.storeManager->mainLocal() : nullptr;
    if (!local)
        return false;
    local->setLastSynchronizeDate(date);
    return local->saveToLocal();
}

QString synchroMessage(const AccountContext* context, const QDateTime& now)
{
    const QDateTime last = context ? lastSynchronizeDate(*context) : QDateTime();
    return QStringLiteral("%1 %2").arg(Strings::text(QStringLiteral("UcStatAllMain_LastSynchronizeDate")),
                                       DateManager::relativeTimeFromDate(last, now));
}

} // namespace ReportSynchronization
