#pragma once

#include <QImage>
#include <QString>

// The pictures of a campaign's A and B sends, kept in the campaign's folder.
class CampaignImage
{
public:
    // Type 0: "SendA.png", type 1: "SendB.png" in the campaign folder (the folder of
    // its metadata object); a null image when the file is missing or for another type.
    static QImage getImageForCampaign(const QString& campaignFolder, int type);
};
