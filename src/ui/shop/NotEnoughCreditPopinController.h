#pragma once

#include "ui/screen/popins/PopinContentController.h"

#include <functional>

class PointingHandCursorButton;
class QLabel;

// Stops a send that the account's credits cannot pay: two fixed messages (no figures)
// and two buttons, close, and buy credits, which closes this popin and then opens the
// credits buying popin. Its buttons end 20 points from the right edge, 10 points apart,
// whatever the length of their titles. Main thread only.
class NotEnoughCreditPopinController : public PopinContentController
{
    Q_OBJECT

public:
    // `buyCredits` opens the credits buying popin; without it the buy button is hidden.
    explicit NotEnoughCreditPopinController(std::function<void()> buyCredits);

    PointingHandCursorButton* closeButton() const { return m_closeButton; }
    PointingHandCursorButton* buyCreditsButton() const { return m_buyCreditsButton; }
    QLabel* message1() const { return m_message1; }
    QLabel* message2() const { return m_message2; }

    void actionClose();
    void actionBuyCredits();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    std::function<void()> m_buyCredits;
    QLabel* m_image = nullptr;
    QLabel* m_message1 = nullptr;
    QLabel* m_message2 = nullptr;
    QWidget* m_footer = nullptr;
    PointingHandCursorButton* m_closeButton = nullptr;
    PointingHandCursorButton* m_buyCreditsButton = nullptr;
};
