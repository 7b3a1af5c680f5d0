#pragma once

#include "CampaignTestEntities.h"

#include <QList>
#include <QString>

#include <memory>

class CampaignRepository;
class Error;

// The latest inbox-preview run of a campaign: a campaign holds only that one, a
// SendPreview row and one Preview row per capture asked for.
namespace CampaignPreviewRuns {

// The run of the latest preview send (Send Kind 2, by SentDate), or null.
std::shared_ptr<CampaignSendPreviewEntity> lastRun(CampaignRepository& repository);
// The Preview rows of a run, in stored order; none for an identifier that is not a
// short identifier.
QList<std::shared_ptr<CampaignPreviewEntity>> previewsOfRun(CampaignRepository& repository,
                                                            const QString& sendPreviewID);
// Every SendPreview and Preview row, in one transaction.
bool deleteRuns(CampaignRepository& repository, Error* error = nullptr);

} // namespace CampaignPreviewRuns
