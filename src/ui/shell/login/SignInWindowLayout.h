#pragma once

class LoginSplashScreen;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class QWidget;
class ScrollButton;
class SpinnerView;
class TarvonelSecureTextfield;
class TarvonelTextfield;

// The sign-in window and its views: what the window resource holds. The controller
// wires and fills it; every widget belongs to the window.
struct SignInWindowLayout
{
    // Builds the window with the view a start shows first (waiting); the container shows
    // none yet.
    static SignInWindowLayout build();
    // The same, but the waiting view not yet in the container, which showWaiting() puts
    // it in: no widget is laid out, and no font read, before the window shows.
    static SignInWindowLayout buildUnlaidOut();
    // Adds the first-use choice and the sign-in form after it; once. Not needed to draw
    // the first window: the waiting view shows until the automatic sign-in has answered.
    void buildFormViews();
    bool hasFormViews() const { return signInView != nullptr; }
    // Adds the views shown later (account choice, password reset and its success) after
    // them; once.
    void buildLaterViews();
    bool hasLaterViews() const { return multiAccountView != nullptr; }
    // The notice line, the version and the logo.
    void setStaticTexts();
    // The waiting view, its spinner turning, in the window placed a little above the
    // middle of its screen and shown: the first window of a start.
    void showWaiting();
    // Places the window a third of its screen's free height below the top.
    static void placeAboveCentre(QWidget* window);

    LoginSplashScreen* window = nullptr;
    QWidget* container = nullptr;
    QStackedLayout* containerLayout = nullptr;

    // Static parts.
    QLabel* logo1 = nullptr;
    QLabel* logo2 = nullptr;
    // The notice line: the year, then the web site as a link.
    QLabel* copyright = nullptr;
    QPushButton* webSite = nullptr;
    QPushButton* problem = nullptr;
    QPushButton* exit = nullptr;
    QLabel* version = nullptr;

    QWidget* spinningView = nullptr;
    SpinnerView* spinner = nullptr;
    // Gives up a sign-in that is waiting for the service; hidden while an account opens.
    QPushButton* cancelSignIn = nullptr;

    QWidget* choiceView = nullptr;
    QPushButton* choiceAlreadyMember = nullptr;
    QPushButton* choiceCreateAccount = nullptr;

    QWidget* signInView = nullptr;
    TarvonelTextfield* login = nullptr;
    TarvonelSecureTextfield* pwd = nullptr;
    QCheckBox* rememberMe = nullptr;
    QPushButton* connexion = nullptr;
    QPushButton* pwdLost = nullptr;
    QPushButton* newUser = nullptr;
    QLabel* signErrorLabel = nullptr;

    QWidget* multiAccountView = nullptr;
    ScrollButton* choiceScrollButton = nullptr;
    QPushButton* choseLicense = nullptr;
    QPushButton* multiAccountBack = nullptr;

    QWidget* passwordReinitView = nullptr;
    TarvonelTextfield* passwordReinitField = nullptr;
    QPushButton* passwordReinitButt = nullptr;
    SpinnerView* passwordReinitLoader = nullptr;
    QLabel* passwordReinitAlertView = nullptr;
    QPushButton* passwordReinitCancel = nullptr;

    QWidget* passwordReinitViewSuccess = nullptr;
    QPushButton* passwordReinitSuccessBack = nullptr;
};
