/*
 * Lays out the renewal window and prices it from the account's cloud offer. The base class calls
 * loadBody once the count exists, then updatePriceTexts after loading and when the count changes.
 * Fixed texts are set in loadBody, while the price and the summary stay blank until
 * updatePriceTexts asks NimbaraPricing for them.
 */
#include "RenewNimbaraWindowController.h"

#include "ShopViews.h"

#include "account/Account.h"
#include "shop/NimbaraPricing.h"

#include <QLabel>

namespace {

constexpr int Width = 560;

} // namespace

RenewNimbaraWindowController::RenewNimbaraWindowController(std::shared_ptr<const AccountContext> context)
    : NimbaraWindowController(std::move(context), ShopViews::text("UcInAppPurchaseAddCloudUsers_RenewTitle"),
                              NimbaraCount::Kind::Users)
{
}

int RenewNimbaraWindowController::initialCount() const
{
    // Not clamped here: the base hands it to NimbaraCount together with the offer's minimum.
    return int(account().cloudUserCount);
}

QWidget* RenewNimbaraWindowController::loadBody()
{
    QWidget* body = ShopViews::body(QStringLiteral("RenewNimbaraWindowController"), Width, 360);
    QLabel* expiration = ShopViews::label(body, QStringLiteral("expirationTitle"), 15, true, ShopViews::DarkGrey);
    expiration->setText(NimbaraPricing::renewExpirationTitle(account().cloudExpirationDate));
    expiration->setGeometry(30, 20, Width - 60, 24);
    QLabel* first = ShopViews::label(body, QStringLiteral("renewDescriptionText1"), 13);
    first->setText(ShopViews::text("UcInAppPurchaseAddCloudUsers_RenowMessage1"));
    first->setGeometry(30, 52, Width - 60, 36);
    QLabel* second = ShopViews::label(body, QStringLiteral("renewDescriptionText2"), 13);
    second->setText(NimbaraPricing::renewNewExpiration(cloud()));
    second->setGeometry(30, 90, Width - 60, 22);
    QLabel* countLabel = ShopViews::label(body, QStringLiteral("usersCountLabel"), 13, false, ShopViews::DarkGrey);
    countLabel->setText(ShopViews::text("UcInAppPurchaseAddCloudUsers_RenewNbUsers"));
    // Must come before the label's geometry is read below: the count row and the price are placed
    // from its right edge, which depends on the length of the translated text.
    countLabel->adjustSize();
    countLabel->move(30, 130);
    // The count row follows the label from left to right.
    placeCountRow(body, countLabel->geometry().right() + 10, 126);
    m_usersPrice = ShopViews::label(body, QStringLiteral("usersPrice"), 14, true, ShopViews::DarkGrey);
    // The count row starts 10 points after the label and is 76 wide (a field of 56, a gap of 2,
    // arrows of 18), so it ends at 86 and the price at 110 clears it by 24.
    m_usersPrice->setGeometry(countLabel->geometry().right() + 110, 126, 220, 28);
    QLabel* summaryTitle = ShopViews::label(body, QStringLiteral("orderSummaryTitle"), 14, true, ShopViews::DarkGrey);
    summaryTitle->setText(ShopViews::text("UcInAppPurchaseAddCloudUsers_SummaryOfOrder"));
    summaryTitle->setGeometry(30, 178, Width - 60, 22);
    m_summary = ShopViews::label(body, QStringLiteral("orderSummaryText"), 13);
    m_summary->setGeometry(30, 204, Width - 60, 60);
    placeButtons(body, 300, "UcInAppPurchaseAddCloudUsers_AddUserConfirm");
    return body;
}

void RenewNimbaraWindowController::updatePriceTexts()
{
    // Needs loadBody to have run, as the count and both labels are used without a null check. One
    // value feeds both texts, so the price and the summary speak of the same number of users.
    const int users = count().stepperValue();
    m_usersPrice->setText(NimbaraPricing::renewUsersPrice(cloud(), currency(), users));
    m_summary->setText(NimbaraPricing::renewSummary(cloud(), currency(), users));
}

QString RenewNimbaraWindowController::purchaseAddress() const
{
    return cloud().renewNimbaraUserUrl.value_or(QString());
}
