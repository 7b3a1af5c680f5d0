#include "ColumnManagerListPopinController.h"

#include "ColumnManagerListTableView.h"
#include "ui/widgets/ColumnManagerEntity.h"

ColumnManagerListPopinController::ColumnManagerListPopinController(
    const QList<std::shared_ptr<ListContactFieldEntity>>& fields)
    : ColumnManagerPopinController({"UcListContactsManageFields_Title", "UcListContactsManageFields_AddField",
                                    "UcListContactsManageFields_BtnOk", "UcListContactsManageFields_BtnCancel",
                                    "UcListContactsManageFields_NewField", "ColumnManagerListPopin"})
    , m_fields(fields)
{
}

ColumnManagerListPopinController::~ColumnManagerListPopinController() = default;

ColumnManagerListTableView* ColumnManagerListPopinController::tableView() const
{
    return static_cast<ColumnManagerListTableView*>(table());
}

ColumnManagerTableView* ColumnManagerListPopinController::makeTable(QWidget* parent)
{
    auto* table = new ColumnManagerListTableView(parent);
    table->initEntitiesWithContactFields(m_fields);
    return table;
}

std::shared_ptr<ColumnManagerEntity> ColumnManagerListPopinController::newRow() const
{
    return ColumnManagerListEntity::createEntity();
}
