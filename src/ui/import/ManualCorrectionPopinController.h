#pragma once

#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/WeakDelegate.h"

#include <QString>
#include <QVariant>

class AttributedTextView;
class Button;
class QCheckBox;

// The question a grid puts after the user typed a new address over an old one: keep the
// change as a correction for later imports, include the contact or recipient again
// (offered only in an exclusion grid) and do not ask again. The popin stores nothing: it
// hands the three choices to its delegate. Both twins below share it; they differ in
// their texts and in what they tell their delegate.
class ManualCorrectionPopinController : public PopinContentController
{
    Q_OBJECT

public:
    static constexpr int ViewWidth = 460;
    // With the include box; without it the popin is 34 points shorter.
    static constexpr int IncludeModeHeight = 210;
    static constexpr int ShortenedWithoutInclude = 34;
    // The message's own height; a longer message makes the popin taller.
    static constexpr int MessageHeight = 44;

    bool includeMode() const { return m_includeMode; }
    const QString& sourceEmail() const { return m_sourceEmail; }
    const QString& destinationEmail() const { return m_destinationEmail; }
    // The object the change is about, handed back untouched.
    QVariant obj() const { return m_obj; }
    void setObj(const QVariant& obj) { m_obj = obj; }

    AttributedTextView* content() const { return m_content; }
    QCheckBox* saveCorrectionButton() const { return m_saveCorrectionButton; }
    QCheckBox* includeButton() const { return m_includeButton; }
    QCheckBox* dontAskAgain() const { return m_dontAskAgain; }
    Button* cancelButton() const { return m_cancelButton; }
    Button* confirmButton() const { return m_confirmButton; }

    void actionConfirm();
    void actionCancel();
    void didClose() override;

protected:
    struct Texts
    {
        const char* title;
        const char* begin;
        const char* between;
        const char* end;
        const char* include;
    };
    ManualCorrectionPopinController(const Texts& texts, bool includeMode, QString sourceEmail,
                                    QString destinationEmail);

    virtual void confirmed(bool saveCorrection, bool include, bool doNotAskAgain) = 0;
    virtual void cancelled() = 0;

    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    Texts m_texts;
    bool m_includeMode;
    QString m_sourceEmail;
    QString m_destinationEmail;
    QVariant m_obj;
    QWidget* m_view = nullptr;
    AttributedTextView* m_content = nullptr;
    QCheckBox* m_saveCorrectionButton = nullptr;
    QCheckBox* m_includeButton = nullptr;
    QCheckBox* m_dontAskAgain = nullptr;
    Button* m_cancelButton = nullptr;
    Button* m_confirmButton = nullptr;
};

// What the contacts grid of a list does with the answer.
class ManualCorrectionEmailContactPopinControllerDelegate
{
public:
    virtual ~ManualCorrectionEmailContactPopinControllerDelegate() = default;
    virtual void didOkManualEmailCorrection(bool saveCorrection, bool includeEmail, bool doNotAskAgain,
                                            const QString& destinationEmail, const QVariant& object) = 0;
    virtual void didCancelManualEmailCorrection() = 0;
};

// For an address changed in the contacts grid of a list.
class ManualCorrectionEmailContactPopinController : public ManualCorrectionPopinController
{
    Q_OBJECT

public:
    ManualCorrectionEmailContactPopinController(bool includeMode, const QString& sourceEmail,
                                                const QString& destinationEmail);
    void setDelegate(WeakDelegate<ManualCorrectionEmailContactPopinControllerDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }

protected:
    void confirmed(bool saveCorrection, bool include, bool doNotAskAgain) override;
    void cancelled() override;

private:
    WeakDelegate<ManualCorrectionEmailContactPopinControllerDelegate> m_delegate;
};

// What the recipients grid of a campaign does with the answer.
class ManualCorrectionExcludeRecipientsPopinControllerDelegate
{
public:
    virtual ~ManualCorrectionExcludeRecipientsPopinControllerDelegate() = default;
    virtual void didOkManualEmailCorrection(bool saveCorrection, bool includeEmail, bool doNotAskAgain,
                                            const QString& destinationEmail, const QVariant& object) = 0;
    virtual void cancelManualCorrection() = 0;
    // Whether includeSelection is answered.
    virtual bool respondsToIncludeSelection() const { return false; }
    virtual void includeSelection() {}
};

// For an address changed in the recipients grid of a campaign.
class ManualCorrectionExcludeRecipientsPopinController : public ManualCorrectionPopinController
{
    Q_OBJECT

public:
    ManualCorrectionExcludeRecipientsPopinController(bool includeMode, const QString& sourceEmail,
                                                     const QString& destinationEmail);
    void setDelegate(WeakDelegate<ManualCorrectionExcludeRecipientsPopinControllerDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }

protected:
    void confirmed(bool saveCorrection, bool include, bool doNotAskAgain) override;
    void cancelled() override;

private:
    WeakDelegate<ManualCorrectionExcludeRecipientsPopinControllerDelegate> m_delegate;
};
