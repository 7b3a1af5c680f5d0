/*
 * Lets the user change the account's address, its password and three notification addresses, by
 * three separate requests. They follow one path: typing decides whether the button is active, the
 * button's handler sets a busy flag, starts a spinner and calls AccountHolder, and the first
 * callback clears the flag and shows the outcome. The busy flags stop a second request and keep an
 * editor open while its own request is out. The password fields feed m_password, which holds the
 * typed values and the errors that showPasswordErrors displays. viewDidAppear fills the page again
 * from the store.
 */
#include "AccountMailViewController.h"

#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/settings/SettingsControls.h"

#include <QPointer>

namespace {

constexpr int Margin = 40;
constexpr int Width = 820;
constexpr int LabelWidth = 260;
// Under the address row: where a refused change of address says so.
constexpr int MailFailureTop = 110;
// The password section and what follows sit below that line.
constexpr int Shift = 18;
// The notification recipients' rows, from the section's top.
constexpr int NotificationRowsTop = 64;
// Fields are 30 high, so this leaves 4 between them. With the section at 330 the rows start at 330
// + 64 = 394, 428 and 462, and the last ends at 492. A larger pitch soon runs past the page height
// noted in loadView.
constexpr int NotificationRowPitch = 34;

// An empty key means no error and resets the message, the cursor setting and the error state
// together. Any other key is looked up for its text. Setting just some of the three would leave a
// field marked without a reason, or the reverse.
void showError(TarvonelSecureTextfield* field, const QString& key)
{
    field->setErrorMessage(key.isEmpty() ? QString() : Strings::text(key));
    field->setErrorCursorIfShouldWaitForFirstEdition(key.isEmpty() ? std::nullopt : std::optional<bool>(true));
    field->setIsError(!key.isEmpty());
}

// Why the button stays off, inside the address field; nothing for a valid address.
void showAddressError(TarvonelTextfield* field, bool invalid)
{
    field->setErrorMessage(invalid ? Strings::text(QStringLiteral("VmSettingsAccount_InvalidEmail")) : QString());
    field->setErrorCursorIfShouldWaitForFirstEdition(invalid ? std::optional<bool>(true) : std::nullopt);
    field->setIsError(invalid);
}

// Places are relative to the parent, here the password editor, so the label starts at 0 and the
// page margin is not added again. The parent owns both widgets.
TarvonelSecureTextfield* passwordRow(QWidget* parent, const QString& name, const QString& labelKey, int y)
{
    SettingsControls::label(parent, name + QStringLiteral("Label"), labelKey, 243)
        ->setGeometry(0, y + 6, LabelWidth, 22);
    auto* field = new TarvonelSecureTextfield(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setGeometry(LabelWidth, y, 320, 30);
    return field;
}

} // namespace

// The check given to m_password reads the member m_context, since the parameter has been moved
// from by then. m_context must therefore be declared before m_password in the class. The check
// keeps its own copy of the store manager pointer, and without a store it answers false for any
// password.
AccountMailViewController::AccountMailViewController(Navigator& navigator,
                                                     std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
    , m_password([store = m_context ? m_context->storeManager : nullptr](const QString& password) {
        return store && AccountHolder::isCurrentPassword(*store, password);
    })
{
}

AccountMailViewController::~AccountMailViewController() = default;

QString AccountMailViewController::title() const
{
    return Strings::text(QStringLiteral("UcSettingsAccountPassword_Login"));
}

QWidget* AccountMailViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("AccountMailViewController"));
    SettingsControls::label(view, QStringLiteral("mailTitle"), QStringLiteral("UcSettingsAccountPassword_Login"), 266)
        ->setGeometry(Margin, 16, Width, 26);
    SettingsControls::label(view, QStringLiteral("mailMessage"),
                            QStringLiteral("UcSettingsAccountPassword_LoginMessage"), 243)
        ->setGeometry(Margin, 44, Width, 22);

    SettingsControls::label(view, QStringLiteral("mailLabel"), QStringLiteral("UcSettingsAccountPassword_Email"), 246)
        ->setGeometry(Margin, 82, LabelWidth, 22);
    m_mailValue = new StyledLabel(view);
    m_mailValue->setObjectName(QStringLiteral("mailField"));
    m_mailValue->setGeometry(Margin + LabelWidth, 82, 400, 22);
    m_mailUpdate = SettingsControls::actionButton(view, QStringLiteral("mailUpdateButton"),
                                                  QStringLiteral("UcSettingsAccountPassword_Update"));
    m_mailUpdate->setGeometry(Margin + Width - 140, 78, 140, 30);
    connect(m_mailUpdate, &QAbstractButton::clicked, this, &AccountMailViewController::actionEmailButtonUpdate);

    // The address editor takes the place of the shown address while it is open.
    m_mailEditor = new QWidget(view);
    m_mailEditor->setObjectName(QStringLiteral("mailEditor"));
    // Covers the value and the Update button of the address row and ends at 76 + 34 = 110, where
    // the failure line begins.
    m_mailEditor->setGeometry(Margin + LabelWidth, 76, Width - LabelWidth, 34);
    m_mailUpdateField = new TarvonelTextfield(m_mailEditor);
    m_mailUpdateField->setObjectName(QStringLiteral("mailUpdateField"));
    m_mailUpdateField->setGeometry(0, 2, 240, 30);
    m_mailOK = SettingsControls::actionButton(m_mailEditor, QStringLiteral("mailUpdateOKButton"),
                                              QStringLiteral("UcSettingsAccountPassword_Validate"));
    m_mailOK->setGeometry(m_mailEditor->width() - 140, 2, 140, 30);
    m_mailCancel = SettingsControls::actionButton(m_mailEditor, QStringLiteral("mailUpdateCancelButton"),
                                                  QStringLiteral("UcSettingsAccountPassword_Cancel"));
    m_mailCancel->setGeometry(m_mailEditor->width() - 295, 2, 140, 30);
    m_mailSpinner = new SpinnerView(m_mailEditor);
    m_mailSpinner->setGeometry(m_mailEditor->width() - 322, 7, 20, 20);
    m_mailSpinner->setVisible(false);
    m_mailEditor->setVisible(false);
    // textEdited comes from the user's typing and not from setText, so code that fills the field
    // has to set the error and the button itself. The text is trimmed here as in
    // canChangeUsername, so the message and the button agree about spaces at the ends.
    connect(m_mailUpdateField, &QLineEdit::textEdited, this, [this](const QString& text) {
        showAddressError(m_mailUpdateField, !StringEmailAddress::isValidEmailAddress(text.trimmed()));
        refreshMailOKButton();
    });
    connect(m_mailOK, &QAbstractButton::clicked, this, &AccountMailViewController::actionEmailButtonOK);
    connect(m_mailCancel, &QAbstractButton::clicked, this, &AccountMailViewController::actionEmailButtonCancel);
    m_mailFailure = new FailureMessageLabel(view);
    m_mailFailure->setObjectName(QStringLiteral("mailUpdateFailure"));
    // Stands outside the editor, as a child of the page. It takes 110 to 128, and the password row
    // starts at 120 + 18 = 138.
    m_mailFailure->setGeometry(Margin + LabelWidth, MailFailureTop, Width - LabelWidth, 18);

    SettingsControls::label(view, QStringLiteral("passLabel"), QStringLiteral("UcSettingsAccountPassword_Password"),
                            246)
        ->setGeometry(Margin, 120 + Shift, LabelWidth, 22);
    // A fixed run of eight dots, which tells nothing about the real password or its length.
    auto* dots = new StyledLabel(view);
    dots->setAttributedStringValue(FontManager::styledText(QStringLiteral("••••••••"), 243));
    dots->setGeometry(Margin + LabelWidth, 120 + Shift, 200, 22);
    m_passUpdate = SettingsControls::actionButton(view, QStringLiteral("passUpdateButton"),
                                                  QStringLiteral("UcSettingsAccountPassword_Update"));
    m_passUpdate->setGeometry(Margin + Width - 140, 116 + Shift, 140, 30);
    connect(m_passUpdate, &QAbstractButton::clicked, this, &AccountMailViewController::actionPassButtonUpdate);
    m_passChanged = new StyledLabel(view);
    m_passChanged->setObjectName(QStringLiteral("passChangedNotice"));
    m_passChanged->setAttributedStringValue(FontManager::styledText(
        Strings::text(QStringLiteral("UcSettingsAccountPassword_PasswordChanged")), 13, false, QColor(46, 139, 87)));
    m_passChanged->setGeometry(Margin + LabelWidth + 110, 120 + Shift, Width - LabelWidth - 270, 22);
    m_passChanged->setVisible(false);

    // The password editor, under its row while it is open.
    m_passEditor = new QWidget(view);
    m_passEditor->setObjectName(QStringLiteral("passEditor"));
    // Runs from 156 + 18 = 174 to 324, just short of the messages section at 330, so opening it
    // moves nothing else on the page.
    m_passEditor->setGeometry(Margin, 156 + Shift, Width, 150);
    // The rows start at 0, 38 and 76 and are 30 high, so the last ends at 106. The buttons follow
    // at 114 and end at 144, inside the editor's 150.
    m_passCurrent = passwordRow(m_passEditor, QStringLiteral("passCurrentField"),
                                QStringLiteral("UcSettingsAccountPassword_ActualPassword"), 0);
    m_passNew = passwordRow(m_passEditor, QStringLiteral("passNewField"),
                            QStringLiteral("UcSettingsAccountPassword_NewPassword"), 38);
    m_passConfirm = passwordRow(m_passEditor, QStringLiteral("passConfirmNewField"),
                                QStringLiteral("UcSettingsAccountPassword_ConfirmNewPassword"), 76);
    m_passOK = SettingsControls::actionButton(m_passEditor, QStringLiteral("passUpdateOKButton"),
                                              QStringLiteral("UcSettingsAccountPassword_Validate"));
    m_passOK->setGeometry(Width - 140, 114, 140, 30);
    m_passCancel = SettingsControls::actionButton(m_passEditor, QStringLiteral("passUpdateCancelButton"),
                                                  QStringLiteral("UcSettingsAccountPassword_Cancel"));
    m_passCancel->setGeometry(Width - 295, 114, 140, 30);
    m_passSpinner = new SpinnerView(m_passEditor);
    m_passSpinner->setGeometry(Width - 330, 119, 20, 20);
    m_passSpinner->setVisible(false);
    m_passFailure = new FailureMessageLabel(m_passEditor);
    m_passFailure->setObjectName(QStringLiteral("passUpdateFailure"));
    m_passFailure->setGeometry(0, 112, Width - 310, 36);
    // While the current password is being typed its error is not refreshed, so a half-typed one is
    // not marked wrong at every key. The button goes off meanwhile, because what m_password said
    // of the former text no longer counts.
    connect(m_passCurrent, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_password.setCurrent(text);
        m_passOK->setActivated(false);
    });
    // Sent when the field loses focus or Return is pressed. This is where the errors and the
    // button catch up with the current password.
    connect(m_passCurrent, &QLineEdit::editingFinished, this, [this] {
        m_password.currentEditingEnded();
        showPasswordErrors();
    });
    // When setNew returns true the confirmation field is emptied too. clear() does not send
    // textEdited, so the confirmation's own handler does not run, and the errors are refreshed
    // here for all three fields.
    connect(m_passNew, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_password.setNew(text))
            m_passConfirm->clear();
        showPasswordErrors();
    });
    connect(m_passConfirm, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_password.setConfirmation(text);
        showPasswordErrors();
    });
    connect(m_passOK, &QAbstractButton::clicked, this, &AccountMailViewController::actionPassButtonOK);
    connect(m_passCancel, &QAbstractButton::clicked, this, &AccountMailViewController::actionPassButtonCancel);

    // The addresses of the service's messages.
    // Below the password editor's room, and low enough that the section's failure line
    // has room inside the page, which the settings panel shows 504 points high.
    const int top = 312 + Shift;
    SettingsControls::label(view, QStringLiteral("messagesTitle"),
                            QStringLiteral("UcSettingsAccountPassword_MessagesAndNotifications"), 266)
        ->setGeometry(Margin, top, Width, 26);
    m_messagesText =
        SettingsControls::label(view, QStringLiteral("messagesText"),
                                QStringLiteral("UcSettingsAccountPassword_MessagesAndNotificationsMessage"), 243);
    m_messagesText->setGeometry(Margin, top + 28, Width, 22);
    // The order is a rule of the class: index 0 is routing, 1 subscription, 2 invoice.
    // viewDidAppear and typedRecipients use the same indexes, so moving a row here alone would
    // show and send addresses under the wrong label.
    const char* const rows[3][2] = {
        {"routingField", "UcSettingsAccountPassword_InformationRoutingService"},
        {"subscriptionField", "UcSettingsAccountPassword_ChangingSubscription"},
        {"invoiceField", "UcSettingsAccountPassword_Invoicing"},
    };
    for (int i = 0; i < 3; ++i) {
        const int y = top + NotificationRowsTop + i * NotificationRowPitch;
        SettingsControls::label(view, QString(), QLatin1String(rows[i][1]), 243)
            ->setGeometry(Margin, y + 6, LabelWidth, 22);
        m_recipients[i] = new TarvonelTextfield(view);
        m_recipients[i]->setObjectName(QLatin1String(rows[i][0]));
        m_recipients[i]->setGeometry(Margin + LabelWidth, y, 380, 30);
        // The index is captured by value because the loop variable is gone when the user types.
        // The error concerns this one field, while the button depends on all three.
        connect(m_recipients[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            showAddressError(m_recipients[i], !StringEmailAddress::isValidEmailAddress(text));
            refreshNotificationsButton();
        });
    }
    m_notificationsButton = SettingsControls::actionButton(view, QStringLiteral("notificationsUpdateButton"),
                                                           QStringLiteral("UcSettingsAccountPassword_Update"));
    // Level with the third row, at 462. The fields end at 40 + 260 + 380 = 680 and the button
    // starts at 720, which leaves room for the spinner from 690 to 710.
    m_notificationsButton->setGeometry(Margin + Width - 140, top + NotificationRowsTop + 2 * NotificationRowPitch, 140,
                                       30);
    connect(m_notificationsButton, &QAbstractButton::clicked, this, &AccountMailViewController::actionUpdateButton);
    m_notificationsSpinner = new SpinnerView(view);
    m_notificationsSpinner->setGeometry(m_notificationsButton->x() - 30, m_notificationsButton->y() + 5, 20, 20);
    m_notificationsSpinner->setVisible(false);
    // Covers 356 to 392, two above the first field at 394. The caption lies in the same place, so
    // the two must not show together; showNotificationsFailure and clearNotificationsFailure see
    // to that.
    m_notificationsFailure = new FailureMessageLabel(view);
    m_notificationsFailure->setObjectName(QStringLiteral("notificationsUpdateFailure"));
    // Under the section's title, in place of its caption while it speaks: the person who
    // pressed the button sees it without scrolling, whatever the window's size.
    m_notificationsFailure->setGeometry(Margin, top + 26, Width, 36);
    return view;
}

// Puts the page back to what the store holds and drops edits left from an earlier showing. The two
// cancel handlers do nothing while their request is out, so an editor waiting for its answer stays
// open with its text.
void AccountMailViewController::viewDidAppear()
{
    if (!m_mailValue)
        return;
    const auto store = m_context ? m_context->storeManager : nullptr;
    m_mailValue->setAttributedStringValue(FontManager::styledText(storedUsername(), 243));
    actionEmailButtonCancel();
    actionPassButtonCancel();
    m_passChanged->setVisible(false);
    // Without a store manager the three addresses are those of a default-made record.
    const AccountHolder::NotificationRecipients stored =
        store ? AccountHolder::notificationRecipients(*store) : AccountHolder::NotificationRecipients();
    m_recipients[0]->setText(stored.routing);
    m_recipients[1]->setText(stored.subscription);
    m_recipients[2]->setText(stored.invoice);
    // setText sends no textEdited, so errors left from earlier typing are cleared by hand, and the
    // button is worked out again below.
    for (TarvonelTextfield* field : m_recipients)
        showAddressError(field, false);
    clearNotificationsFailure();
    refreshNotificationsButton();
}

// Gives an empty string when there is no context, no store manager or no stored name, so callers
// need no test of their own.
QString AccountMailViewController::storedUsername() const
{
    const auto store = m_context ? m_context->storeManager : nullptr;
    return store ? store->store().username.value_or(QString()) : QString();
}

bool AccountMailViewController::isMailEditorShown() const
{
    // isHidden tells whether the editor itself was hidden. isVisible would also be false when the
    // page around it is off screen, even with the editor open.
    return m_mailEditor && !m_mailEditor->isHidden();
}

void AccountMailViewController::actionEmailButtonUpdate()
{
    m_mailFailure->clearFailure();
    // The editor opens on the stored address. Since that equals the stored one,
    // refreshMailOKButton turns the button off until something else is typed.
    m_mailUpdateField->setText(storedUsername());
    showAddressError(m_mailUpdateField, false);
    m_mailValue->setVisible(false);
    m_mailUpdate->setVisible(false);
    m_mailEditor->setVisible(true);
    refreshMailOKButton();
    m_mailUpdateField->setFocus();
}

void AccountMailViewController::actionEmailButtonCancel()
{
    // The request under way keeps its editor until it is answered.
    if (m_changingUsername || !m_mailEditor)
        return;
    m_mailEditor->setVisible(false);
    m_mailFailure->clearFailure();
    m_mailValue->setVisible(true);
    m_mailUpdate->setVisible(true);
    m_mailUpdate->setActivated(true);
}

// True when no change is under way, a context exists and the trimmed text is a valid address other
// than the stored one. Adding spaces around the stored address therefore counts as no change. It
// reads the address field, so the view must be built.
bool AccountMailViewController::canChangeUsername() const
{
    const QString typed = m_mailUpdateField->text().trimmed();
    return !m_changingUsername && m_context && typed != storedUsername() &&
           StringEmailAddress::isValidEmailAddress(typed);
}

void AccountMailViewController::refreshMailOKButton()
{
    m_mailOK->setActivated(canChangeUsername());
}

void AccountMailViewController::actionEmailButtonOK()
{
    // Tested again here, whatever the button shows. A true answer also means m_context is not
    // null, which the call below needs.
    if (!canChangeUsername())
        return;
    const QString typed = m_mailUpdateField->text().trimmed();
    // Set before the request goes out. From here canChangeUsername is false and Cancel does
    // nothing, until the answer clears the flag.
    m_changingUsername = true;
    m_mailFailure->clearFailure();
    m_mailOK->setActivated(false);
    m_mailSpinner->setVisible(true);
    m_mailSpinner->startAnimation();
    // The page may be destroyed before the answer comes. The pointer then turns null and the
    // callbacks return without touching it.
    const QPointer<AccountMailViewController> self(this);
    // The first callback ends the request: flag, spinner and button are settled there. The second
    // just shows a sentence and leaves that state alone, so it cannot stand in for the first.
    AccountHolder::changeUsername(
        m_context->storeManager, typed,
        [self](bool accepted, const ServiceFailure& failure) {
            if (!self)
                return;
            // Must come before refreshMailOKButton below, which would otherwise find a change
            // still under way and leave the button off.
            self->m_changingUsername = false;
            // The typed address stays in the editor, to be sent again.
            if (!accepted)
                self->m_mailFailure->showFailure(
                    failure.sentence(Strings::text(QStringLiteral("UcSettingsAccountPassword_EmailNotSaved")),
                                     Strings::text(QStringLiteral("UcSettingsAccountPassword_EmailUpdateFailed"))));
            self->m_mailSpinner->stopAnimation();
            self->m_mailSpinner->setVisible(false);
            // Read from the store again after either outcome, so the label follows what is stored
            // and not what was typed.
            self->m_mailValue->setAttributedStringValue(FontManager::styledText(self->storedUsername(), 243));
            self->refreshMailOKButton();
        },
        [self] {
            if (self)
                self->m_mailFailure->showFailure(
                    Strings::text(QStringLiteral("UcSettingsAccount_ChangeNotStoredHere")));
        });
}

bool AccountMailViewController::isPasswordEditorShown() const
{
    return m_passEditor && !m_passEditor->isHidden();
}

// Update goes off while the editor is open, and actionPassButtonCancel turns it on again. The
// notice of an earlier change is hidden so that it does not stand above a new attempt.
void AccountMailViewController::actionPassButtonUpdate()
{
    m_passChanged->setVisible(false);
    m_passEditor->setVisible(true);
    m_passUpdate->setActivated(false);
    m_passCurrent->setFocus();
}

// Also closes the editor after an accepted change and at each showing of the page, so it must work
// with an editor that is already closed.
void AccountMailViewController::actionPassButtonCancel()
{
    if (m_changingPassword)
        return;
    // Cleared apart from the fields, because clear() on a field sends no textEdited. Without this
    // line m_password would keep the typed passwords while the fields look empty.
    m_password.clear();
    for (TarvonelSecureTextfield* field : {m_passCurrent, m_passNew, m_passConfirm}) {
        field->clear();
        showError(field, QString());
    }
    m_passOK->setActivated(false);
    m_passFailure->clearFailure();
    m_passEditor->setVisible(false);
    m_passUpdate->setActivated(true);
}

// Refreshes the three fields together, as a change in one can alter the error of another, such as
// a confirmation that no longer matches. The button needs both an idle page and the consent of
// m_password.
void AccountMailViewController::showPasswordErrors()
{
    showError(m_passCurrent, m_password.currentError());
    showError(m_passNew, m_password.newError());
    showError(m_passConfirm, m_password.confirmationError());
    m_passOK->setActivated(!m_changingPassword && m_password.canSubmit());
}

void AccountMailViewController::actionPassButtonOK()
{
    // Without a context there is no store manager to pass on, so nothing is sent and the editor
    // stays as it is.
    if (m_changingPassword || !m_password.canSubmit() || !m_context)
        return;
    // While this is set, actionPassButtonCancel returns at once and showPasswordErrors keeps the
    // button off, even if the user goes on typing.
    m_changingPassword = true;
    m_passFailure->clearFailure();
    m_passOK->setActivated(false);
    m_passSpinner->setVisible(true);
    m_passSpinner->startAnimation();
    const QPointer<AccountMailViewController> self(this);
    AccountHolder::changePassword(
        m_context->storeManager, m_password.current(), m_password.newPassword(),
        [self](bool accepted, const ServiceFailure& failure) {
            if (!self)
                return;
            // Must be cleared before the accepted branch calls actionPassButtonCancel, which
            // returns early while the flag is set and would leave the editor open with the
            // passwords in it.
            self->m_changingPassword = false;
            self->m_passSpinner->stopAnimation();
            self->m_passSpinner->setVisible(false);
            if (accepted) {
                // Done: the editor closes and the row says so until the page is left.
                self->actionPassButtonCancel();
                // Shown after the editor is closed. The notice goes away when the editor is opened
                // again or the page is next shown.
                self->m_passChanged->setVisible(true);
                return;
            }
            // The three fields keep what was typed, to be sent again.
            self->m_passFailure->showFailure(
                failure.sentence(Strings::text(QStringLiteral("UcSettingsAccountPassword_PasswordNotSaved")),
                                 Strings::text(QStringLiteral("UcSettingsAccountPassword_PasswordUpdateFailed"))));
            // The fields may have been edited while the request was out, so m_password is asked
            // again instead of simply turning the button on.
            self->m_passOK->setActivated(self->m_password.canSubmit());
        },
        [self] {
            if (self)
                self->m_passFailure->showFailure(
                    Strings::text(QStringLiteral("UcSettingsAccount_ChangeNotStoredHere")));
        });
}

// The values follow the order routing, subscription, invoice, and are taken as typed, without
// trimming.
AccountHolder::NotificationRecipients AccountMailViewController::typedRecipients() const
{
    return {m_recipients[0]->text(), m_recipients[1]->text(), m_recipients[2]->text()};
}

// The three addresses are sent together, so one invalid field keeps the button off for all. At
// least one must also differ from the store: typing a change and then undoing it turns the button
// off again. Without a store manager there is nothing to compare with, and the addresses count as
// changed.
void AccountMailViewController::refreshNotificationsButton()
{
    const auto store = m_context ? m_context->storeManager : nullptr;
    const AccountHolder::NotificationRecipients typed = typedRecipients();
    const bool valid = StringEmailAddress::isValidEmailAddress(typed.routing) &&
                       StringEmailAddress::isValidEmailAddress(typed.subscription) &&
                       StringEmailAddress::isValidEmailAddress(typed.invoice);
    const bool changed = !store || typed != AccountHolder::notificationRecipients(*store);
    m_notificationsButton->setActivated(!m_updatingNotifications && valid && changed);
}

void AccountMailViewController::actionUpdateButton()
{
    if (m_updatingNotifications || !m_context)
        return;
    m_updatingNotifications = true;
    clearNotificationsFailure();
    m_notificationsButton->setActivated(false);
    // The fields are locked while the request is out, so what they show on return is what was
    // sent. Their text can still be read, and typedRecipients does so below.
    for (TarvonelTextfield* field : m_recipients)
        field->setEnabled(false);
    m_notificationsSpinner->setVisible(true);
    m_notificationsSpinner->startAnimation();
    const QPointer<AccountMailViewController> self(this);
    AccountHolder::changeNotifications(
        m_context->storeManager, typedRecipients(),
        [self](bool accepted, const ServiceFailure& failure) {
            if (!self)
                return;
            // Comes before refreshNotificationsButton at the end, which keeps the button off as
            // long as the flag is set.
            self->m_updatingNotifications = false;
            // The typed addresses stay in their fields, to be sent again.
            if (!accepted)
                self->showNotificationsFailure(failure.sentence(
                    Strings::text(QStringLiteral("UcSettingsAccountPassword_NotificationsNotSaved")),
                    Strings::text(QStringLiteral("UcSettingsAccountPassword_NotificationsUpdateFailed"))));
            // Unlocked after either outcome; otherwise a refused change could not be corrected.
            // The button is then judged against the store as it is now, so addresses that were
            // stored leave it off.
            for (TarvonelTextfield* field : self->m_recipients)
                field->setEnabled(true);
            self->m_notificationsSpinner->stopAnimation();
            self->m_notificationsSpinner->setVisible(false);
            self->refreshNotificationsButton();
        },
        [self] {
            if (self)
                self->showNotificationsFailure(Strings::text(QStringLiteral("UcSettingsAccount_ChangeNotStoredHere")));
        });
}

// Hides the caption first, since the message takes its place. Use this and not showFailure
// directly, or the two texts would overlap.
void AccountMailViewController::showNotificationsFailure(const QString& message)
{
    m_messagesText->setVisible(false);
    m_notificationsFailure->showFailure(message);
}

// The counterpart of showNotificationsFailure: the caption returns when the message goes. It runs
// at each showing of the page and before each new request, so an old failure does not stay beside
// a new attempt.
void AccountMailViewController::clearNotificationsFailure()
{
    m_notificationsFailure->clearFailure();
    m_messagesText->setVisible(true);
}
