/*
 * Takes contacts as pasted or typed text and gives the text to the request's didOk, or calls
 * didCancel when the user leaves without importing. Ordinary text lives in the text area; a large
 * paste arrives through the largePaste signal and is held in m_largePaste, while the area shows
 * only its first lines. Whether that string is null decides which of the two is imported and
 * whether the import button is enabled, so it is set before the text area is changed.
 */
#include "CopyPasteContactsPopinController.h"

#include "PasteTextEdit.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/Navigator.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

constexpr int kViewWidth = 520;
constexpr int kViewHeight = 380;
constexpr int kTabStop = 36;
// Height taken from the text area while a large paste is held: room for the label, 28 high and 4
// below the area, and for Clear.
constexpr int kLargePasteRow = 38;

} // namespace

CopyPasteContactsPopinController::CopyPasteContactsPopinController(PasteContactsRequest request)
    : PopinContentController(Strings::text(QStringLiteral("UcCampImportCopyPaste_Title")))
    , m_request(std::move(request))
{
}

CopyPasteContactsPopinController::~CopyPasteContactsPopinController() = default;

std::shared_ptr<CopyPasteContactsPopinController> CopyPasteContactsPopinController::open(
    Navigator& navigator, const PasteContactsRequest& request)
{
    auto popin = create<CopyPasteContactsPopinController>(request);
    navigator.showPopin(popin);
    return popin;
}

QWidget* CopyPasteContactsPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("CopyPasteContactsPopin"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(kViewWidth, kViewHeight);

    m_infoTextField = new QLabel(view);
    m_infoTextField->setWordWrap(true);
    m_infoTextField->setGeometry(20, 14, kViewWidth - 40, 54);
    m_pasteText = new PasteTextEdit(view);
    m_pasteText->setObjectName(QStringLiteral("PasteContactsText"));
    // 238 points high, from 76 to 314, which leaves 16 above the buttons at 330.
    m_pasteText->setGeometry(20, 76, kViewWidth - 40, kViewHeight - 76 - 66);
    m_pasteText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_importButton = new QPushButton(Strings::text(QStringLiteral("UcCampImportCopyPaste_Import")), view);
    m_importButton->setObjectName(QStringLiteral("PasteContactsImportButton"));
    m_importButton->setGeometry(kViewWidth - 20 - 100, kViewHeight - 50, 100, 30);
    m_importButton->setDefault(true);
    m_quitButton = new QPushButton(Strings::text(QStringLiteral("UcCampImportCopyPaste_Quit")), view);
    m_quitButton->setObjectName(QStringLiteral("PasteContactsQuitButton"));
    // The width of 90 is provisional; setUpAfterLoad() fits the button to its title.
    m_quitButton->setGeometry(m_importButton->x() - 10 - 90, kViewHeight - 50, 90, 30);
    m_largePasteLabel = new QLabel(view);
    m_largePasteLabel->setObjectName(QStringLiteral("PasteContactsLargePaste"));
    m_largePasteLabel->setWordWrap(true);
    m_largePasteLabel->hide();
    m_clearButton = new QPushButton(Strings::text(QStringLiteral("UcCampImportCopyPaste_Clear")), view);
    m_clearButton->setObjectName(QStringLiteral("PasteContactsClearButton"));
    m_clearButton->hide();
    // The signal also comes when the code itself replaces or clears the text, so textDidChange()
    // can run in the middle of holdLargePaste() and clearLargePaste().
    connect(m_pasteText, &QPlainTextEdit::textChanged, this, [this] { textDidChange(); });
    connect(m_pasteText, &PasteTextEdit::largePaste, this, [this](const QString& text) { holdLargePaste(text); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { clearLargePaste(); });
    connect(m_importButton, &QPushButton::clicked, this, [this] { actionImport(); });
    connect(m_quitButton, &QPushButton::clicked, this, [this] { actionQuit(); });
    return view;
}

void CopyPasteContactsPopinController::setUpAfterLoad()
{
    m_infoTextField->setText(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampImportCopyPaste_ImportHelp")), 300).string());
    // Tabs advance to the next multiple of 36 points.
    m_pasteText->setTabStopDistance(kTabStop);
    // configButtons: import starts disabled; quit as wide as its title plus 20 points,
    // ending 10 points left of import.
    m_importButton->setEnabled(false);
    const int quitWidth = QFontMetrics(m_quitButton->font()).horizontalAdvance(m_quitButton->text()) + 20 + 12;
    m_quitButton->setGeometry(m_importButton->x() - 10 - quitWidth, m_quitButton->y(), quitWidth,
                              m_quitButton->height());
}

QPlainTextEdit* CopyPasteContactsPopinController::pasteText() const
{
    return m_pasteText;
}

// A held paste is enough to enable import. Otherwise one character will do, even a space or a line
// break.
void CopyPasteContactsPopinController::textDidChange()
{
    // The document's own count: no copy of the text at every key.
    m_importButton->setEnabled(!m_largePaste.isNull() || !m_pasteText->document()->isEmpty());
}

void CopyPasteContactsPopinController::holdLargePaste(const QString& text)
{
    // Set before setPlainText() below, whose textChanged signal reads it.
    m_largePaste = text;
    // A last line without a line break counts too: "a\nb" and "a\nb\n" both give 2.
    const qsizetype lines = text.count(u'\n') + (text.endsWith(u'\n') ? 0 : 1);
    // Looks for the 1000th line break. If there is one, `end` stops on it and the text before it
    // is shown, without that break; if the text runs out first, `end` is -1 and the whole text is
    // shown.
    qsizetype end = -1;
    for (int shown = 0; shown < kLinesShown; ++shown) {
        end = text.indexOf(u'\n', end + 1);
        if (end < 0)
            break;
    }
    m_pasteText->setPlainText(end < 0 ? text : text.left(end));
    m_pasteText->setReadOnly(true);
    // The smaller number is used for the lines shown, as a paste can be large and yet have few
    // lines: three long lines read as 3 of 3.
    m_largePasteLabel->setText(
        Strings::text(QStringLiteral("UcCampImportCopyPaste_LargePaste"))
            .arg(NumberString::stringWithThousandAndDecimalFormat(double(std::min<qsizetype>(lines, kLinesShown))),
                 NumberString::stringWithThousandAndDecimalFormat(double(lines))));
    // The text area makes room below it for the count, beside Clear.
    m_pasteText->setGeometry(20, 76, kViewWidth - 40, kViewHeight - 76 - 66 - kLargePasteRow);
    // The area is now 200 high, so bottom() is 275: QRect counts the last point inside. For the
    // same reason Clear needs the + 1 to end at 500, flush with the area's right edge.
    const QRect area = m_pasteText->geometry();
    const int clearWidth = QFontMetrics(m_clearButton->font()).horizontalAdvance(m_clearButton->text()) + 32;
    m_clearButton->setGeometry(area.right() - clearWidth + 1, area.bottom() + 6, clearWidth, 24);
    m_largePasteLabel->setGeometry(area.x(), area.bottom() + 4, area.width() - clearWidth - 8, 28);
    m_largePasteLabel->show();
    m_clearButton->show();
    textDidChange();
}

void CopyPasteContactsPopinController::clearLargePaste()
{
    // Must be a null string, since isNull() is what tells a held paste from ordinary text. It
    // comes before clear(), so that the signal sent there already finds no paste.
    m_largePaste = QString();
    m_largePasteLabel->hide();
    m_clearButton->hide();
    m_pasteText->setReadOnly(false);
    m_pasteText->clear();
    m_pasteText->setGeometry(20, 76, kViewWidth - 40, kViewHeight - 76 - 66);
    m_pasteText->setFocus();
    textDidChange();
}

void CopyPasteContactsPopinController::actionImport()
{
    // The method is public and can be called without a click, so the button's state is checked
    // here as well.
    if (!m_importButton->isEnabled())
        return;
    // With a large paste the area holds only the first lines, so the text comes from the held
    // copy. Text and callback are taken into locals before close(), as the popin may be released
    // by it.
    const QString text = m_largePaste.isNull() ? m_pasteText->toPlainText() : m_largePaste;
    const auto didOk = m_request.didOk;
    close();
    if (didOk)
        didOk(text);
}

void CopyPasteContactsPopinController::actionQuit()
{
    // Taken before close() for the same reason as in actionImport().
    const auto didCancel = m_request.didCancel;
    close();
    if (didCancel)
        didCancel();
}

// Answers like Quit, but does not call close() itself.
void CopyPasteContactsPopinController::didClose()
{
    if (m_request.didCancel)
        m_request.didCancel();
}
