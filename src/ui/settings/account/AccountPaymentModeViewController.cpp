/*
 * Shows the card kept on file for the account, or a line saying there is none, and opens the card
 * page in the browser. loadView reads the account once through accountOf, asks hasCard which of
 * the two layouts to build and lets cardLine write the card's text. The add button is there in
 * both cases, the modify button only beside a card. Both end in buttonOnClick, which reads the
 * account again for the address.
 */
#include "AccountPaymentModeViewController.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/Store.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/StyledLabel.h"
#include "ui/settings/SettingsControls.h"

#include <QFrame>
#include <QLabel>

#include <cmath>

namespace {

constexpr int Margin = 48;
constexpr int ColumnWidth = 804;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// Gives a default account when the context, the store manager, the license or its account is
// missing, so callers can read its fields without testing for them.
Account accountOf(const AccountContext* context)
{
    if (!context || !context->storeManager)
        return {};
    const std::optional<License> license = context->storeManager->store().license;
    return license && license->account ? *license->account : Account();
}

} // namespace

AccountPaymentModeViewController::AccountPaymentModeViewController(Navigator& navigator,
                                                                   std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
{
}

AccountPaymentModeViewController::~AccountPaymentModeViewController() = default;

QString AccountPaymentModeViewController::title() const
{
    return text("UcSettingsAccountMain_PaymentMethod");
}

bool AccountPaymentModeViewController::hasCard(const Account& account)
{
    // A number that is present but empty counts as no card, so the page does not draw a card line
    // without a number.
    return account.creditCard && !account.creditCard->isEmpty();
}

// Can be called for an account without a card: an absent number or an invalid expiry leaves its
// place empty while both captions stay.
QString AccountPaymentModeViewController::cardLine(const Account& account, const QLocale& locale)
{
    // The month is that of the computer's local day. An expiry of 31 March 23:00 UTC reads as
    // April on a computer at UTC+2, and as March at UTC.
    const QString expiry =
        account.creditCardExpiration.isValid()
            ? locale.toString(account.creditCardExpiration.toLocalTime().date(), QStringLiteral("MMMM yyyy"))
            : QString();
    return QStringLiteral("%1  %2    %3  %4  ")
        .arg(text("UcSettingsAccountPaymentMethod_Number"), account.creditCard.value_or(QString()),
             text("UcSettingsAccountPaymentMethod_ExpirationDate"), expiry);
}

QWidget* AccountPaymentModeViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("AccountPaymentModeViewController"));
    SettingsControls::label(view, QStringLiteral("paymentModeTitle"),
                            QStringLiteral("UcSettingsAccountPaymentMethod_Title"), 266)
        ->setGeometry(Margin, 24, ColumnWidth, 26);
    auto* container = new QWidget(view);
    container->setObjectName(QStringLiteral("paymentModeViewContainer"));
    // Starting at 60 and 90 shorter than the page, the container leaves 30 free at the bottom.
    container->setGeometry(Margin, 60, ColumnWidth, view->height() - 90);
    const Account account = accountOf(m_context.get());
    // The lower edge of whichever block is built: 110 with a card, 40 without. The add button sits
    // 16 below it, at 126 or 56.
    int bottom = 0;
    if (hasCard(account)) {
        m_creditCardView = new QWidget(container);
        m_creditCardView->setObjectName(QStringLiteral("creditCardView"));
        m_creditCardView->setGeometry(0, 0, ColumnWidth, 110);
        // The first and last rows of the 110 high view, so the lines frame the card above and
        // below.
        for (int y : {0, 109}) {
            auto* line = new QFrame(m_creditCardView);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #d2d2d2;"));
            line->setGeometry(0, y, ColumnWidth, 1);
        }
        SettingsControls::wrappedText(m_creditCardView, QStringLiteral("creditCardDescription"),
                                      text("UcSettingsAccountPaymentMethod_CreditCardSaved"), 240)
            ->setGeometry(0, 16, ColumnWidth, 22);
        m_creditCardInfo = new StyledLabel(m_creditCardView);
        m_creditCardInfo->setObjectName(QStringLiteral("creditCardInfoText"));
        // The locale's name comes from the text table, so the month is written in the language of
        // the interface rather than that of the system. Qt falls back to the C locale for a name
        // it cannot read.
        const QLocale locale(text("DateFormatMac_LocalIdentifier"));
        m_creditCardInfo->setAttributedStringValue(FontManager::styledText(cardLine(account, locale), 266));
        // Measured after the text is set, since the width depends on it. It is rounded up, with 8
        // to spare, so that the end is not cut: a text 300.2 wide gives 309, and the modify button
        // then starts at 321.
        const int infoWidth = int(std::ceil(m_creditCardInfo->attributedStringValue().size().width())) + 8;
        m_creditCardInfo->setGeometry(0, 56, infoWidth, 24);
        m_modify = SettingsControls::actionButton(m_creditCardView, QStringLiteral("paymentModeModify"),
                                                  QStringLiteral("UcSettingsAccountPaymentMethod_Modify"));
        m_modify->setGeometry(infoWidth + 12, 53, 120, 28);
        connect(m_modify, &QAbstractButton::clicked, this, [this] { modifyButtonOnClick(); });
        bottom = m_creditCardView->height();
    } else {
        // Here m_creditCardView, m_creditCardInfo and m_modify stay null, just as m_noCreditCard
        // does when there is a card; code using the accessors has to allow for that.
        m_noCreditCard = SettingsControls::wrappedText(container, QStringLiteral("noCreditCardDescription"),
                                                       text("UcSettingsAccountPaymentMethod_NotHaveCreditCard"), 240);
        m_noCreditCard->setGeometry(0, 0, ColumnWidth, 40);
        bottom = m_noCreditCard->height();
    }
    m_add = SettingsControls::actionButton(container, QStringLiteral("paymentModeAdd"),
                                           QStringLiteral("UcSettingsAccountPaymentMethod_AddCreditCard"));
    m_add->setGeometry(2, bottom + 16, 240, 30);
    connect(m_add, &QAbstractButton::clicked, this, [this] { buttonOnClick(); });
    return view;
}

// The address is read at the click, not when the page is built, so it follows a record renewed in
// between even though the page itself is not redrawn.
void AccountPaymentModeViewController::buttonOnClick()
{
    // An absent or malformed address opens nothing; LinkOpening logs it.
    LinkOpening::openWebPage(accountOf(m_context.get()).creditCardUrl.value_or(QString()));
}

// Changing a card and adding one lead to the same web page, hence the shared path.
void AccountPaymentModeViewController::modifyButtonOnClick()
{
    buttonOnClick();
}
