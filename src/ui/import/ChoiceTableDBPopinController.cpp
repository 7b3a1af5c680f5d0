/*
 * Lets the user pick one table name from a combo box and passes it to the callback in the request.
 * open() creates the popin and shows it; loadView() builds the widgets, and setUpAfterLoad() needs
 * them in place to size Cancel, fill the menu and choose the first selection. Both buttons close
 * the popin, but only Import then calls didChoose.
 */
#include "ChoiceTableDBPopinController.h"

#include "core/Strings.h"
#include "ui/screen/Navigator.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QPalette>
#include <QPushButton>

namespace {

constexpr int kViewWidth = 430;
constexpr int kViewHeight = 130;

} // namespace

ChoiceTableDBPopinController::ChoiceTableDBPopinController(ChoiceTableDBPopinRequest request)
    : PopinContentController(Strings::text(QStringLiteral("UcCampImportTableSelection_Title")))
    , m_request(std::move(request))
{
}

ChoiceTableDBPopinController::~ChoiceTableDBPopinController() = default;

std::shared_ptr<ChoiceTableDBPopinController> ChoiceTableDBPopinController::open(
    Navigator& navigator, const ChoiceTableDBPopinRequest& request)
{
    auto popin = create<ChoiceTableDBPopinController>(request);
    navigator.showPopin(popin);
    return popin;
}

QWidget* ChoiceTableDBPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ChoiceTableDBPopin"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(kViewWidth, kViewHeight);
    m_tableMenu = new QComboBox(view);
    m_tableMenu->setObjectName(QStringLiteral("ChoiceTableDBMenu"));
    m_tableMenu->setGeometry(20, 20, 390, 30);
    m_importButton = new QPushButton(Strings::text(QStringLiteral("UcCampImportTableSelection_Import")), view);
    m_importButton->setObjectName(QStringLiteral("ChoiceTableDBImportButton"));
    m_importButton->setGeometry(kViewWidth - 20 - 100, kViewHeight - 50, 100, 30);
    m_importButton->setDefault(true);
    // Cancel gets no geometry here: its width depends on the title, so setUpAfterLoad() places it
    // against the import button.
    m_cancelButton = new QPushButton(Strings::text(QStringLiteral("UcCampImportTableSelection_Cancel")), view);
    m_cancelButton->setObjectName(QStringLiteral("ChoiceTableDBCancelButton"));
    connect(m_importButton, &QPushButton::clicked, this, [this] { actionImport(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { actionCancel(); });
    return view;
}

void ChoiceTableDBPopinController::setUpAfterLoad()
{
    // Cancel as wide as its title plus 20 points, ending 10 points left of import.
    const int cancelWidth = QFontMetrics(m_cancelButton->font()).horizontalAdvance(m_cancelButton->text()) + 20 + 12;
    m_cancelButton->setGeometry(m_importButton->x() - 10 - cancelWidth, m_importButton->y(), cancelWidth, 30);
    m_tableMenu->addItems(m_request.choices);
    int selected = 0;
    if (!m_request.serverDB.isEmpty()) {
        for (qsizetype i = 0; i < m_request.choices.size(); ++i) {
            // Only the listed name is lowered, so serverDB has to arrive in lower case: "contacts"
            // finds "Contacts". The first match wins when names differ only in case.
            if (m_request.choices.at(i).toLower() == m_request.serverDB) {
                selected = int(i);
                break;
            }
        }
    }
    // With no choices the menu is empty and its index stays -1, which actionImport() checks for.
    m_tableMenu->setCurrentIndex(selected);
}

void ChoiceTableDBPopinController::actionImport()
{
    if (m_tableMenu->currentIndex() < 0)
        return;
    // The menu was filled from choices in the same order, so its index also points into that list.
    const QString table = m_request.choices.value(m_tableMenu->currentIndex());
    // Copied before close(), so that the call below does not depend on the popin's members.
    const auto didChoose = m_request.didChoose;
    close();
    if (didChoose)
        didChoose(table);
}

void ChoiceTableDBPopinController::actionCancel()
{
    close();
}
