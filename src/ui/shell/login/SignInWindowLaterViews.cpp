/*
 * Builds the three pages that come after the sign-in form (account choice, password reset, reset
 * confirmation) and appends them to the container's stack. Each builder makes one page, fills it
 * from the top down and stores the widgets that need wiring in the struct it is given; no signal
 * is connected here. buildLaterViews() is the way in: containerLayout must already be set, as
 * buildUnlaidOut() does, and a repeated call changes nothing.
 */
#include "SignInWindowLayout.h"
#include "SignInWindowParts.h"
#include "SplashArtwork.h"
#include "SplashFields.h"
#include "SplashStyle.h"

#include "ui/kit/SpinnerView.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/widgets/ScrollButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

// The sign-in window's views a start does not show: apart from the first window's code,
// with the application they belong to.
using namespace SplashStyle;
using namespace SignInWindowParts;

namespace {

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
    // The height has to be fixed before framed() is called, since framed() copies the box's
    // current height: 40 here gives a frame 40 high.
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
    // A layout leaves no room for a hidden widget, so the send button moves down only when the
    // notice is shown. Its text is set once here; showing and hiding it is enough afterwards.
    ui.passwordReinitAlertView->hide();
    layout->addWidget(ui.passwordReinitAlertView);
    layout->addSpacing(4);
    auto* send = new QHBoxLayout;
    ui.passwordReinitButt = primaryButton(text("LoginWindow_PasswordReinitSend"), view);
    ui.passwordReinitLoader = new SpinnerView(view);
    ui.passwordReinitLoader->setFixedSize(22, 22);
    ui.passwordReinitLoader->hide();
    // The button alone has a stretch, so it fills the row while the spinner is hidden and gives up
    // the spinner's 22 plus the row's spacing when it is shown.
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
    // Laid out by hand because the badge stands above the title, where titledView() would put the
    // title first. The margins and the spacing of 10 repeat the ones set there and should change
    // with them.
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(Margin, 0, Margin, 0);
    layout->setSpacing(10);
    auto* badge = new QLabel(view);
    badge->setPixmap(QPixmap::fromImage(SplashArtwork::successBadge(64)));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    QLabel* title = label(text("LoginWindow_PasswordReinitSuccessTitle"), 22, ink(), view, true);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* caption = label(text("LoginWindow_PasswordReinitSuccessCaption"), 13, muted(), view, false, true);
    // Centres the lines inside the label. The label itself is added without an alignment, so that
    // it keeps the full width to wrap in.
    caption->setAlignment(Qt::AlignHCenter);
    layout->addWidget(caption);
    layout->addSpacing(14);
    ui.passwordReinitSuccessBack = primaryButton(text("LoginWindow_BackToSignIn"), view);
    layout->addWidget(ui.passwordReinitSuccessBack);
    layout->addStretch(1);
    return view;
}

} // namespace

void SignInWindowLayout::buildLaterViews()
{
    if (hasLaterViews())
        return;
    // Comes first so that the form pages precede these in the stack; it returns at once when they
    // exist.
    buildFormViews();
    multiAccountView = multiAccount(*this);
    passwordReinitView = passwordReinit(*this);
    passwordReinitViewSuccess = passwordReinitSuccess(*this);
    for (QWidget* view : {multiAccountView, passwordReinitView, passwordReinitViewSuccess})
        containerLayout->addWidget(view);
}
