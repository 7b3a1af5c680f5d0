/*
 * Builds the domain settings screen as a stack of step pages and redraws it from one model. Typed
 * text and most clicks go straight to m_model; its changed signal runs show(), which picks the
 * page for the model's state and then writes the model's values into the widgets of all steps,
 * hidden ones included. Paying and removing a domain first pass through action methods here, which
 * choose a payment route or ask for confirmation. loadView() must have built the pages before any
 * widget pointer is used, so entry points that may come earlier call view() first or check that it
 * is loaded.
 */
#include "DomainsSettingsViewController.h"

#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "graphics/ImageColor.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/ImageView.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/StatusIcons.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>

namespace {

// The layout is absolute. With a margin of 36 on both sides Inner is 900 - 2 * 36 = 828, and the
// whole view is 900 by 128 + 420 = 548. The build methods count y from the top of their own page,
// so y = 0 there is y = 128 in the view.
constexpr int Width = 900;
constexpr int Left = 36;
constexpr int Inner = Width - 2 * Left;
constexpr int StepsTop = 128;
constexpr int StepsHeight = 420;

// Takes the keys the model hands out for errors and reasons; the overload below takes the literals
// written in this code.
QString text(const QString& key)
{
    return Strings::text(key);
}

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// The parent owns the label, as with any Qt child, so callers drop the pointer when the text never
// changes and keep it in a member only when a show method rewrites it.
StyledLabel* label(QWidget* parent, const QString& name, const QRect& frame)
{
    auto* made = new StyledLabel(parent);
    made->setObjectName(name);
    made->setGeometry(frame);
    return made;
}

// Replaces text and style together, so a label that switches meaning, such as the availability
// answer, must be given the matching style with each new text.
void setText(StyledLabel* label, const QString& value, int style)
{
    label->setAttributedStringValue(FontManager::styledText(value, style));
}

// A titled button drawn as a link, its icon tinted grey.
PointingHandCursorButton* linkButton(QWidget* parent, const QString& name, const char* titleKey, const QRect& frame)
{
    // The icon is left to the caller: of the links built here, only the two that lead back set
    // one, already greyed.
    auto* button = new PointingHandCursorButton(parent);
    button->setObjectName(name);
    button->setAttributedTitle(FontManager::styledText(text(titleKey), 240));
    button->setGeometry(frame);
    return button;
}

// goesAhead chooses both the button kind and the title style that goes with it: 97 for confirm, 98
// for dismiss. showRenewal() retitles its confirm button with 97 directly, so a change of style
// here has to be repeated there.
PointingHandCursorButton* stepButton(QWidget* parent, const QString& name, const char* titleKey, const QRect& frame,
                                     bool goesAhead = true)
{
    PointingHandCursorButton* button =
        goesAhead ? PopinButtons::makeConfirmButton(parent) : PopinButtons::makeDismissButton(parent);
    button->setObjectName(name);
    button->setAttributedTitle(FontManager::styledText(text(titleKey), goesAhead ? 97 : 98));
    button->setGeometry(frame);
    return button;
}

TarvonelTextfield* field(QWidget* parent, const QString& name, const char* placeholderKey, const QRect& frame)
{
    auto* made = new TarvonelTextfield(parent);
    made->setObjectName(name);
    made->setPlaceholderText(text(placeholderKey));
    made->setGeometry(frame);
    return made;
}

// Takes a text key, not a message. An empty key clears the message, the cursor setting and the
// error flag in one go, so the show methods can call this on each refresh without checking whether
// an error was there before.
void showFieldError(TarvonelTextfield* field, const QString& key)
{
    field->setErrorMessage(key.isEmpty() ? QString() : text(key));
    field->setErrorCursorIfShouldWaitForFirstEdition(key.isEmpty() ? std::nullopt : std::optional<bool>(true));
    field->setIsError(!key.isEmpty());
}

// A red disc with a white cross: a name refused, a domain that cannot send.
QImage roundCross()
{
    // Drawn on the first call and kept for the life of the program; callers get copies that share
    // the same pixels, which is cheap enough for one call per list row.
    static const QImage drawn = [] {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(208, 2, 27));
        painter.drawEllipse(QRectF(1, 1, 30, 30));
        painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(11, 11), QPointF(21, 21));
        painter.drawLine(QPointF(21, 11), QPointF(11, 21));
        // The painter has to let go of the image before it is changed further. Since the ratio is
        // set only afterwards, the coordinates above are plain pixels of the 32 by 32 image.
        painter.end();
        // 32 pixels at a ratio of 2 are shown as 16 by 16 units, the size of the blank icon used
        // in fillDomainList().
        image.setDevicePixelRatio(2);
        return image;
    }();
    return drawn;
}

QImage validMark()
{
    return StatusIcons::imageNamed(QStringLiteral("checkedroundgreen"));
}

// None only hides the view; the last image stays in it until Accepted or Refused replaces it. A
// new Mark value would therefore show whatever image was there before unless it gets its own
// branch.
void showMark(ImageView* view, DomainsSettingsModel::Mark mark)
{
    using Mark = DomainsSettingsModel::Mark;
    view->setVisible(mark != Mark::None);
    if (mark == Mark::Accepted)
        view->setImage(validMark());
    else if (mark == Mark::Refused)
        view->setImage(roundCross());
}

// Each arg() fills the lowest place marker still left, so stepTitle(2, key) gives the word for
// step, then 2, a colon and the translated title. The translated step word must not hold a marker
// of its own, or the number would land in it.
QString stepTitle(int number, const char* key)
{
    return QStringLiteral("%1 %2 : %3").arg(text("UcSettingsDomainsDelegate_Step")).arg(number).arg(text(key));
}

// Records the user copies into his DNS: read-only, selectable, in a fixed-width font.
QPlainTextEdit* recordText(QWidget* parent, const QString& name, const QRect& frame)
{
    auto* made = new QPlainTextEdit(parent);
    made->setObjectName(name);
    made->setReadOnly(true);
    made->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    made->setGeometry(frame);
    return made;
}

// Writes only on a real difference, because setPlainText() drops the selection and the scroll
// position, and a refresh could otherwise come while the user is selecting a record to copy.
// Without records the box is hidden rather than left empty.
void setRecords(QPlainTextEdit* view, const QString& records)
{
    if (view->toPlainText() != records)
        view->setPlainText(records);
    view->setVisible(!records.isEmpty());
}

} // namespace

DomainsSettingsViewController::DomainsSettingsViewController(Navigator& navigator,
                                                             std::shared_ptr<const AccountContext> context,
                                                             QDateTime now)
    : Screen(navigator)
    , m_model(std::move(context), std::move(now))
{
    // Connected before the view exists. A change signalled that early does no harm, since show()
    // returns while m_steps is null, and loadView() reloads the model once the pages are there.
    connect(&m_model, &DomainsSettingsModel::changed, this, &DomainsSettingsViewController::show);
}

DomainsSettingsViewController::~DomainsSettingsViewController() = default;

QString DomainsSettingsViewController::title() const
{
    return text("UcSettingsDomains_DomainsManagement");
}

// Lays out the fixed header first, then the stack of pages, then the table from state to page, and
// only then loads data. The view is returned without a parent.
QWidget* DomainsSettingsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("DomainsSettingsViewController"));
    // Without this a plain child widget does not paint the Window colour of its palette, and the
    // white set below would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(Width, StepsTop + StepsHeight);
    setText(label(view, QStringLiteral("domainsTitle"), QRect(Left, 20, Inner, 26)),
            text("UcSettingsDomains_DomainsManagement"), 266);
    StyledLabel* info = label(view, QStringLiteral("domainsInfo"), QRect(Left, 50, Inner, 40));
    setText(info, text("UcSettingsDomains_Info"), 243);

    m_backButton =
        linkButton(view, QStringLiteral("domainsBack"), "UcSettingsDomainsHome_Back", QRect(Left, 94, 90, 26));
    m_backButton->setImage(ImageColor::colorizedToGrey(KitImages::imageNamed(QStringLiteral("left-1"))));
    connect(m_backButton, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::goBack);
    // Starts at 136, clear of the back link, which ends at 36 + 90 = 126. show() moves it to the
    // left margin on the home step, where that link is hidden.
    m_creditText = label(view, QStringLiteral("domainsCredits"), QRect(Left + 100, 98, Inner - 100, 22));

    m_steps = new QStackedWidget(view);
    m_steps->setObjectName(QStringLiteral("domainsSteps"));
    m_steps->setGeometry(0, StepsTop, Width, StepsHeight);
    // Eleven pages serve fourteen states; the three that share a page are added to the table after
    // the loop. Pages are looked up by state through m_stepViews, not by their index in the stack,
    // so the order of this list does not matter to show().
    const QList<QPair<int, QWidget*>> steps{
        {DomainsSettingsModel::Home, buildHome()},
        {DomainsSettingsModel::VendorName, buildVendor()},
        {DomainsSettingsModel::Renewal, buildRenewal()},
        {DomainsSettingsModel::OrderDone, buildPaid()},
        {DomainsSettingsModel::OwnDomainMode, buildOwnDomainMode()},
        {DomainsSettingsModel::DelegationSubdomain, buildDelegationSubdomain()},
        {DomainsSettingsModel::DelegationNameServers, buildDelegationNameServers()},
        {DomainsSettingsModel::DelegationSaved, buildDelegationSaved()},
        {DomainsSettingsModel::ManualDomain, buildManualDomain()},
        {DomainsSettingsModel::ManualHosts, buildManualHosts()},
        {DomainsSettingsModel::ManualSaved, buildManualSaved()},
    };
    for (const auto& [state, step] : steps) {
        // The pages are built without a parent; adding them hands their ownership to the stack.
        m_steps->addWidget(step);
        m_stepViews.insert(state, step);
    }
    // Credits change only the header line, which show() handles, so both home states use one page.
    // These extra entries copy pointers out of the table and so must follow the loop.
    m_stepViews.insert(DomainsSettingsModel::HomeWithCredits, m_stepViews.value(DomainsSettingsModel::Home));
    // The order shows below the name form; a renewal ends on the same panel as an order.
    m_stepViews.insert(DomainsSettingsModel::VendorOrder, m_stepViews.value(DomainsSettingsModel::VendorName));
    m_stepViews.insert(DomainsSettingsModel::RenewalDone, m_stepViews.value(DomainsSettingsModel::OrderDone));
    // Comes last because show() checks nothing but m_steps and then writes to widgets on every
    // page.
    m_model.reload();
    return view;
}

// Builds the page with the list of domains above and the ways to add one below. Texts and enabled
// states that depend on the selection are left to showHome().
QWidget* DomainsSettingsViewController::buildHome()
{
    auto* home = new QWidget;
    home->setObjectName(QStringLiteral("domainsHome"));
    setText(label(home, QStringLiteral("domainsSavedTitle"), QRect(Left, 0, Inner, 24)),
            text("UcSettingsDomainsHome_SavedDomains"), 252);
    m_domainList = new ScrollButton(home);
    m_domainList->setObjectName(QStringLiteral("domainsList"));
    m_domainList->setDynamicTitle(true);
    // A pick in the list comes back through selectedItem(), which also serves the list of
    // top-level domains and tells the two apart by pointer.
    m_domainList->setDelegate(this);
    m_domainList->setAutoresizing(false);
    // The marks tell the states apart by their colours.
    m_domainList->setKeepOriginalImageColor(true);
    m_domainList->setFrame(QRectF(Left, 30, 560, 34), true);

    m_defaultButton = linkButton(home, QStringLiteral("domainsSetDefault"), "UcSettingsDomainsHome_SetAsDefault",
                                 QRect(Left, 74, 150, 26));
    m_removeButton = linkButton(home, QStringLiteral("domainsRemove"), "UcSettingsDomainsHome_RemoveDomain",
                                QRect(Left + 170, 74, 160, 26));
    m_removeButton->setToolTip(text("UcSettingsDomainsHome_RemoveDomainTooltip"));
    m_renewButton = linkButton(home, QStringLiteral("domainsRenew"), "UcSettingsDomainsHome_RenewDomain",
                               QRect(Left + 350, 74, 160, 26));
    m_renewButton->setToolTip(text("UcSettingsDomainsHome_RenewDomainTooltip"));
    // Setting the default and starting a renewal go straight to the model; removal takes a detour
    // through the controller, which asks for confirmation first.
    connect(m_defaultButton, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::setAsDefault);
    connect(m_removeButton, &QAbstractButton::clicked, this, &DomainsSettingsViewController::actionRemoveDomain);
    connect(m_renewButton, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::chooseRenewal);
    m_alwaysAsk = new QCheckBox(text("UcSettingsDomainsHome_AlwaysAsk"), home);
    m_alwaysAsk->setObjectName(QStringLiteral("domainsAlwaysAsk"));
    m_alwaysAsk->setGeometry(Left, 112, Inner, 26);
    // clicked is emitted for the user's own clicks but not by setChecked(), as toggled would be.
    // That lets showHome() restore the box from the model without the value being sent back as a
    // new choice.
    connect(m_alwaysAsk, &QCheckBox::clicked, &m_model, &DomainsSettingsModel::setAlwaysAsk);
    m_homeFailure = new FailureMessageLabel(home);
    m_homeFailure->setObjectName(QStringLiteral("domainsHomeFailure"));
    // Room for three lines: a refused write names its cause and the folder.
    m_homeFailure->setGeometry(Left, 140, Inner, 50);

    setText(label(home, QStringLiteral("domainsAddTitle"), QRect(Left, 200, Inner, 24)),
            text("UcSettingsDomainsHome_AddDomain"), 252);
    m_buyButton =
        linkButton(home, QStringLiteral("domainsBuy"), "UcSettingsDomainsHome_BuyDomain", QRect(Left, 234, 320, 28));
    m_ownButton =
        linkButton(home, QStringLiteral("domainsOwn"), "UcSettingsDomainsHome_SetMyDomain", QRect(Left, 270, 320, 28));
    connect(m_buyButton, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::chooseVendor);
    connect(m_ownButton, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::chooseOwnDomain);
    m_returnCampaign = linkButton(home, QStringLiteral("domainsBackCampaign"), "UcSettingsDomainsHome_BackCampaign",
                                  QRect(Left, 306, 320, 28));
    m_returnCampaign->setImage(ImageColor::colorizedToGrey(KitImages::imageNamed(QStringLiteral("left-1"))));
    // Hidden explicitly, so that showing the page does not reveal it; showReturnCampaignButton()
    // decides when it appears.
    m_returnCampaign->hide();
    // Reads m_goBackCampaign at the moment of the click, so a callback replaced later is the one
    // that runs. Calling an empty std::function would throw, hence the test.
    connect(m_returnCampaign, &QAbstractButton::clicked, this, [this] {
        QV_LOG_INFO("Go back to Campaign");
        if (m_goBackCampaign)
            m_goBackCampaign();
    });
    return home;
}

// Replaces the stored callback on each call, also when the button is being hidden, so passing an
// empty function with shown = false lets go of whatever the old callback had captured.
void DomainsSettingsViewController::showReturnCampaignButton(bool shown, std::function<void()> goBack)
{
    m_goBackCampaign = std::move(goBack);
    // Called for its effect: the button is created in buildHome(), and its pointer can be used
    // only once the view is loaded.
    view();
    m_returnCampaign->setVisible(shown);
}

// One page for two states: the name form is there in both, and the order panel below it joins in
// VendorOrder.
QWidget* DomainsSettingsViewController::buildVendor()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("domainsVendor"));
    setText(label(step, QStringLiteral("domainsVendorInfo"), QRect(Left, 0, Inner, 40)),
            text("UcSettingsDomainsPurchase_Info"), 2502);
    setText(label(step, QStringLiteral("domainsVendorPrompt"), QRect(Left, 48, Inner, 22)),
            text("UcSettingsDomainsPurchase_Selection"), 240);
    m_vendorName = field(step, QStringLiteral("domainsVendorName"), "UcSettingsDomainsPurchase_NameWatermark",
                         QRect(Left, 76, 300, 30));
    m_topLevelDomains = new ScrollButton(step);
    m_topLevelDomains->setObjectName(QStringLiteral("domainsVendorTLD"));
    m_topLevelDomains->setDynamicTitle(true);
    m_topLevelDomains->setDelegate(this);
    m_topLevelDomains->setAutoresizing(false);
    m_topLevelDomains->setFrame(QRectF(Left + 310, 74, 110, 34), true);
    m_availabilityButton =
        stepButton(step, QStringLiteral("domainsVendorAvailability"), "UcSettingsDomainsPurchase_CheckAvailability",
                   QRect(Left + 434, 76, 220, 30), false);
    m_availabilitySpinner = new SpinnerView(step);
    // Spinners sit 8 to the right of their button and are centred on it: here 434 + 220 + 8 = 662,
    // and 76 + (30 - 20) / 2 = 81. The other steps follow the same sum, so moving or widening a
    // button means moving its spinner.
    m_availabilitySpinner->setGeometry(Left + 662, 81, 20, 20);
    m_availabilitySpinner->setVisible(false);
    m_availabilityText = label(step, QStringLiteral("domainsVendorAnswer"), QRect(Left, 116, Inner, 22));

    // A widget of its own, so showVendor() shows or hides the whole order part with one call. Its
    // children count from the panel's corner: the order button at y = 48 lies at 150 + 48 = 198 on
    // the page.
    m_orderPanel = new QWidget(step);
    m_orderPanel->setObjectName(QStringLiteral("domainsVendorOrderPanel"));
    m_orderPanel->setGeometry(0, 150, Width, 150);
    m_orderDescription = label(m_orderPanel, QStringLiteral("domainsVendorOrderText"), QRect(Left, 0, Inner, 40));
    m_orderButton = stepButton(m_orderPanel, QStringLiteral("domainsVendorOrder"),
                               "UcSettingsDomainsPurchase_PaymentConfirm", QRect(Left, 48, 220, 30));
    m_orderSpinner = new SpinnerView(m_orderPanel);
    m_orderSpinner->setGeometry(Left + 228, 53, 20, 20);
    m_orderSpinner->setVisible(false);
    m_orderError = label(m_orderPanel, QStringLiteral("domainsVendorOrderError"), QRect(Left, 88, Inner, 44));

    // textEdited fires for typing but not for setText(), so when a show method writes the model's
    // value into the field, the value does not run back into the model. The other fields are
    // connected the same way for the same reason.
    connect(m_vendorName, &QLineEdit::textEdited, &m_model, &DomainsSettingsModel::setVendorName);
    connect(m_vendorName, &QLineEdit::returnPressed, &m_model, &DomainsSettingsModel::checkAvailability);
    PopinButtons::setAnswersReturn(m_vendorName);
    connect(m_availabilityButton, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::checkAvailability);
    // Goes through the controller rather than straight to the model, because the way to pay has to
    // be settled before an order is placed.
    connect(m_orderButton, &QAbstractButton::clicked, this, &DomainsSettingsViewController::actionOrder);
    return step;
}

QWidget* DomainsSettingsViewController::buildRenewal()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("domainsRenewal"));
    m_renewalHeading = label(step, QStringLiteral("domainsRenewalInfo"), QRect(Left, 0, Inner, 24));
    m_renewalContent = label(step, QStringLiteral("domainsRenewalContent"), QRect(Left, 32, Inner, 40));
    // The title given here is only a start: showRenewal() sets it again on each refresh, depending
    // on whether a credit is left to pay with.
    m_renewalButton = stepButton(step, QStringLiteral("domainsRenewalButton"), "UcSettingsDomainsRenew_Renew",
                                 QRect(Left, 82, 240, 30));
    m_renewalSpinner = new SpinnerView(step);
    m_renewalSpinner->setGeometry(Left + 248, 87, 20, 20);
    m_renewalSpinner->setVisible(false);
    m_renewalError = label(step, QStringLiteral("domainsRenewalError"), QRect(Left, 124, Inner, 44));
    connect(m_renewalButton, &QAbstractButton::clicked, this, &DomainsSettingsViewController::actionRenew);
    return step;
}

// Serves as the last page of both an order and a renewal. The title names the domain and is
// therefore filled in by showVendor(), while the text below it never changes.
QWidget* DomainsSettingsViewController::buildPaid()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("domainsPaid"));
    m_paidTitle = label(step, QStringLiteral("domainsPaidTitle"), QRect(Left, 0, Inner, 28));
    StyledLabel* info = label(step, QStringLiteral("domainsPaidInfo"), QRect(Left, 36, Inner, 60));
    info->setAttributedStringValue(FontManager::styledText(text("UcSettingsDomainsResult_SuccessfulPaymentInfo"), 13,
                                                           false, QColor(110, 110, 110)));
    return step;
}

QWidget* DomainsSettingsViewController::buildOwnDomainMode()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("domainsOwnMode"));
    // Two equal columns with a gap of 20: 828 / 2 - 10 = 404, and 404 + 20 + 404 = 828 fills the
    // inner width exactly.
    const int half = Inner / 2 - 10;
    StyledLabel* delegation = label(step, QStringLiteral("domainsDelegationText"), QRect(Left, 0, half, 150));
    setText(delegation, text("UcSettingsDomainsType_DelegationText"), 240);
    StyledLabel* manual = label(step, QStringLiteral("domainsManualText"), QRect(Left + half + 20, 0, half, 150));
    setText(manual, text("UcSettingsDomainsType_ManualText"), 240);
    // Both picks carry the same title; only the column above and the button kind tell them apart,
    // with delegation as the confirm button.
    m_delegationPick = stepButton(step, QStringLiteral("domainsPickDelegation"), "UcSettingsDomainsType_PickButton",
                                  QRect(Left, 160, 140, 30));
    m_manualPick = stepButton(step, QStringLiteral("domainsPickManual"), "UcSettingsDomainsType_PickButton",
                              QRect(Left + half + 20, 160, 140, 30), false);
    connect(m_delegationPick, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::pickDelegation);
    connect(m_manualPick, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::pickManual);
    return step;
}

// Holds the first two numbered steps of delegation; the third is on the page of
// buildDelegationNameServers(), so the numbers passed to stepTitle() must stay consecutive across
// both.
QWidget* DomainsSettingsViewController::buildDelegationSubdomain()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("domainsDelegationFirst"));
    setText(label(step, QStringLiteral("domainsStep1"), QRect(Left, 0, Inner, 24)),
            stepTitle(1, "UcSettingsDomainsDelegate_CreateDomain"), 2502);
    m_subdomainField = field(step, QStringLiteral("domainsSubdomainField"),
                             "UcSettingsDomainsDelegate_SubDomainWatermark", QRect(Left, 32, 420, 30));
    m_subdomainCheck = stepButton(step, QStringLiteral("domainsSubdomainCheck"), "UcSettingsDomainsOwn_CheckSubDomain",
                                  QRect(Left + 430, 32, 120, 30), false);
    m_subdomainMark = new ImageView(step);
    m_subdomainMark->setObjectName(QStringLiteral("domainsSubdomainMark"));
    m_subdomainMark->setGeometry(Left + 560, 35, 24, 24);
    // The text is fixed here and stays in the label; showDelegation() switches only its
    // visibility, together with the refused mark next to it.
    m_subdomainRefused = label(step, QStringLiteral("domainsSubdomainRefused"), QRect(Left + 590, 36, 240, 22));
    setText(m_subdomainRefused, text("UcSettingsDomainsDelegate_SubDomainRefused"), 224);
    setText(label(step, QStringLiteral("domainsStep2"), QRect(Left, 84, Inner, 24)),
            stepTitle(2, "UcSettingsDomainsDelegate_AddTXTValue"), 2502);
    m_delegationTxt = recordText(step, QStringLiteral("domainsDelegationTxt"), QRect(Left, 114, Inner, 44));
    m_delegationNext = stepButton(step, QStringLiteral("domainsDelegationNext"), "UcSettingsDomainsDelegate_NextStep",
                                  QRect(Left, 176, 160, 30));
    connect(m_subdomainField, &QLineEdit::textEdited, &m_model, &DomainsSettingsModel::setSubdomain);
    // Return in the field does the same as the check button, so the name can be checked without
    // leaving the keyboard.
    connect(m_subdomainField, &QLineEdit::returnPressed, &m_model, &DomainsSettingsModel::checkSubdomain);
    PopinButtons::setAnswersReturn(m_subdomainField);
    connect(m_subdomainCheck, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::checkSubdomain);
    connect(m_delegationNext, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::goToNameServers);
    return step;
}

QWidget* DomainsSettingsViewController::buildDelegationNameServers()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("domainsDelegationSecond"));
    setText(label(step, QStringLiteral("domainsStep3"), QRect(Left, 0, Inner, 24)),
            stepTitle(3, "UcSettingsDomainsDelegate_AddNSValues"), 2502);
    m_nameServers = recordText(step, QStringLiteral("domainsNameServers"), QRect(Left, 30, Inner, 50));
    m_delegationSave = stepButton(step, QStringLiteral("domainsDelegationSave"),
                                  "UcSettingsDomainsDelegate_CheckConfiguration", QRect(Left, 96, 220, 30));
    m_delegationSpinner = new SpinnerView(step);
    m_delegationSpinner->setGeometry(Left + 228, 101, 20, 20);
    m_delegationSpinner->setVisible(false);
    // Starts 8 after the spinner, 228 + 20 + 8 = 256, and gives that amount up from its width, so
    // the right edge stays on the margin.
    m_delegationError = label(step, QStringLiteral("domainsDelegationError"), QRect(Left + 256, 100, Inner - 256, 22));
    connect(m_delegationSave, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::saveDelegation);
    return step;
}

// The sentence names the delegated domain, so the label stays empty until showDelegation() fills
// it.
QWidget* DomainsSettingsViewController::buildDelegationSaved()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("domainsDelegationSaved"));
    m_delegationWaiting = label(step, QStringLiteral("domainsDelegationWaiting"), QRect(Left, 0, Inner, 60));
    return step;
}

// The counterpart of buildDelegationSubdomain() for a domain the user sets up by hand. Step
// numbers begin again at 1, as this is a separate path, and a refusal is shown by the mark and the
// field's own error, without an extra label.
QWidget* DomainsSettingsViewController::buildManualDomain()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("domainsManualFirst"));
    setText(label(step, QStringLiteral("domainsManualStep1"), QRect(Left, 0, Inner, 24)),
            stepTitle(1, "UcSettingsDomainsManually_ChooseDomain"), 2502);
    m_manualField = field(step, QStringLiteral("domainsManualField"), "UcSettingsDomainsManually_DomainWatermark",
                          QRect(Left, 32, 420, 30));
    m_manualCheck = stepButton(step, QStringLiteral("domainsManualCheck"), "UcSettingsDomainsOwn_CheckSubDomain",
                               QRect(Left + 430, 32, 120, 30), false);
    m_manualMark = new ImageView(step);
    m_manualMark->setObjectName(QStringLiteral("domainsManualMark"));
    m_manualMark->setGeometry(Left + 560, 35, 24, 24);
    setText(label(step, QStringLiteral("domainsManualStep2"), QRect(Left, 84, Inner, 24)),
            stepTitle(2, "UcSettingsDomainsDelegate_AddTXTValue"), 2502);
    m_manualTxt = recordText(step, QStringLiteral("domainsManualTxt"), QRect(Left, 114, Inner, 44));
    m_manualNext = stepButton(step, QStringLiteral("domainsManualNext"), "UcSettingsDomainsManually_NextStep",
                              QRect(Left, 176, 160, 30));
    connect(m_manualField, &QLineEdit::textEdited, &m_model, &DomainsSettingsModel::setManualDomain);
    connect(m_manualField, &QLineEdit::returnPressed, &m_model, &DomainsSettingsModel::checkManualDomain);
    PopinButtons::setAnswersReturn(m_manualField);
    connect(m_manualCheck, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::checkManualDomain);
    connect(m_manualNext, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::goToHosts);
    return step;
}

// The second manual page: the sender domain is fixed by the page before, and the user gives names
// for tracking and images under it.
QWidget* DomainsSettingsViewController::buildManualHosts()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("domainsManualSecond"));
    StyledLabel* description = label(step, QStringLiteral("domainsManualDescription"), QRect(Left, 0, Inner, 40));
    setText(
        description,
        QStringLiteral("%1 %2").arg(text("UcSettingsDomainsOwn_Information"), text("UcSettingsDomainsOwn_Selection")),
        240);
    PointingHandCursorButton* help = linkButton(step, QStringLiteral("domainsManualHelp"),
                                                "UcSettingsDomainsOwn_InformationHelp", QRect(Left, 44, 300, 24));
    // The address is itself a text from Strings, looked up at the time of the click.
    connect(help, &QAbstractButton::clicked, this,
            [] { LinkOpening::open(QUrl(text("UcSettingsDomainsOwn_InformationHelpLink"))); });
    setText(label(step, QStringLiteral("domainsSenderLabel"), QRect(Left, 82, 160, 24)),
            text("UcSettingsDomainsOwn_SenderDomain"), 243);
    m_manualSender = label(step, QStringLiteral("domainsManualSender"), QRect(Left + 170, 82, 400, 24));
    setText(label(step, QStringLiteral("domainsTrackingLabel"), QRect(Left, 120, 160, 24)),
            text("UcSettingsDomainsOwn_TrackingDomain"), 243);
    m_trackingField = field(step, QStringLiteral("domainsTrackingField"), "UcSettingsDomainsOwn_TrackingWatermark",
                            QRect(Left + 170, 116, 300, 30));
    // The field takes just the part in front of the domain; this label, filled by showManual(),
    // completes the host name next to it.
    m_trackingSuffix = label(step, QStringLiteral("domainsTrackingSuffix"), QRect(Left + 476, 120, 300, 24));
    setText(label(step, QStringLiteral("domainsImageLabel"), QRect(Left, 160, 160, 24)),
            text("UcSettingsDomainsOwn_ImageDomain"), 243);
    m_imageField = field(step, QStringLiteral("domainsImageField"), "UcSettingsDomainsOwn_ImgWatermark",
                         QRect(Left + 170, 156, 300, 30));
    m_imageSuffix = label(step, QStringLiteral("domainsImageSuffix"), QRect(Left + 476, 160, 300, 24));
    m_manualSave = stepButton(step, QStringLiteral("domainsManualSave"), "UcSettingsDomainsOwn_CheckConfiguration",
                              QRect(Left, 206, 220, 30));
    m_manualSpinner = new SpinnerView(step);
    m_manualSpinner->setGeometry(Left + 228, 211, 20, 20);
    m_manualSpinner->setVisible(false);
    m_manualError = label(step, QStringLiteral("domainsManualError"), QRect(Left + 256, 200, Inner - 256, 44));
    // Offered only for a bad configuration, which showManual() decides; it sits under the error
    // text, in line with its left edge.
    m_badConfigurationHelp = new PointingHandCursorButton(step);
    m_badConfigurationHelp->setObjectName(QStringLiteral("domainsBadConfigurationHelp"));
    m_badConfigurationHelp->setAttributedTitle(
        FontManager::styledText(text("UcSettingsDomainsOwn_BadConfigurationHelp"), 11, true, QColor(208, 2, 27)));
    m_badConfigurationHelp->setGeometry(Left + 256, 246, 300, 22);
    connect(m_badConfigurationHelp, &QAbstractButton::clicked, this,
            [] { LinkOpening::open(QUrl(text("UcSettingsDomainsOwn_BadConfigurationHelpLink"))); });
    connect(m_trackingField, &QLineEdit::textEdited, &m_model, &DomainsSettingsModel::setTrackingLabel);
    connect(m_imageField, &QLineEdit::textEdited, &m_model, &DomainsSettingsModel::setImageLabel);
    // editingFinished comes when the field loses focus and also on Return, so the model hears of
    // the end of an entry either way. Return is not tied to checkAndSave() here as it is to the
    // checks on the earlier pages; the save button is.
    connect(m_trackingField, &QLineEdit::editingFinished, &m_model, &DomainsSettingsModel::trackingEditingEnded);
    connect(m_imageField, &QLineEdit::editingFinished, &m_model, &DomainsSettingsModel::imageEditingEnded);
    connect(m_manualSave, &QAbstractButton::clicked, &m_model, &DomainsSettingsModel::checkAndSave);
    return step;
}

// Only the title depends on the domain; showManual() writes it.
QWidget* DomainsSettingsViewController::buildManualSaved()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("domainsManualSaved"));
    m_manualSavedTitle = label(step, QStringLiteral("domainsManualSavedTitle"), QRect(Left, 0, Inner, 28));
    StyledLabel* info = label(step, QStringLiteral("domainsManualSavedText"), QRect(Left, 36, Inner, 60));
    setText(info, text("UcSettingsDomainsResult_SuccessfulConfigurationInfo"), 240);
    return step;
}

// Reads the data again on each appearance, so that changes made while another screen was in front
// are picked up.
void DomainsSettingsViewController::viewDidAppear()
{
    view();
    m_model.reload();
}

// Skips the work while no view exists: loadView() ends with a reload of its own, so nothing is
// missed, and a refresh does not build a screen nobody has opened.
void DomainsSettingsViewController::refreshData()
{
    if (isViewLoaded())
        m_model.reload();
}

// Null until the view is loaded. States that share a page cannot be told apart by this pointer,
// for example a finished order and a finished renewal.
QWidget* DomainsSettingsViewController::shownStep() const
{
    return m_steps ? m_steps->currentWidget() : nullptr;
}

// The one place where the model reaches the widgets. It runs on each change the model signals,
// possibly while the user types, so everything below has to bear being repeated with the same
// values.
void DomainsSettingsViewController::show()
{
    if (!m_steps)
        return;
    const DomainsSettingsModel::State state = m_model.state();
    // A state without an entry in the table leaves the current page in front.
    if (QWidget* step = m_stepViews.value(state))
        m_steps->setCurrentWidget(step);
    const bool home = state == DomainsSettingsModel::Home || state == DomainsSettingsModel::HomeWithCredits;
    m_backButton->setVisible(!home);
    m_backButton->setEnabled(!m_model.isBusy());
    const qint64 credits = m_model.domainCredits();
    // Depends on the order in which the states are declared: those before OwnDomainMode show the
    // credits, that one and later ones do not. Where a new state is placed in the enum therefore
    // decides whether the line appears.
    m_creditText->setVisible(credits > 0 && state < DomainsSettingsModel::OwnDomainMode);
    // At x = 36 on the home step and at 136 elsewhere, to the right of the back link.
    m_creditText->move(home ? Left : Left + 100, m_creditText->y());
    if (credits > 0) {
        // One credit takes the singular text and two or more the plural; zero never gets here, as
        // the label is hidden then.
        const QString key = credits > 1 ? QStringLiteral("UcSettingsDomainsPurchase_RemainingDomainCredit_plural")
                                        : QStringLiteral("UcSettingsDomainsPurchase_RemainingDomainCredit");
        setText(m_creditText, text(key).arg(InterfaceNumbers::count(credits)), 237);
    }
    // Hidden steps are refreshed too, so a page is up to date when it comes to the front. Result
    // pages have no method of their own: showVendor() fills the paid title, showDelegation() the
    // waiting text and showManual() the saved title.
    showHome();
    showVendor();
    showRenewal();
    showDelegation();
    showManual();
}

// Whether a button is on comes from the model, which judges the current selection. The list is
// filled first, then switched off if the model has no domains.
void DomainsSettingsViewController::showHome()
{
    fillDomainList();
    const bool any = m_model.hasDomains();
    m_domainList->setEnabled(any);
    m_defaultButton->setEnabled(m_model.canSetDefault());
    // A button that is off says why when it is because of the choice made.
    m_defaultButton->setToolTip(m_model.selectedIsDefault() ? text("UcSettingsDomainsHome_AlreadyDefault") : QString());
    m_removeButton->setEnabled(m_model.canRemove());
    m_renewButton->setEnabled(m_model.canRenew());
    m_alwaysAsk->setVisible(any);
    m_alwaysAsk->setChecked(m_model.alwaysAsk());
    // homeError() only tells whether something went wrong; what is shown is homeErrorText(), the
    // full message.
    if (m_model.homeError().isEmpty())
        m_homeFailure->clearFailure();
    else
        m_homeFailure->showFailure(m_model.homeErrorText());
}

// Builds titles, right-hand texts and icons as separate tables under the same keys, with the key
// list fixing the order of the rows. Each entry must be put into all four, or its row would lack a
// part.
void DomainsSettingsViewController::fillDomainList()
{
    KeyedValues<AttributedString> titles;
    KeyedValues<AttributedString> rightTitles;
    KeyedValues<QImage> icons;
    QVariantList keys;
    const AttributedString mark =
        FontManager::styledText(QStringLiteral(" ( %1 )").arg(text("UcCampPageProperties_DefaultValue")), 215);
    for (const DomainsSettingsModel::Entry& entry : m_model.entries()) {
        using Expiry = DomainsSettingsModel::Expiry;
        // An empty key marks the entry that stands for no particular domain; it takes a translated
        // name instead of its key and gets no validity mark.
        const bool fallback = entry.key.isEmpty();
        titles.insert(entry.key,
                      FontManager::styledText(fallback ? text("UcSettingsDomainsHome_Default") : entry.key, 2301));
        AttributedString right;
        // Passed and Soon share style 224 but differ in wording, while Soon and Later share the
        // wording and differ in style.
        switch (entry.expiry) {
        case Expiry::Passed:
            right =
                FontManager::styledText(text("UcSettingsDomainsHome_ExpireDomainExpired").arg(entry.expiryText), 224);
            break;
        case Expiry::Soon:
            right = FontManager::styledText(text("UcSettingsDomainsHome_ExpireDomain").arg(entry.expiryText), 224);
            break;
        case Expiry::Later:
            right = FontManager::styledText(text("UcSettingsDomainsHome_ExpireDomain").arg(entry.expiryText), 227);
            break;
        case Expiry::None:
            // An entry without an expiry still gets a right-hand text, a single space, so that
            // each row has one and the default mark can be appended to it.
            right = FontManager::styledText(QStringLiteral(" "), 227);
            break;
        }
        if (entry.isDefault)
            right.append(mark);
        rightTitles.insert(entry.key, right);
        if (fallback) {
            QImage blank(16, 16, QImage::Format_ARGB32);
            // A new QImage holds undefined pixels, so it has to be cleared before it can serve as
            // an invisible icon.
            blank.fill(Qt::transparent);
            icons.insert(entry.key, blank);
        } else {
            // Only a validity of exactly 1 earns the valid mark; any other value shows the cross.
            icons.insert(entry.key, entry.validity == 1 ? validMark() : roundCross());
        }
        keys.append(entry.key);
    }
    m_domainList->setMenuTitles(titles, rightTitles, keys, icons);
    // The selection follows the menu, since the key to select has to be among those just given.
    m_domainList->selectItemWithKey(m_model.selectedKey());
}

namespace {

// Keeps visibility and animation in step, so a hidden spinner does not go on running.
void spin(SpinnerView* spinner, bool shown)
{
    spinner->setVisible(shown);
    if (shown)
        spinner->startAnimation();
    else
        spinner->stopAnimation();
}

// Hides and empties the label for an empty key, so an old message cannot reappear with the label.
// The name is put in with replace() because arg() logs a warning when a text has no place marker.
void showError(StyledLabel* label, const QString& key, const QString& name)
{
    label->setVisible(!key.isEmpty());
    // The messages without the name's place read the same with it given.
    const QString message = key.isEmpty() ? QStringLiteral("") : text(key).replace(QStringLiteral("%1"), name);
    label->setAttributedStringValue(FontManager::styledText(message, 224));
}

} // namespace

// Refreshes the name form, the order panel under it and the title of the paid page.
void DomainsSettingsViewController::showVendor()
{
    using Availability = DomainsSettingsModel::Availability;
    const DomainsSettingsModel::State state = m_model.state();
    const bool busy = m_model.isBusy();
    if (m_vendorName->text() != m_model.vendorName()) {
        // setText() moves the cursor to the end. If the model holds a changed form of what was
        // typed, a user editing at position 3 would be thrown to the end after each key; putting
        // the position back keeps him where he was.
        const int cursor = m_vendorName->cursorPosition();
        m_vendorName->setText(m_model.vendorName());
        m_vendorName->setCursorPosition(cursor);
    }
    showFieldError(m_vendorName, m_model.vendorNameError());
    const QStringList offered = m_model.topLevelDomains();
    // The menu is set again only when the offer has changed, by comparing with the list last
    // shown. A different order counts as a change too.
    if (m_offeredTopLevelDomains != offered) {
        m_offeredTopLevelDomains = offered;
        KeyedValues<AttributedString> titles;
        QVariantList keys;
        for (const QString& offer : offered) {
            titles.insert(offer, FontManager::styledText(offer, 243));
            keys.append(offer);
        }
        m_topLevelDomains->setMenuTitles(titles, keys);
    }
    // With nothing chosen in the model, the list keeps the selection it has.
    if (!m_model.topLevelDomain().isEmpty())
        m_topLevelDomains->selectItemWithKey(m_model.topLevelDomain());
    // The state tells which request is running: busy in VendorName turns the spinner beside the
    // check button, busy in VendorOrder the one beside the order button, so the two never turn
    // together.
    const bool asking = busy && state == DomainsSettingsModel::VendorName;
    m_vendorName->setEnabled(!busy);
    m_topLevelDomains->setEnabled(!busy && !offered.isEmpty());
    m_availabilityButton->setEnabled(m_model.canCheckAvailability());
    spin(m_availabilitySpinner, asking);

    const Availability answer = m_model.availability();
    // The model has a single purchase error for checking, ordering and renewing. The state decides
    // where it goes: in VendorName it takes the place of the availability answer, on the same
    // label.
    const bool failed = state == DomainsSettingsModel::VendorName && !m_model.purchaseError().isEmpty();
    if (failed) {
        showError(m_availabilityText, m_model.purchaseError(), m_model.fullName());
    } else {
        // Unknown falls into the second text below, but the label is hidden then, so it is not
        // seen.
        m_availabilityText->setVisible(answer != Availability::Unknown);
        setText(m_availabilityText,
                text(answer == Availability::Free ? "UcSettingsDomainsPurchase_Available"
                                                  : "UcSettingsDomainsPurchase_AlreadyExists"),
                answer == Availability::Free ? 223 : 224);
    }

    m_orderPanel->setVisible(state == DomainsSettingsModel::VendorOrder);
    const qint64 credits = m_model.domainCredits();
    // Three wordings: several credits with their number, exactly one without a number, and none,
    // where the text speaks of a payment.
    if (credits > 1)
        setText(m_orderDescription,
                text("UcSettingsDomainsPurchase_UseDomainCredit_plural").arg(InterfaceNumbers::count(credits)), 243);
    else if (credits == 1)
        setText(m_orderDescription, text("UcSettingsDomainsPurchase_UseDomainCredit"), 243);
    else
        setText(m_orderDescription, text("UcSettingsDomainsPurchase_SinglePayment1"), 246);
    m_orderButton->setEnabled(!busy);
    spin(m_orderSpinner, busy && state == DomainsSettingsModel::VendorOrder);
    // An empty key outside VendorOrder clears this label, so a failed check is not repeated in the
    // order panel.
    showError(m_orderError, state == DomainsSettingsModel::VendorOrder ? m_model.purchaseError() : QString(),
              m_model.fullName());

    // Also the title after a renewal, as both end on the same page. Given all three parts at once,
    // arg() does not look for place markers inside the inserted texts, so a percent sign in one of
    // them cannot disturb the next.
    setText(m_paidTitle,
            QStringLiteral("%1%2%3").arg(text("UcSettingsDomainsResult_SuccessfulPaymentTitle1"), m_model.paidDomain(),
                                         text("UcSettingsDomainsResult_SuccessfulPaymentTitle2")),
            248);
}

// Runs on each refresh, also when no renewal has been chosen; the heading then carries the word
// NULL in the domain's place.
void DomainsSettingsViewController::showRenewal()
{
    const QString renewed = m_model.renewedDomain();
    setText(m_renewalHeading,
            text("UcSettingsDomainsRenew_Info").arg(renewed.isEmpty() ? QStringLiteral("NULL") : renewed), 246);
    const qint64 credits = m_model.domainCredits();
    if (credits > 1)
        setText(m_renewalContent,
                text("UcSettingsDomainsRenew_InfoContentRenew_plural").arg(InterfaceNumbers::count(credits)), 243);
    else if (credits == 1)
        setText(m_renewalContent, text("UcSettingsDomainsRenew_InfoContentRenew"), 243);
    else
        setText(m_renewalContent, text("UcSettingsDomainsRenew_InfoContent"), 243);
    // With a credit left the button offers to renew, without one to order, in line with the routes
    // actionRenew() may take.
    m_renewalButton->setAttributedTitle(FontManager::styledText(
        text(credits > 0 ? "UcSettingsDomainsRenew_Renew" : "UcSettingsDomainsRenew_Order"), 97));
    const bool busy = m_model.isBusy();
    m_renewalButton->setEnabled(!busy);
    spin(m_renewalSpinner, busy && m_model.state() == DomainsSettingsModel::Renewal);
    showError(m_renewalError, m_model.purchaseError(), renewed);
}

// Only a credit is spent from here. Otherwise the user is sent to buy: inside the program if the
// navigator can open that screen, else on the web. For BuyCredits with no navigator, or one that
// cannot open the destination, the switch is left by break and the shop pages are tried, just as
// for WebShop.
void DomainsSettingsViewController::actionOrder()
{
    switch (m_model.paymentRoute()) {
    case DomainPurchase::Route::UseCredit:
        return m_model.order();
    case DomainPurchase::Route::BuyCredits:
        if (navigator() && navigator()->canOpen(Navigator::Destination::BuyDomainCredits))
            return navigator()->open(Navigator::Destination::BuyDomainCredits);
        break;
    case DomainPurchase::Route::WebShop:
        break;
    }
    payElsewhere(m_model.orderShopPages());
}

// Follows the same routes as actionOrder(), with renew() and the renewal's own shop pages; a new
// route has to be handled in both.
void DomainsSettingsViewController::actionRenew()
{
    switch (m_model.paymentRoute()) {
    case DomainPurchase::Route::UseCredit:
        return m_model.renew();
    case DomainPurchase::Route::BuyCredits:
        if (navigator() && navigator()->canOpen(Navigator::Destination::BuyDomainCredits))
            return navigator()->open(Navigator::Destination::BuyDomainCredits);
        break;
    case DomainPurchase::Route::WebShop:
        break;
    }
    payElsewhere(m_model.renewalShopPages());
}

void DomainsSettingsViewController::payElsewhere(const QList<QUrl>& pages)
{
    // The first page the browser takes; the bought credits show when the tab is next
    // refreshed.
    // Only the last one tried tells the person that none opened.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // With two pages, the first gives 0 + 1 == 2, false, and is tried quietly; if it fails,
        // the second gives 2 == 2 and is opened with the message. A single page goes straight to
        // the loud call, and an empty list does nothing at all.
        const bool last = i + 1 == pages.size();
        if (last ? LinkOpening::open(pages.at(i)) : LinkOpening::openQuietly(pages.at(i)))
            return;
    }
}

// Entry point for a renewal asked for from elsewhere, with the domain given by its key. While a
// request is running the call has no effect, so the step in progress is not pulled away.
void DomainsSettingsViewController::renewDomain(const QString& uid)
{
    view();
    if (m_model.isBusy())
        return;
    // The entries are read again before the selection, so that a domain added since the last load
    // can be found and canRenew() judges current data.
    m_model.reload();
    m_model.select(uid);
    // A domain the renewal does not take (expired, or set up by the user) stays
    // selected on the home step.
    if (m_model.selectedKey() == uid && m_model.canRenew())
        m_model.chooseRenewal();
    else
        m_model.goHome();
}

// Covers the three delegation pages in one pass.
void DomainsSettingsViewController::showDelegation()
{
    using Mark = DomainsSettingsModel::Mark;
    // Writes only on a difference, since setText() would move the cursor to the end at each
    // refresh while the user types.
    if (m_subdomainField->text() != m_model.subdomain())
        m_subdomainField->setText(m_model.subdomain());
    showFieldError(m_subdomainField, m_model.subdomainError());
    showMark(m_subdomainMark, m_model.subdomainMark());
    m_subdomainRefused->setVisible(m_model.subdomainMark() == Mark::Refused);
    setRecords(m_delegationTxt, m_model.delegationTxtRecord());
    m_delegationNext->setEnabled(m_model.canGoToNameServers());
    setRecords(m_nameServers, m_model.nameServerRecords());
    const bool busy = m_model.isBusy();
    m_delegationSave->setEnabled(!busy);
    // Visible only on the page that saves; the subdomain page has no spinner, even though the
    // model may be busy there.
    m_delegationSpinner->setVisible(busy && m_model.state() == DomainsSettingsModel::DelegationNameServers);
    if (busy)
        m_delegationSpinner->startAnimation();
    else
        m_delegationSpinner->stopAnimation();
    m_delegationError->setVisible(!m_model.delegationError().isEmpty());
    setText(m_delegationError, text(m_model.delegationError()), 224);
    // This text belongs to the page that follows a save and is kept filled in advance.
    setText(m_delegationWaiting,
            QStringLiteral("%1 %2 %3")
                .arg(text("UcSettingsDomainsResult_WaitingValidation1"), m_model.delegatedDomain(),
                     text("UcSettingsDomainsResult_WaitingValidation2")),
            252);
}

// Covers the three manual pages: domain, hosts and result.
void DomainsSettingsViewController::showManual()
{
    if (m_manualField->text() != m_model.manualDomainText())
        m_manualField->setText(m_model.manualDomainText());
    showFieldError(m_manualField, m_model.manualDomainError());
    showMark(m_manualMark, m_model.manualMark());
    setRecords(m_manualTxt, m_model.manualTxtRecord());
    m_manualNext->setEnabled(m_model.canGoToHosts());

    // Both host fields show the same ending, with its dot, so a label of track reads on as track,
    // a dot and the domain. With no domain yet only the dot remains.
    const QString suffix = QLatin1Char('.') + m_model.manualDomain();
    setText(m_manualSender, m_model.manualDomain(), 243);
    setText(m_trackingSuffix, suffix, 243);
    setText(m_imageSuffix, suffix, 243);
    if (m_trackingField->text() != m_model.trackingLabel())
        m_trackingField->setText(m_model.trackingLabel());
    if (m_imageField->text() != m_model.imageLabel())
        m_imageField->setText(m_model.imageLabel());
    showFieldError(m_trackingField, m_model.trackingError());
    showFieldError(m_imageField, m_model.imageError());
    const bool busy = m_model.isBusy();
    // The model decides here, rather than busy alone, because the button also depends on what has
    // been entered; the two fields are locked only while a request runs.
    m_manualSave->setEnabled(m_model.canCheckHosts());
    for (QWidget* control : {static_cast<QWidget*>(m_trackingField), static_cast<QWidget*>(m_imageField)})
        control->setEnabled(!busy);
    m_manualSpinner->setVisible(busy && m_model.state() == DomainsSettingsModel::ManualHosts);
    if (busy)
        m_manualSpinner->startAnimation();
    else
        m_manualSpinner->stopAnimation();
    QString error = QStringLiteral(""); // empty, not null: no error to style
    // An error about the TXT record wins over a bad configuration, as there is one label for both.
    if (!m_model.manualTxtError().isEmpty()) {
        error = text(m_model.manualTxtError());
    } else if (m_model.isBadConfiguration()) {
        // The reason is a text key and may be missing. If there is one, its text comes first, then
        // a space and the general sentence; otherwise the general sentence stands alone.
        const QString reason = m_model.badConfigurationReason();
        error = (reason.isEmpty() ? QString() : text(reason) + QLatin1Char(' ')) +
                text("UcSettingsDomainsOwn_BadConfiguration");
    }
    m_manualError->setVisible(!error.isEmpty());
    m_manualError->setAttributedStringValue(FontManager::styledText(error, 11, false, QColor(208, 2, 27)));
    // Follows the configuration alone, so the link can be there even when the label above shows
    // the TXT error.
    m_badConfigurationHelp->setVisible(m_model.isBadConfiguration());
    // Uses the same two texts as the paid page's title, so rewording them changes both pages.
    setText(m_manualSavedTitle,
            QStringLiteral("%1%2%3").arg(text("UcSettingsDomainsResult_SuccessfulPaymentTitle1"),
                                         m_model.manualDomain(),
                                         text("UcSettingsDomainsResult_SuccessfulPaymentTitle2")),
            2505);
}

// Any list other than the top-level domains is taken for the list of saved domains; a further
// ScrollButton with this delegate needs its own branch. Both paths only tell the model, which
// stays the owner of the selection.
void DomainsSettingsViewController::selectedItem(ScrollButton* button)
{
    if (button == m_topLevelDomains)
        m_model.selectTopLevelDomain(button->selectedKey().toString());
    else
        m_model.select(button->selectedKey().toString());
}

void DomainsSettingsViewController::actionRemoveDomain()
{
    // Asked again here, so the question is not put when the model no longer allows the removal.
    if (!m_model.canRemove())
        return;
    // The sheet answers later, when this screen may already be gone. The callbacks hold a guarded
    // pointer, which turns null on destruction, instead of this.
    const QPointer<DomainsSettingsViewController> self(this);
    // The sheet is kept in a member while it is open, and both answers let go of it. Only the
    // first callback goes on to remove the domain; the second leaves the model untouched.
    m_removeSheet = ChoicePopinController::displayWithTitle(
        text("UcSettingsDomainsHome_RemoveConfirmationTitle"),
        text("UcSettingsDomainsHome_RemoveConfirmationContent").arg(m_model.selectedKey()), text("Yes"), text("No"),
        QVariant(),
        [self](ChoicePopinController*) {
            if (!self)
                return;
            self->m_removeSheet.reset();
            self->m_model.removeSelected();
        },
        [self](ChoicePopinController*) {
            if (self)
                self->m_removeSheet.reset();
        },
        {});
}
