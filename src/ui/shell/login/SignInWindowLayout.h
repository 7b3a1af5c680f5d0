#pragma once

class LinkTextView;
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
    // Builds the window with the views a start shows (waiting, first-use choice, sign-in
    // form); the container shows none yet.
    static SignInWindowLayout build();
    // Adds the views shown later (account choice, password reset and its success) after
    // them; once.
    void buildLaterViews();
    bool hasLaterViews() const { return multiAccountView != nullptr; }

    LoginSplashScreen* window = nullptr;
    QWidget* container = nullptr;
    QStackedLayout* containerLayout = nullptr;

    // Static parts.
    QLabel* logo1 = nullptr;
    QLabel* logo2 = nullptr;
    LinkTextView* copyright = nullptr;
    QPushButton* problem = nullptr;
    QPushButton* exit = nullptr;
    QLabel* version = nullptr;

    QWidget* spinningView = nullptr;
    SpinnerView* spinner = nullptr;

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
