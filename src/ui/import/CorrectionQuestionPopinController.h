#pragma once

#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/WeakDelegate.h"

class AttributedTextView;
class Button;
class QCheckBox;

// What a screen does with the answer to the offer of correcting addresses.
class CorrectionQuestionPopinDelegate
{
public:
    virtual ~CorrectionQuestionPopinDelegate() = default;
    // Accepted: the screen opens the automatic correction over its excluded addresses.
    virtual void didOkCorrection() = 0;
    virtual void didCancelCorrection() = 0;
    // The do-not-ask box was ticked: the screen stops offering by itself.
    virtual void dontAskAgainForCorrection() = 0;
};
using CorrectListPopinControllerDelegate = CorrectionQuestionPopinDelegate;
using CorrectExcludeRecipientsPopinControllerDelegate = CorrectionQuestionPopinDelegate;

// The question whether to correct excluded addresses automatically. Offered by the
// screen itself it shows a do-not-ask-again box; asked for by the user it does not, and
// its cancel button then reads as a plain cancel. OK with the box shown and ticked tells
// dontAskAgainForCorrection first, then didOkCorrection; cancel and the head's close
// button tell didCancelCorrection only.
class CorrectionQuestionPopinController : public PopinContentController
{
    Q_OBJECT

public:
    static constexpr int ViewWidth = 440;
    static constexpr int ViewHeight = 150;

    void setDelegate(WeakDelegate<CorrectionQuestionPopinDelegate> delegate) { m_delegate = std::move(delegate); }
    bool showDoNotAskAgain() const { return m_showDoNotAskAgain; }
    // Set before the popin is shown.
    void setShowDoNotAskAgain(bool show) { m_showDoNotAskAgain = show; }

    AttributedTextView* message() const { return m_message; }
    QCheckBox* dontAskAgain() const { return m_dontAskAgain; }
    Button* cancelButton() const { return m_cancelButton; }
    Button* okButton() const { return m_okButton; }

    void actionOk();
    void actionCancel();
    void didClose() override;

protected:
    struct Texts
    {
        const char* title;
        const char* message;
        // The cancel title when the box is hidden.
        const char* plainCancel;
    };
    explicit CorrectionQuestionPopinController(const Texts& texts);

    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    Texts m_texts;
    WeakDelegate<CorrectionQuestionPopinDelegate> m_delegate;
    bool m_showDoNotAskAgain = false;
    AttributedTextView* m_message = nullptr;
    QCheckBox* m_dontAskAgain = nullptr;
    Button* m_cancelButton = nullptr;
    Button* m_okButton = nullptr;
};

// Asked on the contacts screen of a list.
class CorrectListPopinController : public CorrectionQuestionPopinController
{
    Q_OBJECT

public:
    CorrectListPopinController();
};

// Offered when a campaign's excluded recipients are shown.
class CorrectExcludeRecipientsPopinController : public CorrectionQuestionPopinController
{
    Q_OBJECT

public:
    CorrectExcludeRecipientsPopinController();
};
