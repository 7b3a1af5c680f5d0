#pragma once

#include "NimbaraWindowController.h"

// The renewal of the account's cloud subscription: its current end, the new end, the
// yearly price for a number of users (the account's count to start with) and the
// summary, with the button to the offer's web page.
class RenewNimbaraWindowController : public NimbaraWindowController
{
    Q_OBJECT

public:
    explicit RenewNimbaraWindowController(std::shared_ptr<const AccountContext> context);

    QLabel* usersPrice() const { return m_usersPrice; }
    QLabel* orderSummaryText() const { return m_summary; }

protected:
    QWidget* loadBody() override;
    void updatePriceTexts() override;
    QString purchaseAddress() const override;
    int initialCount() const override;

private:
    QLabel* m_usersPrice = nullptr;
    QLabel* m_summary = nullptr;
};
