/*
 * Lays out a form of three fields and runs its sending cycle. Each edit goes through
 * controlTextDidChange(), which sets that field's error and then decides whether send is usable.
 * sendButtonOnClick() raises m_sending and hands the popin itself to the callback, which can read
 * the values through the getters. The cycle ends when the caller uses showFailure() or
 * endWindowSheet(): both lower the flag and stop the spinner.
 */
#include "SharingInviteUserPopinController.h"

#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/settings/SettingsControls.h"

#include <QLineEdit>

namespace {

constexpr int Width = 460;
// This table and the two below are indexed by Field, so their entries must stay in the order first
// name, last name, e-mail.
const char* const LabelKeys[] = {"UcSettingsSharingInvite_Firstname", "UcSettingsSharingInvite_Lastname",
                                 "UcSettingsSharingInvite_Email"};
const char* const MandatoryKeys[] = {"SharingSettingsInvite_Firstname_Mandatory",
                                     "SharingSettingsInvite_Lastname_Mandatory",
                                     "SharingSettingsInvite_Email_Mandatory"};
const char* const FieldNames[] = {"inviteFirstname", "inviteLastname", "inviteEmail"};

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

} // namespace

SharingInviteUserPopinController::SharingInviteUserPopinController(Send send)
    : PopinContentController(text("UcSettingsSharingInvite_Title"))
    , m_onSend(std::move(send))
{
}

SharingInviteUserPopinController::~SharingInviteUserPopinController() = default;

QWidget* SharingInviteUserPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SharingInviteUserPopinController"));
    view->resize(Width, 300);
    for (int i = 0; i < FieldCount; ++i) {
        const int y = 24 + i * 66;
        SettingsControls::label(view, QStringLiteral("%1Label").arg(QLatin1String(FieldNames[i])),
                                QLatin1String(LabelKeys[i]), 253)
            ->setGeometry(30, y, Width - 60, 20);
        m_fields[i] = new TarvonelTextfield(QRectF(30, y + 22, Width - 60, 28), view);
        m_fields[i]->setObjectName(QLatin1String(FieldNames[i]));
        // The lambda keeps its own copy of the field's number, because the loop variable no longer
        // exists when an edit arrives.
        const auto field = Field(i);
        // QLineEdit emits textEdited for the user's edits but not for setText(), so code that
        // fills a field must call controlTextDidChange() itself to have the value checked.
        connect(m_fields[i], &QLineEdit::textEdited, this, [this, field] { controlTextDidChange(field); });
    }
    m_cancel = SettingsControls::actionButton(view, QStringLiteral("inviteCancel"),
                                              QStringLiteral("UcSettingsSharingInvite_BtnCancel"));
    m_cancel->setGeometry(30, 240, 140, 30);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { cancelButtonOnClick(); });
    m_send = SettingsControls::actionButton(view, QStringLiteral("inviteSend"),
                                            QStringLiteral("UcSettingsSharingInvite_Send"));
    m_send->setGeometry(Width - 170, 240, 140, 30);
    // The fields start empty, which already counts as invalid, but no message shows until one of
    // them is edited.
    m_send->setActivated(false);
    connect(m_send, &QAbstractButton::clicked, this, [this] { sendButtonOnClick(); });
    m_spinner = new SpinnerView(view);
    m_spinner->setObjectName(QStringLiteral("inviteProgress"));
    m_spinner->setGeometry(m_send->x() - 30, 245, 20, 20);
    m_spinner->hide();
    m_failure = new FailureMessageLabel(view);
    m_failure->setObjectName(QStringLiteral("inviteFailure"));
    m_failure->setGeometry(30, 194, Width - 60, 36);
    return view;
}

QString SharingInviteUserPopinController::getFirstname() const
{
    // Gives an empty string before loadView() has made the field, as do the two getters below.
    return m_fields[Firstname] ? m_fields[Firstname]->text() : QString();
}

QString SharingInviteUserPopinController::getLastname() const
{
    return m_fields[Lastname] ? m_fields[Lastname]->text() : QString();
}

QString SharingInviteUserPopinController::getEmail() const
{
    return m_fields[Email] ? m_fields[Email]->text() : QString();
}

bool SharingInviteUserPopinController::isErroInTextFields() const
{
    for (const TarvonelTextfield* field : m_fields) {
        // The error flag is the one left by the last edit; the address is not parsed again here. A
        // field nobody has edited has had no check yet, so emptiness is tested as well.
        if (!field || field->isError() || field->text().isEmpty())
            return true;
    }
    return false;
}

void SharingInviteUserPopinController::controlTextDidChange(Field which)
{
    TarvonelTextfield* field = m_fields[which];
    if (!field)
        return;
    const QString value = field->text();
    // The names only have to be non-empty, while the address must also pass the syntax check.
    const bool valid = !value.isEmpty() && (which != Email || StringEmailAddress::isValidEmailAddress(value));
    if (valid) {
        field->setErrorCursorIfShouldWaitForFirstEdition(std::nullopt);
        field->setErrorMessage(QString());
        field->setIsError(false);
    } else {
        field->setErrorCursorIfShouldWaitForFirstEdition(true);
        // A non-empty value can be invalid only in the e-mail field, so one syntax message is
        // enough beside the three for empty fields.
        field->setErrorMessage(
            text(value.isEmpty() ? MandatoryKeys[which] : "SharingSettingsInvite_EmailSyntax_Mandatory"));
        field->setIsError(true);
    }
    // A refusal shown for the previous send no longer applies once a value has changed.
    m_failure->clearFailure();
    // Must follow setIsError(), whose flag isErroInTextFields() reads. An edit made during a send
    // leaves the button off because m_sending is still set.
    m_send->setActivated(!m_sending && !isErroInTextFields());
}

void SharingInviteUserPopinController::sendButtonOnClick()
{
    if (m_sending || isErroInTextFields())
        return;
    // Raised before the callback runs, so a caller that answers at once through showFailure() or
    // endWindowSheet() finds the state complete and its reset is not overwritten afterwards.
    m_sending = true;
    m_failure->clearFailure();
    m_send->setActivated(false);
    m_spinner->show();
    m_spinner->startAnimation();
    if (m_onSend)
        m_onSend(this);
}

void SharingInviteUserPopinController::cancelButtonOnClick()
{
    // Not held back by m_sending: the popin can be cancelled during a send, so the caller must
    // cope with an answer that comes after it has gone.
    close();
}

void SharingInviteUserPopinController::endWindowSheet()
{
    m_sending = false;
    if (m_spinner) {
        m_spinner->stopAnimation();
        m_spinner->hide();
    }
    close();
}

void SharingInviteUserPopinController::showFailure(const QString& message)
{
    m_sending = false;
    if (m_spinner) {
        m_spinner->stopAnimation();
        m_spinner->hide();
    }
    if (m_failure)
        m_failure->showFailure(message);
    // The flag is already down, so the fields alone decide: one emptied while the send was under
    // way keeps the button off.
    if (m_send)
        m_send->setActivated(!isErroInTextFields());
}
