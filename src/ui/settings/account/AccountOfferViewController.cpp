/*
 * Builds the offer page from the license held in the store and sends its buttons to the in-app
 * shops or to the browser. loadView picks the monthly view, the annual view or neither, stacks the
 * domain credits under it and ends with showTexts, which fills in the texts. refreshData runs
 * showTexts again, so a refresh renews the texts while the views and buttons stay those chosen
 * when the page was made. The page keeps no copy of the account: each step reads the store anew
 * through recordOf.
 */
#include "AccountOfferViewController.h"

#include "AccountOfferTexts.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/Store.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "session/UserInterfaceSettings.h"
#include "shop/InAppShop.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/Navigator.h"
#include "ui/settings/SettingsControls.h"

#include <QFrame>
#include <QLabel>

namespace {

constexpr int Margin = 50;
constexpr int ColumnWidth = 800;
constexpr int ButtonWidth = 220;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// What the page needs from the license, copied together so that the account and its balance come
// from the same reading.
struct Record
{
    Account account;
    qint64 balance = 0;
};

// Without a context, a store manager, a license or an account in it, the result is a default
// account with a balance of 0, so callers need no test of their own.
Record recordOf(const AccountContext* context)
{
    Record record;
    if (!context || !context->storeManager)
        return record;
    const std::optional<License> license = context->storeManager->store().license;
    if (license && license->account) {
        record.account = *license->account;
        // The balance is a figure of the license, not of the account, yet it is taken over only
        // when there is an account to show it with.
        record.balance = license->credits;
    }
    return record;
}

QTimeZone interfaceZone(const AccountContext* context)
{
    const std::optional<QString> name =
        context ? UserInterfaceSettings::storedTimeZone(context->storeManager) : std::nullopt;
    // The system's zone serves only when no name is stored. A stored name that Qt does not know
    // gives an invalid zone instead, which the lifetime test of offerDescription reads as UTC.
    return name ? QTimeZone(name->toUtf8()) : QTimeZone::systemTimeZone();
}

QFrame* separator(QWidget* parent, int y)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #d2d2d2;"));
    line->setGeometry(0, y, ColumnWidth, 1);
    return line;
}

} // namespace

AccountOfferViewController::AccountOfferViewController(Navigator& navigator,
                                                       std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
{
}

AccountOfferViewController::~AccountOfferViewController() = default;

QString AccountOfferViewController::title() const
{
    return text("UcSettingsAccountMain_Offer");
}

// Makes one of the two offer views, which share their layout and differ in object names, button
// and action. It sets m_offerDescription and the member of the button it made; the other button's
// member stays null, so its accessor returns null for this account. The caller stores the returned
// view, and parent owns it.
QWidget* AccountOfferViewController::makeOfferView(QWidget* parent, bool monthly)
{
    const Record record = recordOf(m_context.get());
    auto* view = new QWidget(parent);
    view->setObjectName(monthly ? QStringLiteral("offerMonthlyView") : QStringLiteral("offerAnnualView"));
    view->setGeometry(0, 0, ColumnWidth, 150);
    // The texts keep clear of the button at the right: 800 - 220 - 20 leaves them 560 wide, and
    // the button starts at 580.
    SettingsControls::label(view, QStringLiteral("offerTitle"), QStringLiteral("UcSettingsAccountOffer_CreditTarvonel"),
                            266)
        ->setGeometry(0, 20, ColumnWidth - ButtonWidth - 20, 26);
    // Made with its text: the label takes its font and colour from it.
    m_offerDescription = SettingsControls::wrappedText(
        view, QStringLiteral("offerDescription"),
        AccountOfferTexts::offerDescription(record.account, record.balance, interfaceZone(m_context.get()),
                                            QDateTime::currentDateTimeUtc()),
        240);
    m_offerDescription->setGeometry(0, 54, ColumnWidth - ButtonWidth - 20, 80);
    ActivatedButton* button = SettingsControls::actionButton(
        view, monthly ? QStringLiteral("offerManageSubscription") : QStringLiteral("offerBuyCredits"),
        monthly ? QStringLiteral("UcSettingsCloud_ManageCloudSubscription")
                : QStringLiteral("UcSettingsAccountOffer_BuyCredits"));
    button->setGeometry(ColumnWidth - ButtonWidth, 20, ButtonWidth, 30);
    if (monthly) {
        m_manageSubscription = button;
        connect(button, &QAbstractButton::clicked, this, [this] { actionManageSubscription(); });
    } else {
        // The test is made once, here; showTexts does not repeat it, so the button keeps this
        // visibility through later refreshes.
        m_buyCredits = button;
        // Hidden while the application has no credits shop.
        button->setVisible(navigator() && navigator()->canOpen(Navigator::Destination::BuyCredits));
        connect(button, &QAbstractButton::clicked, this, [this] { actionBuyTarvonelCredits(); });
    }
    // The last row of the view, whose height is 150, so the line closes it off from the domain
    // credits below.
    separator(view, 149);
    return view;
}

QWidget* AccountOfferViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("AccountOfferViewController"));
    auto* container = new QWidget(view);
    container->setObjectName(QStringLiteral("offerContainerView"));
    container->setGeometry(Margin, 0, ColumnWidth, view->height());
    const Record record = recordOf(m_context.get());
    // Where the domain credits begin: 150 under an offer view, 0 when the account has no offer and
    // they move up to the top.
    int top = 0;
    // The offer view of the account's kind, against the top; the domain credits below.
    switch (AccountOfferTexts::offerOf(record.account)) {
    case AccountOfferTexts::Offer::Monthly:
        m_monthlyView = makeOfferView(container, true);
        top = m_monthlyView->height();
        break;
    case AccountOfferTexts::Offer::Annual:
        m_annualView = makeOfferView(container, false);
        top = m_annualView->height();
        break;
    case AccountOfferTexts::Offer::None:
        break;
    }
    auto* domains = new QWidget(container);
    domains->setObjectName(QStringLiteral("domainsCreditsView"));
    domains->setGeometry(0, top, ColumnWidth, 200);
    SettingsControls::label(domains, QStringLiteral("domainsCreditsTitle"),
                            QStringLiteral("UcSettingsAccountOffer_CreditDomain"), 266)
        ->setGeometry(0, 20, ColumnWidth - ButtonWidth - 20, 26);
    // Made empty, unlike the offer description; showTexts gives it its styled text at the end of
    // loadView.
    m_domainCreditsDescription = new StyledLabel(domains);
    m_domainCreditsDescription->setObjectName(QStringLiteral("domainsCreditsDescription"));
    m_domainCreditsDescription->setGeometry(0, 54, ColumnWidth - ButtonWidth - 20, 22);
    SettingsControls::wrappedText(domains, QStringLiteral("domainsCreditsText"),
                                  text("UcSettingsAccountOffer_CreditDomainInfo"), 243)
        ->setGeometry(0, 84, ColumnWidth - ButtonWidth - 20, 90);
    m_buyDomainCredits = SettingsControls::actionButton(domains, QStringLiteral("offerBuyDomainCredits"),
                                                        QStringLiteral("UcSettingsAccountOffer_BuyDomainCredits"));
    m_buyDomainCredits->setGeometry(ColumnWidth - ButtonWidth, 20, ButtonWidth, 30);
    connect(m_buyDomainCredits, &QAbstractButton::clicked, this, [this] { actionBuyDomainCredits(); });
    // Has to follow the creation of the labels, since showTexts writes to
    // m_domainCreditsDescription without testing it for null.
    showTexts();
    return view;
}

void AccountOfferViewController::refreshData()
{
    // A refresh may arrive before the page was first shown, when the labels do not exist yet.
    // Nothing is lost by skipping it, as loadView reads the store itself.
    if (isViewLoaded())
        showTexts();
}

void AccountOfferViewController::showTexts()
{
    const Record record = recordOf(m_context.get());
    // Null when the account had no offer as the page was made; the domain credits line exists in
    // every case.
    if (m_offerDescription) {
        m_offerDescription->setText(AccountOfferTexts::offerDescription(
            record.account, record.balance, interfaceZone(m_context.get()), QDateTime::currentDateTimeUtc()));
    }
    m_domainCreditsDescription->setAttributedStringValue(
        FontManager::styledText(AccountOfferTexts::domainCreditsDescription(record.account), 243));
}

void AccountOfferViewController::actionBuyTarvonelCredits()
{
    if (navigator())
        navigator()->open(Navigator::Destination::BuyCredits);
}

void AccountOfferViewController::actionManageSubscription()
{
    // The address is itself an entry of the text table, so it is looked up like the labels.
    LinkOpening::openWebPage(text("UcSettingsAccountOffer_UpdateMonthly"));
}

// Reads the account at the moment of the click, so a record renewed since the page was made
// decides the route. An account that buys inside the application gets the in-app destination and
// goes no further, even when the navigator is gone; the others need a shop with a web page.
void AccountOfferViewController::actionBuyDomainCredits()
{
    const Record record = recordOf(m_context.get());
    if (record.account.canInAppPurchased) {
        if (navigator())
            navigator()->open(Navigator::Destination::BuyDomainCredits);
        return;
    }
    // Tells a missing shop apart from a shop without an address: the first is logged here, the
    // second passes an empty address on to LinkOpening.
    if (!AccountOfferTexts::domainShop(record.account)) {
        QV_LOG_ERROR("Failed to open url. InAppShop not found");
        return;
    }
    LinkOpening::openWebPage(AccountOfferTexts::domainShopAddress(record.account));
}
