/*
 * Shows one popin for each bought domain near or past its end. checkExpiredDomains computes the
 * notices from the store manager's domains and hands a popin for each to the navigator. In each
 * popin loadView builds the labels and buttons, and setUpAfterLoad then fills them from the stored
 * notice, so it relies on the label pointers loadView has set. The navigator is asked whether the
 * domain settings can be opened both when the renew button is shown and when it is used.
 */
#include "DomainExpirationViewController.h"

#include "account/License.h"
#include "core/DateManager.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QLabel>
#include <QWidget>

#include <cmath>

namespace {

// The colour goes through the label's own palette, so it applies to this label without a style
// sheet. The parent owns the label.
QLabel* textLabel(QWidget* parent, int pixelSize, bool bold, const QColor& color)
{
    auto* label = new QLabel(parent);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The width follows the styled title, rounded up, plus 36 points, and never goes under 110: a
// title 70.2 wide gives 71 + 36 = 107, so 110; one 100.5 wide gives 137.
void titleButton(PointingHandCursorButton* button, const QString& key, int style)
{
    const AttributedString title = FontManager::styledText(Strings::text(key), style);
    button->setAttributedTitle(title);
    button->setFixedSize(std::max(110, int(std::ceil(title.size().width())) + 36), 30);
}

} // namespace

// The navigator is kept as a plain pointer that this class neither owns nor deletes; it may be
// null, and is tested before each use.
DomainExpirationViewController::DomainExpirationViewController(DomainExpiration::Notice notice, bool isAdmin,
                                                               QTimeZone zone, Navigator* navigator)
    : PopinContentController(Strings::text(QStringLiteral("UcDomainExpirePopin_Title")))
    , m_notice(std::move(notice))
    , m_isAdmin(isAdmin)
    , m_zone(std::move(zone))
    , m_navigator(navigator)
{
}

QList<std::shared_ptr<DomainExpirationViewController>> DomainExpirationViewController::checkExpiredDomains(
    Navigator& navigator, const AccountContext& context, const QDateTime& now)
{
    QList<std::shared_ptr<DomainExpirationViewController>> shown;
    // Without a store manager there are no domains to read, so nothing is shown and the list is
    // empty.
    if (!context.storeManager)
        return shown;
    const std::optional<License> license = context.storeManager->store().license;
    // A missing license counts as not being an administrator, so the popin then includes the text
    // for other users.
    const bool isAdmin = license && license->isAdmin;
    // The zone only affects how the end date is written; without a clock it is written in UTC. The
    // days left come from the instants themselves and do not depend on it.
    const QTimeZone zone = context.clock ? context.clock->userTimeZone() : QTimeZone::utc();
    for (const DomainExpiration::Notice& notice : DomainExpiration::notices(context.storeManager->domains(), now)) {
        auto popin = create<DomainExpirationViewController>(notice, isAdmin, zone, &navigator);
        navigator.showPopin(popin);
        shown.append(popin);
    }
    return shown;
}

QWidget* DomainExpirationViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("DomainExpirationViewController"));
    view->resize(520, 220);
    auto* intro = textLabel(view, 13, false, QColor(90, 90, 90));
    intro->setText(Strings::text(QStringLiteral("UcDomainExpirePopin_Content1")));
    intro->setGeometry(30, 24, 460, 18);
    m_name = textLabel(view, 16, true, QColor(60, 60, 60));
    m_name->setObjectName(QStringLiteral("domainName"));
    m_name->setGeometry(30, 46, 460, 22);
    m_state = textLabel(view, 13, false, QColor(90, 90, 90));
    m_state->setGeometry(30, 78, 150, 18);
    m_date = textLabel(view, 13, true, QColor(60, 60, 60));
    m_date->setObjectName(QStringLiteral("domainExpDate"));
    m_date->setGeometry(150, 78, 200, 18);
    m_days = textLabel(view, 15, true, QColor(240, 120, 0));
    m_days->setObjectName(QStringLiteral("domainExpLabel"));
    m_days->setGeometry(30, 104, 460, 22);
    m_notAdmin = textLabel(view, 12, false, QColor(120, 120, 120));
    m_notAdmin->setObjectName(QStringLiteral("domainText"));
    m_notAdmin->setWordWrap(true);
    m_notAdmin->setText(Strings::text(QStringLiteral("UcDomainExpirePopin_ContentNotAdmin")));
    m_notAdmin->setGeometry(30, 134, 460, 32);
    // This depends only on the constructor's flag, so it is settled here and setUpAfterLoad leaves
    // it alone.
    m_notAdmin->setVisible(!m_isAdmin);

    m_renew = PopinButtons::makeConfirmButton(view);
    m_renew->setObjectName(QStringLiteral("domainRenewButton"));
    titleButton(m_renew, QStringLiteral("UcDomainExpirePopin_OkBouton"), 2511);
    m_close = PopinButtons::makeDismissButton(view);
    titleButton(m_close, QStringLiteral("UcDomainExpirePopin_CloseBouton"), 2503);
    // Both as wide as the wider, close on the left of renew, 8 points apart.
    const int width = std::max(m_renew->width(), m_close->width());
    m_renew->setFixedWidth(width);
    m_close->setFixedWidth(width);
    // The widths must be final before the buttons are placed, as both positions derive from them.
    // With a width of 137 in the 520-point view, renew starts at 520 - 30 - 137 = 353 and close at
    // 353 - 137 - 8 = 208.
    m_renew->move(view->width() - 30 - width, 176);
    m_close->move(m_renew->x() - width - 8, 176);
    connect(m_renew, &QAbstractButton::clicked, this, [this] { actionRenew(); });
    connect(m_close, &QAbstractButton::clicked, this, [this] { close(); });
    return view;
}

void DomainExpirationViewController::setUpAfterLoad()
{
    m_name->setText(m_notice.domain.isEmpty() ? QStringLiteral("Invalid") : m_notice.domain);
    m_date->setText(m_notice.expiration.isValid() ? Functions::shortDateText(m_notice.expiration, m_zone)
                                                  : QStringLiteral("Invalid"));
    // The sign is dropped because the sentence chosen below already says whether the domain is
    // valid or expired. That choice follows the notice's validity flag, not the sign of the days.
    const QString days = QString::number(std::abs(m_notice.days));
    m_state->setText(Strings::text(m_notice.valid ? QStringLiteral("UcDomainExpirePopin_Content2")
                                                  : QStringLiteral("UcDomainExpirePopin_Content2Expired")));
    m_days->setText(Strings::text(m_notice.valid ? QStringLiteral("UcDomainExpirePopin_Content3")
                                                 : QStringLiteral("UcDomainExpirePopin_Content3Expired"))
                        .replace(QStringLiteral("%@"), days));
    // The domain is renewed in the sending-domain settings: no button until they exist.
    m_renew->setVisible(m_navigator && m_navigator->canOpen(Navigator::Destination::DomainSettings));
    QV_LOG_DEBUG("Domain expiration sheet initialized");
}

// Being public, this can run while the button is hidden, so it asks the navigator again instead of
// relying on the button's visibility. The popin closes whether or not the settings were opened.
void DomainExpirationViewController::actionRenew()
{
    if (m_navigator && m_navigator->canOpen(Navigator::Destination::DomainSettings))
        m_navigator->open(Navigator::Destination::DomainSettings, m_notice.domain);
    close();
}
