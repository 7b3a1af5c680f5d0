/*
 * Refits the shown text from the stored full title whenever the title or the width changes, so
 * widening brings hidden letters back.
 */
#include "ui/screen/popins/PopinTitleLabel.h"

#include <QFontMetrics>

PopinTitleLabel::PopinTitleLabel(QWidget* parent)
    : QLabel(parent)
{
    // Markup characters in a title appear literally.
    setTextFormat(Qt::PlainText);
}

void PopinTitleLabel::setTitle(const QString& title)
{
    m_title = title;
    fit();
}

void PopinTitleLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void PopinTitleLabel::fit()
{
    const QString shown = fontMetrics().elidedText(m_title, Qt::ElideMiddle, contentsRect().width());
    setText(shown);
    setToolTip(shown == m_title ? QString() : m_title);
}
