#include "CorrectionQuestionPopinController.h"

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

namespace {

constexpr int kStripHeight = 60;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

} // namespace

CorrectionQuestionPopinController::CorrectionQuestionPopinController(const Texts& texts)
    : PopinContentController(text(texts.title))
    , m_texts(texts)
{
}

QWidget* CorrectionQuestionPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("CorrectionQuestionPopin"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(ViewWidth, ViewHeight);

    m_message = new AttributedTextView(view);
    m_message->setGeometry(20, 20, ViewWidth - 40, ViewHeight - kStripHeight - 30);
    auto* strip = new PopinButtonStrip(view);
    strip->setGeometry(0, ViewHeight - kStripHeight, ViewWidth, kStripHeight);
    m_dontAskAgain = new QCheckBox(FontManager::styledText(text("UcCorrection_DontAskAgain"), 253).string(), strip);
    m_dontAskAgain->setObjectName(QStringLiteral("correctionDontAskAgain"));
    m_dontAskAgain->setGeometry(20, 19, 170, 22);
    m_cancelButton = PopinButtons::makeDismissButton(strip);
    m_cancelButton->setObjectName(QStringLiteral("correctionQuestionCancel"));
    m_cancelButton->setGeometry(ViewWidth - 230, 15, 100, 30);
    // The title laid out with the popin, kept while the box shows.
    m_cancelButton->setAttributedTitle(FontManager::styledText(text("UcCorrection_BtnLater"), 98));
    m_okButton = PopinButtons::makeConfirmButton(strip);
    m_okButton->setObjectName(QStringLiteral("correctionQuestionOk"));
    m_okButton->setAttributedTitle(FontManager::styledText(text("UcCorrection_BtnOk"), 97));
    m_okButton->setGeometry(0, 15, 100, 30);
    PopinButtonFit::toRight(m_okButton, ViewWidth - 14, 20);
    connect(m_okButton, &QAbstractButton::clicked, this, [this] { actionOk(); });
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { actionCancel(); });
    return view;
}

void CorrectionQuestionPopinController::setUpAfterLoad()
{
    m_message->setAttributedString(FontManager::styledText(text(m_texts.message), 253));
    m_dontAskAgain->setVisible(m_showDoNotAskAgain);
    if (!m_showDoNotAskAgain)
        m_cancelButton->setAttributedTitle(FontManager::styledText(text(m_texts.plainCancel), 247));
    PopinButtonFit::toRight(m_cancelButton, m_okButton->x() - 10, 20);
}

void CorrectionQuestionPopinController::actionOk()
{
    // Closing may let go of this popin: it stays until the delegate has been told.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    const bool doNotAsk = m_showDoNotAskAgain && m_dontAskAgain->isChecked();
    close();
    const auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    if (doNotAsk)
        delegate->dontAskAgainForCorrection();
    delegate->didOkCorrection();
}

void CorrectionQuestionPopinController::actionCancel()
{
    // Closing may let go of this popin: it stays until the delegate has been told.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    close();
    if (const auto delegate = m_delegate.lock())
        delegate->didCancelCorrection();
}

void CorrectionQuestionPopinController::didClose()
{
    if (const auto delegate = m_delegate.lock())
        delegate->didCancelCorrection();
}

CorrectListPopinController::CorrectListPopinController()
    : CorrectionQuestionPopinController(
          {"UcListContactsCorrection_Title", "UcListContactsCorrection_Message", "UcListContactsCorrection_BtnCancel"})
{
}

CorrectExcludeRecipientsPopinController::CorrectExcludeRecipientsPopinController()
    : CorrectionQuestionPopinController({"UcCampRecipientsCorrection_Title", "UcCampRecipientsCorrection_Message",
                                         "UcCampRecipientsCorrection_BtnCancel"})
{
}
