#pragma once

#include "PurchaseConfirmation.h"

#include "ui/screen/popins/PopinContentController.h"

#include <memory>

struct AccountContext;
class InAppShopInfoPopinController;
class Navigator;
class PointingHandCursorButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The confirmation of a one-click purchase paid with the card on file: what is bought
// and its price, the card (with a link to change it), where the invoice goes, whom to
// ask, and the terms box that must be ticked before the order goes. The order posts
// "users/purchase"; once accepted the account's records are refreshed, then the result
// popin tells the outcome. A success closes this popin with the result; a failure
// leaves it open with the terms box cleared, ready for another try. Main thread only.
class InAppShopPopinController : public PopinContentController
{
    Q_OBJECT

public:
    InAppShopPopinController(Navigator& navigator, std::shared_ptr<const AccountContext> context, int kind,
                             std::optional<CreditsPack> pack);
    ~InAppShopPopinController() override;

    // Shows the popin for the kind (3 monthly credits, 4 annual credits, 9 domains) over
    // the main window.
    static std::shared_ptr<InAppShopPopinController> display(Navigator& navigator,
                                                             const std::shared_ptr<const AccountContext>& context,
                                                             int kind, std::optional<CreditsPack> pack);

    const PurchaseConfirmation& model() const { return *m_model; }
    QLabel* productTitle() const { return m_productTitle; }
    QLabel* priceLabel() const { return m_price; }
    QLabel* cardLabel() const { return m_card; }
    QLineEdit* countField() const { return m_countField; }
    QToolButton* stepUp() const { return m_stepUp; }
    QToolButton* stepDown() const { return m_stepDown; }
    QCheckBox* termsBox() const { return m_terms; }
    PointingHandCursorButton* orderButton() const { return m_order; }
    PointingHandCursorButton* cancelButton() const { return m_cancel; }
    // The result popin of the last order; none before.
    std::shared_ptr<InAppShopInfoPopinController> resultPopin() const { return m_result.lock(); }

    void actionValidate();
    void actionCancel();
    void actionStepperChange(int delta);
    void actionCGU();
    void actionModifyCreditCard();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    QWidget* makeCreditsSection(QWidget* parent);
    QWidget* makeDomainsSection(QWidget* parent);
    void refreshProduct();
    void refreshControls();
    void countEdited(const QString& text);
    void ordered(const std::optional<ServiceFailure>& failure);
    void openInfoPopin(int code, const std::optional<ServiceFailure>& failure = std::nullopt);

    Navigator& m_navigator;
    std::shared_ptr<const AccountContext> m_context;
    std::unique_ptr<PurchaseConfirmation> m_model;
    std::weak_ptr<InAppShopInfoPopinController> m_result;
    QLabel* m_productTitle = nullptr;
    QLabel* m_secondTitle = nullptr;
    QLabel* m_price = nullptr;
    QLabel* m_card = nullptr;
    QLineEdit* m_countField = nullptr;
    QToolButton* m_stepUp = nullptr;
    QToolButton* m_stepDown = nullptr;
    QCheckBox* m_terms = nullptr;
    PointingHandCursorButton* m_termsLink = nullptr;
    PointingHandCursorButton* m_cardLink = nullptr;
    PointingHandCursorButton* m_order = nullptr;
    PointingHandCursorButton* m_cancel = nullptr;
};
