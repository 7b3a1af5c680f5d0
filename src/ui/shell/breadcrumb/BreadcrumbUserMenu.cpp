/*
 * Builds the account button and the content of its menu, and turns a click on an entry into a call
 * to the navigator or the application. The button is its own pop-up delegate: willOpen asks the
 * controller to refresh the name. The entries come from one table whose action name serves as
 * object name, as click target and as the key for destinationOf. The context, its store manager
 * and the navigator may each be null, and the menu is still built without them.
 */
#include "BreadcrumbUserMenu.h"

#include "BreadcrumbIcons.h"
#include "session/AccountSettings.h"
#include "ui/screen/HelpLinks.h"

#include "core/Functions.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/ButtonCell.h"
#include "ui/kit/FontManager.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/popins/AboutPopinController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shared by the icon and the triangle, so that both show the same grey.
const QColor UserMenuIconGrey = QColor::fromRgbF(0.726f, 0.726f, 0.726f);

} // namespace

// ---- BreadcrumbUserMenuButton

BreadcrumbUserMenuButton::BreadcrumbUserMenuButton(QWidget* parent)
    : PopUpButton(parent)
{
    setBordered(false);
    setAutoresizing(false);
    cell()->setHighlightsBy(ButtonCell::NoCellMask);
    // The tint is applied once, here; paintEvent draws the stored image as it is.
    setImage(BreadcrumbIcons::tinted(BreadcrumbIcons::imageNamed(QStringLiteral("user2")), UserMenuIconGrey));
    setFrame(QRectF(0, 0, 60, 38));
    // Without this the button would not receive its own willOpen call.
    setDelegate(this);
}

void BreadcrumbUserMenuButton::setUserMenu(BreadcrumbUserMenuController* controller)
{
    // Kept in a QPointer, which turns null when the controller is deleted; willOpen relies on that
    // for its test.
    m_userMenu = controller;
    setContentMenuController(controller);
}

// The fixed 34 points cover what paintEvent puts around the icon and title (8 before the icon, 6
// after it, 14 at the right end) with 6 to spare. With the right edge at 500, an icon 16 wide and
// a title of 80.3, the width is 81 + 16 + 34 = 131 and x becomes 369.
void BreadcrumbUserMenuButton::fitToTitle()
{
    // Read before setFrame, which changes both x and width.
    const int right = x() + width();
    const int iconWidth = int(std::ceil(image().deviceIndependentSize().width()));
    const int w = int(std::ceil(attributedTitle().size().width())) + iconWidth + 10 + 24;
    setFrame(QRectF(right - w, y(), w, height()));
}

void BreadcrumbUserMenuButton::willOpen(PopUpButton*)
{
    if (m_userMenu)
        m_userMenu->viewWillAppear();
}

void BreadcrumbUserMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal h = height();
    if (isDown() || state()) {
        // In the resting state no ground is filled; only the triangle, icon and title are drawn.
        painter.fillRect(rect(), QColor(62, 62, 62));
        // Inner shadow from the top edge.
        QLinearGradient top(0, 0, 0, 10);
        top.setColorAt(0, QColor(0, 0, 0, 77));
        top.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRectF(0, 0, w, 10), top);
    }
    // Points down, 7 points wide and 5 high, ending 4 points from the right edge. At a height of
    // 38 its base is at 18.5 and its tip at 23.5.
    QPainterPath triangle;
    triangle.moveTo(w - 11, h / 2 - 0.5);
    triangle.lineTo(w - 4, h / 2 - 0.5);
    triangle.lineTo(w - 7.5, h / 2 + 4.5);
    triangle.closeSubpath();
    painter.fillPath(triangle, UserMenuIconGrey);

    const QImage icon = image();
    const QSizeF iconSize = icon.deviceIndependentSize();
    // A null icon takes no room: the title then starts at 8 instead of after the icon.
    qreal x = 8;
    if (!icon.isNull()) {
        painter.drawImage(QRectF(x, (h - iconSize.height()) / 2 - 1, iconSize.width(), iconSize.height()), icon);
        x += iconSize.width() + 6;
    }
    const AttributedString title = attributedTitle();
    const QSizeF size = title.size();
    // The title ends 14 points from the right edge, 3 short of the triangle's left corner. The
    // lower bound of 0 keeps a very narrow button from giving a negative width.
    title.draw(painter, QRectF(x, (h - size.height()) / 2, std::max<qreal>(0, w - x - 14), size.height()));
}

// ---- BreadcrumbUserMenuController

BreadcrumbUserMenuController::BreadcrumbUserMenuController(std::shared_ptr<const AccountContext> context,
                                                           Navigator* navigator, QObject* parent)
    : PopUpButtonMenuContentController(parent)
    , m_context(std::move(context))
    , m_navigator(navigator)
    , m_storeManager(m_context ? m_context->storeManager : nullptr)
{
    auto* view = new QWidget;
    view->resize(240, 250);
    // The layout is installed on the view at once, so each widget added to it becomes a child of
    // the view.
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(14, 12, 14, 12);
    m_username = new QLabel;
    m_username->setTextFormat(Qt::PlainText);
    m_lastConnection = new QLabel;
    m_lastConnection->setTextFormat(Qt::PlainText);
    layout->addWidget(m_username);
    layout->addWidget(m_lastConnection);
    // The second string of each pair must be the exact name of an invokable method of this class.
    // It is passed as text, so the compiler does not notice when a method is renamed and the table
    // is not.
    const std::pair<const char*, const char*> entries[] = {{"UcBreadCrumb_BuyCredits", "buyCredits"},
                                                           {"UcBreadCrumb_Settings", "settings"},
                                                           {"UcBreadCrumb_Help", "help"},
                                                           {"UcBreadCrumb_About", "about"},
                                                           {"UcBreadCrumb_Quit", "quit"},
                                                           {"UcBreadCrumb_SignOut", "signOut"}};
    for (const auto& [key, action] : entries) {
        auto* entry = new PointingHandCursorButton;
        entry->setBordered(false);
        entry->setObjectName(QString::fromLatin1(action));
        entry->setAttributedTitle(FontManager::styledText(Strings::text(QString::fromLatin1(key)), 227));
        entry->setTarget(this, action);
        entry->setFixedHeight(24);
        // Must come before setVisible: until it is added the entry has no parent, and showing it
        // would open it as a window of its own. The navigator is asked only once, while the menu
        // is built; the entries without a destination are left as they are.
        layout->addWidget(entry);
        // Entries whose screen does not exist yet are left out, never dead.
        if (const std::optional<Navigator::Destination> destination = destinationOf(QString::fromLatin1(action)))
            entry->setVisible(m_navigator && m_navigator->canOpen(*destination));
    }
    fillUsername();
    // Stays empty without a store manager, and the label then shows the caption alone.
    QString date;
    if (m_storeManager) {
        date = Functions::fancyDateWithDateWithTimeZone(m_storeManager->initializationDate(),
                                                        AccountSettings::interfaceTimeZone(m_storeManager));
    }
    // Both values go into a single arg call, so a percent sign and digit inside the caption cannot
    // be mistaken for the place of the date.
    m_lastConnection->setText(
        QStringLiteral("%1 %2").arg(Strings::text(QStringLiteral("UcBreadCrumb_LastConnection")), date));
    // The letter is never shown: it only carries the style, so that the style's font can be read
    // from its first character. A style without a font gives the default one.
    m_lastConnection->setFont(FontManager::styledText(QStringLiteral("x"), 227).attributesAt(0).font.value_or(QFont()));
    setView(view);
}

BreadcrumbUserMenuController::~BreadcrumbUserMenuController()
{
    // The application object may already be gone at shutdown, so it is tested before its thread is
    // asked for; the log then says NO.
    const QCoreApplication* application = QCoreApplication::instance();
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2 - id : %3", QStringLiteral("BreadcrumbUserMenuController"),
                   application && QThread::currentThread() == application->thread() ? QStringLiteral("YES")
                                                                                    : QStringLiteral("NO"),
                   m_storeManager ? m_storeManager->accountId() : QString());
}

void BreadcrumbUserMenuController::fillUsername()
{
    // Plain text, cut at the tail when too long for the field.
    const QString name = m_context ? m_context->accountDisplayName : QString();
    // The font is set before the text is cut, since the cut is measured with the label's own font
    // metrics. The limit of 212 is the view's width of 240 less the two margins of 14. The tool
    // tip keeps the full name.
    m_username->setFont(FontManager::styledText(QStringLiteral("x"), 343).attributesAt(0).font.value_or(QFont()));
    m_username->setText(m_username->fontMetrics().elidedText(name, Qt::ElideRight, 212));
    m_username->setToolTip(name);
}

// Only the name is refreshed; the connection date stays as the constructor wrote it.
void BreadcrumbUserMenuController::viewWillAppear()
{
    fillUsername();
}

// Decides which entries the constructor may hide. The methods buyCredits and settings name their
// destinations themselves, so a change here must be matched there, or an entry would be shown for
// one screen and open another.
std::optional<Navigator::Destination> BreadcrumbUserMenuController::destinationOf(const QString& entry)
{
    if (entry == u"buyCredits")
        return Navigator::Destination::BuyCredits;
    if (entry == u"settings")
        return Navigator::Destination::GeneralSettings;
    return std::nullopt;
}

void BreadcrumbUserMenuController::buyCredits()
{
    close();
    // With a null navigator the click only closes the menu; the constructor has hidden the entry
    // in that case.
    if (m_navigator)
        m_navigator->open(Navigator::Destination::BuyCredits);
}

void BreadcrumbUserMenuController::settings()
{
    close();
    if (m_navigator)
        m_navigator->open(Navigator::Destination::GeneralSettings);
}

void BreadcrumbUserMenuController::help()
{
    close();
    // The address is looked up among the interface texts at each click, so it follows whatever
    // text is current then.
    const QString address = Strings::text(QStringLiteral("UcHeader_HelpURI"));
    HelpLinks::open(QUrl(address));
}

void BreadcrumbUserMenuController::about()
{
    close();
    AboutPopinController::display();
}

void BreadcrumbUserMenuController::quit()
{
    close();
    if (QVAppDelegate* delegate = QVAppDelegate::instance())
        delegate->quit();
}

void BreadcrumbUserMenuController::signOut()
{
    close();
    if (QVAppDelegate* delegate = QVAppDelegate::instance())
        delegate->signOut();
}
