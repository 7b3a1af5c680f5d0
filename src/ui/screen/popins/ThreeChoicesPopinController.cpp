/*
 * Asks a question with up to three buttons: a null label hides its button, and the remaining ones
 * close up to the right. The displayWithTitle forms create the popin and hand it to PopinManager.
 * loadView then makes the widgets, setUpAfterLoad gives them their texts, and layOut sizes the
 * popin and places the row from the measured titles. An answer goes to the delegate and then to
 * the matching block, and ok can leave the popin open with a progress indicator.
 */
#include "ui/screen/popins/ThreeChoicesPopinController.h"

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

#include <algorithm>
#include <optional>

namespace {

// A null label yields no width at all, while an empty but non-null one still counts as a button
// and yields the width of its title.
std::optional<double> titleWidthIfSet(const QString& label, const PointingHandCursorButton* button)
{
    if (label.isNull())
        return std::nullopt;
    return ChoicePopinText::drawnWidth(button->attributedTitle());
}

} // namespace

ThreeChoicesPopinController::ThreeChoicesPopinController(const QString& title, const QString& caption,
                                                         const QString& yesLabel, const QString& noLabel,
                                                         const QString& cancelLabel, int tag, Delegate delegate,
                                                         const QVariant& object, bool progress, Block yesBlock,
                                                         Block noBlock, Block cancelBlock)
    : PopinContentController(title)
    , m_caption(caption)
    , m_yes(yesLabel)
    , m_no(noLabel)
    , m_cancel(cancelLabel)
    , m_tag(tag)
    , m_object(object)
    , m_progress(progress)
    , m_delegate(std::move(delegate))
    , m_yesBlock(std::move(yesBlock))
    , m_noBlock(std::move(noBlock))
    , m_cancelBlock(std::move(cancelBlock))
{
}

ThreeChoicesPopinController::~ThreeChoicesPopinController() = default;

// Delegate form: no blocks are passed on, and the tag lets a delegate tell several popins apart.
std::shared_ptr<ThreeChoicesPopinController> ThreeChoicesPopinController::displayWithTitle(
    const QString& title, const QString& caption, const QString& yesLabel, const QString& noLabel,
    const QString& cancelLabel, int tag, Delegate delegate, const QVariant& object, bool progress, QWidget* onView)
{
    auto popin = create<ThreeChoicesPopinController>(title, caption, yesLabel, noLabel, cancelLabel, tag,
                                                     std::move(delegate), object, progress);
    PopinManager::instance().display(popin, onView);
    return popin;
}

// Short block form: without progress, so that ok closes the popin at once, and without a view of
// its own to cover.
std::shared_ptr<ThreeChoicesPopinController> ThreeChoicesPopinController::displayWithTitle(
    const QString& title, const QString& caption, const QString& yesLabel, const QString& noLabel,
    const QString& cancelLabel, const QVariant& object, Block yes, Block no, Block cancel)
{
    return displayWithTitle(title, caption, yesLabel, noLabel, cancelLabel, object, false, nullptr, std::move(yes),
                            std::move(no), std::move(cancel));
}

std::shared_ptr<ThreeChoicesPopinController> ThreeChoicesPopinController::displayWithTitle(
    const QString& title, const QString& caption, const QString& yesLabel, const QString& noLabel,
    const QString& cancelLabel, const QVariant& object, bool progress, QWidget* onView, Block yes, Block no,
    Block cancel)
{
    // The block form carries the tag -1 and an empty delegate, so the answers arrive through the
    // blocks.
    auto popin =
        create<ThreeChoicesPopinController>(title, caption, yesLabel, noLabel, cancelLabel, -1, Delegate(), object,
                                            progress, std::move(yes), std::move(no), std::move(cancel));
    PopinManager::instance().display(popin, onView);
    return popin;
}

QWidget* ThreeChoicesPopinController::loadView()
{
    const ChoicePopinLayout::Views views = ChoicePopinLayout::makeViews(QStringLiteral("ThreeChoicesPopinController"));
    m_bottomView = views.strip;
    m_captionTextView = views.caption;
    m_cancelButt = PopinButtons::makeDismissButton(m_bottomView);
    // The offsets 340, 230 and 120 give provisional places 110 apart; layOut later replaces x and
    // width and keeps y and height.
    ChoicePopinLayout::placeInRow(m_cancelButt, 340);
    m_cancelButt->setTarget(this, "ActionCancel");
    m_noButt = PopinButtons::makeAlternativeButton(m_bottomView);
    ChoicePopinLayout::placeInRow(m_noButt, 230);
    m_noButt->setTarget(this, "ActionNo");
    m_okButt = PopinButtons::makeConfirmButton(m_bottomView);
    ChoicePopinLayout::placeInRow(m_okButt, 120);
    m_okButt->setTarget(this, "ActionOk");
    return views.view;
}

void ThreeChoicesPopinController::setUpAfterLoad()
{
    // The titles must be set before layOut, which reads them back from the buttons to measure
    // them.
    m_cancelButt->setAttributedTitle(FontManager::styledText(m_cancel, 2404));
    m_noButt->setAttributedTitle(FontManager::styledText(m_no, 2408));
    m_okButt->setAttributedTitle(FontManager::styledText(m_yes, 2408));
    const AttributedString caption = ChoicePopinText::caption(m_caption, TextAlignment::Justified);
    m_captionTextView->setAttributedString(caption);
    // The conversion drops the fraction: a caption drawn 312.8 wide is kept as 312.
    m_captionWidth = int(ChoicePopinText::drawnWidth(caption));
    layOut();
}

// Works in two passes: the labels that are set determine the popin's width, then the buttons are
// placed from the right edge of that width, each depending on the one to its right.
void ThreeChoicesPopinController::layOut()
{
    using namespace ChoicePopinGeometry;
    const std::optional<double> yesTitle = titleWidthIfSet(m_yes, m_okButt);
    const std::optional<double> noTitle = titleWidthIfSet(m_no, m_noButt);
    const std::optional<double> cancelTitle = titleWidthIfSet(m_cancel, m_cancelButt);
    const int rowWidth = threeChoicesRowWidth(yesTitle, noTitle, cancelTitle);
    // The strip takes the popin's width first, so that the places computed for that
    // width stand.
    const int width =
        ChoicePopinLayout::fitAroundCaption({view(), m_bottomView, m_captionTextView}, m_captionWidth, rowWidth);

    // Measured for hidden buttons too; their places are computed but do not show.
    const double yesWidth = ChoicePopinText::drawnWidth(m_okButt->attributedTitle());
    const double noWidth = ChoicePopinText::drawnWidth(m_noButt->attributedTitle());
    const double cancelWidth = ChoicePopinText::drawnWidth(m_cancelButt->attributedTitle());
    const ButtonPlace yesPlace = rightmostButton(width, yesWidth);
    // Without a yes button, no moves into the rightmost place.
    const ButtonPlace noPlace = m_yes.isNull() ? rightmostButton(width, noWidth) : buttonLeftOf(yesPlace, noWidth);
    // Cancel goes to the left of the nearest button present. With all three labels the row reads
    // cancel, no, yes; without no it reads cancel, yes; with cancel alone the button stands
    // rightmost.
    ButtonPlace cancelPlace;
    if (!m_no.isNull())
        cancelPlace = buttonLeftOf(noPlace, cancelWidth);
    else if (!m_yes.isNull())
        cancelPlace = buttonLeftOf(yesPlace, cancelWidth);
    else
        cancelPlace = rightmostButton(width, cancelWidth);
    m_okButt->setGeometry(yesPlace.x, m_okButt->y(), yesPlace.width, m_okButt->height());
    m_noButt->setGeometry(noPlace.x, m_noButt->y(), noPlace.width, m_noButt->height());
    m_cancelButt->setGeometry(cancelPlace.x, m_cancelButt->y(), cancelPlace.width, m_cancelButt->height());
    // A hidden button may share its rectangle with a visible one: without yes, both ok and no are
    // given the rightmost place.
    m_okButt->setVisible(!m_yes.isNull());
    m_noButt->setVisible(!m_no.isNull());
    m_cancelButt->setVisible(!m_cancel.isNull());
}

void ThreeChoicesPopinController::ActionOk()
{
    // Keeps the popin alive to the end: the delegate or close() may release the other owners, and
    // the yes block still receives this.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (m_delegate.isSet()) {
        if (const std::shared_ptr<ThreeChoicesPopinControllerDelegate> delegate = m_delegate.lock())
            delegate->choseYes(this);
    }
    // With progress on, the popin stays open and ok is disabled against a second answer; closing
    // it is then left to other code. No and cancel are not touched here.
    if (m_progress) {
        activateProgressIndicator(true);
        m_okButt->setEnabled(false);
    } else {
        close();
    }
    // Runs in both cases, once the popin has been told to close or the indicator has started.
    if (m_yesBlock)
        m_yesBlock(this);
}

// Takes no account of m_progress: a no closes the popin at once, and its block runs after that.
void ThreeChoicesPopinController::ActionNo()
{
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (const std::shared_ptr<ThreeChoicesPopinControllerDelegate> delegate = m_delegate.lock())
        delegate->choseNo(this);
    close();
    if (m_noBlock)
        m_noBlock(this);
}

void ThreeChoicesPopinController::ActionCancel()
{
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (const std::shared_ptr<ThreeChoicesPopinControllerDelegate> delegate = m_delegate.lock())
        delegate->choseCancel(this);
    // The cancel block runs before close(), the reverse of the order in ActionNo, so it finds the
    // popin still open.
    if (m_cancelBlock)
        m_cancelBlock(this);
    close();
}

// This path reports choseClose instead of choseCancel but shares the cancel block, so a caller
// that uses blocks cannot tell the two apart by the block alone.
void ThreeChoicesPopinController::didClose()
{
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (const std::shared_ptr<ThreeChoicesPopinControllerDelegate> delegate = m_delegate.lock())
        delegate->choseClose(this);
    if (m_cancelBlock)
        m_cancelBlock(this);
}

// May be called before loadView: buttons that do not exist yet are skipped. Passing true also
// enables an ok button that ActionOk disabled for progress.
void ThreeChoicesPopinController::setCloseable(bool closeable)
{
    for (PointingHandCursorButton* button : {m_okButt.data(), m_noButt.data(), m_cancelButt.data()}) {
        if (button)
            button->setEnabled(closeable);
    }
    PopinContentController::setCloseable(closeable);
}
