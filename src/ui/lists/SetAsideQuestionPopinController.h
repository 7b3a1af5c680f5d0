#pragma once

#include "ui/screen/popins/PopinContentController.h"

#include <functional>

class QLabel;
class QPushButton;

// Asked before a list is left while its analysis has set contacts aside: the save keeps
// the list's included contacts only, so the person chooses to keep the contacts set aside
// in the list, to leave them out, or to go back and review them. The message gives the
// numbers by reason, and says so when leaving them out would leave the list empty. Each
// way of leaving the popin (a button or the head's close box, which reviews) answers once.
class SetAsideQuestionPopinController : public PopinContentController
{
    Q_OBJECT

public:
    struct Counts
    {
        qsizetype duplicates = 0;
        qsizetype syntax = 0;
        qsizetype domains = 0;
        qsizetype other = 0; // set aside by hand
        qsizetype included = 0; // the contacts the list keeps without them
        qsizetype total() const { return duplicates + syntax + domains + other; }
    };
    enum class Answer
    {
        Review,
        LeaveOut,
        Keep
    };

    SetAsideQuestionPopinController(const Counts& counts, std::function<void(Answer)> answered);
    ~SetAsideQuestionPopinController() override;

    // The message, as shown.
    static QString messageFor(const Counts& counts);

    QLabel* message() const { return m_message; }
    QPushButton* reviewButton() const { return m_reviewButton; }
    QPushButton* leaveOutButton() const { return m_leaveOutButton; }
    QPushButton* keepButton() const { return m_keepButton; }

    void answer(Answer chosen);
    void didClose() override;

protected:
    QWidget* loadView() override;

private:
    Counts m_counts;
    std::function<void(Answer)> m_answered;
    bool m_hasAnswered = false;
    QLabel* m_message = nullptr;
    QPushButton* m_reviewButton = nullptr;
    QPushButton* m_leaveOutButton = nullptr;
    QPushButton* m_keepButton = nullptr;
};
