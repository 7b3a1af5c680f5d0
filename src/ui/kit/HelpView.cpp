/*
 * Lays a help bubble over a host widget and takes it down again. The short build forms fill in
 * defaults and end in the longest one, which measures the texts, places the box and arrow, and
 * moves the help view from its home parent into the host. The box and arrow are children of the
 * help view, but the click catchers are children of the host, so they have to be removed
 * separately. Closing undoes all of it and has to work from inside a click or an event filter,
 * hence the deferred deletes.
 */
#include "ui/kit/HelpView.h"

#include "graphics/ImageColor.h"
#include "ui/kit/AttributedString.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TextKitImages.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Holds the one provider that all help views share. Being a local static, it is constructed on
// first use, so it can be set or read at any point of the start-up.
std::function<QWidget*()>& mainContentViewProvider()
{
    static std::function<QWidget*()> provider;
    return provider;
}

// Shows a styled text, drawn from its top-left corner.
class BubbleText : public QWidget
{
public:
    BubbleText(const AttributedString& text, QWidget* parent)
        : QWidget(parent)
        , m_text(text)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Drawn, not a label: what a screen reader (and a test) reads.
        setAccessibleName(text.string());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_text.draw(painter, QRectF(rect()));
    }

private:
    AttributedString m_text;
};

// The triangle under or over the bubble.
class BubbleArrow : public QWidget
{
public:
    BubbleArrow(const QColor& color, bool up, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_up(up)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath triangle;
        if (m_up) {
            triangle.moveTo(0, 10);
            triangle.lineTo(18, 10);
            triangle.lineTo(9, 0);
        } else {
            triangle.moveTo(0, 0);
            triangle.lineTo(18, 0);
            triangle.lineTo(9, 10);
        }
        triangle.closeSubpath();
        painter.fillPath(triangle, m_color);
    }

private:
    QColor m_color;
    bool m_up;
};

// The rounded box (radius 2) that clips what it holds.
class Bubble : public QWidget
{
public:
    Bubble(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(box, m_color);
    }
    // The painted corners alone would not stop child widgets from drawing over them. The mask
    // clips the children too, and it has to be rebuilt at each new size.
    void resizeEvent(QResizeEvent*) override
    {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 2, 2);
        setMask(QRegion(box.toFillPolygon().toPolygon()));
    }

private:
    QColor m_color;
};

// An invisible button: takes the clicks over its area.
QPushButton* transparentButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    return button;
}

// An empty text takes no height at all; the layout tests the title and link heights against 0 to
// drop the 10-point gaps that go with them.
qreal textHeight(const AttributedString& text, qreal width)
{
    return text.string().isEmpty() ? 0 : text.heightForWidth(width);
}

} // namespace

LinkHelpButton::LinkHelpButton(QWidget* parent)
    : Button(parent)
{
    setBordered(false);
    setCursor(Qt::PointingHandCursor);
}

HelpView::HelpView(QWidget* parent)
    : QWidget(parent)
    , m_homeParent(parent)
{
    // An explicit hide keeps the view from appearing along with its parent; only a build shows it.
    hide();
}

HelpView::~HelpView()
{
    // Only the catchers it put in the host go; parents are left alone while they may
    // be deleting their children.
    if (m_host)
        m_host->removeEventFilter(this);
    for (QAbstractButton* catcher : {m_contentViewButton.data(), m_closeHelpViewButton.data()}) {
        if (catcher)
            catcher->deleteLater();
    }
}

bool HelpView::hasMainContentViewProvider()
{
    return bool(mainContentViewProvider());
}

void HelpView::setMainContentViewProvider(std::function<QWidget*()> provider)
{
    mainContentViewProvider() = std::move(provider);
}

void HelpView::buildHelpView(const QString& content, const QString& title, const QString& textLink, const QString& link,
                             const QPointF& point, bool takeAllWidth)
{
    buildHelpView(content, title, textLink, link, true, point, takeAllWidth);
}

void HelpView::buildHelpView(const QString& content, const QString& title, const QString& textLink, const QString& link,
                             bool withClose, const QPointF& point, bool takeAllWidth)
{
    // A provider that is unset or returns null falls back to the active window. With neither, the
    // host is null and the build only closes the bubble shown before.
    QWidget* host = mainContentViewProvider() ? mainContentViewProvider()() : nullptr;
    if (!host && QApplication::activeWindow())
        host = QApplication::activeWindow();
    buildHelpView(content, title, textLink, link, withClose, point, takeAllWidth, host);
}

void HelpView::buildHelpView(const QString& content, const QString& title, const QString& textLink, const QString& link,
                             bool withClose, const QPointF& point, bool takeAllWidth, QWidget* onView)
{
    buildHelpView(content, title, textLink, link, withClose, QColor(), QImage(), true, point, takeAllWidth, onView);
}

void HelpView::buildHelpView(const QString& content, const QString& title, const QString& textLink, const QString& link,
                             bool withClose, const QColor& backgroundColor, const QImage& infoImage, bool withBackClose,
                             const QPointF& point, bool takeAllWidth, QWidget* onView)
{
    // One bubble at a time: a build over a bubble still shown would leave its catchers
    // over the host, swallowing every click.
    closeHelpView();
    if (!onView)
        return;
    m_shownTitle = title;
    m_shownContent = content;
    const QColor background = backgroundColor.isValid() ? backgroundColor : QColor(34, 34, 34);
    const AttributedString titleText = FontManager::styledText(title, 71);
    const AttributedString contentText = FontManager::styledText(content, 72);
    const AttributedString linkText = FontManager::styledText(textLink, 73);

    const qreal hostWidth = onView->width();
    const qreal hostHeight = onView->height();
    // The view's own width is read here, before setGeometry below stretches it over the host.
    // Otherwise the title decides: a 200-point title gives 320, a 400-point one gives 430.
    const qreal w = takeAllWidth ? width() / 2.0 : std::max<qreal>(320, titleText.size().width() + 30);
    // Measured 4 points narrower than the field it is drawn in, so the height leaves room for a
    // line that wraps early.
    const qreal ch = textHeight(contentText, w - 4);
    const qreal th = title.isEmpty() ? 0 : textHeight(titleText, w);
    // The address decides, not the link's text: without an address the link button is still made,
    // but with no height.
    const qreal lh = link.isEmpty() ? 0 : textHeight(linkText, w);
    // With th 20, ch 60 and lh 15 this is 5 + 20 + 10 + 60 + 10 + 15 + 5 = 125. Without the link
    // it is 100.
    const qreal h = 5 + th + (th > 0 ? 10 : 0) + ch + (lh > 0 ? 10 : 0) + lh + 5;
    const qreal bw = w + 10;

    // Above the point (its lower edge 35 points over it), or below when it does not fit.
    qreal top = point.y() - 35 - h;
    // With h 125, a point at y 200 gives top 40, which fits, and the box ends at 165 where the
    // arrow starts. A point at y 100 gives -60, so the box starts at 110, just under an arrow
    // drawn from 100 to 110.
    m_arrowPointsUp = top < 0;
    if (m_arrowPointsUp)
        top = point.y() + 10;
    qreal left = point.x() - 15;
    // In a host 800 wide, a box of 330 for a point at x 700 would start at 685 and overrun, so it
    // moves to 460 and ends at 790. The arrow does not move with it and stays at the point.
    if (bw > hostWidth - left)
        left = hostWidth - bw - 10;
    const QRect bubbleFrame = QRectF(left, top, bw, h).toRect();

    m_host = onView;
    // Reparenting hides the widget, which is why the build ends with show().
    setParent(onView);
    setGeometry(0, 0, int(hostWidth), int(hostHeight));

    m_arrow = new BubbleArrow(background, m_arrowPointsUp, this);
    m_arrow->setGeometry(QRectF(point.x() + 4, m_arrowPointsUp ? point.y() : point.y() - 35, 18, 10).toRect());

    auto* bubble = new Bubble(background, this);
    bubble->setGeometry(bubbleFrame);
    m_bubble = bubble;

    QImage icon = infoImage;
    if (icon.isNull() && withClose)
        icon = ImageColor::colorizedToWhite(TextKitImages::imageNamed(QStringLiteral("close")));
    // The square sticks out 4 points above and to the right of the box, whose mask cuts that part
    // off: with bw 330 it spans 309 to 334.
    const QRect iconFrame = QRectF(bw - 21, -4, 25, 25).toRect();
    if (!icon.isNull()) {
        auto* iconView = new QWidget(bubble);
        iconView->setGeometry(iconFrame);
        iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
        // This plain widget has no paint code of its own; eventFilter draws the image kept in its
        // "helpIcon" property.
        iconView->installEventFilter(this);
        iconView->setProperty("helpIcon", QVariant::fromValue(icon));
    }
    auto* titleField = new BubbleText(titleText, bubble);
    titleField->setGeometry(QRectF(5, 5, w, th).toRect());
    auto* contentField = new BubbleText(contentText, bubble);
    // Placed from the bottom up. In the 125-point example y is 125 - 32 - 60 = 33, 8 points under
    // the title, and the text ends at 93, 12 points above the link.
    contentField->setGeometry(QRectF(5, h - ((lh > 0 ? 10 : 0) + lh + 7) - ch, w, ch).toRect());

    m_linkButton = new LinkHelpButton(bubble);
    m_linkButton->setAttributedTitle(linkText);
    m_linkButton->setLink(link);
    m_linkButton->setGeometry(QRectF(5, h - 5 - lh, linkText.size().width() + 10, lh).toRect());
    // The slot is given by name, which the compiler does not check; renaming actionLink means
    // changing this string too.
    m_linkButton->setTarget(this, "actionLink");

    if (withClose) {
        m_closeMenuButton = new PointingHandCursorButton(bubble);
        m_closeMenuButton->setBordered(false);
        m_closeMenuButton->setGeometry(iconFrame);
        m_closeMenuButton->setTarget(this, "closeHelpView");
    }
    if (withBackClose) {
        QPushButton* back = transparentButton(onView);
        back->setGeometry(0, 0, int(hostWidth), int(hostHeight));
        connect(back, &QPushButton::clicked, this, &HelpView::closeHelpView);
        back->installEventFilter(this);
        back->show();
        m_closeHelpViewButton = back;
    }
    // Nothing is connected to this button, so a click that reaches it leaves the bubble open. It
    // is created after the closing catcher and so lies over it.
    QPushButton* under = transparentButton(onView);
    under->setGeometry(bubbleFrame);
    under->show();
    m_contentViewButton = under;

    // The help view covers the host but only its bubble and arrow take the pointer;
    // elsewhere the clicks fall through to the catcher beneath.
    setMask(QRegion(bubbleFrame) + QRegion(m_arrow->geometry()));
    onView->installEventFilter(this);
    show();
    // The catchers joined the host after the help view and so were stacked above it; raising puts
    // the bubble back on top.
    raise();
}

void HelpView::closeHelpView()
{
    if (m_host)
        m_host->removeEventFilter(this);
    // One of these buttons may be the sender of the click being handled, so they are hidden and
    // detached now but deleted later, from the event loop.
    for (QWidget* owned :
         {static_cast<QWidget*>(m_closeMenuButton.data()), static_cast<QWidget*>(m_contentViewButton.data()),
          static_cast<QWidget*>(m_closeHelpViewButton.data())}) {
        if (owned) {
            owned->hide();
            owned->deleteLater();
            owned->setParent(nullptr);
        }
    }
    // The list is a copy, so detaching children while walking it is fine. Direct children are
    // enough, as the bubble takes its contents with it.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        (*it)->hide();
        (*it)->setParent(nullptr);
        (*it)->deleteLater();
    }
    hide();
    // Left in the host, the view would be destroyed with it. If the home parent is already gone,
    // the pointer is null and the view ends up without a parent.
    if (parentWidget() != m_homeParent)
        setParent(m_homeParent);
    m_host = nullptr;
    m_shownTitle.clear();
    m_shownContent.clear();
}

void HelpView::actionLink(QObject* sender)
{
    if (auto* button = qobject_cast<LinkHelpButton*>(sender))
        LinkOpening::open(QUrl(button->link()));
}

void HelpView::wheelEvent(QWheelEvent* event)
{
    // Accepted so that the scroll does not travel on to the host under the bubble.
    event->accept();
    closeHelpView();
}

bool HelpView::eventFilter(QObject* watched, QEvent* event)
{
    // The layout was computed once from the host's old size, so the bubble closes instead of being
    // moved. Returning false lets the host handle its own resize.
    if (watched == m_host && event->type() == QEvent::Resize) {
        closeHelpView();
        return false;
    }
    // The catcher is a child of the host, so a scroll over it would not reach wheelEvent above.
    if (event->type() == QEvent::Wheel && watched == m_closeHelpViewButton) {
        closeHelpView();
        return true;
    }
    if (event->type() == QEvent::Paint && watched->property("helpIcon").isValid()) {
        auto* view = static_cast<QWidget*>(watched);
        QPainter painter(view);
        const QImage icon = view->property("helpIcon").value<QImage>();
        const QSizeF size = icon.deviceIndependentSize();
        // Centred in its 25-point square.
        painter.drawImage(QRectF((25 - size.width()) / 2, (25 - size.height()) / 2, size.width(), size.height()), icon);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
