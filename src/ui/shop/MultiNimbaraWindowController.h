#pragma once

#include "NimbaraWindowController.h"

// Users added to the account's cloud subscription until its end: the price of one user,
// the count (from the offer's minimum to 99, the minimum to start with) and the summary
// of the order, with the button to the offer's web page.
class MultiNimbaraWindowController : public NimbaraWindowController
{
    Q_OBJECT

public:
    explicit MultiNimbaraWindowController(std::shared_ptr<const AccountContext> context);

    QLabel* description() const { return m_description; }
    QLabel* userPrice() const { return m_userPrice; }
    QLabel* orderSummaryText() const { return m_summary; }

protected:
    QWidget* loadBody() override;
    void updatePriceTexts() override;
    QString purchaseAddress() const override;
    int initialCount() const override;

private:
    QLabel* m_description = nullptr;
    QLabel* m_userPrice = nullptr;
    QLabel* m_summary = nullptr;
};
