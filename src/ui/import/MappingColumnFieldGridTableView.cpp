/*
 * Holds the rows that pair each field with an imported column, and fills the menus where the user
 * changes the pairing. setImportedColumns must come before initEntities, which proposes a column
 * for each field and adds a row for each captioned column left over. The choice itself lives in
 * the rows; m_selected is derived from them and recounted after a change, so that fillMenu can
 * hide columns taken elsewhere.
 */
#include "MappingColumnFieldGridTableView.h"

#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "import/FieldMeaning.h"
#include "ui/kit/FontManager.h"
#include "ui/widgets/ColumnManagerEntity.h"
#include "ui/widgets/ScrollButton.h"

MappingColumnFieldGridTableView::MappingColumnFieldGridTableView(QWidget* parent)
    : ColumnManagerTableView(parent)
{
}

void MappingColumnFieldGridTableView::setImportedColumns(const QMap<int, QString>& columns)
{
    m_columns = columns;
    // Columns 0, 1, ... first, then any other key.
    m_orderedKeys.clear();
    // For the keys 0, 2 and 5 this loop tries 0, 1 and 2 and takes 0 and 2; the next one adds 5.
    // QMap iterates in ascending order, so the remaining keys come sorted.
    for (int k = 0; k < columns.size(); ++k) {
        if (columns.contains(k))
            m_orderedKeys.append(k);
    }
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (!m_orderedKeys.contains(it.key()))
            m_orderedKeys.append(it.key());
    }
}

void MappingColumnFieldGridTableView::initEntities(const QList<MappingField>& fields)
{
    rows().clear();
    m_selected.clear();
    MappingField email;
    email.id = email.caption = Strings::text(QStringLiteral("UcCampImportMapping_Email"));
    // The e-mail field goes first, so index f means the same field in all, captions and proposed.
    QList<MappingField> all{email};
    all += fields;
    QStringList captions;
    for (const MappingField& field : std::as_const(all))
        captions.append(field.caption);
    // By caption and meaning only: a column is never put into a field that does not name
    // it because it happens to stand at that field's place.
    const QList<int> proposed = fieldmeaning::propose(captions, m_columns);
    QStringList names;
    for (qsizetype f = 0; f < all.size(); ++f) {
        const MappingField& field = all.at(f);
        auto row = std::make_shared<MappingColumnFieldsEntity>();
        row->columnField = field;
        row->name = field.caption;
        row->guid = field.id;
        row->type = field.type;
        // Fields that came with the request cannot be deleted: canDeleteRow reads this flag.
        row->enable = false;
        row->lock = rows().isEmpty(); // the e-mail row's name stays
        row->selection = proposed.at(f);
        if (row->selection >= 0)
            m_selected.insert(row->selection);
        names.append(row->name);
        rows().append(row);
    }
    // A column no field takes is proposed as a field of its own, under its caption.
    for (const int key : std::as_const(m_orderedKeys)) {
        const QString caption = m_columns.value(key).trimmed();
        // A column with a blank caption gets no row, but the menus still offer it.
        if (m_selected.contains(key) || caption.isEmpty())
            continue;
        auto row = std::make_shared<MappingColumnFieldsEntity>();
        row->columnField.id = row->guid = UUIDShort::UUIDShortString();
        // Counted before the row is appended, e-mail row included: after the e-mail row and two
        // fields, the new one gets 4.
        row->columnField.index = int(rows().size()) + 1;
        row->columnField.isNew = true;
        row->name = row->columnField.caption = ColumnManagerNames::uniqueName(caption, QString(), names);
        row->enable = true;
        row->selection = key;
        m_selected.insert(key);
        names.append(row->name);
        rows().append(row);
    }
    updateEntities();
}

void MappingColumnFieldGridTableView::updateEntities()
{
    countSelected();
    reloadRows();
}

void MappingColumnFieldGridTableView::countSelected()
{
    // Rebuilt from nothing, so that a column given up by a changed or deleted row becomes free
    // again.
    m_selected.clear();
    for (int row = 0; row < rows().size(); ++row) {
        if (const int selection = entity(row)->selection; selection >= 0)
            m_selected.insert(selection);
    }
}

std::shared_ptr<MappingColumnFieldsEntity> MappingColumnFieldGridTableView::entity(int row) const
{
    // The cast is unchecked: the grid may hold only MappingColumnFieldsEntity rows. An index out
    // of range gives a null pointer, so callers must pass an existing row.
    return std::static_pointer_cast<MappingColumnFieldsEntity>(rows().value(row));
}

QStringList MappingColumnFieldGridTableView::headerKeys() const
{
    return {QStringLiteral("UcCampImportMapping_Target"), QStringLiteral("UcCampImportMapping_Source"),
            QStringLiteral("UcCampImportMapping_DataGridActionHeader")};
}

void MappingColumnFieldGridTableView::fillMenu(ScrollButton* menu, int row) const
{
    const int own = entity(row)->selection;
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    // With columns 0, 1 and 2, where this row has 1 and another has 0, the menu offers 1, 2 and
    // the empty entry, whose key is -1.
    for (const int key : m_orderedKeys) {
        if (key == own || !m_selected.contains(key)) {
            titles.insert(key, FontManager::styledText(m_columns.value(key), 240));
            keys.append(key);
        }
    }
    titles.insert(-1, FontManager::styledText(Strings::text(QStringLiteral("UcCampImportMapping_EmptyColumn")), 240));
    keys.append(-1);
    menu->setMenuTitles(titles, keys);
    menu->selectItemWithKey(own);
    menu->setAttributedTitle(titles.value(own));
    menu->setEnabled(true);
}

void MappingColumnFieldGridTableView::menuChose(int row, const QVariant& key)
{
    // The grid is drawn again once the menu has answered.
    entity(row)->selection = key.toInt();
    // The other rows' menus, when next filled, then offer the column just released and leave out
    // the one just taken.
    countSelected();
}

bool MappingColumnFieldGridTableView::canDeleteRow(int row) const
{
    return entity(row)->enable;
}
