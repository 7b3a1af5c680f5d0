#pragma once

#include "ui/screen/popins/PopinContentController.h"
#include "ui/widgets/ColumnManagerTableView.h"

#include <memory>

class QPushButton;
struct ColumnManagerEntity;

// What a column manager hands back to its screen.
class ColumnManagerPopinControllerDelegate
{
public:
    virtual ~ColumnManagerPopinControllerDelegate() = default;
    virtual void didCancelColumnManager() = 0;
    // The field rows in table order, without the e-mail row.
    virtual void didOkColumnManager(const QList<std::shared_ptr<ColumnManagerEntity>>& rows) = 0;
};

// The popin of a list's or a campaign's fields: rename, retype, add and delete them; the
// rows go back to the screen on OK. It grows 28 points per row (the e-mail row
// included) up to 12 rows; past that the table scrolls. A subclass gives the table, its
// new rows and its texts.
class ColumnManagerPopinController : public PopinContentController, public ColumnManagerTableViewDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 28;
    static constexpr int kMaxShownRows = 12;

    ~ColumnManagerPopinController() override;

    void setDelegate(ColumnManagerPopinControllerDelegate* delegate) { m_delegate = delegate; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* addColumnButton() const { return m_addColumnButton; }
    QWidget* contentView() const { return m_view; }

    void actionAddColumn();
    void actionCancel();
    void ActionOk() override;
    void deleteItem() override;

protected:
    struct Texts
    {
        const char* title;
        const char* addField;
        const char* ok;
        const char* cancel;
        // The new rows' name: a prefix followed by a number, or a format with one.
        const char* newField;
        const char* viewName;
    };
    explicit ColumnManagerPopinController(const Texts& texts);

    // The table, filled with the e-mail row and the fields.
    virtual ColumnManagerTableView* makeTable(QWidget* parent) = 0;
    virtual std::shared_ptr<ColumnManagerEntity> newRow() const = 0;
    ColumnManagerTableView* table() const { return m_tableView; }

    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void initFramePopin();
    void resizeView(int delta);

    Texts m_texts;
    ColumnManagerPopinControllerDelegate* m_delegate = nullptr;
    ColumnManagerTableView* m_tableView = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_addColumnButton = nullptr;
    QWidget* m_view = nullptr;
};
