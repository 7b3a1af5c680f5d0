#pragma once

#include "login/LoginSplashScreenView.h"

#include "account/License.h"
#include "countries/Country.h"
#include "ui/widgets/ScrollButton.h"

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;
class QWidget;
class StoreManager;
struct AccountCreationWindowLayout;
struct SignInWindowLayout;

// Told once the splash has opened an account.
class LoginSplashScreenDelegate
{
public:
    virtual ~LoginSplashScreenDelegate() = default;
    // On the main thread; the flag asks for the quick start after the hand-over.
    virtual void goWithQuickStart(bool quickStart) = 0;
};

// The sign-in splash, the only way into an account. Its sign-in window shows one main
// view at a time (waiting spinner, first-use choice, sign-in form, account choice,
// password reset and its success); its second window creates an account. At launch it
// tries the automatic sign-in from the stored sign-in file; otherwise the user signs in
// (online, or offline from the stored file when no answer comes), picks one of several
// accounts, and the account opens in the background before the delegate hands over to
// the main window. Main thread only, except setViewAsMain.
class LoginSplashScreenController : public QObject, public ScrollButtonDelegate, public LoginSplashScreenViewDelegate
{
    Q_OBJECT

public:
    // The sign-in form's error line says the message (a refused sign-in, an ended session).
    void showSignInError(const QString& message);
    enum class MainView
    {
        Spinning,
        Choice,
        SignIn,
        MultiAccount,
        PasswordReinit,
        PasswordReinitSuccess
    };

    explicit LoginSplashScreenController(QObject* parent = nullptr);
    ~LoginSplashScreenController() override;

    // Held weakly: the delegate outlives the splash.
    void setDelegateSplashScreen(LoginSplashScreenDelegate* delegate) { m_delegate = delegate; }
    // Called instead of closing when the user closes a window or presses an exit button.
    void setCloseHandler(std::function<void()> handler);
    // What a change of interface language does once stored; relaunches the application
    // unless set otherwise.
    void setRelaunchHandler(std::function<void()> handler) { m_relaunchHandler = std::move(handler); }

    bool shouldShowQuickstart() const { return m_shouldShowQuickstart; }
    void setShouldShowQuickstart(bool show) { m_shouldShowQuickstart = show; }
    // True while the sign-in window is the splash's window, false while the
    // account-creation window is.
    bool isLogin() const { return m_isLogin; }

    // The sign-in window, made on first use; making it starts the automatic sign-in.
    QWidget* window();
    // The account-creation window, made when first asked for: the start shows only the
    // sign-in window.
    QWidget* creationWindow();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // Takes the sign-in window a start has already shown (waiting) as its own, as window()
    // would have made it; nothing once a window is made.
    void adoptWindow(std::unique_ptr<SignInWindowLayout> shown);
    // Places the windows made so far a little above the middle of their screen and
    // shows the sign-in window.
    void centerOnScreenAndSetVisible();
    // The automatic sign-in: with stay-signed-in on, the stored sign-in of the current
    // login; else, or when it is refused, the first-use choice or the form.
    void autolog();
    // Shows the sign-in window again with the form (after a sign-out).
    void comeBack();
    void backToSignInView();
    // Makes the view the container's only content and waits until done; any thread.
    void setViewAsMain(QWidget* view);
    MainView currentMainView() const;
    QWidget* mainView(MainView view) const;

    // Actions of the sign-in window.
    void ActionConnexion();
    // Gives up the sign-in under way: its answer, when it comes, is dropped, and the form
    // is back with what was typed.
    void ActionCancelSignIn();
    void ActionChoiceAlreadyMember();
    void ActionChoiceCreateAccount();
    void ActionNewUser();
    void ActionPwdLost();
    void ActionChoseLicense();
    void rememberMeAction();
    void ActionProblem();
    void ActionExit();
    // Password reset.
    void ActionPasswordReinit();
    void ActionPasswordReinitCancel();
    // Account creation.
    void goToAccountCreation();
    void ActionCreaUser_validate();
    void ActionCreaUser_cancel();
    void ActionChoiceCreaBackToLogIn();
    void ActionCreaExit();
    void checkCreaForm();
    void clearAccountCreation();

    // The refusal animation: the window shakes sideways for half a second.
    void shakeView();
    int shakeCount() const { return m_shakeCount; }

    // From the choice boxes and the content views.
    void selectedItem(ScrollButton* button) override;
    void mouseDownAtPoint(QWidget* window, const QPoint& location) override;
    void mouseDraggedAtPoint(QWidget* window, const QPoint& location) override;

    // The windows' controls, for the application and its tests, every view made.
    const SignInWindowLayout& signInLayout();
    const AccountCreationWindowLayout& creationLayout();
    QLineEdit* loginField();
    QLineEdit* passwordField();
    QCheckBox* rememberMe();
    QPushButton* connexionButton();
    QLabel* errorLabel();

    QString currentLangCode() const { return m_currentLangCode; }
    std::optional<Country> currentCountry() const { return m_currentCountry; }
    // The signed-in store manager whose account is still to be chosen.
    std::shared_ptr<StoreManager> pendingStoreManager() const { return m_storeManager; }

private:
    void loadWindow();
    // The sign-in window's views that a start does not show, made when first needed.
    void loadLaterViews();
    void loadCreationWindow();
    void connectSignInWindow();
    void connectTextEvents(QLineEdit* field);
    void connectCreationWindow();
    void configureErrorMessages();
    void configCGU();
    void configLangBox();
    void configureCountryBox();
    void configPhoneNumber();
    void controlTextDidChange(QLineEdit* field);
    void controlTextDidEndEditing(QLineEdit* field);
    void validateConnection(QLineEdit* changed);
    void checkCreationField(QLineEdit* changed);
    void updatePasswordReinitButton();
    void setCreationFieldsEnabled(bool enabled);
    void chooseAccountFromStoreManager(const std::shared_ptr<StoreManager>& storeManager);
    void failedWithLoginResult(int code);
    // The language chosen in the creation window could not be saved: the box goes back to
    // the language in use and the window says why.
    void languageNotSaved();
    void openAccount(const std::shared_ptr<StoreManager>& storeManager, const std::optional<License>& license,
                     bool automatic);
    void showSignInWindow(bool withForm);
    void focusLogin();

    LoginSplashScreenDelegate* m_delegate = nullptr;
    bool m_shouldShowQuickstart = false;
    bool m_isLogin = true;
    // Counts the sign-ins asked: an answer to one given up, or overtaken, is dropped.
    quint64 m_signInAttempt = 0;
    std::function<void()> m_closeHandler;
    std::function<void()> m_relaunchHandler;

    // Both windows live and die with the controller; the creation window is made on
    // first use.
    QWidget* m_window = nullptr;
    std::unique_ptr<SignInWindowLayout> m_ui;
    std::unique_ptr<AccountCreationWindowLayout> m_crea;
    QPointer<QPropertyAnimation> m_shake;
    int m_shakeCount = 0;
    QPoint m_initialLocation;

    std::shared_ptr<StoreManager> m_storeManager;
    QMap<QString, License> m_licensesObj;
    std::optional<License> m_selectedLicense;

    QList<Country> m_countries;
    std::optional<Country> m_currentCountry;
    QString m_currentLangCode;
    // The address of the account just created: the sign-in form starts from it.
    QString m_createdAddress;
};
