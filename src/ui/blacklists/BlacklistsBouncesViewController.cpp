/*
 * Passes the bounce list's model to the shared entries screen, which does the work, and gives
 * typed access to that list.
 */
#include "BlacklistsBouncesViewController.h"

#include "BlacklistEntriesScreenModel.h"

BlacklistsBouncesViewController::BlacklistsBouncesViewController(Navigator& navigator,
                                                                 std::shared_ptr<const AccountContext> context,
                                                                 std::shared_ptr<BlacklistEntriesScreenModel> model,
                                                                 QObject* parent)
    : BlacklistsUnsubscriberAndComplaintViewController(navigator, std::move(context), std::move(model), parent)
{
}

BlacklistsBouncesViewController::~BlacklistsBouncesViewController() = default;

std::shared_ptr<BounceListMetadata> BlacklistsBouncesViewController::bounceListMetadata() const
{
    // Null when the model's isBounceList() is false. The model itself must exist, as it is
    // dereferenced unchecked.
    return model()->bounceListMetadata();
}
