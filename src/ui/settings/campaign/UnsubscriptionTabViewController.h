#pragma once

#include "UnsubscriptionDefaultsForm.h"

#include "ui/kit/ActivatedButton.h"
#include "ui/kit/DecorativeViews.h"
#include "ui/kit/HelpButtonView.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Screen.h"
#include "ui/widgets/QVTokenFieldView.h"
#include "ui/widgets/ScrollButton.h"

#include <QPointer>

#include <memory>

struct AccountContext;
class ChoicePopinController;

// The campaign tab's unsubscription page: the account's default unsubscribe link, the
// service's page (a look, the administrator's address, an optional confirmation step)
// or the user's own page. Each showing reads the stored default; leaving the page stores
// the chosen option when it is valid. An option that is not valid shows its error and is
// not stored (the next showing keeps what was typed), leaving the rest of the window
// usable; an empty administrator address is also pointed out by two warning bubbles.
// Main thread only.
class UnsubscriptionTabViewController : public Screen,
                                        public QVTokenFieldViewDelegate,
                                        public HelpButtonViewDelegate,
                                        public ScrollButtonDelegate
{
    Q_OBJECT

public:
    UnsubscriptionTabViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~UnsubscriptionTabViewController() override;

    void viewDidAppear() override;
    void viewWillDisappear() override;
    QString title() const override;

    const UnsubscriptionDefaultsForm& form() const { return m_form; }
    ActivatedButton* modelType() const { return m_modelType; }
    ActivatedButton* websiteType() const { return m_websiteType; }
    QWidget* modelTypeView() const { return m_modelTypeView; }
    QWidget* websiteTypeView() const { return m_websiteTypeView; }
    ScrollButton* templateScrollButton() const { return m_templateScrollButton; }
    TarvonelTextfield* adminEmailField() const { return m_adminEmailField; }
    ActivatedButton* withConfirmationButton() const { return m_withConfirmation; }
    QVTokenFieldView* webLink() const { return m_webLink; }
    HelpView* warningHelpView() const { return m_warningHelpView; }
    HelpView* otherChoiceHelpView() const { return m_otherChoiceHelpView; }
    HelpView* helpView() const { return m_helpView; }
    // The two bubbles that point out an empty administrator address.
    bool areWarningsShown() const { return m_warningsShown; }

    // The radio choice between the two options.
    void chooseOption(UnsubscriptionDefaultsForm::Option option);

    // QVTokenFieldViewDelegate
    void textDidChange(QVTokenFieldView* view) override;
    void textHasFocus(QVTokenFieldView*, bool) override {}
    // HelpButtonViewDelegate
    void actionHelpFormat(HelpButtonView* sender) override;
    // ScrollButtonDelegate
    void selectedItem(ScrollButton* button) override;

protected:
    QWidget* loadView() override;

private:
    void showOption();
    void validTemplateChoice();
    bool isWebsiteValid() const;
    void closeWarnings();

    std::shared_ptr<const AccountContext> m_context;
    UnsubscriptionDefaultsForm m_form;
    // The last leaving stored nothing: the next showing keeps what was typed.
    bool m_keptTyped = false;
    QPointer<ActivatedButton> m_modelType;
    QPointer<ActivatedButton> m_websiteType;
    QPointer<ArrowUp> m_arrow;
    QPointer<QWidget> m_separator;
    QPointer<QWidget> m_modelTypeView;
    QPointer<QWidget> m_websiteTypeView;
    QPointer<ScrollButton> m_templateScrollButton;
    QPointer<TarvonelTextfield> m_adminEmailField;
    QPointer<HelpButtonView> m_adminEmailInfo;
    QPointer<ActivatedButton> m_withConfirmation;
    QPointer<QVTokenFieldView> m_webLink;
    QPointer<QWidget> m_adminWarningPosition;
    QPointer<QWidget> m_websitePosition;
    QPointer<HelpView> m_helpView;
    QPointer<HelpView> m_warningHelpView;
    QPointer<HelpView> m_otherChoiceHelpView;
    bool m_warningsShown = false;
    std::shared_ptr<ChoicePopinController> m_saveFailedPopin;
};
