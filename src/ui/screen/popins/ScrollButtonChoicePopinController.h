#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/WeakDelegate.h"
#include "ui/widgets/ScrollButton.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class ScrollButtonChoicePopinController;

// Answers of the list popin; the delegate reads selectedKey.
class ScrollButtonChoicePopinControllerDelegate
{
public:
    virtual ~ScrollButtonChoicePopinControllerDelegate() = default;
    virtual void choiceOk(ScrollButtonChoicePopinController* popin) = 0;
    virtual void choiceCancel(ScrollButtonChoicePopinController* popin) = 0;
};

// A caption, a drop-down list of titles and two buttons, ok and cancel: the user picks
// one entry of a keyed list (the first is selected when it opens). The caller sets the
// delegate and shows the popin with PopinManager::display. The delegate is held
// weakly; the head's close button reports nothing.
class ScrollButtonChoicePopinController : public PopinContentController
{
    Q_OBJECT

public:
    using Delegate = WeakDelegate<ScrollButtonChoicePopinControllerDelegate>;

    // The yes label goes to the ok button, the no label to the cancel button. Keys
    // without a title are left out of the list.
    ScrollButtonChoicePopinController(const QString& title, const QString& caption, const QString& yesLabel,
                                      const QString& noLabel, const QHash<QString, QString>& scrollTitles,
                                      const QStringList& orderKeys);
    ~ScrollButtonChoicePopinController() override;

    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    // The key of the entry selected in the list; empty when the list is empty.
    QString selectedKey() const;

    QString caption() const { return m_caption; }
    QHash<QString, QString> titles() const { return m_titles; }
    QStringList orderedKeys() const { return m_orderedKeys; }

    AttributedTextView* captionTextField() const { return m_captionTextField; }
    ScrollButton* scrollButton() const { return m_scrollButton; }
    PointingHandCursorButton* okButton() const { return m_okButton; }
    PointingHandCursorButton* cancelButton() const { return m_cancelButton; }

public slots:
    void ActionOk();
    void ActionCancel();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    QString m_caption;
    QString m_ok;
    QString m_cancel;
    QHash<QString, QString> m_titles;
    QStringList m_orderedKeys;
    Delegate m_delegate;

    QPointer<AttributedTextView> m_captionTextField;
    QPointer<ScrollButton> m_scrollButton;
    QPointer<PointingHandCursorButton> m_okButton;
    QPointer<PointingHandCursorButton> m_cancelButton;
    QPointer<PopinButtonStrip> m_bottomView;
};
