#pragma once

#include "ui/widgets/TableColumn.h"

#include <QList>
#include <QTableView>
#include <QVariantMap>

#include <functional>

class ZKTableModel;
class ZKTableView;
class ZKTableHeaderView;

// Key requests of a list table, asked of its delegate. The answers say whether the
// delegate took the request; the defaults take none.
class ZKPressTableViewDelegate
{
public:
    virtual ~ZKPressTableViewDelegate() = default;
    // Told of every key first; the key handling goes on.
    virtual void performKeyPressFromKeyDown(char16_t) {}
    virtual bool goLeftFromTableView(ZKTableView*) { return false; }
    virtual bool goRightFromTableView(ZKTableView*) { return false; }
    // True keeps Return from starting the editing.
    virtual bool preventEnterEditingTableView(ZKTableView*) { return false; }
    // Whether Delete is for the delegate at all.
    virtual bool answersDeleteSelection() const { return false; }
    virtual void deleteSelectionFromTableView(ZKTableView*) {}
    // One selected row; the default hands it to deleteSelectionFromTableView.
    virtual void deleteRecipientFromTableView(ZKTableView* table) { deleteSelectionFromTableView(table); }
};

// The base list table: rows in a ZKTableModel, a flat grey background, whole-table
// selection operations, and Return, Delete and the side arrows turned into delegate
// requests. Row, reload, scroll and selection operations may be called from any thread:
// they run on the GUI thread while the caller waits, so the rows are only ever swapped
// there.
class ZKTableView : public QTableView
{
    Q_OBJECT

public:
    explicit ZKTableView(QWidget* parent = nullptr);
    ~ZKTableView() override;

    ZKTableModel* tableModel() const { return m_model; }
    // Takes a model of a subclass (large tables keep their own rows).
    void setTableModel(ZKTableModel* model);
    void setColumns(const QList<TarvonelTableColumn>& columns);
    int columnWithIdentifier(const QString& identifier) const;
    ZKTableHeaderView* tableHeader() const;
    void setTableHeader(ZKTableHeaderView* header);

    QList<QVariantMap> tableContent() const;
    void setTableContent(const QList<QVariantMap>& rows);
    QList<QVariantMap> tableContentToDelete() const { return m_tableContentToDelete; }
    void setTableContentToDelete(const QList<QVariantMap>& rows) { m_tableContentToDelete = rows; }
    int numberOfRows() const;

    ZKPressTableViewDelegate* pressDelegate() const { return m_pressDelegate; }
    void setPressDelegate(ZKPressTableViewDelegate* delegate) { m_pressDelegate = delegate; }

    // Any thread.
    void reloadData();
    void reloadDataForRowIndexes(const QList<int>& rows, const QList<int>& columns);
    void selectRowIndexes(const QList<int>& rows, bool extend);
    void unselectAll();
    virtual void selectAll() override;
    void selectVisibleRows();
    void reverseSelection();
    void scrollRowToVisible(int row);
    void removeRowsAtIndexes(const QList<int>& rows);
    void insertRowsAtIndexes(int row, const QList<QVariantMap>& rows);

    QList<int> selectedRowIndexes() const;
    // A cell editor is open.
    bool isEditing() const { return state() == EditingState; }
    // The first row shown and how many are shown (GUI thread).
    std::pair<int, int> visibleRows() const;
    QList<int> allColumnIndexes() const;
    // Called after a column was moved; subclasses save the order.
    virtual void moveColumn() {}

    // Answers whether the key was taken.
    bool performKeyPressFromKeyDown(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The rows given, as one selection.
    void applySelection(const QList<int>& rows, bool extend);
    // Runs a change of the table where the table lives, the main thread.
    void onTableThread(std::function<void(ZKTableView&)> change);

private:
    ZKTableModel* m_model = nullptr;
    QList<QVariantMap> m_tableContentToDelete;
    ZKPressTableViewDelegate* m_pressDelegate = nullptr;
};
