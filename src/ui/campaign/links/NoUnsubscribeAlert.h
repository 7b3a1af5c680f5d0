#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

#include <functional>

// The popin shown when the user leaves the message pages of a campaign whose message
// holds no unsubscribe link: it asks for one, or for the user's word that this message
// goes without. The caller decides what the answers mean: confirm runs when the user
// ticked the choice and confirmed, cancel otherwise. Two heights: 250 points, and 420
// with the warning and its policy link once the choice is ticked.
class NoUnsubscribeAlert : public PopinContentController
{
    Q_OBJECT

public:
    static constexpr int kWidth = 520;
    static constexpr int kShortHeight = 250;
    static constexpr int kTallHeight = 420;

    NoUnsubscribeAlert(std::function<void()> confirm, std::function<void()> cancel);

    QCheckBox* choice() const { return m_choice; }
    QLabel* warning() const { return m_warning; }
    PointingHandCursorButton* closeButton() const { return m_closeButt; }
    PointingHandCursorButton* cancelButton() const { return m_cancelButt; }

public slots:
    // The choice ticked or unticked: the layout follows.
    void stateChanged();
    // The main button: confirms when the choice is ticked, cancels otherwise.
    void okButt();
    void cancelButt();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void setCorrectPanel();

    std::function<void()> m_confirmBlock;
    std::function<void()> m_cancelBlock;
    QPointer<QLabel> m_disclaimer;
    QPointer<QCheckBox> m_choice;
    QPointer<QLabel> m_warning;
    QPointer<QWidget> m_strip;
    QPointer<PointingHandCursorButton> m_closeButt;
    QPointer<PointingHandCursorButton> m_cancelButt;
};
