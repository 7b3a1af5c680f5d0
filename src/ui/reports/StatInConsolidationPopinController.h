#pragma once

#include "ui/screen/popins/PopinContentController.h"

class PointingHandCursorButton;
class PopinSpinner;
class QLabel;

// Tells a person who opens the reports while the account's statistics are made for the
// first time why they are still empty: a turning spinner, a line of explanation, a link
// to the help page and a close button. Whoever shows it closes it when that
// consolidation ends.
class StatInConsolidationPopinController : public PopinContentController
{
    Q_OBJECT

public:
    StatInConsolidationPopinController();

    // Opens the help page in the browser; the popin stays.
    void ActionMore();
    void ActionClose();

    QLabel* messageLabel() const { return m_message; }
    PointingHandCursorButton* moreButton() const { return m_moreButton; }
    PointingHandCursorButton* closeButton() const { return m_closeButton; }
    PopinSpinner* spinner() const { return m_spinner; }

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    QLabel* m_message = nullptr;
    PopinSpinner* m_spinner = nullptr;
    PointingHandCursorButton* m_moreButton = nullptr;
    PointingHandCursorButton* m_closeButton = nullptr;
};
