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

class ThreeChoicesPopinController;
class QWidget;

// Answers of a three-way popin (save, do not save, stay).
class ThreeChoicesPopinControllerDelegate
{
public:
    virtual ~ThreeChoicesPopinControllerDelegate() = default;
    virtual void choseYes(ThreeChoicesPopinController* popin) = 0;
    virtual void choseNo(ThreeChoicesPopinController*) {}
    virtual void choseCancel(ThreeChoicesPopinController*) {}
    // The user closed the popin with the head's close button.
    virtual void choseClose(ThreeChoicesPopinController*) {}
};

// A caption and up to three buttons, yes, no and cancel, from right to left (a null
// label hides its button). It answers through a delegate, held weakly, or through
// blocks; the block forms report tag -1. With progress on, yes leaves the popin open
// with the head's spinner turning until the caller closes it.
class ThreeChoicesPopinController : public PopinContentController
{
    Q_OBJECT

public:
    using Block = std::function<void(ThreeChoicesPopinController*)>;
    using Delegate = WeakDelegate<ThreeChoicesPopinControllerDelegate>;

    ThreeChoicesPopinController(const QString& title, const QString& caption, const QString& yesLabel,
                                const QString& noLabel, const QString& cancelLabel, int tag, Delegate delegate,
                                const QVariant& object, bool progress, Block yesBlock = {}, Block noBlock = {},
                                Block cancelBlock = {});
    ~ThreeChoicesPopinController() override;

    // The delegate forms, over the given view (none: the main window's content view).
    static std::shared_ptr<ThreeChoicesPopinController> displayWithTitle(
        const QString& title, const QString& caption, const QString& yesLabel, const QString& noLabel,
        const QString& cancelLabel, int tag, Delegate delegate, const QVariant& object = {}, bool progress = false,
        QWidget* onView = nullptr);
    // The block forms: tag -1, no delegate.
    static std::shared_ptr<ThreeChoicesPopinController> displayWithTitle(
        const QString& title, const QString& caption, const QString& yesLabel, const QString& noLabel,
        const QString& cancelLabel, const QVariant& object, Block yes, Block no, Block cancel);
    static std::shared_ptr<ThreeChoicesPopinController> displayWithTitle(
        const QString& title, const QString& caption, const QString& yesLabel, const QString& noLabel,
        const QString& cancelLabel, const QVariant& object, bool progress, QWidget* onView, Block yes, Block no,
        Block cancel);

    QString caption() const { return m_caption; }
    QString yes() const { return m_yes; }
    QString no() const { return m_no; }
    QString cancelLabel() const { return m_cancel; }
    int tag() const { return m_tag; }
    QVariant object() const { return m_object; }
    bool progress() const { return m_progress; }
    int captionWidth() const { return m_captionWidth; }

    AttributedTextView* captionTextView() const { return m_captionTextView; }
    PointingHandCursorButton* okButt() const { return m_okButt; }
    PointingHandCursorButton* noButt() const { return m_noButt; }
    PointingHandCursorButton* cancelButt() const { return m_cancelButt; }
    PopinButtonStrip* bottomView() const { return m_bottomView; }

    // Also enables or disables the three buttons.
    void setCloseable(bool closeable) override;
    // The head's close button: choseClose, then the cancel block.
    void didClose() override;

public slots:
    void ActionOk();
    void ActionNo();
    void ActionCancel();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void layOut();

    QString m_caption;
    QString m_yes;
    QString m_no;
    QString m_cancel;
    int m_tag = -1;
    QVariant m_object;
    bool m_progress = false;
    Delegate m_delegate;
    Block m_yesBlock;
    Block m_noBlock;
    Block m_cancelBlock;
    int m_captionWidth = 0;

    QPointer<AttributedTextView> m_captionTextView;
    QPointer<PointingHandCursorButton> m_okButt;
    QPointer<PointingHandCursorButton> m_noButt;
    QPointer<PointingHandCursorButton> m_cancelButt;
    QPointer<PopinButtonStrip> m_bottomView;
};
