/*
 * Builds the cells of the blacklists table from the model's row views and turns clicks on them
 * into model calls or popins. Control runs in a loop: a button calls a row action, the action asks
 * the model, often through a popin first, and the model's rowsChanged signal rebuilds the cells.
 * Cells capture the row number they were built for, so they hold good only until the next rebuild;
 * the rename and delete popins carry the row's ID instead and look the row up again when answered.
 * Renames and deletions end in a later callback, which holds the table by QPointer because it may
 * be gone by then.
 */
#include "BlacklistsTableViewController.h"

#include "BlacklistsTableModel.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "ui/kit/SpinnerView.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ApiAccessPopinController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/EditNamePopinController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

// The rename popin answers here: the row's new name.
class BlacklistRenameAnswer : public EditNamePopinDelegate
{
public:
    explicit BlacklistRenameAnswer(BlacklistsTableViewController* table)
        : m_table(table)
    {
    }
    // Finds the row by the ID kept in the popin, since a sort or a load may have moved it while
    // the popin was open.
    void choseYes(EditNamePopinController* popin) override
    {
        if (!m_table || !popin)
            return;
        const int row = m_table->model()->rowOfID(popin->object().toString());
        // The save ends after this method has returned, perhaps after the table is destroyed, so
        // the callback holds its own guarded pointer and not this object.
        const QPointer<BlacklistsTableViewController> table = m_table;
        const bool asked = m_table->model()->rename(row, popin->trimmedValue(), [table](bool saved) {
            if (table && !saved)
                table->tellStorageFailure(QStringLiteral("UcBlacklists_RenameFailed"));
        });
        // Once rename has answered false, isChanging can only mean an earlier change still on its
        // way, so this is the case told as busy.
        if (!asked && m_table->model()->isChanging())
            m_table->tellError(QStringLiteral("UcBlacklists_ChangeBusy"));
        // Closes without waiting for the save; a save that fails later is told in a popin of its
        // own.
        popin->close();
    }
    // Nothing to take back: the row keeps its name until choseYes asks the model.
    void choseNo(EditNamePopinController*) override {}

private:
    // Not owned; it turns null by itself when the table is destroyed, which the check in choseYes
    // relies on.
    QPointer<BlacklistsTableViewController> m_table;
};

namespace {

const QString CellStyle = QStringLiteral("background: transparent; color: rgb(70,70,70);");
const QString ActionStyle = QStringLiteral("QToolButton { border: none; color: rgb(110,110,110); font-size: 15px; }"
                                           "QToolButton:hover { color: rgb(241,132,52); }"
                                           "QToolButton:disabled { color: rgb(205,205,205); }");

// A list icon drawn in the row's colour: a stack of lines, crossed for the bounce list.
QPixmap listIcon(bool bounce, int side)
{
    QPixmap pixmap(side, side);
    // A new pixmap has undefined contents until it is filled; the transparent fill lets the cell's
    // background show around the disc.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bounce ? QColor(214, 120, 40) : QColor(60, 60, 60));
    // Leaves one pixel free on each side, so the smoothed edge of the disc is not cut off: at side
    // 35 it spans 1 to 34.
    painter.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    painter.setPen(QPen(Qt::white, 2));
    const double m = side / 2.0;
    // An arrow to the right. At side 35 the middle m is 17.5: the shaft runs from x 10.5 to 24.5
    // at that height, and the head strokes start at (19.25, 12.25) and (19.25, 22.75) and meet at
    // the shaft's right end.
    if (bounce) {
        painter.drawLine(QPointF(side * 0.3, m), QPointF(side * 0.7, m));
        painter.drawLine(QPointF(side * 0.55, side * 0.35), QPointF(side * 0.7, m));
        painter.drawLine(QPointF(side * 0.55, side * 0.65), QPointF(side * 0.7, m));
    } else {
        // A diagonal cross for a blacklist: at side 35 both strokes run between 10.5 and 24.5.
        painter.drawLine(QPointF(side * 0.3, side * 0.3), QPointF(side * 0.7, side * 0.7));
        painter.drawLine(QPointF(side * 0.7, side * 0.3), QPointF(side * 0.3, side * 0.7));
    }
    return pixmap;
}

// Makes one button of an action cell. The parent owns it; the caller still has to connect it and
// set whether it is enabled and shown.
QToolButton* actionButton(const QString& name, const QString& glyph, const QString& tooltipKey, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(glyph);
    button->setToolTip(Strings::text(tooltipKey));
    button->setStyleSheet(ActionStyle);
    // Texts of more than two characters get the wider button: "Aa" has two and gets 25 pixels,
    // "API" has three and gets 32.
    button->setFixedSize(glyph.size() > 2 ? 32 : 25, 25);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The model and the navigator are kept as plain pointers and not owned. The model is used
// unchecked, so it must not be null and must outlive the table's use; a null navigator only means
// that no popin is shown. No rows are built here: the table stays empty until rowsChanged comes or
// reloadRows is called.
BlacklistsTableViewController::BlacklistsTableViewController(BlacklistsTableModel* model, Navigator* navigator,
                                                             QWidget* parent)
    : QTableWidget(parent)
    , m_model(model)
    , m_navigator(navigator)
    , m_renameAnswer(std::make_shared<BlacklistRenameAnswer>(this))
{
    setObjectName(QStringLiteral("blacklistsTable"));
    setColumnCount(4);
    setHorizontalHeaderLabels({Strings::text(QStringLiteral("UcBlacklists_Name")),
                               Strings::text(QStringLiteral("UcBlacklists_Emails")),
                               Strings::text(QStringLiteral("UcBlacklists_LatestModificationDate")),
                               Strings::text(QStringLiteral("DynGridActions_Default"))});
    verticalHeader()->hide();
    // Leaves 10 pixels in height beyond the 35-pixel icon that nameCell sets.
    verticalHeader()->setDefaultSectionSize(45);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(28);
    // The name column takes the width the others leave; those start at 150 + 200 + 130 = 480
    // pixels.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(100);
    setColumnWidth(1, 150);
    setColumnWidth(2, 200);
    setColumnWidth(3, 130);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: rgb(245,245,245); color: rgb(90,90,90); border: none;"
        " border-right: 1px solid rgb(225,225,225); border-bottom: 1px solid rgb(225,225,225); padding-left: 10px; }"));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setAlternatingRowColors(true);
    setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid rgb(225,225,225); gridline-color: rgb(225,225,225);"
                                 " alternate-background-color: rgb(250,250,250); background: white; }"));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Leaving here also keeps the last sort column and direction, so a click on this header
        // does not turn the next sort round.
        if (column == BlacklistsTableModel::ActionColumn)
            return;
        // The same column again turns the direction round, another column starts ascending: clicks
        // on 1, 1, 0 give ascending, descending, ascending. The comparison needs the previous
        // column, so m_sortColumn is set only afterwards.
        m_sortAscending = m_sortColumn == column ? !m_sortAscending : true;
        m_sortColumn = column;
        m_model->orderColumn(column, m_sortAscending);
    });
    connect(m_model, &BlacklistsTableModel::rowsChanged, this, [this] { reloadRows(); });
}

// The table owns the widgets given to setCellWidget and deletes the ones they replace, so a
// pointer to a cell must not be kept across this call. The row count is set first, because a cell
// widget needs an existing row.
void BlacklistsTableViewController::reloadRows()
{
    setRowCount(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        setCellWidget(row, 0, nameCell(row));
        setCellWidget(row, 1, countCell(row));
        setCellWidget(row, 2, dateCell(row));
        setCellWidget(row, 3, actionCell(row));
    }
}

QWidget* BlacklistsTableViewController::nameCell(int row)
{
    const BlacklistsRowView view = m_model->rowView(row);
    auto* cell = new QPushButton;
    cell->setObjectName(QStringLiteral("blacklistName%1").arg(row));
    cell->setFlat(true);
    cell->setCursor(Qt::PointingHandCursor);
    cell->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding-left: 8px;"
                                       " color: rgb(50,50,50); font-size: 13px; background: transparent; }"
                                       "QPushButton:hover { color: rgb(241,132,52); }"
                                       "QPushButton:disabled { color: rgb(50,50,50); }"));
    cell->setText(QStringLiteral("  ") + view.name);
    // A locked row's button takes no clicks, but showEditBlacklist checks again, as the lock may
    // have changed since the cell was built and the method can be called from outside.
    cell->setEnabled(!view.locked);
    if (view.locked) {
        auto* layout = new QHBoxLayout(cell);
        layout->setContentsMargins(10, 0, 0, 0);
        auto* spinner = new SpinnerView(cell);
        spinner->setObjectName(QStringLiteral("blacklistBusy%1").arg(row));
        spinner->setFixedSize(16, 16);
        spinner->startAnimation();
        layout->addWidget(spinner);
        layout->addStretch(1);
        // Eight spaces instead of two push the name clear of the spinner, which lies on the button
        // from x 10 to 26.
        cell->setText(QStringLiteral("        ") + view.name);
    } else {
        // Drawn in its colours, also while the row opens nothing.
        QIcon icon;
        const QPixmap pixmap = listIcon(view.bounceList, 35);
        icon.addPixmap(pixmap, QIcon::Normal);
        // Without a pixmap for the disabled mode Qt derives a greyed one from the normal pixmap.
        icon.addPixmap(pixmap, QIcon::Disabled);
        cell->setIcon(icon);
        cell->setIconSize(QSize(35, 35));
    }
    // The row number is fixed when the cell is built, so it stays right only if reloadRows runs
    // after each change in the rows or their order.
    connect(cell, &QPushButton::clicked, this, [this, row] { showEditBlacklist(row); });
    return cell;
}

// A second way to open the row, with the same click and the same lock as the name cell.
QWidget* BlacklistsTableViewController::countCell(int row)
{
    const BlacklistsRowView view = m_model->rowView(row);
    auto* cell = new QPushButton(QStringLiteral("  ") + view.countText);
    cell->setObjectName(QStringLiteral("blacklistCount%1").arg(row));
    cell->setFlat(true);
    cell->setCursor(Qt::PointingHandCursor);
    cell->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding-left: 15px;"
                                       " color: rgb(70,70,70); background: transparent; }"
                                       "QPushButton:hover { color: rgb(241,132,52); }"
                                       "QPushButton:disabled { color: rgb(70,70,70); }"));
    cell->setEnabled(!view.locked);
    connect(cell, &QPushButton::clicked, this, [this, row] { showEditBlacklist(row); });
    return cell;
}

// A plain label: unlike the name and the count, the date opens nothing when clicked.
QWidget* BlacklistsTableViewController::dateCell(int row)
{
    const BlacklistsRowView view = m_model->rowView(row);
    auto* cell = new QLabel(view.dateText);
    cell->setStyleSheet(CellStyle + QStringLiteral("padding-left: 10px;"));
    return cell;
}

QWidget* BlacklistsTableViewController::actionCell(int row)
{
    const BlacklistsRowView view = m_model->rowView(row);
    QV_LOG_VERBOSE("Entity ID : %1", m_model->row(row).getID());
    auto* cell = new QWidget;
    cell->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(0);
    // The stretch comes before the buttons and so pushes them to the right edge of the cell.
    layout->addStretch(1);
    auto* edit = actionButton(QStringLiteral("blacklistEdit%1").arg(row), QStringLiteral("✎"),
                              QStringLiteral("UcBlacklists_Edit"), cell);
    auto* rename = actionButton(QStringLiteral("blacklistRename%1").arg(row), QStringLiteral("Aa"),
                                QStringLiteral("UcBlacklists_Rename"), cell);
    auto* api = actionButton(QStringLiteral("blacklistApi%1").arg(row), QStringLiteral("API"),
                             QStringLiteral("UcBlacklists_AccessBlacklist"), cell);
    auto* remove = actionButton(QStringLiteral("blacklistDelete%1").arg(row), QStringLiteral("✕"),
                                QStringLiteral("UcBlacklists_Remove"), cell);
    edit->setEnabled(view.editEnabled);
    // The bounce list has no edit button; it is opened by its name or its count.
    edit->setVisible(!view.bounceList);
    // Rename and delete are disabled rather than hidden when not offered, so they keep their place
    // in the row.
    rename->setEnabled(view.renameEnabled);
    api->setEnabled(view.apiEnabled);
    api->setVisible(view.apiShown);
    remove->setEnabled(view.deleteEnabled);
    connect(edit, &QToolButton::clicked, this, [this, row] { showEditBlacklist(row); });
    connect(rename, &QToolButton::clicked, this, [this, row] { propertiesBlacklist(row); });
    connect(api, &QToolButton::clicked, this, [this, row] { apiBlacklist(row); });
    connect(remove, &QToolButton::clicked, this, [this, row] { deleteBlacklist(row); });
    // This order is the order on screen. With all four shown the buttons take 25 + 25 + 32 + 25 =
    // 107 pixels, 117 with the right margin, which fits the column's 130; a wider button has to be
    // weighed against that.
    for (QToolButton* button : {edit, rename, api, remove})
        layout->addWidget(button);
    return cell;
}

// The one way out for this table's popins. Without a navigator nothing is shown, and the popin
// ends with its last shared pointer.
void BlacklistsTableViewController::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    if (m_navigator)
        m_navigator->showPopin(popin);
}

// Reached from the name, the count and the edit button, and callable from outside, so it checks
// the range and the lock itself and does not count on disabled buttons.
void BlacklistsTableViewController::showEditBlacklist(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (!m_model->canOpen(row)) {
        // A list being saved is not opened: say so.
        QV_LOG_INFO("The blacklist %1 is being saved and is not opened", m_model->row(row).getID());
        auto popin = std::make_shared<ChoicePopinController>(
            Strings::text(QStringLiteral("UcBlacklists_BusyTitle")),
            Strings::text(QStringLiteral("UcBlacklists_BusyMessage")).arg(m_model->row(row).displayName()),
            Strings::text(QStringLiteral("UcGeneral_OK")), QString(), 0, ChoicePopinController::Delegate(), QVariant(),
            false, [](ChoicePopinController* shown) {
                if (shown)
                    shown->close();
            });
        popin->setObjectName(QStringLiteral("blacklistBusyPopin"));
        showPopin(popin);
        return;
    }
    // The delegate is not owned: whoever set it must keep it alive or set it back to null. It gets
    // a row number, not an ID, so it has to use it before the rows change.
    if (m_delegate)
        m_delegate->goToBlackListViewController(row);
}

// Opens the rename popin. One BlacklistRenameAnswer serves all rename popins of this table and
// remembers no row, so the popin itself has to carry the ID.
void BlacklistsTableViewController::propertiesBlacklist(int row)
{
    if (!m_model->rowView(row).renameEnabled)
        return;
    auto popin = std::make_shared<EditNamePopinController>(
        Strings::text(QStringLiteral("UcBlacklistRename_Title")),
        Strings::text(QStringLiteral("UcBlacklistCreateBlacklist_LblName")),
        Strings::text(QStringLiteral("UcBlacklistCreateBlacklist_BtnOk")),
        Strings::text(QStringLiteral("UcBlacklistCreateBlacklist_BtnCancel")), m_model->row(row).displayName(), 0,
        EditNamePopinController::Delegate(m_renameAnswer), false);
    popin->setObject(m_model->row(row).getID());
    // These are the names taken at the moment the popin opens; the model's rename has the last
    // word when the answer comes.
    popin->setForbiddenNames(m_model->forbiddenNames(row));
    popin->setObjectName(QStringLiteral("blacklistRenamePopin"));
    showPopin(popin);
}

void BlacklistsTableViewController::apiBlacklist(int row)
{
    const QStringList links = m_model->registrationLinks(row);
    // The links are read by position, insertion at 0 and deletion at 1, so a list of another
    // length, such as an empty one, opens nothing.
    if (links.size() != 2)
        return;
    const QList<ApiAccess> contents{
        {Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_InsertMessage")), links.at(0),
         Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_InsertMessageDetails"))},
        {Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_DeleteMessage")), links.at(1),
         Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_DeleteMessageDetails"))},
    };
    auto popin = std::make_shared<ApiAccessPopinController>(
        Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_Title")), contents,
        Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_WarningDetailsLink")));
    showPopin(popin);
}

// The text is shown as it is stored; one with a "%1" for the cause belongs to tellStorageFailure.
void BlacklistsTableViewController::tellError(const QString& key)
{
    showPopin(std::make_shared<ChoicePopinController>(Strings::text(QStringLiteral("UcCampManage_ErrorTitle")),
                                                      Strings::text(key), Strings::text(QStringLiteral("UcGeneral_OK")),
                                                      QString(), -1, ChoicePopinController::Delegate(), QVariant(),
                                                      false));
}

void BlacklistsTableViewController::tellStorageFailure(const QString& key)
{
    // A look at the folder and the disk, no statement: the folder read-only, the disk
    // full, or neither.
    const QString folder = m_model->blacklistsFolder();
    showPopin(std::make_shared<ChoicePopinController>(Strings::text(QStringLiteral("UcCampManage_ErrorTitle")),
                                                      StorageFailure::failureText(key, {}, folder),
                                                      Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1,
                                                      ChoicePopinController::Delegate(), QVariant(), false));
}

void BlacklistsTableViewController::deleteBlacklist(int row)
{
    if (!m_model->rowView(row).deleteEnabled)
        return;
    // Taken now, because the row number may stand for another list by the time the user answers.
    const QString id = m_model->row(row).getID();
    const QPointer<BlacklistsTableViewController> self(this);
    auto popin = std::make_shared<ChoicePopinController>(
        Strings::text(QStringLiteral("UcListMain_RemoveListTitle")),
        Strings::text(QStringLiteral("UcListMain_RemoveListMessage")).arg(m_model->row(row).displayName()),
        Strings::text(QStringLiteral("UcListMain_RemoveListOkButton")),
        Strings::text(QStringLiteral("UcListMain_RemoveListCancelButton")), 0, ChoicePopinController::Delegate(),
        QVariant(id), false,
        [self, id](ChoicePopinController* shown) {
            // Closed before the table is checked, so the popin goes away even if the table is
            // already gone.
            if (shown)
                shown->close();
            if (!self)
                return;
            // A deletion can fail in two ways: refused at once, which gives false, or accepted and
            // reported later to this callback. Both have to be handled for the user to hear of
            // each failure.
            const bool asked = self->m_model->remove(self->m_model->rowOfID(id), [self](bool removed) {
                if (self && !removed)
                    self->tellStorageFailure(QStringLiteral("UcBlacklists_RemoveFailed"));
            });
            // The refusal at once: told as busy while another change is on its way, otherwise with
            // the same text as a deletion that failed later.
            if (!asked && self->m_model->isChanging())
                self->tellError(QStringLiteral("UcBlacklists_ChangeBusy"));
            else if (!asked)
                self->tellStorageFailure(QStringLiteral("UcBlacklists_RemoveFailed"));
        },
        [](ChoicePopinController* shown) {
            // Cancelling only closes the popin; the model has not been asked for anything yet.
            if (shown)
                shown->close();
        });
    popin->setObjectName(QStringLiteral("blacklistDeletePopin"));
    showPopin(popin);
}
