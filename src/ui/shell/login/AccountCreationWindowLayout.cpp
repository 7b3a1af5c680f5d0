/*
 * Builds the account-creation window as a tree of Qt widgets and layouts and hands back pointers
 * to those its user works with. build() makes the window, gives its left side to buildOffer and
 * stacks the views of buildForm and buildCreated on the right, the second one hidden. The helpers
 * write into the same AccountCreationWindowLayout, so its pointers are set by the time build()
 * returns. No signal is connected here: the credits line, the laptop picture, the menus and the
 * terms sentence start empty, and the error line and spinner start hidden, until the controller
 * fills or shows them.
 */
#include "AccountCreationWindowLayout.h"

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
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SplashStyle;

namespace {

// The window keeps this size, so the widths follow from it: 880 less two 1-pixel margins and the
// 320 panel leaves 558 for the right side, and 478 for the form after 40 on either side.
constexpr int WindowWidth = 880;
constexpr int WindowHeight = 620;
constexpr int PanelWidth = 320;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// The offer panel's background: the brand orange, deepening downwards, with two soft
// circles for depth.
class OfferBackground : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // On the 320 by 618 panel the gradient runs from the top-left corner to (128, 618), so its
        // bands slant a little instead of lying level.
        QLinearGradient fill(0, 0, width() * 0.4, height());
        fill.setColorAt(0, QColor(246, 110, 38));
        fill.setColorAt(1, QColor(214, 58, 0));
        painter.fillRect(rect(), fill);
        painter.setPen(Qt::NoPen);
        // An alpha of 22 out of 255 is about 9% white. The circle's centre falls at (304, 61.8)
        // with a radius of 120, so it runs past the right edge and the widget clips it.
        painter.setBrush(QColor(255, 255, 255, 22));
        painter.drawEllipse(QPointF(width() * 0.95, height() * 0.1), 120, 120);
        painter.setBrush(QColor(255, 255, 255, 14));
        // Centred near (16, 482), this one is cut by the left edge in the same way.
        painter.drawEllipse(QPointF(width() * 0.05, height() * 0.78), 160, 160);
    }
};

QLabel* caption(const QString& value, QWidget* parent)
{
    return label(value, 12, QColor(90, 90, 96), parent, true);
}

// A caption over a field.
QVBoxLayout* captioned(const QString& value, QWidget* field, QWidget* parent)
{
    // Made without a parent: the grid's addLayout takes the box over. The field needs its own
    // parent from the caller until then.
    auto* box = new QVBoxLayout;
    box->setSpacing(5);
    box->addWidget(caption(value, parent));
    box->addWidget(field);
    return box;
}

// A line of the offer with its tick, wrapped under its own start.
QHBoxLayout* feature(const QString& value, QWidget* parent)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    // Top alignment keeps the tick beside the first line when the text runs over several; the
    // text's stretch of 1 gives it the rest of the width.
    line->addWidget(label(QStringLiteral("\u2713"), 13, Qt::white, parent, true), 0, Qt::AlignTop);
    line->addWidget(label(value, 13, QColor(255, 255, 255, 235), parent, false, true), 1);
    return line;
}

// Fills the offer panel from the top: brand, headline, credits line and two ticked features. The
// stretch after them takes the spare height, which pushes the picture to the bottom.
void buildOffer(AccountCreationWindowLayout& ui, QWidget* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(34, 40, 34, 30);
    layout->setSpacing(12);
    auto* brand = new QHBoxLayout;
    brand->setSpacing(10);
    auto* mark = new QLabel(panel);
    mark->setPixmap(QPixmap::fromImage(SplashArtwork::logoMark(36, Qt::white, QColor(237, 72, 0))));
    brand->addWidget(mark);
    brand->addWidget(label(QStringLiteral("Tarvonel"), 22, Qt::white, panel, true));
    brand->addStretch(1);
    layout->addLayout(brand);
    layout->addSpacing(28);
    layout->addWidget(label(text("UcSignInCreation_Headline"), 26, Qt::white, panel, true, true));
    // Empty here because its sentence carries an amount; loadCreationWindow puts it in.
    ui.creditsLine = label(QString(), 15, Qt::white, panel, false, true);
    layout->addWidget(ui.creditsLine);
    layout->addSpacing(8);
    layout->addLayout(feature(text("UcSignInCreation_Feature_2"), panel));
    layout->addLayout(feature(text("UcSignInCreation_Feature_3"), panel));
    layout->addStretch(1);
    // Has no pixmap yet; loadCreationWindow draws one for it.
    ui.creaUser_laptop = new QLabel(panel);
    layout->addWidget(ui.creaUser_laptop, 0, Qt::AlignHCenter);
}

void buildForm(AccountCreationWindowLayout& ui, QWidget* form)
{
    auto* layout = new QVBoxLayout(form);
    // No margins of its own: build() already sets the space around the form, and more here would
    // narrow the 478 points.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* head = new QHBoxLayout;
    ui.title = label(text("UcSignInCreation_AccountCreation"), 24, ink(), form, true);
    head->addWidget(ui.title);
    head->addStretch(1);
    ui.creaUser_langChoiceTitle = label(text("UcSignInCreation_Language"), 12, muted(), form);
    head->addWidget(ui.creaUser_langChoiceTitle);
    head->addSpacing(8);
    ui.creaUser_langChoiceScrollButton = new ScrollButton(form);
    ui.creaUser_langChoiceScrollButton->setDynamicTitle(true);
    ui.creaUser_langChoiceScrollButton->setCloseAfterSelection(true);
    ui.creaUser_langChoiceScrollButton->setAutoresizing(false);
    ui.creaUser_langChoiceScrollButton->setBordered(false);
    ui.creaUser_langChoiceScrollButton->setFixedSize(96, 30);
    // The button goes into the row inside framed(), with its own border switched off above; the
    // country menu below is treated alike.
    head->addWidget(framed(ui.creaUser_langChoiceScrollButton, form));
    layout->addLayout(head);
    layout->addWidget(label(text("UcSignInCreation_Subtitle"), 13, muted(), form, false, true));
    layout->addSpacing(2);

    // Two columns of equal stretch with a gap of 14 share the 478 points, which gives 232 to each.
    // The address takes both columns of its row.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(12);
    ui.creaUser_firstnameField = SplashFields::textField(QString(), form);
    ui.creaUser_lastnameField = SplashFields::textField(QString(), form);
    ui.creaUser_mailField = SplashFields::textField(text("UcSignInCreation_EmailPlaceholder"), form,
                                                    SplashArtwork::envelopeIcon(QColor(160, 160, 166)));
    ui.creaUser_countryScrollButton = new ScrollButton(form);
    ui.creaUser_countryScrollButton->setAutoresizing(false);
    ui.creaUser_countryScrollButton->setDynamicTitle(true);
    ui.creaUser_countryScrollButton->setCloseAfterSelection(true);
    ui.creaUser_countryScrollButton->setBordered(false);
    ui.creaUser_countryScrollButton->setFixedHeight(40);
    ui.creaUser_phoneNumber = SplashFields::textField(QString(), form);
    ui.creaUser_passwordField = SplashFields::secureField(QString(), form);
    ui.creaUser_passwordConfirmField = SplashFields::secureField(QString(), form);
    grid->addLayout(captioned(text("UcSignInCreation_Firstname"), ui.creaUser_firstnameField, form), 0, 0);
    grid->addLayout(captioned(text("UcSignInCreation_Lastname"), ui.creaUser_lastnameField, form), 0, 1);
    grid->addLayout(captioned(text("UcSignInCreation_Email"), ui.creaUser_mailField, form), 1, 0, 1, 2);
    grid->addLayout(captioned(text("UcSignInCreation_Country"), framed(ui.creaUser_countryScrollButton, form), form), 2,
                    0);
    grid->addLayout(captioned(text("UcSignInCreation_Phone"), ui.creaUser_phoneNumber, form), 2, 1);
    grid->addLayout(captioned(text("UcSignInCreation_Password"), ui.creaUser_passwordField, form), 3, 0);
    grid->addLayout(captioned(text("UcSignInCreation_PasswordConfirm"), ui.creaUser_passwordConfirmField, form), 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto* terms = new QHBoxLayout;
    terms->setSpacing(6);
    ui.creaUser_CGU = checkBox(QString(), form);
    terms->addWidget(ui.creaUser_CGU, 0, Qt::AlignVCenter);
    ui.creaUser_CGUfield = new LinkTextView(form);
    // Room for a single line of text. It goes with the zero document margin set in configCGU: Qt's
    // default margin of 4 above and below would leave only 8 of the 16.
    ui.creaUser_CGUfield->setFixedHeight(16);
    terms->addWidget(ui.creaUser_CGUfield, 1);
    layout->addLayout(terms);

    auto* error = new QHBoxLayout;
    ui.creaErrorField = label(QString(), 13, QColor(190, 30, 30), form, false, true);
    // Hidden widgets take no room in a box layout, so the row opens only when an error shows, and
    // the stretch below it absorbs the change without moving the buttons.
    ui.creaErrorField->hide();
    error->addWidget(ui.creaErrorField, 1);
    ui.creaErrorButton = linkButton(text("UcSignInCreation_ContactSupport"), form, QColor(190, 30, 30));
    // setStyleSheet replaces the whole sheet, so the underline is added to the one linkButton set;
    // assigning it alone would drop the rest.
    ui.creaErrorButton->setStyleSheet(ui.creaErrorButton->styleSheet() +
                                      QStringLiteral("QPushButton { text-decoration: underline; }"));
    ui.creaErrorButton->hide();
    error->addWidget(ui.creaErrorButton);
    layout->addLayout(error);
    layout->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    ui.backToLogIn = linkButton(text("UcSignInCreation_AlreadyMember"), form, muted());
    actions->addWidget(ui.backToLogIn);
    actions->addStretch(1);
    ui.creaUser_loader = new SpinnerView(form);
    ui.creaUser_loader->setFixedSize(22, 22);
    // Shown only while a sign-up request is running.
    ui.creaUser_loader->hide();
    actions->addWidget(ui.creaUser_loader);
    ui.creaUser_Cancel = secondaryButton(text("UcSignInCreation_Cancel"), form);
    actions->addWidget(ui.creaUser_Cancel);
    ui.creaUser_Validate = primaryButton(text("UcSignInCreation_Create"), form);
    actions->addWidget(ui.creaUser_Validate);
    layout->addLayout(actions);
}

// The stretches of 1 above and 2 below place the group above the middle: of 300 spare points,
// about 100 go above it and 200 below.
void buildCreated(AccountCreationWindowLayout& ui, QWidget* view)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto* badge = new QLabel(view);
    badge->setPixmap(QPixmap::fromImage(SplashArtwork::successBadge(72)));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addWidget(label(text("UcSignInCreation_CreatedTitle"), 24, ink(), view, true), 0, Qt::AlignHCenter);
    QLabel* caption = label(text("UcSignInCreation_CreatedCaption"), 14, muted(), view, false, true);
    // The wrapped caption fills the width of the row, so its lines are centred inside the label
    // rather than by the layout.
    caption->setAlignment(Qt::AlignHCenter);
    layout->addWidget(caption);
    layout->addSpacing(12);
    ui.creaWinSignIn = primaryButton(text("UcSignInCreation_SignIn"), view);
    ui.creaWinSignIn->setFixedWidth(220);
    layout->addWidget(ui.creaWinSignIn, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

} // namespace

// The result is a set of plain pointers, so copying it yields the same widgets, not new ones. The
// window has no parent and owns the rest of the tree.
AccountCreationWindowLayout AccountCreationWindowLayout::build()
{
    AccountCreationWindowLayout ui;
    ui.window = new LoginSplashScreen(QSize(WindowWidth, WindowHeight));
    QWidget* content = ui.window->contentView();
    auto* layout = new QHBoxLayout(content);
    // Leaves uncovered the 1-pixel border that LoginSplashScreenView paints round its edge.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    ui.creaUser_img = new OfferBackground(content);
    ui.creaUser_img->setFixedWidth(PanelWidth);
    buildOffer(ui, ui.creaUser_img);
    layout->addWidget(ui.creaUser_img);

    auto* right = new QWidget(content);
    auto* rightLayout = new QVBoxLayout(right);
    // The right margin is 10 here and 30 more on the body: the exit button sits close to the
    // corner while the form keeps 40 on both sides.
    rightLayout->setContentsMargins(40, 10, 10, 28);
    rightLayout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    ui.exit = closeButton(right);
    ui.exit->setToolTip(text("LoginWindow_Exit"));
    top->addWidget(ui.exit);
    rightLayout->addLayout(top);
    auto* body = new QWidget(right);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 30, 0);
    ui.creaFormView = new QWidget(body);
    buildForm(ui, ui.creaFormView);
    bodyLayout->addWidget(ui.creaFormView);
    ui.creaWinView = new QWidget(body);
    buildCreated(ui, ui.creaWinView);
    // The form and this view share one layout and are shown in turn, so whichever is visible gets
    // the whole space.
    ui.creaWinView->hide();
    bodyLayout->addWidget(ui.creaWinView);
    rightLayout->addWidget(body, 1);
    layout->addWidget(right, 1);
    return ui;
}
