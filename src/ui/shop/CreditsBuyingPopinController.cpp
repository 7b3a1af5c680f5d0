/*
 * Shows the credits packs on a slider and lets the user order the chosen one by the month or by
 * the year. The packs are taken from the account once, in the constructor; loadView then builds
 * the widgets, and setUpAfterLoad fills in the texts that depend on the account and applies the
 * slider's initial pack. From then on a selection on the slider runs didSelectCreditsPack, which
 * records the pack in m_currentPack and refreshes the offers. The order buttons read that same
 * field, so what is ordered is the last pack selected. Depending on the account, an order opens
 * the in-app shop popin or redirects to the pack's URL.
 */
#include "CreditsBuyingPopinController.h"

#include "CreditsSliderView.h"
#include "InAppShopPopinController.h"
#include "ShopViews.h"

#include "account/Account.h"
#include "core/DateManager.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/NumberString.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "shop/ShopPurchase.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinButtonStrip.h"

#include <QLabel>

using ShopViews::accountOf;
using ShopViews::text;

namespace {

// The layout is absolute, so these sizes depend on each other. From the top: slider 46 to 136,
// offers 150 to 360, report texts 374 to 416, footer 460 to 520. Raising OffersHeight by more than
// 44 pushes the expiration line into the footer unless Height grows too.
constexpr int Width = 700;
constexpr int Height = 520;
constexpr int SliderWidth = 454;
constexpr int OffersTop = 150;
constexpr int OffersHeight = 210;
constexpr int FooterHeight = 60;

// Gives an empty text when the item lacks this period, so the caller's label keeps its wording
// with a blank in place of the number.
QString creditsText(const std::optional<InAppShopPack>& pack)
{
    return pack ? NumberString::stringWithThousandAndDecimalFormat(pack->credits) : QString();
}

// Two things may be absent, the pack for the period and the price within it; either one leaves the
// price label empty.
QString priceOf(const std::optional<InAppShopPack>& pack)
{
    return pack && pack->price ? ShopPurchase::priceText(*pack->price) : QString();
}

} // namespace

// m_packs is computed from m_context because the parameter has already been moved from by then.
// This needs m_context to be declared before m_packs in the class, since members are initialised
// in declaration order.
CreditsBuyingPopinController::CreditsBuyingPopinController(Navigator& navigator,
                                                           std::shared_ptr<const AccountContext> context)
    : PopinContentController(text("UcInAppPurchaseCreditsRenew_Title"))
    , m_navigator(navigator)
    , m_context(std::move(context))
    , m_packs(CreditsPack::allPacks(accountOf(m_context.get())))
{
}

CreditsBuyingPopinController::~CreditsBuyingPopinController() = default;

std::shared_ptr<CreditsBuyingPopinController> CreditsBuyingPopinController::displayPopin(
    Navigator& navigator, const std::shared_ptr<const AccountContext>& context)
{
    auto popin = create<CreditsBuyingPopinController>(navigator, context);
    navigator.showPopin(popin);
    return popin;
}

// Builds one of the two offer cards; both share a layout and differ in colour, text keys and
// object name prefix. Credits, price and taxes stay blank here: the labels are kept in the month
// or annual members, to be filled by setUpAfterLoad and didSelectCreditsPack. The card belongs to
// its parent widget, so callers may ignore the returned pointer.
QWidget* CreditsBuyingPopinController::makeOffer(QWidget* parent, bool annual)
{
    const QString side = annual ? QStringLiteral("annual") : QStringLiteral("month");
    auto* offer = new QWidget(parent);
    offer->setObjectName(side + QStringLiteral("Offer"));
    // A plain child widget doesn't paint its own background by default; without this the palette
    // colour set below would not show.
    offer->setAutoFillBackground(true);
    QPalette palette = offer->palette();
    palette.setColor(QPalette::Window, annual ? QColor(246, 249, 241) : QColor(248, 248, 250));
    offer->setPalette(palette);
    // Both cards and the 20 pixel gap must fill the details view: (700 - 80) / 2 = 310 each, and
    // 310 + 20 + 310 = 640, which is Width - 60.
    const int width = (Width - 80) / 2;
    QLabel* title = ShopViews::label(offer, side + QStringLiteral("Pack"), 15, true, ShopViews::DarkGrey);
    title->setText(text(annual ? "UcInAppPurchaseCreditsRenew_AnnualPack" : "UcInAppPurchaseCreditsRenew_MonthlyPack"));
    title->setGeometry(16, 10, width - 32, 20);
    QLabel* details = ShopViews::label(offer, side + QStringLiteral("PackDetails1"), 12);
    details->setText(
        text(annual ? "UcInAppPurchaseCreditsRenew_AnnualDetails" : "UcInAppPurchaseCreditsRenew_MonthlyDetails"));
    details->setGeometry(16, 32, width - 32, 34);
    QLabel* credits = ShopViews::label(offer, side + QStringLiteral("Credits"), 14, true, ShopViews::Green);
    credits->setGeometry(16, 72, width - 32, 20);
    QLabel* price = ShopViews::label(offer, side + QStringLiteral("Price"), 26, true, ShopViews::DarkGrey);
    price->setWordWrap(false);
    price->setGeometry(16, 96, width - 32, 34);
    QLabel* taxes = ShopViews::label(offer, side + QStringLiteral("PackTaxes"), 12);
    taxes->setGeometry(16, 132, width - 32, 18);
    PointingHandCursorButton* orderButton = ShopViews::button(
        offer, annual ? QStringLiteral("orderAnnualButton") : QStringLiteral("orderMonthButton"),
        annual ? "UcInAppPurchaseCreditsRenew_AnnualOrder" : "UcInAppPurchaseCreditsRenew_MonthlyOrder", 97, true);
    orderButton->setGeometry(16, 160, 150, 30);
    if (annual) {
        m_annualCredits = credits;
        m_annualPrice = price;
        m_annualTaxes = taxes;
        m_orderAnnual = orderButton;
        m_bonus = ShopViews::label(offer, QStringLiteral("bonus"), 12, true, ShopViews::Orange);
        m_bonus->setText(text("UcInAppPurchaseCreditsRenew_Bonus"));
        m_bonus->setGeometry(176, 160, width - 190, 32);
        connect(orderButton, &QAbstractButton::clicked, this, &CreditsBuyingPopinController::actionAnnualOrder);
    } else {
        m_monthCredits = credits;
        m_monthPrice = price;
        m_monthTaxes = taxes;
        m_orderMonth = orderButton;
        connect(orderButton, &QAbstractButton::clicked, this, &CreditsBuyingPopinController::actionMonthlyOrder);
    }
    // The month card starts at 0 and the annual one at 330, relative to the details view.
    offer->setGeometry(annual ? width + 20 : 0, 0, width, OffersHeight);
    return offer;
}

// Creates every widget the other methods dereference, so it has to run before setUpAfterLoad or
// any selection.
QWidget* CreditsBuyingPopinController::loadView()
{
    QWidget* view = ShopViews::body(QStringLiteral("CreditsBuyingPopinController"), Width, Height);
    QLabel* subtitle = ShopViews::label(view, QStringLiteral("windowSubtitle"), 14, false, ShopViews::DarkGrey);
    subtitle->setText(text("UcInAppPurchaseCreditsRenew_Subtitle"));
    subtitle->setGeometry(30, 16, Width - 60, 22);
    // When the account has no packs the slider is still made, with an empty list, and the rest of
    // the popin is laid out as usual.
    m_slider = new CreditsSliderView(m_packs.value_or(QList<CreditsPack>()), view);
    m_slider->setGeometry((Width - SliderWidth) / 2, 46, SliderWidth, 90);
    // The handler uses labels created further down, so no selection may be reported until this
    // method has finished.
    m_slider->setSelectedHandler([this](const CreditsPack& pack) { didSelectCreditsPack(pack); });

    m_details = new QWidget(view);
    m_details->setObjectName(QStringLiteral("detailsView"));
    m_details->setGeometry(30, OffersTop, Width - 60, OffersHeight);
    makeOffer(m_details, false);
    makeOffer(m_details, true);

    // Takes the place of the two offers for the largest pack. It lies inside the same area (170 to
    // 340, within 150 to 360), so it and m_details must not be visible together.
    m_bigCustomer = ShopViews::label(view, QStringLiteral("bigCustomerText"), 14);
    m_bigCustomer->setTextFormat(Qt::RichText);
    m_bigCustomer->setAlignment(Qt::AlignCenter);
    m_bigCustomer->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_bigCustomer->setGeometry(60, OffersTop + 20, Width - 120, OffersHeight - 40);
    const QString orange = ShopViews::Orange.name();
    // All the values go through a single arg call, which substitutes them in one pass, so a
    // percent sign followed by a digit in a translated text is not taken for a placeholder. %1 is
    // the colour, used for both the first line and the link; %9 is the link's target. The texts
    // are escaped because the label renders them as HTML.
    m_bigCustomer->setText(
        QStringLiteral(
            "<p style=\"line-height:130%\"><span style=\"color:%1\">%2</span><br>%3%4<br>%5 <b>%6</b> %7<br>%8 "
            "<a href=\"%9\" style=\"color:%1\">%10</a></p>")
            .arg(orange, text("UcInAppPurchaseCredits_Proposal1").toHtmlEscaped(),
                 text("UcInAppPurchaseCredits_Proposal2").toHtmlEscaped(),
                 text("UcInAppPurchaseCredits_Proposal3").toHtmlEscaped(),
                 text("UcInAppPurchaseCredits_Proposal4").toHtmlEscaped(),
                 text("UcInAppPurchaseCredits_Proposal5").toHtmlEscaped(),
                 text("UcInAppPurchaseCredits_Proposal6").toHtmlEscaped(),
                 text("UcInAppPurchaseCredits_Proposal7").toHtmlEscaped(),
                 text("UcInAppPurchaseCredits_ProposalEmail").toHtmlEscaped(),
                 text("UcInAppPurchaseCredits_Proposal8").toHtmlEscaped()));
    // The label only emits linkActivated for a clicked link, since opening external links by
    // itself is off by default in QLabel.
    connect(m_bigCustomer, &QLabel::linkActivated, this, [](const QString& link) { LinkOpening::open(QUrl(link)); });
    m_bigCustomer->hide();

    QLabel* report = ShopViews::label(view, QStringLiteral("reportCredits"), 13, true, ShopViews::DarkGrey);
    report->setText(text("UcInAppPurchaseCreditsRenew_ReportTitle"));
    report->setGeometry(30, OffersTop + OffersHeight + 14, Width - 60, 20);
    m_expiration = ShopViews::label(view, QStringLiteral("expiration"), 12);
    m_expiration->setGeometry(30, OffersTop + OffersHeight + 36, Width - 60, 20);

    auto* footer = new PopinButtonStrip(view);
    footer->setObjectName(QStringLiteral("creditsFooter"));
    footer->setGeometry(0, Height - FooterHeight, Width, FooterHeight);
    QLabel* equals = ShopViews::label(footer, QStringLiteral("creditEqualsText"), 12);
    equals->setText(text("UcInAppPurchaseCreditsRenew_CreditEquals"));
    equals->setGeometry(20, 15, 300, 30);
    PointingHandCursorButton* cancel =
        ShopViews::button(footer, QStringLiteral("creditsCancel"), "UcInAppPurchaseCreditsRenew_Cancel", 98, false);
    cancel->setGeometry(Width - 130, 15, 110, 30);
    PointingHandCursorButton* learnMore = ShopViews::button(footer, QStringLiteral("creditsLearnMore"),
                                                            "UcInAppPurchaseCreditsRenew_LearnMore", 98, false);
    // Sits 8 pixels to the left of the cancel button: x is 700 - 130 - 8 - 150 = 412, so it ends
    // at 562 and cancel starts at 570.
    learnMore->setGeometry(Width - 130 - 8 - 150, 15, 150, 30);
    connect(cancel, &QAbstractButton::clicked, this, &CreditsBuyingPopinController::actionCancel);
    connect(learnMore, &QAbstractButton::clicked, this, &CreditsBuyingPopinController::actionLearnMore);
    return view;
}

void CreditsBuyingPopinController::setUpAfterLoad()
{
    const Account account = accountOf(m_context.get());
    const QString currency = account.currentCurrency;
    // The tax lines depend on the account's currency and not on the pack, so they are set once
    // here and left alone by didSelectCreditsPack.
    m_monthTaxes->setText(QStringLiteral("%1 %2").arg(currency, text("UcInAppPurchaseCreditsRenew_PerMonthHT")));
    m_annualTaxes->setText(QStringLiteral("%1 %2").arg(currency, text("UcInAppPurchaseCreditsRenew_PerYearHT")));
    // Falls back to UTC when there is no context or it has no clock; an invalid expiration date is
    // shown as a dash.
    const QTimeZone zone = m_context && m_context->clock ? m_context->clock->userTimeZone() : QTimeZone::utc();
    const QString date = account.creditsExpirationDate.isValid()
                             ? Functions::shortDateText(account.creditsExpirationDate, zone)
                             : QStringLiteral("-");
    m_expiration->setText(QStringLiteral("%1%2%3").arg(text("UcInAppPurchaseCreditsRenew_ReportDetails1"), date,
                                                       text("UcInAppPurchaseCreditsRenew_ReportDetails2")));
    // Applies the initial selection explicitly, which fills the offers and sets m_currentPack. It
    // must come before the buttons are enabled, as their state is read from that field.
    if (const CreditsPack* first = m_slider->selectedPack())
        didSelectCreditsPack(*first);
    // Without a shop in the account's currency there is nothing to order.
    m_orderMonth->setEnabled(m_currentPack.has_value());
    m_orderAnnual->setEnabled(m_currentPack.has_value());
}

// The pack is recorded before the early return, so m_currentPack follows the slider even for the
// largest pack. In that case the offer labels keep the previous pack's texts, unseen because their
// view is hidden, and they are rewritten as soon as a smaller pack is selected.
void CreditsBuyingPopinController::didSelectCreditsPack(const CreditsPack& pack)
{
    m_currentPack = pack;
    m_bigCustomer->setVisible(pack.isMax);
    m_details->setVisible(!pack.isMax);
    if (pack.isMax)
        return;
    const InAppShopItem& item = pack.inAppShopItem;
    m_monthCredits->setText(text("UcInAppPurchaseCreditsRenew_MonthlyCredits").arg(creditsText(item.month)));
    m_monthPrice->setText(priceOf(item.month));
    m_annualCredits->setText(text("UcInAppPurchaseCreditsRenew_YearlyCredits").arg(creditsText(item.year)));
    m_annualPrice->setText(priceOf(item.year));
}

// Both order buttons end up here; the flag picks the period. Nothing happens beyond the log line
// while no pack has been selected.
void CreditsBuyingPopinController::order(bool annual)
{
    if (annual)
        QV_LOG_DEBUG("Open In App Shop for annual order");
    else
        QV_LOG_DEBUG("Open In App Shop for monthly order");
    if (!m_currentPack)
        return;
    const Account account = accountOf(m_context.get());
    // Accounts that can buy in the app get the shop popin for the current pack, and this one
    // closes once that has been displayed. For the others this popin stays open and the order goes
    // through the URL.
    if (account.canInAppPurchased) {
        m_purchaseSheet = InAppShopPopinController::display(
            m_navigator, m_context, annual ? ShopPurchase::CreditsAnnual : ShopPurchase::CreditsMonthly, m_currentPack);
        close();
        return;
    }
    const std::optional<InAppShopPack>& pack =
        annual ? m_currentPack->inAppShopItem.year : m_currentPack->inAppShopItem.month;
    // The redirect needs a pack for the chosen period, a URL in it and a store manager in the
    // context; if one of them is missing the click has no effect.
    if (pack && pack->url && m_context && m_context->storeManager)
        m_context->storeManager->redirectToUrl(*pack->url);
}

void CreditsBuyingPopinController::actionMonthlyOrder()
{
    order(false);
}

void CreditsBuyingPopinController::actionAnnualOrder()
{
    order(true);
}

void CreditsBuyingPopinController::actionLearnMore()
{
    // The address comes from the same text lookup as the labels, so it is changed there and not in
    // the code.
    LinkOpening::open(QUrl(text("UcInAppPurchaseCreditsRenew_MoreUrl")));
}

void CreditsBuyingPopinController::actionCancel()
{
    close();
}
