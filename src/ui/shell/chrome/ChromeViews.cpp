/*
 * Paints and lays out the window's title bar, a frame around a content view, and the header and
 * footer bars. The title bar and the header use vertical gradients, while the footers stretch a
 * named image and fall back to a flat colour. The frame and its title bar use the same path,
 * height and colours, so the two paintings coincide. Child widgets are placed again at each
 * resize, and painting changes no state.
 */
#include "ChromeViews.h"

#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor TitleDark(75, 75, 75);
const QColor TitleLight(90, 90, 90);
const QColor PanelDark(164, 164, 164);
const QColor PanelLight(207, 207, 207);

// Dark at the bottom, light at the top, over the rectangle's height.
QLinearGradient verticalGradient(const QRectF& rect, const QColor& bottom, const QColor& top)
{
    // y grows downwards, so starting at the bottom edge is what makes stop 0 the lower colour.
    QLinearGradient gradient(rect.bottomLeft(), rect.topLeft());
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    return gradient;
}

// The rectangle with its two top corners rounded (radius 2, at most half the smaller side).
QPainterPath topRoundedPath(const QRectF& bar)
{
    // A title bar 22 points high gets the full 2; a bar only 3 high gets 1.5, so the curves cannot
    // overlap. An empty one gets 0.
    const qreal radius = std::min<qreal>(2, std::min(bar.width(), bar.height()) / 2);
    QPainterPath path;
    path.moveTo(bar.bottomLeft());
    path.lineTo(bar.left(), bar.top() + radius);
    // The square corner is the control point, so the curve leaves and meets the straight edges
    // without a kink.
    path.quadTo(bar.topLeft(), QPointF(bar.left() + radius, bar.top()));
    path.lineTo(bar.right() - radius, bar.top());
    path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + radius));
    path.lineTo(bar.bottomRight());
    path.closeSubpath();
    return path;
}

// The logo: the image "logo-header" when the program has it, else the product name.
QPixmap logoHeader()
{
    const QImage image = KitImages::imageNamed(QStringLiteral("logo-header"));
    if (!image.isNull())
        return QPixmap::fromImage(image);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    const QString text = QStringLiteral("Tarvonel");
    const QFontMetrics metrics(font);
    // The 4 extra points leave 2 on each side of the centred text, so smoothed edges are not cut
    // off.
    QPixmap pixmap(metrics.horizontalAdvance(text) + 4, 16);
    // A new pixmap has undefined content, so it is cleared before the text is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(QColor(225, 225, 225));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

// A stretched image as the centre of a three-part image; a flat colour without one.
void drawCentreImage(QPainter& painter, const QRect& rect, const QString& name, const QColor& fallback)
{
    // Looked up at each paint. The image is stretched to the rectangle in both directions, without
    // regard to its proportions.
    const QImage image = KitImages::imageNamed(name);
    if (image.isNull())
        painter.fillRect(rect, fallback);
    else
        painter.drawImage(rect, image);
}

} // namespace

// ---- TarvonelTitlebarView

TarvonelTitlebarView::TarvonelTitlebarView(QWidget* parent)
    : QWidget(parent)
{
    m_logoView = new QLabel(this);
    m_logoView->setPixmap(logoHeader());
    m_logoView->setAlignment(Qt::AlignCenter);
    // The size is in points, not pixels: a logo of 200 by 40 pixels at ratio 2 gives a label of
    // 100 by 20. resizeEvent centres the logo by this size.
    m_logoView->resize(m_logoView->pixmap().deviceIndependentSize().toSize());
}

void TarvonelTitlebarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A bar 600 wide with a logo 100 wide puts it at x = 250.
    m_logoView->move((width() - m_logoView->width()) / 2, (height() - m_logoView->height()) / 2);
}

void TarvonelTitlebarView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inside its frame, whose top corners are rounded.
    painter.setClipPath(topRoundedPath(rect()));
    // Only the exposed part is filled, but the gradient spans the whole widget; spanning it over
    // the exposed part would show a seam after a partial repaint.
    painter.fillRect(event->rect(), verticalGradient(rect(), TitleDark, TitleLight));
}

// ---- TarvonelThemeFrame

TarvonelThemeFrame::TarvonelThemeFrame(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    // Leaves the area outside the rounded corners see-through instead of filling it with the
    // window's background.
    setAttribute(Qt::WA_TranslucentBackground);
    m_titlebar = new TarvonelTitlebarView(this);
    if (m_content)
        m_content->setParent(this);
}

void TarvonelThemeFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar keeps its fixed height and the content takes the rest: a frame 600 high leaves 578
    // for the content, starting at y = 22.
    m_titlebar->setGeometry(0, 0, width(), TarvonelTitlebarView::Height);
    if (m_content) {
        m_content->setGeometry(0, TarvonelTitlebarView::Height, width(), height() - TarvonelTitlebarView::Height);
        // Needed because setParent in the constructor hides the widget; without it the content
        // would stay invisible.
        m_content->show();
    }
}

void TarvonelThemeFrame::paintEvent(QPaintEvent*)
{
    // The title bar's background: only the two top corners rounded.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Limited to the bar, so the area below is left to the content and stays transparent when
    // there is none.
    const QRectF bar(0, 0, width(), TarvonelTitlebarView::Height);
    painter.fillPath(topRoundedPath(bar), verticalGradient(bar, TitleDark, TitleLight));
}

// ---- Bars

void TopBarPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // As in the title bar, the gradient is measured over the full panel while only the exposed
    // part is filled.
    painter.fillRect(event->rect(), verticalGradient(rect(), PanelDark, PanelLight));
}

void BottomBarPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawCentreImage(painter, rect(), QStringLiteral("listeBottomBar.png"), QColor(226, 226, 226));
}

void bigBottomBarPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawCentreImage(painter, rect(), QStringLiteral("bigBottomBar.png"), QColor(226, 226, 226));
}

BottomBar::BottomBar(QWidget* parent)
    : QWidget(parent)
{
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setTextInteractionFlags(Qt::NoTextInteraction);
    // The text colour is set in the palette, so that setCreditsNumber can replace the font without
    // touching it.
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_message->setPalette(palette);
    m_accountTypeLabel = new QLabel(this);
    m_accountTypeLabel->resize(0, 17);
    setCreditsNumber(8486);
}

// In a bar 34 points high the message sits at y = 17 - 8 = 9 and ends at 26. A bar narrower than
// 10 points gives it a width of 0, not a negative one.
void BottomBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Vertically centred: the layout's y of −8.5 is relative to the bar's middle.
    m_message->setGeometry(10, height() / 2 - 8, std::max(0, width() - 10), 17);
}

void BottomBar::setCreditsNumber(int credits)
{
    // The balance is written only while m_function is 0; otherwise the message keeps its text and
    // the bar is merely repainted.
    if (m_function == 0) {
        const QString text = Strings::text(QStringLiteral("UcFooter_BalanceCredit")) + InterfaceNumbers::count(credits);
        m_message->setText(text);
        // Only the font of the style is used. If the style has none, the label keeps the font it
        // had.
        if (const std::optional<QFont> font = FontManager::styledText(text, 2).attributesAt(0).font)
            m_message->setFont(*font);
    }
    update();
}

void BottomBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawCentreImage(painter, rect(), QStringLiteral("bottombar.png"), QColor(70, 70, 70));
}
