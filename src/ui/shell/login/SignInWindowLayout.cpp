#include "SignInWindowLayout.h"

#include "LoginSplashScreenView.h"
#include "SplashArtwork.h"
#include "SplashFields.h"
#include "SplashStyle.h"

#include "core/Strings.h"
#include "ui/kit/LinkTextView.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/widgets/ScrollButton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace SplashStyle;

namespace {

constexpr int WindowWidth = 440;
constexpr int WindowHeight = 570;
constexpr int Margin = 48;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// A view of the container: a title, a caption, then what the caller adds.
QVBoxLayout* titledView(QWidget* view, const QString& title, const QString& caption)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(Margin, 0, Margin, 0);
    layout->setSpacing(10);
    QLabel* heading = label(title, 22, ink(), view, true);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    if (!caption.isEmpty()) {
        QLabel* under = label(caption, 13, muted(), view, false, true);
        under->setAlignment(Qt::AlignHCenter);
        layout->addWidget(under);
    }
    layout->addSpacing(14);
    return layout;
}

QWidget* spinning(SignInWindowLayout& ui)
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    ui.spinner = new SpinnerView(view);
    ui.spinner->setFixedSize(36, 36);
    layout->addWidget(ui.spinner, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    QLabel* caption = label(text("LoginWindow_SigningIn"), 13, muted(), view);
    layout->addWidget(caption, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return view;
}

QWidget* choice(SignInWindowLayout& ui)
{
    auto* view = new QWidget;
    QVBoxLayout* layout = titledView(view, text("LoginWindow_ChoiceTitle"), text("LoginWindow_ChoiceCaption"));
    ui.choiceAlreadyMember = primaryButton(text("LoginWindow_ChoiceAlreadyMember"), view);
    ui.choiceAlreadyMember->setObjectName(QStringLiteral("signInAlreadyMember"));
    ui.choiceCreateAccount = secondaryButton(text("LoginWindow_ChoiceCreateAccount"), view);
    layout->addWidget(ui.choiceAlreadyMember);
    layout->addSpacing(2);
    layout->addWidget(ui.choiceCreateAccount);
    layout->addStretch(1);
    return view;
}

QWidget* signIn(SignInWindowLayout& ui)
{
    auto* view = new QWidget;
    QVBoxLayout* layout = titledView(view, text("LoginWindow_Title"), text("LoginWindow_Subtitle"));
    ui.login =
        SplashFields::textField(text("LoginWindow_LblUserLogin"), view, SplashArtwork::userIcon(QColor(160, 160, 166)));
    ui.pwd = SplashFields::secureField(text("LoginWindow_LblUserPassword"), view,
                                       SplashArtwork::lockIcon(QColor(160, 160, 166)));
    ui.login->setObjectName(QStringLiteral("signInEmail"));
    ui.pwd->setObjectName(QStringLiteral("signInPassword"));
    layout->addWidget(ui.login);
    layout->addWidget(ui.pwd);

    auto* options = new QHBoxLayout;
    ui.rememberMe = checkBox(text("LoginWindow_ChkRememberMe"), view);
    ui.rememberMe->setObjectName(QStringLiteral("signInStaySignedIn"));
    ui.pwdLost = linkButton(text("LoginWindow_LblForgotPassword"), view);
    options->addWidget(ui.rememberMe);
    options->addStretch(1);
    options->addWidget(ui.pwdLost);
    layout->addLayout(options);

    ui.signErrorLabel = errorNotice(view);
    ui.signErrorLabel->hide();
    layout->addWidget(ui.signErrorLabel);
    layout->addSpacing(4);
    ui.connexion = primaryButton(text("LoginWindow_BtnValid"), view);
    ui.connexion->setObjectName(QStringLiteral("signInButton"));
    layout->addWidget(ui.connexion);
    layout->addStretch(1);

    auto* newUser = new QHBoxLayout;
    newUser->setSpacing(5);
    newUser->addStretch(1);
    newUser->addWidget(label(text("LoginWindow_NewUser"), 13, muted(), view));
    ui.newUser = linkButton(text("UcSignInConnection_CreateAccount"), view);
    ui.newUser->setStyleSheet(ui.newUser->styleSheet() + QStringLiteral("QPushButton { font-weight: bold; }"));
    newUser->addWidget(ui.newUser);
    newUser->addStretch(1);
    layout->addLayout(newUser);
    return view;
}

QWidget* multiAccount(SignInWindowLayout& ui)
{
    auto* view = new QWidget;
    QVBoxLayout* layout =
        titledView(view, text("LoginWindow_MultiAccountTitle"), text("LoginWindow_MultiAccountCaption"));
    ui.choiceScrollButton = new ScrollButton(view);
    ui.choiceScrollButton->setAutoresizing(false);
    ui.choiceScrollButton->setDynamicTitle(true);
    ui.choiceScrollButton->setCloseAfterSelection(true);
    ui.choiceScrollButton->setBordered(false);
    ui.choiceScrollButton->setFixedHeight(40);
    layout->addWidget(framed(ui.choiceScrollButton, view));
    layout->addSpacing(6);
    ui.choseLicense = primaryButton(text("LoginWindow_MultiAccountOpen"), view);
    ui.choseLicense->setObjectName(QStringLiteral("signInOpenAccount"));
    layout->addWidget(ui.choseLicense);
    layout->addStretch(1);
    ui.multiAccountBack = linkButton(text("LoginWindow_BackToSignIn"), view, muted());
    layout->addWidget(ui.multiAccountBack, 0, Qt::AlignHCenter);
    return view;
}

QWidget* passwordReinit(SignInWindowLayout& ui)
{
    auto* view = new QWidget;
    QVBoxLayout* layout =
        titledView(view, text("LoginWindow_PasswordReinitTitle"), text("LoginWindow_PasswordReinitCaption"));
    ui.passwordReinitField = SplashFields::textField(text("LoginWindow_LblUserLogin"), view,
                                                     SplashArtwork::envelopeIcon(QColor(160, 160, 166)));
    layout->addWidget(ui.passwordReinitField);
    ui.passwordReinitAlertView = errorNotice(view);
    ui.passwordReinitAlertView->setText(text("LoginWindow_PasswordReinitFailure"));
    ui.passwordReinitAlertView->hide();
    layout->addWidget(ui.passwordReinitAlertView);
    layout->addSpacing(4);
    auto* send = new QHBoxLayout;
    ui.passwordReinitButt = primaryButton(text("LoginWindow_PasswordReinitSend"), view);
    ui.passwordReinitLoader = new SpinnerView(view);
    ui.passwordReinitLoader->setFixedSize(22, 22);
    ui.passwordReinitLoader->hide();
    send->addWidget(ui.passwordReinitButt, 1);
    send->addWidget(ui.passwordReinitLoader);
    layout->addLayout(send);
    layout->addStretch(1);
    ui.passwordReinitCancel = linkButton(text("LoginWindow_BackToSignIn"), view, muted());
    layout->addWidget(ui.passwordReinitCancel, 0, Qt::AlignHCenter);
    return view;
}

QWidget* passwordReinitSuccess(SignInWindowLayout& ui)
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(Margin, 0, Margin, 0);
    layout->setSpacing(10);
    auto* badge = new QLabel(view);
    badge->setPixmap(QPixmap::fromImage(SplashArtwork::successBadge(64)));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    QLabel* title = label(text("LoginWindow_PasswordReinitSuccessTitle"), 22, ink(), view, true);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* caption = label(text("LoginWindow_PasswordReinitSuccessCaption"), 13, muted(), view, false, true);
    caption->setAlignment(Qt::AlignHCenter);
    layout->addWidget(caption);
    layout->addSpacing(14);
    ui.passwordReinitSuccessBack = primaryButton(text("LoginWindow_BackToSignIn"), view);
    layout->addWidget(ui.passwordReinitSuccessBack);
    layout->addStretch(1);
    return view;
}

} // namespace

SignInWindowLayout SignInWindowLayout::build()
{
    SignInWindowLayout ui;
    ui.window = new LoginSplashScreen(QSize(WindowWidth, WindowHeight));
    QWidget* content = ui.window->contentView();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 10, 0, 14);
    layout->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 10, 0);
    top->addStretch(1);
    ui.exit = closeButton(content);
    ui.exit->setToolTip(text("LoginWindow_Exit"));
    top->addWidget(ui.exit);
    layout->addLayout(top);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(12);
    brand->addStretch(1);
    ui.logo1 = new QLabel(content);
    brand->addWidget(ui.logo1);
    ui.logo2 = label(QStringLiteral("Tarvonel"), 30, ink(), content, true);
    brand->addWidget(ui.logo2);
    brand->addStretch(1);
    layout->addLayout(brand);
    layout->addSpacing(30);

    ui.container = new QWidget(content);
    ui.containerLayout = new QStackedLayout(ui.container);
    layout->addWidget(ui.container, 1);
    ui.spinningView = spinning(ui);
    ui.choiceView = choice(ui);
    ui.signInView = signIn(ui);
    for (QWidget* view : {ui.spinningView, ui.choiceView, ui.signInView})
        ui.containerLayout->addWidget(view);

    layout->addSpacing(16);
    auto* rule = new QWidget(content);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #EBEBEE;"));
    layout->addWidget(rule);
    layout->addSpacing(10);
    ui.copyright = new LinkTextView(content);
    ui.copyright->setFixedHeight(20);
    layout->addWidget(ui.copyright);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(20, 2, 20, 0);
    ui.problem = linkButton(text("LoginWindow_SupportButtonLabel"), content, muted(), 11);
    bottom->addWidget(ui.problem);
    bottom->addStretch(1);
    ui.version = label(QString(), 11, QColor(160, 160, 166), content);
    ui.version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(ui.version);
    layout->addLayout(bottom);
    return ui;
}

void SignInWindowLayout::buildLaterViews()
{
    if (hasLaterViews())
        return;
    multiAccountView = multiAccount(*this);
    passwordReinitView = passwordReinit(*this);
    passwordReinitViewSuccess = passwordReinitSuccess(*this);
    for (QWidget* view : {multiAccountView, passwordReinitView, passwordReinitViewSuccess})
        containerLayout->addWidget(view);
}
