/*
 * Shows a SharingTokenItems value as a row of rounded tokens and swaps it with the clipboard as
 * plain text. The methods that change the text or the placeholder store the new value first and
 * then ask for a repaint. paintEvent reads that state afresh, so no layout is kept between paints.
 */
#include "SharingViewTokenField.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// realLength and paintEvent both take their font here; a change in one place alone would make
// measured widths differ from the drawn text.
QFont tokenFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    return font;
}

} // namespace

SharingViewTokenField::SharingViewTokenField(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void SharingViewTokenField::startTokenField()
{
    setFocusPolicy(Qt::NoFocus);
    m_refreshScreen = false;
    update();
}

void SharingViewTokenField::setStringValue(const QString& text)
{
    m_items.setStringValue(text);
    update();
}

void SharingViewTokenField::addString(const QString& text)
{
    m_items.addString(text);
    update();
}

void SharingViewTokenField::addTag(const QString& tagString)
{
    m_items.addTag(tagString);
    update();
}

void SharingViewTokenField::refreshTokenField()
{
    m_items.refresh();
    update();
}

void SharingViewTokenField::setPlaceHolderString(const QString& text)
{
    m_placeholder = text;
    update();
}

// Two items 40 and 60 pixels wide give 72 + 92 = 164; one item of 40 gives 40 + 32 + 12 = 84,
// which sizeHint raises to 120.
int SharingViewTokenField::realLength() const
{
    const QFontMetricsF metrics(tokenFont());
    qreal width = 0;
    for (const QString& item : m_items.items())
        width += metrics.horizontalAdvance(item) + 32;
    if (m_items.items().size() == 1)
        width += 12;
    return int(width);
}

void SharingViewTokenField::readFromPasteboard()
{
    if (const QClipboard* clipboard = QGuiApplication::clipboard())
        setStringValue(clipboard->text());
}

bool SharingViewTokenField::writeToPasteboard() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(getStringValue());
    return true;
}

QSize SharingViewTokenField::sizeHint() const
{
    return QSize(std::max(120, realLength()), 28);
}

void SharingViewTokenField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(210, 210, 210));
    painter.setBrush(Qt::white);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setFont(tokenFont());
    const QFontMetricsF metrics(tokenFont());
    if (m_items.stringValue().isEmpty()) {
        painter.setPen(QColor(170, 170, 170));
        painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, m_placeholder);
        return;
    }
    qreal x = 4;
    // At the hinted height of 28 a token is 22 high with 3 pixels above and below; at 20 it
    // shrinks to 14.
    const qreal tokenHeight = std::min<qreal>(22, height() - 6);
    const qreal top = (height() - tokenHeight) / 2;
    for (const QString& item : m_items.items()) {
        // Without this an empty item would still draw a blank token 16 pixels wide.
        if (item.isEmpty())
            continue;
        const qreal width = metrics.horizontalAdvance(item) + 16;
        const QRectF token(x, top, width, tokenHeight);
        const bool tag = SharingTokenItems::isTag(item);
        painter.setPen(tag ? QColor(0x3a, 0x8d, 0xde) : QColor(200, 200, 200));
        painter.setBrush(tag ? QColor(0xe3, 0xf0, 0xfb) : QColor(245, 245, 245));
        painter.drawRoundedRect(token, tokenHeight / 2, tokenHeight / 2);
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(token, Qt::AlignCenter, item);
        // An item 40 pixels wide, drawn at 4, covers 56 pixels, so the next starts at 64.
        x += width + 4;
    }
}
