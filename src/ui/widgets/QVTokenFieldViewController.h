/*
 * Sits in the middle of a chain: the field reports to this controller and asks it for menu
 * actions, the button reports its chosen key, and one delegate above hears of text and focus
 * changes. Many setters just store a value that is read later, so configure first and then call
 * startWithCampaign, which lays out the children and fills the menus. After the start, updateView
 * applies layout changes and updateListTokens applies list changes.
 */
#pragma once

#include "ui/kit/DrawnViews.h"
#include "ui/kit/QVLockTokenFieldView.h"
#include "ui/widgets/QVTokenField.h"
#include "ui/widgets/QVTokenFieldFrames.h"
#include "ui/widgets/ScrollButton.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QVTokenFieldView;

class QVTokenFieldViewControllerDelegate
{
public:
    virtual ~QVTokenFieldViewControllerDelegate() = default;
    virtual void textDidChange() = 0;
    virtual void textHasFocus(bool) {}
};

// One complete merge-tag input: the field in its white body and coloured frame, the
// merge-tag button listing the tags to insert, the advice line, the length bar (green,
// orange, red by the length without tags) and the lock overlay of a field that may not
// be edited. It performs the field's menu commands and relays changes and focus upwards.
class QVTokenFieldViewController : public QWidget,
                                   public QVTokenFieldDelegate,
                                   public QVTokenFieldMenuActions,
                                   public ScrollButtonDelegate
{
    Q_OBJECT

public:
    explicit QVTokenFieldViewController(QWidget* parent = nullptr);

    // recipientFieldCaptions: the campaign's recipient fields (none without a campaign).
    void startWithCampaign(const QStringList& recipientFieldCaptions);
    void updateView();
    void updateListTokens(const QStringList& recipientFieldCaptions);
    void adjustMessageTextFieldFrame();

    QVTokenField* tokenField() const { return m_tokenField; }
    ScrollButton* tokenScrollButton() const { return m_tokenScrollButton; }
    TextField* messageTextField() const { return m_messageTextField; }
    ProgressBarView* progressBarView() const { return m_progressBarView; }
    float progressValue() const { return m_progressValue; }
    QVLockTokenFieldView* lockScreen() const { return m_lockScreen; }
    QVTokenFieldBorderedView* borderedView() const { return m_borderedView; }

    QVTokenFieldViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(QVTokenFieldViewControllerDelegate* delegate) { m_delegate = delegate; }
    // Message 1 also affects the layout: while it is null the advice line is hidden, and its width
    // goes to the field unless the length bar is on. The change shows at the next updateView.
    void setMessage(int number, const QString& message) { m_tokenField->setMessage(number, message); }
    void setNoRequiredAlertBorder(bool no) { m_tokenField->setNoRequiredAlertBorder(no); }
    // Reserves the advice width at the next updateView; the bar itself is evaluated at the next
    // text change.
    void setProgressBar(bool on) { m_isProgressBar = on; }
    // Read by updateListTokens, so set it before the start or call that method again.
    void setAutoRightClickMenu(bool on) { m_autoInitRightClickMenu = on; }
    // The field moves to fill or free the button's place at the next updateView: it starts at 46
    // with the button and at 10 without.
    void setPersonalizeButton(bool shown) { m_tokenScrollButton->setVisible(shown); }
    void setEditable(bool editable);
    void setRecopyTokenField(bool recopy);
    // Set this before setRecopyTokenField(true) if the present text is to be copied at once.
    void setCopieTokenFieldView(QVTokenFieldView* view) { m_copieTokenFieldView = view; }
    QStringList listTokens() const { return m_listTokens; }
    // Does not touch the menus; updateListTokens rebuilds them, and fills in the mail's tags if
    // the list is empty.
    void setListTokens(const QStringList& tokens) { m_listTokens = tokens; }
    void setListItemRightClickMenu(const QStringList& list) { m_listItemRightClickMenu = list; }

    void setStringValue(const QString& value);
    void addStringValue(const QString& value) { m_tokenField->addString(value); }
    void saveCursorPosition();
    void setFocusOnField();
    void setFocusAtEndOfTextField();
    // Asks the inner field, since the controller itself is not the widget that takes the typing.
    bool inFocus() const { return m_tokenField->hasFocus(); }
    void displayOnlyText();

    // QVTokenFieldDelegate
    void textDidChange() override;
    void textHasFocus(bool focus) override;
    // QVTokenFieldMenuActions
    bool canCopySelection() override { return m_tokenField->canCopySelection(); }
    bool canCut() override { return m_tokenField->canCut(); }
    bool canPaste() override { return m_tokenField->canPaste(); }
    void rightClickPersonalizationItemSelected(const QString& tag) override;
    void rightClickItemSelected(const QString& title) override;
    // ScrollButtonDelegate: the key is the tag's place in listTokens.
    void selectedItem(ScrollButton* button) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void insertTagAt(int index);

    // The child widgets are owned by their Qt parents; QPointer turns null if one is destroyed.
    QPointer<QVTokenFieldBackgroundView> m_backgroundView;
    QPointer<QVTokenFieldBorderedView> m_borderedView;
    QPointer<QVTokenField> m_tokenField;
    QPointer<ScrollButton> m_tokenScrollButton;
    QPointer<TextField> m_messageTextField;
    QPointer<ProgressBarView> m_progressBarView;
    QPointer<QVLockTokenFieldView> m_lockScreen;
    // Belongs to someone else and may vanish first, hence the null test before each copy.
    QPointer<QVTokenFieldView> m_copieTokenFieldView;
    // A plain pointer, not owned: it must outlive the controller or be reset to null.
    QVTokenFieldViewControllerDelegate* m_delegate = nullptr;
    // Order matters, since a position in this list is the key of the tag's line in the button
    // menu.
    QStringList m_listTokens;
    QStringList m_listItemRightClickMenu;
    bool m_isProgressBar = false;
    bool m_autoInitRightClickMenu = false;
    bool m_recopyTokenField = false;
    // Written by saveCursorPosition and setFocusAtEndOfTextField, not by ordinary cursor moves, so
    // it can lag behind the field.
    int m_cursorPosition = 0;
    float m_progressValue = 0;
};
