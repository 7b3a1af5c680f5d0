#pragma once

#include "DatabasePopinRequests.h"
#include "ui/screen/popins/PopinContentController.h"

#include <memory>

class Navigator;
class QComboBox;
class QPushButton;

// The popin in which the user picks one table of the database. The table chosen last
// time (compared in lower case) is preselected, otherwise the first one. Import hands
// the table, as listed, to the opener; cancel only closes.
class ChoiceTableDBPopinController : public PopinContentController
{
    Q_OBJECT

public:
    explicit ChoiceTableDBPopinController(ChoiceTableDBPopinRequest request);
    ~ChoiceTableDBPopinController() override;

    static std::shared_ptr<ChoiceTableDBPopinController> open(Navigator& navigator,
                                                              const ChoiceTableDBPopinRequest& request);

    QComboBox* tableMenu() const { return m_tableMenu; }
    QPushButton* importButton() const { return m_importButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    void actionImport();
    void actionCancel();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    ChoiceTableDBPopinRequest m_request;
    QComboBox* m_tableMenu = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
