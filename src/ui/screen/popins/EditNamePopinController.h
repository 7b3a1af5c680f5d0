#pragma once

#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/WeakDelegate.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class EditNamePopinController;

class QLabel;

class QWidget;

class EditNamePopinDelegate
{
public:
    virtual ~EditNamePopinDelegate() = default;
    // OK: the delegate reads value, tag and object.
    virtual void choseYes(EditNamePopinController* popin) = 0;
    // Cancel, before the popin closes.
    virtual void choseNo(EditNamePopinController* popin) = 0;
};

// The one-field popin that asks for a name: a caption, a field holding an initial
// value, OK and Cancel. OK stays disabled until an edit leaves a valid name: not blank
// (a name of spaces counts as empty) and, without regard to case, none of the forbidden
// names. A refused name shows its reason beside the field (the error display on). With
// progress on, OK keeps the popin open with the spinner until the delegate closes it,
// or says with showFailure that it failed: the popin then stays, with the name typed,
// for another try. Loading the layout turns enableError on and enableMandatoryText off:
// callers set them after showing the popin.
class EditNamePopinController : public PopinContentController
{
    Q_OBJECT

public:
    using Delegate = WeakDelegate<EditNamePopinDelegate>;

    explicit EditNamePopinController(const QString& title, const QString& value = QString());
    EditNamePopinController(const QString& title, const QString& caption, const QString& yes, const QString& no,
                            const QString& value, int tag, Delegate delegate, bool error);

    static std::shared_ptr<EditNamePopinController> displayWithTitle(const QString& title, const QString& caption,
                                                                     const QString& yes, const QString& no,
                                                                     const QString& value, int tag, Delegate delegate,
                                                                     bool error, QWidget* onView = nullptr);

    void setForbiddenNames(const QStringList& names);
    QStringList forbiddenNames() const { return m_forbiddenNames; }

    // What the field holds now (not the initial value).
    QString value() const;
    // The typed name without its surrounding blanks: what the caller should store.
    QString trimmedValue() const { return value().trimmed(); }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    QString yes() const { return m_yes; }
    void setYes(const QString& yes) { m_yes = yes; }
    QString no() const { return m_no; }
    void setNo(const QString& no) { m_no = no; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QVariant object() const { return m_object; }
    void setObject(const QVariant& object) { m_object = object; }
    bool progress() const { return m_progress; }
    void setProgress(bool progress) { m_progress = progress; }
    bool enableMandatoryText() const { return m_enableMandatoryText; }
    void setEnableMandatoryText(bool enable) { m_enableMandatoryText = enable; }
    bool enableError() const { return m_enableError; }
    void setEnableError(bool enable) { m_enableError = enable; }
    void setEditNameDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    QLabel* captionTextField() const { return m_captionTextField; }
    TarvonelTextfield* editionTextField() const { return m_editionTextField; }
    TarvonelTextfield* subEditionTextField() const { return m_subEditionTextField; }
    PointingHandCursorButton* orangeButton() const { return m_orangeButton; }
    PointingHandCursorButton* greyButton() const { return m_greyButton; }

    void viewDidAppear() override;

    // With progress on: what was asked failed. The spinner stops, the message shows
    // under the field, which keeps its name, and OK is usable again.
    void showFailure(const QString& message);
    FailureMessageLabel* failure() const { return m_failure; }

public slots:
    void ok();
    void cancel();
    // Validation after each edit.
    void controlTextDidChange();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    bool isForbidden(const QString& text) const;
    void enterErrorState(const QString& reason);
    void leaveErrorState();

    QStringList m_forbiddenNames;
    QString m_value;
    QString m_caption;
    QString m_yes;
    QString m_no;
    int m_tag = -1;
    QVariant m_object;
    bool m_progress = false;
    bool m_enableMandatoryText = false;
    bool m_enableError = false;
    Delegate m_delegate;

    QPointer<QLabel> m_captionTextField;
    QPointer<TarvonelTextfield> m_editionTextField;
    QPointer<TarvonelTextfield> m_subEditionTextField;
    QPointer<PointingHandCursorButton> m_orangeButton;
    QPointer<PointingHandCursorButton> m_greyButton;
    QPointer<FailureMessageLabel> m_failure;
    QPointer<QWidget> m_line;
    QPointer<QWidget> m_strip;
};
