/*
 * Builds a popin that asks for a name, checks the text at each change and reports the answer.
 * loadView lays an editable field over a read-only one, setUpAfterLoad connects the text signal,
 * and viewWillAppear fits the widgets to their texts. From then on controlTextDidChange governs
 * the Save button, the error message and the alreadyExist flag. Either answer reaches the delegate
 * first; the callback follows the closing for Save and precedes it for Cancel.
 */
#include "ui/screen/popins/SaveTemplatePopinController.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/kit/TextFieldCell.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinManager.h"

#include <QLabel>
#include <QTimer>

#include <cmath>

namespace {

// Starting sizes: viewWillAppear refits the caption, the field and both buttons, while the popin's
// own size stays as loadView set it.
constexpr int kLayoutWidth = 520;
constexpr int kLayoutHeight = 140;
constexpr int kStripHeight = 60;
constexpr int kFieldHeight = 28;

} // namespace

SaveTemplatePopinController::SaveTemplatePopinController(const QStringList& forbiddenNames, bool enableExistError,
                                                         qint64 tag, Delegate delegate, Answer save, Answer cancel)
    : PopinContentController(Strings::text(QStringLiteral("UcCampSaveTemplate_Title")))
    , m_enableExistError(enableExistError)
    , m_tag(tag)
    , m_delegate(std::move(delegate))
    , m_save(std::move(save))
    , m_cancel(std::move(cancel))
{
    // Goes through the setter so that the names are lowercased like later ones.
    setForbiddenNames(forbiddenNames);
}

std::shared_ptr<SaveTemplatePopinController> SaveTemplatePopinController::displayWithForbiddenNames(
    const QStringList& names, bool enableExistError, qint64 tag, Delegate delegate, QWidget* onView)
{
    auto popin =
        create<SaveTemplatePopinController>(names, enableExistError, tag, std::move(delegate), Answer(), Answer());
    PopinManager::instance().display(popin, onView);
    return popin;
}

// Here the delegate is left empty, in the other form both callbacks are; actionSave and
// actionCancel test each before using it.
std::shared_ptr<SaveTemplatePopinController> SaveTemplatePopinController::displayWithForbiddenNames(
    const QStringList& names, bool enableExistError, Answer save, Answer cancel)
{
    auto popin = create<SaveTemplatePopinController>(names, enableExistError, qint64(-1), Delegate(), std::move(save),
                                                     std::move(cancel));
    PopinManager::instance().display(popin);
    return popin;
}

// The typed text is lowercased as well when compared, so a forbidden "Draft" also matches "DRAFT".
// Replacing the list does not recheck a name already typed; that waits for its next change.
void SaveTemplatePopinController::setForbiddenNames(const QStringList& names)
{
    m_forbiddenNames.clear();
    for (const QString& name : names)
        m_forbiddenNames.append(name.toLower());
}

// Reads the upper field, the one the user types in; the result is empty while no view is loaded.
QString SaveTemplatePopinController::value() const
{
    return m_subInputText ? m_subInputText->text() : QString();
}

// The error state lives in the framed field underneath, not in the one that holds the text.
bool SaveTemplatePopinController::isError() const
{
    return m_inputText && m_inputText->isError();
}

QWidget* SaveTemplatePopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SaveTemplatePopinController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(kLayoutWidth, kLayoutHeight);

    auto* line = new QWidget(view);
    line->setGeometry(0, 0, kLayoutWidth, kLayoutHeight - kStripHeight);
    m_captionLabel = new QLabel(line);
    m_captionLabel->move(25, 0);
    m_inputText = new TarvonelTextfield(QRectF(150, 0, 320, kFieldHeight), line);
    m_inputText->setObjectName(QStringLiteral("templateNameFrame"));
    // Without focus, neither Tab nor a click can put the cursor in the field that only draws the
    // frame.
    m_inputText->setFocusPolicy(Qt::NoFocus);
    m_inputText->setReadOnly(true);
    // The field the user types in lies over the framed one, which draws the frame, the
    // error state and its message.
    m_subInputText = new TarvonelTextfield(QRectF(150, 0, 320, kFieldHeight), line);
    m_subInputText->setObjectName(QStringLiteral("templateName"));
    m_subInputText->setCell(std::unique_ptr<TextFieldCell>());
    // Qualified so that QLineEdit's own setFrame(bool) runs, whatever setFrame the subclass
    // declares.
    m_subInputText->QLineEdit::setFrame(false);
    m_subInputText->setStyleSheet(QStringLiteral("background: transparent;"));
    m_subInputText->setTextMargins(6, 0, 6, 0);

    auto* strip = new PopinButtonStrip(view);
    strip->setGeometry(0, kLayoutHeight - kStripHeight, kLayoutWidth, kStripHeight);
    m_cancelButton = PopinButtons::makeDismissButton(strip);
    m_cancelButton->setGeometry(kLayoutWidth - 230, 15, 100, 30);
    // The slot is named by a string, so renaming actionCancel or actionSave in the class alone
    // still compiles; both places must change together.
    m_cancelButton->setTarget(this, "actionCancel");
    m_saveButton = PopinButtons::makeConfirmButton(strip);
    m_saveButton->setGeometry(kLayoutWidth - 120, 15, 100, 30);
    m_saveButton->setTarget(this, "actionSave");
    return view;
}

void SaveTemplatePopinController::setUpAfterLoad()
{
    connect(m_subInputText, &QLineEdit::textChanged, this, &SaveTemplatePopinController::controlTextDidChange);
}

void SaveTemplatePopinController::viewWillAppear()
{
    // The caption sized to its text and centred on the line, the field after it to the
    // popin's right margin.
    const AttributedString caption =
        FontManager::styledText(Strings::text(QStringLiteral("UcCampSaveTemplate_Name")), 253);
    m_captionLabel->setText(caption.string());
    if (const std::optional<QFont> font = caption.attributesAt(0).font)
        m_captionLabel->setFont(*font);
    m_captionLabel->adjustSize();
    const int lineHeight = m_captionLabel->parentWidget()->height();
    // The line is 80 high (140 - 60): a caption 20 high lands at y 40 - 10 + 2 = 32, and the field
    // at 40 - 14 = 26.
    m_captionLabel->move(m_captionLabel->x(), lineHeight / 2 - m_captionLabel->height() / 2 + 2);
    // With the caption at x 25 and 95 wide, the field starts at 125 and is 520 - 125 - 30 = 365
    // wide, ending 30 pixels before the popin's right edge.
    const int fieldX = m_captionLabel->x() + m_captionLabel->width() + 5;
    m_inputText->setGeometry(fieldX, lineHeight / 2 - kFieldHeight / 2, view()->width() - fieldX - 30, kFieldHeight);
    // Both fields share one rectangle, so the typed text stays inside the drawn frame.
    m_subInputText->setGeometry(m_inputText->geometry());

    // Save keeps its right edge and fits its title; Cancel sits 10 points to its left.
    m_saveButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampSaveTemplate_Save")), 97));
    m_cancelButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampSaveTemplate_Cancel")), 98));
    // The edge is taken before the width changes. From 500, a title 90.2 wide gives a Save button
    // of 91 + 30 = 121 at x 379; a Cancel button at its minimum of 100 then goes to x 269.
    const int right = m_saveButton->x() + m_saveButton->width();
    const int saveWidth = std::max(100, int(std::ceil(m_saveButton->attributedTitle().size().width())) + 30);
    m_saveButton->setGeometry(right - saveWidth, m_saveButton->y(), saveWidth, m_saveButton->height());
    const int cancelWidth = std::max(100, int(std::ceil(m_cancelButton->attributedTitle().size().width())) + 30);
    m_cancelButton->setGeometry(m_saveButton->x() - cancelWidth - 10, m_cancelButton->y(), cancelWidth,
                                m_cancelButton->height());
    // Save starts disabled without a message: the empty name is reported as an error only once the
    // text has changed.
    m_saveButton->setEnabled(false);
    // Runs from the event loop, after the frame has been shown and focusFirstField has had its
    // turn. With the field as context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_subInputText, [field = m_subInputText] { field->setFocus(); });
}

void SaveTemplatePopinController::controlTextDidChange()
{
    const QString text = value();
    // An empty text is kept out of this branch even if the list holds an empty name, so it gets
    // the mandatory-name message instead.
    if (m_forbiddenNames.contains(text.toLower()) && !text.isEmpty()) {
        if (m_enableExistError) {
            m_saveButton->setEnabled(false);
            showError(QStringLiteral("Template_Exists"));
        }
        // With the error off, Save keeps its state: the caller learns of the name here.
        m_alreadyExist = true;
        return;
    }
    // Cleared for an allowed name and for the empty text alike.
    m_alreadyExist = false;
    if (!text.isEmpty()) {
        m_saveButton->setEnabled(true);
        clearError();
    } else {
        m_saveButton->setEnabled(false);
        showError(QStringLiteral("Template_Name_Mandatory"));
    }
}

void SaveTemplatePopinController::showError(const QString& key)
{
    m_inputText->showErrorBeside(*m_subInputText, Strings::text(key));
}

void SaveTemplatePopinController::clearError()
{
    m_inputText->clearErrorBeside(*m_subInputText);
}

void SaveTemplatePopinController::actionSave()
{
    // Closing may release the last other owner, and the save callback still receives this popin
    // afterwards.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (const std::shared_ptr<SaveTemplatePopinDelegate> delegate = m_delegate.lock())
        delegate->choseYes(this);
    close();
    if (m_save)
        m_save(this);
}

void SaveTemplatePopinController::actionCancel()
{
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (const std::shared_ptr<SaveTemplatePopinDelegate> delegate = m_delegate.lock())
        delegate->choseNo(this);
    // Unlike in actionSave, the callback runs before the popin closes.
    if (m_cancel)
        m_cancel(this);
    close();
}
