/*
 * Joins a screen to one field controller through two delegate interfaces: settings and text go
 * down, while changes come back with the view as argument, so one delegate can serve several
 * fields. Set the delegate and the right-click list first, then call startWithCampaign, which
 * gives the inner field its delegate.
 */
#pragma once

#include "ui/widgets/QVTokenFieldViewController.h"

#include <QPointer>
#include <QWidget>

class QVTokenFieldView;

class QVTokenFieldViewDelegate
{
public:
    virtual ~QVTokenFieldViewDelegate() = default;
    virtual void textDidChange(QVTokenFieldView* view) = 0;
    virtual void textHasFocus(QVTokenFieldView* view, bool focus) = 0;
};

// The merge-tag input as screens place it: carries a QVTokenFieldViewController at its
// own size, passes settings down and reports every change and focus change up.
class QVTokenFieldView : public QWidget, public QVTokenFieldViewControllerDelegate
{
    Q_OBJECT

public:
    explicit QVTokenFieldView(QWidget* parent = nullptr);

    QVTokenFieldViewController* controller() const { return m_controller; }
    QVTokenFieldViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QVTokenFieldViewDelegate* delegate) { m_delegate = delegate; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);

    void startWithCampaign(const QStringList& recipientFieldCaptions);
    void setListTokens(const QStringList& tokens, const QStringList& recipientFieldCaptions);
    // Stored here and passed to the controller by startWithCampaign, so a list set after the start
    // waits for the next one.
    void setListItemRightClickMenu(const QStringList& list) { m_listItemRightClickMenu = list; }
    // The field's text width plus 32 points; the height is kept.
    void sizeToFitContent();

    QString stringValue() const { return m_controller->tokenField()->stringValue(); }
    // Unlike stringValue, which gives the tags in their shown form, this gives them in stored
    // form.
    QString storedStringValue() const { return m_controller->tokenField()->storedStringValue(); }
    void setStringValue(const QString& value) { m_controller->setStringValue(value); }
    void addStringValue(const QString& value) { m_controller->addStringValue(value); }

    void textDidChange() override;
    void textHasFocus(bool focus) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QVTokenFieldViewController> m_controller;
    // Not owned: it must outlive the view or be reset to null.
    QVTokenFieldViewDelegate* m_delegate = nullptr;
    QStringList m_listItemRightClickMenu;
    bool m_editable = true;
};
