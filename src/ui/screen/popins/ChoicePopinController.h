#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/WeakDelegate.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ChoicePopinController;
class QWidget;

// Answers of a yes/no popin. The popin tells which question was answered through its
// tag and object.
class ChoicePopinDelegate
{
public:
    virtual ~ChoicePopinDelegate() = default;
    virtual void choseYes(ChoicePopinController* popin) = 0;
    virtual void choseNo(ChoicePopinController*) {}
    // The user closed the popin with the head's close button.
    virtual void choseClose(ChoicePopinController*) {}
};

// The confirmation popin: a caption and up to two buttons, yes and no (a null label
// hides its button). It answers through a delegate, held weakly, or through blocks;
// the block forms report tag -1. With progress on, yes leaves the popin open with the
// head's spinner turning until the caller closes it. With lockButtonsAfterSelection on,
// the first answer disables both buttons and the head's close button.
class ChoicePopinController : public PopinContentController
{
    Q_OBJECT

public:
    using Block = std::function<void(ChoicePopinController*)>;
    using Delegate = WeakDelegate<ChoicePopinDelegate>;

    ChoicePopinController(const QString& title, const QString& caption, const QString& yesLabel, const QString& noLabel,
                          int tag, Delegate delegate, const QVariant& object, bool progress, Block yesBlock = {},
                          Block noBlock = {}, Block cancelBlock = {});
    ~ChoicePopinController() override;

    // The delegate forms, over the given view (none: the main window's content view).
    static std::shared_ptr<ChoicePopinController> displayWithTitle(const QString& title, const QString& caption,
                                                                   const QString& yesLabel, const QString& noLabel,
                                                                   int tag, Delegate delegate,
                                                                   const QVariant& object = {}, bool progress = false,
                                                                   QWidget* onView = nullptr);
    // The block forms: tag -1, no delegate.
    static std::shared_ptr<ChoicePopinController> displayWithTitle(const QString& title, const QString& caption,
                                                                   const QString& yesLabel, const QString& noLabel,
                                                                   const QVariant& object, Block yes, Block no,
                                                                   Block cancel);
    static std::shared_ptr<ChoicePopinController> displayWithTitle(const QString& title, const QString& caption,
                                                                   const QString& yesLabel, const QString& noLabel,
                                                                   const QVariant& object, bool progress,
                                                                   QWidget* onView, Block yes, Block no, Block cancel,
                                                                   bool lockButtonAfterSelection = false);

    QString caption() const { return m_caption; }
    QString yes() const { return m_yes; }
    QString no() const { return m_no; }
    int tag() const { return m_tag; }
    QVariant object() const { return m_object; }
    bool progress() const { return m_progress; }
    bool lockButtonsAfterSelection() const { return m_lockButtonsAfterSelection; }
    void setLockButtonsAfterSelection(bool lock) { m_lockButtonsAfterSelection = lock; }
    // The drawn width of the caption, in whole points.
    int captionWidth() const { return m_captionWidth; }

    AttributedTextView* captionTextView() const { return m_captionTextView; }
    PointingHandCursorButton* okButt() const { return m_okButt; }
    PointingHandCursorButton* cancelButt() const { return m_cancelButt; }
    PopinButtonStrip* bottomView() const { return m_bottomView; }

    // Also enables or disables both buttons.
    void setCloseable(bool closeable) override;
    // The head's close button: choseClose, then the cancel block.
    void didClose() override;

public slots:
    void ok();
    void cancel();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void lockAfterSelection();
    void layOut();

    QString m_caption;
    QString m_yes;
    QString m_no;
    int m_tag = -1;
    QVariant m_object;
    bool m_progress = false;
    bool m_lockButtonsAfterSelection = false;
    Delegate m_delegate;
    Block m_yesBlock;
    Block m_noBlock;
    Block m_cancelBlock;
    int m_captionWidth = 0;

    QPointer<AttributedTextView> m_captionTextView;
    QPointer<PointingHandCursorButton> m_okButt;
    QPointer<PointingHandCursorButton> m_cancelButt;
    QPointer<PopinButtonStrip> m_bottomView;
};
