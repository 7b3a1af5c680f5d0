// The hand-over of a campaign to the sending road.
#include "CampaignManager.h"

#include "CampaignSession.h"
#include "core/Log.h"
#include "storage/IndexObject.h"
#include "storage/Indexer.h"

namespace {

const QString kScreenRetainer = QStringLiteral("CampaignsViewController");
// loadBy() and releasedBy() must be given this same name, so that the release matches the load.
const QString kRoutingRetainer = QStringLiteral("Routing");

Error loanError(const QString& description)
{
    return Error::withDescription(QStringLiteral("CampaignSendingLoan"), -1, description);
}

} // namespace

// Saves the campaign through its index first, then loads it from its index entry under the routing
// name, so the loan starts from saved data. On failure nothing is lent and `error`, which may be
// null, receives the reason.
std::optional<CampaignManager::SendingLoan> CampaignManager::lendToSendingRoad(bool releaseFromScreen, Error* error)
{
    const std::shared_ptr<Indexer> index = accountSession().indexer();
    const std::shared_ptr<IndexObject> entry = indexObject();
    const auto fail = [error](const Error& failure) -> std::optional<SendingLoan> {
        if (error)
            *error = failure;
        return std::nullopt;
    };
    if (!index || !entry)
        return fail(loanError(QStringLiteral("no campaign index")));
    Error failure;
    // Needs the campaign to be owned by a shared_ptr already; otherwise shared_from_this() throws.
    const std::shared_ptr<CampaignManager> self = shared_from_this();
    const bool saved = releaseFromScreen ? index->saveAndReleaseItem(self, kScreenRetainer, {}, &failure)
                                         : index->saveItem(self, kScreenRetainer, {}, &failure);
    // The index's own error is passed on when it gave one; the general text fills in otherwise.
    if (!saved)
        return fail(failure.isNull() ? loanError(QStringLiteral("the campaign could not be saved")) : failure);
    // After a send's release the entry reads the campaign again from what was saved.
    auto routed = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(kRoutingRetainer));
    if (!routed) {
        QV_LOG_ERROR("[cid:%1] The campaign could not be loaded for sending", entry->uid());
        return fail(loanError(QStringLiteral("the campaign could not be loaded for sending")));
    }
    // The closure holds the entry, which therefore stays alive until the loan's release can be
    // made.
    return SendingLoan{std::move(routed), [entry] { entry->releasedBy(kRoutingRetainer); }};
}
