#pragma once

class LinkTextView;
class LoginSplashScreen;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class ScrollButton;
class SpinnerView;
class TarvonelSecureTextfield;
class TarvonelTextfield;

// The account-creation window: an offer panel at the left, the form at the right, and
// the view that replaces the form once the account exists. Every widget belongs to the
// window.
struct AccountCreationWindowLayout
{
    static AccountCreationWindowLayout build();

    LoginSplashScreen* window = nullptr;
    QWidget* creaUser_img = nullptr;
    QLabel* creditsLine = nullptr;
    QLabel* creaUser_laptop = nullptr;
    QPushButton* exit = nullptr;

    QWidget* creaFormView = nullptr;
    QLabel* title = nullptr;
    QLabel* creaUser_langChoiceTitle = nullptr;
    ScrollButton* creaUser_langChoiceScrollButton = nullptr;
    TarvonelTextfield* creaUser_firstnameField = nullptr;
    TarvonelTextfield* creaUser_lastnameField = nullptr;
    TarvonelTextfield* creaUser_mailField = nullptr;
    ScrollButton* creaUser_countryScrollButton = nullptr;
    TarvonelTextfield* creaUser_phoneNumber = nullptr;
    TarvonelSecureTextfield* creaUser_passwordField = nullptr;
    TarvonelSecureTextfield* creaUser_passwordConfirmField = nullptr;
    QCheckBox* creaUser_CGU = nullptr;
    LinkTextView* creaUser_CGUfield = nullptr;
    QLabel* creaErrorField = nullptr;
    QPushButton* creaErrorButton = nullptr;
    SpinnerView* creaUser_loader = nullptr;
    QPushButton* creaUser_Validate = nullptr;
    QPushButton* creaUser_Cancel = nullptr;
    QPushButton* backToLogIn = nullptr;

    QWidget* creaWinView = nullptr;
    QPushButton* creaWinSignIn = nullptr;
};
