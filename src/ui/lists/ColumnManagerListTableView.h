#pragma once

#include "ui/widgets/ColumnManagerTableView.h"

class ListContactFieldEntity;

// The field table of the list column manager: a name edit is stored as typed.
class ColumnManagerListTableView : public ColumnManagerTableView
{
    Q_OBJECT

public:
    using ColumnManagerTableView::ColumnManagerTableView;

    // The e-mail row, then one row per contact field in order.
    void initEntitiesWithContactFields(const QList<std::shared_ptr<ListContactFieldEntity>>& fields);

protected:
    QStringList headerKeys() const override;
    QString nameAfterEdit(const QString& typed, int) const override { return typed; }
    bool reloadsRowAfterEdit() const override { return false; }
};
