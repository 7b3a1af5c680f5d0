#pragma once

#include "ui/screen/popins/PopinContentController.h"
#include "ui/widgets/ColumnManagerTableView.h"

#include <memory>

class ColumnManagerListTableView;
class ListContactFieldEntity;
class QPushButton;
struct ColumnManagerEntity;

// What the list column manager hands back to the contacts screen.
class ColumnManagerListPopinControllerDelegate
{
public:
    virtual ~ColumnManagerListPopinControllerDelegate() = default;
    virtual void didCancelColumnManager() = 0;
    // The field rows in table order, without the e-mail row.
    virtual void didOkColumnManager(const QList<std::shared_ptr<ColumnManagerEntity>>& rows) = 0;
};

// The popin of a list's fields: rename, retype, add and delete them; the rows go back to
// the screen on OK. It grows 28 points per row up to 12 rows; past that the table scrolls.
class ColumnManagerListPopinController : public PopinContentController, public ColumnManagerTableViewDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 28;
    static constexpr int kMaxShownRows = 12;

    explicit ColumnManagerListPopinController(const QList<std::shared_ptr<ListContactFieldEntity>>& fields);
    ~ColumnManagerListPopinController() override;

    void setDelegate(ColumnManagerListPopinControllerDelegate* delegate) { m_delegate = delegate; }
    ColumnManagerListTableView* tableView() const { return m_tableView; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* addColumnButton() const { return m_addColumnButton; }

    void actionAddColumn();
    void actionCancel();
    void ActionOk() override;
    void deleteItem() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void initFramePopin();
    void resizeView(int delta);

    QList<std::shared_ptr<ListContactFieldEntity>> m_fields;
    ColumnManagerListPopinControllerDelegate* m_delegate = nullptr;
    ColumnManagerListTableView* m_tableView = nullptr;
    QWidget* m_tableHeaderView = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_addColumnButton = nullptr;
    QWidget* m_view = nullptr;
};
