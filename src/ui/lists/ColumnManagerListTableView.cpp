#include "ColumnManagerListTableView.h"

#include "lists/ListEntities.h"
#include "ui/widgets/ColumnManagerEntity.h"

void ColumnManagerListTableView::initEntitiesWithContactFields(
    const QList<std::shared_ptr<ListContactFieldEntity>>& fields)
{
    rows().append(ColumnManagerListEntity::createMailEntity());
    for (const auto& field : fields) {
        auto row = ColumnManagerListEntity::createEntity();
        row->type = field->Type();
        row->name = field->Caption();
        row->guid = field->ID().toString();
        rows().append(row);
    }
}

QStringList ColumnManagerListTableView::headerKeys() const
{
    return {QStringLiteral("UcListContactsManageFields_HeaderName"),
            QStringLiteral("UcListContactsManageFields_HeaderType"),
            QStringLiteral("UcListContactsManageFields_HeaderAction")};
}
