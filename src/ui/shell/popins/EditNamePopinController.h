#pragma once

#include "PopinContentController.h"
#include "WeakDelegate.h"

#include <QStringList>

class EditNamePopinController;
class QLabel;
class QLineEdit;
class QPushButton;

// Answers of the one-field name popin, each with the popin.
class EditNamePopinDelegate
{
public:
    virtual ~EditNamePopinDelegate() = default;
    virtual void choseYes(EditNamePopinController* popin) = 0;
    virtual void choseNo(EditNamePopinController*) {}
};

// The one-field name popin: a caption, the name, OK and cancel. OK stays disabled while
// the name is empty or equal, without regard to case, to a forbidden name.
class EditNamePopinController : public PopinContentController
{
    Q_OBJECT

public:
    EditNamePopinController(const QString& title, const QString& value);
    ~EditNamePopinController() override;

    void setCaption(const QString& caption);
    void setYes(const QString& yes);
    void setNo(const QString& no);
    // Kept lower-cased.
    void setForbiddenNames(const QStringList& names);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setEditNameDelegate(WeakDelegate<EditNamePopinDelegate> delegate) { m_delegate = std::move(delegate); }

    QString value() const;
    void setValue(const QString& value);
    bool isYesEnabled() const;
    void actionYes();
    void actionNo();

protected:
    QWidget* loadView() override;

private:
    void updateYes();

    QString m_value;
    QString m_caption;
    QString m_yes;
    QString m_no;
    QStringList m_forbiddenNames;
    int m_tag = 0;
    WeakDelegate<EditNamePopinDelegate> m_delegate;
    QLabel* m_captionLabel = nullptr;
    QLineEdit* m_field = nullptr;
    QPushButton* m_yesButton = nullptr;
    QPushButton* m_noButton = nullptr;
};
