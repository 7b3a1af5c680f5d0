/*
 * Builds the window that adds users to a cloud account and supplies the parts that differ from its
 * base class: the first count, the body, the summary text and the purchase address. The price
 * description and the price per user are written once in loadBody, while updatePriceTexts rewrites
 * the summary from the current stepper value. It needs the label that loadBody creates, so the
 * body must be loaded first.
 */
#include "MultiNimbaraWindowController.h"

#include "ShopViews.h"

#include "account/Account.h"
#include "shop/NimbaraPricing.h"

#include <QLabel>

namespace {

constexpr int Width = 560;

} // namespace

MultiNimbaraWindowController::MultiNimbaraWindowController(std::shared_ptr<const AccountContext> context)
    : NimbaraWindowController(std::move(context), ShopViews::text("UcInAppPurchaseAddCloudUsers_Title"),
                              NimbaraCount::Kind::Users)
{
}

int MultiNimbaraWindowController::initialCount() const
{
    // Starts from the account's minimum number of users, or from 1 when none is given.
    return int(cloud().multiNimbaraUserCountMin.value_or(1));
}

QWidget* MultiNimbaraWindowController::loadBody()
{
    QWidget* body = ShopViews::body(QStringLiteral("MultiNimbaraWindowController"), Width, 380);
    QLabel* message = ShopViews::label(body, QStringLiteral("multiNimbaraDescription"), 13, false, ShopViews::DarkGrey);
    message->setText(ShopViews::text("UcInAppPurchaseAddCloudUsers_AddUserMessage1"));
    message->setGeometry(30, 20, Width - 60, 36);
    m_description = ShopViews::label(body, QStringLiteral("multiNimbaraPriceDescription"), 13);
    // The current time is read once, as the body is built; updatePriceTexts does not renew this
    // text while the window stays open.
    m_description->setText(NimbaraPricing::addUsersDescription(cloud(), currency(), account().cloudExpirationDate,
                                                               QDateTime::currentDateTimeUtc()));
    m_description->setGeometry(30, 60, Width - 60, 44);
    QLabel* countLabel = ShopViews::label(body, QStringLiteral("usersCountLabel"), 13, false, ShopViews::DarkGrey);
    countLabel->setText(ShopViews::text("UcInAppPurchaseAddCloudUsers_RenewNbUsers"));
    countLabel->setGeometry(30, 124, 200, 28);
    // The row has 100 points, from 240 up to the price at 340; the price is 560 - 370 = 190 wide
    // and so ends 30 short of the right edge.
    placeCountRow(body, 240, 124);
    m_userPrice = ShopViews::label(body, QStringLiteral("userPrice"), 14, true, ShopViews::DarkGrey);
    m_userPrice->setText(NimbaraPricing::addUsersUserPrice(cloud(), currency()));
    m_userPrice->setGeometry(340, 124, Width - 370, 28);
    QLabel* summaryTitle = ShopViews::label(body, QStringLiteral("orderSummaryTitle"), 14, true, ShopViews::DarkGrey);
    summaryTitle->setText(ShopViews::text("UcInAppPurchaseAddCloudUsers_SummaryOfOrder"));
    summaryTitle->setGeometry(30, 176, Width - 60, 22);
    m_summary = ShopViews::label(body, QStringLiteral("orderSummaryText"), 13);
    // Left without text here; updatePriceTexts fills it, since it depends on the count.
    m_summary->setGeometry(30, 202, Width - 60, 40);
    QLabel* condition = ShopViews::label(body, QStringLiteral("conditionText"), 11);
    condition->setText(ShopViews::text("UcInAppPurchaseAddCloudUsers_AddUserInfo"));
    condition->setGeometry(30, 250, Width - 60, 50);
    placeButtons(body, 320, "UcInAppPurchaseAddCloudUsers_AddUserConfirm");
    return body;
}

void MultiNimbaraWindowController::updatePriceTexts()
{
    m_summary->setText(NimbaraPricing::addUsersSummary(cloud(), currency(), count().stepperValue()));
}

QString MultiNimbaraWindowController::purchaseAddress() const
{
    // An account without an address gives an empty string, so a caller has to check for it before
    // opening the page.
    return cloud().multiNimbaraUserUrl.value_or(QString());
}
