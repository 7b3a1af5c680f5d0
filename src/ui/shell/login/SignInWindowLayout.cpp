/*
 * Builds the sign-in window, from the close button and brand down to the notice and version,
 * around a stack of pages of which the waiting, choice and sign-in ones are made here. build() or
 * buildUnlaidOut() comes first and returns a struct of plain pointers; the page builders write
 * into that struct, and the later methods work through it. Logo, notice and version stay empty
 * until setStaticTexts(), and showWaiting() brings the window up. The form pages can be added
 * before or after that.
 */
#include "SignInWindowLayout.h"
#include "SignInWindowParts.h"

#include "LoginSplashScreenView.h"
#include "SplashArtwork.h"
#include "SplashFields.h"
#include "SplashStyle.h"

#include "core/ApplicationVersion.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/shell/QVAppDelegate.h"

#include <QCheckBox>
#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

using namespace SplashStyle;

namespace SignInWindowParts {

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// Installs the layout on the view, which must not have one yet, and returns it so that the caller
// adds its rows below the title.
QVBoxLayout* titledView(QWidget* view, const QString& title, const QString& caption)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(Margin, 0, Margin, 0);
    layout->setSpacing(10);
    QLabel* heading = label(title, 22, ink(), view, true);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    // Without a caption no label is made, so no empty line or extra spacing is left under the
    // title.
    if (!caption.isEmpty()) {
        QLabel* under = label(caption, 13, muted(), view, false, true);
        under->setAlignment(Qt::AlignHCenter);
        layout->addWidget(under);
    }
    layout->addSpacing(14);
    return layout;
}

} // namespace SignInWindowParts

using namespace SignInWindowParts;

namespace {

constexpr int WindowWidth = 440;
constexpr int WindowHeight = 570;

// The page is made without a parent and gets one when it is put in the container, by build() or by
// showWaiting().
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
    layout->addSpacing(12);
    ui.cancelSignIn = linkButton(text("LoginWindow_CancelSignIn"), view, muted());
    ui.cancelSignIn->setObjectName(QStringLiteral("signInCancel"));
    layout->addWidget(ui.cancelSignIn, 0, Qt::AlignHCenter);
    // With a stretch of 1 above and 2 below, the group sits a third of the way down the free
    // height: 300 to spare gives 100 above and 200 below.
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

    // Made empty and hidden, so it takes no room in the form; whoever shows it sets its text
    // first.
    ui.signErrorLabel = errorNotice(view);
    ui.signErrorLabel->hide();
    layout->addWidget(ui.signErrorLabel);
    layout->addSpacing(4);
    ui.connexion = primaryButton(text("LoginWindow_BtnValid"), view);
    ui.connexion->setObjectName(QStringLiteral("signInButton"));
    layout->addWidget(ui.connexion);
    layout->addStretch(1);

    // This local is the row; the button in it is ui.newUser. The stretches at both ends keep the
    // text and the link centred as a pair.
    auto* newUser = new QHBoxLayout;
    newUser->setSpacing(5);
    newUser->addStretch(1);
    newUser->addWidget(label(text("LoginWindow_NewUser"), 13, muted(), view));
    ui.newUser = linkButton(text("UcSignInConnection_CreateAccount"), view);
    // setStyleSheet() replaces the whole sheet, so the link's own rules are put in front and the
    // added one only makes it bold.
    ui.newUser->setStyleSheet(ui.newUser->styleSheet() + QStringLiteral("QPushButton { font-weight: bold; }"));
    newUser->addWidget(ui.newUser);
    newUser->addStretch(1);
    layout->addLayout(newUser);
    return view;
}

} // namespace

SignInWindowLayout SignInWindowLayout::build()
{
    SignInWindowLayout ui = buildUnlaidOut();
    // The first widget added to an empty stack becomes its current one, so the waiting page is
    // already selected when build() returns.
    ui.containerLayout->addWidget(ui.spinningView);
    return ui;
}

SignInWindowLayout SignInWindowLayout::buildUnlaidOut()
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
    // Has no picture yet: setStaticTexts() draws it.
    ui.logo1 = new QLabel(content);
    brand->addWidget(ui.logo1);
    ui.logo2 = label(QStringLiteral("Tarvonel"), 30, ink(), content, true);
    brand->addWidget(ui.logo2);
    brand->addStretch(1);
    layout->addLayout(brand);
    layout->addSpacing(30);

    ui.container = new QWidget(content);
    ui.containerLayout = new QStackedLayout(ui.container);
    // The only row with a stretch: the pages take all the height left over, and the notice and
    // version stay at the bottom whichever page shows.
    layout->addWidget(ui.container, 1);
    // Into the container when shown: the container shows its first view, laying it out
    // (and reading its fonts), as it goes in.
    ui.spinningView = spinning(ui);

    layout->addSpacing(16);
    auto* rule = new QWidget(content);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #EBEBEE;"));
    layout->addWidget(rule);
    layout->addSpacing(10);
    // Two plain texts rather than a text view: a document and its scrolling view cost the
    // first window a few milliseconds for one line.
    auto* notice = new QHBoxLayout;
    // No spacing, because the gap between the notice and the link is the space that
    // setStaticTexts() appends to the notice.
    notice->setSpacing(0);
    notice->addStretch(1);
    ui.copyright = label(QString(), 12, QColor(120, 120, 126), content);
    notice->addWidget(ui.copyright);
    ui.webSite = linkButton(QString(), content, ColorSystem::orangeCorpColor(), 12);
    // The lambda captures nothing, as ui is a local that is gone when a click comes; the address
    // is looked up at each click. With the button as context, the connection ends with it.
    QObject::connect(ui.webSite, &QPushButton::clicked, ui.webSite,
                     [] { LinkOpening::open(QUrl(text("LoginWindow_WebSiteURI"))); });
    notice->addWidget(ui.webSite);
    notice->addStretch(1);
    // A layout cannot be given a fixed height, so a widget 20 high holds the line. The margins are
    // set to 0 because a widget's top layout otherwise takes the style's.
    auto* noticeRow = new QWidget(content);
    noticeRow->setFixedHeight(20);
    notice->setContentsMargins(0, 0, 0, 0);
    noticeRow->setLayout(notice);
    layout->addWidget(noticeRow);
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

// Fills in this struct only. A copy taken before the call keeps null form pointers and its
// hasFormViews() still answers false, so the calls should go through one and the same struct.
void SignInWindowLayout::buildFormViews()
{
    if (hasFormViews())
        return;
    choiceView = choice(*this);
    signInView = signIn(*this);
    for (QWidget* view : {choiceView, signInView})
        containerLayout->addWidget(view);
}

void SignInWindowLayout::setStaticTexts()
{
    // The year takes the place of the text's number marker and is read at this call only. The
    // space at the end separates the notice from the link.
    copyright->setText(text("LoginWindow_Copyright").arg(QDate::currentDate().year()) + u' ');
    webSite->setText(text("LoginWindow_WebSite"));

    const QString number = ApplicationVersion::versionWithSeparator(QStringLiteral("."));
    QString shown = number.isEmpty() ? QString() : QStringLiteral("v%1").arg(number);
    // A version 1.2.3 shows as "v1.2.3", or as "v1.2.3 (Beta)" when the feed address ends in
    // exactly "MacBeta". An empty version shows nothing at all, not even the beta mark.
    if (!shown.isEmpty() && QVAppDelegate::BundleFeedURL.endsWith(QStringLiteral("MacBeta")))
        shown = QStringLiteral("%1 (Beta)").arg(shown);
    version->setText(shown);
    logo1->setPixmap(QPixmap::fromImage(SplashArtwork::logoMark(44)));
}

void SignInWindowLayout::showWaiting()
{
    // True after buildUnlaidOut(), where the page is not yet in the stack. Inserting at 0 keeps it
    // first even if the form pages went in before it.
    if (containerLayout->indexOf(spinningView) < 0)
        containerLayout->insertWidget(0, spinningView);
    // Needed even after the insertion: a stack that already has pages keeps its current one when
    // another is inserted.
    containerLayout->setCurrentWidget(spinningView);
    spinner->startAnimation();
    // Moved before it is shown, so that the window does not appear elsewhere and then jump.
    placeAboveCentre(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void SignInWindowLayout::placeAboveCentre(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out system bars and need not start at 0, so its origin is added.
    // With 1440 by 900 at (0, 25), a window of 440 by 570 goes to x = 1000 / 2 = 500 and y = 25 +
    // 330 / 3 = 135.
    const QRect visible = screen->availableGeometry();
    // A third of the free height above the window, two thirds below.
    window->move(visible.x() + (visible.width() - window->width()) / 2,
                 visible.y() + int((visible.height() - window->height()) / 3.0));
}
