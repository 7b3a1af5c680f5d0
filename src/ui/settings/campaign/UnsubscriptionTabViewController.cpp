/*
 * Lets the user pick and fill in the default unsubscribe link, with m_form as the single state
 * that the widgets write to and are redrawn from. loadView builds both option panels hidden, and
 * viewDidAppear fills them from the form and calls showOption. User input reaches the form through
 * click lambdas, the address field's signal and the delegate methods, while chooseOption changes
 * the option and goes back through showOption. When the service's page is chosen,
 * validTemplateChoice marks the address and opens or closes the warning bubbles. viewWillDisappear
 * closes the bubbles, takes the link from its field once more, and hands the form its save.
 */
#include "UnsubscriptionTabViewController.h"

#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/AccountSettings.h"
#include "session/StoreManager.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/DecorativeViews.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/WindowButtonsLock.h"

#include <QFrame>
#include <QLabel>

#include <cmath>
#include <utility>

namespace {

using Option = UnsubscriptionDefaultsForm::Option;

constexpr int Margin = 60;
constexpr int PageWidth = 900;
constexpr int OptionWidth = 360;
// The arrow sits just above this line, from y 176 to 190, and the option panels start just below
// it at 191, so moving it shifts both.
constexpr int SeparatorTop = 190;
constexpr int OptionViewHeight = 150;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// A null context gives a null store instead of a crash, and the form is then built on that null
// store.
std::shared_ptr<StoreManager> storeOf(const std::shared_ptr<const AccountContext>& context)
{
    return context ? context->storeManager : nullptr;
}

QLabel* wrappedLabel(QWidget* parent, const QString& name, const char* key, int style, const QRect& frame)
{
    QLabel* label = SettingsControls::wrappedText(parent, name, text(key), style);
    label->setGeometry(frame);
    return label;
}

// The point of a widget's origin in the host's coordinates.
QPointF originIn(const QWidget* widget, QWidget* host)
{
    // mapTo needs the host to be an ancestor of the widget. If either pointer is null, the result
    // is the point (0, 0).
    return widget && host ? QPointF(widget->mapTo(host, QPoint(0, 0))) : QPointF();
}

} // namespace

// The store is read from m_context, not from the parameter, which has already been moved from.
// This relies on m_context being declared before m_form, since members are initialised in
// declaration order.
UnsubscriptionTabViewController::UnsubscriptionTabViewController(Navigator& navigator,
                                                                 std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
    , m_form(storeOf(m_context))
{
}

// The pointers are tested because the page may be destroyed without loadView having run, or after
// its widgets have gone.
UnsubscriptionTabViewController::~UnsubscriptionTabViewController()
{
    closeWarnings();
    if (m_helpView)
        m_helpView->closeHelpView();
}

QString UnsubscriptionTabViewController::title() const
{
    return text("UcSettingsCampaign_Unsubscription");
}

// Builds the widgets and their connections but leaves the stored values to viewDidAppear, which
// sets them again at each showing. Both option panels start hidden, since showOption decides which
// one is seen.
QWidget* UnsubscriptionTabViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("UnsubscriptionTabViewController"));
    const int leftX = Margin;
    // The right column starts at 900 / 2 + 30 = 480, and the left one at 60.
    const int rightX = PageWidth / 2 + 30;
    m_modelType = SettingsControls::radioButton(view, QStringLiteral("unsubscriptionModelType"),
                                                text("UcSettingsCampaign_UnsubscriptionModelType"), 243);
    m_modelType->move(leftX, 24);
    m_websiteType = SettingsControls::radioButton(view, QStringLiteral("unsubscriptionWebsiteType"),
                                                  text("UcSettingsCampaign_UnsubscriptionWebsiteType"), 243);
    m_websiteType->move(rightX, 24);
    // The connection is to clicked, so the option changes on a user's click and not when
    // showOption sets the button's state.
    connect(m_modelType, &QAbstractButton::clicked, this, [this] { chooseOption(Option::ServicePage); });
    connect(m_websiteType, &QAbstractButton::clicked, this, [this] { chooseOption(Option::OwnWebsite); });
    wrappedLabel(view, QStringLiteral("unsubscriptionModelText"), "UcSettingsCampaign_UnsubscriptionModelText", 301,
                 QRect(leftX + 24, 54, OptionWidth, 100));
    wrappedLabel(view, QStringLiteral("unsubscriptionWebsiteText"), "UcSettingsCampaign_UnsubscriptionWebsiteText", 301,
                 QRect(rightX + 24, 54, OptionWidth, 100));
    m_arrow = new ArrowUp(view);
    m_arrow->setObjectName(QStringLiteral("unsubscriptionArrow"));
    m_arrow->setGeometry(0, SeparatorTop - 14, PageWidth, 14);
    m_arrow->hide();
    m_separator = new QFrame(view);
    m_separator->setObjectName(QStringLiteral("unsubscriptionSeparator"));
    static_cast<QFrame*>(m_separator.data())->setFrameShape(QFrame::HLine);
    m_separator->setStyleSheet(QStringLiteral("color: #d2d2d2;"));
    m_separator->setGeometry(Margin - 20, SeparatorTop, PageWidth - 2 * (Margin - 20), 1);

    // The service's page: its look, the administrator's address, the confirmation step.
    const QRect optionFrame(m_separator->x(), SeparatorTop + 1, m_separator->width(), OptionViewHeight);
    m_modelTypeView = new QWidget(view);
    m_modelTypeView->setObjectName(QStringLiteral("unsubscriptionModelView"));
    // Both option panels take this same frame, x 40, y 191, 820 by 150, so showing both at once
    // would stack them.
    m_modelTypeView->setGeometry(optionFrame);
    SettingsControls::label(m_modelTypeView, QStringLiteral("modelsListTitle"),
                            QStringLiteral("UcSettingsCampaign_UnsubscriptionPredefinedModels"), 243)
        ->setGeometry(20, 20, 320, 22);
    m_templateScrollButton = new ScrollButton(m_modelTypeView);
    m_templateScrollButton->setObjectName(QStringLiteral("unsubscriptionTemplate"));
    m_templateScrollButton->setAutoresizing(false);
    m_templateScrollButton->setDynamicTitle(true);
    m_templateScrollButton->setGeometry(20, 46, 300, 28);
    // Titles and keys are filled in the same pass so that they match. QMap iterates in ascending
    // key order, which makes the keys list ascending too.
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    const QMap<qint64, QString>& looks = AccountSettings::unsubscribePageLooks();
    for (auto it = looks.cbegin(); it != looks.cend(); ++it) {
        titles.insert(it.key(), FontManager::styledText(it.value(), 240));
        keys.append(it.key());
    }
    m_templateScrollButton->setMenuTitles(titles, keys);
    m_templateScrollButton->setDelegate(this);
    StyledLabel* adminTitle =
        SettingsControls::label(m_modelTypeView, QStringLiteral("adminEmailTitle"),
                                QStringLiteral("UcSettingsCampaign_UnsubscriptionAdminEmail"), 243);
    // The label is cut to its text so that the help button can follow it closely. A text 141.2
    // wide gives 142 + 4 = 146, so right() is 380 + 146 - 1 = 525 and the button starts at 533.
    const int adminTitleWidth = int(std::ceil(adminTitle->attributedStringValue().size().width())) + 4;
    adminTitle->setGeometry(380, 20, adminTitleWidth, 22);
    m_adminEmailInfo = new HelpButtonView(m_modelTypeView);
    m_adminEmailInfo->setObjectName(QStringLiteral("adminEmailInfo"));
    m_adminEmailInfo->setGeometry(adminTitle->geometry().right() + 8, 22, 18, 18);
    m_adminEmailInfo->setDelegate(this);
    m_adminEmailField = new TarvonelTextfield(QRectF(380, 46, 380, 28), m_modelTypeView);
    m_adminEmailField->setObjectName(QStringLiteral("unsubscriptionAdminEmail"));
    // textEdited is emitted for typing but not for setText, so filling the field in viewDidAppear
    // does not trigger a validation. The form is updated first because validTemplateChoice reads
    // the address from it, not from the field.
    connect(m_adminEmailField, &QLineEdit::textEdited, this, [this](const QString& address) {
        m_form.emailAdmin = address;
        validTemplateChoice();
    });
    // An unseen 1 by 1 anchor for the red bubble. It lies in the panel, so its place on the page
    // is (40 + 560, 191 + 46) = (600, 237).
    m_adminWarningPosition = new QWidget(m_modelTypeView);
    m_adminWarningPosition->setGeometry(560, 46, 1, 1);
    m_withConfirmation = SettingsControls::switchButton(m_modelTypeView, QStringLiteral("unsubscriptionConfirmation"),
                                                        text("UcSettingsCampaign_UnsubscriptionConfirmationAsk"), 243);
    m_withConfirmation->move(16, 96);
    connect(m_withConfirmation, &QAbstractButton::clicked, this,
            [this] { m_form.confirmation = m_withConfirmation->state(); });

    // The user's own page.
    m_websiteTypeView = new QWidget(view);
    m_websiteTypeView->setObjectName(QStringLiteral("unsubscriptionWebsiteView"));
    m_websiteTypeView->setGeometry(optionFrame);
    SettingsControls::label(m_websiteTypeView, QStringLiteral("websiteLinkMessageTitle"),
                            QStringLiteral("UcCampUnsubsubscribeLink_LinkURL"), 243)
        ->setGeometry(20, 20, 600, 22);
    m_webLink = new QVTokenFieldView(m_websiteTypeView);
    m_webLink->setObjectName(QStringLiteral("unsubscriptionWebLink"));
    m_webLink->setGeometry(20, 46, 600, 52);
    // Where the bubble that offers the other option points.
    m_websitePosition = new QWidget(view);
    m_websitePosition->setGeometry(rightX + 80, 40, 1, 1);
    m_modelTypeView->hide();
    m_websiteTypeView->hide();

    // Three separate views are needed because the two warnings are open together, while the first
    // one serves the help button.
    m_helpView = new HelpView(view);
    m_warningHelpView = new HelpView(view);
    m_otherChoiceHelpView = new HelpView(view);
    return view;
}

void UnsubscriptionTabViewController::viewDidAppear()
{
    // Must come first: the lines below dereference widgets that loadView creates.
    view();
    // The flag is read and cleared in one step, so what was typed is kept for one showing. Loading
    // the form in that case would overwrite the rejected input with the stored default.
    if (!std::exchange(m_keptTyped, false))
        m_form.load();
    m_templateScrollButton->selectItemWithKey(m_form.pageLook);
    m_adminEmailField->setText(m_form.emailAdmin);
    // Clears the error left by the former showing. showOption, at the end, marks the field again
    // if the service's page is chosen and its address is still wrong.
    m_adminEmailField->setErrorCursorIfShouldWaitForFirstEdition(std::nullopt);
    m_adminEmailField->setIsError(false);
    m_adminEmailField->setErrorMessage(QString());
    QVTokenFieldViewController* field = m_webLink->controller();
    field->setPersonalizeButton(true);
    field->setMessage(0, text("UcCampUnsubscribeLink_LinkURLError"));
    field->setMessage(1, text("UcCampUnsubscribeLink_LinkURLError"));
    field->tokenField()->setEmailFormat(false);
    field->tokenField()->setEmailLocalPartFormat(false);
    field->tokenField()->setUrlFormat(true);
    m_webLink->startWithCampaign({});
    // The delegate is detached while the field is filled, so that textDidChange cannot write back
    // into the form during the set-up. It is attached again right after, for the user's edits.
    m_webLink->setDelegate(nullptr);
    m_webLink->setStringValue(m_form.url);
    m_webLink->setDelegate(this);
    m_withConfirmation->setState(m_form.confirmation);
    // Comes last because it validates the address and may open bubbles, which needs the form and
    // the field already filled.
    showOption();
}

void UnsubscriptionTabViewController::chooseOption(Option option)
{
    // showOption closes the warnings itself only for Option::None, so moving to the own website
    // has to close them here. For the service's page, validTemplateChoice decides.
    if (option == Option::OwnWebsite)
        closeWarnings();
    m_form.option = option;
    showOption();
}

void UnsubscriptionTabViewController::showOption()
{
    const Option option = m_form.option;
    // Both radio buttons are set from the form, which makes them exclusive even though neither
    // knows about the other.
    m_modelType->setState(option == Option::ServicePage);
    m_websiteType->setState(option == Option::OwnWebsite);
    m_modelTypeView->setVisible(option == Option::ServicePage);
    m_websiteTypeView->setVisible(option == Option::OwnWebsite);
    m_arrow->setVisible(option != Option::None);
    if (option == Option::None) {
        closeWarnings();
        return;
    }
    const ActivatedButton* chosen = option == Option::ServicePage ? m_modelType : m_websiteType;
    // The arrow's widget starts at x 0 and spans the page, so a button's x can be used as it is:
    // 60 + 10 = 70 for the service's page, 480 + 10 = 490 for the own website.
    m_arrow->setPercentPosition(float(chosen->x() + 10));
    m_arrow->update();
    // The own site's address shows its error in its field as it is typed.
    if (option == Option::ServicePage)
        validTemplateChoice();
}

// Handles three cases for the address: empty gives an error message and both bubbles, filled but
// invalid gives the field's error without message or bubbles, and valid clears everything. It runs
// at each edit, so the first typed character closes the bubbles.
void UnsubscriptionTabViewController::validTemplateChoice()
{
    if (m_form.option != Option::ServicePage)
        return;
    if (!m_form.emailAdmin.isEmpty()) {
        closeWarnings();
        const bool valid = m_form.isAdminValid();
        m_adminEmailField->setErrorCursorIfShouldWaitForFirstEdition(valid ? std::nullopt : std::optional(true));
        m_adminEmailField->setErrorMessage(QString());
        m_adminEmailField->setIsError(!valid);
        return;
    }
    m_adminEmailField->setErrorCursorIfShouldWaitForFirstEdition(true);
    m_adminEmailField->setErrorMessage(text("UcCampUnsubscribeLink_AdminEmailError"));
    m_adminEmailField->setIsError(true);
    // The bubbles are built over the window rather than the page, so their anchors are converted
    // to the window's coordinates.
    QWidget* host = WindowButtonsLock::windowOf(view());
    // While this is set, actionHelpFormat does not open its own bubble.
    m_warningsShown = true;
    m_warningHelpView->buildHelpView(text("UcSettingsCampaignUnsubscribe_RemplishEmail"), QString(), QString(),
                                     QString(), false, QColor(0xec, 0x3b, 0x39), QImage(), false,
                                     originIn(m_adminWarningPosition, host), false, host);
    m_otherChoiceHelpView->buildHelpView(text("UcSettingsCampaignUnsubscribe_LeaveParameters"), QString(), QString(),
                                         QString(), false, QColor(0x22, 0x22, 0x22), QImage(), false,
                                         originIn(m_websitePosition, host), false, host);
}

// Asks the link field, not the form, and answers false when the field does not exist. It depends
// on the URL format that viewDidAppear sets on that field.
bool UnsubscriptionTabViewController::isWebsiteValid() const
{
    return m_webLink && m_webLink->controller()->tokenField()->isUrlFormat();
}

// The argument can be ignored because this page has a single link field.
void UnsubscriptionTabViewController::textDidChange(QVTokenFieldView*)
{
    m_form.url = m_webLink->storedStringValue();
}

void UnsubscriptionTabViewController::selectedItem(ScrollButton* button)
{
    // An invalid key means that no look is selected, and the form then keeps its former one
    // instead of falling to 0.
    if (button->selectedKey().isValid())
        m_form.pageLook = button->selectedKey().toLongLong();
}

void UnsubscriptionTabViewController::actionHelpFormat(HelpButtonView* sender)
{
    // The warning says it already.
    if (m_warningsShown)
        return;
    QWidget* host = WindowButtonsLock::windowOf(view());
    // Closes the former bubble first, so that repeated clicks rebuild it from a closed state.
    m_helpView->closeHelpView();
    m_helpView->buildHelpView(text("UcCampUnsubsubscribeLink_InfoAdminEmail"), QString(), QString(), QString(), true,
                              originIn(sender, host), false, host);
}

// May be called at any time, even before the widgets exist. Clearing the flag also lets the help
// button answer again.
void UnsubscriptionTabViewController::closeWarnings()
{
    m_warningsShown = false;
    if (m_warningHelpView)
        m_warningHelpView->closeHelpView();
    if (m_otherChoiceHelpView)
        m_otherChoiceHelpView->closeHelpView();
}

void UnsubscriptionTabViewController::viewWillDisappear()
{
    closeWarnings();
    if (m_helpView)
        m_helpView->closeHelpView();
    // Without the link field the page was never built, so there is nothing to store.
    if (m_webLink) {
        // Read again from the field so that the form saves its current text, whatever
        // textDidChange last reported.
        m_form.url = m_webLink->storedStringValue();
        const bool valid = isWebsiteValid();
        // Option::None counts as nothing typed, so the next showing reloads the store. An invalid
        // address or link sets the flag and is kept.
        m_keptTyped = m_form.option != Option::None && !m_form.isValid(valid);
        const bool saved = m_form.save(valid);
        // A choice that may be kept but could not be written is told over the window.
        if (!saved && m_form.option != Option::None && m_form.isValid(valid) && navigator()) {
            // An invalid option does not get here, since its field already shows the error. The
            // member keeps the popin alive beyond this call.
            m_saveFailedPopin = PopinContentController::create<ChoicePopinController>(
                title(),
                StorageFailure::failureText(
                    QStringLiteral("UcSettingsCampaign_SaveFailed"), {},
                    m_context && m_context->storeManager ? m_context->storeManager->mainMetadataFile() : QString()),
                Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(),
                QVariant(), false);
            m_saveFailedPopin->setObjectName(QStringLiteral("unsubscriptionSaveFailed"));
            navigator()->showPopin(m_saveFailedPopin);
        }
    }
}
