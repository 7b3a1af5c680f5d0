/*
 * Shows the mapping grid in a popin and turns its rows into the answer for the request's
 * callbacks. loadView fills the grid from the request and sizes the view to the number of rows;
 * adding or deleting a row changes that height step by step through resizeView. ActionOk reads the
 * rows back column by column and calls didOk, while actionCancel and didClose call didCancel. The
 * grid reaches this controller as its delegate.
 */
#include "MappingColumnFieldsPopinController.h"

#include "MappingColumnFieldGridTableView.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "ui/screen/Navigator.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>

namespace {

// The view without rows: the grid's header, the add button and the OK and Cancel buttons.
constexpr int kViewWidth = 560;
// The sum of the fixed parts: 10 above the grid, 28 for its header, 16 below it, 30 for the
// buttons and 20 under them.
constexpr int kBaseHeight = 104;
constexpr int kTableTop = 10;
constexpr int kHeaderHeight = 28;

} // namespace

MappingColumnFieldsPopinController::MappingColumnFieldsPopinController(ImportMappingRequest request)
    : PopinContentController(Strings::text(QStringLiteral("UcCampImportMapping_Title")))
    , m_request(std::move(request))
{
}

MappingColumnFieldsPopinController::~MappingColumnFieldsPopinController() = default;

std::shared_ptr<MappingColumnFieldsPopinController> MappingColumnFieldsPopinController::open(
    Navigator& navigator, const ImportMappingRequest& request)
{
    auto popin = create<MappingColumnFieldsPopinController>(request);
    navigator.showPopin(popin);
    return popin;
}

QWidget* MappingColumnFieldsPopinController::loadView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("MappingColumnFieldsPopin"));
    m_view->setAutoFillBackground(true);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_view->setPalette(palette);
    // The base height must be set before resizeView runs, since that adds its delta to the current
    // height.
    m_view->resize(kViewWidth, kBaseHeight);
    m_tableView = new MappingColumnFieldGridTableView(m_view);
    m_tableView->setObjectName(QStringLiteral("MappingColumnFieldGrid"));
    m_tableView->setDelegateColumnManager(this);
    // The columns go in first: initEntities matches the fields against them.
    m_tableView->setImportedColumns(m_request.columns);
    m_tableView->initEntities(m_request.fields);
    m_tableView->horizontalHeader()->setFixedHeight(kHeaderHeight);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_addColumnButton = new QPushButton(Strings::text(QStringLiteral("UcCampImportMapping_AddColumn")), m_view);
    m_okButton = new QPushButton(Strings::text(QStringLiteral("UcCampImportMapping_Ok")), m_view);
    m_cancelButton = new QPushButton(Strings::text(QStringLiteral("UcCampImportMapping_Cancel")), m_view);
    m_addColumnButton->setObjectName(QStringLiteral("MappingAddColumnButton"));
    m_okButton->setObjectName(QStringLiteral("MappingOkButton"));
    m_cancelButton->setObjectName(QStringLiteral("MappingCancelButton"));
    m_okButton->setDefault(true);
    connect(m_addColumnButton, &QPushButton::clicked, this, [this] { actionAddColumn(); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { ActionOk(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { actionCancel(); });
    // Five rows add 140 to the base of 104, giving 244. Twenty rows count as twelve and give 440;
    // the grid scrolls for the others.
    resizeView(kRowHeight * std::min<int>(int(m_tableView->rows().size()), kMaxShownRows));
    m_tableView->customizeHeaders();
    return m_view;
}

void MappingColumnFieldsPopinController::setUpAfterLoad()
{
    // Cancel as wide as its title plus 20 points, ending 10 points left of OK.
    const int cancelWidth = QFontMetrics(m_cancelButton->font()).horizontalAdvance(m_cancelButton->text()) + 20 + 12;
    m_cancelButton->setGeometry(m_okButton->x() - 10 - cancelWidth, m_okButton->y(), cancelWidth, m_okButton->height());
}

// Changes the height by delta, negative to shrink, and lays everything out again from the bottom
// edge. The grid takes what is left: at a height of 244 the buttons start at 194 and the grid is
// 168 high, its header plus five rows of 28.
void MappingColumnFieldsPopinController::resizeView(int delta)
{
    m_view->resize(kViewWidth, m_view->height() + delta);
    const int bottom = m_view->height() - 20 - 30;
    m_tableView->setGeometry(20, kTableTop, kViewWidth - 40, bottom - 16 - kTableTop);
    m_addColumnButton->setGeometry(20, bottom, 160, 30);
    m_okButton->setGeometry(kViewWidth - 20 - 90, bottom, 90, 30);
    if (m_cancelButton->width() > 0)
        m_cancelButton->move(m_okButton->x() - 10 - m_cancelButton->width(), bottom);
    updateAndCenterContainerView();
}

void MappingColumnFieldsPopinController::actionAddColumn()
{
    // A name still being edited is saved first, so that the new field's name is chosen against the
    // current names.
    m_tableView->saveCurrentTextField();
    QStringList names;
    for (const auto& row : m_tableView->rows())
        names.append(row->name);
    // The defaults of the entity hold for the new row: no column chosen (-1), and it may be
    // deleted.
    auto row = std::make_shared<MappingColumnFieldsEntity>();
    row->columnField.id = row->guid = UUIDShort::UUIDShortString();
    row->columnField.index = m_tableView->rows().size() + 1;
    row->columnField.isNew = true;
    row->name = row->columnField.caption =
        ColumnManagerNames::firstFreeName(Strings::text(QStringLiteral("UcCampImportMapping_NewColumn")), names);
    m_tableView->rows().append(row);
    // The row is already counted here: the twelfth still makes the popin grow, the thirteenth does
    // not.
    if (m_tableView->rows().size() <= kMaxShownRows)
        resizeView(kRowHeight);
    m_tableView->updateEntities();
    m_tableView->scrollToBottom();
}

void MappingColumnFieldsPopinController::deleteItem()
{
    // Expects the row to be gone already. Going from 13 rows to 12 keeps the height, since the
    // grid was scrolling; going from 12 to 11 takes one row off. This mirrors the test in
    // actionAddColumn.
    if (m_tableView->rows().size() < kMaxShownRows)
        resizeView(-kRowHeight);
    // Also frees the deleted row's column for the other menus.
    m_tableView->updateEntities();
}

void MappingColumnFieldsPopinController::ActionOk()
{
    // A name still being edited must reach its row before fieldOf reads the names.
    m_tableView->saveCurrentTextField();
    const int rowCount = int(m_tableView->rows().size());
    QList<std::optional<MappingField>> answer;
    QList<int> placed;
    const auto fieldOf = [&](int row) {
        // Works on a copy, so the grid's rows stay as they are. Only the caption is replaced; the
        // id, index and isNew mark go back unchanged.
        MappingField field = m_tableView->entity(row)->columnField;
        if (row > 0)
            field.caption = m_tableView->entity(row)->name; // as renamed
        return field;
    };
    // The place in the answer is the column's number. With columns 0 and 1, and only row 2 set to
    // column 1, the answer starts with an empty entry followed by the field of row 2.
    for (int column = 0; column < m_tableView->importedColumns().size(); ++column) {
        std::optional<MappingField> chosen;
        for (int row = 0; row < rowCount; ++row) {
            if (m_tableView->entity(row)->selection == column) {
                chosen = fieldOf(row);
                placed.append(row);
                // The menus keep a column from being chosen twice; if two rows had it anyway, the
                // upper one would win.
                break;
            }
        }
        answer.append(chosen);
    }
    if (answer.size() != rowCount) {
        for (int row = 0; row < rowCount; ++row) {
            if (!placed.contains(row))
                answer.append(fieldOf(row));
        }
    }
    // Copied before close(), which may release the popin and the request with it; from here on
    // only local values are used.
    const auto didOk = m_request.didOk;
    close();
    if (didOk)
        didOk(answer);
}

void MappingColumnFieldsPopinController::actionCancel()
{
    // Copied for the same reason as didOk in ActionOk.
    const auto didCancel = m_request.didCancel;
    close();
    if (didCancel)
        didCancel();
}

void MappingColumnFieldsPopinController::didClose()
{
    // Either callback may be left unset in the request, hence the test before each call.
    if (m_request.didCancel)
        m_request.didCancel();
}
