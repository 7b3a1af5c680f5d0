#pragma once

#include "AnalyticsDefaultsForm.h"

#include "ui/kit/ActivatedButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Screen.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QPointer>

#include <memory>

struct AccountContext;
class ChoicePopinController;

// The campaign tab's extensions page, offered while the analytics extension is on: the
// account's default analytics tagging of new campaigns (used by default, or asked each
// time) and the default source, medium and campaign name of the tags. Each showing
// reads them again; leaving the page writes them when something changed. Main thread
// only.
class CampaignExtensionsTabViewController : public Screen, public QVTokenFieldViewDelegate
{
    Q_OBJECT

public:
    CampaignExtensionsTabViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~CampaignExtensionsTabViewController() override;

    void viewDidAppear() override;
    void viewWillDisappear() override;
    QString title() const override;

    const AnalyticsDefaultsForm& form() const { return m_form; }
    ActivatedButton* defaultSettings() const { return m_defaultSettings; }
    ActivatedButton* alwaysAsk() const { return m_alwaysAsk; }
    TarvonelTextfield* sourceField() const { return m_sourceField; }
    TarvonelTextfield* supportField() const { return m_supportField; }
    QVTokenFieldView* nameTokenFieldView() const { return m_nameField; }

    // The radio choice.
    void chooseUseByDefault(bool use);

    // QVTokenFieldViewDelegate
    void textDidChange(QVTokenFieldView* view) override;
    void textHasFocus(QVTokenFieldView*, bool) override {}

protected:
    QWidget* loadView() override;

private:
    void configureFields();

    std::shared_ptr<const AccountContext> m_context;
    AnalyticsDefaultsForm m_form;
    QPointer<ActivatedButton> m_defaultSettings;
    QPointer<ActivatedButton> m_alwaysAsk;
    QPointer<StyledLabel> m_sourceTitle;
    QPointer<StyledLabel> m_supportTitle;
    QPointer<StyledLabel> m_nameTitle;
    QPointer<TarvonelTextfield> m_sourceField;
    QPointer<TarvonelTextfield> m_supportField;
    QPointer<QVTokenFieldView> m_nameField;
    std::shared_ptr<ChoicePopinController> m_saveFailedPopin;
};
