#pragma once

#include "ImportPopinRequests.h"
#include "ui/widgets/ColumnManagerEntity.h"
#include "ui/widgets/ColumnManagerTableView.h"

#include <QMap>
#include <QSet>

// One row of the mapping grid: a field and the imported column chosen for it.
struct MappingColumnFieldsEntity : ColumnManagerEntity
{
    MappingField columnField;
    // The imported column's number, -1 for none.
    int selection = -1;
    // Added in the popin: it may be deleted.
    bool enable = true;
};

// The mapping grid: one row per field (name, imported column, delete), the e-mail row
// first. Each row's menu offers the columns no other row has chosen, its own, and
// "none".
class MappingColumnFieldGridTableView : public ColumnManagerTableView
{
    Q_OBJECT

public:
    explicit MappingColumnFieldGridTableView(QWidget* parent = nullptr);

    void setImportedColumns(const QMap<int, QString>& columns);
    // The rows of the e-mail pseudo-field and the fields, each with the column of the
    // same caption or meaning (fieldmeaning::propose), none without one; then one row
    // per column no field takes, proposed as a new field of the column's caption.
    void initEntities(const QList<MappingField>& fields);
    // The columns some row has chosen, from the rows.
    void updateEntities();
    std::shared_ptr<MappingColumnFieldsEntity> entity(int row) const;
    const QList<int>& orderedColumns() const { return m_orderedKeys; }
    const QMap<int, QString>& importedColumns() const { return m_columns; }

protected:
    QStringList headerKeys() const override;
    QString nameAfterEdit(const QString& typed, int) const override { return typed; }
    bool reloadsRowAfterEdit() const override { return false; }
    void fillMenu(ScrollButton* menu, int row) const override;
    void menuChose(int row, const QVariant& key) override;
    bool canDeleteRow(int row) const override;

private:
    void countSelected();

    QMap<int, QString> m_columns;
    QList<int> m_orderedKeys;
    QSet<int> m_selected;
};
