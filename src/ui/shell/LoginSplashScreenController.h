#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class StoreManager;
struct License;

// Told once the splash has opened an account.
class LoginSplashScreenDelegate
{
public:
    virtual ~LoginSplashScreenDelegate() = default;
    // On the main thread; the flag asks for the quick start after the hand-over.
    virtual void goWithQuickStart(bool quickStart) = 0;
};

// The sign-in window, the first window the user sees: the automatic sign-in from the
// stored sign-in file, else a form with the e-mail address, the password and
// stay-signed-in. Once signed in it opens the login's account (the one opened last,
// else the first by name) and tells its delegate. Main thread only.
class LoginSplashScreenController : public QObject
{
    Q_OBJECT

public:
    explicit LoginSplashScreenController(QObject* parent = nullptr);
    ~LoginSplashScreenController() override;

    // Held weakly: the delegate outlives the splash.
    void setDelegateSplashScreen(LoginSplashScreenDelegate* delegate) { m_delegate = delegate; }
    // Called instead of closing when the user closes the window.
    void setCloseHandler(std::function<void()> handler);

    bool shouldShowQuickstart() const { return m_shouldShowQuickstart; }
    void setShouldShowQuickstart(bool show) { m_shouldShowQuickstart = show; }

    // The sign-in window, made on first use; making it starts the automatic sign-in.
    QWidget* window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // Places the window a little above the middle of its screen and shows it.
    void centerOnScreenAndSetVisible();
    // The automatic sign-in: with stay-signed-in on, the stored sign-in of the current
    // login; else, or when it is refused, the form.
    void autolog();
    // Shows the window again with the form (after a sign-out).
    void comeBack();

    // The form's controls.
    QLineEdit* loginField() const { return m_login; }
    QLineEdit* passwordField() const { return m_password; }
    QCheckBox* rememberMe() const { return m_rememberMe; }
    QPushButton* connexionButton() const { return m_connexion; }
    QLabel* errorLabel() const { return m_error; }

public slots:
    void ActionConnexion();

private:
    void loadWindow();
    void showSignInForm();
    void validateConnection();
    void chooseAccountFromStoreManager(const std::shared_ptr<StoreManager>& storeManager);
    void failedWithLoginResult(int code);
    void openAccount(const std::shared_ptr<StoreManager>& storeManager, const std::optional<License>& license,
                     bool automatic);
    void setBusy(bool busy);

    LoginSplashScreenDelegate* m_delegate = nullptr;
    bool m_shouldShowQuickstart = false;
    std::function<void()> m_closeHandler;

    // The window and its controls live and die together, with the controller.
    QWidget* m_window = nullptr;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_rememberMe = nullptr;
    QPushButton* m_connexion = nullptr;
    QLabel* m_error = nullptr;
};
