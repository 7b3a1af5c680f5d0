// The two forms of the splash that do not sign in: account creation and password reset.
#include "ui/shell/LoginSplashScreenController.h"

#include "AccountCreationWindowLayout.h"
#include "SignInWindowLayout.h"
#include "SplashArtwork.h"
#include "SplashFields.h"

#include "core/Log.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "countries/CountriesStates.h"
#include "graphics/ColorSystem.h"
#include "session/StoreManager.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkTextView.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>

namespace {

// Used both for the field's error and for the Validate button, so the two agree: five characters
// are refused, six accepted.
constexpr int MinimumPasswordLength = 6;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

} // namespace

// Builds the window on first use and returns at once afterwards, so callers may call it freely
// before touching m_crea. What is set here is set once; what must be fresh at each showing belongs
// in goToAccountCreation.
void LoginSplashScreenController::loadCreationWindow()
{
    if (m_crea)
        return;
    window();
    // Has to be filled before the connect and config calls below, which reach the widgets through
    // m_crea.
    m_crea = std::make_unique<AccountCreationWindowLayout>(AccountCreationWindowLayout::build());
    AccountCreationWindowLayout& ui = *m_crea;
    ui.window->setCloseHandler(m_closeHandler);
    // Presses and drags on the window's background now arrive at this controller.
    ui.window->contentView()->setDelegate(this);
    connectCreationWindow();
    ui.creditsLine->setText(text("UcSignInCreation_Feature_1").arg(500));
    ui.creaUser_laptop->setPixmap(QPixmap::fromImage(SplashArtwork::laptop(230)));
    configCGU();
    configLangBox();
    // The country menu (a row per country) is made each time the window is shown.

    ui.creaUser_firstnameField->setErrorMessage(text("VmSettingsAccount_Mandatory"));
    ui.creaUser_lastnameField->setErrorMessage(text("VmSettingsAccount_Mandatory"));
    ui.creaUser_mailField->setErrorMessage(text("VmSettingsAccount_InvalidEmail"));
    ui.creaUser_passwordField->setErrorMessage(text("VmSettingsAccount_PasswordLength"));
    ui.creaUser_passwordConfirmField->setErrorMessage(text("VmSettingsAccount_InvalidConfirmPassword"));
    // Errors show once the user has left the field after a first edit, except the
    // address and the confirmation, which answer as the user types.
    for (TarvonelTextfield* field : {ui.creaUser_firstnameField, ui.creaUser_lastnameField})
        field->setErrorCursorIfShouldWaitForFirstEdition(false);
    ui.creaUser_passwordField->setErrorCursorIfShouldWaitForFirstEdition(false);
    ui.creaUser_mailField->setErrorCursorIfShouldWaitForFirstEdition(true);
    ui.creaUser_passwordConfirmField->setErrorCursorIfShouldWaitForFirstEdition(true);
    // With the fields still empty this leaves the Validate button disabled.
    checkCreaForm();
    SignInWindowLayout::placeAboveCentre(ui.window);
}

void LoginSplashScreenController::connectCreationWindow()
{
    AccountCreationWindowLayout& ui = *m_crea;
    // Text and password fields are different classes, so they are gathered as QLineEdit to share
    // one set of connections. The lambdas take the field along because the handlers need to know
    // which one changed.
    const QList<QLineEdit*> fields{ui.creaUser_firstnameField, ui.creaUser_lastnameField,
                                   ui.creaUser_mailField,      ui.creaUser_phoneNumber,
                                   ui.creaUser_passwordField,  ui.creaUser_passwordConfirmField};
    for (QLineEdit* field : fields) {
        connect(field, &QLineEdit::textChanged, this, [this, field] { controlTextDidChange(field); });
        connect(field, &QLineEdit::editingFinished, this, [this, field] { controlTextDidEndEditing(field); });
        // Enter acts like a click on Validate, and does nothing while the form is incomplete.
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (m_crea->creaUser_Validate->isEnabled())
                ActionCreaUser_validate();
        });
    }
    // Unlike a click, toggled also fires when code changes the box, as clearAccountCreation does.
    connect(ui.creaUser_CGU, &QCheckBox::toggled, this, &LoginSplashScreenController::checkCreaForm);
    connect(ui.creaUser_Validate, &QPushButton::clicked, this, &LoginSplashScreenController::ActionCreaUser_validate);
    connect(ui.creaUser_Cancel, &QPushButton::clicked, this, &LoginSplashScreenController::ActionCreaUser_cancel);
    // This link and the button of the success view share one slot; m_createdAddress tells the two
    // cases apart there.
    connect(ui.backToLogIn, &QPushButton::clicked, this, &LoginSplashScreenController::ActionChoiceCreaBackToLogIn);
    connect(ui.creaWinSignIn, &QPushButton::clicked, this, &LoginSplashScreenController::ActionChoiceCreaBackToLogIn);
    connect(ui.creaErrorButton, &QPushButton::clicked, this, &LoginSplashScreenController::ActionProblem);
    connect(ui.exit, &QPushButton::clicked, this, &LoginSplashScreenController::ActionCreaExit);
    ui.creaUser_countryScrollButton->setDelegate(this);
    ui.creaUser_langChoiceScrollButton->setDelegate(this);
}

// Joins two pieces of text into one sentence and gives the link to the second only, so the words
// before it stay plain.
void LoginSplashScreenController::configCGU()
{
    const QColor grey = ColorSystem::greyColor113();
    AttributedString sentence = FontManager::styledText(text("UcSignInCreation_Policies1"), 12, false, grey);
    AttributedString terms = FontManager::styledText(text("UcSignInCreation_Policies2"), 12, false, grey, false, true);
    terms.setLink(text("UcSignInCreation_PoliciesLink"));
    sentence.append(terms);
    m_crea->creaUser_CGUfield->setAttributedString(sentence);
    m_crea->creaUser_CGUfield->document()->setDocumentMargin(0);
}

void LoginSplashScreenController::configLangBox()
{
    ScrollButton* box = m_crea->creaUser_langChoiceScrollButton;
    KeyedValues<AttributedString> titles;
    titles.insert(QStringLiteral("fr"), FontManager::styledText(QStringLiteral("Français"), 225));
    titles.insert(QStringLiteral("en"), FontManager::styledText(QStringLiteral("English"), 225));
    box->setMenuTitles(titles, QVariantList{QStringLiteral("en"), QStringLiteral("fr")});
    // French is chosen first, then the language named by the "lang" string: with "en" there, the
    // second call moves the choice to English.
    box->selectItemWithKey(QStringLiteral("fr"));
    box->selectItemWithKey(text("lang"));
    // Without a valid choice m_currentLangCode keeps its earlier value. The code is sent with the
    // sign-up request.
    if (box->selectedKey().isValid())
        m_currentLangCode = box->selectedKey().toString();
}

// Rebuilds the menu and puts the choice back to the country of the default locale. Call it before
// configPhoneNumber, which takes its prefix from m_currentCountry.
void LoginSplashScreenController::configureCountryBox()
{
    m_countries = Country::countriesSortedByAlpha();
    // Gives the territory's code, such as "FR" for the locale fr_FR; the match below needs country
    // keys in the same form.
    const QString localeCode = QLocale::territoryToCode(QLocale().territory());
    // Cleared first, so that a locale whose country is not in the list ends with no country rather
    // than with the previous choice. Sign-up then sends an empty country code.
    m_currentCountry.reset();
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (const Country& country : std::as_const(m_countries)) {
        titles.insert(country.countryKey(),
                      FontManager::styledText(country.countryDisplayName(), 14, false, ColorSystem::greyColor()));
        // The titles are looked up by key; this list carries the order of the rows, which is the
        // alphabetical one of m_countries.
        keys.append(country.countryKey());
        if (country.countryKey() == localeCode)
            m_currentCountry = country;
    }
    ScrollButton* box = m_crea->creaUser_countryScrollButton;
    box->setMenuTitles(titles, keys);
    box->selectItemWithKey(m_currentCountry ? QVariant(m_currentCountry->countryKey()) : QVariant());
}

// Replaces the whole content of the phone field, typed digits included. A prefix of "+33" gives
// "+33 ", ready for the number; with no country or no known prefix the field is emptied.
void LoginSplashScreenController::configPhoneNumber()
{
    const QString prefix =
        m_currentCountry ? CountriesStates::allPhonePrefix().value(m_currentCountry->countryKey()) : QString();
    m_crea->creaUser_phoneNumber->setText(prefix.isEmpty() ? QString() : prefix + u' ');
}

// Applies the rule of the one field that changed, so fields the user has not reached are not
// marked, then checks the form as a whole. The phone number has no rule and goes straight to that
// check.
void LoginSplashScreenController::checkCreationField(QLineEdit* changed)
{
    if (!m_crea)
        return;
    AccountCreationWindowLayout& ui = *m_crea;
    if (changed == ui.creaUser_firstnameField || changed == ui.creaUser_lastnameField) {
        // The comparison above proves the field is one of the two text fields, which makes the
        // downcast valid.
        SplashFields::setError(static_cast<TarvonelTextfield*>(changed), changed->text().isEmpty());
    } else if (changed == ui.creaUser_mailField) {
        SplashFields::setError(ui.creaUser_mailField, !StringEmailAddress::isValidEmailAddress(changed->text()));
    } else if (changed == ui.creaUser_passwordField) {
        SplashFields::setError(ui.creaUser_passwordField, changed->text().size() < MinimumPasswordLength);
        // A confirmation already typed follows the password it confirms.
        if (!ui.creaUser_passwordConfirmField->text().isEmpty())
            SplashFields::setError(ui.creaUser_passwordConfirmField,
                                   ui.creaUser_passwordConfirmField->text() != changed->text());
    } else if (changed == ui.creaUser_passwordConfirmField) {
        SplashFields::setError(ui.creaUser_passwordConfirmField, changed->text() != ui.creaUser_passwordField->text());
    } else if (changed != ui.creaUser_phoneNumber) {
        // Not a field of this form, so its button has nothing to follow.
        return;
    }
    checkCreaForm();
}

// Works from the field contents, not from the error marks, so it gives the right answer even after
// changes made with signals blocked. Country and phone number are optional and do not count.
// ActionCreaUser_validate relies on the button's state, so each change to a required field must
// lead here.
void LoginSplashScreenController::checkCreaForm()
{
    if (!m_crea)
        return;
    const AccountCreationWindowLayout& ui = *m_crea;
    const QString password = ui.creaUser_passwordField->text();
    ui.creaUser_Validate->setEnabled(
        !ui.creaUser_firstnameField->text().isEmpty() && !ui.creaUser_lastnameField->text().isEmpty() &&
        StringEmailAddress::isValidEmailAddress(ui.creaUser_mailField->text()) &&
        password.size() >= MinimumPasswordLength && ui.creaUser_passwordConfirmField->text() == password &&
        ui.creaUser_CGU->isChecked());
}

// Hides the creation window, if there is one, and brings the sign-in window forward. The creation
// window is kept for the next time. withForm also returns to the sign-in form; without it the
// window comes back on the view it was left on.
void LoginSplashScreenController::showSignInWindow(bool withForm)
{
    if (m_crea)
        m_crea->window->hide();
    m_isLogin = true;
    if (withForm)
        backToSignInView();
    m_ui->window->show();
    m_ui->window->raise();
    m_ui->window->activateWindow();
}

// Prepares the window before showing it: errors of an earlier attempt go, the country and prefix
// are set again, and the form takes the place of a success view left from an earlier sign-up.
void LoginSplashScreenController::goToAccountCreation()
{
    loadCreationWindow();
    AccountCreationWindowLayout& ui = *m_crea;
    ui.creaErrorField->hide();
    ui.creaErrorButton->hide();
    configureCountryBox();
    configPhoneNumber();
    // Otherwise an address from an earlier sign-up could be filled into the sign-in form on the
    // way back.
    m_createdAddress.clear();
    ui.creaFormView->show();
    ui.creaWinView->hide();
    checkCreaForm();
    ui.window->show();
    ui.window->raise();
    ui.window->activateWindow();
    m_ui->window->hide();
    m_isLogin = false;
    ui.creaUser_firstnameField->setFocus();
}

void LoginSplashScreenController::setCreationFieldsEnabled(bool enabled)
{
    const AccountCreationWindowLayout& ui = *m_crea;
    // The casts give the braced list a single element type; the loop could not deduce one from two
    // classes.
    for (QLineEdit* field :
         {static_cast<QLineEdit*>(ui.creaUser_firstnameField), static_cast<QLineEdit*>(ui.creaUser_lastnameField),
          static_cast<QLineEdit*>(ui.creaUser_mailField), static_cast<QLineEdit*>(ui.creaUser_phoneNumber),
          static_cast<QLineEdit*>(ui.creaUser_passwordField),
          static_cast<QLineEdit*>(ui.creaUser_passwordConfirmField)})
        field->setEnabled(enabled);
}

// Sends the sign-up request and returns; the rest happens in the two callbacks. Both begin with
// answered(), which undoes the waiting state set here, before they show a result.
void LoginSplashScreenController::ActionCreaUser_validate()
{
    loadCreationWindow();
    AccountCreationWindowLayout& ui = *m_crea;
    // The button's state stands for a complete form, so a call made by another route is held to
    // the same conditions.
    if (!ui.creaUser_Validate->isEnabled())
        return;
    ui.creaUser_loader->show();
    ui.creaUser_loader->startAnimation();
    ui.creaErrorField->hide();
    ui.creaErrorButton->hide();
    ui.creaUser_Validate->setEnabled(false);
    // An edit during the request would run checkCreaForm, which could enable the button again.
    setCreationFieldsEnabled(false);

    // Kept as a local so that the callback remembers the address that was sent, whatever the field
    // holds by then. Names, address and phone number are trimmed; the password goes as typed.
    const QString address = ui.creaUser_mailField->text().trimmed();
    // The answer may come after this controller has been destroyed. The QPointer is null by then,
    // where a captured this would dangle.
    const QPointer<LoginSplashScreenController> self(this);
    // Ends the wait for both outcomes. False means the controller is gone and the caller must
    // touch nothing more; otherwise the button is worked out again from the fields.
    auto answered = [self] {
        if (!self)
            return false;
        self->m_crea->creaUser_loader->stopAnimation();
        self->m_crea->creaUser_loader->hide();
        self->setCreationFieldsEnabled(true);
        self->checkCreaForm();
        return true;
    };
    AccountSignIn::signUpWithUsername(
        address, ui.creaUser_passwordField->text(), ui.creaUser_firstnameField->text().trimmed(),
        ui.creaUser_lastnameField->text().trimmed(), m_currentLangCode,
        m_currentCountry ? m_currentCountry->countryKey() : QString(), ui.creaUser_phoneNumber->text().trimmed(),
        [self, answered, address](const AccountSignIn::JSON&, int code) {
            QV_LOG_INFO("ActionCreaUser success");
            if (!answered())
                return;
            AccountCreationWindowLayout& ui = *self->m_crea;
            // An answer is not yet an account: code 0 means it was created, 5 that it already
            // exists, and other codes give the general message.
            if (code == 0) {
                // Held until the user goes back to sign in, where ActionChoiceCreaBackToLogIn
                // fills it in.
                self->m_createdAddress = address;
                ui.creaFormView->hide();
                ui.creaWinView->show();
                ui.creaWinSignIn->setFocus();
                return;
            }
            ui.creaErrorField->setText(
                text(code == 5 ? "UcSignInCreation_SignUpError_Exists" : "UcSignInCreation_SignUpError_Unknown"));
            ui.creaErrorField->show();
            // Support is offered for an unknown error only; with code 5 the message is enough and
            // the button stays hidden.
            ui.creaErrorButton->setVisible(code != 5);
        },
        [self, answered](const AccountSignIn::JSON&, int) {
            QV_LOG_INFO("ActionCreaUser failure");
            if (!answered())
                return;
            self->m_crea->creaErrorField->setText(text("UcSignInCreation_SignUpError_Unknown"));
            self->m_crea->creaErrorField->show();
        });
}

void LoginSplashScreenController::ActionCreaUser_cancel()
{
    // Clearing comes first, so nothing typed is left when the window is opened again.
    clearAccountCreation();
    showSignInWindow(false);
}

void LoginSplashScreenController::ActionChoiceCreaBackToLogIn()
{
    // Takes the address and empties the member in one step, so it is used once. It is empty when
    // the user leaves without having created an account, and the login field is then left alone.
    const QString created = std::exchange(m_createdAddress, QString());
    clearAccountCreation();
    showSignInWindow(true);
    // The account just created is the one to sign in with.
    if (!created.isEmpty()) {
        m_ui->login->setText(created);
        m_ui->pwd->setFocus();
    }
}

void LoginSplashScreenController::ActionCreaExit()
{
    // The handler decides when there is one; otherwise close() goes through the window's own
    // closeEvent.
    if (m_closeHandler)
        m_closeHandler();
    else
        m_crea->window->close();
}

// Empties the form and its errors without showing or hiding a window. The phone number is not
// touched here; goToAccountCreation writes it afresh.
void LoginSplashScreenController::clearAccountCreation()
{
    if (!m_crea)
        return;
    AccountCreationWindowLayout& ui = *m_crea;
    ui.creaErrorField->hide();
    ui.creaErrorButton->hide();
    for (QLineEdit* field :
         {static_cast<QLineEdit*>(ui.creaUser_firstnameField), static_cast<QLineEdit*>(ui.creaUser_lastnameField),
          static_cast<QLineEdit*>(ui.creaUser_mailField), static_cast<QLineEdit*>(ui.creaUser_passwordField),
          static_cast<QLineEdit*>(ui.creaUser_passwordConfirmField)}) {
        // clear() would emit textChanged, and the handler would then mark the emptied field as
        // wrong. The block ends with each turn of the loop.
        const QSignalBlocker quiet(field);
        field->clear();
    }
    // With the signals blocked no handler updates the marks, so they are removed by hand.
    for (TarvonelTextfield* field : {ui.creaUser_firstnameField, ui.creaUser_lastnameField, ui.creaUser_mailField})
        SplashFields::setError(field, false);
    for (TarvonelSecureTextfield* field : {ui.creaUser_passwordField, ui.creaUser_passwordConfirmField})
        SplashFields::setError(field, false);
    ui.creaUser_CGU->setChecked(false);
    configureCountryBox();
    checkCreaForm();
}

void LoginSplashScreenController::updatePasswordReinitButton()
{
    m_ui->passwordReinitButt->setEnabled(StringEmailAddress::isValidEmailAddress(m_ui->passwordReinitField->text()));
}

void LoginSplashScreenController::ActionPwdLost()
{
    // Comes before the first use of the reset widgets, here and in ActionPasswordReinit.
    loadLaterViews();
    m_ui->passwordReinitAlertView->hide();
    // Start from the address of the sign-in form when the reset form has none yet.
    if (m_ui->passwordReinitField->text().isEmpty())
        m_ui->passwordReinitField->setText(m_ui->login->text().trimmed());
    setViewAsMain(m_ui->passwordReinitView);
    // Runs after the address has been filled in, so a valid one enables the button at once.
    updatePasswordReinitButton();
    m_ui->passwordReinitField->setFocus();
}

// Follows the pattern of ActionCreaUser_validate: waiting state, request, then answered() at the
// start of both callbacks, with a QPointer in case the controller is gone.
void LoginSplashScreenController::ActionPasswordReinit()
{
    loadLaterViews();
    if (!m_ui->passwordReinitButt->isEnabled())
        return;
    m_ui->passwordReinitAlertView->hide();
    m_ui->passwordReinitLoader->show();
    m_ui->passwordReinitLoader->startAnimation();
    m_ui->passwordReinitButt->setEnabled(false);
    const QString address = m_ui->passwordReinitField->text().trimmed();
    const QPointer<LoginSplashScreenController> self(this);
    auto answered = [self] {
        if (!self)
            return false;
        self->m_ui->passwordReinitLoader->stopAnimation();
        self->m_ui->passwordReinitLoader->hide();
        self->updatePasswordReinitButton();
        return true;
    };
    AccountSignIn::resetPassordForEmail(
        address,
        [self, answered, address] {
            QV_LOG_INFO("ActionPasswordReinit success");
            if (!answered())
                return;
            // The address goes into the sign-in form for the user's return, and the error mark is
            // removed since it may belong to the text replaced.
            self->m_ui->login->setText(address);
            SplashFields::setError(self->m_ui->login, false);
            self->setViewAsMain(self->m_ui->passwordReinitViewSuccess);
        },
        [self, answered] {
            QV_LOG_INFO("ActionPasswordReinit failure");
            if (!answered())
                return;
            // The reset form stays in place under the alert, and answered() has already enabled
            // the button for another try if the address is valid.
            self->m_ui->passwordReinitAlertView->show();
        });
}

void LoginSplashScreenController::ActionPasswordReinitCancel()
{
    backToSignInView();
}
