#include "SessionSaves.h"

#include "Session.h"
#include "SessionShell.h"
#include "StoreManager.h"
#include "core/ChangeSignal.h"
#include "core/Log.h"
#include "storage/CampaignIndexer.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

std::chrono::milliseconds left(const QDeadlineTimer& deadline)
{
    return std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0));
}

bool waitLogged(const char* what, const std::function<bool()>& saved, const QDeadlineTimer& deadline)
{
    QV_LOG_INFO("Waiting end of saving %1", what);
    if (Session::savesSignal().waitUntil(saved, left(deadline))) {
        QV_LOG_INFO("Saving %1 ended", what);
        return true;
    }
    QV_LOG_WARN("Still saving %1 at the end of the wait", what);
    return false;
}

} // namespace

bool waitForTheSessionSaves(QDeadlineTimer deadline)
{
    const std::shared_ptr<SessionScreens> screens = Session::screens();
    bool saved = waitLogged(
        "lists", [screens] { return !screens || !screens->isSavingList(); }, deadline);
    saved = waitLogged(
                "blacklists", [screens] { return !screens || !screens->isSavingBlacklist(); }, deadline) &&
            saved;
    const std::shared_ptr<CampaignIndexer> campaigns = Session::campaignIndexer();
    QV_LOG_INFO("Waiting end of saving campaigns");
    if (campaigns && !campaigns->waitUntilNoItemIsSaving(left(deadline))) {
        QV_LOG_WARN("Still saving campaigns at the end of the wait");
        return false;
    }
    QV_LOG_INFO("Saving campaigns ended");
    return saved;
}

QList<SaveUnderWay> savesUnderWay()
{
    QList<SaveUnderWay> under;
    if (const std::shared_ptr<SessionScreens> screens = Session::screens()) {
        for (const QString& name : screens->savingListNames())
            under.append({SaveUnderWay::Kind::List, name});
        for (const QString& name : screens->savingBlacklistNames())
            under.append({SaveUnderWay::Kind::Blacklist, name});
    }
    if (const std::shared_ptr<CampaignIndexer> campaigns = Session::campaignIndexer()) {
        for (const QString& name : campaigns->savingCampaignNames())
            under.append({SaveUnderWay::Kind::Campaign, name});
    }
    const std::shared_ptr<SessionShell> shell = Session::shell();
    const std::shared_ptr<StoreManager> store = Session::storeManager();
    // The task notices' work, or the periodic tasks an exit is stopping.
    if ((shell && !shell->areAllTasksDone()) || (store && store->areTasksStopping()))
        under.append({SaveUnderWay::Kind::Tasks, QString()});
    return under;
}
