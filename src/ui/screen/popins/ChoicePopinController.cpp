/*
 * Asks a question with up to two buttons and reports the answer to a delegate, to blocks or to
 * both. loadView makes the buttons and the caption view, setUpAfterLoad gives them their texts,
 * and layOut sizes them from the drawn widths, so it has to come last. ok, cancel and didClose
 * each tell the delegate before their block, but they differ in when the popin closes, which
 * decides what a block may still expect of it.
 */
#include "ui/screen/popins/ChoicePopinController.h"

#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/ChoicePopinGeometry.h"
#include "ui/screen/popins/ChoicePopinLayout.h"
#include "ui/screen/popins/ChoicePopinText.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinManager.h"

#include <QWidget>

ChoicePopinController::ChoicePopinController(const QString& title, const QString& caption, const QString& yesLabel,
                                             const QString& noLabel, int tag, Delegate delegate, const QVariant& object,
                                             bool progress, Block yesBlock, Block noBlock, Block cancelBlock)
    : PopinContentController(title)
    , m_caption(caption)
    , m_yes(yesLabel)
    , m_no(noLabel)
    , m_tag(tag)
    , m_object(object)
    , m_progress(progress)
    , m_delegate(std::move(delegate))
    , m_yesBlock(std::move(yesBlock))
    , m_noBlock(std::move(noBlock))
    , m_cancelBlock(std::move(cancelBlock))
{
}

ChoicePopinController::~ChoicePopinController() = default;

std::shared_ptr<ChoicePopinController> ChoicePopinController::displayWithTitle(
    const QString& title, const QString& caption, const QString& yesLabel, const QString& noLabel, int tag,
    Delegate delegate, const QVariant& object, bool progress, QWidget* onView)
{
    auto popin =
        create<ChoicePopinController>(title, caption, yesLabel, noLabel, tag, std::move(delegate), object, progress);
    PopinManager::instance().display(popin, onView);
    return popin;
}

std::shared_ptr<ChoicePopinController> ChoicePopinController::displayWithTitle(
    const QString& title, const QString& caption, const QString& yesLabel, const QString& noLabel,
    const QVariant& object, Block yes, Block no, Block cancel)
{
    return displayWithTitle(title, caption, yesLabel, noLabel, object, false, nullptr, std::move(yes), std::move(no),
                            std::move(cancel));
}

std::shared_ptr<ChoicePopinController> ChoicePopinController::displayWithTitle(
    const QString& title, const QString& caption, const QString& yesLabel, const QString& noLabel,
    const QVariant& object, bool progress, QWidget* onView, Block yes, Block no, Block cancel,
    bool lockButtonAfterSelection)
{
    // The tag is -1 and the delegate is unset: in this form the answers reach the blocks alone.
    auto popin = create<ChoicePopinController>(title, caption, yesLabel, noLabel, -1, Delegate(), object, progress,
                                               std::move(yes), std::move(no), std::move(cancel));
    PopinManager::instance().display(popin, onView);
    // Setting this after the display is in time, as it is read only when a button is pressed.
    if (lockButtonAfterSelection)
        popin->setLockButtonsAfterSelection(true);
    return popin;
}

QWidget* ChoicePopinController::loadView()
{
    const ChoicePopinLayout::Views views = ChoicePopinLayout::makeViews(QStringLiteral("ChoicePopinController"));
    m_bottomView = views.strip;
    m_captionTextView = views.caption;
    m_cancelButt = PopinButtons::makeDismissButton(m_bottomView);
    // layOut later replaces the x and width of both buttons and keeps the y and height they have
    // from here.
    ChoicePopinLayout::placeInRow(m_cancelButt, 230);
    m_cancelButt->setTarget(this, "cancel");
    m_okButt = PopinButtons::makeConfirmButton(m_bottomView);
    ChoicePopinLayout::placeInRow(m_okButt, 120);
    m_okButt->setTarget(this, "ok");
    return views.view;
}

void ChoicePopinController::setUpAfterLoad()
{
    m_cancelButt->setAttributedTitle(FontManager::styledText(m_no, 2404));
    m_okButt->setAttributedTitle(FontManager::styledText(m_yes, 2408));
    const AttributedString caption = ChoicePopinText::caption(m_caption, TextAlignment::Left);
    m_captionTextView->setAttributedString(caption);
    // The caption as plain text, for what reads the window (a person's walk, an assistive tool).
    m_captionTextView->setObjectName(QStringLiteral("choicePopinCaption"));
    m_captionTextView->setProperty("text", m_caption);
    m_captionWidth = int(ChoicePopinText::drawnWidth(caption));
    layOut();
}

void ChoicePopinController::layOut()
{
    using namespace ChoicePopinGeometry;
    const double stripWidth = m_bottomView->width();

    ButtonPlace yesPlace = rightmostButton(stripWidth, ChoicePopinText::drawnWidth(m_okButt->attributedTitle()));
    m_okButt->setGeometry(yesPlace.x, m_okButt->y(), yesPlace.width, m_okButt->height());
    const double noTitle = ChoicePopinText::drawnWidth(m_cancelButt->attributedTitle());
    // A null label means no such button, while an empty one still shows it. Without a yes button,
    // the no button takes the rightmost place instead of leaving a hole beside it.
    const ButtonPlace noPlace = m_yes.isNull() ? rightmostButton(stripWidth, noTitle) : buttonLeftOf(yesPlace, noTitle);
    m_cancelButt->setGeometry(noPlace.x, m_cancelButt->y(), noPlace.width, m_cancelButt->height());
    m_okButt->setVisible(!m_yes.isNull());
    m_cancelButt->setVisible(!m_no.isNull());

    ChoicePopinLayout::fitAroundCaption({view(), m_bottomView, m_captionTextView}, m_captionWidth);
}

// Runs before the delegate and the blocks are told, so that neither button can be pressed again
// while they work. Does nothing unless the popin was asked to lock.
void ChoicePopinController::lockAfterSelection()
{
    if (!m_lockButtonsAfterSelection)
        return;
    setLockButtons(true);
    m_okButt->setEnabled(false);
    m_cancelButt->setEnabled(false);
}

void ChoicePopinController::ok()
{
    // Closing may drop the last other reference to the popin, and the block called at the end
    // still receives this object.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    lockAfterSelection();
    if (m_delegate.isSet()) {
        if (const std::shared_ptr<ChoicePopinDelegate> delegate = m_delegate.lock())
            delegate->choseYes(this);
    }
    // With progress the popin stays open under its indicator, and its yes button is disabled
    // against a second answer; the no button still works unless the buttons lock. Otherwise the
    // popin is closed before the yes block runs, so that block can show another one.
    if (m_progress) {
        activateProgressIndicator(true);
        m_okButt->setEnabled(false);
    } else {
        close();
    }
    if (m_yesBlock)
        m_yesBlock(this);
}

void ChoicePopinController::cancel()
{
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    lockAfterSelection();
    if (const std::shared_ptr<ChoicePopinDelegate> delegate = m_delegate.lock())
        delegate->choseNo(this);
    // Unlike the yes block, this one runs before the popin is closed.
    if (m_noBlock)
        m_noBlock(this);
    close();
}

void ChoicePopinController::didClose()
{
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (const std::shared_ptr<ChoicePopinDelegate> delegate = m_delegate.lock())
        delegate->choseClose(this);
    // The cancel block belongs here and not to cancel(), which runs the no block.
    if (m_cancelBlock)
        m_cancelBlock(this);
}

// The buttons are there only once loadView has run, hence the checks. Passing true enables both
// again, including one that ok() or lockAfterSelection disabled.
void ChoicePopinController::setCloseable(bool closeable)
{
    if (m_okButt)
        m_okButt->setEnabled(closeable);
    if (m_cancelButt)
        m_cancelButt->setEnabled(closeable);
    PopinContentController::setCloseable(closeable);
}
