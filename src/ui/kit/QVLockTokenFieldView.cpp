#include "ui/kit/QVLockTokenFieldView.h"

#include "ui/kit/TextKitImages.h"

#include <QPainter>
#include <QPushButton>

QVLockTokenFieldView::QVLockTokenFieldView(QWidget* parent)
    : QWidget(parent)
{
}

void QVLockTokenFieldView::setUpAfterLoad()
{
    if (m_clickCatcher)
        return;
    auto* button = new QPushButton(this);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    button->setGeometry(rect());
    button->show();
    m_clickCatcher = button;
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
    if (!pattern.isNull())
        painter.fillRect(rect(), QBrush(pattern));
}

void QVLockTokenFieldView::resizeEvent(QResizeEvent*)
{
    if (m_clickCatcher)
        m_clickCatcher->setGeometry(rect());
}
