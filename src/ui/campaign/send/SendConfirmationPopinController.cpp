/*
 * Builds the confirmation popin's view and passes the person's answer on. The figures arrive first
 * through `setFigures`, then `loadView` reads the campaign's metadata once to pick the sentence
 * and joins the figures to it, so later changes to either do not reach the text on screen.
 * Confirming goes to the weakly held delegate, cancelling closes the popin, and `setCloseable`
 * lets the owner block cancelling in the meantime.
 */
#include "SendConfirmationPopinController.h"

#include "SendCosts.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/ChoicePopinText.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QWidget>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 150;
constexpr int kButtonHeight = 30;

// The title's drawn width cut to whole pixels, plus 20 pixels of room, so a button follows the
// length of its translated title. The title must be set before this is called.
int titleWidth(const PointingHandCursorButton* button)
{
    return int(ChoicePopinText::drawnWidth(button->attributedTitle())) + 20;
}

} // namespace

SendConfirmationPopinController::SendConfirmationPopinController(std::shared_ptr<CampaignManager> campaign,
                                                                 Delegate delegate)
    : PopinContentController(Strings::text(QStringLiteral("UcCampSend_SendConfirmation_Title")))
    , m_campaign(std::move(campaign))
    , m_delegate(std::move(delegate))
{
}

QString SendConfirmationPopinController::messageKey(bool delayed, bool split)
{
    if (delayed)
        return split ? QStringLiteral("UcCampSend_SendConfirmation_DelayedSplitMessage")
                     : QStringLiteral("UcCampSend_SendConfirmation_DelayedSendMessage");
    return split ? QStringLiteral("UcCampSend_SendConfirmation_SplitMessage")
                 : QStringLiteral("UcCampSend_SendConfirmation_SendMessage");
}

// Only stores the text: `loadView` is what draws it, so a call made after the view is built
// changes `figures()` but not the popin.
void SendConfirmationPopinController::setFigures(qint64 recipients, quint64 credits)
{
    const QString key = recipients == 1 ? QStringLiteral("UcCampSend_SendConfirmation_Figures")
                                        : QStringLiteral("UcCampSend_SendConfirmation_Figures_plural");
    // Both values go into one `arg` call, which replaces the two markers in a single pass, so the
    // first value's text is never searched for markers.
    m_figuresText = Strings::text(key).arg(NumberString::stringWithThousandAndDecimalFormat(double(recipients)),
                                           SendCosts::creditsText(credits));
}

QWidget* SendConfirmationPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SendConfirmationPopinController"));
    view->resize(kWidth, kHeight);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    // Without a campaign or its metadata both flags are false, and the sentence for an immediate
    // send without a split is shown.
    const auto metadata = m_campaign ? m_campaign->metadata() : nullptr;
    const bool delayed = metadata && metadata->RequestedSendDate().isValid();
    const bool split = metadata && metadata->SplitMessageKind() != 0;
    m_messageText = Strings::text(messageKey(delayed, split));
    m_message = new AttributedTextView(view);
    m_message->setObjectName(QStringLiteral("sendConfirmationMessage"));
    m_message->setGeometry(30, 24, kWidth - 60, 60);
    // The figures take a second line only when they were set; `m_messageText` itself stays the
    // sentence alone, which is what `message()` returns.
    m_message->setAttributedString(FontManager::styledText(
        m_figuresText.isEmpty() ? m_messageText : m_messageText + QLatin1Char('\n') + m_figuresText, 245));

    // Buttons are laid out from the right edge: with a confirm button 100 wide and a cancel button
    // 80 wide, they start at x 360 and 270, both at y 100.
    const int buttonY = kHeight - 20 - kButtonHeight;
    m_okButton = PopinButtons::makeConfirmButton(view);
    m_okButton->setObjectName(QStringLiteral("sendConfirmationOk"));
    m_okButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampSend_SendConfirmation_Ok")), 2511));
    const int okWidth = titleWidth(m_okButton);
    m_okButton->setGeometry(kWidth - 20 - okWidth, buttonY, okWidth, kButtonHeight);
    // The slot is named by a string, so renaming it means changing this text too; the compiler
    // does not link the two.
    m_okButton->setTarget(this, "okButtonAction");

    m_closeButton = PopinButtons::makeDismissButton(view);
    m_closeButton->setObjectName(QStringLiteral("sendConfirmationCancel"));
    m_closeButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampSend_SendConfirmation_Cancel")), 2503));
    const int closeWidth = titleWidth(m_closeButton);
    m_closeButton->setGeometry(m_okButton->x() - 10 - closeWidth, buttonY, closeWidth, kButtonHeight);
    m_closeButton->setTarget(this, "closeButtonAction");
    return view;
}

void SendConfirmationPopinController::okButtonAction()
{
    if (!m_okButton || !m_okButton->isEnabled())
        return;
    // Disabled before the delegate is called, so a second click, even one handled while the
    // delegate runs, stops at the test above.
    m_okButton->setEnabled(false);
    if (const auto delegate = m_delegate.lock())
        delegate->choseConfirm(this);
}

void SendConfirmationPopinController::closeButtonAction()
{
    // A missing button does not prevent closing; only a button disabled by `setCloseable` does.
    if (m_closeButton && !m_closeButton->isEnabled())
        return;
    close();
}

void SendConfirmationPopinController::setCloseable(bool closeable)
{
    if (m_closeButton)
        m_closeButton->setEnabled(closeable);
    PopinContentController::setCloseable(closeable);
}
