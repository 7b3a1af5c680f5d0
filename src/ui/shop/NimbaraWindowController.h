#pragma once

#include "shop/InAppShop.h"
#include "shop/NimbaraCount.h"

#include "ui/screen/popins/PopinContentController.h"

#include <memory>
#include <optional>

struct Account;
struct AccountContext;
class PointingHandCursorButton;
class QLabel;
class QToolButton;
class TarvonelTextfield;

// What the three windows of the paid cloud offer share: the account's shop of its
// currency, read when the window is made; the users count (a field cleaned to its digits
// and a stepper); a purchase button that opens the offer's web page; a quit button.
// The offer is bought on the web only: the window never orders it itself. Main thread
// only.
class NimbaraWindowController : public PopinContentController
{
    Q_OBJECT

public:
    NimbaraWindowController(std::shared_ptr<const AccountContext> context, const QString& title,
                            NimbaraCount::Kind kind);
    ~NimbaraWindowController() override;

    const NimbaraCount& count() const { return *m_count; }
    TarvonelTextfield* countField() const { return m_countField; }
    QToolButton* stepUp() const { return m_stepUp; }
    QToolButton* stepDown() const { return m_stepDown; }
    PointingHandCursorButton* purchaseButton() const { return m_purchase; }
    PointingHandCursorButton* quitButton() const { return m_quit; }

    // The count field's notifications and the stepper's action.
    void textDidChange(const QString& text);
    void textEndEditing();
    void stepperOnClick(int delta);
    // Opens the offer's web page; the window stays.
    void purchase();

protected:
    // The window's own body, with the count row at the given place; the base adds the
    // count row, the purchase and quit buttons.
    virtual QWidget* loadBody() = 0;
    // The price texts for the priced count.
    virtual void updatePriceTexts() = 0;
    // The page the purchase button opens.
    virtual QString purchaseAddress() const = 0;
    // The count the window opens with.
    virtual int initialCount() const = 0;

    QWidget* loadView() override;
    void setUpAfterLoad() override;
    // Places the count row (field and stepper) in the body.
    void placeCountRow(QWidget* parent, int x, int y);
    // Places the purchase and quit buttons.
    void placeButtons(QWidget* parent, int y, const char* purchaseKey);

    const Account& account() const;
    const InAppShopCloud& cloud() const { return m_cloud; }
    QString currency() const;
    bool hasShop() const { return m_shop.has_value(); }

private:
    void showCount();

    std::shared_ptr<const AccountContext> m_context;
    std::unique_ptr<Account> m_account;
    std::optional<InAppShop> m_shop;
    InAppShopCloud m_cloud;
    NimbaraCount::Kind m_kind;
    std::unique_ptr<NimbaraCount> m_count;
    TarvonelTextfield* m_countField = nullptr;
    QToolButton* m_stepUp = nullptr;
    QToolButton* m_stepDown = nullptr;
    PointingHandCursorButton* m_purchase = nullptr;
    PointingHandCursorButton* m_quit = nullptr;
};
