#include "CopyPasteContactsPopinController.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/Navigator.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kViewWidth = 520;
constexpr int kViewHeight = 380;
constexpr int kTabStop = 36;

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
    m_pasteText = new QPlainTextEdit(view);
    m_pasteText->setObjectName(QStringLiteral("PasteContactsText"));
    m_pasteText->setGeometry(20, 76, kViewWidth - 40, kViewHeight - 76 - 66);
    m_pasteText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_importButton = new QPushButton(Strings::text(QStringLiteral("UcCampImportCopyPaste_Import")), view);
    m_importButton->setObjectName(QStringLiteral("PasteContactsImportButton"));
    m_importButton->setGeometry(kViewWidth - 20 - 100, kViewHeight - 50, 100, 30);
    m_importButton->setDefault(true);
    m_quitButton = new QPushButton(Strings::text(QStringLiteral("UcCampImportCopyPaste_Quit")), view);
    m_quitButton->setObjectName(QStringLiteral("PasteContactsQuitButton"));
    m_quitButton->setGeometry(m_importButton->x() - 10 - 90, kViewHeight - 50, 90, 30);
    connect(m_pasteText, &QPlainTextEdit::textChanged, this, [this] { textDidChange(); });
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

void CopyPasteContactsPopinController::textDidChange()
{
    m_importButton->setEnabled(!m_pasteText->toPlainText().isEmpty());
}

void CopyPasteContactsPopinController::actionImport()
{
    if (!m_importButton->isEnabled())
        return;
    const QString text = m_pasteText->toPlainText();
    const auto didOk = m_request.didOk;
    close();
    if (didOk)
        didOk(text);
}

void CopyPasteContactsPopinController::actionQuit()
{
    const auto didCancel = m_request.didCancel;
    close();
    if (didCancel)
        didCancel();
}

void CopyPasteContactsPopinController::didClose()
{
    if (m_request.didCancel)
        m_request.didCancel();
}
