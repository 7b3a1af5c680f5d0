#pragma once

#include "shop/CreditsPack.h"

#include "ui/screen/popins/PopinContentController.h"

#include <memory>
#include <optional>

struct AccountContext;
class CreditsSliderView;
class InAppShopPopinController;
class Navigator;
class PointingHandCursorButton;
class QLabel;

// The popin where the user buys e-mail credits: the slider of the account's credit
// steps, the monthly and annual offers of the chosen step with their order buttons (on
// the largest step, the proposal to large accounts instead), when the current credits
// end, and a learn-more link. An order opens the purchase confirmation and closes this
// popin when the account buys inside the application; otherwise it opens the offer's
// web shop page and this popin stays. Main thread only.
class CreditsBuyingPopinController : public PopinContentController
{
    Q_OBJECT

public:
    CreditsBuyingPopinController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~CreditsBuyingPopinController() override;

    static std::shared_ptr<CreditsBuyingPopinController> displayPopin(
        Navigator& navigator, const std::shared_ptr<const AccountContext>& context);

    CreditsSliderView* slider() const { return m_slider; }
    const std::optional<CreditsPack>& currentPack() const { return m_currentPack; }
    QWidget* detailsView() const { return m_details; }
    QLabel* bigCustomerText() const { return m_bigCustomer; }
    QLabel* monthCredits() const { return m_monthCredits; }
    QLabel* monthPrice() const { return m_monthPrice; }
    QLabel* annualCredits() const { return m_annualCredits; }
    QLabel* annualPrice() const { return m_annualPrice; }
    QLabel* expiration() const { return m_expiration; }
    PointingHandCursorButton* orderMonthButton() const { return m_orderMonth; }
    PointingHandCursorButton* orderAnnualButton() const { return m_orderAnnual; }
    std::shared_ptr<InAppShopPopinController> purchaseSheet() const { return m_purchaseSheet; }

    void didSelectCreditsPack(const CreditsPack& pack);
    void actionMonthlyOrder();
    void actionAnnualOrder();
    void actionLearnMore();
    void actionCancel();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    QWidget* makeOffer(QWidget* parent, bool annual);
    void order(bool annual);

    Navigator& m_navigator;
    std::shared_ptr<const AccountContext> m_context;
    std::optional<QList<CreditsPack>> m_packs;
    std::optional<CreditsPack> m_currentPack;
    std::shared_ptr<InAppShopPopinController> m_purchaseSheet;
    CreditsSliderView* m_slider = nullptr;
    QWidget* m_details = nullptr;
    QLabel* m_bigCustomer = nullptr;
    QLabel* m_monthCredits = nullptr;
    QLabel* m_monthPrice = nullptr;
    QLabel* m_monthTaxes = nullptr;
    QLabel* m_annualCredits = nullptr;
    QLabel* m_annualPrice = nullptr;
    QLabel* m_annualTaxes = nullptr;
    QLabel* m_bonus = nullptr;
    QLabel* m_expiration = nullptr;
    PointingHandCursorButton* m_orderMonth = nullptr;
    PointingHandCursorButton* m_orderAnnual = nullptr;
};
