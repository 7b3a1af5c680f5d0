/*
 * Lays out the crumbs from the left edge, a save button by the crumb whose screen can save, and
 * the account button with an optional beta label at the right edge. setButtons replaces the row
 * without placing it; displayButts then gives the crumbs titles, frames and click targets. Both
 * displayButts and refreshTitles end in didResize, which picks short or long mode and does the
 * final fitting. resizeEvent places the account area alone, so refitting the crumbs takes a call
 * to didResize. syncData sets up the account area for an account and releaseData takes it down.
 */
#include "Breadcrumb.h"

#include "QVAppDelegate.h"
#include "breadcrumb/BreadcrumbCrumbs.h"
#include "breadcrumb/BreadcrumbUserMenu.h"
#include "ui/screen/Screen.h"
#include "window/TarvonelWindowController.h"

#include "core/Dispatch.h"
#include "core/Log.h"
#include "session/AccountContext.h"
#include "ui/kit/FontManager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>

#include <cmath>

namespace {

constexpr int CrumbPadding = 35;
constexpr int SectionPadding = 50;
constexpr int AccountStyle = 242;
constexpr int BetaStyle = 2408;

// Rounded up, so that a title 80.2 pixels wide gets 81 and is not cut.
int textWidth(const AttributedString& text)
{
    return int(std::ceil(text.size().width()));
}

} // namespace

// The account button and the beta label stay hidden until syncData has an account to show.
Breadcrumb::Breadcrumb(QWidget* parent)
    : QWidget(parent)
{
    m_accountButton = new BreadcrumbUserMenuButton(this);
    m_accountButton->setObjectName(QStringLiteral("userMenuButton"));
    m_accountButton->hide();
    m_betaTextField = new QLabel(this);
    m_betaTextField->setTextFormat(Qt::PlainText);
    m_betaTextField->setAlignment(Qt::AlignCenter);
    m_betaTextField->hide();
}

Breadcrumb::~Breadcrumb()
{
    const QCoreApplication* application = QCoreApplication::instance();
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2", QStringLiteral("Breadcrumb"),
                   application && QThread::currentThread() == application->thread() ? QStringLiteral("YES")
                                                                                    : QStringLiteral("NO"));
}

// The bar becomes the parent of the buttons it is given and so owns them. A button found in both
// the old and the new row is kept; one that dropped out is hidden at once and must not be used by
// the caller again.
void Breadcrumb::setButtons(const QList<Button*>& buttons)
{
    // A crumb's own click may be what rebuilds the crumbs: delete them later.
    for (Button* old : std::as_const(m_buttons)) {
        if (!buttons.contains(old)) {
            old->hide();
            old->deleteLater();
        }
    }
    m_buttons = buttons;
    for (Button* button : std::as_const(m_buttons)) {
        button->setParent(this);
        button->show();
    }
}

void Breadcrumb::displayButts()
{
    // Made on first use, so the other methods have to test for null.
    if (!m_saveCampaignButton)
        m_saveCampaignButton = new BreadcrumbSaveCampaignButton(this);
    m_saveCampaignButton->hide();
    // Cleared before the loop, so that a row in which no screen offers saving does not keep the
    // screen of the row before.
    m_saveCampaignButton->setCampaignScreen(nullptr);

    int pos = 0;
    for (Button* button : std::as_const(m_buttons)) {
        auto* item = dynamic_cast<BreadcrumbItemable*>(button);
        const std::shared_ptr<Screen> screen = item ? item->viewController() : nullptr;
        // A button without a screen falls back to its own title.
        const AttributedString title = screen ? breadcrumbDisplayTitle(*screen) : AttributedString(button->title());
        const int width = textWidth(title);
        if (screen && screen->offersSave()) {
            // For a crumb at 100 with a title 80 wide this gives x = 205. It is a first place:
            // didResize sets the frame again for a crumb that is neither home nor a section.
            m_saveCampaignButton->setFrame(QRectF(pos + width + 25, 9, 20, 20));
            m_saveCampaignButton->setCampaignScreen(screen);
            m_saveCampaignButton->setEnabled(true);
            m_saveCampaignButton->show();
        }
        if (auto* section = qobject_cast<BreadcrumbMenuButton*>(button)) {
            section->setFrame(QRectF(pos, 0, textWidth(section->attributedTitle()) + SectionPadding, Height));
            // The mode is still the one found by the last didResize; the call at the end works it
            // out anew.
            section->setShortMode(m_isShortMode);
            if (m_isShortMode)
                section->move(section->x() + 6, 0);
        } else {
            // A title 80 wide gives a crumb of 115, the padding leaving room beside the text.
            button->setFrame(QRectF(pos, 0, width + CrumbPadding, Height));
            button->setAttributedTitle(title);
            button->setBordered(false);
            button->setEnabled(true);
            if (auto* crumb = qobject_cast<BreadcrumbButton*>(button))
                button->setTarget(crumb, "goTo");
            if (auto* home = qobject_cast<BreadcrumbHomeButton*>(button))
                home->setShortMode(m_isShortMode);
        }
        // Read back from the button, because a section may just have been moved 6 pixels to the
        // right.
        pos = button->x() + button->width();
    }

    if (!m_buttons.isEmpty()) {
        Button* last = m_buttons.last();
        // From three crumbs on, the last takes no click. In a shorter row a last crumb other than
        // home is left as it is.
        if (m_buttons.size() >= 3)
            last->setEnabled(false);
        if (auto* home = qobject_cast<BreadcrumbHomeButton*>(last)) {
            // Home on screen: its crumb marks the place and leads nowhere, so it takes no click.
            home->setEnabled(false);
            home->setHighlightedOn(false);
            home->setTarget(nullptr, QByteArray());
        } else if (auto* section = qobject_cast<BreadcrumbMenuButton*>(last)) {
            section->setHighlightedOn(false);
        }
    }

    // Earlier crumbs lie above later ones: their arrow tips overlap the next crumb.
    for (qsizetype i = m_buttons.size() - 1; i >= 0; --i)
        m_buttons.at(i)->raise();
    // Must follow the loop above, or the crumbs would cover the save button.
    if (m_saveCampaignButton->isVisible())
        m_saveCampaignButton->raise();
    update();
    didResize();
}

// The crumbs may use the left half of the bar, less half the notification's width and a gap of 10.
// A bar of 1000 with a notification of 300 leaves 500 - 150 - 10 = 340.
int Breadcrumb::availableRoom() const
{
    const int halfNotification = TarvonelWindowController::widthNotification() / 2;
    return width() / 2 - halfNotification - 10;
}

// Works in two passes, because the mode depends on the width of the whole row: the first adds up
// the widths the crumbs would like, the second places them.
void Breadcrumb::didResize()
{
    const int room = availableRoom();
    int sum = 0;
    for (Button* button : std::as_const(m_buttons)) {
        if (auto* item = dynamic_cast<BreadcrumbItemable*>(button))
            sum += item->getMaxWidth();
    }
    // A row that fits exactly stays in long mode: with room for 340, a sum of 340 is long and 341
    // is short.
    m_isShortMode = sum > room;

    int pos = 0;
    bool campaign = false;
    for (Button* button : std::as_const(m_buttons)) {
        if (auto* home = qobject_cast<BreadcrumbHomeButton*>(button)) {
            home->setShortMode(m_isShortMode);
        } else if (auto* section = qobject_cast<BreadcrumbMenuButton*>(button)) {
            section->setShortMode(m_isShortMode);
            if (m_isShortMode)
                pos += 10;
            section->move(pos, 0);
            // Remembered for the crumbs that follow, until another section sets it again.
            campaign = section->isCampaign();
        } else if (auto* item = dynamic_cast<BreadcrumbItemable*>(button)) {
            // In short mode, with room 340, pos 200 and a wish of 180, w is 140. If the crumb has
            // the save button, that goes to 200 + 140 - 20 = 320 and ends at the limit of 340,
            // while the crumb shrinks to 110 and ends at 310.
            int w = std::min(room - pos, item->getMaxWidth());
            // The save button follows the crumb of the screen that saves, whether a
            // campaign section or another crumb (the new-campaign choice) comes before.
            const std::shared_ptr<Screen> screen = item->viewController();
            if ((campaign || (screen && screen->offersSave())) && m_saveCampaignButton) {
                m_saveCampaignButton->setFrame(QRectF(pos + w - (m_isShortMode ? 20 : 10), 0, 20, button->height()));
                if (m_isShortMode)
                    w -= 30;
            }
            // A crumb left without room keeps a sliver rather than a negative width.
            button->setFrame(QRectF(pos, 0, std::max(w, 0), button->height()));
            button->setVisible(w > 0);
            // Its title cut short to fit, the whole of it shows under the pointer.
            button->setToolTip(w < item->getMaxWidth() ? button->attributedTitle().string() : QString());
        }
        pos = button->x() + button->width();
    }
    placeAccountArea();
    update();
}

// Measures the crumbs again after a title has changed; click targets and enabled states stay as
// displayButts left them.
void Breadcrumb::refreshTitles()
{
    int pos = 0;
    for (Button* button : std::as_const(m_buttons)) {
        auto* item = dynamic_cast<BreadcrumbItemable*>(button);
        const std::shared_ptr<Screen> screen = item ? item->viewController() : nullptr;
        const AttributedString title = screen ? breadcrumbDisplayTitle(*screen) : AttributedString(button->title());
        // Two parts mean that the marker occurs exactly once in the title.
        if (screen && screen->offersSave() && m_saveCampaignButton &&
            screen->title().split(QString::fromUtf16(CampaignTitleMarker)).size() == 2)
            m_saveCampaignButton->setFrame(QRectF(pos + textWidth(title) + 35, 9, 20, 20));
        if (auto* section = qobject_cast<BreadcrumbMenuButton*>(button)) {
            section->setFrame(QRectF(pos, 0, textWidth(section->attributedTitle()) + SectionPadding, Height));
        } else {
            button->setAttributedTitle(title);
            button->setFrame(QRectF(pos, 0, textWidth(title) + CrumbPadding, Height));
        }
        pos += button->width();
    }
    didResize();
}

void Breadcrumb::syncData(const std::shared_ptr<const AccountContext>& context, Navigator* navigator)
{
    // Set before refreshAccountButton is called, since the update queued there reads the name from
    // it.
    m_context = context;
    if (m_userMenuController)
        m_userMenuController->deleteLater();
    // Each call makes a new controller for the new account; the old one is deleted later, once
    // control is back in the event loop.
    m_userMenuController = new BreadcrumbUserMenuController(context, navigator, this);
    m_accountButton->setUserMenu(m_userMenuController);
    m_accountButton->show();
    refreshAccountButton();
    if (QVAppDelegate::BundleFeedURL.endsWith(QStringLiteral("MacBeta"))) {
        m_betaTextField->setText(QStringLiteral("(Beta)"));
        // A style that names no font falls back to the bar's own.
        m_betaTextField->setFont(
            FontManager::styledText(QStringLiteral("(Beta)"), BetaStyle).attributesAt(0).font.value_or(font()));
        m_betaTextField->show();
    } else {
        m_betaTextField->hide();
    }
    placeAccountArea();
}

// Null once releaseData has run, so callers have to test it.
BreadcrumbUserMenuController* Breadcrumb::userMenuController() const
{
    return m_userMenuController.data();
}

void Breadcrumb::releaseData()
{
    // The button lets go of its menu before the controller behind it is deleted.
    m_accountButton->releasePopUpButton();
    m_accountButton->hide();
    if (m_userMenuController)
        m_userMenuController->deleteLater();
    // deleteLater leaves the object alive for a while; clearing the pointer keeps
    // userMenuController from handing it out in that time.
    m_userMenuController.clear();
}

void Breadcrumb::refreshAccountButton()
{
    // The bar may be destroyed before the queued update runs; the guarded pointer is then null and
    // the update does nothing.
    const QPointer<Breadcrumb> self(this);
    runOnMainThreadAsync([self] {
        if (!self)
            return;
        // The account's name is shown as typed, never read as markup.
        self->m_accountButton->setAttributedTitle(
            FontManager::styledText(self->m_context ? self->m_context->accountDisplayName : QString(), AccountStyle));
        // The new title can change the button's width, so its left edge has to be found again.
        self->placeAccountArea();
    });
}

// Saves under the same conditions as a click: the button has to be on screen and enabled,
// otherwise nothing happens.
void Breadcrumb::saveOpenedCampaign()
{
    if (m_saveCampaignButton && m_saveCampaignButton->isVisible() && m_saveCampaignButton->isEnabled())
        m_saveCampaignButton->saveCampaign();
}

void Breadcrumb::placeAccountArea()
{
    // Comes first because the last line needs the button's final width. In a bar of 1000 with a
    // label text of 40, the label takes 940 to 1000, and an account button 150 wide lands at 790.
    m_accountButton->fitToTitle();
    int right = width();
    if (m_betaTextField->isVisible()) {
        const int betaWidth = m_betaTextField->fontMetrics().horizontalAdvance(m_betaTextField->text()) + 20;
        m_betaTextField->setGeometry(right - betaWidth, 0, betaWidth, Height);
        right -= betaWidth;
    }
    m_accountButton->move(right - m_accountButton->width(), 0);
}

void Breadcrumb::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAccountArea();
}

void Breadcrumb::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Spans the full height rather than the exposed part, so a partial repaint matches the pixels
    // around it.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(116, 116, 116));
    gradient.setColorAt(1, QColor(92, 92, 92));
    painter.fillRect(event->rect(), gradient);
}
