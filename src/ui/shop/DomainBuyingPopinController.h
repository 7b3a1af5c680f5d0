#pragma once

#include "ui/screen/popins/PopinContentController.h"

#include <functional>
#include <memory>

struct AccountContext;
class Domain;
class InAppShopPopinController;
class Navigator;
class PointingHandCursorButton;
class QComboBox;
class QLabel;
class QLineEdit;

// Buying a sending domain from the service, or renewing one bought earlier. To buy, the
// user types a name, picks a top-level domain of the account's shop, asks whether the
// name is free, and orders it: with a domain credit when the account holds one,
// otherwise through the one-click purchase of domain credits (a card on file) or the
// web shop's domain page. A renewal goes the same ways; a domain without an expiry date
// is refused with a message. After an accepted order or renewal the account's records
// are refreshed and the success panel shows. Main thread only.
class DomainBuyingPopinController : public PopinContentController
{
    Q_OBJECT

public:
    // Without a domain: the purchase; with one: its renewal.
    DomainBuyingPopinController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                std::shared_ptr<Domain> renewed);
    ~DomainBuyingPopinController() override;

    static std::shared_ptr<DomainBuyingPopinController> display(Navigator& navigator,
                                                                const std::shared_ptr<const AccountContext>& context,
                                                                std::shared_ptr<Domain> renewed = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QLabel* nameError() const { return m_nameError; }
    QComboBox* topLevelDomains() const { return m_tld; }
    PointingHandCursorButton* availabilityButton() const { return m_availability; }
    QLabel* availabilityText() const { return m_availabilityText; }
    QWidget* orderPanel() const { return m_orderPanel; }
    QLabel* orderDescription() const { return m_orderDescription; }
    PointingHandCursorButton* orderButton() const { return m_order; }
    QLabel* renewContent() const { return m_renewContent; }
    QLabel* renewMessage() const { return m_renewMessage; }
    PointingHandCursorButton* renewButton() const { return m_renew; }
    QWidget* successPanel() const { return m_successPanel; }
    QLabel* successTitle() const { return m_successTitle; }
    std::shared_ptr<InAppShopPopinController> purchaseSheet() const { return m_purchaseSheet; }
    QString fullName() const;

    void nameChanged(const QString& text);
    void actionAvailability();
    void actionOrder();
    void actionRenew();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    QWidget* makePurchasePanel(QWidget* parent);
    QWidget* makeRenewalPanel(QWidget* parent);
    void setBusy(bool busy);
    void refreshOrderPanel();
    void refreshRenewalPanel();
    void showSuccess(const QString& domain);
    // What an order's or a renewal's answer does: the success panel, once the account's
    // records were refreshed; the controls back on a refusal.
    std::function<void(bool accepted)> answered(const QString& name);
    // Buys domain credits (card on file) or opens the web shop; `anyShop` lets the page
    // of the first shop stand in when none is in the account's currency.
    void buyElsewhere(bool anyShop);

    Navigator& m_navigator;
    std::shared_ptr<const AccountContext> m_context;
    std::shared_ptr<Domain> m_renewed;
    std::shared_ptr<InAppShopPopinController> m_purchaseSheet;
    QWidget* m_purchasePanel = nullptr;
    QWidget* m_renewalPanel = nullptr;
    QLabel* m_credits = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_nameError = nullptr;
    QComboBox* m_tld = nullptr;
    PointingHandCursorButton* m_availability = nullptr;
    QLabel* m_availabilityText = nullptr;
    QWidget* m_orderPanel = nullptr;
    QLabel* m_orderDescription = nullptr;
    PointingHandCursorButton* m_order = nullptr;
    QLabel* m_renewContent = nullptr;
    QLabel* m_renewMessage = nullptr;
    PointingHandCursorButton* m_renew = nullptr;
    QWidget* m_successPanel = nullptr;
    QLabel* m_successTitle = nullptr;
};
