/*
 * Lays out the offer's page and supplies the texts and the web address that depend on the account
 * and the number of users. loadBody builds the widgets and leaves the price and user labels empty;
 * updatePriceTexts fills them through the stored pointers, so it must not run before loadBody. The
 * count row and the buttons come from the base class.
 */
#include "DiscoverNimbaraWindowController.h"

#include "ShopViews.h"

#include "shop/NimbaraPricing.h"

#include <QLabel>

namespace {

constexpr int Width = 620;

} // namespace

DiscoverNimbaraWindowController::DiscoverNimbaraWindowController(std::shared_ptr<const AccountContext> context)
    : NimbaraWindowController(std::move(context), ShopViews::text("UcInAppPurchaseCloud_Breadcrumb"),
                              NimbaraCount::Kind::Discover)
{
}

QWidget* DiscoverNimbaraWindowController::loadBody()
{
    QWidget* body = ShopViews::body(QStringLiteral("DiscoverNimbaraWindowController"), Width, 470);
    QLabel* title = ShopViews::label(body, QStringLiteral("nimbaraTitle"), 16, true, ShopViews::DarkGrey);
    title->setText(ShopViews::text("UcInAppPurchaseCloud_NimbaraInfo1"));
    title->setGeometry(30, 20, Width - 60, 24);
    QLabel* description = ShopViews::label(body, QStringLiteral("nimbaraDescriptionText"), 13);
    description->setText(ShopViews::text("UcInAppPurchaseCloud_NimbaraInfo2"));
    description->setGeometry(30, 50, Width - 60, 40);
    // The offer's features, two columns.
    const char* const features[] = {"UcInAppPurchaseCloud_NimbaraUsers", "UcInAppPurchaseCloud_NimbaraLock",
                                    "UcInAppPurchaseCloud_NimbaraFiles", "UcInAppPurchaseCloud_NimbaraFolder",
                                    "UcInAppPurchaseCloud_NimbaraLog"};
    for (int i = 0; i < 5; ++i) {
        QLabel* feature =
            ShopViews::label(body, QStringLiteral("nimbaraFeature%1").arg(i), 13, false, ShopViews::DarkGrey);
        feature->setText(QStringLiteral("\u2022 ") + ShopViews::text(features[i]));
        // Even indexes go left and odd ones right, with a new row every two: feature 4 lands at x
        // 30, y 188 and ends at 228, just above the order box at 240. A sixth would fit beside it,
        // a seventh would run into the box.
        feature->setGeometry(30 + (i % 2) * 280, 100 + (i / 2) * 44, 270, 40);
    }
    auto* order = new QWidget(body);
    order->setObjectName(QStringLiteral("nimbaraOrderView"));
    order->setAutoFillBackground(true);
    // The selector limits the border to this box; a rule without it would also apply to the labels
    // inside.
    order->setStyleSheet(QStringLiteral("#nimbaraOrderView { background: white; border: 1px solid #e0e0e0; }"));
    order->setGeometry(30, 240, Width - 60, 150);
    QLabel* purchaseTitle =
        ShopViews::label(order, QStringLiteral("nimbaraPurchaseTitle"), 14, true, ShopViews::DarkGrey);
    purchaseTitle->setText(ShopViews::text("UcInAppPurchaseCloud_NimbaraUsersLabel"));
    purchaseTitle->setGeometry(20, 16, 300, 22);
    placeCountRow(order, 20, 46);
    m_usersText = ShopViews::label(order, QStringLiteral("nimbaraUsersCountText"), 13);
    m_usersText->setGeometry(120, 46, Width - 200, 28);
    m_price = ShopViews::label(order, QStringLiteral("nimbaraPurchasePrice"), 14, true, ShopViews::Orange);
    m_price->setGeometry(20, 90, Width - 100, 44);
    placeButtons(body, 410, "UcInAppPurchaseCloud_Purchase");
    return body;
}

void DiscoverNimbaraWindowController::updatePriceTexts()
{
    // Read once so that the price and the users text speak of the same number.
    const int priced = count().pricedCount();
    m_price->setText(NimbaraPricing::discoverPriceText(cloud(), currency(), priced));
    m_usersText->setText(NimbaraPricing::discoverUsersText(priced));
}

QString DiscoverNimbaraWindowController::purchaseAddress() const
{
    // An offer without a web address gives an empty string here, not an error.
    return cloud().nimbaraUrl.value_or(QString());
}
