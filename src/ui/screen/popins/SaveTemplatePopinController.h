#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/WeakDelegate.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QWidget;
class SaveTemplatePopinController;

class SaveTemplatePopinDelegate
{
public:
    virtual ~SaveTemplatePopinDelegate() = default;
    // Save: the delegate reads value, tag and alreadyExist; the popin closes next.
    virtual void choseYes(SaveTemplatePopinController* popin) = 0;
    virtual void choseNo(SaveTemplatePopinController* popin) { (void)popin; }
};

// The popin that asks for the name under which a template is saved. Two rules: the name
// is not empty, and it is none of the caller's forbidden names (the account's
// templates, compared without regard to letter case). With the exists error on, a
// forbidden name keeps Save disabled with its message; off, it is accepted and flagged
// (alreadyExist), so that the caller may ask whether to replace that template. The popin
// writes nothing: it answers through its delegate or its two callbacks.
class SaveTemplatePopinController : public PopinContentController
{
    Q_OBJECT

public:
    using Delegate = WeakDelegate<SaveTemplatePopinDelegate>;
    using Answer = std::function<void(SaveTemplatePopinController* popin)>;

    SaveTemplatePopinController(const QStringList& forbiddenNames, bool enableExistError, qint64 tag, Delegate delegate,
                                Answer save, Answer cancel);

    // Shown over the view (the main window's content without one), answering a delegate.
    static std::shared_ptr<SaveTemplatePopinController> displayWithForbiddenNames(const QStringList& names,
                                                                                  bool enableExistError, qint64 tag,
                                                                                  Delegate delegate,
                                                                                  QWidget* onView = nullptr);
    // Shown over the main window's content, answering the callbacks (tag -1).
    static std::shared_ptr<SaveTemplatePopinController> displayWithForbiddenNames(const QStringList& names,
                                                                                  bool enableExistError, Answer save,
                                                                                  Answer cancel);

    // Keeps the names lowercased; an empty list forbids nothing.
    void setForbiddenNames(const QStringList& names);
    // The name as typed, not trimmed.
    QString value() const;
    bool isError() const;
    bool enableExistError() const { return m_enableExistError; }
    bool alreadyExist() const { return m_alreadyExist; }
    qint64 tag() const { return m_tag; }

    TarvonelTextfield* inputText() const { return m_inputText; }
    TarvonelTextfield* subInputText() const { return m_subInputText; }
    PointingHandCursorButton* saveButton() const { return m_saveButton; }
    PointingHandCursorButton* cancelButton() const { return m_cancelButton; }

    void viewWillAppear() override;

public slots:
    void actionSave();
    void actionCancel();
    // The check after each change of the name.
    void controlTextDidChange();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void showError(const QString& key);
    void clearError();

    QStringList m_forbiddenNames;
    bool m_enableExistError = false;
    bool m_alreadyExist = false;
    qint64 m_tag = -1;
    Delegate m_delegate;
    Answer m_save;
    Answer m_cancel;

    QPointer<QLabel> m_captionLabel;
    QPointer<TarvonelTextfield> m_inputText;
    QPointer<TarvonelTextfield> m_subInputText;
    QPointer<PointingHandCursorButton> m_saveButton;
    QPointer<PointingHandCursorButton> m_cancelButton;
};
