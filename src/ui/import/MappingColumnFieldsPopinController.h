#pragma once

#include "ImportPopinRequests.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/widgets/ColumnManagerTableView.h"

#include <memory>

class MappingColumnFieldGridTableView;
class Navigator;
class QPushButton;

// The column mapping popin: which imported column fills which field of the list or the
// campaign. One row per field, the e-mail row first, then the existing fields, then the
// fields added here; each row's menu is pre-set by caption. OK hands back one entry per
// imported column (its field or none), then the fields that fill no column. The popin
// grows 28 points per row up to 12 rows; past that the grid scrolls.
class MappingColumnFieldsPopinController : public PopinContentController, public ColumnManagerTableViewDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 28;
    static constexpr int kMaxShownRows = 12;

    explicit MappingColumnFieldsPopinController(ImportMappingRequest request);
    ~MappingColumnFieldsPopinController() override;

    // Shows the popin over the main window (the opener of ImportMapping).
    static std::shared_ptr<MappingColumnFieldsPopinController> open(Navigator& navigator,
                                                                    const ImportMappingRequest& request);

    MappingColumnFieldGridTableView* tableView() const { return m_tableView; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* addColumnButton() const { return m_addColumnButton; }

    void actionAddColumn();
    void actionCancel();
    void ActionOk() override;
    void deleteItem() override;
    void didClose() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void resizeView(int delta);

    ImportMappingRequest m_request;
    MappingColumnFieldGridTableView* m_tableView = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_addColumnButton = nullptr;
    QWidget* m_view = nullptr;
};
