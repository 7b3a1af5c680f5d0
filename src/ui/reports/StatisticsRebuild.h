#pragma once

#include "ui/screen/Navigator.h"

#include <memory>

class Notification;
struct AccountContext;

// The rebuild of one campaign's statistics that its support popin asks for: the account's
// events task removes them and brings the campaign's events back from the service, while a
// notice of the task area says it runs and then how it ended.
namespace StatisticsRebuild {

// The notice, already in the task area; none when the account has no events task (nothing
// is removed then).
std::shared_ptr<Notification> start(Navigator& navigator, const AccountContext& context,
                                    const Navigator::RebuildStatisticsRequest& request);

} // namespace StatisticsRebuild
