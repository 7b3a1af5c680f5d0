#pragma once

#include "ui/screen/popins/PopinContentController.h"

#include <QString>

#include <any>
#include <functional>

class QLabel;
class QPushButton;

// Asked before contacts are imported into a target that holds some already: replace
// what is there, complete it, or cancel. The popin only reports the choice, with the
// payload its caller attached; each way of leaving it (a button or the head's close
// box) reports exactly one answer.
class ChoiceAddMoreContactPopinController : public PopinContentController
{
    Q_OBJECT

public:
    // The targets: 0 a blacklist or the bounce list, 1 a campaign's recipients, 2 a
    // list's contacts.
    enum Kind
    {
        Blacklist = 0,
        Recipients = 1,
        ListContacts = 2
    };
    using Answer = std::function<void(ChoiceAddMoreContactPopinController* popin)>;
    struct Answers
    {
        Answer cancel;
        Answer replace;
        Answer complete;
    };

    ChoiceAddMoreContactPopinController(int kind, Answers answers);
    ~ChoiceAddMoreContactPopinController() override;

    QString contentString() const { return m_contentString; }
    const std::any& obj() const { return m_obj; }
    void setObj(std::any payload) { m_obj = std::move(payload); }

    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* replaceButton() const { return m_replaceButton; }
    QPushButton* completeButton() const { return m_completeButton; }

    void actionCancel();
    void actionReplace();
    void actionComplete();
    void didClose() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void answer(const Answer& chosen);
    void configButtons();

    QString m_contentString;
    Answers m_answers;
    std::any m_obj;
    bool m_answered = false;
    QLabel* m_contentTextField = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_replaceButton = nullptr;
    QPushButton* m_completeButton = nullptr;
};
