// Export of a campaign folder as a zip archive beside the campaign folders.
#include "CampaignManager.h"

#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/ZipArchive.h"

#include <QFileInfo>

namespace {

// Packs a campaign's folder into a zip named after the campaign ID; a failure is logged, handed to
// the caller's error if there is one, and answered with false.
const QString kDomain = QStringLiteral("CampaignArchive");

} // namespace

// An ID that FilePath does not accept as a single path component gives a null string, so no
// archive path is built from it; an ID "abc" gives "abc.zip" in the account's campaigns folder.
QString CampaignManager::archivePathForCampaign(const QString& campaignID, const QString& accountID)
{
    if (!FilePath::isSafeComponent(campaignID))
        return QString();
    return FilePath::join(FileSystem::pathForKind(DataKind::Campaigns, accountID), campaignID + QStringLiteral(".zip"));
}

bool CampaignManager::zipCampaignWithID(const QString& campaignID, const QString& accountID, Error* error)
{
    const QString folder = pathForCampaignID(campaignID, accountID);
    const QString archive = archivePathForCampaign(campaignID, accountID);
    const auto fail = [&](const QString& why) {
        QV_LOG_ERROR("[cid:%1|CAMPAIGNMANAGER] Unable to export campaign to '%2' due to : %3", campaignID, archive,
                     why);
        if (error)
            *error = Error::withDescription(kDomain, 1, why);
        return false;
    };
    // Checked before the archive is touched, so a campaign without a folder fails without
    // writeFolder being called.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return fail(QStringLiteral("no campaign folder"));
    // An incomplete archive is never left for the user to find.
    Error written;
    if (!ZipArchive::writeFolder(folder, archive, &written))
        return fail(written.description());
    return true;
}
