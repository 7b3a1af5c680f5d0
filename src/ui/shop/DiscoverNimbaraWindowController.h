#pragma once

#include "NimbaraWindowController.h"

// The presentation of the paid cloud offer to an account without it: what the offer
// brings and the price of a first year for a number of users (5 to start with, from 2
// to 99), with the button to the offer's web page.
class DiscoverNimbaraWindowController : public NimbaraWindowController
{
    Q_OBJECT

public:
    explicit DiscoverNimbaraWindowController(std::shared_ptr<const AccountContext> context);

    QLabel* purchasePrice() const { return m_price; }
    QLabel* usersCountText() const { return m_usersText; }

protected:
    QWidget* loadBody() override;
    void updatePriceTexts() override;
    QString purchaseAddress() const override;
    int initialCount() const override { return 5; }

private:
    QLabel* m_price = nullptr;
    QLabel* m_usersText = nullptr;
};
