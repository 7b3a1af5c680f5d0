/*
 * Runs the popin shared by the two link choices, with the subclass supplying texts, service panel,
 * state, validity rule and save. loadView builds and places the controls, then setUpAfterLoad
 * fills them from state(). Each change of radio or address is written to state() first and then
 * passes through checkValidity, which sets the buttons. getOut saves through the subclass and
 * closes only on success; preview opens an address without saving.
 */
#include "LinkChoicePopin.h"
#include "LinkDefaultError.h"

#include "LinkAddress.h"
#include "campaignmanager/CampaignManager.h"
#include "core/Error.h"
#include "core/Strings.h"
#include "ui/campaign/header/MessageHeaderFields.h"
#include "ui/campaign/settings/SettingsPageControls.h"
#include "ui/kit/Button.h"
#include "ui/kit/DecorativeViews.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/widgets/QVTokenField.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 640;
constexpr int kChoiceTop = 18;
constexpr int kInfoTop = 48;
// Half the width less 50, so 270 for each explanation.
constexpr int kInfoWidth = kWidth / 2 - 50;
constexpr int kInfoHeight = 56;
constexpr int kArrowTop = 108;
constexpr int kPanelTop = 128;
constexpr int kStripHeight = 60;

QLabel* infoLabel(QWidget* parent, const QRect& frame)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = label->font();
    font.setPointSize(11);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
    label->setGeometry(frame);
    return label;
}

void setStyledTitle(PointingHandCursorButton* button, const QString& key, int style)
{
    const AttributedString title = FontManager::styledText(Strings::text(key), style);
    button->setAttributedTitle(title);
    // The text width is rounded up, given 30 of margin and kept to at least 100: a title 52.3 wide
    // gives 83, so 100, while 120.2 gives 151.
    button->resize(std::max(100, int(std::ceil(title.size().width())) + 30), 30);
}

} // namespace

LinkChoicePopin::LinkChoicePopin(const QString& title, LinkPopinContext context, OkBlock ok)
    : PopinContentController(title)
    , m_context(std::move(context))
    , m_ok(std::move(ok))
{
}

QWidget* LinkChoicePopin::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("linkChoicePopin"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    const Texts labels = texts();
    m_matrixTemplate = SettingsPageControls::radio(view, labels.serviceChoice);
    m_matrixTemplate->setObjectName(QStringLiteral("linkChoiceService"));
    // The slot is named by a string, so renaming changedPanel means changing it here too. Both
    // radios share it and are told apart by the sender.
    m_matrixTemplate->setTarget(this, "changedPanel");
    m_matrixWeb = SettingsPageControls::radio(view, labels.websiteChoice);
    m_matrixWeb->setObjectName(QStringLiteral("linkChoiceWebsite"));
    m_matrixWeb->setTarget(this, "changedPanel");
    m_leftText = infoLabel(view, QRect(30, kInfoTop, kInfoWidth, kInfoHeight));
    m_leftText->setText(labels.serviceInfo);
    m_rightText = infoLabel(view, QRect(kWidth / 2 + 20, kInfoTop, kInfoWidth, kInfoHeight));
    m_rightText->setText(labels.websiteInfo);
    // The longer explanation sets the room under both (French may take a fourth line);
    // what stands below moves down by as much.
    const int infoHeight =
        std::max({kInfoHeight, m_leftText->heightForWidth(kInfoWidth), m_rightText->heightForWidth(kInfoWidth)});
    m_leftText->resize(kInfoWidth, infoHeight);
    m_rightText->resize(kInfoWidth, infoHeight);
    // With explanations 70 high instead of 56, the arrow moves from 108 to 122, the panel from 128
    // to 142 and the total height from 348 to 362.
    const int arrowTop = kArrowTop + infoHeight - kInfoHeight;
    const int panelTop = kPanelTop + infoHeight - kInfoHeight;
    const int height = panelTop + kPanelHeight + 40 + kStripHeight;
    view->resize(kWidth, height);
    m_arrow = new ArrowUp(view);
    m_arrow->setGeometry(0, arrowTop, kWidth, 14);

    // Both panels take the same rectangle; setCorrectPanel shows one and hides the other.
    m_modeTemplateView = makeServicePanel(view);
    m_modeTemplateView->setGeometry(0, panelTop, kWidth, kPanelHeight);
    m_modeWebView = new QWidget(view);
    m_modeWebView->setGeometry(0, panelTop, kWidth, kPanelHeight);
    auto* webTitle = new QLabel(labels.addressTitle, m_modeWebView);
    webTitle->setGeometry(30, 12, kWidth - 60, 20);
    m_webLink = new QVTokenFieldView(m_modeWebView);
    m_webLink->setObjectName(QStringLiteral("linkChoiceAddress"));
    // The field's message stands at its right.
    m_webLink->setGeometry(30, 36, kWidth - 230, 52);

    m_userChoiceButt = SettingsPageControls::checkBox(view);
    m_userChoiceButt->setObjectName(QStringLiteral("linkChoiceKeepDefault"));
    m_userChoiceButt->move(26, panelTop + kPanelHeight + 6);
    SettingsPageControls::configCheckBox(
        m_userChoiceButt, Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_DoNotAskAgain")), nullptr);

    // Clear of the button strip below, whose top it reached.
    m_errorLabel = infoLabel(view, QRect(30, panelTop + kPanelHeight + 24, kWidth - 60, 18));
    m_errorLabel->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_errorLabel->hide();

    auto* strip = new PopinButtonStrip(view);
    strip->setGeometry(0, height - kStripHeight, kWidth, kStripHeight);
    m_getOutButt = PopinButtons::makeConfirmButton(strip);
    m_getOutButt->setObjectName(QStringLiteral("linkChoiceValidate"));
    m_getOutButt->setTarget(this, "getOut");
    m_previewButt = PopinButtons::makeDismissButton(strip);
    m_previewButt->setObjectName(QStringLiteral("linkChoicePreview"));
    m_previewButt->setTarget(this, "preview");
    return view;
}

void LinkChoicePopin::setUpAfterLoad()
{
    const Texts labels = texts();
    m_matrixTemplate->move(26, kChoiceTop);
    m_matrixWeb->move(kWidth / 2 + 16, kChoiceTop);
    m_leftText->setText(labels.serviceInfo);
    m_rightText->setText(labels.websiteInfo);

    setStyledTitle(m_getOutButt, QStringLiteral("UcCampUnsubsubscribeLink_BtnOk"), 97);
    setStyledTitle(m_previewButt, QStringLiteral("UcCampUnsubscribeLink_Preview"), 98);
    // Both kept at the right edge, the preview 6 points left of the validate button.
    m_getOutButt->move(kWidth - 20 - m_getOutButt->width(), 15);
    // Relies on both titles being set and the validate button being placed, as it uses their
    // widths and its position. With both 100 wide, validate stands at 520 and preview at 414.
    m_previewButt->move(m_getOutButt->x() - 6 - m_previewButt->width(), 15);

    QVTokenFieldViewController* field = m_webLink->controller();
    field->setPersonalizeButton(true);
    field->setMessage(0, labels.addressError);
    field->setMessage(1, labels.addressError);
    field->tokenField()->setEmailFormat(false);
    field->tokenField()->setEmailLocalPartFormat(false);
    field->tokenField()->setUrlFormat(true);
    m_webLink->startWithCampaign(m_context.recipientFieldCaptions
                                     ? *m_context.recipientFieldCaptions
                                     : MessageHeaderFields::recipientFieldCaptions(m_context.campaign.get()));
    // The address goes in before the delegate is set, so this first fill cannot come back through
    // textDidChange as a user's edit.
    m_webLink->setStringValue(state().address);
    m_webLink->setDelegate(this);

    m_userChoiceButt->setState(state().keepAsDefault);
    setCorrectPanel();
}

void LinkChoicePopin::changedPanel(Button* sender)
{
    // A sender other than the service radio means the website. The mode must be written before
    // setCorrectPanel, which reads it back to set both radios.
    state().mode = sender == m_matrixTemplate ? 0 : 1;
    setCorrectPanel();
}

void LinkChoicePopin::setCorrectPanel()
{
    const bool website = state().mode == 1;
    m_modeTemplateView->setVisible(!website);
    m_modeWebView->setVisible(website);
    m_matrixTemplate->setState(!website);
    m_matrixWeb->setState(website);
    const Button* chosen = website ? m_matrixWeb : m_matrixTemplate;
    // The position passed is a distance from the left edge, 10 inside the chosen radio: 36 for the
    // service, 346 for the website.
    m_arrow->setPercentPosition(float(chosen->x() + 10));
    m_arrow->update();
    checkValidity();
}

void LinkChoicePopin::textDidChange(QVTokenFieldView*)
{
    // Stored before the check, so a canValidate that looks at state() finds the new address.
    state().address = m_webLink->storedStringValue();
    checkValidity();
}

void LinkChoicePopin::checkValidity()
{
    const bool valid = canValidate(m_webLink->controller()->tokenField()->isUrlFormat());
    m_getOutButt->setEnabled(valid);
    const bool website = state().mode == 1;
    m_previewButt->setVisible(website || previewsServicePage());
    // An empty address disables the preview in website mode only; the service page does not depend
    // on the field.
    m_previewButt->setEnabled(!website || !m_webLink->stringValue().isEmpty());
}

void LinkChoicePopin::getOut()
{
    // A second validation while the first is written is refused; the first tells.
    if (m_saving)
        return;
    state().address = m_webLink->storedStringValue();
    // The box has no handler of its own: its value reaches the state here, at validation, and is
    // lost if the popin is closed otherwise.
    state().keepAsDefault = m_userChoiceButt->state();
    // Checked again on the values just read, whatever the button's state was.
    if (!canValidate(m_webLink->controller()->tokenField()->isUrlFormat()))
        return;
    // Set before the save starts, so an answer that came at once would still clear it.
    m_saving = true;
    m_errorLabel->hide();
    // The popin may go with its frame: keep it alive until the save has answered.
    const auto self = std::static_pointer_cast<LinkChoicePopin>(shared_from_this());
    saveChoice([self](bool saved, const Error& error) {
        // Cleared on failure as well as success, so the user can validate again after an error.
        self->m_saving = false;
        if (!saved) {
            // The captured pointer keeps the popin alive but not its widgets; the label may be
            // gone by the time the save answers.
            if (self->m_errorLabel) {
                self->m_errorLabel->setText(Strings::text(LinkDefaultError::isNotKept(error)
                                                              ? QStringLiteral("UcCampLink_DefaultError")
                                                              : QStringLiteral("UcCampLink_SaveError")));
                self->m_errorLabel->show();
            }
            return;
        }
        // The ok block runs after the choice is written and before the popin closes.
        if (self->m_ok)
            self->m_ok();
        self->close();
    });
}

void LinkChoicePopin::preview()
{
    // The state takes the field's current address first, as previewAddress has no argument and can
    // draw on state(). A failed opening is logged by openPreview and not shown here.
    state().address = m_webLink->storedStringValue();
    LinkAddress::openPreview(previewAddress());
}
