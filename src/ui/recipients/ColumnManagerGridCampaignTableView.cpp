/*
 * Turns a campaign's recipient fields into table rows and gives an edited name its final, distinct
 * form. The e-mail row goes first, so in a table that was empty the field at position 0 lands on
 * row 1.
 */
#include "ColumnManagerGridCampaignTableView.h"

#include "campaigns/CampaignRecipientFieldEntity.h"
#include "ui/widgets/ColumnManagerEntity.h"

void ColumnManagerGridCampaignTableView::initEntitiesWithRecipientFields(
    const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields)
{
    rows().append(ColumnManagerGridCampaignEntity::createMailEntity());
    for (const auto& field : fields) {
        auto row = ColumnManagerGridCampaignEntity::createEntity();
        row->type = field->Type();
        row->name = field->Caption();
        row->guid = field->ID().toString();
        rows().append(row);
    }
}

QStringList ColumnManagerGridCampaignTableView::headerKeys() const
{
    return {QStringLiteral("UcCampManageFields_HeaderName"), QStringLiteral("UcCampManageFields_HeaderType"),
            QStringLiteral("UcCampManageFields_HeaderAction")};
}

QString ColumnManagerGridCampaignTableView::nameAfterEdit(const QString& typed, int row) const
{
    QStringList names;
    for (const auto& entity : rows())
        names.append(entity->name);
    // names covers the edited row too, so that row's current name is passed beside the list.
    return ColumnManagerNames::uniqueName(typed, rows().at(row)->name, names);
}
