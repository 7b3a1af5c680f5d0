/*
 * Shows the analytics tagging defaults as two radio buttons and a line of three fields. The form
 * keeps the radio choice and whether anything changed, but not the text: edits only call
 * noteChange(), and viewWillDisappear() reads the fields and passes their contents to save().
 * viewDidAppear() reloads the form and fills the controls, with the name field's delegate detached
 * meanwhile. The fields can be used only while the defaults apply, which configureFields()
 * enforces on showing and after a choice.
 */
#include "CampaignExtensionsTabViewController.h"

#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "html/ContextMenuManager.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/settings/SettingsControls.h"

#include <QGraphicsOpacityEffect>

#include <cmath>

namespace {

constexpr int Margin = 60;
constexpr int LineY = 170;
constexpr int FieldHeight = 28;
constexpr int TextFieldWidth = 150;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

std::shared_ptr<StoreManager> storeOf(const std::shared_ptr<const AccountContext>& context)
{
    return context ? context->storeManager : nullptr;
}

// Greyed at 0.4 while it cannot be used.
void setUsable(QWidget* widget, bool usable)
{
    // The effect is created on the first call and then reused. The widget owns it, so it needs no
    // deletion here.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(usable ? 1.0 : 0.4);
    widget->setEnabled(usable);
}

// The label fitted to its text at x; answers its right edge.
int placeLabel(StyledLabel* label, int x)
{
    // Rounded up with 4 spare points so the text is not cut: a text 50.2 wide gives a label of 51
    // + 4 = 55, and at x = 60 the answer is 115.
    const int width = int(std::ceil(label->attributedStringValue().size().width())) + 4;
    label->setGeometry(x, LineY + 4, width, 22);
    return x + width;
}

} // namespace

// m_form reads the store from m_context, as the parameter has already been moved from. m_context
// therefore has to stay declared before m_form in the class.
CampaignExtensionsTabViewController::CampaignExtensionsTabViewController(Navigator& navigator,
                                                                         std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
    , m_form(storeOf(m_context))
{
}

CampaignExtensionsTabViewController::~CampaignExtensionsTabViewController() = default;

QString CampaignExtensionsTabViewController::title() const
{
    return text("UcSettingsCampaign_Extensions");
}

QWidget* CampaignExtensionsTabViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("CampaignExtensionsTabViewController"));
    SettingsControls::label(view, QStringLiteral("extensionsTitle"),
                            QStringLiteral("UcCampSettings_InfoGoogleAnalyticsTitle"), 266)
        ->setGeometry(Margin, 24, 780, 26);
    m_defaultSettings = SettingsControls::radioButton(view, QStringLiteral("analyticsDefaultSettings"),
                                                      text("UcSettingsCampaign_UseAnalytics"), 240);
    m_defaultSettings->move(Margin + 10, 70);
    m_alwaysAsk = SettingsControls::radioButton(view, QStringLiteral("analyticsAlwaysAsk"),
                                                text("UcSettingsCampaign_AskMe"), 240);
    m_alwaysAsk->move(Margin + 10, 102);
    connect(m_defaultSettings, &QAbstractButton::clicked, this, [this] { chooseUseByDefault(true); });
    connect(m_alwaysAsk, &QAbstractButton::clicked, this, [this] { chooseUseByDefault(false); });

    // Source, medium and name on one line, each field after its label.
    m_sourceTitle = SettingsControls::label(view, QStringLiteral("sourceTitle"),
                                            QStringLiteral("UcSettingsCampaign_ExtensionsSource"), 240);
    m_supportTitle = SettingsControls::label(view, QStringLiteral("supportTitle"),
                                             QStringLiteral("UcSettingsCampaign_ExtensionsSupport"), 240);
    m_nameTitle = SettingsControls::label(view, QStringLiteral("nameTitle"),
                                          QStringLiteral("UcSettingsCampaign_ExtensionsName"), 240);
    // x runs along the line from one control to the next, so longer translations push the later
    // fields to the right. With a first label ending at 115, the source field starts at 123 and
    // ends at 273, and the next label starts 18 further, at 291.
    int x = placeLabel(m_sourceTitle, Margin) + 8;
    m_sourceField = new TarvonelTextfield(QRectF(x, LineY, TextFieldWidth, FieldHeight), view);
    m_sourceField->setObjectName(QStringLiteral("analyticsSource"));
    x = placeLabel(m_supportTitle, x + TextFieldWidth + 18) + 8;
    m_supportField = new TarvonelTextfield(QRectF(x, LineY, TextFieldWidth, FieldHeight), view);
    m_supportField->setObjectName(QStringLiteral("analyticsMedium"));
    x = placeLabel(m_nameTitle, x + TextFieldWidth + 18) + 8;
    m_nameField = new QVTokenFieldView(view);
    m_nameField->setObjectName(QStringLiteral("analyticsName"));
    // The name field takes what is left up to 860, but at least 160: at x = 500 it is 360 wide,
    // while at x = 760 only 100 would be left, so it gets 160 and reaches past 860. It is taller
    // than the text fields and starts 10 points higher.
    m_nameField->setGeometry(x, LineY - 10, std::max(160, 900 - Margin + 20 - x), 52);
    // Only the user's typing emits textEdited, so the setText() calls in viewDidAppear() do not
    // count as changes.
    for (TarvonelTextfield* field : {m_sourceField.data(), m_supportField.data()})
        connect(field, &QLineEdit::textEdited, this, [this] { m_form.noteChange(); });
    return view;
}

void CampaignExtensionsTabViewController::viewDidAppear()
{
    view();
    m_form.load();
    // The text now in the field is passed in because, once a choice has been stored, an empty
    // stored value leaves the field as it is.
    m_sourceField->setText(m_form.shownSource(m_sourceField->text()));
    m_supportField->setText(m_form.shownMedium(m_supportField->text()));
    m_defaultSettings->setState(m_form.useByDefault());
    m_alwaysAsk->setState(!m_form.useByDefault());
    configureFields();
    // Detached while the field is set up, so that filling it cannot reach textDidChange() and mark
    // the form as changed. The page becomes the delegate again once the stored name is in place.
    m_nameField->setDelegate(nullptr);
    m_nameField->controller()->setPersonalizeButton(false);
    m_nameField->setListTokens(ContextMenuManager::configTokenList(), {});
    m_nameField->setListItemRightClickMenu(ContextMenuManager::getContextMenuItemForAnalyticsGoogle());
    m_nameField->startWithCampaign({});
    m_nameField->setStringValue(m_form.shownName());
    m_nameField->setDelegate(this);
}

void CampaignExtensionsTabViewController::chooseUseByDefault(bool use)
{
    m_form.setUseByDefault(use);
    // Both buttons are set here from the one choice, which keeps exactly one of them on, also when
    // this is called from code instead of by a click.
    m_defaultSettings->setState(use);
    m_alwaysAsk->setState(!use);
    configureFields();
}

void CampaignExtensionsTabViewController::configureFields()
{
    // The fields matter only when the defaults are applied without asking; with the other choice,
    // they and their titles are greyed but keep their text.
    const bool usable = m_form.useByDefault();
    for (QWidget* control : {static_cast<QWidget*>(m_sourceTitle), static_cast<QWidget*>(m_sourceField),
                             static_cast<QWidget*>(m_supportTitle), static_cast<QWidget*>(m_supportField),
                             static_cast<QWidget*>(m_nameTitle), static_cast<QWidget*>(m_nameField)})
        setUsable(control, usable);
    m_nameField->setEditable(usable);
}

void CampaignExtensionsTabViewController::textDidChange(QVTokenFieldView*)
{
    m_form.noteChange();
}

void CampaignExtensionsTabViewController::viewWillDisappear()
{
    // The values to save live in the fields, so nothing can be saved if the view was never built
    // or its widgets are gone; the QPointers are null in both cases.
    if (!m_sourceField || !m_supportField || !m_nameField)
        return;
    // The name is taken in its stored form, which is what save() expects for its merge tags.
    // save() comes first in the condition so that it runs even without a navigator; only the popin
    // needs one.
    if (m_form.save(m_sourceField->text(), m_supportField->text(), m_nameField->storedStringValue()) || !navigator())
        return;
    // The page goes: the person is told over the window; what was typed stays in the
    // session, to be written at the next leave.
    m_saveFailedPopin = PopinContentController::create<ChoicePopinController>(
        title(),
        StorageFailure::failureText(QStringLiteral("UcSettingsCampaign_SaveFailed"), {},
                                    m_context && m_context->storeManager ? m_context->storeManager->mainDatabasePath()
                                                                         : QString()),
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
        false);
    m_saveFailedPopin->setObjectName(QStringLiteral("campaignExtensionsSaveFailed"));
    navigator()->showPopin(m_saveFailedPopin);
}
