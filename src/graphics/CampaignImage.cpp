/*
 * Loads a campaign's send picture from disk at each call, without a cache; a file that does not
 * decode also gives a null image.
 */
#include "CampaignImage.h"

#include <QDir>
#include <QFileInfo>

QImage CampaignImage::getImageForCampaign(const QString& campaignFolder, int type)
{
    const char* name = type == 0 ? "SendA.png" : type == 1 ? "SendB.png" : nullptr;
    if (!name || campaignFolder.isEmpty())
        return QImage();
    const QString path = QDir(campaignFolder).filePath(QLatin1String(name));
    if (!QFileInfo::exists(path))
        return QImage();
    return QImage(path);
}
