/*
 * Finds, reads and deletes a campaign's preview runs through its repository: lastRun gives the run
 * whose identifier previewsOfRun takes.
 */
#include "CampaignPreviewRuns.h"

#include "CampaignRepository.h"
#include "core/UUIDShort.h"

namespace CampaignPreviewRuns {

// Kind of the Send row of a preview send.
static constexpr int PreviewSendKind = 2;

std::shared_ptr<CampaignSendPreviewEntity> lastRun(CampaignRepository& repository)
{
    // The join sits in a subquery because the filter applies to SendPreview alone. With no preview
    // send the subquery yields NULL, which equals no ID, so nothing is found.
    return repository.firstBaseObject<CampaignSendPreviewEntity>(
        QStringLiteral("ID = (SELECT SendPreview.ID FROM SendPreview INNER JOIN Send ON Send.ID = "
                       "SendPreview.Send_ID WHERE Send.Kind = ? ORDER BY Send.SentDate DESC LIMIT 1)"),
        QVariantList{PreviewSendKind}, QStringLiteral("SendPreview"));
}

QList<std::shared_ptr<CampaignPreviewEntity>> previewsOfRun(CampaignRepository& repository,
                                                            const QString& sendPreviewID)
{
    QList<std::shared_ptr<CampaignPreviewEntity>> list;
    // The identifier's alphabet has no quote: it stands in the filter as it is.
    if (sendPreviewID.isEmpty() || !UUIDShort::isInAlphabet(sendPreviewID))
        return list;
    repository.getAllPreview(list, QStringLiteral("SendPreview_ID = '%1'").arg(sendPreviewID));
    return list;
}

bool deleteRuns(CampaignRepository& repository, Error* error)
{
    // Both tables go together, so no capture is left without its run. The Send rows stay.
    return repository.executeInOneTransaction(
        {{QStringLiteral("DELETE FROM SendPreview"), {}}, {QStringLiteral("DELETE FROM Preview"), {}}}, error);
}

} // namespace CampaignPreviewRuns
