#pragma once

#include "ui/screen/Screen.h"

#include <memory>

struct AccountContext;
class ActivatedButton;
class QLabel;
class StyledLabel;

// The account tab's offer page: the account's credits offer (a monthly subscription or
// annual purchases) with its balance and validity, and the domain credits, each with
// its button: buy credits (the credits shop), manage the subscription (its web page),
// buy domain credits (with the card on file when the account buys inside the
// application, else the shop's domain page). The texts are read when the page is made
// and again at each refresh of the account's record (after a purchase). Main thread
// only.
class AccountOfferViewController : public Screen
{
    Q_OBJECT

public:
    AccountOfferViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~AccountOfferViewController() override;

    QString title() const override;
    void refreshData() override;

    QWidget* annualView() const { return m_annualView; }
    QWidget* monthlyView() const { return m_monthlyView; }
    QLabel* offerDescription() const { return m_offerDescription; }
    StyledLabel* domainCreditsDescription() const { return m_domainCreditsDescription; }
    ActivatedButton* buyCreditsButton() const { return m_buyCredits; }
    ActivatedButton* manageSubscriptionButton() const { return m_manageSubscription; }
    ActivatedButton* buyDomainCreditsButton() const { return m_buyDomainCredits; }

    void actionBuyTarvonelCredits();
    void actionManageSubscription();
    void actionBuyDomainCredits();

protected:
    QWidget* loadView() override;

private:
    QWidget* makeOfferView(QWidget* parent, bool monthly);
    void showTexts();

    std::shared_ptr<const AccountContext> m_context;
    QWidget* m_annualView = nullptr;
    QWidget* m_monthlyView = nullptr;
    QLabel* m_offerDescription = nullptr;
    StyledLabel* m_domainCreditsDescription = nullptr;
    ActivatedButton* m_buyCredits = nullptr;
    ActivatedButton* m_manageSubscription = nullptr;
    ActivatedButton* m_buyDomainCredits = nullptr;
};
