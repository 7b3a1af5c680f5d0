#pragma once

#include "ui/widgets/ColumnManagerTableView.h"

class CampaignRecipientFieldEntity;

// The field table of the recipients column manager: a name another row bears is made
// unique when its edit ends (City → City_1, Code_7 → Code_9 past Code_8).
class ColumnManagerGridCampaignTableView : public ColumnManagerTableView
{
    Q_OBJECT

public:
    using ColumnManagerTableView::ColumnManagerTableView;

    // The e-mail row, then one row per recipient field in order.
    void initEntitiesWithRecipientFields(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields);

protected:
    QStringList headerKeys() const override;
    QString nameAfterEdit(const QString& typed, int row) const override;
    bool reloadsRowAfterEdit() const override { return true; }
};
