#pragma once

#include "session/UserInterfaceSettings.h"

#include "ui/screen/Screen.h"

#include <memory>

struct AccountContext;
class QCheckBox;
class QLabel;
class StyledLabel;

// The questions the screens ask before an operation and may stop asking, one row
// each with its check box: on, the question is asked ("Ask"); off, it is not ("Do not
// ask"). Each showing reads the stored flags; each click writes its flag at once.
// Rows are named "promptCheck_<row>" and "promptState_<row>". The keyboard walks the
// rows in a ring. Main thread only.
class GeneralInterfaceViewController : public Screen
{
    Q_OBJECT

public:
    GeneralInterfaceViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~GeneralInterfaceViewController() override;

    void viewDidAppear() override;
    QString title() const override;

    static constexpr int RowCount = UserInterfaceSettings::PromptCount;
    QCheckBox* checkBox(int row) const;
    // A check box's action: the row shows and stores its new state.
    void checkBoxStateOnChange(int row);
    // Builds the rows from the stored flags (writes nothing).
    void reloadRows();

protected:
    QWidget* loadView() override;
    // Tab and Shift+Tab go round the six rows; Space toggles the focused row.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState(int row, bool ask);

    std::shared_ptr<const AccountContext> m_context;
    QCheckBox* m_checks[RowCount] = {};
    QLabel* m_icons[RowCount] = {};
    StyledLabel* m_states[RowCount] = {};
};
