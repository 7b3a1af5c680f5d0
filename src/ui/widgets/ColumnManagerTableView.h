#pragma once

#include "ui/kit/TextFieldFirstResponder.h"
#include "ui/widgets/QV_SlaveTableView.h"
#include "ui/widgets/ScrollButton.h"

#include <QPointer>
#include <QStringList>

#include <memory>

struct ColumnManagerEntity;

// What a column manager's field table tells its popin.
class ColumnManagerTableViewDelegate
{
public:
    virtual ~ColumnManagerTableViewDelegate() = default;
    // A row was removed (the rows already lack it).
    virtual void deleteItem() = 0;
    // Return confirmed the popin.
    virtual void ActionOk() = 0;
};

// The field table of the column managers: one row per field with its name (editable),
// its type (a menu) and a delete button; the locked e-mail row first. The list and the
// recipients managers differ in their header texts and in what a name edit stores; the
// import mapping puts the imported columns in the menu.
class ColumnManagerTableView : public QV_SlaveTableView,
                               public ScrollButtonDelegate,
                               public TextFieldFirstResponderDelegate,
                               public TextFieldKeyEventDelegate
{
    Q_OBJECT

public:
    using Row = std::shared_ptr<ColumnManagerEntity>;
    static constexpr int kRowHeight = 28;

    explicit ColumnManagerTableView(QWidget* parent = nullptr);
    ~ColumnManagerTableView() override;

    // The rows in table order; row 0 is the e-mail row.
    QList<Row>& rows() { return m_rows; }
    const QList<Row>& rows() const { return m_rows; }
    // Rebuilds every row's cells.
    void reloadRows();
    // Header titles by key, column widths, the delete column last.
    void customizeHeaders();

    ColumnManagerTableViewDelegate* delegateColumnManager() const { return m_delegateColumnManager; }
    void setDelegateColumnManager(ColumnManagerTableViewDelegate* delegate) { m_delegateColumnManager = delegate; }
    bool isTextEditing() const { return m_isTextEditing; }
    bool isEndingEdition() const { return m_isEndingEdition; }

    // The name field now showing a row, and the row of a name field (0 when none).
    TextFieldFirstResponder* textFieldOfRow(int row) const;
    int rowForTextField(const QLineEdit* field) const;
    QWidget* cellView(int row, const QString& column) const;
    bool isNameRowAlreadyExist(const QString& name) const;

    // Ends a running name edit of the selected row, storing it.
    void saveCurrentTextField();
    // The delete button of a row.
    void actionDeleteField(int row);
    // A name edit began and ended.
    void controlTextDidBeginEditing();
    void controlTextDidEndEditing(QLineEdit* field);

    void textFieldBecomeFirstResponder(TextFieldFirstResponder* field) override;
    void textFieldEnterEvent(TextFieldFirstResponder* field) override;
    void selectedItem(ScrollButton* button) override;
    void willOpen(ScrollButton* button) override;

protected:
    // The header text keys of the name, type and delete columns.
    virtual QStringList headerKeys() const = 0;
    // The name a row takes when its edit ends with that text.
    virtual QString nameAfterEdit(const QString& typed, int row) const = 0;
    // Whether the row is redrawn after a name edit.
    virtual bool reloadsRowAfterEdit() const = 0;
    // The menu of the row's middle column: titles, keys, the key shown, whether it
    // acts. The column managers offer the field types (locked rows do not act).
    virtual void fillMenu(ScrollButton* menu, int row) const;
    // The row's menu chose `key`.
    virtual void menuChose(int row, const QVariant& key);
    // Whether the row's delete button acts (locked rows' do not).
    virtual bool canDeleteRow(int row) const;
    void resizeEvent(QResizeEvent* event) override;

private:
    void selectRowAlone(int row);
    // The name fields as wide as the name column less 20 points.
    void layoutNameFields();
    void buildCells(int row);

    QList<Row> m_rows;
    QList<QPointer<TextFieldFirstResponder>> m_textFields;
    bool m_isTextEditing = false;
    bool m_isEndingEdition = false;
    ColumnManagerTableViewDelegate* m_delegateColumnManager = nullptr;
};
