/*
 * Draws and drives the crumbs of the breadcrumb bar: plain titles, the home arrow, the section
 * menu and the save button. Plain and home crumbs share one cell class that paints the arrow or
 * chevron, while the section menu paints its own chevron over its base class. The home and section
 * crumbs have a short mode that swaps the title for a grey icon of fixed width, and their
 * getMaxWidth still reports the room the full title needs. Titles come from the screen a crumb
 * stands for, and a click on a crumb leads back to that screen.
 */
#include "BreadcrumbCrumbs.h"

#include "BreadcrumbIcons.h"

#include "ui/screen/NavigationBarController.h"
#include "ui/screen/Screen.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/ButtonCell.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/SectionPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int TitleStyle = 2;
constexpr int SecondTitleStyle = 221;
constexpr int PlainPadding = 35;
constexpr int SectionPadding = 50;
// Shared by the painting and by hitTest, so changing it moves the drawn point and the clickable
// one together.
constexpr int ArrowTip = 7;
const QColor IconGrey = QColor::fromRgbF(0.726f, 0.726f, 0.726f);
const QColor ChevronGrey(69, 69, 69);

// Rounded up, since a crumb even a fraction too narrow would cut its title: 80.2 becomes 81.
int titleWidth(const AttributedString& title)
{
    return int(std::ceil(title.size().width()));
}

// A crumb without a screen gets an empty title, so its width comes down to the padding alone.
AttributedString screenTitle(const std::shared_ptr<Screen>& screen)
{
    return FontManager::styledText(screen ? screen->title() : QString(), TitleStyle);
}

// An open path whose tip touches the middle of the right edge. In a frame 100 wide starting at 0,
// it runs from x = 93 at the top to 100 at mid-height and back to 93 at the bottom.
QPainterPath chevron(const QRectF& frame)
{
    QPainterPath path;
    path.moveTo(frame.right() - ArrowTip, frame.top());
    path.lineTo(frame.right(), frame.center().y());
    path.lineTo(frame.right() - ArrowTip, frame.bottom());
    return path;
}

// Plain and home crumbs: the title in the room left of the arrow, with an optional
// gradient arrow behind it (home) or a chevron at the right end (plain, enabled only).
class BreadcrumbButtonCell : public ButtonCell
{
public:
    explicit BreadcrumbButtonCell(bool arrow)
        : m_arrow(arrow)
    {
        setHighlightsBy(NoCellMask);
        setBackgroundStyle(BackgroundStyle::Raised);
    }

    bool highlightedOn = true;

    // Goes straight to the interior, which paints the bezel itself. The order is therefore fixed:
    // arrow or chevron, then the icon, then the title on top.
    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* view) override
    {
        drawInteriorWithFrame(painter, frame, view);
    }

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_arrow) {
            QPainterPath path;
            path.moveTo(frame.left(), frame.top());
            path.lineTo(frame.right() - ArrowTip, frame.top());
            path.lineTo(frame.right(), frame.center().y());
            path.lineTo(frame.right() - ArrowTip, frame.bottom());
            path.lineTo(frame.left(), frame.bottom());
            path.closeSubpath();
            QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
            gradient.setColorAt(0, QColor(86, 86, 86));
            gradient.setColorAt(1, QColor(50, 50, 50));
            painter.fillPath(path, gradient);
        } else if (isEnabled() && highlightedOn) {
            // The right edge moves in by half the pen's width, so that the tip of the line is not
            // cut at the frame.
            painter.strokePath(chevron(frame.adjusted(0, 0, -0.5, 0)), QPen(ChevronGrey, 1));
        }
    }

    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* view) override
    {
        drawBezelWithFrame(painter, frame, view);
        const QImage icon = image();
        if (!icon.isNull()) {
            const QSizeF size = icon.deviceIndependentSize();
            painter.drawImage(QRectF(frame.left() + (frame.width() - size.width()) / 2,
                                     frame.top() + (frame.height() - size.height()) / 2, size.width(), size.height()),
                              icon);
        }
        // In a frame 100 wide the title runs from 12 to 96.5, and it sits 2 higher than the frame.
        const QRectF titleFrame(frame.left() + 12, frame.top() - 2, frame.width() - 3.5 - 12, frame.height());
        if (!attributedTitle().string().isEmpty())
            drawTitle(painter, attributedTitle(), titleFrame, view);
    }

    bool textDimsWhenDisabled() const override { return false; }

private:
    bool m_arrow;
};

// The cast is unchecked. It holds because the constructors of BreadcrumbButton and
// BreadcrumbHomeButton both install a BreadcrumbButtonCell; a crumb given another kind of cell
// must not reach this function.
BreadcrumbButtonCell* crumbCell(const Button* button)
{
    return static_cast<BreadcrumbButtonCell*>(button->cell());
}

} // namespace

AttributedString breadcrumbDisplayTitle(const Screen& screen)
{
    const QString title = screen.title();
    if (screen.offersSave()) {
        const QStringList parts = title.split(QString::fromUtf16(CampaignTitleMarker));
        // Only a title with exactly one marker is shown in two styles, without the marker. With
        // none, or with several, the whole title keeps the first style.
        if (parts.size() == 2) {
            AttributedString shown = FontManager::styledText(parts.at(0), TitleStyle);
            shown.append(FontManager::styledText(parts.at(1), SecondTitleStyle));
            return shown;
        }
    }
    return FontManager::styledText(title, TitleStyle);
}

// ---- BreadcrumbButton

BreadcrumbButton::BreadcrumbButton(QWidget* parent)
    : PointingHandCursorButton(parent)
{
    setCell(std::make_unique<BreadcrumbButtonCell>(false));
    setBordered(false);
}

void BreadcrumbButton::setAttributedTitle(const AttributedString& title)
{
    // The runs are read from the given title while the copy is changed, so the loop does not alter
    // what it walks over. Each run keeps its other paragraph settings and only has its line break
    // mode replaced.
    AttributedString copy = title;
    for (const AttributedString::Run& run : title.runs()) {
        ParagraphStyle style = run.attributes.paragraphStyle.value_or(ParagraphStyle{});
        style.lineBreakMode = LineBreakMode::TruncatingTail;
        copy.setParagraphStyle(style, run.start, run.length);
    }
    PointingHandCursorButton::setAttributedTitle(copy);
}

int BreadcrumbButton::getMaxWidth() const
{
    return titleWidth(attributedTitle()) + PlainPadding;
}

// Takes a point in the parent's coordinates. Left of the last ArrowTip points the whole height
// counts; within them the accepted band shrinks towards the tip. For a crumb 100 by 38, a point at
// 96 across leaves r = 4, so only heights from 15 to 23 are hits.
bool BreadcrumbButton::hitTest(const QPointF& point) const
{
    const float dx = float(point.x() - x());
    const float dy = float(point.y() - y());
    const float w = float(width());
    const float h = float(height());
    if (dx < 0 || dy < 0 || dx > w || dy > h)
        return false;
    const float r = w - dx;
    if (r < ArrowTip)
        return dy >= h / 2 - r && dy <= h / 2 + r;
    return true;
}

bool BreadcrumbButton::hitButton(const QPoint& pos) const
{
    // Qt passes a position relative to the button, while hitTest subtracts the button's origin, so
    // the origin is added first.
    return hitTest(QPointF(pos) + QPointF(x(), y()));
}

bool BreadcrumbButton::highlightedOn() const
{
    return crumbCell(this)->highlightedOn;
}

void BreadcrumbButton::setHighlightedOn(bool on)
{
    crumbCell(this)->highlightedOn = on;
    update();
}

void BreadcrumbButton::goTo()
{
    const std::shared_ptr<Screen> screen = viewController();
    TarvonelWindowController* window = TarvonelWindowController::instance();
    if (!screen || !window)
        return;
    // From here on, moved only decides the wording of the log line; the navigation itself uses
    // screen. A navigation host goes back within its own stack, any other screen through the
    // window.
    std::shared_ptr<Screen> moved = screen;
    if (const auto host = std::dynamic_pointer_cast<NavigationBarController>(screen)) {
        host->popViewControllerAnimated(true);
        if (!host->views().isEmpty())
            moved = host->views().first();
    } else {
        window->goBackToView(screen, true);
    }
    QString where = QStringLiteral("Statictics");
    if (moved == window->overallController())
        where = QStringLiteral("Home");
    else if (moved->breadcrumbSectionKey() == BreadcrumbMenuButton::Lists)
        where = QStringLiteral("Contacts");
    else if (moved->breadcrumbSectionKey() == BreadcrumbMenuButton::Campaigns)
        where = QStringLiteral("Campaigns");
    else if (moved->breadcrumbSectionKey() == BreadcrumbMenuButton::Templates)
        where = QStringLiteral("Templates");
    else if (moved->breadcrumbSectionKey() == BreadcrumbMenuButton::Blacklists)
        where = QStringLiteral("Blacklists");
    QV_LOG_INFO("Go to %1", where);
}

// ---- BreadcrumbHomeButton

BreadcrumbHomeButton::BreadcrumbHomeButton(QWidget* parent)
    : BreadcrumbButton(parent)
{
    // Replaces the plain cell that the base constructor has just installed, so this crumb paints
    // the filled arrow instead of the chevron.
    setCell(std::make_unique<BreadcrumbButtonCell>(true));
    setBordered(false);
}

void BreadcrumbHomeButton::setShortMode(bool shortMode)
{
    if (shortMode) {
        setImage(BreadcrumbIcons::tinted(BreadcrumbIcons::imageNamed(QStringLiteral("home")), IconGrey));
        setFrameSize(QSizeF(50, height()));
        // Calls the button class directly, since an empty title needs no truncation.
        PointingHandCursorButton::setAttributedTitle(AttributedString(QString()));
        return;
    }
    const AttributedString title = screenTitle(viewController());
    setAttributedTitle(title);
    setFrameSize(QSizeF(titleWidth(title) + PlainPadding, height()));
    setImage(QImage());
}

int BreadcrumbHomeButton::getMaxWidth() const
{
    // Measured from the screen's title, not the one displayed, which is empty in short mode. The
    // full width thus stays known while only the icon shows.
    return titleWidth(screenTitle(viewController())) + PlainPadding;
}

// ---- BreadcrumbMenuButton

namespace {

constexpr int SectionCount = SectionPictures::Count;

} // namespace

QString BreadcrumbMenuButton::titleKey(int section)
{
    // Indexed by section number, so the order must follow the numbering and the table needs at
    // least SectionCount entries. A number out of range, such as -1, gives an empty key.
    static const char* const keys[] = {"UcListMain_Breadcrumb", "UcBreadCrumb_Template",  "UcBreadCrumb_Campaign",
                                       "UcBreadCrumb_Stat",     "UcBreadCrumb_BlackList", "UcBreadCrumb_Extensions"};
    return section >= 0 && section < SectionCount ? QString::fromLatin1(keys[section]) : QString();
}

BreadcrumbMenuButton::BreadcrumbMenuButton(ScrollButtonDelegate* delegate, QWidget* parent)
    : BreadcrumbMenuButton(delegate, {0, 1, 2, 3, 4, 5}, parent)
{
}

BreadcrumbMenuButton::BreadcrumbMenuButton(ScrollButtonDelegate* delegate, const QList<int>& sections, QWidget* parent)
    : ScrollButton(parent)
{
    ScrollButton::setFrame(QRectF(0, 0, 100, 38));
    KeyedValues<AttributedString> titles;
    KeyedValues<QImage> pictos;
    QVariantList keys;
    // Walks the section numbers rather than the given list, so the menu keeps a fixed order and
    // has no duplicates: {3, 1, 1} offers 1, then 3.
    for (int key = 0; key < SectionCount; ++key) {
        // Only the sections that have screens are offered.
        if (!sections.contains(key))
            continue;
        titles.insert(key, FontManager::styledText(Strings::text(titleKey(key)), 243));
        pictos.insert(key, BreadcrumbIcons::sectionImage(key));
        keys.append(key);
    }
    setMenuTitles(titles, keys, pictos);
    setDynamicTitle(false);
    setAutoresizing(false);
    setBordered(false);
    setCloseAfterSelection(true);
    setOffsetMenuX(-25);
    setAllowMouseHoverOnSelection(true);
    setMenuMouseHoverColor(QColor::fromRgbF(0.918f, 0.918f, 0.918f));
    setMenuBackgroundSelectionColor(ColorSystem::orangeCorpColor());
    setDelegate(delegate);
}

void BreadcrumbMenuButton::selectItemWithViewController(const std::shared_ptr<Screen>& screen)
{
    // No screen counts as -1. A screen outside the known sections leaves the current selection as
    // it is.
    const int key = screen ? screen->breadcrumbSectionKey() : -1;
    if (key >= 0 && key < SectionCount)
        selectItemWithKey(key);
}

void BreadcrumbMenuButton::selectItemWithKey(const QVariant& key)
{
    std::optional<int> given;
    if (key.isValid() && !key.isNull())
        given = key.toInt();
    // On the first selection there is no previous key, so the new one serves as both: selecting 0
    // gives previous 0 and current 0. Selecting 2 next gives previous 0 and current 2. This line
    // must come before the current key is overwritten.
    m_previousSelectedKey = m_previousSelectedKey ? m_currentSelectedKey : given;
    m_currentSelectedKey = given;
    selectItemWithKeys(given ? QVariantList{*given} : QVariantList{});
    const AttributedString title =
        FontManager::styledText(given ? Strings::text(titleKey(*given)) : QString(), TitleStyle);
    ScrollButton::setAttributedTitle(title);
}

void BreadcrumbMenuButton::setShortMode(bool shortMode)
{
    setIsShortMode(shortMode);
    if (shortMode) {
        // The selected section's picture stands for the title; without a selection the "bc"
        // picture is used.
        setImage(BreadcrumbIcons::tinted(
            selectedImage().isNull() ? BreadcrumbIcons::imageNamed(QStringLiteral("bc")) : selectedImage(), IconGrey));
        ScrollButton::setAttributedTitle(AttributedString(QString()));
        setFrameSize(QSizeF(60, height()));
        return;
    }
    // Leaving short mode shows the screen's own title, which replaces the section name set by
    // selectItemWithKey. A title 80 wide gives a button of 130.
    const AttributedString title = screenTitle(viewController());
    ScrollButton::setAttributedTitle(title);
    setImage(QImage());
    setFrameSize(QSizeF(titleWidth(title) + SectionPadding, height()));
}

bool BreadcrumbMenuButton::isCampaign() const
{
    // False when nothing is selected, because an empty optional never equals a value.
    return m_currentSelectedKey == Campaigns;
}

int BreadcrumbMenuButton::getMaxWidth() const
{
    return titleWidth(screenTitle(viewController())) + SectionPadding;
}

bool BreadcrumbMenuButton::highlightedOn() const
{
    return m_highlightedOn;
}

void BreadcrumbMenuButton::setHighlightedOn(bool on)
{
    // Kept in the button itself, as the constructor installs no BreadcrumbButtonCell that could
    // hold it.
    m_highlightedOn = on;
    update();
}

void BreadcrumbMenuButton::paintEvent(QPaintEvent* event)
{
    // The base class paints first so that the chevron stays on top. Shifted by 2, its tip lies at
    // 128 in a button 130 wide.
    ScrollButton::paintEvent(event);
    if (!m_highlightedOn)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(chevron(QRectF(rect()).translated(-2, 0)), QPen(ChevronGrey, 1));
}

// ---- BreadcrumbSaveCampaignButton

BreadcrumbSaveCampaignButton::BreadcrumbSaveCampaignButton(QWidget* parent)
    : PointingHandCursorButton(parent)
{
    setBordered(false);
    setImage(BreadcrumbIcons::tinted(BreadcrumbIcons::imageNamed(QStringLiteral("iconSave15")), IconGrey));
    cell()->setHighlightsBy(ButtonCell::NoCellMask);
    // The method is given by name, so renaming saveCampaign means changing this string too.
    setTarget(this, "saveCampaign");
}

void BreadcrumbSaveCampaignButton::saveCampaign()
{
    const std::shared_ptr<Screen> screen = m_screen.lock();
    if (!screen)
        return;
    // Deactivated while saving; back on in every outcome, a refused save included.
    setEnabled(false);
    // The save may end after the button is gone, so the callback holds a guarded pointer rather
    // than this. The button stays disabled until save calls it back.
    QPointer<BreadcrumbSaveCampaignButton> self(this);
    screen->save([self] {
        if (self)
            self->setEnabled(true);
    });
}

void BreadcrumbSaveCampaignButton::enterEvent(QEnterEvent* event)
{
    PointingHandCursorButton::enterEvent(event);
    setImage(BreadcrumbIcons::tinted(BreadcrumbIcons::imageNamed(QStringLiteral("iconSave15")), Qt::white));
}

void BreadcrumbSaveCampaignButton::leaveEvent(QEvent* event)
{
    PointingHandCursorButton::leaveEvent(event);
    // Restores the grey picture set in the constructor, undoing the white one shown while the
    // pointer is over the button.
    setImage(BreadcrumbIcons::tinted(BreadcrumbIcons::imageNamed(QStringLiteral("iconSave15")), IconGrey));
}
