/*
 * Runs the purchase of a domain or the renewal of an existing one, depending on whether m_renewed
 * is set. A purchase goes from a valid name to an availability check and then to the order panel;
 * a renewal starts at its button. Both ask DomainPurchase::route how to pay: with a domain credit
 * the request goes to the API, otherwise buyElsewhere opens the in-app sheet or a web page. The
 * callback from answered refreshes the account and shows the success panel. Widgets of the unused
 * mode stay null, so shared methods test for them.
 */
#include "DomainBuyingPopinController.h"

#include "InAppShopPopinController.h"
#include "ShopViews.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "core/Strings.h"
#include "domains/Domain.h"
#include "domains/DomainPurchase.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "shop/InAppShop.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinButtonStrip.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using ShopViews::accountOf;
using ShopViews::text;

namespace {

constexpr int Width = 600;
constexpr int Height = 380;
constexpr int FooterHeight = 60;

// The shop whose offer the popin shows: the account's currency, else the first.
std::optional<InAppShop> shopOf(const Account& account, bool anyShop)
{
    const QList<InAppShop> shops = InAppShop::listFromJson(account.inAppShops);
    std::optional<InAppShop> shop = InAppShop::forCurrency(shops, account.currentCurrency);
    // With anyShop false, an account whose currency has no shop gets no result. The purchase
    // accepts the first shop instead, while the renewal insists on the account's currency.
    if (!shop && anyShop && !shops.isEmpty())
        shop = shops.first();
    return shop;
}

const APIHttpClient* apiOf(const AccountContext* context)
{
    // The pointer refers into the context's API client and is null without a context or client;
    // callers test it before they become busy.
    return context && context->apiClient ? &context->apiClient->apiHttpClient() : nullptr;
}

} // namespace

DomainBuyingPopinController::DomainBuyingPopinController(Navigator& navigator,
                                                         std::shared_ptr<const AccountContext> context,
                                                         std::shared_ptr<Domain> renewed)
    : PopinContentController(text("UcSettingsDomainsPurchase_Title"))
    , m_navigator(navigator)
    , m_context(std::move(context))
    , m_renewed(std::move(renewed))
{
}

DomainBuyingPopinController::~DomainBuyingPopinController() = default;

std::shared_ptr<DomainBuyingPopinController> DomainBuyingPopinController::display(
    Navigator& navigator, const std::shared_ptr<const AccountContext>& context, std::shared_ptr<Domain> renewed)
{
    auto popin = create<DomainBuyingPopinController>(navigator, context, std::move(renewed));
    navigator.showPopin(popin);
    return popin;
}

QWidget* DomainBuyingPopinController::makePurchasePanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("domainBuyingPurchase"));
    QLabel* info = ShopViews::label(panel, QStringLiteral("domainBuyingInfo"), 13, false, ShopViews::DarkGrey);
    info->setText(text("UcSettingsDomainsPurchase_Info"));
    info->setGeometry(0, 0, Width - 60, 36);
    m_credits = ShopViews::label(panel, QStringLiteral("domainBuyingCredits"), 12, true, ShopViews::Green);
    m_credits->setGeometry(0, 42, Width - 60, 18);
    QLabel* prompt = ShopViews::label(panel, QStringLiteral("domainBuyingPrompt"), 13);
    prompt->setText(text("UcSettingsDomainsPurchase_Selection"));
    prompt->setGeometry(0, 70, Width - 60, 20);
    m_name = new QLineEdit(panel);
    m_name->setObjectName(QStringLiteral("domainBuyingName"));
    m_name->setGeometry(0, 96, 220, 28);
    m_tld = new QComboBox(panel);
    m_tld->setObjectName(QStringLiteral("domainBuyingTLD"));
    m_tld->setGeometry(226, 96, 90, 28);
    m_availability = ShopViews::button(panel, QStringLiteral("domainBuyingAvailability"),
                                       "UcSettingsDomainsPurchase_CheckAvailability", 240, false);
    m_availability->setGeometry(326, 96, 200, 28);
    m_nameError = ShopViews::label(panel, QStringLiteral("domainBuyingNameError"), 12, false, QColor(214, 69, 65));
    m_nameError->setGeometry(0, 128, 320, 18);
    m_availabilityText = ShopViews::label(panel, QStringLiteral("domainBuyingAvailabilityText"), 13, true);
    m_availabilityText->setGeometry(0, 150, Width - 60, 20);

    m_orderPanel = new QWidget(panel);
    m_orderPanel->setObjectName(QStringLiteral("domainBuyingOrderPanel"));
    m_orderPanel->setGeometry(0, 178, Width - 60, 96);
    m_orderDescription = ShopViews::label(m_orderPanel, QStringLiteral("domainBuyingOrderText"), 13);
    m_orderDescription->setGeometry(0, 0, Width - 60, 36);
    m_order = ShopViews::button(m_orderPanel, QStringLiteral("domainBuyingOrder"),
                                "UcSettingsDomainsPurchase_PaymentConfirm", 2408, true);
    m_order->setGeometry(0, 44, 200, 30);

    // textEdited is emitted for the user's typing but not for setText, so nameChanged can rewrite
    // the field without calling itself again.
    connect(m_name, &QLineEdit::textEdited, this, &DomainBuyingPopinController::nameChanged);
    connect(m_availability, &QAbstractButton::clicked, this, &DomainBuyingPopinController::actionAvailability);
    connect(m_order, &QAbstractButton::clicked, this, &DomainBuyingPopinController::actionOrder);
    return panel;
}

QWidget* DomainBuyingPopinController::makeRenewalPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("domainRenewal"));
    QLabel* heading = ShopViews::label(panel, QStringLiteral("domainRenewalInfo"), 15, true, ShopViews::DarkGrey);
    heading->setText(text("UcSettingsDomainsRenew_Info").arg(m_renewed ? m_renewed->uid() : QStringLiteral("NULL")));
    heading->setGeometry(0, 0, Width - 60, 24);
    m_renewContent = ShopViews::label(panel, QStringLiteral("domainRenewalContent"), 13);
    m_renewContent->setGeometry(0, 34, Width - 60, 40);
    m_renew =
        ShopViews::button(panel, QStringLiteral("domainRenewalButton"), "UcSettingsDomainsRenew_Renew", 2408, true);
    m_renew->setGeometry(0, 84, 200, 30);
    m_renewMessage = ShopViews::label(panel, QStringLiteral("domainRenewalMessage"), 12, false, QColor(214, 69, 65));
    m_renewMessage->setGeometry(0, 124, Width - 60, 40);
    connect(m_renew, &QAbstractButton::clicked, this, &DomainBuyingPopinController::actionRenew);
    return panel;
}

QWidget* DomainBuyingPopinController::loadView()
{
    QWidget* view = ShopViews::body(QStringLiteral("DomainBuyingPopinController"), Width, Height);
    // The choice made here decides which widgets exist: a renewal leaves m_name, m_tld and m_order
    // null, a purchase leaves m_renew and m_renewMessage null. The conditional on the next line
    // picks the member that receives the panel, and the other remains null.
    QWidget* panel = m_renewed ? makeRenewalPanel(view) : makePurchasePanel(view);
    (m_renewed ? m_renewalPanel : m_purchasePanel) = panel;
    panel->setGeometry(30, 24, Width - 60, Height - FooterHeight - 30);

    // Built for both modes and kept hidden; showSuccess swaps it with the panel in use, in the
    // same area above the footer.
    m_successPanel = new QWidget(view);
    m_successPanel->setObjectName(QStringLiteral("domainBuyingSuccess"));
    m_successPanel->setGeometry(30, 40, Width - 60, 120);
    m_successTitle =
        ShopViews::label(m_successPanel, QStringLiteral("domainBuyingSuccessTitle"), 17, true, ShopViews::Green);
    m_successTitle->setGeometry(0, 0, Width - 60, 48);
    QLabel* info = ShopViews::label(m_successPanel, QStringLiteral("domainBuyingSuccessInfo"), 13);
    info->setText(text("UcSettingsDomainsResult_SuccessfulPaymentInfo"));
    info->setGeometry(0, 54, Width - 60, 40);
    m_successPanel->hide();

    auto* footer = new PopinButtonStrip(view);
    footer->setObjectName(QStringLiteral("domainBuyingFooter"));
    footer->setGeometry(0, Height - FooterHeight, Width, FooterHeight);
    PointingHandCursorButton* close =
        ShopViews::button(footer, QStringLiteral("domainBuyingClose"), "UcSettingsDomainsPurchase_Close", 98, false);
    close->setGeometry(Width - 130, 15, 110, 30);
    // The local button is also called close and hides the method, hence the explicit this.
    connect(close, &QAbstractButton::clicked, this, [this] { this->close(); });
    return view;
}

void DomainBuyingPopinController::setUpAfterLoad()
{
    // The lines below use widgets that exist in purchase mode alone, so a renewal has to leave
    // here.
    if (m_renewed)
        return refreshRenewalPanel();
    if (const std::optional<InAppShop> shop = shopOf(accountOf(m_context.get()), true))
        m_tld->addItems(shop->domain.availableTLD);
    // The field starts empty, so the check stays disabled until nameChanged sees a valid name, and
    // the order panel stays hidden until a check reports the domain as free.
    m_availability->setEnabled(false);
    m_availabilityText->hide();
    m_orderPanel->hide();
    m_credits->setText(text("UcSettingsDomainsPurchase_Credits").arg(accountOf(m_context.get()).domainCredits));
}

QString DomainBuyingPopinController::fullName() const
{
    // Gives an empty string in renewal mode, where there is no name field.
    return m_name ? DomainPurchase::fullName(m_name->text(), m_tld->currentText()) : QString();
}

void DomainBuyingPopinController::nameChanged(const QString& typed)
{
    const QString lower = typed.toLower();
    if (lower != typed) {
        // setText moves the cursor to the end, which would disturb typing in the middle of a name:
        // after an O typed in "shOp" the cursor is at 3, setText puts it at 4, and it is set back
        // to 3.
        const int cursor = m_name->cursorPosition();
        m_name->setText(lower);
        m_name->setCursorPosition(cursor);
    }
    const bool valid = DomainPurchase::isValidName(lower);
    m_nameError->setText(valid ? QString() : text("Domain_Mandatory"));
    m_availability->setEnabled(valid);
    // An earlier availability answer was about the name before this edit, so its text and the
    // order panel go away until a new check.
    m_availabilityText->hide();
    m_orderPanel->hide();
}

void DomainBuyingPopinController::setBusy(bool busy)
{
    activateProgressIndicator(busy);
    if (m_name) {
        m_name->setEnabled(!busy);
        m_tld->setEnabled(!busy);
        // Leaving the busy state must not enable the check for an invalid name, so the rule of
        // nameChanged is applied again here.
        m_availability->setEnabled(!busy && DomainPurchase::isValidName(m_name->text()));
        m_order->setEnabled(!busy);
    }
    if (m_renew)
        m_renew->setEnabled(!busy);
}

void DomainBuyingPopinController::actionAvailability()
{
    const APIHttpClient* api = apiOf(m_context.get());
    if (!api || !DomainPurchase::isValidName(m_name->text()))
        return;
    // Disables the name and extension fields during the request, so that the answer still concerns
    // what they show.
    setBusy(true);
    m_availabilityText->hide();
    m_orderPanel->hide();
    // The answer may come after the popin is gone; the guarded pointer is then null and the
    // callback does nothing.
    const QPointer<DomainBuyingPopinController> self(this);
    DomainPurchase::checkAvailability(*api, fullName(), [self](std::optional<bool> free) {
        if (!self)
            return;
        // Comes before the test of the answer, so that a check that gave no result leaves the form
        // usable. No availability text or order panel appears in that case.
        self->setBusy(false);
        if (!free)
            return;
        self->m_availabilityText->setText(
            text(*free ? "UcSettingsDomainsPurchase_Available" : "UcSettingsDomainsPurchase_AlreadyExists"));
        QPalette palette = self->m_availabilityText->palette();
        palette.setColor(QPalette::WindowText, *free ? ShopViews::Green : QColor(214, 69, 65));
        self->m_availabilityText->setPalette(palette);
        self->m_availabilityText->show();
        if (*free)
            self->refreshOrderPanel();
    });
}

void DomainBuyingPopinController::refreshOrderPanel()
{
    // Read again at each call, since the count may have changed since the popin opened; the
    // credits line is rewritten from the same value so that it agrees with the order text.
    const qint64 credits = accountOf(m_context.get()).domainCredits;
    m_credits->setText(text("UcSettingsDomainsPurchase_Credits").arg(credits));
    // Two or more credits take the plural text with the count, exactly one the singular without
    // it. Zero or less falls through to the text of a single payment.
    if (credits >= 2)
        m_orderDescription->setText(text("UcSettingsDomainsPurchase_UseDomainCredit_plural").arg(credits));
    else if (credits == 1)
        m_orderDescription->setText(text("UcSettingsDomainsPurchase_UseDomainCredit"));
    else
        m_orderDescription->setText(text("UcSettingsDomainsPurchase_SinglePayment1"));
    m_orderPanel->show();
}

void DomainBuyingPopinController::refreshRenewalPanel()
{
    const qint64 credits = accountOf(m_context.get()).domainCredits;
    if (credits >= 2)
        m_renewContent->setText(text("UcSettingsDomainsRenew_InfoContentRenew_plural").arg(credits));
    else if (credits == 1)
        m_renewContent->setText(text("UcSettingsDomainsRenew_InfoContentRenew"));
    else
        m_renewContent->setText(text("UcSettingsDomainsRenew_InfoContent"));
    // The caption follows the way of paying: with 1 credit the button shows the renew text, with 0
    // the order text, because a press then leads to buyElsewhere.
    m_renew->setAttributedTitle(FontManager::styledText(
        text(credits > 0 ? "UcSettingsDomainsRenew_Renew" : "UcSettingsDomainsRenew_Order"), 2408));
}

void DomainBuyingPopinController::buyElsewhere(bool anyShop)
{
    const Account account = accountOf(m_context.get());
    // Reached when no domain credit pays for the operation. The route uses the credit count and
    // the card to choose between the in-app sheet and the web page; neither makes this popin busy
    // or closes it.
    if (DomainPurchase::route(account.domainCredits, account.creditCard) == DomainPurchase::Route::BuyCredits) {
        m_purchaseSheet =
            InAppShopPopinController::display(m_navigator, m_context, ShopPurchase::Domains, std::nullopt);
        return;
    }
    // Without a matching shop, or when the shop has no domain address, no page opens.
    const std::optional<InAppShop> shop = shopOf(account, anyShop);
    if (shop && shop->domain.url)
        LinkOpening::open(QUrl(*shop->domain.url));
}

void DomainBuyingPopinController::showSuccess(const QString& domain)
{
    // One of the two panels exists, depending on the mode, so both pointers are tested.
    if (m_purchasePanel)
        m_purchasePanel->hide();
    if (m_renewalPanel)
        m_renewalPanel->hide();
    m_successTitle->setText(text("UcSettingsDomainsResult_SuccessfulPaymentTitle1") + domain +
                            text("UcSettingsDomainsResult_SuccessfulPaymentTitle2"));
    m_successPanel->show();
}

std::function<void(bool)> DomainBuyingPopinController::answered(const QString& name)
{
    // The returned callback serves both the order and the renewal. It holds a guarded pointer and
    // its own copy of the name, so it can outlive the popin and the method that asked for it.
    const QPointer<DomainBuyingPopinController> self(this);
    return [self, name](bool accepted) {
        if (!self)
            return;
        // A refused request brings the form back as it was, ready for another try.
        if (!accepted)
            return self->setBusy(false);
        // The success shows once the account's records were read again, whatever came of it.
        const auto finish = [self, name] {
            if (!self)
                return;
            self->setBusy(false);
            self->showSuccess(name);
        };
        // finish is passed for both outcomes because the domain request was already accepted, and
        // a failed refresh does not undo it. The popin stays busy until then, which keeps a second
        // order from being sent meanwhile. finish tests self again since the popin may close
        // during the refresh.
        if (self->m_context && self->m_context->storeManager)
            self->m_context->storeManager->refreshAccount(finish, finish);
        else
            finish();
    };
}

void DomainBuyingPopinController::actionOrder()
{
    // The account is read at the moment of the press, not when the panel was shown, so credits
    // bought in between count for the route.
    const Account account = accountOf(m_context.get());
    if (DomainPurchase::route(account.domainCredits, account.creditCard) != DomainPurchase::Route::UseCredit)
        return buyElsewhere(true);
    const APIHttpClient* api = apiOf(m_context.get());
    if (!api)
        return;
    setBusy(true);
    // Taken once, so that the domain ordered and the one named in the success title are the same.
    const QString name = fullName();
    DomainPurchase::order(*api, name, answered(name));
}

void DomainBuyingPopinController::actionRenew()
{
    // Tested before the route, so a domain that cannot be renewed neither sends a request nor
    // opens a place to pay. The refusal is a text key, translated here for the message under the
    // button.
    if (const std::optional<QString> refusal = DomainPurchase::renewalRefusal(m_renewed.get())) {
        m_renewMessage->setText(Strings::text(*refusal));
        return;
    }
    const Account account = accountOf(m_context.get());
    // Only a positive count of domain credits pays a renewal.
    if (DomainPurchase::route(account.domainCredits, account.creditCard) != DomainPurchase::Route::UseCredit)
        return buyElsewhere(false);
    const APIHttpClient* api = apiOf(m_context.get());
    if (!api)
        return;
    // Set once the request is certain to be sent; on the earlier returns no callback would come to
    // end the busy state.
    setBusy(true);
    const QString name = m_renewed->uid();
    DomainPurchase::renew(*api, m_renewed, answered(name));
}
