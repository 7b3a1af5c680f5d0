/*
 * Builds the cloud tab in one pass from a copy of the account. loadView creates both the button to
 * the offer and the subscription's lines, then chooses between them with isNimbaraSubscription,
 * and finally hides what would need a window that the navigator cannot open. Clicks on the button
 * and the links meet in buttonOnClick, which recognises the sender by its pointer and opens a
 * window or the users panel. The switch is separate: switchChanged rewrites its label and touches
 * nothing else.
 */
#include "CloudViewController.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/Store.h"
#include "core/Functions.h"
#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/Navigator.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/SettingsPanelModel.h"

#include <QFrame>
#include <QLabel>

#include <cmath>

namespace {

constexpr int Margin = 34;
// With the margins this makes 34 + 832 + 34 = 900 across. The vertical line stands at half the
// body, 416.
constexpr int BodyWidth = 832;
constexpr int Column = BodyWidth / 2;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// Follows context, store, licence and account, and returns a default Account as soon as one of
// them is absent, so loadView needs no test of its own.
Account accountOf(const AccountContext* context)
{
    if (!context || !context->storeManager)
        return {};
    // The licence is held in a local while its account is copied out, so the result does not
    // depend on how long the store keeps it.
    const std::optional<License> license = context->storeManager->store().license;
    return license && license->account ? *license->account : Account();
}

// The link is sized to its text at once, because loadView places the next item from its right
// edge. The width is rounded up: 51.3 gives 52 + 6 = 58.
PointingHandCursorButton* link(QWidget* parent, const QString& name, const QString& title, int style)
{
    auto* made = new PointingHandCursorButton(parent);
    made->setObjectName(name);
    made->setBordered(false);
    const AttributedString value = FontManager::styledText(title, style);
    made->setAttributedTitle(value);
    made->resize(int(std::ceil(value.size().width())) + 6, 20);
    return made;
}

// Sized to its text as well, so a longer user count or date widens the label instead of being cut.
StyledLabel* styled(QWidget* parent, const QString& name, const QString& value, int style)
{
    auto* label = new StyledLabel(parent);
    label->setObjectName(name);
    label->setAttributedStringValue(FontManager::styledText(value, style));
    label->resize(int(std::ceil(label->attributedStringValue().size().width())) + 4, 22);
    return label;
}

} // namespace

CloudViewController::CloudViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
{
}

CloudViewController::~CloudViewController() = default;

QString CloudViewController::title() const
{
    return text("UcSettingsMain_Cloud");
}

bool CloudViewController::isNimbaraSubscription(const Account& account)
{
    // Every other kind is treated as having no offer, so the tab then shows the button that
    // presents it.
    return account.cloudSubscriptionKind == 1;
}

// The plural starts at 2, so a count of 0 uses the singular text, as 1 does.
QString CloudViewController::usersText(const Account& account)
{
    return text(account.cloudUserCount > 1 ? "UcSettingsCloud_UsersCount_plural" : "UcSettingsCloud_UsersCount")
        .arg(InterfaceNumbers::count(account.cloudUserCount));
}

// The date is written in UTC so that the day is the same on every machine. In local time, an
// expiry at midnight UTC would show the previous day in zones behind UTC.
QString CloudViewController::validityText(const Account& account)
{
    if (!account.cloudExpirationDate.isValid())
        return text("UcSettingsCloud_ValidUntil");
    // The two-argument arg replaces both places in one pass, so a percent sequence inside the
    // translated title is not taken for a place to fill.
    return QStringLiteral("%1 %2").arg(text("UcSettingsCloud_ValidUntil"),
                                       Functions::shortDateText(account.cloudExpirationDate, QTimeZone::utc()));
}

// Reads the account once and lays everything out with fixed positions. The order matters in two
// places: positions taken from a neighbour's geometry need that neighbour sized first, and the
// visibility rules at the end override one another.
QWidget* CloudViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("CloudViewController"));
    const Account account = accountOf(m_context.get());
    auto* body = new QWidget(view);
    body->setObjectName(QStringLiteral("cloudBodyView"));
    body->setGeometry(Margin, 10, BodyWidth, 240);

    // The synchronisation, on the left.
    SettingsControls::label(body, QStringLiteral("cloudSyncTitle"), QStringLiteral("UcSettingsCloud_SyncTitle"), 270)
        ->setGeometry(0, 20, Column - 30, 26);
    SettingsControls::wrappedText(body, QStringLiteral("cloudSyncLastTitle"), text("UcSettingsCloud_LastSync"), 240)
        ->setGeometry(0, 52, Column - 30, 36);
    SettingsControls::wrappedText(body, QStringLiteral("cloudSyncText"), text("UcSettingsCloud_Message"), 230)
        ->setGeometry(0, 92, Column - 30, 110);

    auto* vertical = new QFrame(body);
    vertical->setFrameShape(QFrame::VLine);
    vertical->setStyleSheet(QStringLiteral("color: #d2d2d2;"));
    vertical->setGeometry(Column, 25, 1, 170);

    // The paid offer, on the right.
    const int right = Column + 30;
    // The right column starts at 416 + 30 = 446, which leaves 832 - 446 = 386 for its texts.
    SettingsControls::label(body, QStringLiteral("nimbaraTitle"), QStringLiteral("UcSettingsNimbara_Title"), 270)
        ->setGeometry(right, 20, BodyWidth - right, 26);
    SettingsControls::wrappedText(body, QStringLiteral("nimbaraText"), text("UcSettingsNimbara_Message"), 230)
        ->setGeometry(right, 52, BodyWidth - right, 80);
    m_nimbaraButton = SettingsControls::actionButton(body, QStringLiteral("nimbaraButton"),
                                                     QStringLiteral("UcSettingsNimbara_Discover"));
    m_nimbaraButton->setGeometry(right, 150, 200, 30);
    connect(m_nimbaraButton, &QAbstractButton::clicked, this, [this] { buttonOnClick(m_nimbaraButton); });

    // Covers the place of the offer's button (y 136 to 235 against 150 to 179), so the two must
    // not be visible together. Its texts are built even without a subscription and simply stay
    // hidden.
    m_subscriptionView = new QWidget(body);
    m_subscriptionView->setObjectName(QStringLiteral("nimbaraSubscriptionView"));
    m_subscriptionView->setGeometry(right, 136, BodyWidth - right, 100);
    m_subscriptionText = styled(m_subscriptionView, QStringLiteral("nimbaraSubscriptionText"), usersText(account), 240);
    m_subscriptionText->move(0, 0);
    m_subscriptionDate =
        styled(m_subscriptionView, QStringLiteral("nimbaraSubscriptionDate"), validityText(account), 240);
    m_subscriptionDate->move(0, 22);
    m_renew = link(m_subscriptionView, QStringLiteral("nimbaraSubscriptionRenew"), text("UcSettingsCloud_Renew"), 213);
    m_renew->move(0, 52);
    QLabel* separator = SettingsControls::wrappedText(m_subscriptionView, QStringLiteral("nimbaraSubscriptionSep"),
                                                      QStringLiteral("|"), 211);
    // The row is chained from left to right. QRect::right() is x + width - 1, so a link 58 wide
    // ends at 57, the separator goes from 61 to 68, and the next link starts at 72.
    separator->setGeometry(m_renew->geometry().right() + 4, 54, 8, 18);
    m_newUsers =
        link(m_subscriptionView, QStringLiteral("nimbaraSubscriptionNewUsers"), text("UcSettingsCloud_AddUsers"), 213);
    m_newUsers->move(separator->geometry().right() + 4, 52);
    m_manageUsers = link(m_subscriptionView, QStringLiteral("nimbaraSubscriptionManageUsers"),
                         text("UcSettingsCloud_ManageUsers"), 213);
    m_manageUsers->move(0, 76);
    connect(m_renew, &QAbstractButton::clicked, this, [this] { buttonOnClick(m_renew); });
    connect(m_newUsers, &QAbstractButton::clicked, this, [this] { buttonOnClick(m_newUsers); });
    connect(m_manageUsers, &QAbstractButton::clicked, this, [this] { buttonOnClick(m_manageUsers); });

    // Exactly one of the two is left visible here, before the check on the windows below may hide
    // more.
    const bool subscribed = isNimbaraSubscription(account);
    m_nimbaraButton->setVisible(!subscribed);
    m_subscriptionView->setVisible(subscribed);
    // The windows exist only where the application opens them.
    const bool windows = navigator() && navigator()->canOpen(Navigator::Destination::CloudOffer);
    // Has to follow the choice above, which would otherwise show the button again. The link that
    // manages the users stays, because it leads to a panel and not to the offer's window.
    if (!windows) {
        m_nimbaraButton->setVisible(false);
        m_renew->setVisible(false);
        separator->setVisible(false);
        m_newUsers->setVisible(false);
    }

    auto* horizontal = new QFrame(view);
    horizontal->setFrameShape(QFrame::HLine);
    horizontal->setStyleSheet(QStringLiteral("color: #d2d2d2;"));
    // The body's bottom() is 10 + 240 - 1 = 249, so the line is drawn at 250 and the switch's row
    // starts at 259.
    horizontal->setGeometry(Margin, body->geometry().bottom() + 1, BodyWidth, 1);

    // The synchronisation switch, under the body.
    auto* switchView = new QWidget(view);
    switchView->setObjectName(QStringLiteral("cloudSwitchView"));
    switchView->setGeometry(Margin, body->geometry().bottom() + 10, BodyWidth, 50);
    m_switch = SettingsControls::switchButton(switchView, QStringLiteral("cloudSwitch"), QString(), 245);
    m_switch->setGeometry(20, 15, 34, 22);
    // The starting state is fixed to on and is not read from the account.
    m_switch->setState(true);
    connect(m_switch, &QAbstractButton::clicked, this, [this] { switchChanged(); });
    m_switchLabel = new StyledLabel(switchView);
    m_switchLabel->setObjectName(QStringLiteral("cloudSwitchLabel"));
    m_switchLabel->setGeometry(m_switch->geometry().right() + 10, 15, 300, 22);
    // Gives the label its first text. It must come after the label is created, since switchChanged
    // dereferences it.
    switchChanged();
    return view;
}

void CloudViewController::switchChanged()
{
    // The switch only tells its state: the synchronisation follows the account.
    m_switchLabel->setAttributedStringValue(FontManager::styledText(
        text(m_switch->state() ? "UcSettingsCloud_Activated" : "UcSettingsCloud_Deactivated"), 245));
}

void CloudViewController::buttonOnClick(QObject* sender)
{
    using Window = Navigator::CloudOfferWindow;
    // Tested before the navigator because this branch does not use it. The other senders need one,
    // and a sender that matches none of the buttons does nothing.
    if (sender == m_manageUsers) {
        showPanelScreen(SettingsPanelModel::Users);
        return;
    }
    if (!navigator())
        return;
    if (sender == m_nimbaraButton)
        navigator()->open(Navigator::Destination::CloudOffer, Window::Discover);
    else if (sender == m_renew)
        navigator()->open(Navigator::Destination::CloudOffer, Window::Renew);
    else if (sender == m_newUsers)
        navigator()->open(Navigator::Destination::CloudOffer, Window::AddUsers);
}
