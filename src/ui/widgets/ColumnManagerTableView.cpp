/*
 * Shows the field rows as cell widgets and writes name edits, type choices and deletions back into
 * the shared row objects. The model holds only empty maps that supply the row count; what is seen
 * comes from the widgets buildCells() makes from m_rows. Those widgets keep their row number, so
 * removing a row calls for reloadRows(). Two flags, m_isTextEditing and m_isEndingEdition, tell a
 * Return that ends a name edit from one that confirms the popin.
 */
#include "ColumnManagerTableView.h"

#include "ColumnManagerEntity.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StatusIcons.h"
#include "ui/kit/TooltipButton.h"
#include "ui/widgets/TableCellViews.h"
#include "ui/widgets/ZKTableHeaderView.h"

#include <QHeaderView>
#include <QPainter>

namespace {

const QString kName = QStringLiteral("NameColumn");
const QString kType = QStringLiteral("TypeColumn");
const QString kDelete = QStringLiteral("DeleteColumn");
constexpr int kDeleteWidth = 44;

// SourceIn keeps the alpha of the image and replaces its colour, so the icon's shape stays and
// turns grey.
QImage darkGrey(QImage image)
{
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QColor(80, 80, 80));
    return image;
}

} // namespace

ColumnManagerTableView::ColumnManagerTableView(QWidget* parent)
    : QV_SlaveTableView(parent)
{
    // The titles stay empty here because headerKeys() is pure virtual and cannot be called during
    // construction; customizeHeaders() sets them later.
    setColumns({{kName, QString(), 200},
                {kType, QString(), 200},
                {kDelete, QString(), kDeleteWidth, kDeleteWidth, kDeleteWidth}});
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

ColumnManagerTableView::~ColumnManagerTableView()
{
    // The base classes delete the cells after this object is gone: a name field losing
    // the focus then must reach nothing of it.
    for (const QPointer<TextFieldFirstResponder>& field : std::as_const(m_textFields)) {
        if (!field)
            continue;
        // Drops both lambda connections made in buildCells(), since they use this table as their
        // context object.
        field->disconnect(this);
        field->setDelegateFirstResponder(nullptr);
        field->setDelegateKeyEvent(nullptr);
    }
}

void ColumnManagerTableView::customizeHeaders()
{
    const QStringList keys = headerKeys();
    QList<TarvonelTableColumn> columns;
    // The name and type columns split what the delete column leaves: a viewport of 444 gives 200
    // each. Neither starts below 20.
    const int half = std::max(20, (viewport()->width() - kDeleteWidth) / 2);
    columns.append({kName, Strings::text(keys.value(0)), half, 20, 10000000});
    columns.append({kType, Strings::text(keys.value(1)), half, 20, 10000000});
    columns.append({kDelete, Strings::text(keys.value(2)), kDeleteWidth, kDeleteWidth, kDeleteWidth});
    setColumns(columns);
    horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    reloadRows();
}

void ColumnManagerTableView::resizeEvent(QResizeEvent* event)
{
    QV_SlaveTableView::resizeEvent(event);
    const int half = std::max(20, (viewport()->width() - kDeleteWidth) / 2);
    setColumnWidth(0, half);
    // The type column takes the remainder, so the odd point of a 445 wide viewport goes here (201
    // against 200) and no gap is left.
    setColumnWidth(1, viewport()->width() - kDeleteWidth - half);
    setColumnWidth(2, kDeleteWidth);
    layoutNameFields();
}

void ColumnManagerTableView::layoutNameFields()
{
    for (const QPointer<TextFieldFirstResponder>& field : std::as_const(m_textFields)) {
        // The fields sit in no layout, so they must be placed again whenever the column width
        // changes. In a row 28 high the top is 4; a column of 200 gives a field of 180.
        if (field)
            field->setGeometry(10, kRowHeight / 2 - 10, std::max(20, columnWidth(0) - 20), 20);
    }
}

// Cells are rebuilt from m_rows alone, so text typed in a field but not yet stored is lost; end
// the edit first.
void ColumnManagerTableView::reloadRows()
{
    QList<QVariantMap> maps;
    maps.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        maps.append(QVariantMap{});
    setTableContent(maps);
    // The old field pointers go before buildCells() fills the list again, one row at a time.
    m_textFields.clear();
    for (int row = 0; row < m_rows.size(); ++row)
        buildCells(row);
    layoutNameFields();
}

// Also used for a single row after a name edit. setIndexWidget() hands each cell to the view,
// which deletes the one it replaces.
void ColumnManagerTableView::buildCells(int row)
{
    const Row& entity = m_rows.at(row);
    const bool pair = row % 2 == 1;

    auto* nameCell = new QVTableCellView;
    nameCell->setObjectName(QStringLiteral("NameCell"));
    nameCell->setPair(pair);
    nameCell->setRightBorder(true);
    auto* field = new TextFieldFirstResponder(nameCell);
    field->setText(FontManager::styledText(entity->name, 230).string());
    field->setReadOnly(entity->lock);
    field->setEnabled(!entity->lock);
    field->setDelegateFirstResponder(this);
    field->setDelegateKeyEvent(this);
    // textEdited comes only from typing, not from setText(), so filling the field above does not
    // count as an edit.
    connect(field, &QLineEdit::textEdited, this, [this] { controlTextDidBeginEditing(); });
    // editingFinished can follow both Return and loss of focus; the handler ignores it when no
    // edit is running.
    connect(field, &QLineEdit::editingFinished, this, [this, field] { controlTextDidEndEditing(field); });
    if (m_textFields.size() <= row)
        m_textFields.resize(row + 1);
    m_textFields[row] = field;
    setIndexWidget(model()->index(row, 0), nameCell);
    layoutNameFields();

    auto* typeCell = new QVScrollButtonTableCellView;
    typeCell->setObjectName(QStringLiteral("TypeCell"));
    typeCell->setPair(pair);
    typeCell->setRightBorder(true);
    ScrollButton* menu = typeCell->scrollButton();
    menu->setDelegate(this);
    menu->setAutoresizing(false);
    menu->setDynamicTitle(true);
    menu->setCloseAfterSelection(true);
    // selectedItem() and willOpen() read this number back to find the row the menu belongs to.
    menu->setProperty("row", row);
    fillMenu(menu, row);
    setIndexWidget(model()->index(row, 1), typeCell);

    auto* deleteCell = new QVTooltipButtonTableCellView;
    deleteCell->setObjectName(QStringLiteral("DeleteCell"));
    deleteCell->setPair(pair);
    deleteCell->setRightBorder(false);
    TooltipButton* button = deleteCell->tooltipButton();
    button->setImage(darkGrey(StatusIcons::imageNamed(QStringLiteral("iconTrash15"))));
    button->setToolTip(Strings::text(QStringLiteral("UcListContactsTypeFieldSettings_Delete")));
    // The number is read at the click, and holds only as long as the rows keep their order.
    button->setObj(row);
    button->setEnabled(canDeleteRow(row));
    connect(button, &QAbstractButton::clicked, this, [this, button] { actionDeleteField(button->obj().toInt()); });
    setIndexWidget(model()->index(row, 2), deleteCell);
}

void ColumnManagerTableView::fillMenu(ScrollButton* menu, int row) const
{
    const Row& entity = m_rows.at(row);
    KeyedValues<AttributedString> titles;
    const QStringList captionKeys = ColumnManagerEntity::typeCaptionKeys();
    // The menu key is the position in the caption list and also the stored type code, so the list
    // order, the keys 0 to 3 and the saved values must change together.
    for (int code = 0; code < captionKeys.size(); ++code)
        titles.insert(code, FontManager::styledText(Strings::text(captionKeys.at(code)), 240));
    menu->setMenuTitles(titles, QVariantList{0, 1, 2, 3});
    menu->selectItemWithKey(int(entity->type));
    menu->setAttributedTitle(FontManager::styledText(Strings::text(captionKeys.value(int(entity->type))), 240));
    menu->setEnabled(!entity->lock);
}

// The row must be valid; selectedItem() checks it before calling.
void ColumnManagerTableView::menuChose(int row, const QVariant& key)
{
    m_rows.at(row)->type = key.toLongLong();
}

bool ColumnManagerTableView::canDeleteRow(int row) const
{
    return !m_rows.at(row)->lock;
}

// Null for a row out of range, and also when the field has been deleted since.
TextFieldFirstResponder* ColumnManagerTableView::textFieldOfRow(int row) const
{
    return row >= 0 && row < m_textFields.size() ? m_textFields.at(row).data() : nullptr;
}

// An unknown field yields 0, the e-mail row; as that row is locked, controlTextDidEndEditing()
// then stores nothing.
int ColumnManagerTableView::rowForTextField(const QLineEdit* field) const
{
    for (int row = 0; row < m_textFields.size(); ++row) {
        if (m_textFields.at(row) == field)
            return row;
    }
    return 0;
}

QWidget* ColumnManagerTableView::cellView(int row, const QString& column) const
{
    const int index = columnWithIdentifier(column);
    return index < 0 ? nullptr : indexWidget(model()->index(row, index));
}

// Compares exactly, upper and lower case included, and counts every row, even one being edited.
bool ColumnManagerTableView::isNameRowAlreadyExist(const QString& name) const
{
    for (const Row& row : m_rows) {
        if (row->name == name)
            return true;
    }
    return false;
}

// Leaves the selection alone when this row is already the only one selected.
void ColumnManagerTableView::selectRowAlone(int row)
{
    if (selectedRowIndexes() != QList<int>{row})
        selectRowIndexes({row}, false);
}

void ColumnManagerTableView::saveCurrentTextField()
{
    const QList<int> selected = selectedRowIndexes();
    if (selected.isEmpty())
        return;
    // The edit is stored before the focus goes. That clears m_isTextEditing, so an editingFinished
    // raised by clearFocus() does not store it twice.
    if (TextFieldFirstResponder* field = textFieldOfRow(selected.first())) {
        if (m_isTextEditing)
            controlTextDidEndEditing(field);
        field->clearFocus();
    }
}

void ColumnManagerTableView::actionDeleteField(int row)
{
    if (row < 0 || row >= m_rows.size() || !canDeleteRow(row))
        return;
    m_rows.removeAt(row);
    // Row numbers after the removed one have shifted, so a kept selection would point at another
    // field.
    unselectAll();
    if (m_delegateColumnManager)
        m_delegateColumnManager->deleteItem();
    // Gives the menus and delete buttons their new row numbers; without it they would act on the
    // wrong row.
    reloadRows();
}

void ColumnManagerTableView::controlTextDidBeginEditing()
{
    m_isTextEditing = true;
}

// Stores the name at most once per edit, because the first call clears m_isTextEditing and later
// ones return at once. The flag m_isEndingEdition then stays set for textFieldEnterEvent().
void ColumnManagerTableView::controlTextDidEndEditing(QLineEdit* field)
{
    if (!m_isTextEditing)
        return;
    m_isTextEditing = false;
    m_isEndingEdition = true;
    const QList<int> selected = selectedRowIndexes();
    // The selected row receives the name; the field's own position counts only when nothing is
    // selected.
    const int row = selected.isEmpty() ? rowForTextField(field) : selected.first();
    if (row < 0 || row >= m_rows.size() || m_rows.at(row)->lock)
        return;
    m_rows.at(row)->name = nameAfterEdit(field->text(), row);
    // Only a stored name that differs from the typed text needs redrawing, for instance when a
    // subclass turns "City" into "City_1".
    if (reloadsRowAfterEdit() && field->text() != m_rows.at(row)->name) {
        // Shown once the field's own signal has returned.
        QMetaObject::invokeMethod(
            this,
            [this, row] {
                // Rows may have been removed between the queuing and this call.
                if (row < m_rows.size())
                    buildCells(row);
            },
            Qt::QueuedConnection);
    }
}

// Focus selects the row, which is how the end of the edit finds where to store the name.
void ColumnManagerTableView::textFieldBecomeFirstResponder(TextFieldFirstResponder* field)
{
    selectRowAlone(rowForTextField(field));
}

// Handles Return whether it arrives before or after editingFinished. Before: the edit is still
// running and is ended here. After: m_isEndingEdition shows that this Return already ended it, so
// it is only used up. With neither flag set, the popin is confirmed.
void ColumnManagerTableView::textFieldEnterEvent(TextFieldFirstResponder* field)
{
    if (m_isTextEditing) {
        // This Return ends the edit; it does not confirm the popin.
        controlTextDidEndEditing(field);
        m_isEndingEdition = false;
        return;
    }
    if (m_isEndingEdition) {
        m_isEndingEdition = false;
        return;
    }
    if (m_delegateColumnManager)
        m_delegateColumnManager->ActionOk();
    // If confirming ended an edit, the flag must not remain, or the next Return would be
    // swallowed.
    if (!m_isTextEditing && m_isEndingEdition)
        m_isEndingEdition = false;
}

void ColumnManagerTableView::selectedItem(ScrollButton* button)
{
    const int row = button->property("row").toInt();
    if (row >= 0 && row < m_rows.size())
        menuChose(row, button->selectedKey());
    // Redraws every row, so the menu captions again show what the rows hold.
    reloadRows();
}

void ColumnManagerTableView::willOpen(ScrollButton* button)
{
    selectRowAlone(button->property("row").toInt());
}
