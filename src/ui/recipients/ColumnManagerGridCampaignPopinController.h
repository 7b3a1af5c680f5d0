#pragma once

#include "ui/import/ColumnManagerPopinController.h"

class CampaignRecipientFieldEntity;
class ColumnManagerGridCampaignTableView;

using ColumnManagerGridCampaignPopinControllerDelegate = ColumnManagerPopinControllerDelegate;

// The column manager of a campaign's recipient fields: the e-mail row (locked), then one
// row per field; a new row gets a new short identifier and the first free name.
class ColumnManagerGridCampaignPopinController : public ColumnManagerPopinController
{
    Q_OBJECT

public:
    explicit ColumnManagerGridCampaignPopinController(
        const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields);
    ~ColumnManagerGridCampaignPopinController() override;

    ColumnManagerGridCampaignTableView* tableView() const;

protected:
    ColumnManagerTableView* makeTable(QWidget* parent) override;
    std::shared_ptr<ColumnManagerEntity> newRow() const override;

private:
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> m_fields;
};
