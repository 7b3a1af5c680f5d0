/*
 * Shows the sending defaults as four switches and a reply-to, and passes edits to the form, which
 * holds the values and decides what may be kept. loadView() builds the controls and connects them;
 * viewDidAppear() reloads the form and fills them. After that a click goes through switchChanged()
 * and typing through replyChanged(), which refreshes the error beside the address.
 * viewWillDisappear() asks the form to save and shows a popin when the write fails.
 */
#include "CampaignDefaultsTabViewController.h"

#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/kit/TextFieldCell.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/settings/SettingsControls.h"
#include "ui/viewutils/TextFieldSize.h"

#include <cmath>

namespace {

constexpr int Margin = 60;
constexpr int FieldWidth = 360;
constexpr int FieldHeight = 28;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

std::shared_ptr<StoreManager> storeOf(const std::shared_ptr<const AccountContext>& context)
{
    return context ? context->storeManager : nullptr;
}

// A field laid 10 points right of its label, the label fitted to its text.
TarvonelTextfield* fieldAfter(StyledLabel* label, QWidget* parent, const QString& name, int y)
{
    // The width is rounded up and given 4 spare points so the text is not cut. With a text 80.3
    // wide, the label is 81 + 4 = 85 wide and the field starts at 60 + 85 + 10 = 155.
    const int labelWidth = int(std::ceil(label->attributedStringValue().size().width())) + 4;
    label->setGeometry(Margin, y + 4, labelWidth, 22);
    auto* field = new TarvonelTextfield(QRectF(Margin + labelWidth + 10, y, FieldWidth, FieldHeight), parent);
    field->setObjectName(name);
    return field;
}

} // namespace

// The form's store is taken from m_context, not from the parameter, which has been moved from by
// then. This relies on m_context being declared before m_form in the class, since members are
// initialised in declaration order.
CampaignDefaultsTabViewController::CampaignDefaultsTabViewController(Navigator& navigator,
                                                                     std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
    , m_form(storeOf(m_context))
{
}

CampaignDefaultsTabViewController::~CampaignDefaultsTabViewController() = default;

QString CampaignDefaultsTabViewController::title() const
{
    return text("UcSettingsCampaign_Settings");
}

QWidget* CampaignDefaultsTabViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("CampaignDefaultsTabViewController"));
    SettingsControls::label(view, QStringLiteral("routingTitle"),
                            QStringLiteral("UcSettingsCampaign_SettingsRoutingTitle"), 266)
        ->setGeometry(Margin, 24, 780, 26);
    const auto makeSwitch = [this, view](const QString& name, const char* key, int x, int y) {
        ActivatedButton* button = SettingsControls::switchButton(view, name, text(key), 240);
        button->move(x, y);
        connect(button, &QAbstractButton::clicked, this, [this, button] { switchChanged(button); });
        return button;
    };
    m_duplication =
        makeSwitch(QStringLiteral("campaignDuplication"), "UcSettingsCampaign_SettingsDuplication", Margin + 20, 64);
    m_authentication = makeSwitch(QStringLiteral("campaignAuthentication"), "UcSettingsCampaign_SettingsAuthentication",
                                  Margin + 20, 96);
    m_behavioural = makeSwitch(QStringLiteral("campaignBehavioralTracking"),
                               "UcSettingsCampaign_SettingsBehavioralTracking", Margin + 20, 128);
    m_links = makeSwitch(QStringLiteral("campaignLinksTracking"), "UcSettingsCampaign_SettingsLinksTracking",
                         Margin + 20, 160);

    SettingsControls::label(view, QStringLiteral("replyDefaultAddressTitle"),
                            QStringLiteral("UcSettingsCampaign_SettingsReplyDefaultAddressTitle"), 266)
        ->setGeometry(Margin, 220, 780, 26);
    StyledLabel* emailLabel = SettingsControls::label(view, QStringLiteral("replyEmailLabel"),
                                                      QStringLiteral("UcSettingsCampaign_SettingsReplyEmail"), 230);
    StyledLabel* nameLabel = SettingsControls::label(view, QStringLiteral("replyNameLabel"),
                                                     QStringLiteral("UcSettingsCampaign_SettingsReplyName"), 230);
    m_replyEmailFrame = fieldAfter(emailLabel, view, QStringLiteral("campaignReplyEmailFrame"), 262);
    // The frame only draws: without focus and read-only, it cannot take the typing meant for the
    // field above it.
    m_replyEmailFrame->setFocusPolicy(Qt::NoFocus);
    m_replyEmailFrame->setReadOnly(true);
    // The address is typed in a field laid over the frame, which draws the error state
    // and its message; the field narrows while the message shows.
    m_replyEmailField = new TarvonelTextfield(QRectF(m_replyEmailFrame->geometry()), view);
    m_replyEmailField->setObjectName(QStringLiteral("campaignReplyEmail"));
    m_replyEmailField->setCell(std::unique_ptr<TextFieldCell>());
    m_replyEmailField->QLineEdit::setFrame(false);
    m_replyEmailField->setStyleSheet(QStringLiteral("background: transparent;"));
    m_replyEmailField->setTextMargins(6, 0, 6, 0);
    m_replyNameField = fieldAfter(nameLabel, view, QStringLiteral("campaignReplyName"), 302);
    // Both fields start at the same place, after the wider label.
    const int fieldX = std::max(m_replyEmailFrame->x(), m_replyNameField->x());
    for (QWidget* field : {static_cast<QWidget*>(m_replyEmailFrame), static_cast<QWidget*>(m_replyEmailField),
                           static_cast<QWidget*>(m_replyNameField)})
        field->move(fieldX, field->y());
    // textEdited is emitted for the user's typing but not for setText(), so filling the fields in
    // showValues() does not mark the form as changed.
    connect(m_replyEmailField, &QLineEdit::textEdited, this, [this](const QString& address) {
        m_form.setReplyAddress(address);
        replyChanged();
    });
    connect(m_replyNameField, &QLineEdit::textEdited, this, [this](const QString& name) {
        m_form.setReplyName(name);
        replyChanged();
    });
    return view;
}

void CampaignDefaultsTabViewController::viewDidAppear()
{
    view();
    // A reply-to in error was not stored when the page was left: it is shown again as
    // typed, with its reason, rather than the stored one over it.
    const bool keptTyped = m_form.replyError() != CampaignDefaultsForm::ReplyError::None;
    // Copied before load(), which replaces the form's values with the session's.
    const QString typedAddress = m_form.replyAddress();
    const QString typedName = m_form.replyName();
    m_form.load();
    if (keptTyped) {
        // Putting the typed text back also marks the form as changed, so the next leave goes
        // through save() again. That stores the reply-to if it has been corrected by then, and
        // otherwise keeps the stored one.
        m_form.setReplyAddress(typedAddress);
        m_form.setReplyName(typedName);
    }
    // This sets the links switch from the tracking state still on display, which may be out of
    // date after the reload. showValues() comes next and sets it from the form.
    enableControls(true);
    showValues();
    // Has to follow showValues(), which clears the error beside the field.
    if (keptTyped)
        showReplyError();
}

void CampaignDefaultsTabViewController::showValues()
{
    m_duplication->setState(m_form.duplication());
    m_authentication->setState(m_form.authentication());
    m_behavioural->setState(m_form.behaviouralTracking());
    // Link tracking depends on open tracking: with a stored 0 the links switch is off and
    // inactive, with 1 it is off but can be used, and with 3 or no value it is on.
    m_links->setState(m_form.behaviouralTracking() && m_form.linksTracking());
    m_links->setActivated(m_form.behaviouralTracking());
    m_replyEmailField->setText(m_form.replyAddress());
    m_replyNameField->setText(m_form.replyName());
    m_replyEmailFrame->clearErrorBeside(*m_replyEmailField);
}

void CampaignDefaultsTabViewController::switchChanged(ActivatedButton* button)
{
    const bool on = button->state();
    if (button == m_duplication) {
        m_form.setDuplication(on);
    } else if (button == m_authentication) {
        m_form.setAuthentication(on);
    } else if (button == m_behavioural) {
        // The form drops link tracking together with open tracking, so the links switch is turned
        // off here to match. Switching opens on again gives 1, not the earlier 3, so the links
        // switch becomes usable but stays off.
        m_form.setBehaviouralTracking(on);
        if (!on)
            m_links->setState(false);
        m_links->setActivated(on);
    } else if (button == m_links) {
        m_form.setLinksTracking(on);
    }
}

// A reply-to in error says why beside its field and is not stored; the other settings
// and tabs stay usable meanwhile.
void CampaignDefaultsTabViewController::replyChanged()
{
    // Runs after every edit of either field, because the error depends on both: typing a name with
    // no address raises one, and clearing that name removes it.
    showReplyError();
}

void CampaignDefaultsTabViewController::showReplyError()
{
    // Both errors are shown at the address field, even when the name was edited last, since the
    // address is what has to be corrected or added.
    switch (m_form.replyError()) {
    case CampaignDefaultsForm::ReplyError::Invalid:
        m_replyEmailFrame->showErrorBeside(*m_replyEmailField, text("UcSettingsCampaign_SettingsReplyAddressNotValid"));
        break;
    case CampaignDefaultsForm::ReplyError::Required:
        m_replyEmailFrame->showErrorBeside(*m_replyEmailField, text("UcSettingsCampaign_SettingsReplyAddressRequired"));
        break;
    case CampaignDefaultsForm::ReplyError::None:
        m_replyEmailFrame->clearErrorBeside(*m_replyEmailField);
        break;
    }
}

void CampaignDefaultsTabViewController::enableControls(bool enabled)
{
    m_duplication->setActivated(enabled);
    m_authentication->setActivated(enabled);
    m_behavioural->setActivated(enabled);
    // Link tracking is usable only while open tracking is on, whatever is asked for the page as a
    // whole.
    m_links->setActivated(enabled && m_behavioural->state());
}

void CampaignDefaultsTabViewController::viewWillDisappear()
{
    // save() also answers true when nothing had changed, and a reply-to in error does not make it
    // fail, so the popin is kept for a failed write. Without a navigator there is nowhere to show
    // it.
    if (m_form.save() || !navigator())
        return;
    // The page goes: the person is told over the window, and the values stay as set, to
    // be written at the next leave.
    m_saveFailedPopin = PopinContentController::create<ChoicePopinController>(
        title(),
        StorageFailure::failureText(QStringLiteral("UcSettingsCampaign_SaveFailed"), {},
                                    m_context && m_context->storeManager ? m_context->storeManager->mainDatabasePath()
                                                                         : QString()),
        text("UcGeneral_OK"), QString(), -1, ChoicePopinController::Delegate(), QVariant(), false);
    m_saveFailedPopin->setObjectName(QStringLiteral("campaignDefaultsSaveFailed"));
    navigator()->showPopin(m_saveFailedPopin);
}
