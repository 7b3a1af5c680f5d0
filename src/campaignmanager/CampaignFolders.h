#pragma once

#include <QString>

#include <functional>

// Folder copies of the campaign manager.
namespace CampaignFolders {

// Copies the folder's tree into `to` (created when missing), links left out. False
// (and `why`) at the first entry that cannot be copied. Entries whose name `skip`
// accepts are left out, at every level.
bool copyTree(const QString& from, const QString& to, QString* why,
              const std::function<bool(const QString& name)>& skip = nullptr);

} // namespace CampaignFolders
