/*
 * Builds the popin that asks what to do with a changed address and reports the answer to a
 * delegate. loadView makes the widgets at fixed places; setUpAfterLoad, which needs them, then
 * writes the message and the button titles and stretches the layout if the message is too long.
 * The two buttons lead to actionConfirm and actionCancel, which close the popin and then call the
 * virtual confirmed() or cancelled(). The subclasses supply the text keys and pass the result to a
 * delegate they hold weakly.
 */
#include "ManualCorrectionPopinController.h"

#include "PopinButtonFit.h"
#include "core/Strings.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QCheckBox>
#include <QPalette>

#include <algorithm>

namespace {

constexpr int kMargin = 20;
constexpr int kMessageTop = 20;
constexpr int kBoxHeight = 22;
constexpr int kStripHeight = 60;
// Bounds the measured text height; with the 10 points added in setUpAfterLoad, the message field
// gets at most 9010.
constexpr int kTallestMessage = 9000;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

QCheckBox* box(const QString& name, const QString& title, QWidget* parent)
{
    // A QCheckBox takes a plain string as its title, so only the characters of the styled text are
    // kept.
    auto* made = new QCheckBox(FontManager::styledText(title, 253).string(), parent);
    made->setObjectName(name);
    made->setCursor(Qt::PointingHandCursor);
    return made;
}

} // namespace

// Only the title is looked up here. The other keys stay bare pointers in m_texts until the view is
// loaded, so they must outlive the popin; the subclasses pass string literals.
ManualCorrectionPopinController::ManualCorrectionPopinController(const Texts& texts, bool includeMode,
                                                                 QString sourceEmail, QString destinationEmail)
    : PopinContentController(text(texts.title))
    , m_texts(texts)
    , m_includeMode(includeMode)
    , m_sourceEmail(std::move(sourceEmail))
    , m_destinationEmail(std::move(destinationEmail))
{
}

QWidget* ManualCorrectionPopinController::loadView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("ManualCorrectionPopin"));
    // A child widget lets its parent's background show through unless it fills its own, so the
    // white Window colour needs this flag.
    m_view->setAutoFillBackground(true);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_view->setPalette(palette);
    // With the include box the view is 210 high and the strip starts at 150; without it the view
    // is 176 high and the strip starts at 116, just below the remember box, which ends at 98.
    const int height = m_includeMode ? IncludeModeHeight : IncludeModeHeight - ShortenedWithoutInclude;
    m_view->resize(ViewWidth, height);

    m_content = new AttributedTextView(m_view);
    m_content->setObjectName(QStringLiteral("manualCorrectionMessage"));
    m_content->setGeometry(kMargin, kMessageTop, ViewWidth - 2 * kMargin, MessageHeight);
    const int boxesTop = kMessageTop + MessageHeight + 12;
    m_saveCorrectionButton =
        box(QStringLiteral("manualCorrectionRemember"), text("UcSaveChangedEmail_Remember"), m_view);
    m_saveCorrectionButton->setGeometry(kMargin, boxesTop, ViewWidth - 2 * kMargin, kBoxHeight);
    m_includeButton = box(QStringLiteral("manualCorrectionInclude"), text(m_texts.include), m_view);
    m_includeButton->setGeometry(kMargin, boxesTop + kBoxHeight + 8, ViewWidth - 2 * kMargin, kBoxHeight);
    // The box is made in both modes and only hidden, so actionConfirm can read it without a null
    // test.
    m_includeButton->setVisible(m_includeMode);

    auto* strip = new PopinButtonStrip(m_view);
    strip->setGeometry(0, height - kStripHeight, ViewWidth, kStripHeight);
    // This box and the two buttons are children of the strip: their coordinates count from its
    // corner, and they follow when the strip moves.
    m_dontAskAgain =
        box(QStringLiteral("manualCorrectionDontAskAgain"), text("UcSaveChangedEmail_DontAskAgain"), strip);
    m_dontAskAgain->setGeometry(kMargin, 19, 190, kBoxHeight);
    m_cancelButton = PopinButtons::makeDismissButton(strip);
    m_cancelButton->setObjectName(QStringLiteral("manualCorrectionCancel"));
    m_cancelButton->setGeometry(ViewWidth - 230, 15, 100, 30);
    m_confirmButton = PopinButtons::makeConfirmButton(strip);
    m_confirmButton->setObjectName(QStringLiteral("manualCorrectionConfirm"));
    m_confirmButton->setGeometry(ViewWidth - 120, 15, 100, 30);
    connect(m_confirmButton, &QAbstractButton::clicked, this, [this] { actionConfirm(); });
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { actionCancel(); });
    return m_view;
}

void ManualCorrectionPopinController::setUpAfterLoad()
{
    // The message: the texts around the two addresses, which stand out.
    AttributedString message = FontManager::styledText(text(m_texts.begin), 253);
    message.append(FontManager::styledText(QStringLiteral(" %1 ").arg(m_sourceEmail), 252));
    message.append(FontManager::styledText(text(m_texts.between), 253));
    message.append(FontManager::styledText(QStringLiteral(" %1 ").arg(m_destinationEmail), 252));
    message.append(FontManager::styledText(text(m_texts.end), 253));
    m_content->setAttributedString(message);

    // A message longer than its field makes the popin taller; what lies below moves down.
    const int needed = int(std::min<qreal>(m_content->textHeight(m_content->width() - 5), kTallestMessage)) + 10;
    if (m_content->height() < needed) {
        const int grow = needed - MessageHeight;
        // Direct children only: the strip carries its own box and buttons along, and a recursive
        // search would move those twice.
        for (QWidget* child : m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != m_content)
                child->move(child->x(), child->y() + grow);
        }
        m_view->resize(m_view->width(), m_view->height() + grow);
        m_content->resize(m_content->width(), needed);
        updateContainerView();
    }

    m_cancelButton->setAttributedTitle(FontManager::styledText(text("UcSaveChangedEmail_BtnCancel"), 98));
    m_confirmButton->setAttributedTitle(FontManager::styledText(text("UcSaveChangedEmail_BtnConfirm"), 97));
    // Fitted after the titles are set, confirm first, because the place of the cancel button is
    // worked out from the value this call returns.
    const int confirmLeft = PopinButtonFit::toRight(m_confirmButton, ViewWidth - 14, 20);
    PopinButtonFit::toRight(m_cancelButton, confirmLeft - 10, 20);
}

void ManualCorrectionPopinController::actionConfirm()
{
    // The include box is read also while hidden.
    const bool save = m_saveCorrectionButton->isChecked();
    // The user cannot tick a hidden box, so without include mode this is false unless code has
    // ticked it through includeButton().
    const bool include = m_includeButton->isChecked();
    const bool doNotAsk = m_dontAskAgain->isChecked();
    // Closing may release the last owner of the popin: it lives until its delegate was told.
    const auto keep = weak_from_this().lock();
    close();
    // The three choices were copied before close(), so the answer does not depend on the widgets
    // still being there.
    confirmed(save, include, doNotAsk);
}

void ManualCorrectionPopinController::actionCancel()
{
    // Keeps the popin alive over close(), as in actionConfirm. If no shared_ptr owns it, lock()
    // gives null instead of throwing.
    const auto keep = weak_from_this().lock();
    close();
    cancelled();
}

// Reports a cancel without calling close() itself, unlike actionCancel.
void ManualCorrectionPopinController::didClose()
{
    cancelled();
}

ManualCorrectionEmailContactPopinController::ManualCorrectionEmailContactPopinController(
    bool includeMode, const QString& sourceEmail, const QString& destinationEmail)
    : ManualCorrectionPopinController(
          {"UcListContactsSaveChangedEmail_Title", "UcListContactsSaveChangedEmail_SaveConfirmation_Begin",
           "UcListContactsSaveChangedEmail_SaveConfirmation_Between",
           "UcListContactsSaveChangedEmail_SaveConfirmation_End", "UcListContactsSaveChangedEmail_Include"},
          includeMode, sourceEmail, destinationEmail)
{
}

// If the delegate is gone by now, the answer is dropped silently. The object given to setObj goes
// back with it, so the delegate can tell which entry was changed.
void ManualCorrectionEmailContactPopinController::confirmed(bool saveCorrection, bool include, bool doNotAskAgain)
{
    if (const auto delegate = m_delegate.lock())
        delegate->didOkManualEmailCorrection(saveCorrection, include, doNotAskAgain, destinationEmail(), obj());
}

void ManualCorrectionEmailContactPopinController::cancelled()
{
    if (const auto delegate = m_delegate.lock())
        delegate->didCancelManualEmailCorrection();
}

ManualCorrectionExcludeRecipientsPopinController::ManualCorrectionExcludeRecipientsPopinController(
    bool includeMode, const QString& sourceEmail, const QString& destinationEmail)
    : ManualCorrectionPopinController(
          {"UcCampRecipientsSaveChangedEmail_Title", "UcCampRecipientsSaveChangedEmail_SaveConfirmation_Begin",
           "UcCampRecipientsSaveChangedEmail_SaveConfirmation_Between",
           "UcCampRecipientsSaveChangedEmail_SaveConfirmation_End", "UcCampRecipientsSaveChangedEmail_Include"},
          includeMode, sourceEmail, destinationEmail)
{
}

void ManualCorrectionExcludeRecipientsPopinController::confirmed(bool saveCorrection, bool include, bool doNotAskAgain)
{
    const auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    delegate->didOkManualEmailCorrection(saveCorrection, include, doNotAskAgain, destinationEmail(), obj());
    // The selection is included only after the correction was reported, and only for a delegate
    // that opts in: respondsToIncludeSelection is false by default.
    if (include && delegate->respondsToIncludeSelection())
        delegate->includeSelection();
}

void ManualCorrectionExcludeRecipientsPopinController::cancelled()
{
    if (const auto delegate = m_delegate.lock())
        delegate->cancelManualCorrection();
}
