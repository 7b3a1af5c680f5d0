/*
 * Runs the sign-in window: tries an automatic sign-in, shows the form, lets the user pick an
 * account and hands over once it is open. loadWindow() builds and connects the window on first use
 * and queues autolog(). An automatic or typed sign-in that succeeds goes on to openAccount(),
 * which opens the account in the background and then calls the delegate on the main thread; a
 * typed one passes through chooseAccountFromStoreManager() first. m_signInAttempt numbers the
 * attempts so that late answers are dropped, and setViewAsMain() switches between the window's
 * views.
 */
#include "LoginSplashScreenController.h"

#include "QVAppDelegate.h"
#include "login/AccountCreationWindowLayout.h"
#include "login/SignInWindowLayout.h"
#include "login/SplashArtwork.h"
#include "login/SplashFields.h"
#include "ui/kit/LinkOpening.h"

#include "account/Account.h"
#include "core/ApplicationRelaunch.h"
#include "core/Dispatch.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/SettingsManager.h"
#include "core/StorageFailure.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "countries/CountriesStates.h"
#include "graphics/ColorSystem.h"
#include "session/StoreManager.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int MinimumPasswordLength = 6;
constexpr int ShakeDurationMs = 500;
constexpr int ShakeCount = 4;
constexpr double ShakeAmplitude = 0.05;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// Empty when the licence has no account or the account no display name. It gives both the order
// and the titles of the account menu.
QString accountName(const License& license)
{
    return license.account ? license.account->displayName.value_or(QString()) : QString();
}

void openInBrowser(const QString& address)
{
    LinkOpening::open(QUrl(address));
}

} // namespace

LoginSplashScreenController::LoginSplashScreenController(QObject* parent)
    : QObject(parent)
{
}

// The controller owns both windows: m_window is the one in m_ui, and the creation window is
// reached through m_crea.
LoginSplashScreenController::~LoginSplashScreenController()
{
    if (m_crea)
        delete m_crea->window;
    delete m_window;
}

// Keeps the handler for a sign-in window loaded later, which gets it in loadWindow(), and passes
// it to the windows that exist already.
void LoginSplashScreenController::setCloseHandler(std::function<void()> handler)
{
    m_closeHandler = std::move(handler);
    if (m_ui)
        m_ui->window->setCloseHandler(m_closeHandler);
    if (m_crea)
        m_crea->window->setCloseHandler(m_closeHandler);
}

// Built on the first call. Methods that may run before the window exists call this first, since
// m_ui can be null until then.
QWidget* LoginSplashScreenController::window()
{
    if (!m_window)
        loadWindow();
    return m_window;
}

QWidget* LoginSplashScreenController::creationWindow()
{
    return creationLayout().window;
}

// Builds the later views too, so the layout returned is complete; the field accessors below have
// the same effect.
const SignInWindowLayout& LoginSplashScreenController::signInLayout()
{
    loadLaterViews();
    return *m_ui;
}

const AccountCreationWindowLayout& LoginSplashScreenController::creationLayout()
{
    loadCreationWindow();
    return *m_crea;
}

QLineEdit* LoginSplashScreenController::loginField()
{
    return signInLayout().login;
}
QLineEdit* LoginSplashScreenController::passwordField()
{
    return signInLayout().pwd;
}
QCheckBox* LoginSplashScreenController::rememberMe()
{
    return signInLayout().rememberMe;
}
QPushButton* LoginSplashScreenController::connexionButton()
{
    return signInLayout().connexion;
}
QLabel* LoginSplashScreenController::errorLabel()
{
    return signInLayout().signErrorLabel;
}

// Takes a sign-in window built elsewhere in place of building one. It has to come before the first
// window() call: once a window is loaded, the layout passed here is ignored.
void LoginSplashScreenController::adoptWindow(std::unique_ptr<SignInWindowLayout> shown)
{
    if (m_window || !shown)
        return;
    m_ui = std::move(shown);
    loadWindow();
}

void LoginSplashScreenController::loadWindow()
{
    // A window a start has shown has its static texts already.
    if (!m_ui) {
        m_ui = std::make_unique<SignInWindowLayout>(SignInWindowLayout::build());
        m_ui->setStaticTexts();
    }
    m_ui->buildFormViews();
    m_window = m_ui->window;
    m_ui->window->setCloseHandler(m_closeHandler);
    setViewAsMain(m_ui->spinningView);
    // The creation form's language box offers the interface's language first.
    m_currentLangCode = text("lang") == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("fr");
    m_ui->window->contentView()->setDelegate(this);

    connectSignInWindow();
    configureErrorMessages();
    m_ui->rememberMe->setChecked(true);
    // Null marks no field as wrong: this sets the state of the sign-in button alone.
    validateConnection(nullptr);

    // Started once the window is up; the network part answers on the main thread.
    QTimer::singleShot(0, this, &LoginSplashScreenController::autolog);
}

void LoginSplashScreenController::connectSignInWindow()
{
    SignInWindowLayout& ui = *m_ui;
    for (QLineEdit* field : {static_cast<QLineEdit*>(ui.login), static_cast<QLineEdit*>(ui.pwd)}) {
        connectTextEvents(field);
        // Enter acts as the button does, under the same condition, and is ignored while m_isLogin
        // is false.
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (m_isLogin && m_ui->connexion->isEnabled())
                ActionConnexion();
        });
    }
    connect(ui.connexion, &QPushButton::clicked, this, &LoginSplashScreenController::ActionConnexion);
    connect(ui.cancelSignIn, &QPushButton::clicked, this, &LoginSplashScreenController::ActionCancelSignIn);
    connect(ui.rememberMe, &QCheckBox::clicked, this, &LoginSplashScreenController::rememberMeAction);
    connect(ui.pwdLost, &QPushButton::clicked, this, &LoginSplashScreenController::ActionPwdLost);
    connect(ui.newUser, &QPushButton::clicked, this, &LoginSplashScreenController::ActionNewUser);
    connect(ui.choiceAlreadyMember, &QPushButton::clicked, this,
            &LoginSplashScreenController::ActionChoiceAlreadyMember);
    connect(ui.choiceCreateAccount, &QPushButton::clicked, this,
            &LoginSplashScreenController::ActionChoiceCreateAccount);
    connect(ui.problem, &QPushButton::clicked, this, &LoginSplashScreenController::ActionProblem);
    connect(ui.exit, &QPushButton::clicked, this, &LoginSplashScreenController::ActionExit);
}

// Sends a field's two events to the common handlers together with the field, which is how those
// tell the fields apart. To be called once per field: a second call would run the handlers twice.
void LoginSplashScreenController::connectTextEvents(QLineEdit* field)
{
    connect(field, &QLineEdit::textChanged, this, [this, field] { controlTextDidChange(field); });
    connect(field, &QLineEdit::editingFinished, this, [this, field] { controlTextDidEndEditing(field); });
}

// Builds and connects the views for account choice and password reset when first needed. The
// hasLaterViews() check keeps a repeated call from connecting the buttons twice, which would run
// their actions twice per click.
void LoginSplashScreenController::loadLaterViews()
{
    window();
    if (m_ui->hasLaterViews())
        return;
    SignInWindowLayout& ui = *m_ui;
    ui.buildLaterViews();
    ui.choiceScrollButton->setDelegate(this);
    connect(ui.choseLicense, &QPushButton::clicked, this, &LoginSplashScreenController::ActionChoseLicense);
    connect(ui.multiAccountBack, &QPushButton::clicked, this, [this] {
        // Leaving the choice gives up the login that waits for it: without a store manager,
        // ActionChoseLicense() does nothing.
        m_storeManager.reset();
        backToSignInView();
    });

    connectTextEvents(ui.passwordReinitField);
    connect(ui.passwordReinitField, &QLineEdit::returnPressed, this, [this] {
        if (m_ui->passwordReinitButt->isEnabled())
            ActionPasswordReinit();
    });
    ui.passwordReinitField->setErrorMessage(text("VmSettingsAccount_InvalidEmail"));
    // Its error shows once the user has left it after a first edit.
    ui.passwordReinitField->setErrorCursorIfShouldWaitForFirstEdition(false);
    connect(ui.passwordReinitButt, &QPushButton::clicked, this, &LoginSplashScreenController::ActionPasswordReinit);
    connect(ui.passwordReinitCancel, &QPushButton::clicked, this,
            &LoginSplashScreenController::ActionPasswordReinitCancel);
    connect(ui.passwordReinitSuccessBack, &QPushButton::clicked, this, &LoginSplashScreenController::backToSignInView);
}

void LoginSplashScreenController::configureErrorMessages()
{
    m_ui->login->setErrorMessage(text("VmSettingsAccount_InvalidEmail"));
    m_ui->pwd->setErrorMessage(text("VmSettingsAccount_PasswordLength"));

    // Errors show once the user has left the field after a first edit.
    m_ui->login->setErrorCursorIfShouldWaitForFirstEdition(false);
    m_ui->pwd->setErrorCursorIfShouldWaitForFirstEdition(false);
}

void LoginSplashScreenController::centerOnScreenAndSetVisible()
{
    window();
    if (m_crea)
        SignInWindowLayout::placeAboveCentre(m_crea->window);
    SignInWindowLayout::placeAboveCentre(m_ui->window);
    m_ui->window->show();
    m_ui->window->raise();
    m_ui->window->activateWindow();
}

// The switch goes through runOnMainThreadAsync(), so currentMainView() can still give the old view
// right after this call. The controller or the view may be gone by the time it runs, hence the
// guarded pointers. A null view changes nothing. The spinner turns while its view is the one shown
// and is stopped otherwise.
void LoginSplashScreenController::setViewAsMain(QWidget* view)
{
    const QPointer<LoginSplashScreenController> self(this);
    const QPointer<QWidget> shown(view);
    runOnMainThreadAsync([self, shown] {
        if (!self || !self->m_ui || !shown)
            return;
        self->m_ui->containerLayout->setCurrentWidget(shown);
        if (shown == self->m_ui->spinningView)
            self->m_ui->spinner->startAnimation();
        else
            self->m_ui->spinner->stopAnimation();
    });
}

QWidget* LoginSplashScreenController::mainView(MainView view) const
{
    if (!m_ui)
        return nullptr;
    switch (view) {
    case MainView::Spinning:
        return m_ui->spinningView;
    case MainView::Choice:
        return m_ui->choiceView;
    case MainView::SignIn:
        return m_ui->signInView;
    case MainView::MultiAccount:
        return m_ui->multiAccountView;
    case MainView::PasswordReinit:
        return m_ui->passwordReinitView;
    case MainView::PasswordReinitSuccess:
        return m_ui->passwordReinitViewSuccess;
    }
    return nullptr;
}

// Compares the layout's current widget with the views one by one. Spinning is the answer when none
// matches, which includes a window not loaded yet.
LoginSplashScreenController::MainView LoginSplashScreenController::currentMainView() const
{
    for (MainView view : {MainView::Choice, MainView::SignIn, MainView::MultiAccount, MainView::PasswordReinit,
                          MainView::PasswordReinitSuccess}) {
        if (m_ui && m_ui->containerLayout->currentWidget() == mainView(view))
            return view;
    }
    return MainView::Spinning;
}

void LoginSplashScreenController::focusLogin()
{
    m_ui->login->setFocus();
}

// Hides an earlier error, so a caller with a message of its own must show it afterwards.
void LoginSplashScreenController::backToSignInView()
{
    window();
    m_ui->signErrorLabel->hide();
    setViewAsMain(m_ui->signInView);
    focusLogin();
}

// Picks the first view. Without "stay signed in" that is the choice view when no store exists, and
// the form otherwise. With it, the last login is tried behind the spinner, and the form comes back
// with the address filled in if that fails.
void LoginSplashScreenController::autolog()
{
    window();
    if (!SettingsManager::staySignedIn()) {
        // Kept until openAccount() hands it to the delegate.
        m_shouldShowQuickstart = !AccountSignIn::someStoreExists();
        setViewAsMain(m_shouldShowQuickstart ? m_ui->choiceView : m_ui->signInView);
        focusLogin();
        // At a relog nothing else brings the hidden window back.
        if (!m_window->isVisible() && m_isLogin)
            centerOnScreenAndSetVisible();
        return;
    }
    setViewAsMain(m_ui->spinningView);
    m_ui->cancelSignIn->setVisible(true);
    const QString loginId = SettingsManager::currentLoginId().value_or(QString());
    const QPointer<LoginSplashScreenController> self(this);
    // Both callbacks carry this number. If this attempt is 1 and the user gives up, the counter
    // goes to 2, so an answer to attempt 1 no longer matches and is dropped.
    const quint64 attempt = ++m_signInAttempt;
    // The store manager's rules decide: an answer of the service is final, the stored
    // file is tried only when no answer came.
    StoreManager::signInWithLoginId(
        loginId,
        [self, attempt](const std::shared_ptr<StoreManager>& manager) {
            // No licence is named for an automatic sign-in: loginToLicense() gets an empty
            // optional.
            if (self && self->m_signInAttempt == attempt)
                self->openAccount(manager, std::nullopt, true);
        },
        [self, loginId, attempt](int code) {
            QV_LOG_ERROR("signIn FAILED : error code = %1", code);
            if (!self || self->m_signInAttempt != attempt)
                return;
            // The stored login gives the address, which leaves the password to type; without a
            // stored login the field is emptied.
            const std::optional<Store> stored = AccountSignIn::loadWithLoginId(loginId);
            self->m_ui->login->setText(stored ? stored->username.value_or(QString()) : QString());
            self->setViewAsMain(self->m_ui->signInView);
            self->focusLogin();
            if (!self->m_window->isVisible() && self->m_isLogin)
                self->centerOnScreenAndSetVisible();
        });
}

// The button's state stands for the result of validateConnection(), so a form that does not pass
// goes no further. The address is trimmed, the password is passed on as typed.
void LoginSplashScreenController::ActionConnexion()
{
    window();
    if (!m_ui->connexion->isEnabled())
        return;
    m_ui->signErrorLabel->hide();
    setViewAsMain(m_ui->spinningView);
    m_ui->cancelSignIn->setVisible(true);
    const QPointer<LoginSplashScreenController> self(this);
    const quint64 attempt = ++m_signInAttempt;
    StoreManager::signInWithTypedPassword(
        m_ui->login->text().trimmed(), m_ui->pwd->text(),
        [self, attempt](const std::shared_ptr<StoreManager>& manager) {
            if (!self || self->m_signInAttempt != attempt)
                return QV_LOG_INFO("[uid:%1|HUMANSIGNIN] A sign-in given up was answered: dropped",
                                   manager->store().login.uid);
            QV_LOG_INFO("[uid:%1|HUMANSIGNIN] Signin successfully", manager->store().login.uid);
            self->chooseAccountFromStoreManager(manager);
        },
        [self, attempt](int code) {
            if (self && self->m_signInAttempt == attempt)
                self->failedWithLoginResult(code);
        });
}

// The request itself is not stopped here: raising the counter makes its answer stale. The action
// is refused while the button is hidden, as during openAccount(). isHidden() looks at the button's
// own state, whether or not its window is on screen.
void LoginSplashScreenController::ActionCancelSignIn()
{
    if (!m_ui || m_ui->cancelSignIn->isHidden())
        return;
    ++m_signInAttempt;
    QV_LOG_INFO("The sign-in under way is given up");
    backToSignInView();
}

// Follows a typed sign-in. No licence: back to the form with an error. One: opened at once.
// Several: sorted by account name into a menu, with the store manager kept in m_storeManager until
// ActionChoseLicense() takes it.
void LoginSplashScreenController::chooseAccountFromStoreManager(const std::shared_ptr<StoreManager>& storeManager)
{
    SettingsManager::setStaySignedIn(m_ui->rememberMe->isChecked());
    // Stored here because openAccount() does it for an automatic sign-in alone.
    SettingsManager::setCurrentLoginId(storeManager->store().login.uid);
    const QList<License> licenses = storeManager->store().login.licenses.value_or(QList<License>());
    if (licenses.isEmpty()) {
        // A sign-in that opens no account: nothing to choose from.
        setViewAsMain(m_ui->signInView);
        focusLogin();
        shakeView();
        return showSignInError(text("UcSignInConnection_NoAccount"));
    }
    if (licenses.size() == 1)
        return openAccount(storeManager, licenses.first(), false);
    loadLaterViews();

    QList<License> ordered = licenses;
    // Names are compared by character code, so "Zoe" comes before "anna"; equal names keep the
    // order they had in the login.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const License& a, const License& b) { return accountName(a) < accountName(b); });
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    m_licensesObj.clear();
    for (const License& license : ordered) {
        titles.insert(license.uid,
                      FontManager::styledText(accountName(license), 13, false, ColorSystem::darkGreyColor()));
        keys.append(license.uid);
        // The menu's keys and this map share the licence's uid: that is how a selected key leads
        // back to its licence.
        m_licensesObj.insert(license.uid, license);
    }
    m_ui->choiceScrollButton->setMenuTitles(titles, keys);
    m_ui->choiceScrollButton->selectFirstKey();
    m_selectedLicense = m_licensesObj.value(keys.first().toString());
    m_storeManager = storeManager;
    setViewAsMain(m_ui->multiAccountView);
    m_ui->choseLicense->setFocus();
}

void LoginSplashScreenController::ActionChoseLicense()
{
    if (!m_storeManager || !m_ui->hasLaterViews())
        return;
    const QString key = m_ui->choiceScrollButton->selectedKey().toString();
    if (!m_licensesObj.contains(key))
        return;
    m_selectedLicense = m_licensesObj.value(key);
    // Taken out of the member, so a second click finds none and the account is not opened twice.
    const std::shared_ptr<StoreManager> manager = std::exchange(m_storeManager, nullptr);
    openAccount(manager, m_selectedLicense, false);
}

// Opens the account in the background, then returns to the main thread to touch the window. The
// captured shared pointer keeps the store manager alive meanwhile. An empty licence is passed on
// as it is, and `automatic` decides how a failure is told.
void LoginSplashScreenController::openAccount(const std::shared_ptr<StoreManager>& storeManager,
                                              const std::optional<License>& license, bool automatic)
{
    setViewAsMain(m_ui->spinningView);
    // The account's opening is not a wait for the service: it runs to its end.
    m_ui->cancelSignIn->setVisible(false);
    const QPointer<LoginSplashScreenController> self(this);
    // Opening an account works on disk and starts its services: off the main thread.
    runInBackground([self, storeManager, license, automatic] {
        const bool opened = storeManager->loginToLicense(license);
        if (opened && automatic) {
            const Store& store = storeManager->store();
            SettingsManager::setCurrentLoginId(store.login.uid);
            QV_LOG_INFO("[aid:%1-uid:%2-lid:%3|AUTOLOG] Signin successfully",
                        store.license && store.license->account ? store.license->account->uid : QString(),
                        store.login.uid, store.licenseId.value_or(QString()));
        }
        runOnMainThreadAsync([self, opened, automatic] {
            if (!self)
                return;
            if (!opened) {
                // A typed sign-in that fails here gets the shake and the message, with 0 as its
                // code; an automatic one just returns to the form.
                if (!automatic)
                    return self->failedWithLoginResult(0);
                self->setViewAsMain(self->m_ui->signInView);
                return self->focusLogin();
            }
            self->m_selectedLicense.reset();
            self->m_licensesObj.clear();
            self->m_ui->pwd->clear();
            // The controller is tested again after this call, because the delegate may have
            // deleted it.
            if (self->m_delegate)
                self->m_delegate->goWithQuickStart(self->m_shouldShowQuickstart);
            // Ready for the next sign-out while hidden.
            if (self)
                self->backToSignInView();
        });
    });
}

void LoginSplashScreenController::failedWithLoginResult(int code)
{
    setViewAsMain(m_ui->signInView);
    focusLogin();
    shakeView();
    QV_LOG_ERROR("signIn FAILED : error code = %1", code);
    showSignInError(AccountSignIn::failureText(code));
}

void LoginSplashScreenController::showSignInError(const QString& message)
{
    m_ui->signErrorLabel->setText(message);
    m_ui->signErrorLabel->show();
}

void LoginSplashScreenController::languageNotSaved()
{
    if (!m_crea)
        return;
    // Back to the language the interface runs in, since the new one was not stored; anything but
    // "en" gives "fr".
    m_currentLangCode = text("lang") == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("fr");
    m_crea->creaUser_langChoiceScrollButton->selectItemWithKey(m_currentLangCode);
    m_crea->creaErrorField->setText(
        StorageFailure::failureText(QStringLiteral("UcSettingsGeneral_LanguageNotSaved"), {}, Language::storedIn()));
    m_crea->creaErrorField->show();
}

// Moves the window left and right four times around its place in 500 ms. The 8 swings sit at 1/9
// to 8/9 of the time, about 56 ms apart, and the last step returns to the start.
void LoginSplashScreenController::shakeView()
{
    QWidget* shaken = m_isLogin || !m_crea ? m_ui->window : m_crea->window;
    if (m_shake)
        m_shake->stop();
    // A shake under way has displaced the window, so its start value is used instead of the
    // current position; otherwise repeated errors would shift the window. stop() leaves the
    // deletion to the event loop, so the value can still be read.
    const QPoint origin = m_shake ? m_shake->startValue().toPoint() : shaken->pos();
    // A twentieth of the width: 30 pixels for 600, and at least 1.
    const int offset = std::max(1, int(shaken->width() * ShakeAmplitude));
    auto* animation = new QPropertyAnimation(shaken, "pos", this);
    animation->setDuration(ShakeDurationMs);
    animation->setStartValue(origin);
    for (int i = 0; i < ShakeCount; ++i) {
        animation->setKeyValueAt((i * 2 + 1) / double(ShakeCount * 2 + 1), origin - QPoint(offset, 0));
        animation->setKeyValueAt((i * 2 + 2) / double(ShakeCount * 2 + 1), origin + QPoint(offset, 0));
    }
    animation->setEndValue(origin);
    m_shake = animation;
    ++m_shakeCount;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Common to the connected fields: the checks compare the pointer to find out which field changed.
// The sign-in button's state is worked out again whichever it was.
void LoginSplashScreenController::controlTextDidChange(QLineEdit* field)
{
    validateConnection(field);
    if (field == m_ui->passwordReinitField)
        updatePasswordReinitButton();
    checkCreationField(field);
}

void LoginSplashScreenController::controlTextDidEndEditing(QLineEdit* field)
{
    // From now on the field shows its error state.
    if (auto* plain = qobject_cast<TarvonelTextfield*>(field))
        plain->setErrorCursorIfShouldWaitForFirstEdition(true);
    else if (auto* secure = qobject_cast<TarvonelSecureTextfield*>(field))
        secure->setErrorCursorIfShouldWaitForFirstEdition(true);
    // Runs the checks again now that the flag has changed, even if the text has not.
    controlTextDidChange(field);
}

// Sets the error mark of the field that changed, so that typing in one does not mark the other,
// and enables the button when both are valid. A password of 5 characters is too short, 6 are
// enough.
void LoginSplashScreenController::validateConnection(QLineEdit* changed)
{
    const bool valid = StringEmailAddress::isValidEmailAddress(m_ui->login->text());
    const bool longEnough = m_ui->pwd->text().size() >= MinimumPasswordLength;
    if (changed == m_ui->login)
        SplashFields::setError(m_ui->login, !valid);
    else if (changed == m_ui->pwd)
        SplashFields::setError(m_ui->pwd, !longEnough);
    m_ui->connexion->setEnabled(valid && longEnough);
}

void LoginSplashScreenController::rememberMeAction()
{
    const bool ticked = m_ui->rememberMe->isChecked();
    // Written in the background; a choice the disk refused is untaken, and said.
    const QPointer<LoginSplashScreenController> self(this);
    SettingsManager::setStaySignedIn(ticked, [self, ticked](const QString&) {
        // If the box was changed again in the meantime, the later choice stands and this failure
        // is passed over.
        if (!self || self->m_ui->rememberMe->isChecked() != ticked)
            return;
        // setChecked() does not emit clicked, the signal this action is connected to, so no new
        // write starts.
        self->m_ui->rememberMe->setChecked(!ticked);
        self->showSignInError(StorageFailure::failureText(QStringLiteral("LoginWindow_RememberMeNotSaved"), {},
                                                          SettingsManager::userSettingsPath()));
    });
}

void LoginSplashScreenController::ActionChoiceAlreadyMember()
{
    backToSignInView();
}

void LoginSplashScreenController::ActionChoiceCreateAccount()
{
    goToAccountCreation();
}

void LoginSplashScreenController::ActionNewUser()
{
    goToAccountCreation();
}

void LoginSplashScreenController::ActionProblem()
{
    QV_LOG_INFO("Open Tarvonel technical support website...");
    openInBrowser(text("SupportReportLink"));
}

// The close handler, when set, decides what leaving means; without one the window is just closed.
void LoginSplashScreenController::ActionExit()
{
    if (m_closeHandler)
        m_closeHandler();
    else
        m_ui->window->close();
}

// Brings the sign-in window back as a form ready for a new password. m_isLogin is set again so
// that Enter works in the form and shakeView() moves this window.
void LoginSplashScreenController::comeBack()
{
    window();
    if (m_crea)
        m_crea->window->hide();
    m_isLogin = true;
    m_ui->signErrorLabel->hide();
    m_ui->pwd->clear();
    // A fresh form: no error shows before the user types again.
    m_ui->pwd->setErrorCursorIfShouldWaitForFirstEdition(false);
    // Clearing a typed password ran validateConnection() through textChanged, and an empty
    // password counts as too short: the mark is taken off again.
    SplashFields::setError(m_ui->pwd, false);
    // After an automatic sign-in the form never saw the address: the one of the login
    // that just signed out is offered.
    if (m_ui->login->text().isEmpty()) {
        if (const std::optional<QString> loginId = SettingsManager::currentLoginId()) {
            if (const std::optional<Store> stored = AccountSignIn::loadWithLoginId(*loginId))
                m_ui->login->setText(stored->username.value_or(QString()));
        }
    }
    setViewAsMain(m_ui->signInView);
    focusLogin();
    centerOnScreenAndSetVisible();
}

void LoginSplashScreenController::mouseDownAtPoint(QWidget*, const QPoint& location)
{
    m_initialLocation = location;
}

// Locations are relative to the moved window, so m_initialLocation stays valid through the drag:
// pressed at (10, 10) and dragged to (15, 12), the window moves by (5, 2) and the pointer is at
// (10, 10) in it again.
void LoginSplashScreenController::mouseDraggedAtPoint(QWidget* moved, const QPoint& location)
{
    QPoint origin = moved->pos() + (location - m_initialLocation);
    // The top edge stays within the screen's visible area; sideways there is no limit.
    if (const QScreen* screen = moved->screen())
        origin.setY(std::max(origin.y(), screen->availableGeometry().top()));
    moved->move(origin);
}

// Serves several menus, told apart by the button's pointer: the account choice of the sign-in
// window, then the country and language boxes of the creation window, which are skipped while that
// window is not loaded.
void LoginSplashScreenController::selectedItem(ScrollButton* button)
{
    if (m_ui && m_ui->choiceScrollButton && button == m_ui->choiceScrollButton) {
        m_selectedLicense = m_licensesObj.value(button->selectedKey().toString());
        return;
    }
    if (!m_crea)
        return;
    if (button == m_crea->creaUser_countryScrollButton) {
        // Read before the loop replaces it: the old country's prefix tells a number the user typed
        // from a prefix filled in. A key that matches no country leaves the current one.
        const std::optional<Country> previous = m_currentCountry;
        const QString key = button->selectedKey().toString();
        for (const Country& country : std::as_const(m_countries)) {
            if (country.countryKey() == key)
                m_currentCountry = country;
        }
        const QString previousPrefix =
            previous ? CountriesStates::allPhonePrefix().value(previous->countryKey()) : QString();
        QString typed = m_crea->creaUser_phoneNumber->text();
        // Removed from this copy alone, so that spaces after a prefix do not make it look like a
        // typed number; the field keeps its text.
        typed.remove(u' ');
        // A number the user typed is kept; a prefix alone follows the country.
        if (typed.isEmpty() || typed == previousPrefix)
            configPhoneNumber();
        return;
    }
    if (button == m_crea->creaUser_langChoiceScrollButton) {
        m_currentLangCode = button->selectedKey().toString();
        // The language already in use needs no write and no relaunch.
        if (m_currentLangCode == text("lang"))
            return;
        // The next start reads the choice from the file: it relaunches once it landed.
        const QPointer<LoginSplashScreenController> self(this);
        Language::setLanguage(m_currentLangCode, [self](bool stored) {
            if (!self)
                return;
            if (!stored) {
                self->languageNotSaved();
                return;
            }
            // The handler, when set, takes the place of the plain relaunch.
            if (self->m_relaunchHandler)
                self->m_relaunchHandler();
            else
                ApplicationRelaunch::relaunch();
        });
    }
}
