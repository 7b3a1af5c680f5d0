/*
 * Paints the search panel and switches a title-bar button's look with the pointer. Enter, leave
 * and press each set an icon first, then pass a style code to restyleTitle, which turns it into a
 * font and a text colour.
 */
#include "DestiResultViews.h"

#include "ui/kit/AttributedString.h"
#include "ui/kit/FontManagerCreateCampaign.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

void DestiResultSearchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so insetting by half its width (0.25) keeps the whole
    // stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(BorderWidth / 2, BorderWidth / 2, -BorderWidth / 2, -BorderWidth / 2);
    QPainterPath path;
    path.addRoundedRect(box, CornerRadius, CornerRadius);
    painter.setClipPath(path);
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0), BorderWidth));
    painter.drawPath(path);
}

DestiResultTitleBarTableViewButton::DestiResultTitleBarTableViewButton(QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
}

void DestiResultTitleBarTableViewButton::setStaticImage(const QIcon& image)
{
    m_staticImage = image;
    setIcon(image);
}

void DestiResultTitleBarTableViewButton::restyleTitle(int style)
{
    m_titleStyle = style;
    // The style of the first character stands for the whole title.
    const TextAttributes attributes = FontManagerCreateCampaign::styledText(text(), style).attributesAt(0);
    setFont(attributes.font.value_or(QApplication::font()));
    // Starting from the application's palette drops the colour of the style before.
    QPalette shown = QApplication::palette();
    if (attributes.foregroundColor)
        shown.setColor(QPalette::ButtonText, *attributes.foregroundColor);
    setPalette(shown);
}

void DestiResultTitleBarTableViewButton::enterEvent(QEnterEvent*)
{
    setIcon(isEnabled() ? m_highlightedImage : m_staticImage);
    restyleTitle(EnterStyle);
}

void DestiResultTitleBarTableViewButton::leaveEvent(QEvent* event)
{
    setIcon(m_staticImage);
    restyleTitle(ExitStyle);
    QPushButton::leaveEvent(event);
}

void DestiResultTitleBarTableViewButton::mousePressEvent(QMouseEvent* event)
{
    // After a press the highlighted image returns only with the next enter event.
    setIcon(m_staticImage);
    restyleTitle(PressStyle);
    QPushButton::mousePressEvent(event);
}
