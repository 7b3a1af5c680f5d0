#include "BlackListTokenFieldView.h"

#include "html/TagBuilder.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont tokenFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    return font;
}

constexpr int TokenPadding = 6;
constexpr int ArrowWidth = 14;
constexpr int TokenHeight = 22;
constexpr int Spacing = 4;

// A tag is drawn in its shown form ("((Town))"), any other token as it is.
QString shownText(const QString& token)
{
    const TaggablePtr tag = TagBuilder::buildFromString(token);
    return tag ? tag->pTagString() : token;
}

} // namespace

BlackListTokenFieldView::BlackListTokenFieldView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumHeight(TokenHeight + 8);
}

void BlackListTokenFieldView::startTokenField()
{
    m_tokens.setStringValue(QString());
    update();
}

void BlackListTokenFieldView::setStringValue(const QString& text)
{
    m_tokens.setStringValue(text);
    update();
    emit tokensChanged();
}

void BlackListTokenFieldView::addString(const QString& text)
{
    m_tokens.addString(text);
    update();
    emit tokensChanged();
}

void BlackListTokenFieldView::addTag(const Taggable& tag)
{
    m_tokens.addTag(tag);
    update();
    emit tokensChanged();
}

int BlackListTokenFieldView::realLength() const
{
    const QFontMetricsF metrics(tokenFont());
    int length = 0;
    for (const QString& token : m_tokens.tokens())
        length = int(length + metrics.horizontalAdvance(token) + 12);
    if (m_tokens.tokens().size() == 1)
        length += 12;
    return length;
}

void BlackListTokenFieldView::setPlaceHolderString(const QString& text)
{
    m_placeholder = text;
    update();
}

QList<QRect> BlackListTokenFieldView::tokenRects() const
{
    const QFontMetrics metrics(tokenFont());
    QList<QRect> rects;
    int x = 4;
    int y = 4;
    for (const QString& token : m_tokens.tokens()) {
        const int width = metrics.horizontalAdvance(shownText(token)) + 2 * TokenPadding + ArrowWidth;
        if (x > 4 && x + width > this->width() - 4) {
            x = 4;
            y += TokenHeight + Spacing;
        }
        rects.append(QRect(x, y, width, TokenHeight));
        x += width + Spacing;
    }
    return rects;
}

QRect BlackListTokenFieldView::arrowRect(int index) const
{
    const QList<QRect> rects = tokenRects();
    if (index < 0 || index >= rects.size())
        return {};
    const QRect token = rects.at(index);
    return QRect(token.right() - ArrowWidth - 2, token.top(), ArrowWidth, token.height());
}

void BlackListTokenFieldView::tokenMenu(int index)
{
    m_tokens.removeToken(index);
    update();
    emit tokensChanged();
}

QSize BlackListTokenFieldView::sizeHint() const
{
    return {std::max(120, realLength() + 8), TokenHeight + 8};
}

void BlackListTokenFieldView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(210, 210, 210));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setFont(tokenFont());
    const QList<QRect> rects = tokenRects();
    if (rects.isEmpty()) {
        painter.setPen(QColor(160, 160, 160));
        painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, m_placeholder);
        return;
    }
    for (int i = 0; i < rects.size(); ++i) {
        const QRect token = rects.at(i);
        const bool tag = BlacklistTokens::isTag(m_tokens.tokens().at(i));
        painter.setPen(tag ? QColor(214, 120, 40) : QColor(140, 170, 215));
        painter.setBrush(tag ? QColor(253, 236, 220) : QColor(222, 233, 250));
        painter.drawRoundedRect(QRectF(token).adjusted(0.5, 0.5, -0.5, -0.5), TokenHeight / 2.0, TokenHeight / 2.0);
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(token.adjusted(TokenPadding, 0, -ArrowWidth - TokenPadding, 0), Qt::AlignVCenter,
                         shownText(m_tokens.tokens().at(i)));
        // The menu arrow.
        const QRect arrow = arrowRect(i);
        const QPointF centre = QRectF(arrow).center();
        QPainterPath path;
        path.moveTo(centre.x() - 4, centre.y() - 2);
        path.lineTo(centre.x() + 4, centre.y() - 2);
        path.lineTo(centre.x(), centre.y() + 3);
        path.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(90, 90, 90));
        painter.drawPath(path);
    }
}

void BlackListTokenFieldView::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < m_tokens.tokens().size(); ++i) {
        if (arrowRect(i).contains(event->position().toPoint())) {
            tokenMenu(i);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void BlackListTokenFieldView::keyPressEvent(QKeyEvent* event)
{
    // Not typed into; a paste gives the clipboard's plain text as one token.
    if (event->matches(QKeySequence::Paste)) {
        const QString text = QApplication::clipboard()->text();
        if (!text.isEmpty()) {
            m_tokens.addTypedText(text);
            update();
            emit tokensChanged();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}
