/*
 * Keeps one controller stretched over the view's whole rectangle and turns its delegate calls into
 * calls that name this view as the sender. Without a delegate, those notifications are dropped.
 */
#include "ui/widgets/QVTokenFieldView.h"

QVTokenFieldView::QVTokenFieldView(QWidget* parent)
    : QWidget(parent)
{
    m_controller = new QVTokenFieldViewController(this);
    m_controller->setDelegate(this);
    m_controller->setGeometry(rect());
}

void QVTokenFieldView::resizeEvent(QResizeEvent*)
{
    m_controller->setGeometry(rect());
}

void QVTokenFieldView::setEditable(bool editable)
{
    m_editable = editable;
    m_controller->setEditable(editable);
}

void QVTokenFieldView::startWithCampaign(const QStringList& recipientFieldCaptions)
{
    // The menu list must be handed over before the start, because the start copies the
    // controller's list into the field.
    m_controller->setListItemRightClickMenu(m_listItemRightClickMenu);
    m_controller->startWithCampaign(recipientFieldCaptions);
}

void QVTokenFieldView::setListTokens(const QStringList& tokens, const QStringList& recipientFieldCaptions)
{
    m_controller->setListTokens(tokens);
    // Rebuilds the button menu from the new tokens; an empty list is refilled with the mail's own
    // tags.
    m_controller->updateListTokens(recipientFieldCaptions);
}

void QVTokenFieldView::sizeToFitContent()
{
    resize(m_controller->tokenField()->tokenFieldWidth() + 32, height());
}

void QVTokenFieldView::textDidChange()
{
    if (m_delegate)
        m_delegate->textDidChange(this);
}

void QVTokenFieldView::textHasFocus(bool focus)
{
    if (m_delegate)
        m_delegate->textHasFocus(this, focus);
}
