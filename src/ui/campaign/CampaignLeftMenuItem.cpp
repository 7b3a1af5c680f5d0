/*
 * Draws the buttons of the left menu and hands out the page behind each one. A top-level button
 * creates one sub-item per child of its model item, and both kinds read their title, enabled flag
 * and page factory through a plain pointer to that model item, which must therefore stay alive
 * while they are used. Asked for a page, a button with sub-items passes the request to the
 * selected one, while a button without them runs its own factory and keeps the result. Painting
 * goes by the widget's own state() and isEnabled(), not by the model's flag.
 */
#include "CampaignLeftMenuItem.h"

#include "CampaignRightViewController.h"
#include "CampaignWizardMenu.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QThread>

#include <iterator>

namespace {

const QColor SelectedBezel(255, 85, 0);
const QColor PlainBezel(229, 229, 229);
const QColor SelectedSubItem(187, 188, 187);

bool onMainThread()
{
    // With no application object there is no main thread to compare with, so the answer is false
    // rather than a null dereference.
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// The title style of a top-level button: 17 selected, 18 enabled, 19 disabled.
int itemStyle(bool on, bool enabled)
{
    // Disabled wins over selected: a button that is on but disabled gets 19, not 17.
    return on && enabled ? 17 : (enabled ? 18 : 19);
}

} // namespace

namespace {

// "campaignPage.<page>": how a button is found by the interface driver and in tests.
QString pageObjectName(const CampaignWizardMenuItem* item)
{
    // Indexed by the numeric value of WizardPage, so the names must stay in the order of the
    // enumerators; the assertion below checks only how many there are.
    static constexpr const char* names[] = {"settings",      "recipients",    "splitTest", "messageA", "headerA",
                                            "creationModeA", "htmlA",         "textA",     "linksA",   "messageB",
                                            "headerB",       "creationModeB", "htmlB",     "textB",    "linksB",
                                            "preview",       "testAndSend"};
    static_assert(std::size(names) == WizardPageCount);
    const std::optional<WizardPage> page = item->page();
    // An item without a page gets an empty object name.
    return page ? QStringLiteral("campaignPage.") + QLatin1String(names[static_cast<std::size_t>(*page)]) : QString();
}

} // namespace

// ---- CampaignLeftMenuItem

CampaignLeftMenuItem::CampaignLeftMenuItem(CampaignWizardMenuItem* item, QWidget* parent)
    : PointingHandCursorButton(parent)
    , m_item(item)
{
    setBordered(false);
    setObjectName(pageObjectName(item));
    // Sub-items start with no parent widget; they know this button only through a guarded pointer.
    for (const auto& child : item->children())
        m_children.append(new CampaignLeftMenuSubItem(child.get(), this));
}

CampaignLeftMenuItem::~CampaignLeftMenuItem()
{
    QV_LOG_VERBOSE("[CampaignLeftMenuItem|DEALLOC] : %1  - Main Thread : %2", title(), int(onMainThread()));
}

CampaignLeftMenuSubItem* CampaignLeftMenuItem::selectedSubItem() const
{
    // The guarded pointer is null until a sub-item is chosen, and again if the chosen one is
    // deleted.
    if (m_selected)
        return m_selected;
    return m_children.isEmpty() ? nullptr : m_children.first();
}

bool CampaignLeftMenuItem::isItemEnabled() const
{
    // This is the model's answer; the widget's isEnabled(), which painting uses, is a separate
    // flag.
    return m_item->isEnabled();
}

void CampaignLeftMenuItem::customizeButton()
{
    // Looks the title up again from its key, in style 18 whatever the state; setCorrectFont and
    // paintEvent then apply the style for the state.
    setAttributedTitle(FontManager::styledText(Strings::text(m_item->title()), 18));
}

void CampaignLeftMenuItem::setCorrectFont()
{
    // Works on the title already set, without looking up the key, so a changed key needs
    // customizeButton first.
    setAttributedTitle(FontManager::stringWithString(attributedTitle(), itemStyle(state(), isEnabled())));
    update();
}

std::shared_ptr<CampaignRightViewController> CampaignLeftMenuItem::viewController(
    const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign, Screen* container)
{
    // The sub-item is asked at each call, so m_viewController follows the selection and
    // currentViewController() gives the page last handed out. It can become null when that
    // sub-item has no factory.
    if (!m_children.isEmpty()) {
        if (CampaignLeftMenuSubItem* sub = selectedSubItem())
            m_viewController = sub->viewController(store, campaign, container);
    } else if (!m_viewController && m_item->targetFactoryBlock()) {
        m_viewController = m_item->targetFactoryBlock()(store, campaign, container);
    }
    // A kept page may have been given another store or campaign earlier, so the references are set
    // at each call, not only on creation.
    if (m_viewController)
        m_viewController->loadWithStoreManager(store, campaign, container);
    return m_viewController;
}

QImage CampaignLeftMenuItem::positionImage(const QString& name)
{
    // Images are kept for the life of the process, one per name. The table has no lock, so calls
    // must stay on one thread.
    static QHash<QString, QImage> drawn;
    if (const auto found = drawn.constFind(name); found != drawn.constEnd())
        return *found;
    // "actif3" splits into the kind "actif" and the number "3". Any other form returns a null
    // image, which is not cached and which paintEvent skips.
    static const QRegularExpression pattern(QStringLiteral("^(actif|defaut|disable)(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return {};
    // A disc with the position's number: white on the orange of the selected button,
    // dark grey when it can be opened, light grey when not.
    const QString kind = match.captured(1);
    const QColor disc =
        kind == u"actif" ? Qt::white : (kind == u"defaut" ? QColor(0x3D, 0x3D, 0x3D) : QColor(0xBD, 0xBD, 0xBD));
    // The digit takes the colour of the button's background, so it looks cut out of the disc.
    const QColor digit = kind == u"actif" ? SelectedBezel : QColor(229, 229, 229);
    // 52 by 52 pixels at a ratio of 2 make 26 by 26 points. The ratio is set before the painter
    // opens, so the coordinates below are in points.
    QImage image(QSize(26, 26) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(1, 1, 24, 24));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(digit);
    painter.drawText(QRectF(1, 1, 24, 24), Qt::AlignCenter, match.captured(2));
    // Painting is closed before the image is copied into the table, so the shared pixels are no
    // longer a paint target.
    painter.end();
    drawn.insert(name, image);
    return image;
}

void CampaignLeftMenuItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    // A selected button that is disabled keeps the plain grey.
    painter.fillRect(rect(), state() && enabled ? SelectedBezel : PlainBezel);
    // Styled again at each paint, so the title matches the state even if setCorrectFont was not
    // called after a change.
    const AttributedString text = FontManager::stringWithString(attributedTitle(), itemStyle(state(), enabled));
    text.draw(painter, QRectF(54, 24, width() - 54, 30));
    const QImage icon = positionImage(m_item->icon());
    if (!icon.isNull()) {
        const QSizeF size = icon.deviceIndependentSize();
        // Centred by height: in a 62-point button the 26-point icon starts at 31 - 13 = 18.
        painter.drawImage(QRectF(QPointF(15, height() / 2.0 - size.height() / 2.0), size), icon);
    }
}

// ---- CampaignLeftMenuSubItem

CampaignLeftMenuSubItem::CampaignLeftMenuSubItem(CampaignWizardMenuItem* item, CampaignLeftMenuItem* parentItem)
    : PointingHandCursorButton(nullptr)
    , m_item(item)
    , m_parentItem(parentItem)
{
    setBordered(false);
    setObjectName(pageObjectName(item));
    setAttributedTitle(FontManager::styledText(Strings::text(item->title()), 20));
}

CampaignLeftMenuSubItem::~CampaignLeftMenuSubItem()
{
    QV_LOG_VERBOSE("[CampaignLeftMenuSubItem|DEALLOC] %1 - Main Thread : %2", title(), int(onMainThread()));
}

bool CampaignLeftMenuSubItem::isItemEnabled() const
{
    return m_item->isEnabled();
}

void CampaignLeftMenuSubItem::setCorrectFont()
{
    // Unlike the top-level button, this starts from the title key, so it also picks up a changed
    // title. paintEvent draws the result as it is, so call this after enabling or disabling the
    // sub-item.
    setAttributedTitle(FontManager::styledText(Strings::text(m_item->title()), isEnabled() ? 20 : 21));
    update();
}

std::shared_ptr<CampaignRightViewController> CampaignLeftMenuSubItem::viewController(
    const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign, Screen* container)
{
    if (m_viewController) {
        m_viewController->loadWithStoreManager(store, campaign, container);
        return m_viewController;
    }
    if (m_item->targetFactoryBlock()) {
        // A factory that returns null leaves nothing kept, so the next call tries again.
        m_viewController = m_item->targetFactoryBlock()(store, campaign, container);
        if (m_viewController)
            m_viewController->loadWithStoreManager(store, campaign, container);
    }
    return m_viewController;
}

void CampaignLeftMenuSubItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Otherwise nothing is filled and the panel behind shows through.
    if (state() && isEnabled()) {
        QPainterPath bezel;
        bezel.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(bezel, SelectedSubItem);
    }
    const AttributedString text = attributedTitle();
    const qreal textHeight = text.size().height();
    // Centred by the text's own height: a 15-point text in a 35-point row starts at 10. The width
    // leaves 8 points on the left and 4 on the right.
    text.draw(painter, QRectF(8, (height() - textHeight) / 2.0, width() - 12, textHeight + 1));
}
