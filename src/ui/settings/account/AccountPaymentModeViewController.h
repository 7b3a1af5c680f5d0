#pragma once

#include "ui/screen/Screen.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

struct AccountContext;
struct Account;
class ActivatedButton;
class QLabel;
class StyledLabel;

// The account tab's payment mode page: the card the service keeps on file for the
// account (its number text and expiry, exactly as the account record gives them) or a
// line saying there is none, and the buttons that open the service's card page in the
// browser. The card itself is entered on the web only. Built once, when the page is
// made. Main thread only.
class AccountPaymentModeViewController : public Screen
{
    Q_OBJECT

public:
    AccountPaymentModeViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~AccountPaymentModeViewController() override;

    QString title() const override;

    // A card is on file: its number text is present and not empty.
    static bool hasCard(const Account& account);
    // "<Number>  <number>    <Expiration date>  <month year>  "; the month in full, in
    // the locale of the interface.
    static QString cardLine(const Account& account, const QLocale& locale);

    QWidget* creditCardView() const { return m_creditCardView; }
    QLabel* noCreditCardDescription() const { return m_noCreditCard; }
    StyledLabel* creditCardInfoText() const { return m_creditCardInfo; }
    ActivatedButton* modifyButton() const { return m_modify; }
    ActivatedButton* addButton() const { return m_add; }

    // Both open the card page.
    void buttonOnClick();
    void modifyButtonOnClick();

protected:
    QWidget* loadView() override;

private:
    std::shared_ptr<const AccountContext> m_context;
    QWidget* m_creditCardView = nullptr;
    QLabel* m_noCreditCard = nullptr;
    StyledLabel* m_creditCardInfo = nullptr;
    ActivatedButton* m_modify = nullptr;
    ActivatedButton* m_add = nullptr;
};
