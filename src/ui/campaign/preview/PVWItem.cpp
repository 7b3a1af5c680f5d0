/*
 * Fills a tile's row from a client type, under a new identifier, or from a stored row.
 */
#include "PVWItem.h"

#include "core/UUIDShort.h"

PVWItem::PVWItem(const QString& campaignId, const PVWCaptureType& type)
    : campaignId(campaignId)
    , captureType(type)
{
    setID(UUIDShort::UUIDShortString());
    setType(type.PVWid);
    setIsWebmail(type.PVWisWebmail);
    setName(type.PVWdescription);
    setIsNoImage(type.PVWisWithoutImage);
}

// isEnabled stays false, so the check box is disabled until other code sets it.
PVWItem::PVWItem(const QString& campaignId, const CampaignPreviewEntity& stored, const PVWCaptureType& type)
    : campaignId(campaignId)
    , captureType(type)
    , isSelected(true)
{
    copyFromFieldsOfBaseObject(stored);
}
