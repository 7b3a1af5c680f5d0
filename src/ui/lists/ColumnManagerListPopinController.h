#pragma once

#include "ui/import/ColumnManagerPopinController.h"

class ColumnManagerListTableView;
class ListContactFieldEntity;

using ColumnManagerListPopinControllerDelegate = ColumnManagerPopinControllerDelegate;

// The column manager of a list's contact fields.
class ColumnManagerListPopinController : public ColumnManagerPopinController
{
    Q_OBJECT

public:
    explicit ColumnManagerListPopinController(const QList<std::shared_ptr<ListContactFieldEntity>>& fields);
    ~ColumnManagerListPopinController() override;

    ColumnManagerListTableView* tableView() const;

protected:
    ColumnManagerTableView* makeTable(QWidget* parent) override;
    std::shared_ptr<ColumnManagerEntity> newRow() const override;

private:
    QList<std::shared_ptr<ListContactFieldEntity>> m_fields;
};
