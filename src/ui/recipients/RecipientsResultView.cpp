/*
 * Shows a campaign's included and excluded recipients in two grids, one at a time, with the
 * buttons, menus and search field that act on them. An action reads a grid's selection, hands the
 * rows to the functions of recipientsmoves and, when something changed, goes through afterChange,
 * which reads both lists again from the campaign and calls the change handler. The campaign is
 * held weakly, so a method that needs it locks it first. Large moves, typed searches and
 * column-order writes run on a worker, and their results return to the GUI thread, where m_alive
 * is checked before the view is touched. Flags such as m_moving and m_searchRunning keep two jobs
 * of one kind from overlapping.
 */
#include "RecipientsResultView.h"

#include "RecipientCells.h"
#include "RecipientsAddressCorrection.h"
#include "RecipientsAnalysis.h"
#include "RecipientsFind.h"
#include "RecipientsMoves.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/Dispatch.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "ui/kit/LockScreenView.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/kit/OverflowRow.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QAction>
#include <QButtonGroup>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>

#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include <algorithm>

namespace {

// Picks one of three texts by suffix: a count of 0 takes key + "_empty", 1 takes the bare key, and
// 2 or more takes key + "_plural". The last two get the number through their %1 placeholder.
QString countText(const QString& key, qsizetype count)
{
    // The "_empty" texts hold no number.
    if (count == 0)
        return Strings::text(key + QStringLiteral("_empty"));
    // Grouped by thousands in the interface's way, as the lists show their counts.
    return Strings::text(key + (count == 1 ? QString() : QStringLiteral("_plural")))
        .arg(NumberString::stringWithThousandAndDecimalFormat(double(count)));
}

// The selected rows, read from the selection's ranges (never one index per cell).
RecipientRowModel::Rows selectedRows(QTableView* grid, RecipientRowModel* model)
{
    RecipientRowModel::Rows rows;
    // A range covers top to bottom inclusive. A row for which the model gives no recipient is left
    // out, so the result can be shorter than the selection.
    for (const QItemSelectionRange& range : grid->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (auto recipient = model->recipientAt(row))
                rows.append(recipient);
    return rows;
}

// Gives the complement of selectedRows. With nothing selected it returns the whole grid, so the
// "except selection" actions then apply to every row.
RecipientRowModel::Rows unselectedRows(QTableView* grid, RecipientRowModel* model)
{
    // One flag per row keeps this to a pass over the ranges and a pass over the rows. Testing each
    // row against the selection would cost far more on a long list.
    QList<bool> selected(model->rowCount(), false);
    for (const QItemSelectionRange& range : grid->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            selected[row] = true;
    RecipientRowModel::Rows rows;
    for (int row = 0; row < model->rowCount(); ++row)
        if (!selected.at(row))
            rows.append(model->recipientAt(row));
    return rows;
}

// Adds up range heights without building a row list, which keeps it cheap enough to run on each
// selection change. Ranges 2 to 4 and 7 to 7 give 3 + 1 = 4.
qsizetype selectedCount(QTableView* grid)
{
    qsizetype count = 0;
    for (const QItemSelectionRange& range : grid->selectionModel()->selection())
        count += range.height();
    return count;
}

} // namespace

// Builds the controls, then the grids and their menus, then the connections. The final
// showExcluded(false) has to come last: it sets texts and visibility on nearly everything created
// before it.
RecipientsResultView::RecipientsResultView(std::shared_ptr<CampaignManager> campaign, QWidget* parent)
    : QWidget(parent)
    , m_campaign(campaign)
    , m_included(new RecipientRowModel(false, this))
    , m_excluded(new RecipientRowModel(true, this))
    , m_correction(
          new RecipientsAddressCorrection([this](const RecipientRowModel::Rows& rows) { move(rows, false); }, this))
    , m_showPopin(&PopinContentSupport::display)
    , m_analysis(new RecipientsAnalysis(campaign, this))
{
    setObjectName(QStringLiteral("recipientsResultView"));
    // The correction watches both models, the flag telling it which one holds the excluded rows.
    // The rows it hands back through the callback given above are moved to the included side.
    m_correction->watch(m_included, false);
    m_correction->watch(m_excluded, true);
    auto* layout = new QVBoxLayout(this);
    // Three rows of controls, each keeping its controls' whole texts: what the grid shows
    // and what acts on its selection; adding and importing; the tools and the search.
    m_selectionRow = new OverflowRow(this);
    m_selectionRow->setObjectName(QStringLiteral("recipientsSelectionRow"));
    m_addRow = new OverflowRow(this);
    m_addRow->setObjectName(QStringLiteral("recipientsAddRow"));
    m_toolsRow = new OverflowRow(this);
    m_toolsRow->setObjectName(QStringLiteral("recipientsToolsRow"));
    m_includedButton = new QPushButton(this);
    m_includedButton->setObjectName(QStringLiteral("recipientsIncludedButton"));
    m_excludedButton = new QPushButton(this);
    m_excludedButton->setObjectName(QStringLiteral("recipientsExcludedButton"));
    // A button group is exclusive by default, so checking one of the two buttons unchecks the
    // other and one of them stays checked.
    auto* group = new QButtonGroup(this);
    for (QPushButton* button : {m_includedButton, m_excludedButton}) {
        button->setCheckable(true);
        group->addButton(button);
        m_selectionRow->add(button);
    }
    m_includedButton->setChecked(true);

    m_selectionButton = new QPushButton(this);
    m_selectionButton->setObjectName(QStringLiteral("recipientsSelectionButton"));
    m_selectionMenu = new QMenu(this);
    m_selectionMenu->setObjectName(QStringLiteral("recipientsSelectionMenu"));
    const struct
    {
        SelectionKey key;
        const char* title;
    } entries[] = {
        {SelectVisible, "UcCampRecipients_DataGridSelectVisible"},
        {UnselectAll, "UcCampRecipients_DataGridUnselectAll"},
        {InverseSelection, "UcCampRecipients_DataGridInverseSelection"},
        {ExcludeSelection, "UcCampRecipients_DataGridExcludeSelection"},
        {IncludeSelection, "UcCampRecipients_DataGridIncludeSelection"},
    };
    // The entry's key is also written into the action's object name, which updateSelectionMenu
    // reads to tell the exclude entry from the include one. Changing the name's form here means
    // changing it there.
    for (const auto& entry : entries) {
        QAction* action = m_selectionMenu->addAction(Strings::text(QString::fromLatin1(entry.title)));
        action->setObjectName(QStringLiteral("recipientsSelection.%1").arg(int(entry.key)));
        // Copied into an int for the lambda, because the entries array ends with the constructor
        // while the action lives on.
        const int key = entry.key;
        connect(action, &QAction::triggered, this, [this, key] {
            // An action triggered from code does not close its menu, so the menu is hidden before
            // the choice is carried out.
            m_selectionMenu->hide();
            selectionMenuChosen(key);
        });
    }
    MenuCloseRule::follow(m_selectionMenu, m_selectionButton);
    // popup returns at once and leaves the event loop running; the choice arrives later through
    // the action's triggered signal.
    connect(m_selectionButton, &QPushButton::clicked, this,
            [this] { m_selectionMenu->popup(m_selectionButton->mapToGlobal(QPoint(0, m_selectionButton->height()))); });
    m_selectionRow->add(m_selectionButton);
    m_selectionRow->addStretch();

    m_addField = new QLineEdit(this);
    m_addField->setObjectName(QStringLiteral("recipientsAddField"));
    m_addField->setPlaceholderText(Strings::text(QStringLiteral("UcCampRecipients_AddressPlaceholder")));
    m_addField->setMinimumWidth(200);
    m_addButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipients_AddRecipient")), this);
    m_addButton->setObjectName(QStringLiteral("recipientsAddButton"));
    m_addRow->add(m_addField);
    m_addRow->add(m_addButton, 1);
    m_addRow->addStretch();
    m_excludeButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipientsGrid_Exclude")), this);
    m_excludeButton->setObjectName(QStringLiteral("recipientsExcludeButton"));
    m_includeButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipientsGrid_Include")), this);
    m_includeButton->setObjectName(QStringLiteral("recipientsIncludeButton"));
    auto* importButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipientsGrid_ImportMore")), this);
    importButton->setObjectName(QStringLiteral("recipientsImportMoreButton"));
    m_resetButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipients_ResetTitle")), this);
    m_resetButton->setObjectName(QStringLiteral("recipientsResetButton"));
    m_analyseButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipients_Analyse")), this);
    m_analyseButton->setObjectName(QStringLiteral("recipientsAnalyseButton"));
    m_correctButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipients_Correct")), this);
    m_correctButton->setObjectName(QStringLiteral("recipientsCorrectButton"));
    m_columnsButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipients_ManageColumns")), this);
    m_columnsButton->setObjectName(QStringLiteral("recipientsColumnsButton"));
    m_genderButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipients_Genders")), this);
    m_genderButton->setObjectName(QStringLiteral("recipientsGenderButton"));
    m_exportButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipients_Export")), this);
    m_exportButton->setObjectName(QStringLiteral("recipientsExportButton"));
    m_exportMenu = new QMenu(this);
    m_exportMenu->setObjectName(QStringLiteral("recipientsExportMenu"));
    for (const auto& [key, title] : {std::pair{int(ExportSelected), "UcCampRecipients_ExportSelected"},
                                     std::pair{int(ExportAll), "UcCampRecipients_ExportAll"}}) {
        QAction* action = m_exportMenu->addAction(Strings::text(QString::fromLatin1(title)));
        action->setObjectName(QStringLiteral("recipientsExport.%1").arg(key));
        connect(action, &QAction::triggered, this, [this, key] {
            m_exportMenu->hide();
            exportMenuChosen(key);
        });
    }
    MenuCloseRule::follow(m_exportMenu, m_exportButton);
    connect(m_exportButton, &QPushButton::clicked, this,
            [this] { m_exportMenu->popup(m_exportButton->mapToGlobal(QPoint(0, m_exportButton->height()))); });
    setExportHooks({});
    m_selectionRow->add(m_excludeButton, 1);
    m_selectionRow->add(m_includeButton, 1);
    m_addRow->add(importButton, 2);
    m_addRow->add(m_resetButton, 3);
    // Hidden until setResetHandler is given a handler that can be called.
    m_addRow->setShown(m_resetButton, false);
    layout->addWidget(m_selectionRow);
    layout->addWidget(m_addRow);

    // The actions on the recipients as a whole, left of the search; the last leave first.
    int rank = 2;
    // Ranks run from 2 for the analysis to 6 for the export, so when room is short the export is
    // the first to leave the row and the analysis the last.
    for (QPushButton* button : {m_analyseButton, m_correctButton, m_columnsButton, m_genderButton, m_exportButton})
        m_toolsRow->add(button, rank++);
    m_toolsRow->addStretch();
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("recipientsSearchField"));
    m_searchField->setPlaceholderText(Strings::text(QStringLiteral("UcCampRecipients_SearchPlaceholder")));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMinimumWidth(240);
    auto* previous = new QPushButton(QStringLiteral("‹"), this);
    previous->setObjectName(QStringLiteral("recipientsSearchPrevious"));
    previous->setToolTip(Strings::text(QStringLiteral("UcCampRecipients_SearchPrevious")));
    auto* next = new QPushButton(QStringLiteral("›"), this);
    next->setObjectName(QStringLiteral("recipientsSearchNext"));
    next->setToolTip(Strings::text(QStringLiteral("UcCampRecipients_SearchNext")));
    for (QPushButton* button : {previous, next})
        button->setFixedWidth(32);
    m_toolsRow->add(m_searchField);
    m_toolsRow->add(previous);
    m_toolsRow->add(next);
    layout->addWidget(m_toolsRow);

    m_emptyNotice = new QLabel(Strings::text(QStringLiteral("UcCampRecipientsGrid_Empty")), this);
    m_emptyNotice->setObjectName(QStringLiteral("recipientsEmptyNotice"));
    m_emptyNotice->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_emptyNotice, 1);
    // The stack exists before the grids because shownGrid and isShowingExcluded, which the
    // selection signals of the grids lead to, ask it for its current widget.
    m_grids = new QStackedWidget(this);
    m_includedGrid = makeGrid(m_included, QStringLiteral("recipientsIncludedGrid"));
    m_excludedGrid = makeGrid(m_excluded, QStringLiteral("recipientsExcludedGrid"));
    // The menus are made once both grid members are set, since makeContextMenu installs the event
    // filter that compares watched objects with those members.
    m_includedMenu = makeContextMenu(m_includedGrid, false);
    m_excludedMenu = makeContextMenu(m_excludedGrid, true);
    m_grids->addWidget(m_includedGrid);
    m_grids->addWidget(m_excludedGrid);
    layout->addWidget(m_grids, 1);

    m_lock = new LockScreenView(rect(), this);
    m_lock->setObjectName(QStringLiteral("recipientsResultLock"));
    m_lock->hide();

    // Single shot, and started again by each edit, so a search begins only after SearchDelayMs
    // without typing. Without the delay each letter would ask for its own pass over the rows.
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(SearchDelayMs);
    connect(m_searchTimer, &QTimer::timeout, this, &RecipientsResultView::startSearch);
    // textEdited reports the user's edits and not setText, which is why setSearchText starts the
    // timer itself.
    connect(m_searchField, &QLineEdit::textEdited, this, [this] { m_searchTimer->start(); });
    connect(previous, &QPushButton::clicked, this, &RecipientsResultView::searchPrevious);
    connect(next, &QPushButton::clicked, this, &RecipientsResultView::searchNext);

    // Bound to clicked and not to toggled: showExcluded calls setChecked on these same buttons,
    // and that must not call it again.
    connect(m_includedButton, &QPushButton::clicked, this, [this] { showExcluded(false); });
    connect(m_excludedButton, &QPushButton::clicked, this, [this] { showExcluded(true); });
    connect(m_excludeButton, &QPushButton::clicked, this, &RecipientsResultView::excludeSelection);
    connect(m_includeButton, &QPushButton::clicked, this, &RecipientsResultView::includeSelection);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addTypedRecipient(m_addField->text()); });
    connect(m_addField, &QLineEdit::returnPressed, this, [this] { addTypedRecipient(m_addField->text()); });
    // Typing takes away the refusal mark that addTypedRecipient put on the field.
    connect(m_addField, &QLineEdit::textEdited, this, [this] {
        m_addField->setStyleSheet(QString());
        m_addField->setToolTip(QString());
    });
    connect(m_resetButton, &QPushButton::clicked, this, &RecipientsResultView::actionClean);
    connect(m_analyseButton, &QPushButton::clicked, this, &RecipientsResultView::actionAnalyseRecipients);
    connect(m_correctButton, &QPushButton::clicked, this, &RecipientsResultView::actionCorrectExcludeRecipients);
    connect(m_columnsButton, &QPushButton::clicked, this, &RecipientsResultView::actionManageColumn);
    connect(m_genderButton, &QPushButton::clicked, this, &RecipientsResultView::actionCalculGender);
    // The handler is looked up at the click, so it may be set after construction, and a click
    // without one does nothing.
    connect(importButton, &QPushButton::clicked, this, [this] {
        if (m_importHandler)
            m_importHandler();
    });
    showExcluded(false);
}

RecipientsResultView::~RecipientsResultView() = default;

// Sets up one grid for one model. Both grids get the same wiring, and what differs between them,
// such as the cause column and the width of the buttons, is decided later in fitColumns from the
// model.
QTableView* RecipientsResultView::makeGrid(RecipientRowModel* model, const QString& name)
{
    auto* grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The view's own sorting stays off because sortBy handles the header click: it ignores the
    // number and button columns and keeps one sort choice for both grids.
    grid->setSortingEnabled(false);
    grid->setWordWrap(false);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    // One fixed height: the view never measures a million rows.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(24);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    header->setDefaultSectionSize(160);
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this, grid](int column) { sortBy(grid, column); });
    // Stored once the header finished its move.
    connect(header, &QHeaderView::sectionMoved, this,
            [this, grid] { QTimer::singleShot(0, this, [this, grid] { storeColumnOrder(grid); }); });
    auto* cells = new RecipientCellDelegate(grid);
    grid->setItemDelegate(cells);
    connect(cells, &RecipientCellDelegate::numberClicked, this,
            [this, grid](int row, Qt::KeyboardModifiers modifiers) { selectFromNumber(grid, row, modifiers); });
    connect(cells, &RecipientCellDelegate::buttonClicked, this,
            [this, model](int row, RecipientCellDelegate::Button button) {
                // The row number comes from a click in a cell, so it is turned into a recipient at
                // once. The actions below work on the recipient itself and do not depend on its
                // row staying the same.
                const auto recipient = model->recipientAt(row);
                if (!recipient)
                    return;
                // The buttons act on the clicked row alone, whatever is selected. Delete still
                // goes through the confirmation in deleteExcluded.
                if (button == RecipientCellDelegate::Button::Exclude)
                    move({recipient}, true);
                else if (button == RecipientCellDelegate::Button::Include)
                    move({recipient}, false);
                else if (button == RecipientCellDelegate::Button::Delete)
                    deleteExcluded({recipient});
            });
    // The selection model exists only after setModel, and another setModel would replace it and
    // lose this connection.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RecipientsResultView::updateSelectionTitle);
    return grid;
}

// Builds the right-click menu of one grid and installs the event filters on that grid. The entries
// call the same methods as the buttons, so both ways share their checks.
QMenu* RecipientsResultView::makeContextMenu(QTableView* grid, bool excluded)
{
    auto* menu = new QMenu(grid);
    const QString prefix =
        excluded ? QStringLiteral("recipientsExcludedMenu") : QStringLiteral("recipientsIncludedMenu");
    menu->setObjectName(prefix);
    // The lambda joins the three steps of an entry: its text, an object name made from the menu's
    // prefix, as in "recipientsIncludedMenu.exclude", and the member function it calls.
    const auto add = [&](const char* title, const char* name, auto slot) {
        QAction* action = menu->addAction(Strings::text(QString::fromLatin1(title)));
        action->setObjectName(prefix + QLatin1Char('.') + QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, menu, slot] {
            menu->hide();
            (this->*slot)();
        });
    };
    if (excluded) {
        add("UcCampRecipients_DataGridIncludeSelection", "include", &RecipientsResultView::includeSelection);
        add("UcCampRecipients_DataGridIncludeExceptSelection", "includeExcept",
            &RecipientsResultView::includeExceptSelection);
        add("UcCampRecipients_DataGridDeleteSelection", "delete", &RecipientsResultView::deleteExcludedSelection);
    } else {
        add("UcCampRecipients_AddRecipient", "add", &RecipientsResultView::startManualEntry);
        add("UcCampRecipients_DataGridExcludeSelection", "exclude", &RecipientsResultView::excludeSelection);
        add("UcCampRecipients_DataGridExcludeExceptSelection", "excludeExcept",
            &RecipientsResultView::excludeExceptSelection);
    }
    // The Delete key: excluded from the included grid, deleted from the excluded one.
    grid->installEventFilter(this);
    // The columns share the viewport's width once it has settled.
    grid->viewport()->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal's position is relative to the viewport, since the grid is a scroll area; mapping
    // it from the grid itself would shift the menu by the header's height.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    MenuCloseRule::follow(menu, grid->viewport(), MenuCloseRule::Anchor::Place);
    return menu;
}

bool RecipientsResultView::eventFilter(QObject* watched, QEvent* event)
{
    // The grid's width settles after the screen's: the columns share it again.
    if (event->type() == QEvent::Resize) {
        // The resize is handled and then passed on: the function does not return here, so the
        // viewport still gets its event.
        for (QTableView* grid : {m_includedGrid, m_excludedGrid}) {
            if (grid && watched == grid->viewport())
                shareDataColumns(grid);
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == m_includedGrid || watched == m_excludedGrid)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Backspace acts like Delete. Returning true stops the key there, so the grid does not
        // handle it a second time.
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            if (watched == m_excludedGrid)
                deleteExcludedSelection();
            else
                excludeSelection();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An empty handler hides the reset button again, so the button shows just while there is something
// to call. Whether it can be clicked is decided apart from this, in reload.
void RecipientsResultView::setResetHandler(std::function<void()> handler)
{
    m_resetHandler = std::move(handler);
    m_addRow->setShown(m_resetButton, bool(m_resetHandler));
}

// Refills both models from the campaign, then puts back what a refill does not carry: column
// places, widths, the sort and the counts. If the campaign is gone, the grids keep their rows.
void RecipientsResultView::reload()
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    m_included->setRows(RecipientRowModel::rowsOf(campaign->recipientObjects()), campaign->recipientFields());
    m_excluded->setRows(RecipientRowModel::rowsOf(campaign->recipientExcludeObjects()), campaign->recipientFields());
    for (QTableView* grid : {m_includedGrid, m_excludedGrid}) {
        // The columns show in field order: a column the user moved was stored as such.
        QHeaderView* header = grid->horizontalHeader();
        // Moving sections emits sectionMoved, which would schedule storeColumnOrder as if the user
        // had dragged a column.
        const QSignalBlocker blocker(header);
        // Works from left to right, so the places before this one are already right. With the
        // visual order 0, 2, 1, column 1 is found at place 2 and moved to 1, which gives 0, 1, 2.
        for (int column = 0; column < header->count(); ++column)
            if (header->visualIndex(column) != column)
                header->moveSection(header->visualIndex(column), column);
        fitColumns(grid);
    }
    // The rows have just come in the campaign's own order, so the user's sort is applied again to
    // both models. The number column cannot be sorted by, which is why the test starts above it.
    if (m_sortColumn > RecipientRowModel::NumberColumn) {
        m_included->sort(m_sortColumn, m_sortOrder);
        m_excluded->sort(m_sortColumn, m_sortOrder);
    }
    // Only the sent ones may start a reset.
    const auto metadata = campaign->metadata();
    // A missing or empty State would also convert to 0, so both are ruled out before the number is
    // compared.
    const QVariant state = metadata ? metadata->value(QStringLiteral("State")) : QVariant();
    m_resetButton->setEnabled(state.isValid() && !state.toString().isEmpty() && state.toLongLong() == 0);
    updateTitleBar();
}

// Sets the widths that depend on the model's content. It runs on each reload, because the row
// count and the number of field columns may have changed.
void RecipientsResultView::fitColumns(QTableView* grid)
{
    auto* model = static_cast<RecipientRowModel*>(grid->model());
    QHeaderView* header = grid->horizontalHeader();
    // The number column fits the largest number; the cause and the buttons keep their
    // width; the last data column takes what is left.
    const QFontMetrics metrics(grid->font());
    // Only the row count is measured, as no row number has more digits. The number column is at
    // least 40 wide, and the 10 added is room around the digits.
    const int numbers = std::max(40, metrics.horizontalAdvance(QString::number(model->rowCount())) + 10);
    const int cause =
        metrics.horizontalAdvance(
            model->headerData(RecipientRowModel::KindColumn, Qt::Horizontal, Qt::DisplayRole).toString()) +
        30;
    const int buttons = model->isExcludedGrid() ? 70 : 50;
    // Every column is first made resizable again: the button column and the last data column shift
    // when the number of fields changes, and a Fixed or Stretch mode left from the previous layout
    // would stay on the wrong column.
    for (int column = 0; column < model->columnCount(); ++column)
        header->setSectionResizeMode(column, QHeaderView::Interactive);
    for (const auto& [column, width] :
         {std::pair{int(RecipientRowModel::NumberColumn), numbers},
          std::pair{int(RecipientRowModel::KindColumn), cause}, std::pair{model->buttonsColumn(), buttons}}) {
        grid->setColumnWidth(column, width);
        header->setSectionResizeMode(column, QHeaderView::Fixed);
    }
    // The cause column is shown in the excluded grid and hidden in the included one.
    // shareDataColumns skips hidden columns, so this must come before it.
    grid->setColumnHidden(RecipientRowModel::KindColumn, !model->isExcludedGrid());
    grid->setColumnWidth(RecipientRowModel::EmailColumn, 260);
    header->setSectionResizeMode(model->buttonsColumn() - 1, QHeaderView::Stretch);
    shareDataColumns(grid);
}

// Divides the viewport's width among the address and field columns. It runs after a reload and
// again on each resize of the viewport.
void RecipientsResultView::shareDataColumns(QTableView* grid)
{
    // The address and the fields share the grid's width, none narrower than its title,
    // so that a few fields show without a sideways scroll (the last one was reached only
    // that way); many fields still scroll. A shortened cell shows its whole text in its
    // tool tip.
    auto* model = static_cast<RecipientRowModel*>(grid->model());
    QHeaderView* header = grid->horizontalHeader();
    const int available = grid->viewport()->width();
    // A grid that has not been laid out yet has no width to share; the resize event that gives it
    // one leads back here.
    if (available <= 0)
        return;
    int fixed = 0;
    QList<int> shared;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        if (column == RecipientRowModel::EmailColumn ||
            (column >= RecipientRowModel::FirstFieldColumn && column < model->buttonsColumn()))
            shared << column;
        else
            fixed += grid->columnWidth(column);
    }
    if (shared.isEmpty())
        return;
    const QFontMetrics metrics(header->font());
    // The stretched last field takes what the others leave, down to the header's least
    // section size.
    const int room = available - fixed - header->minimumSectionSize();
    // With 1000 available, 90 fixed, a least section of 30 and four shared columns, room is 880
    // and each gets 220. When the fixed columns leave too little, this goes negative and the floor
    // of 90 below takes over.
    const int each = room / int(shared.size());
    for (const int column : std::as_const(shared)) {
        const int title =
            metrics.horizontalAdvance(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
        const int natural = column == RecipientRowModel::EmailColumn ? 260 : 160;
        // The share is held between 90 and the column's natural width, and then raised to the
        // title's width if that is larger. With a share of 220 the address gets 220 and a field
        // 160, unless a title needs more.
        grid->setColumnWidth(column, std::max(title, std::min(natural, std::max(each, 90))));
    }
}

// Switches the grid and everything that depends on it. The analysis and the typed address belong
// to the included side, the correction to the excluded one. Searches call it too, when the match
// is in the other grid.
void RecipientsResultView::showExcluded(bool excluded)
{
    m_grids->setCurrentWidget(excluded ? m_excludedGrid : m_includedGrid);
    m_includedButton->setChecked(!excluded);
    m_excludedButton->setChecked(excluded);
    m_selectionRow->setShown(m_excludeButton, !excluded);
    m_selectionRow->setShown(m_includeButton, excluded);
    m_addRow->setShown(m_addField, !excluded);
    m_addRow->setShown(m_addButton, !excluded);
    m_toolsRow->setShown(m_analyseButton, !excluded);
    m_toolsRow->setShown(m_correctButton, excluded);
    // Runs after the stack has switched, because the menu and the titles ask isShowingExcluded
    // which side is current.
    updateSelectionMenu();
    updateTitleBar();
    // The correction is offered once, the first time the excluded recipients show.
    if (excluded && !m_correctionOffered && m_excluded->rowCount() > 0) {
        // Set before the pop-up is opened, so that another call made while it shows does not offer
        // it again. An empty excluded list does not use up the offer.
        m_correctionOffered = true;
        showPopUpCorrectExcludeRecipients();
    }
}

bool RecipientsResultView::isShowingExcluded() const
{
    return m_grids->currentWidget() == m_excludedGrid;
}

QTableView* RecipientsResultView::shownGrid() const
{
    return isShowingExcluded() ? m_excludedGrid : m_includedGrid;
}

RecipientRowModel* RecipientsResultView::shownModel() const
{
    return isShowingExcluded() ? m_excluded : m_included;
}

void RecipientsResultView::excludeSelection()
{
    move(selectedRows(m_includedGrid, m_included), true);
}

void RecipientsResultView::includeSelection()
{
    move(selectedRows(m_excludedGrid, m_excluded), false);
}

void RecipientsResultView::excludeExceptSelection()
{
    move(unselectedRows(m_includedGrid, m_included), true);
}

void RecipientsResultView::includeExceptSelection()
{
    move(unselectedRows(m_excludedGrid, m_excluded), false);
}

// Moves recipients between the two lists of the campaign. Below LockedMoveRows it is done on the
// spot; from that number on a worker does it, with m_moving refusing any further move or deletion
// until the GUI thread has been told of the end.
void RecipientsResultView::move(RecipientRowModel::Rows rows, bool toExcluded)
{
    const auto campaign = m_campaign.lock();
    if (!campaign || rows.isEmpty() || m_moving)
        return;
    if (rows.size() < LockedMoveRows) {
        // The functions return how many recipients were moved. When none was, the grids are left
        // alone and the change handler is not called.
        const qsizetype moved = toExcluded ? recipientsmoves::excludeRecipients(*campaign, rows)
                                           : recipientsmoves::includeRecipients(*campaign, rows);
        if (moved > 0)
            afterChange();
        return;
    }
    // Many rows: the collections change on a worker while the grids are covered; the
    // grids read them again on the GUI thread once it is done.
    m_moving = true;
    setLocked(true);
    // The view may be destroyed while the worker runs. The weak pointer expires with it, and the
    // worker itself does not touch the view.
    const std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<CampaignManager> weak = m_campaign;
    runInBackground([this, alive, weak, rows = std::move(rows), toExcluded] {
        // The campaign is kept alive just for the move. If it is already gone nothing is moved,
        // but the step below is still posted, so the cover is lifted in that case too.
        if (const auto campaign = weak.lock()) {
            // The campaign's save waits for the move.
            CampaignManager::ImportMark moving(*campaign);
            if (toExcluded)
                recipientsmoves::excludeRecipients(*campaign, rows);
            else
                recipientsmoves::includeRecipients(*campaign, rows);
        }
        // The flag, the cover and the grids are touched on the GUI thread alone, and only if the
        // view still exists. The cover goes before the reload that afterChange makes.
        runOnMainThreadAsync([this, alive] {
            if (alive.expired())
                return;
            m_moving = false;
            setLocked(false);
            afterChange();
        });
    });
}

void RecipientsResultView::deleteExcludedSelection()
{
    deleteExcluded(selectedRows(m_excludedGrid, m_excluded));
}

// Handles a click on a row number, selecting whole rows by hand because the click arrives through
// the cell delegate.
void RecipientsResultView::selectFromNumber(QTableView* grid, int row, Qt::KeyboardModifiers modifiers)
{
    auto* model = static_cast<RecipientRowModel*>(grid->model());
    if (row < 0 || row >= model->rowCount())
        return;
    int first = row;
    int last = row;
    QItemSelectionModel* selection = grid->selectionModel();
    // Shift alone: the range from the first selected row to this one.
    if (modifiers == Qt::ShiftModifier && selection->hasSelection()) {
        // With rows 4 to 6 selected, Shift on row 9 selects 4 to 9, and Shift on row 2 selects 2
        // to 4. The anchor is the topmost selected row, not the one clicked last.
        int firstSelected = model->rowCount();
        for (const QItemSelectionRange& range : selection->selection())
            firstSelected = std::min(firstSelected, range.top());
        first = std::min(row, firstSelected);
        last = std::max(row, firstSelected);
    }
    // The range reaches the last column so that full rows are selected. The modifiers are compared
    // as a whole: Control and Shift together match neither test and select the clicked row alone.
    const QItemSelection rows(model->index(first, 0), model->index(last, model->columnCount() - 1));
    // Control alone adds to the selection; anything else replaces it.
    selection->select(rows, modifiers == Qt::ControlModifier ? QItemSelectionModel::Select
                                                             : QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell without touching the selection just made. The search also
    // reads the current row, so it goes on from here.
    selection->setCurrentIndex(model->index(row, RecipientRowModel::EmailColumn), QItemSelectionModel::NoUpdate);
}

// Deletes excluded recipients for good, after a confirmation. It is reached from the row's button,
// the context menu and the Delete key.
void RecipientsResultView::deleteExcluded(RecipientRowModel::Rows rows)
{
    // Bound recipients are dropped first, so the question counts what would really be handed over:
    // five selected rows of which two are bound ask about three. If nothing is left, no question
    // is shown.
    rows.removeIf([](const auto& recipient) { return RecipientRowModel::isBound(*recipient); });
    if (rows.isEmpty() || m_moving)
        return;
    QString title;
    QString caption;
    if (rows.size() == 1) {
        title = Strings::text(QStringLiteral("UcCampRecipients_RemoveFromExcludeTitle"));
        caption = Strings::text(QStringLiteral("UcCampRecipients_RemoveFromExcludeMessage")).arg(rows.first()->email());
    } else {
        title = Strings::text(QStringLiteral("UcCampRecipients_RemoveSelectionFromExcludeTitle"));
        caption = Strings::text(QStringLiteral("UcCampRecipients_RemoveSelectionFromExcludeMessage"))
                      .arg(InterfaceNumbers::count(rows.size()));
    }
    const std::weak_ptr<bool> alive = m_alive;
    const auto closing = [](ChoicePopinController* popin) {
        if (popin)
            popin->close();
    };
    // The "yes" callback keeps the recipients themselves, not row numbers, because the grid may be
    // sorted or reloaded while the question is open.
    m_deletePopin = ChoicePopinController::displayWithTitle(
        title, caption, Strings::text(QStringLiteral("Yes")), Strings::text(QStringLiteral("No")), QVariant(),
        [this, alive, rows, closing](ChoicePopinController* popin) {
            closing(popin);
            // The pop-up is closed before this test, so it goes away even when the view it was
            // opened from no longer exists.
            if (alive.expired())
                return;
            const auto campaign = m_campaign.lock();
            if (campaign && recipientsmoves::deleteExcluded(*campaign, rows) > 0)
                afterChange();
        },
        closing, closing);
    // No pop-up may have been created, hence the test before it is named.
    if (m_deletePopin)
        m_deletePopin->setObjectName(QStringLiteral("recipientsDeletePopin"));
}

// The common end of every change to the lists. The grids are read again first, so the handler
// finds the view already up to date.
void RecipientsResultView::afterChange()
{
    reload();
    if (m_changeHandler)
        m_changeHandler();
}

void RecipientsResultView::selectionMenuChosen(int key)
{
    QTableView* grid = shownGrid();
    switch (key) {
    case SelectVisible: {
        // rowAt gives -1 where there is no row. At the top that means an empty grid; at the bottom
        // it means the rows end above the viewport's edge, and the last row is taken instead.
        const int first = grid->rowAt(0);
        int last = grid->rowAt(grid->viewport()->height() - 1);
        if (first < 0)
            return;
        if (last < 0)
            last = shownModel()->rowCount() - 1;
        grid->selectionModel()->select(
            QItemSelection(shownModel()->index(first, 0), shownModel()->index(last, shownModel()->columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
        return;
    }
    case UnselectAll:
        grid->clearSelection();
        return;
    case InverseSelection: {
        const int rows = shownModel()->rowCount();
        if (rows == 0)
            return;
        // Toggling one range over the whole grid flips each row without a loop: of five rows with
        // 1 and 2 selected, rows 0, 3 and 4 end up selected.
        grid->selectionModel()->select(
            QItemSelection(shownModel()->index(0, 0), shownModel()->index(rows - 1, shownModel()->columnCount() - 1)),
            QItemSelectionModel::Toggle);
        return;
    }
    case ExcludeSelection:
        excludeSelection();
        return;
    case IncludeSelection:
        includeSelection();
        return;
    default:
        QV_LOG_ERROR("UNKWON KEY SELECTION FOR SELECTION SCROLL BUTTON IN CREATE CAMPAIGN RECIPIENTS GRID");
        return;
    }
}

void RecipientsResultView::updateSelectionMenu()
{
    const bool excluded = isShowingExcluded();
    for (QAction* action : m_selectionMenu->actions()) {
        // The dot in the compared ending is part of the match: without it, an entry numbered 13
        // would pass for 3.
        if (action->objectName().endsWith(QStringLiteral(".%1").arg(int(ExcludeSelection))))
            action->setVisible(!excluded);
        else if (action->objectName().endsWith(QStringLiteral(".%1").arg(int(IncludeSelection))))
            action->setVisible(excluded);
    }
    updateSelectionTitle();
}

void RecipientsResultView::updateSelectionTitle()
{
    const QString key = isShowingExcluded() ? QStringLiteral("UcCampRecipients_ExcludeSelectedRecipients")
                                            : QStringLiteral("UcCampRecipients_SelectedRecipients");
    m_selectionButton->setText(countText(key, selectedCount(shownGrid())));
}

// The add field is hidden while the excluded grid shows, so the included side has to come first or
// the focus would go to a hidden field.
void RecipientsResultView::startManualEntry()
{
    showExcluded(false);
    m_addField->setFocus(Qt::OtherFocusReason);
}

bool RecipientsResultView::addTypedRecipient(const QString& address)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return false;
    // The outcome decides the field's look: a refused address stays in it, marked and open to
    // correction, while an accepted one is cleared.
    if (!recipientsmoves::addRecipientByHand(*campaign, address)) {
        // Refused in its field: nothing is added.
        m_addField->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #d0021b; color: #d0021b; }"));
        m_addField->setToolTip(Strings::text(QStringLiteral("UcCampRecipients_InvalidAddress")));
        return false;
    }
    // clear does not emit textEdited, so the mark of an earlier refusal has to be removed here by
    // hand.
    m_addField->clear();
    m_addField->setStyleSheet(QString());
    m_addField->setToolTip(QString());
    showExcluded(false);
    // The reload must come before the search for the row below, since the new recipient is not in
    // the model until then.
    afterChange();
    // The new recipient is the campaign's last one.
    const auto added = campaign->recipientObjects().last();
    // Starts from the bottom, where an unsorted grid holds the newest recipient. In a sorted grid
    // it can be anywhere, so the loop goes on up to row 0.
    for (int row = m_included->rowCount() - 1; row >= 0; --row) {
        if (m_included->recipientAt(row) == added) {
            m_includedGrid->selectRow(row);
            m_includedGrid->scrollTo(m_included->index(row, RecipientRowModel::EmailColumn));
            break;
        }
    }
    return true;
}

// The sort column and order are shared by both grids. The first click on a column sorts it
// ascending, the next descending, the one after ascending again; a click on another column starts
// ascending.
void RecipientsResultView::sortBy(QTableView* grid, int column)
{
    if (column <= RecipientRowModel::NumberColumn ||
        column >= static_cast<RecipientRowModel*>(grid->model())->buttonsColumn())
        return;
    m_sortOrder =
        (m_sortColumn == column && m_sortOrder == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    for (QTableView* each : {m_includedGrid, m_excludedGrid}) {
        each->horizontalHeader()->setSortIndicatorShown(true);
        each->horizontalHeader()->setSortIndicator(column, m_sortOrder);
    }
    auto* model = static_cast<RecipientRowModel*>(grid->model());
    // Cleared before the rows change places, so that no selection made in the old order is left to
    // act on after the sort.
    grid->clearSelection();
    model->sort(column, m_sortOrder);
}

// Turns the places the user gave the columns into the order of the campaign's fields and into
// their stored indexes. It reads the header, so it has to run before a reload puts the columns
// back.
void RecipientsResultView::storeColumnOrder(QTableView* grid)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    // A reference to the campaign's own list: the assignment further down changes the campaign,
    // not a copy.
    auto& fields = campaign->recipientFields();
    QHeaderView* header = grid->horizontalHeader();
    QList<std::pair<int, std::shared_ptr<CampaignRecipientFieldEntity>>> placed;
    // Pairs each field with the place where its column now shows. Sorting by that place gives the
    // new field order, whatever base columns stand in between.
    for (int field = 0; field < fields.size(); ++field)
        placed.append({header->visualIndex(RecipientRowModel::FirstFieldColumn + field), fields.at(field)});
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> ordered;
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> moved;
    for (int position = 0; position < placed.size(); ++position) {
        const auto& field = placed.at(position).second;
        // Field indexes start after the address's.
        const qint64 index = position + 2;
        // Only fields whose index changes are written. With A, B, C at 2, 3, 4 and B dragged
        // behind C, A keeps 2, C gets 3 and B gets 4, so two rows go to the database.
        if (field->Index() != index) {
            field->setIndex(index);
            // The row goes to the database as it is now, off the GUI thread.
            moved.append(std::static_pointer_cast<CampaignRecipientFieldEntity>(field->copyWithZone()));
        }
        ordered.append(field);
    }
    const bool changed = ordered != fields;
    fields = ordered;
    // The writes are queued before the reload, which needs nothing from the database: the campaign
    // already holds the new order.
    writeFieldIndexes(moved);
    if (changed)
        reload();
    else {
        // Only the base columns moved: they keep their places.
        const QSignalBlocker blocker(header);
        for (int column = 0; column < header->count(); ++column)
            if (header->visualIndex(column) != column)
                header->moveSection(header->visualIndex(column), column);
    }
}

// Queues the rows and starts a worker unless one is busy. Calling it with an empty list just sends
// what is waiting.
void RecipientsResultView::writeFieldIndexes(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& rows)
{
    // A later move of the same field replaces the one still waiting.
    for (const auto& row : rows) {
        // Matched by ID: if a field waits with index 3 and is then moved to 5, only the row with 5
        // is written.
        m_fieldIndexesToWrite.removeIf([&row](const auto& waiting) { return waiting->ID() == row->ID(); });
        m_fieldIndexesToWrite.append(row);
    }
    // While a write runs the rows stay in the list; the end of that write calls this method again
    // and takes them.
    if (m_writingFieldIndexes || m_fieldIndexesToWrite.isEmpty())
        return;
    auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    // One write at a time, so that an older order never lands over a newer one.
    m_writingFieldIndexes = true;
    const std::weak_ptr<bool> alive = m_alive;
    // The batch is taken out of the member with exchange, leaving it empty to collect later moves.
    // The worker holds the campaign by a shared pointer, so it lives until the write is over.
    runInBackground(
        [this, alive, campaign = std::move(campaign), batch = std::exchange(m_fieldIndexesToWrite, {})]() mutable {
            bool written = true;
            const auto repository = campaign->repository();
            // The update stands before "&& written", so a row that fails does not keep the
            // following ones from being tried, and one failure is enough to report.
            for (const auto& row : batch)
                written = repository && repository->updateRecipientField(*row) && written;
            // The campaign is let go of on the GUI thread.
            runOnMainThreadAsync([this, alive, campaign = std::move(campaign), written] {
                if (alive.expired())
                    return;
                m_writingFieldIndexes = false;
                // The rows of a failed batch are not queued again; the order stays as the user set
                // it on the screen and a message says it was not stored.
                if (!written) {
                    QV_LOG_ERROR("UPDATE RECIPIENT FIELD INDEX FAILED");
                    showFieldsFailure(Strings::text(QStringLiteral("UcCampRecipients_ColumnOrderNotStored")));
                }
                // Sends the moves that were queued during the write. With none waiting it returns
                // at once, which ends the chain.
                writeFieldIndexes({});
            });
        });
}

// True from the first queued move until the last write has been reported, so it also covers rows
// that still wait for their turn.
bool RecipientsResultView::isWritingColumnOrder() const
{
    return m_writingFieldIndexes || !m_fieldIndexesToWrite.isEmpty();
}

// Brings the counts, the enabled buttons and the empty notice in line with the models. Both reload
// and showExcluded end up here, as the result depends on the rows and on the side shown.
void RecipientsResultView::updateTitleBar()
{
    const qsizetype included = m_included->rowCount();
    const qsizetype excluded = m_excluded->rowCount();
    m_includedButton->setText(countText(QStringLiteral("UcCampRecipientsGrid_IncludedCount"), included));
    m_excludedButton->setText(countText(QStringLiteral("UcCampRecipientsGrid_ExcludedCount"), excluded));
    // The notice covers the included grid while it has no row.
    const bool empty = included == 0 && !isShowingExcluded();
    m_emptyNotice->setVisible(empty);
    m_grids->setVisible(!empty);
    m_excludeButton->setEnabled(included > 0);
    m_includeButton->setEnabled(excluded > 0);
    // The analysis can be started neither without rows nor while one is running, so this has to be
    // called again when it ends for the button to come back.
    m_analyseButton->setEnabled(included > 0 && !m_analysis->isRunning());
    m_correctButton->setEnabled(excluded > 0);
    updateSelectionTitle();
    // The grid takes the focus so that the Delete key works at once, but not from someone typing:
    // a reload or a match in the other grid would otherwise cut off the input.
    if (!empty && !m_addField->hasFocus() && !m_searchField->hasFocus())
        m_grids->currentWidget()->setFocus(Qt::OtherFocusReason);
}

void RecipientsResultView::setLocked(bool locked)
{
    // The cover is not part of the layout, so its size is set by hand here and in resizeEvent, and
    // it is raised above the widgets it must keep from being clicked.
    m_lock->setGeometry(rect());
    m_lock->setVisible(locked);
    if (locked)
        m_lock->raise();
}

bool RecipientsResultView::isLocked() const
{
    // Asks for the explicit hidden state rather than isVisible, which would say no while the view
    // itself is not on the screen.
    return !m_lock->isHidden();
}

void RecipientsResultView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_lock->setGeometry(rect());
}

// --- Search ---------------------------------------------------------------------------

void RecipientsResultView::setSearchText(const QString& text)
{
    m_searchField->setText(text);
    // Goes through the same delay as typed text, so the result is not there yet when this returns;
    // isSearching tells when it is.
    m_searchTimer->start();
}

// Covers the stages of a search in turn: the delay after typing, the worker's run, and a newer
// text waiting for that run to end.
bool RecipientsResultView::isSearching() const
{
    return m_searchTimer->isActive() || m_searchRunning || m_searchPending;
}

// Gives the row a search continues from, or -1 without a search text or a current cell. searchNext
// adds 1 to it, so -1 makes it start at row 0.
int RecipientsResultView::currentFindRow() const
{
    if (shownModel()->findText().isEmpty())
        return -1;
    return shownGrid()->currentIndex().row();
}

void RecipientsResultView::setSearchColour()
{
    m_searchField->setStyleSheet(m_notFind ? QStringLiteral("QLineEdit { color: #d0021b; }")
                                           : QStringLiteral("QLineEdit { color: #464646; }"));
}

// Starts the search for the field's text on a worker, the shown grid first and then the other one.
// It is called when the delay ends and again by finishSearch for text that had to wait.
void RecipientsResultView::startSearch()
{
    // One search at a time: the text typed meanwhile is searched once it ends.
    if (m_searchRunning) {
        m_searchPending = true;
        return;
    }
    m_searchPending = false;
    const QString text = m_searchField->text().toLower();
    // Kept for searchNext and searchPrevious, which look for this text and not for what the field
    // holds at that moment.
    m_currentSearch = text;
    // An empty field ends the search: the marks go from both grids and the colour returns to
    // normal, without a worker.
    if (text.isEmpty()) {
        m_included->setFindText(QString());
        m_excluded->setFindText(QString());
        m_notFind = false;
        m_previousSearch.clear();
        setSearchColour();
        return;
    }
    // A longer text than one that found nothing finds nothing either.
    if (m_notFind && m_previousSearch.size() < text.size() && text.startsWith(m_previousSearch)) {
        // After "marx" found nothing, "marxi" is refused here without a run. The longer text is
        // remembered, so the next letter is compared with it in turn.
        m_previousSearch = text;
        setSearchColour();
        return;
    }
    // Going from "mar" to "mart" continues at the current match, so the view does not jump while
    // the user types on. Going back to "ma" starts at row 0, since rows further up may match the
    // shorter text.
    const bool fromTop = m_previousSearch.isEmpty() || m_previousSearch.size() > text.size();
    const bool hereExcluded = isShowingExcluded();
    RecipientRowModel* here = hereExcluded ? m_excluded : m_included;
    RecipientRowModel* there = hereExcluded ? m_included : m_excluded;
    // The current row is -1 when nothing is current yet, and max turns that into row 0.
    const int from = fromTop ? 0 : std::max(0, currentFindRow());
    m_searchRunning = true;
    ++m_searchesRun;
    const quint64 generation = ++m_searchGeneration;
    const std::weak_ptr<bool> alive = m_alive;
    // The row lists are shared copies: the worker reads them while the grids may change.
    runInBackground([this, alive, generation, text, hereExcluded, from, hereRows = here->rows(),
                     thereRows = there->rows(), hereKeys = here->fieldKeys(), thereKeys = there->fieldKeys()] {
        // The worker uses its own captured lists and keys and not the models, which belong to the
        // GUI thread.
        const int hereRow = recipientsfind::findRow(hereRows, hereKeys, text, from);
        // The other grid is searched only when the shown one has no match from the starting row
        // on, so at most one of the two results is a row.
        const int thereRow = hereRow >= 0 ? -1 : recipientsfind::findRow(thereRows, thereKeys, text, 0);
        runOnMainThreadAsync([this, alive, generation, text, hereExcluded, hereRow, thereRow] {
            if (!alive.expired())
                finishSearch(generation, text, hereExcluded, hereRow, thereRow);
        });
    });
}

void RecipientsResultView::finishSearch(quint64 generation, const QString& text, bool hereExcluded, int hereRow,
                                        int thereRow)
{
    // Cleared whatever the generation: if an outdated result left it set, no further search could
    // start.
    m_searchRunning = false;
    if (generation == m_searchGeneration) {
        // Both models get the text, even without a match, and before a row is shown:
        // currentFindRow answers -1 as long as the text is empty.
        m_included->setFindText(text);
        m_excluded->setFindText(text);
        if (hereRow >= 0) {
            showFound(hereExcluded ? m_excludedGrid : m_includedGrid, hereRow);
        } else if (thereRow >= 0) {
            // Found only in the other grid: the view shows it.
            showExcluded(!hereExcluded);
            showFound(hereExcluded ? m_includedGrid : m_excludedGrid, thereRow);
        }
        // Together with m_previousSearch this lets startSearch skip a longer text, so the two have
        // to be set as a pair.
        m_notFind = hereRow < 0 && thereRow < 0;
        m_previousSearch = text;
        setSearchColour();
    }
    // startSearch reads the field again, so however many edits came in during the run, one more
    // search for the latest text is enough.
    if (m_searchPending)
        startSearch();
}

void RecipientsResultView::showFound(QTableView* grid, int row)
{
    const QModelIndex index = grid->model()->index(row, RecipientRowModel::EmailColumn);
    // The match is the grid's current cell; the selection stays as the user left it.
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    grid->scrollTo(index);
}

// Looks below the current row, then through the other grid from its top, then through this grid
// again from its top. It runs directly on the GUI thread and does nothing while the worker
// searches.
void RecipientsResultView::searchNext()
{
    if (m_currentSearch.isEmpty() || m_searchRunning)
        return;
    const bool hereExcluded = isShowingExcluded();
    RecipientRowModel* here = shownModel();
    RecipientRowModel* there = hereExcluded ? m_included : m_excluded;
    const int next = recipientsfind::findRow(here->rows(), here->fieldKeys(), m_currentSearch, currentFindRow() + 1);
    if (next >= 0) {
        showFound(shownGrid(), next);
        return;
    }
    const int other = recipientsfind::findRow(there->rows(), there->fieldKeys(), m_currentSearch, 0);
    if (other >= 0) {
        // The side has to be switched first, because shownGrid below must already mean the grid
        // that holds the match.
        showExcluded(!hereExcluded);
        showFound(shownGrid(), other);
        return;
    }
    // Comes round to the start: with matches in rows 2 and 7, the current row 7 and none in the
    // other grid, this finds row 2. A single match finds itself.
    const int first = recipientsfind::findRow(here->rows(), here->fieldKeys(), m_currentSearch, 0);
    if (first >= 0)
        showFound(shownGrid(), first);
}

// The mirror of searchNext: above the current row, then the other grid from its bottom, then this
// grid from its bottom. The last argument, false, makes findRow go upwards.
void RecipientsResultView::searchPrevious()
{
    if (m_currentSearch.isEmpty() || m_searchRunning)
        return;
    const bool hereExcluded = isShowingExcluded();
    RecipientRowModel* here = shownModel();
    RecipientRowModel* there = hereExcluded ? m_included : m_excluded;
    const int current = currentFindRow();
    // Rows 0 and -1 have nothing above them, so the step is skipped and the search goes on in the
    // other grid.
    const int previous =
        current > 0 ? recipientsfind::findRow(here->rows(), here->fieldKeys(), m_currentSearch, current - 1, false)
                    : -1;
    if (previous >= 0) {
        showFound(shownGrid(), previous);
        return;
    }
    const int other =
        recipientsfind::findRow(there->rows(), there->fieldKeys(), m_currentSearch, there->rowCount() - 1, false);
    if (other >= 0) {
        showExcluded(!hereExcluded);
        showFound(shownGrid(), other);
        return;
    }
    // With ten rows, matches in 2 and 7 and the current row 2, nothing is found in rows 1 and 0;
    // if the other grid has none either, the search from row 9 upwards reaches 7.
    const int last =
        recipientsfind::findRow(here->rows(), here->fieldKeys(), m_currentSearch, here->rowCount() - 1, false);
    if (last >= 0)
        showFound(shownGrid(), last);
}
