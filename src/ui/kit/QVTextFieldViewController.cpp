/*
 * Lays out a text field beside a gauge and its message, and updates both from the field's text.
 * Each text change runs textDidChange, which lets showLengthGauge pick a band and then shows that
 * band's message. The owner calls updateView after sizing the row, as a resize alone does not move
 * the children.
 */
#include "ui/kit/QVTextFieldViewController.h"

#include "ui/kit/DrawnViews.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LengthGauge.h"
#include "ui/kit/TextField.h"

QVTextFieldViewController::QVTextFieldViewController(QWidget* parent)
    : QWidget(parent)
{
    // The row of the layout: the field at the left, the gauge and its message at the right.
    resize(420, 30);
    m_textField = new TextField(this);
    m_textField->setFrame(QRectF(10, 4, 280, 22));
    // TextField's own setFrame takes a rectangle; the qualified call below reaches the QLineEdit
    // one that turns the border off.
    m_textField->QLineEdit::setFrame(false);
    m_progressText = new TextField(this);
    m_progressText->setFrame(QRectF(300, 8, 110, 14));
    m_progressText->QLineEdit::setFrame(false);
    m_progressText->setReadOnly(true);
    m_progressText->setFocusPolicy(Qt::NoFocus);
    m_progressText->setStyleSheet(QStringLiteral("background: transparent;"));
    m_progressBarView = new ProgressBarView(this);
    m_progressBarView->setGeometry(300, 2, 100, 6);
    m_progressBarView->hide();
    // textChanged also fires when code sets the text, so the gauge follows that too.
    connect(m_textField, &QLineEdit::textChanged, this, &QVTextFieldViewController::textDidChange);
}

void QVTextFieldViewController::updateView()
{
    const int w = width();
    // The bar's width is set aside even while it is hidden. With a row of 420 and a bar of 100,
    // the field is 296 wide and runs from 10 to 306, and the bar starts at 310.
    m_textField->resize(w - m_progressBarView->width() - 24, m_textField->height());
    const QWidget* host = m_textField->parentWidget();
    m_textField->move(m_textField->x(), int(host->height() * 0.5 - m_textField->height() * 0.5 - 4));
    m_progressText->show();
    m_progressText->move(w - 10 - m_progressText->width(), m_progressText->y());
    m_progressBarView->move(w - 10 - m_progressBarView->width(), m_progressBarView->y());
}

void QVTextFieldViewController::textDidChange()
{
    const qsizetype n = m_textField->text().size();
    if (n == 0) {
        // The message keeps its last text.
        m_progressBarView->hide();
        return;
    }
    const LengthGaugeBand band = showLengthGauge(m_progressBarView, n);
    m_progressValue = band.value;
    // A band message other than 2 or 3 selects message4.
    const QString& message = band.message == 2 ? m_message2 : band.message == 3 ? m_message3 : m_message4;
    m_progressText->setAttributedStringValue(FontManager::styledText(message, 218));
}
