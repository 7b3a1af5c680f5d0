/*
 * Asks for a name and checks it on each edit, against the forbidden names and for blanks, which
 * drives the OK button and the error state. Setup copies the starting value into the typing field,
 * and value() reads that field from the moment it exists. The ok and cancel slots report to a
 * weakly held delegate. Without progress the popin closes right after the answer; with it, the
 * popin stays open until the delegate closes it or calls showFailure, which makes a retry
 * possible.
 */
#include "ui/screen/popins/EditNamePopinController.h"

#include "core/Strings.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/kit/TextFieldCell.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinManager.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The layout: a caption and the field on one line, the buttons in a strip below.
constexpr int kLayoutWidth = 500;
constexpr int kLayoutHeight = 140;
constexpr int kStripHeight = 60;
constexpr int kFieldHeight = 28;

} // namespace

EditNamePopinController::EditNamePopinController(const QString& title, const QString& value)
    : PopinContentController(title)
    , m_value(value.isNull() ? QStringLiteral("") : value)
    , m_caption(QStringLiteral(""))
    , m_yes(QStringLiteral(""))
    , m_no(QStringLiteral(""))
{
}

// Null texts are stored as empty strings, so the rest of the class has no null case to handle.
EditNamePopinController::EditNamePopinController(const QString& title, const QString& caption, const QString& yes,
                                                 const QString& no, const QString& value, int tag, Delegate delegate,
                                                 bool error)
    : PopinContentController(title.isNull() ? QStringLiteral("") : title)
    , m_value(value.isNull() ? QStringLiteral("") : value)
    , m_caption(caption.isNull() ? QStringLiteral("") : caption)
    , m_yes(yes.isNull() ? QStringLiteral("") : yes)
    , m_no(no.isNull() ? QStringLiteral("") : no)
    , m_tag(tag)
    , m_enableError(error)
    , m_delegate(std::move(delegate))
{
}

std::shared_ptr<EditNamePopinController> EditNamePopinController::displayWithTitle(
    const QString& title, const QString& caption, const QString& yes, const QString& no, const QString& value, int tag,
    Delegate delegate, bool error, QWidget* onView)
{
    auto popin = create<EditNamePopinController>(title, caption, yes, no, value, tag, std::move(delegate), error);
    PopinManager::instance().display(popin, onView);
    return popin;
}

// Names are lowercased once here because isForbidden compares them with lowercased input. The
// current text is not checked again, so a new list takes effect at the next check.
void EditNamePopinController::setForbiddenNames(const QStringList& names)
{
    m_forbiddenNames.clear();
    for (const QString& name : names)
        m_forbiddenNames.append(name.toLower());
}

// Before the view is built this is the starting value, afterwards the text exactly as typed. It is
// not trimmed: the checks trim their own copy, so a delegate can receive surrounding blanks.
QString EditNamePopinController::value() const
{
    return m_subEditionTextField ? m_subEditionTextField->text() : m_value;
}

QWidget* EditNamePopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("EditNamePopinController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(kLayoutWidth, kLayoutHeight);

    auto* line = new QWidget(view);
    m_line = line;
    line->setGeometry(0, 0, kLayoutWidth, kLayoutHeight - kStripHeight);
    m_captionTextField = new QLabel(line);
    m_captionTextField->move(25, 0);
    // Created before the typing field because Qt stacks later siblings on top. In the other order
    // the frame would cover the text being typed.
    m_editionTextField = new TarvonelTextfield(QRectF(150, 0, 320, kFieldHeight), line);
    m_editionTextField->setFocusPolicy(Qt::NoFocus);
    m_editionTextField->setReadOnly(true);
    // The field the user types in lies over the framed one, which draws the frame, the
    // error state and its message.
    m_subEditionTextField = new TarvonelTextfield(QRectF(150, 0, 320, kFieldHeight), line);
    m_subEditionTextField->setCell(std::unique_ptr<TextFieldCell>());
    // The qualified name calls QLineEdit's own setFrame(bool), whatever TarvonelTextfield declares
    // under that name. With no frame and a transparent background, the field underneath stays
    // visible.
    m_subEditionTextField->QLineEdit::setFrame(false);
    m_subEditionTextField->setStyleSheet(QStringLiteral("background: transparent;"));
    m_subEditionTextField->setTextMargins(6, 0, 6, 0);
    m_subEditionTextField->setObjectName(QStringLiteral("popinNameField"));
    m_failure = new FailureMessageLabel(line);
    m_failure->setObjectName(QStringLiteral("popinNameFailure"));
    // This gives y 58 and height 18 inside a line area 80 high; showFailure relies on the same
    // numbers when it grows the label.
    m_failure->setGeometry(25, kLayoutHeight - kStripHeight - 22, kLayoutWidth - 50, 18);

    auto* strip = new PopinButtonStrip(view);
    m_strip = strip;
    strip->setGeometry(0, kLayoutHeight - kStripHeight, kLayoutWidth, kStripHeight);
    m_greyButton = PopinButtons::makeDismissButton(strip);
    m_greyButton->setGeometry(kLayoutWidth - 230, 15, 100, 30);
    // Slots are given by name here and for OK below, so a renamed slot needs its string changed as
    // well.
    m_greyButton->setTarget(this, "cancel");
    m_orangeButton = PopinButtons::makeConfirmButton(strip);
    m_orangeButton->setGeometry(kLayoutWidth - 120, 15, 100, 30);
    m_orangeButton->setTarget(this, "ok");
    return view;
}

void EditNamePopinController::setUpAfterLoad()
{
    const AttributedString caption = FontManager::styledText(m_caption, 253);
    m_captionTextField->setText(caption.string());
    // A plain QLabel shows the caption, so only the string and the font of its first character are
    // carried over from the style.
    if (const std::optional<QFont> font = caption.attributesAt(0).font)
        m_captionTextField->setFont(*font);
    m_subEditionTextField->setText(m_value);
    // textEdited is emitted for the user's edits but not for setText, so filling in the starting
    // value raises no error.
    connect(m_subEditionTextField, &QLineEdit::textEdited, this, &EditNamePopinController::controlTextDidChange);
    m_enableMandatoryText = false;
    m_enableError = true;

    m_greyButton->setAttributedTitle(FontManager::styledText(m_no, 98));
    m_orangeButton->setAttributedTitle(FontManager::styledText(m_yes, 97));
    // OK fits its title and keeps its right edge; Cancel sits 6 points to its left.
    const int right = m_orangeButton->x() + m_orangeButton->width();
    // With the right edge at 480, a title 90.4 wide gives 91 + 30 = 121 and x 359. Titles up to 70
    // wide keep the minimum of 100.
    const int okWidth = std::max(100, int(std::ceil(m_orangeButton->attributedTitle().size().width())) + 30);
    m_orangeButton->setGeometry(right - okWidth, m_orangeButton->y(), okWidth, m_orangeButton->height());
    // OK starts disabled and is enabled by a valid edit or by showFailure, so the button cannot
    // confirm an untouched starting value.
    m_orangeButton->setEnabled(false);
    const int noWidth = std::max(100, int(std::ceil(m_greyButton->attributedTitle().size().width())) + 30);
    m_greyButton->setGeometry(m_orangeButton->x() - noWidth - 6, m_greyButton->y(), noWidth, m_greyButton->height());

    QWidget* line = m_captionTextField->parentWidget();
    // The label needs its final size first, since both the centring and the field's start depend
    // on it. A label 90 wide puts the field at 25 + 90 + 5 = 120, with a width of 500 - 120 - 30 =
    // 350.
    m_captionTextField->adjustSize();
    const int lineHeight = line->height();
    m_captionTextField->move(m_captionTextField->x(), lineHeight / 2 - m_captionTextField->height() / 2 + 2);
    const int fieldX = m_captionTextField->x() + m_captionTextField->width() + 5;
    m_editionTextField->setGeometry(fieldX, lineHeight / 2 - kFieldHeight / 2, view()->width() - fieldX - 30,
                                    kFieldHeight);
    // The two fields must cover the same rectangle, or the typed text would no longer sit inside
    // the drawn frame.
    m_subEditionTextField->setGeometry(m_editionTextField->geometry());
}

void EditNamePopinController::viewDidAppear()
{
    if (!m_forbiddenNames.isEmpty() && isForbidden(value()))
        m_orangeButton->setEnabled(false);
    // Once the frame has taken the focus it gives on showing.
    QTimer::singleShot(0, m_subEditionTextField, [field = m_subEditionTextField] {
        // The field is also the timer's context object, so Qt drops this call if the field is
        // destroyed before it runs.
        field->setFocus();
        field->selectAll();
    });
}

// Typing " Bob " matches a forbidden "bob", as case and outer blanks are ignored. Blank text
// returns false, which leaves it to the caller to refuse it with a different message.
bool EditNamePopinController::isForbidden(const QString& text) const
{
    const QString lowered = text.trimmed().toLower();
    return !lowered.isEmpty() && m_forbiddenNames.contains(lowered);
}

void EditNamePopinController::controlTextDidChange()
{
    // A failure reported for the previous name no longer applies once the text has changed.
    if (m_failure)
        m_failure->clearFailure();
    const QString text = value();
    if (isForbidden(text)) {
        m_orangeButton->setEnabled(false);
        if (m_enableError)
            enterErrorState(Strings::text(QStringLiteral("UcEditName_NameInUse")));
    } else if (!text.trimmed().isEmpty()) {
        m_orangeButton->setEnabled(true);
        if (m_enableError)
            leaveErrorState();
    } else {
        // Blanks alone are no name.
        m_orangeButton->setEnabled(false);
        if (m_enableError)
            enterErrorState(Strings::text(QStringLiteral("SharingSetDisplayName_DisplayName_Mandatory")));
    }
}

// A refused name always says why: a red field alone leaves the person guessing.
void EditNamePopinController::enterErrorState(const QString& reason)
{
    m_editionTextField->showErrorBeside(*m_subEditionTextField, reason);
}

void EditNamePopinController::leaveErrorState()
{
    m_editionTextField->clearErrorBeside(*m_subEditionTextField);
}

void EditNamePopinController::ok()
{
    // Keeps the popin alive to the end of the method, as the delegate or close may release the
    // last other reference.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (m_failure)
        m_failure->clearFailure();
    // The spinner goes on before the delegate is asked, so that an answer it gives at
    // once (showFailure or close) is the last word.
    const bool progress = m_progress;
    if (progress) {
        activateProgressIndicator(true);
        m_orangeButton->setEnabled(false);
    }
    // Locking yields a strong reference, so the delegate stays alive during its call; if it is
    // already gone, the call is skipped.
    if (const std::shared_ptr<EditNamePopinDelegate> delegate = m_delegate.lock())
        delegate->choseYes(this);
    // The local copy decides this, so the outcome stays the same even if the delegate changes
    // m_progress during its call.
    if (!progress)
        close();
}

void EditNamePopinController::showFailure(const QString& message)
{
    // Undoes what ok did for progress: the spinner stops, and OK comes back if the name still
    // passes both checks.
    activateProgressIndicator(false);
    if (m_orangeButton)
        m_orangeButton->setEnabled(!value().trimmed().isEmpty() && !isForbidden(value()));
    if (!m_failure)
        return;
    m_failure->showFailure(message);
    // A cause and what to do take more than one line: the popin grows below the field
    // to show all of it rather than cut it.
    const int width = kLayoutWidth - 50;
    // Despite its name, this is a height in points. A message 40.2 high gives 41 + 2 = 43, so
    // extra is 25 and lineHeight 105.
    const int lines = std::max(18, int(std::ceil(m_failure->attributedStringValue().heightForWidth(width))) + 2);
    const int extra = lines - 18;
    const int lineHeight = kLayoutHeight - kStripHeight + extra;
    // Taking extra off again keeps the top at 58, so the label grows downwards only. All sizes
    // start from the layout constants, so repeated failures do not add up and a shorter message
    // shrinks the popin again.
    m_failure->setGeometry(25, lineHeight - 22 - extra, width, lines);
    if (m_line)
        m_line->resize(kLayoutWidth, lineHeight);
    if (m_strip)
        m_strip->move(0, lineHeight);
    // The container is updated only when the height really changes, and a view that is not loaded
    // is left alone.
    if (isViewLoaded() && view()->height() != kLayoutHeight + extra) {
        view()->resize(kLayoutWidth, kLayoutHeight + extra);
        updateContainerView();
    }
}

void EditNamePopinController::cancel()
{
    // The popin must survive both the delegate's call and close, either of which may let go of it.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (const std::shared_ptr<EditNamePopinDelegate> delegate = m_delegate.lock())
        delegate->choseNo(this);
    close();
}
