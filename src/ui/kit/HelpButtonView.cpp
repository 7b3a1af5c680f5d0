/*
 * Paints a small help icon and passes clicks and the pointer's entering and leaving on to a
 * delegate, if one is set. A flag records whether the pointer is inside, and an enter or leave
 * event that would not change it is dropped. The image comes from a virtual method, so a subclass
 * changes the icon and nothing else.
 */
#include "ui/kit/HelpButtonView.h"

#include "graphics/ImageColor.h"
#include "ui/kit/TextKitImages.h"

#include <QMouseEvent>
#include <QPainter>

HelpButtonView::HelpButtonView(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

QImage HelpButtonView::iconImage() const
{
    return ImageColor::colorizedToGrey(TextKitImages::imageNamed(QStringLiteral("info-round")));
}

QImage CustomHelpButtonView::iconImage() const
{
    return TextKitImages::imageNamed(QStringLiteral("ImgMailerNoImgSmall"));
}

void HelpButtonView::paintEvent(QPaintEvent*)
{
    const QImage icon = m_drawsIcon ? iconImage() : QImage();
    if (icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // At the icon's own size, from the top-left corner.
    painter.drawImage(QRectF(QPointF(0, 0), icon.deviceIndependentSize()), icon);
}

void HelpButtonView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_delegate)
        m_delegate->actionHelpFormat(this);
}

void HelpButtonView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_inside)
        return;
    m_inside = true;
    if (m_delegate)
        m_delegate->openActionHelpFormat(this);
}

void HelpButtonView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_inside)
        return;
    // The flag is cleared after the call, so inside() still answers true while the delegate
    // handles the leaving.
    if (m_delegate)
        m_delegate->closeActionHelpFormat(this);
    m_inside = false;
}
