/*
 * Builds the form, checks the two required values as they are edited and hands the chosen columns
 * and texts to a weakly held delegate. loadView() makes the widgets, then setUpAfterLoad() fills
 * the menus from m_columnFields, so the columns must be set before that. Each menu entry carries a
 * position in that list as its data, and actionOk() turns it back into a column; a position equal
 * to the list's size stands for a new column. The width is fixed, while the height follows the
 * number of error lines through layoutForHeight().
 */
#include "GenerateGenderPopinController.h"

#include "GenerateGenderTextFieldView.h"
#include "PopinButtonFit.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinMainViewContoller.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace {

constexpr int kStripHeight = 60;
// The error label starts just under the last value box, which ends at 232 + 18 + 28 = 278.
constexpr int kAlertTop = 282;
// The error label's style sheet in controlTextDidChange() repeats these three numbers, so a new
// shade has to be set in both places.
const QColor kRed(220, 30, 30);

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

QLabel* caption(const char* key, int y, QWidget* parent)
{
    auto* label = new QLabel(FontManager::styledText(text(key), 253).string(), parent);
    label->setGeometry(20, y, 310, 16);
    return label;
}

// The name without case or accents.
QString plainName(const QString& caption)
{
    // KD splits an accented letter into its base letter and combining marks; the marks lie above
    // 127, so the loop drops them: "Prénom" becomes "prenom". Spaces and ASCII signs stay, and a
    // letter without an ASCII base disappears.
    const QString decomposed = caption.toLower().normalized(QString::NormalizationForm_KD);
    QString plain;
    for (const QChar c : decomposed) {
        if (c.unicode() < 128)
            plain.append(c);
    }
    return plain;
}

} // namespace

GenerateGenderPopinController::GenerateGenderPopinController()
    : PopinContentController(text("UcCampRecipientsGender_Title"))
{
}

GenerateGenderPopinController::~GenerateGenderPopinController() = default;

int GenerateGenderPopinController::indexColumnFirstName(const QList<GenderColumn>& columns)
{
    static const QStringList names{QStringLiteral("prenom"), QStringLiteral("prenoms"), QStringLiteral("firstname"),
                                   QStringLiteral("firstnames")};
    // The whole plain caption has to equal one of the names, so "Firstname 2" is not taken. The
    // first match wins. An empty list gives 0 as well, so 0 does not prove that a column exists.
    for (int position = 0; position < columns.size(); ++position) {
        if (names.contains(plainName(columns.at(position).Caption)))
            return position;
    }
    return 0;
}

QWidget* GenerateGenderPopinController::loadView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("GenerateGenderPopin"));
    m_view->setAutoFillBackground(true);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_view->setPalette(palette);
    m_view->resize(ViewWidth, HeightWithoutError);

    caption("UcCampRecipientsGender_FirstNameColumn", 14, m_view);
    m_firstNameScrollButton = new QComboBox(m_view);
    m_firstNameScrollButton->setObjectName(QStringLiteral("genderFirstNameColumn"));
    m_firstNameScrollButton->setGeometry(20, 32, 310, 28);
    caption("UcCampRecipientsGender_DestinationColumn", 68, m_view);
    m_genderScrollButton = new QComboBox(m_view);
    m_genderScrollButton->setObjectName(QStringLiteral("genderDestinationColumn"));
    m_genderScrollButton->setGeometry(20, 86, 310, 28);

    // Each row holds the addresses of the two members it fills, so one loop builds the three boxes
    // and their editors. The rows are 54 apart: the box starts 18 below the caption's top, is 28
    // high and leaves a gap of 8.
    const struct
    {
        const char* caption;
        const char* name;
        int y;
        GenerateGenderTextFieldView** view;
        QLineEdit** field;
    } values[] = {
        {"UcCampRecipientsGender_MaleValue", "genderMaleValue", 124, &m_MValueView, &m_MValue},
        {"UcCampRecipientsGender_FemaleValue", "genderFemaleValue", 178, &m_MmeValueView, &m_MmeValue},
        {"UcCampRecipientsGender_UnknownValue", "genderUnknownValue", 232, &m_MorMmeValueView, &m_MorMmeValue},
    };
    // The editor is a frameless, transparent child of its box, so that the border and background
    // the box paints stay visible around and behind the text.
    for (const auto& value : values) {
        caption(value.caption, value.y, m_view);
        *value.view = new GenerateGenderTextFieldView(m_view);
        (*value.view)->setGeometry(20, value.y + 18, 310, 28);
        *value.field = new QLineEdit(*value.view);
        (*value.field)->setObjectName(QString::fromLatin1(value.name));
        (*value.field)->setFrame(false);
        (*value.field)->setStyleSheet(QStringLiteral("background: transparent;"));
        (*value.field)->setGeometry(6, 4, 298, 20);
    }
    // Only the two required values are watched; the third may stay empty. textChanged also comes
    // when code sets the text, so that runs the same check.
    connect(m_MValue, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });
    connect(m_MmeValue, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });

    m_alertMessage = new QLabel(m_view);
    m_alertMessage->setObjectName(QStringLiteral("genderAlertMessage"));
    m_alertMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_strip = new PopinButtonStrip(m_view);
    m_cancelButton = PopinButtons::makeDismissButton(m_strip);
    m_cancelButton->setObjectName(QStringLiteral("genderCancel"));
    m_cancelButton->setAttributedTitle(FontManager::styledText(text("UcCampRecipientsGender_BtnCancel"), 98));
    m_cancelButton->setGeometry(ViewWidth - 230, 15, 100, 30);
    m_okButton = PopinButtons::makeConfirmButton(m_strip);
    m_okButton->setObjectName(QStringLiteral("genderOk"));
    m_okButton->setAttributedTitle(FontManager::styledText(text("UcCampRecipientsGender_BtnOk"), 97));
    m_okButton->setGeometry(0, 15, 100, 30);
    // OK must have its place before configButtons() runs, because the cancel button is set from
    // OK's left edge.
    PopinButtonFit::toRight(m_okButton, ViewWidth - 20, 30);
    connect(m_okButton, &QAbstractButton::clicked, this, [this] { actionOk(); });
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { actionCancel(); });
    layoutForHeight(HeightWithoutError);
    return m_view;
}

// Works on the widgets loadView() made. The menus are appended to without being cleared, so a
// second run would double their entries.
void GenerateGenderPopinController::setUpAfterLoad()
{
    configButtons();
    m_alertMessage->show();
    // Nothing is shown in red before the first edit, but OK waits for both values.
    m_okButton->setEnabled(!m_columnFields.isEmpty() && !m_MValue->text().isEmpty() && !m_MmeValue->text().isEmpty());
}

// The strip keeps to the bottom and the label takes what is left above it. At 369 the label is 369
// - 60 - 282 = 27 high; with two errors the height is 385 and the label gets 43.
void GenerateGenderPopinController::layoutForHeight(int height)
{
    m_view->resize(ViewWidth, height);
    m_alertMessage->setGeometry(20, kAlertTop, ViewWidth - 40, height - kStripHeight - kAlertTop);
    m_strip->setGeometry(0, height - kStripHeight, ViewWidth, kStripHeight);
}

void GenerateGenderPopinController::configButtons()
{
    PopinButtonFit::toRight(m_cancelButton, m_okButton->x() - 10, 20);
    for (QComboBox* menu : {m_firstNameScrollButton, m_genderScrollButton})
        menu->setGeometry(20, menu->y(), 310, 30);
    if (m_columnFields.isEmpty()) {
        m_okButton->setEnabled(false);
        return;
    }
    const QString newColumn = text("UcCampRecipientsGender_NewColumn");
    int existing = -1;
    // Both menus receive the columns in list order, so an entry's index equals its position and
    // setCurrentIndex() below can take a position. If several columns bear the new column's
    // caption, the last one is preselected.
    for (int position = 0; position < m_columnFields.size(); ++position) {
        const QString& title = m_columnFields.at(position).Caption;
        m_firstNameScrollButton->addItem(title, position);
        m_genderScrollButton->addItem(title, position);
        if (title == newColumn)
            existing = position;
    }
    // A column made by an earlier generation is offered again rather than a second one.
    if (existing < 0) {
        // With three columns this entry has index 3 and data 3, one past the last position, which
        // is how actionOk() recognises it.
        m_genderScrollButton->addItem(newColumn, int(m_columnFields.size()));
        existing = int(m_columnFields.size());
    }
    m_genderScrollButton->setCurrentIndex(existing);
    m_firstNameScrollButton->setCurrentIndex(indexColumnFirstName(m_columnFields));
}

void GenerateGenderPopinController::controlTextDidChange()
{
    // Every box goes back to black first, so one that has just been filled loses its red.
    for (GenerateGenderTextFieldView* box : {m_MValueView, m_MmeValueView, m_MorMmeValueView})
        box->setBorderColor(Qt::black, 0.5f);
    bool allowed = true;
    int errors = 0;
    QStringList lines;
    if (m_MValue->text().isEmpty()) {
        m_MValueView->setBorderColor(kRed, 0.5f);
        lines.append(text("UcCampRecipientsGender_MaleError"));
        allowed = false;
        ++errors;
    }
    if (m_MmeValue->text().isEmpty()) {
        m_MmeValueView->setBorderColor(kRed, 0.5f);
        lines.append(text("UcCampRecipientsGender_FemaleError"));
        allowed = false;
        ++errors;
    }
    // Having no column blocks OK but adds neither an error line nor height.
    if (m_columnFields.isEmpty())
        allowed = false;
    // The frame keeps its bottom edge when its content grows: it is moved back down so
    // that its top edge stays where the first edit found it.
    const std::shared_ptr<PopinMainViewContoller> shown = frame();
    // Read before the height changes, and only once: later edits return to the same top edge. -1
    // means that no edit has come yet.
    if (shown && m_yWindow == -1)
        m_yWindow = shown->view()->geometry().top();
    // The order matters: the new height is set, updateContainerView() runs on it, and the move
    // comes last so that it decides the final position.
    layoutForHeight(HeightWithoutError + ErrorLineHeight * errors);
    updateContainerView();
    if (shown)
        shown->view()->move(shown->view()->x(), m_yWindow);
    m_okButton->setEnabled(allowed);
    m_alertMessage->setHidden(allowed);
    const AttributedString message = FontManager::styledText(lines.join(u'\n'), 235);
    m_alertMessage->setText(message.string());
    if (const std::optional<QFont> font = message.attributesAt(0).font)
        m_alertMessage->setFont(*font);
    m_alertMessage->setStyleSheet(QStringLiteral("color: rgb(220,30,30);"));
}

void GenerateGenderPopinController::actionOk()
{
    // Closing may let go of this popin: it stays until the delegate has been told.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    // This can be called without a click, so the button's state is tested here too. A menu without
    // entries would yield position 0, hence the test on the list.
    if (!m_okButton->isEnabled() || m_columnFields.isEmpty())
        return;
    const int sourceKey = m_firstNameScrollButton->currentData().toInt();
    const int destinationKey = m_genderScrollButton->currentData().toInt();
    const GenderColumn source = m_columnFields.value(sourceKey);
    GenderColumn destination;
    if (destinationKey < m_columnFields.size()) {
        destination = m_columnFields.at(destinationKey);
    } else {
        // A column of text: it holds the values typed here.
        destination.ID = UUIDShort::UUIDShortString();
        // Type, Kind and Index keep their 0; only the identifier, the caption and the flag
        // describe a new column.
        destination.Caption = text("UcCampRecipientsGender_NewColumn");
        destination.isNew = true;
    }
    // Copied before close(), so that nothing after it reads the widgets.
    const QString male = m_MValue->text();
    const QString female = m_MmeValue->text();
    const QString unknown = m_MorMmeValue->text();
    close();
    if (const auto delegate = m_delegate.lock())
        delegate->okGenerateGenderSourceColumn(source, destination, male, female, unknown);
}

void GenerateGenderPopinController::actionCancel()
{
    // Closing may let go of this popin: it stays until the delegate has been told.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    close();
    if (const auto delegate = m_delegate.lock())
        delegate->cancelGenerateGender();
}

// Gives the delegate the same answer as the cancel button, without calling close() itself. A
// delegate that no longer exists is skipped.
void GenerateGenderPopinController::didClose()
{
    if (const auto delegate = m_delegate.lock())
        delegate->cancelGenerateGender();
}
