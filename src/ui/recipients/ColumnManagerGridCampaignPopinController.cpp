/*
 * Supplies the shared column manager popin with what is particular to a campaign: its text keys, a
 * table filled from the recipient fields, and the row used for a new field. The fields are kept at
 * construction because the table is only built later, in makeTable.
 */
#include "ColumnManagerGridCampaignPopinController.h"

#include "ColumnManagerGridCampaignTableView.h"
#include "ui/widgets/ColumnManagerEntity.h"

ColumnManagerGridCampaignPopinController::ColumnManagerGridCampaignPopinController(
    const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields)
    : ColumnManagerPopinController({"UcCampManageFields_Title", "UcCampManageFields_AddField",
                                    "UcCampManageFields_BtnOk", "UcCampManageFields_BtnCancel",
                                    "UcCampManageFields_NewField", "ColumnManagerGridCampaignPopin"})
    , m_fields(fields)
{
}

ColumnManagerGridCampaignPopinController::~ColumnManagerGridCampaignPopinController() = default;

ColumnManagerGridCampaignTableView* ColumnManagerGridCampaignPopinController::tableView() const
{
    // The unchecked cast relies on table() being the one that makeTable built.
    return static_cast<ColumnManagerGridCampaignTableView*>(table());
}

ColumnManagerTableView* ColumnManagerGridCampaignPopinController::makeTable(QWidget* parent)
{
    auto* table = new ColumnManagerGridCampaignTableView(parent);
    table->initEntitiesWithRecipientFields(m_fields);
    return table;
}

std::shared_ptr<ColumnManagerEntity> ColumnManagerGridCampaignPopinController::newRow() const
{
    return ColumnManagerGridCampaignEntity::createEntity();
}
