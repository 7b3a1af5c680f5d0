#include "LoginSplashScreenController.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/StoreManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "ui/kit/TextField.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int WindowWidth = 420;
constexpr int WindowHeight = 380;
const QColor Orange(237, 72, 0);

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// The sign-in window: hands a close by the user to its controller.
class LoginSplashScreen : public QWidget
{
public:
    explicit LoginSplashScreen(std::function<void()>* closeHandler) : QWidget(nullptr, Qt::Window), m_closeHandler(closeHandler)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!*m_closeHandler)
            return QWidget::closeEvent(event);
        event->ignore();
        (*m_closeHandler)();
    }

private:
    std::function<void()>* m_closeHandler;
};

QString accountName(const License& license)
{
    return license.account ? license.account->displayName.value_or(QString()) : QString();
}

// The record opened last by this login, else the first by account name.
std::optional<License> preferredLicense(const Store& store)
{
    if (!store.login.licenses || store.login.licenses->isEmpty())
        return std::nullopt;
    QList<License> licenses = *store.login.licenses;
    if (store.licenseId) {
        for (const License& license : licenses) {
            if (license.uid == *store.licenseId)
                return license;
        }
    }
    std::stable_sort(licenses.begin(), licenses.end(),
                     [](const License& a, const License& b) { return accountName(a) < accountName(b); });
    return licenses.first();
}

} // namespace

LoginSplashScreenController::LoginSplashScreenController(QObject* parent) : QObject(parent)
{
}

LoginSplashScreenController::~LoginSplashScreenController()
{
    delete m_window;
}

void LoginSplashScreenController::setCloseHandler(std::function<void()> handler)
{
    m_closeHandler = std::move(handler);
}

QWidget* LoginSplashScreenController::window()
{
    if (!m_window)
        loadWindow();
    return m_window;
}

void LoginSplashScreenController::loadWindow()
{
    m_window = new LoginSplashScreen(&m_closeHandler);
    m_window->setWindowTitle(QStringLiteral("Tarvonel"));
    m_window->setFixedSize(WindowWidth, WindowHeight);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(48, 36, 48, 28);
    layout->setSpacing(12);

    auto* logo = new QLabel(QStringLiteral("Tarvonel"), m_window);
    QFont logoFont(QStringLiteral("Arial"));
    logoFont.setPixelSize(32);
    logoFont.setBold(true);
    logo->setFont(logoFont);
    logo->setAlignment(Qt::AlignCenter);
    QPalette logoPalette = logo->palette();
    logoPalette.setColor(QPalette::WindowText, Orange);
    logo->setPalette(logoPalette);
    layout->addWidget(logo);
    layout->addSpacing(12);

    auto* login = new TextField(m_window);
    login->setPlaceholderText(text("LoginWindow_LblUserLogin"));
    login->setMinimumHeight(32);
    m_login = login;
    auto* password = new TextField(m_window);
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(text("LoginWindow_LblUserPassword"));
    password->setMinimumHeight(32);
    m_password = password;
    m_rememberMe = new QCheckBox(text("LoginWindow_ChkRememberMe"), m_window);
    m_rememberMe->setChecked(true);
    m_connexion = new QPushButton(text("LoginWindow_BtnValid"), m_window);
    m_connexion->setMinimumHeight(34);
    m_connexion->setStyleSheet(QStringLiteral("QPushButton { background: #ED4800; color: white; border: none; "
                                              "border-radius: 4px; font: bold 14px Arial; }"
                                              "QPushButton:disabled { background: #F4A27E; }"));
    m_error = new QLabel(m_window);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(200, 30, 30));
    m_error->setPalette(errorPalette);
    m_error->hide();

    layout->addWidget(m_login);
    layout->addWidget(m_password);
    layout->addWidget(m_rememberMe);
    layout->addWidget(m_connexion);
    layout->addWidget(m_error);
    layout->addStretch(1);

    connect(m_login, &QLineEdit::textChanged, this, &LoginSplashScreenController::validateConnection);
    connect(m_password, &QLineEdit::textChanged, this, &LoginSplashScreenController::validateConnection);
    connect(m_login, &QLineEdit::returnPressed, this, &LoginSplashScreenController::ActionConnexion);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginSplashScreenController::ActionConnexion);
    connect(m_connexion, &QPushButton::clicked, this, &LoginSplashScreenController::ActionConnexion);
    validateConnection();

    // The automatic sign-in starts once the window is up.
    QTimer::singleShot(0, this, &LoginSplashScreenController::autolog);
}

void LoginSplashScreenController::centerOnScreenAndSetVisible()
{
    QWidget* shown = window();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect visible = screen->availableGeometry();
        // A little above the middle: a third of the free height above, two thirds below.
        const int freeHeight = visible.height() - shown->height();
        shown->move(visible.x() + (visible.width() - shown->width()) / 2, visible.y() + freeHeight / 3);
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void LoginSplashScreenController::validateConnection()
{
    if (m_connexion)
        m_connexion->setEnabled(!m_login->text().trimmed().isEmpty() && !m_password->text().isEmpty());
}

void LoginSplashScreenController::setBusy(bool busy)
{
    m_login->setEnabled(!busy);
    m_password->setEnabled(!busy);
    m_rememberMe->setEnabled(!busy);
    if (busy)
        m_connexion->setEnabled(false);
    else
        validateConnection();
}

void LoginSplashScreenController::showSignInForm()
{
    setBusy(false);
    m_login->setFocus();
}

void LoginSplashScreenController::autolog()
{
    window();
    if (!SettingsManager::staySignedIn()) {
        m_shouldShowQuickstart = !StoreManager::someStoreExists();
        showSignInForm();
        // At a relog nothing else brings the hidden window back.
        if (!m_window->isVisible())
            centerOnScreenAndSetVisible();
        return;
    }
    const QString loginId = SettingsManager::currentLoginId().value_or(QString());
    setBusy(true);
    const QPointer<LoginSplashScreenController> self(this);
    StoreManager::signInWithLoginId(
        loginId,
        [self](const std::shared_ptr<StoreManager>& manager) {
            if (self)
                self->openAccount(manager, std::nullopt, true);
        },
        [self, loginId](int code) {
            QV_LOG_ERROR("signIn FAILED : error code = %1", code);
            if (!self)
                return;
            const std::optional<Store> stored = StoreManager::loadWithLoginId(loginId);
            self->m_login->setText(stored ? stored->username.value_or(QString()) : QString());
            self->showSignInForm();
            if (!self->m_window->isVisible())
                self->centerOnScreenAndSetVisible();
        });
}

void LoginSplashScreenController::ActionConnexion()
{
    if (!m_connexion || !m_connexion->isEnabled())
        return;
    m_error->hide();
    setBusy(true);
    const QPointer<LoginSplashScreenController> self(this);
    StoreManager::signInWithUsername(
        m_login->text().trimmed(), m_password->text(),
        [self](const std::shared_ptr<StoreManager>& manager) {
            QV_LOG_INFO("[uid:%1|HUMANSIGNIN] Signin successfully", manager->store().login.uid);
            if (self)
                self->chooseAccountFromStoreManager(manager);
        },
        [self](int code) {
            if (self)
                self->failedWithLoginResult(code);
        });
}

void LoginSplashScreenController::chooseAccountFromStoreManager(const std::shared_ptr<StoreManager>& storeManager)
{
    SettingsManager::setStaySignedIn(m_rememberMe->isChecked());
    SettingsManager::setCurrentLoginId(storeManager->store().login.uid);
    openAccount(storeManager, preferredLicense(storeManager->store()), false);
}

void LoginSplashScreenController::openAccount(const std::shared_ptr<StoreManager>& storeManager,
                                              const std::optional<License>& license, bool automatic)
{
    const QPointer<LoginSplashScreenController> self(this);
    // Opening an account works on disk: off the main thread.
    runInBackground([self, storeManager, license, automatic] {
        const bool opened = storeManager->loginToLicense(license);
        if (opened && automatic) {
            const Store& store = storeManager->store();
            SettingsManager::setCurrentLoginId(store.login.uid);
            QV_LOG_INFO("[aid:%1-uid:%2-lid:%3|AUTOLOG] Signin successfully",
                        store.license && store.license->account ? store.license->account->uid : QString(),
                        store.login.uid, store.licenseId.value_or(QString()));
        }
        runOnMainThreadAsync([self, opened] {
            if (!self)
                return;
            if (!opened)
                return self->failedWithLoginResult(0);
            self->m_password->clear();
            self->showSignInForm();
            if (self->m_delegate)
                self->m_delegate->goWithQuickStart(self->m_shouldShowQuickstart);
        });
    });
}

void LoginSplashScreenController::failedWithLoginResult(int code)
{
    showSignInForm();
    QV_LOG_ERROR("signIn FAILED : error code = %1", code);
    const QString key = StoreManager::failureTextKey(code);
    m_error->setText(key.isEmpty() ? QStringLiteral("error") : Strings::text(key));
    m_error->show();
}

void LoginSplashScreenController::comeBack()
{
    window();
    m_error->hide();
    m_password->clear();
    showSignInForm();
    centerOnScreenAndSetVisible();
}
