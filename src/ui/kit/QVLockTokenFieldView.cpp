/*
 * Paints a translucent pattern over its area and decides whether mouse clicks stop here. The three
 * mouse handlers share one rule in take, which depends on the flag that setUpAfterLoad sets;
 * before that call, clicks are ignored and Qt offers them to the parent.
 */
#include "ui/kit/QVLockTokenFieldView.h"

#include "ui/kit/TextKitImages.h"

#include <QMouseEvent>
#include <QPainter>

QVLockTokenFieldView::QVLockTokenFieldView(QWidget* parent)
    : QWidget(parent)
{
}

void QVLockTokenFieldView::setUpAfterLoad()
{
    m_catchesClicks = true;
}

void QVLockTokenFieldView::setAlphaValue(qreal alpha)
{
    m_alpha = alpha;
    update();
}

void QVLockTokenFieldView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    const QImage pattern = TextKitImages::imageNamed(QStringLiteral("lockTextField.png"));
    // Without the image nothing is painted, but clicks are still handled.
    if (!pattern.isNull())
        painter.fillRect(rect(), QBrush(pattern));
}

void QVLockTokenFieldView::take(QMouseEvent* event) const
{
    // Accepted, a click goes no further: not to the field beneath, nor to the views
    // holding it.
    if (m_catchesClicks)
        event->accept();
    else
        event->ignore();
}

void QVLockTokenFieldView::mousePressEvent(QMouseEvent* event)
{
    take(event);
}

void QVLockTokenFieldView::mouseReleaseEvent(QMouseEvent* event)
{
    take(event);
}

// Qt sends the second press of a double click here, so it needs the same rule.
void QVLockTokenFieldView::mouseDoubleClickEvent(QMouseEvent* event)
{
    take(event);
}
