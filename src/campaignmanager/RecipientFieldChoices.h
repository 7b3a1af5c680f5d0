#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class CampaignManager;

// The recipient fields (identifier and caption) that the builder's editors offer in
// their merge-tag menus, in their stored order.
namespace RecipientFieldChoices {

using Fields = QList<std::pair<QString, QString>>;

// Read from the campaign's database (its fields in memory without one); on the
// campaign's builder row queue, never on the GUI thread.
Fields of(CampaignManager& campaign);
// The same read on the campaign's builder row queue after the rows written before;
// `done` on the GUI thread. Without a campaign, `done` gets none at once.
void read(std::shared_ptr<CampaignManager> campaign, const QString& sendID, std::function<void(Fields)> done);

} // namespace RecipientFieldChoices
