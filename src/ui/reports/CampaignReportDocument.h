#pragma once

#include <QJsonObject>
#include <QString>

class CampaignReportManager;

// The report document that the export sends to the statistics report service: the
// campaign's figures as the home tab shows them (with or without test sends, all
// events or distinct recipients, as the manager's switches say), built from the
// manager's figures in memory.
namespace CampaignReportDocument {

QJsonObject build(const CampaignReportManager& manager, const QString& routingID);

} // namespace CampaignReportDocument
