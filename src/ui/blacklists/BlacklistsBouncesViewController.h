#pragma once

#include "BlacklistsUnsubscriberAndComplaintViewController.h"

class BounceListMetadata;

// The entries of the account's bounce list: one grid, the bounces with their kind, under
// a title that carries their count; the toolbar, search, imports, export, reset and the
// hand-over when it is left are those of a blacklist's entries screen.
class BlacklistsBouncesViewController : public BlacklistsUnsubscriberAndComplaintViewController
{
    Q_OBJECT

public:
    // `model`: the bounce list's entries (BlacklistEntriesScreenModel of a bounce list).
    BlacklistsBouncesViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                    std::shared_ptr<BlacklistEntriesScreenModel> model, QObject* parent = nullptr);
    ~BlacklistsBouncesViewController() override;

    std::shared_ptr<BounceListMetadata> bounceListMetadata() const;
    // The bounce grid.
    BlacklistsUnsubscriberAndComplaintTableViewController* tableView() const { return unsubscriberTableView(); }
};
