/*
 * Lays out a fixed-size box with a message, a check box and two buttons, and turns every way of
 * leaving it into a call on a weakly held delegate. displayWithDelegate creates the popin and
 * passes it to the popin manager. The buttons reach the action slots, which answer the delegate
 * first and close afterwards, while didClose gives the same answer as the cancel button.
 */
#include "SplitNeedMoreRecipientsPopinController.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/ChoicePopinText.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QWidget>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 190;
constexpr int kButtonHeight = 30;

// The drawn width of the title, cut to whole points, plus 20 points of padding: a title 83.7 wide
// gives a button of 103.
int titleWidth(const PointingHandCursorButton* button)
{
    return int(ChoicePopinText::drawnWidth(button->attributedTitle())) + 20;
}

} // namespace

SplitNeedMoreRecipientsPopinController::SplitNeedMoreRecipientsPopinController(Delegate delegate)
    : PopinContentController(Strings::text(QStringLiteral("UcCampModalInsufficientRecipientsCount_Title")))
    , m_delegate(std::move(delegate))
{
}

std::shared_ptr<SplitNeedMoreRecipientsPopinController> SplitNeedMoreRecipientsPopinController::displayWithDelegate(
    Delegate delegate, QWidget* host)
{
    // The caller gets the same shared pointer that is displayed, so it can later tell whether an
    // answer comes from this popin.
    auto popin = create<SplitNeedMoreRecipientsPopinController>(std::move(delegate));
    PopinManager::instance().display(popin, host);
    return popin;
}

QWidget* SplitNeedMoreRecipientsPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SplitNeedMoreRecipientsPopinController"));
    view->resize(kWidth, kHeight);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    auto* message = new AttributedTextView(view);
    message->setObjectName(QStringLiteral("splitWarningMessage"));
    message->setGeometry(30, 24, kWidth - 60, 70);
    message->setAttributedString(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampModalInsufficientRecipientsCount_Message")), 245));

    m_doNotAskAgain =
        new QCheckBox(Strings::text(QStringLiteral("UcCampModalInsufficientRecipientsCount_DoNotAskAgain")), view);
    m_doNotAskAgain->setObjectName(QStringLiteral("splitWarningDoNotAskAgain"));
    m_doNotAskAgain->setGeometry(30, 100, kWidth - 60, 24);

    // Both buttons share this top edge: 190 - 20 - 30 = 140, which leaves 20 points under them.
    const int buttonY = kHeight - 20 - kButtonHeight;
    m_okButton = PopinButtons::makeConfirmButton(view);
    m_okButton->setObjectName(QStringLiteral("splitWarningKeep"));
    m_okButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampModalInsufficientRecipientsCount_Keep")), 2511));
    // The row is laid out from the right, so this width must be known before the cancel button is
    // placed: with 100 here and 80 there, the buttons start at 360 and 270.
    const int okWidth = titleWidth(m_okButton);
    m_okButton->setGeometry(kWidth - 20 - okWidth, buttonY, okWidth, kButtonHeight);
    m_okButton->setTarget(this, "actionOK");

    m_cancelButton = PopinButtons::makeDismissButton(view);
    m_cancelButton->setObjectName(QStringLiteral("splitWarningDrop"));
    m_cancelButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampModalInsufficientRecipientsCount_Drop")), 2503));
    const int cancelWidth = titleWidth(m_cancelButton);
    m_cancelButton->setGeometry(m_okButton->x() - 10 - cancelWidth, buttonY, cancelWidth, kButtonHeight);
    m_cancelButton->setTarget(this, "actionCancel");
    return view;
}

bool SplitNeedMoreRecipientsPopinController::doNotAskAgain() const
{
    // False until loadView has made the box, and again once the box is destroyed, as the QPointer
    // then reads null.
    return m_doNotAskAgain && m_doNotAskAgain->isChecked();
}

void SplitNeedMoreRecipientsPopinController::actionOK()
{
    // Kept alive until the answer is given: the delegate may let it go.
    const auto self = shared_from_this();
    // The answer comes before close(), so the delegate can still read the check box through
    // doNotAskAgain().
    if (const auto delegate = m_delegate.lock())
        delegate->choseConfirmSplit(this);
    close();
}

void SplitNeedMoreRecipientsPopinController::actionCancel()
{
    const auto self = shared_from_this();
    if (const auto delegate = m_delegate.lock())
        delegate->choseCancelSplit(this);
    close();
}

void SplitNeedMoreRecipientsPopinController::didClose()
{
    // No close() here: the popin is already closing when this runs.
    if (const auto delegate = m_delegate.lock())
        delegate->choseCancelSplit(this);
}
