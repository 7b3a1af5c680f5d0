/*
 * Builds the sharing page from the account in the stored license: the display name with its change
 * link, a row for each guest and the invitation box. Renaming and inviting follow the same path: a
 * click opens a popin, its confirmation calls AccountSharing, and the outcome comes back to a
 * callback that closes the popin or shows the refusal in it. These callbacks hold only weak
 * references, since the screen or the popin may be gone when the answer comes. A new name is
 * redrawn in place, while the guest rows are made only in loadView().
 */
#include "SharingViewController.h"

#include "SharingInviteUserPopinController.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/Login.h"
#include "account/Store.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/AccountSharing.h"
#include "session/StoreManager.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkTextView.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StatusIcons.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/Navigator.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/SettingsIcons.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <cmath>

namespace {

constexpr int Margin = 36;
constexpr int PageWidth = 900;
constexpr int BoxWidth = 258;
constexpr int RowHeight = 56;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// Returns a copy of the account, or nothing when the context, the store manager, the license or
// its account is missing. It reads the store at each call, so callers ask again after a change
// instead of keeping an earlier result.
std::optional<Account> accountOf(const AccountContext* context)
{
    if (!context || !context->storeManager)
        return std::nullopt;
    const std::optional<License> license = context->storeManager->store().license;
    if (!license || !license->account)
        return std::nullopt;
    return *license->account;
}

PointingHandCursorButton* linkButton(QWidget* parent, const QString& name, const QString& title, int style)
{
    auto* link = new PointingHandCursorButton(parent);
    link->setObjectName(name);
    link->setBordered(false);
    const AttributedString value = FontManager::styledText(title, style);
    link->setAttributedTitle(value);
    // Rounded up so that a fraction of a pixel does not cut the last letter, with 6 pixels to
    // spare. Callers rely on this width to place the link.
    link->resize(int(std::ceil(value.size().width())) + 6, 22);
    return link;
}

// The width a label needs for its current text: 120.3 becomes 121 + 4 = 125. The text must
// therefore be set before the label is given its geometry.
int widthOf(const StyledLabel* label)
{
    return int(std::ceil(label->attributedStringValue().size().width())) + 4;
}

} // namespace

SharingViewController::SharingViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
{
}

SharingViewController::~SharingViewController() = default;

QString SharingViewController::title() const
{
    return text("UcSettingsMain_Users");
}

// Empty for a guest without a login. A missing part of the login becomes an empty string, while
// the spaces and brackets stay.
QString SharingViewController::guestName(const License& guest)
{
    if (!guest.login)
        return QString();
    const Login& login = *guest.login;
    // The arg() overload with several strings replaces all the places in one pass, so a "%2" typed
    // inside a name is kept as text.
    return QStringLiteral("%1 %2 (%3)")
        .arg(login.firstname.value_or(QString()), login.lastname.value_or(QString()),
             login.username.value_or(QString()));
}

// A state other than 0 and 1 gives an empty text. The choice of icon in initializeInvitedUsers()
// tests the same two values, so a new state has to be added in both places.
QString SharingViewController::stateText(qint64 state)
{
    switch (state) {
    case 0:
        return text("LicenseStateEnum_PENDING");
    case 1:
        return text("LicenseStateEnum_ACTIVE");
    default:
        return QString();
    }
}

QWidget* SharingViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("SharingViewController"));
    SettingsControls::label(view, QStringLiteral("sharingTitle"), QStringLiteral("UcSettingsSharing_Title"), 270)
        ->setGeometry(Margin, 24, 500, 26);
    // The explanation, with the service's page about sharing.
    auto* explanation = new LinkTextView(view);
    explanation->setObjectName(QStringLiteral("sharingExplanation"));
    // The added space separates the sentence from the link, which is appended to the same string
    // so that both wrap as one paragraph.
    AttributedString info = FontManager::styledText(text("UcSettingsSharing_Info") + QLatin1Char(' '), 240);
    AttributedString more = FontManager::styledText(text("UcSettingsSharing_InfoMore"), 244);
    more.setLink(text("UcSettingsSharing_InfoMoreLink"));
    info.append(more);
    // The width is 900 - 72 - 258 - 30 = 540, so the text ends at 576, 30 pixels before the
    // invitation box that starts at 606.
    explanation->setGeometry(Margin, 56, PageWidth - 2 * Margin - BoxWidth - 30, 60);
    explanation->setAttributedString(info);

    // The invitation box, at the right.
    auto* box = new QWidget(view);
    box->setObjectName(QStringLiteral("sharingInviteBox"));
    box->setGeometry(PageWidth - Margin - BoxWidth, 56, BoxWidth, 70);
    m_invite = SettingsControls::actionButton(box, QStringLiteral("sharingInvite"),
                                              QStringLiteral("UcSettingsSharing_Invite"));
    m_invite->setGeometry(BoxWidth - 160, 0, 160, 30);
    connect(m_invite, &QAbstractButton::clicked, this, [this] { buttonOnClick(); });
    m_addUsers = linkButton(box, QStringLiteral("sharingAddUsers"), text("UcSettingsSharing_AddUsers"), 232);
    // linkButton() has already fitted the width to the title, so the link can be aligned with the
    // box's right edge: a link 100 wide starts at 158.
    m_addUsers->move(BoxWidth - m_addUsers->width(), 40);
    connect(m_addUsers, &QAbstractButton::clicked, this, [this] { textOnClick(1); });
    // Hidden while the application has no cloud offer windows.
    m_addUsers->setVisible(navigator() && navigator()->canOpen(Navigator::Destination::CloudOffer));

    // The display name, with its change link.
    SettingsControls::label(view, QStringLiteral("sharingAliasTitle"), QStringLiteral("UcSettingsSharing_Alias"), 270)
        ->setGeometry(Margin, 132, 500, 26);
    m_displayName = new StyledLabel(view);
    m_displayName->setObjectName(QStringLiteral("sharingDisplayName"));
    m_renameLink = linkButton(view, QStringLiteral("sharingRename"), text("UcSettingsSharing_AliasInfoLink"), 244);
    // The number tells textOnClick() which link was clicked: 0 for the rename, 1 for the offer
    // window.
    connect(m_renameLink, &QAbstractButton::clicked, this, [this] { textOnClick(0); });
    const std::optional<Account> account = accountOf(m_context.get());
    // Comes after the label and the link are both made, because setName() fills the first and
    // moves the second next to it. Without an account the name is left blank.
    setName(account ? account->displayName.value_or(QString()) : QString());

    auto* line = new QFrame(view);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #d2d2d2;"));
    line->setGeometry(Margin, 200, PageWidth - 2 * Margin, 1);

    // The people the account is shared with.
    auto* scroll = new QScrollArea(view);
    scroll->setObjectName(QStringLiteral("sharingInvitedUsers"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The area starts at 212 and its height is the page's less 222, which leaves 10 pixels free
    // below it.
    scroll->setGeometry(Margin, 212, PageWidth - 2 * Margin, view->height() - 222);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("sharingInvitedUsersList"));
    initializeInvitedUsers(list);
    // Sized after the rows are made, since their number gives the height: three guests need 3 * 56
    // = 168. With no guest the list keeps the height of one row.
    list->resize(PageWidth - 2 * Margin - 20, std::max(1, int(m_guestRows.size())) * RowHeight);
    // The scroll area takes ownership of the list, which was made without a parent.
    scroll->setWidget(list);
    return view;
}

void SharingViewController::setName(const QString& name)
{
    // Before loadView() there is no line to write; loadView() reads the stored name itself.
    if (!m_displayName)
        return;
    AttributedString line = FontManager::styledText(text("UcSettingsSharing_AliasInfoFirst"), 240);
    line.append(FontManager::styledText(QStringLiteral(" %1 ").arg(name), 245));
    line.append(FontManager::styledText(text("UcSettingsSharing_AliasInfoLast"), 240));
    m_displayName->setAttributedStringValue(line);
    // The order matters: the text gives the label's width, and the label's right edge gives the
    // link's place. For a label 200 wide, right() is 36 + 200 - 1 = 235 and the link starts at
    // 241.
    m_displayName->setGeometry(Margin, 164, widthOf(m_displayName), 22);
    m_renameLink->move(m_displayName->geometry().right() + 6, 164);
}

void SharingViewController::initializeInvitedUsers(QWidget* list)
{
    const std::optional<Account> account = accountOf(m_context.get());
    // No account and an account without a guest list are treated alike: no rows are made.
    const QList<License> guests = account ? account->guests.value_or(QList<License>()) : QList<License>();
    for (int i = 0; i < guests.size(); ++i) {
        const License& guest = guests.at(i);
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("sharingGuest%1").arg(i));
        // Rows are placed by index without a layout, so the third guest starts at 2 * 56 = 112.
        row->setGeometry(0, i * RowHeight, list->width() > 0 ? list->width() : 800, RowHeight);
        auto* name = new StyledLabel(row);
        name->setObjectName(QStringLiteral("sharingGuestName%1").arg(i));
        AttributedString value;
        // A guest without a login still gets a row, with an empty name followed by the state.
        if (guest.login) {
            value = FontManager::styledText(QStringLiteral("%1 %2").arg(guest.login->firstname.value_or(QString()),
                                                                        guest.login->lastname.value_or(QString())),
                                            245);
            value.append(
                FontManager::styledText(QStringLiteral(" (%1)").arg(guest.login->username.value_or(QString())), 240));
        }
        name->setAttributedStringValue(value);
        // The row is laid out from left to right, each part placed from the right edge of the one
        // before, so the name needs its final width before the icon and the state are positioned.
        name->setGeometry(8, 16, widthOf(name), 22);
        // The state: a red clock while pending, a green check once active.
        auto* icon = new QLabel(row);
        icon->setObjectName(QStringLiteral("sharingGuestIcon%1").arg(i));
        // Stays null for a state other than 0 and 1, which leaves the icon's place blank.
        QImage image;
        if (guest.state == 0)
            image = SettingsIcons::roundClock(QColor(0xec, 0x3b, 0x39));
        else if (guest.state == 1)
            image = StatusIcons::imageNamed(QStringLiteral("checkedroundgreen"));
        icon->setPixmap(QPixmap::fromImage(image));
        icon->setGeometry(name->geometry().right() + 10, 19, 16, 16);
        auto* state = new StyledLabel(row);
        state->setObjectName(QStringLiteral("sharingGuestState%1").arg(i));
        state->setAttributedStringValue(FontManager::styledText(stateText(guest.state), 230));
        state->setGeometry(icon->geometry().right() + 10, 18, widthOf(state), 20);
        auto* separator = new QFrame(row);
        separator->setFrameShape(QFrame::HLine);
        separator->setStyleSheet(QStringLiteral("color: #e6e6e6;"));
        // Drawn on the row's last line of pixels, 55 of 0 to 55, so it stays inside the row and is
        // not covered by the next one.
        separator->setGeometry(0, RowHeight - 1, row->width(), 1);
        // loadView() uses the number of these rows for the height of the list.
        m_guestRows.append(row);
    }
}

void SharingViewController::textOnClick(int link)
{
    if (link == 1) {
        if (navigator())
            navigator()->open(Navigator::Destination::CloudOffer, Navigator::CloudOfferWindow::AddUsers);
        return;
    }
    // Numbers other than the two known links do nothing.
    if (link != 0)
        return;
    // Read at the click, so that after a rename the popin opens with the name now in the store and
    // not the one the page was built with.
    const std::optional<Account> account = accountOf(m_context.get());
    m_editName = PopinContentController::create<EditNamePopinController>(
        text("UcSettingsSharing_AliasInfoLink"), text("UcSettingsSharingSetDisplayName_LblNameNewDisplayName"),
        text("UcSettingsSharingSetDisplayName_BtnOk"), text("UcSettingsSharingSetDisplayName_BtnCancel"),
        account ? account->displayName.value_or(QString()) : QString(), 0, EditNamePopinController::Delegate(this),
        false);
    // The popin waits for the service's answer: a refusal is said there, the name kept.
    m_editName->setProgress(true);
    if (navigator())
        navigator()->showPopin(m_editName);
    m_editName->setEnableMandatoryText(true);
    // Named for the interface driver.
    m_editName->view();
    if (m_editName->orangeButton())
        m_editName->orangeButton()->setObjectName(QStringLiteral("sharingRenameSave"));
}

void SharingViewController::choseYes(EditNamePopinController* popin)
{
    // A null popin gives an empty name as well, so the return below also protects the use of popin
    // further down. A name made of spaces alone is trimmed to nothing and is not sent.
    const QString name = popin ? popin->trimmedValue() : QString();
    if (name.isEmpty() || !m_context)
        return;
    const QPointer<SharingViewController> self(this);
    // shared_from_this() returns a pointer to a base type, hence the cast. Keeping it weak means
    // that a pending request does not prolong the popin's life.
    const std::weak_ptr<EditNamePopinController> shown =
        std::static_pointer_cast<EditNamePopinController>(popin->shared_from_this());
    AccountSharing::changeDisplayName(m_context->storeManager, name, [self, shown](AccountSharing::Outcome outcome) {
        const std::shared_ptr<EditNamePopinController> popin = shown.lock();
        // A refusal leaves the popin open with its message and the page unchanged. Any other
        // outcome closes the popin, but only Refreshed goes on to redraw the name.
        if (outcome == AccountSharing::Outcome::Refused) {
            if (popin)
                popin->showFailure(Strings::text(QStringLiteral("UcSettingsSharingSetDisplayName_Failed")));
            return;
        }
        if (popin)
            popin->close();
        // The popin and the screen are tested apart: if the popin has gone while the screen
        // remains, the line is still updated.
        if (!self || outcome != AccountSharing::Outcome::Refreshed)
            return;
        // The name is taken from the store and not from what was typed, so the line shows what the
        // account now holds.
        const std::optional<Account> account = accountOf(self->m_context.get());
        if (account)
            self->setName(account->displayName.value_or(QString()));
    });
}

void SharingViewController::buttonOnClick()
{
    // The popin's callback may run after the screen is destroyed; the guarded pointer is then null
    // and nothing is sent.
    const QPointer<SharingViewController> self(this);
    // A new popin is made at each click, so the form opens empty whatever was typed in an earlier
    // one.
    m_invitePopin = PopinContentController::create<SharingInviteUserPopinController>(
        [self](SharingInviteUserPopinController* popin) {
            if (self)
                self->invite(popin);
        });
    if (navigator())
        navigator()->showPopin(m_invitePopin);
}

void SharingViewController::invite(SharingInviteUserPopinController* popin)
{
    if (!popin || !m_context)
        return;
    // QPointer becomes null by itself when the popin is destroyed, so an answer that comes after
    // that is dropped. The screen is not captured, because the answer concerns the popin alone.
    const QPointer<SharingInviteUserPopinController> shown(popin);
    // The three values are read once, at the moment of sending. The popin has checked them by
    // then, as sendButtonOnClick() does not reach its callback while a field is empty or in error.
    AccountSharing::invite(m_context->storeManager, {popin->getFirstname(), popin->getLastname(), popin->getEmail()},
                           [shown](AccountSharing::Outcome outcome) {
                               if (!shown)
                                   return;
                               // The sheet stays with what was typed, for another try.
                               if (outcome == AccountSharing::Outcome::Refused)
                                   return shown->showFailure(
                                       Strings::text(QStringLiteral("UcSettingsSharingInvite_Failed")));
                               // The list shows the new guest the next time the tab is made.
                               shown->endWindowSheet();
                           });
}
