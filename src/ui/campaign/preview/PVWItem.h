#pragma once

#include "campaigns/CampaignTestEntities.h"
#include "sending/preview/PVWCaptureType.h"

#include <QImage>
#include <QString>

#include <memory>

// One tile of the previews page: a client the service can capture, and also the
// Preview row of the run that asked for it. State: none (not part of a run), 0 asked
// for, 1 captured, -1 failed. Changed on the GUI thread only.
class PVWItem : public CampaignPreviewEntity
{
public:
    // A fresh tile of the type: a new identifier, no state, not selected, not enabled.
    PVWItem(const QString& campaignId, const PVWCaptureType& type);
    // A tile of a stored row, selected.
    PVWItem(const QString& campaignId, const CampaignPreviewEntity& stored, const PVWCaptureType& type);

    QString campaignId;
    PVWCaptureType captureType;
    bool isSelected = false;
    bool isEnabled = false;
    // The thumbnail read or made off the GUI thread; null until then, or without one.
    QImage thumbnail;

    bool isFinished() const { return State() == 1; }
    bool isPending() const { return State() == 0; }
};

using PVWItemPtr = std::shared_ptr<PVWItem>;
