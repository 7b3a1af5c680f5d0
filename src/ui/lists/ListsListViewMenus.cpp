// The toolbars of the contacts screen: the menus and their dispatch, the count texts of
// the switch buttons and the title, and the empty-list panel.
#include "ListsListCounts.h"
#include "ListsListViewController.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/ListMetadata.h"
#include "ui/kit/MenuCloseRule.h"

#include <QFontMetrics>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// These names are the base of others: makeMenuButton adds "Button" for the button and a dot with
// the key for each action, as in "listImportMenu.2". updateImportEntries looks for that ending, so
// the pattern must stay the same in both places.
QString menuName(ListsListViewController::Menu menu)
{
    switch (menu) {
    case ListsListViewController::Menu::Import:
        return QStringLiteral("listImportMenu");
    case ListsListViewController::Menu::SelectInclude:
        return QStringLiteral("listSelectMenu");
    case ListsListViewController::Menu::SelectExclude:
        return QStringLiteral("listSelectExcludeMenu");
    case ListsListViewController::Menu::ExportInclude:
        return QStringLiteral("listExportMenu");
    case ListsListViewController::Menu::ExportExclude:
        return QStringLiteral("listExportExcludeMenu");
    }
    return {};
}

// The key serves as an index into the tables below, so their order has to follow the values of the
// key constants. A new constant needs its text at the matching place.
QString menuTitleKey(ListsListViewController::Menu menu, int key)
{
    using Menu = ListsListViewController::Menu;
    if (menu == Menu::Import) {
        static const char* const keys[] = {"UcListContacts_File", "UcListContacts_CopyPaste", "UcListContacts_DataBase",
                                           "UcListContacts_AddressBook"};
        // A key outside 0 to 3 gives an empty text key instead of a read past the table.
        return key >= 0 && key < 4 ? QString::fromLatin1(keys[key]) : QString();
    }
    // Two entries need no table: key 0 is the selection, and any other key gets the text for all
    // contacts.
    if (menu == Menu::ExportInclude || menu == Menu::ExportExclude)
        return key == 0 ? QStringLiteral("UcListContacts_ExportSelectedContacts")
                        : QStringLiteral("UcListContacts_ExportAllContacts");
    static const char* const keys[] = {
        "UcListContacts_DataGridSelectVisible",           "UcListContacts_DataGridUnselectAll",
        "UcListContacts_DataGridInverseSelection",        "UcListContacts_DataGridRemoveSelection",
        "UcListContacts_DataGridCreateCampaignSelection", "UcListContacts_DataGridIncludeSelection"};
    // The include and exclude grids share this table of 6: key 3 is the removal in both menus.
    // Which entries a grid offers is decided by buildToolbar.
    return key >= 0 && key < 6 ? QString::fromLatin1(keys[key]) : QString();
}

const char* unknownKeyMessage(ListsListViewController::Menu menu)
{
    switch (menu) {
    case ListsListViewController::Menu::SelectInclude:
        return "UNKWON SELECTION KEY FOR SELECTION SCROLL BUTTON IN INCLUDE GRID LIST";
    case ListsListViewController::Menu::SelectExclude:
        return "UNKWON SELECTION KEY FOR SELECTION SCROLL BUTTON IN EXCLUDE GRID LIST";
    case ListsListViewController::Menu::ExportInclude:
        return "UNKWON SELECTION KEY FOR EXPORT SCROLL BUTTON IN INCLUDE GRID LIST";
    case ListsListViewController::Menu::ExportExclude:
        return "UNKWON SELECTION KEY FOR EXPORT SCROLL BUTTON IN EXCLUDE GRID LIST";
    // The import case leaves the switch for the final return, which also serves a value outside
    // the enumeration.
    case ListsListViewController::Menu::Import:
        break;
    }
    return "UNKWON SELECTION KEY FOR IMPORT SCROLL BUTTON IN INCLUDE GRID LIST";
}

// The grid's selected contacts, in row order.
ListsListTableModel::Contacts selectedContacts(ListsListTableView* grid)
{
    // selectedRows() promises no row order: rows picked as 7, 2, 5 may come back that way. Sorting
    // gives 2, 5, 7, so an export or a campaign follows the order of the grid. A row for which
    // contactAt() has nothing is left out.
    QList<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    ListsListTableModel::Contacts contacts;
    for (int row : rows) {
        if (const auto contact = grid->gridModel()->contactAt(row))
            contacts.append(contact);
    }
    return contacts;
}

// An export offered with nothing to export is off, and says why: the grid holds no
// contacts, or none is selected.
void offerExports(QMenu* popup, ListsListTableView* grid)
{
    // A missing grid makes both answers false, so both entries are switched off and no pointer is
    // followed.
    const bool anyContact = grid && !grid->gridModel()->tableContent().isEmpty();
    const bool anySelected = grid && !selectedContacts(grid).isEmpty();
    for (QAction* action : popup->actions()) {
        const bool selection = action->data().toInt() == ListsListViewController::ExportSelected;
        // With 10 contacts and none selected, exporting all stays on while exporting the selection
        // is off with the "no selection" text. With no contacts both are off with the "no contact"
        // text. An entry that is on gets an empty tooltip, which clears an earlier reason.
        const bool offered = selection ? anySelected : anyContact;
        action->setEnabled(offered);
        action->setToolTip(offered ? QString()
                                   : Strings::text(anyContact ? QStringLiteral("UcListContacts_ExportNoSelection")
                                                              : QStringLiteral("UcListContacts_ExportNoContact")));
    }
}

void inverseSelection(ListsListTableView* grid)
{
    QItemSelectionModel* selection = grid->selectionModel();
    const int rows = grid->model()->rowCount();
    const int columns = grid->model()->columnCount();
    // An empty grid has no corner cells to span: the last row would be -1.
    if (rows == 0 || columns == 0)
        return;
    const QItemSelection all(grid->model()->index(0, 0), grid->model()->index(rows - 1, columns - 1));
    // Toggle flips every row of the range: with rows 0 and 3 of 5 selected, rows 1, 2 and 4 are
    // selected afterwards. The Rows flag extends the change to entire rows, which selectedRows()
    // needs in order to report them.
    selection->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

} // namespace

// Builds a button with its menu and registers it in m_menuButtons, where menuButton() and menu()
// find it. The entries appear in the order of `keys`, and every choice goes through selectedItem.
QPushButton* ListsListViewController::makeMenuButton(QWidget* parent, Menu menu, const QString& title,
                                                     const QList<int>& keys)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(menuName(menu) + QStringLiteral("Button"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 10px; color: rgb(90,90,90); }"));
    // The menu is a child of the button: it is deleted with it, and menu() relies on this to find
    // it with findChild.
    auto* popup = new QMenu(button);
    popup->setObjectName(menuName(menu));
    for (int key : keys) {
        QAction* action = popup->addAction(Strings::text(menuTitleKey(menu, key)));
        action->setObjectName(QStringLiteral("%1.%2").arg(menuName(menu)).arg(key));
        // The key is kept on the action as well, since offerExports and setCampaignCreator
        // recognise their entries by it.
        action->setData(key);
        connect(action, &QAction::triggered, this, [this, menu, key] { selectedItem(menu, key); });
    }
    const bool exports = menu == Menu::ExportInclude || menu == Menu::ExportExclude;
    // A QMenu does not show the tooltips of its actions unless told to. The export menus need them
    // to say why an entry is off.
    popup->setToolTipsVisible(exports);
    // Shown without waiting on it, so that the rest of the window keeps answering.
    MenuCloseRule::follow(popup, button);
    connect(button, &QPushButton::clicked, popup, [this, menu, exports, button, popup] {
        // The state is worked out at each click, because contacts and selection change between
        // openings. The grid pointer is read at that moment too, not when the toolbar is built.
        if (exports)
            offerExports(popup, menu == Menu::ExportInclude ? m_include : m_exclude);
        // The bottom left corner of the button, in screen coordinates, so the menu opens just
        // beneath it.
        popup->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    m_menuButtons.insert(int(menu), button);
    return button;
}

QPushButton* ListsListViewController::includeButton() const
{
    return m_includeButton;
}

QPushButton* ListsListViewController::excludeButton() const
{
    return m_excludeButton;
}

QLabel* ListsListViewController::panelTitle() const
{
    return m_panelTitle;
}

// Gives null for a menu whose toolbar has not been built, so callers test the result before using
// it.
QPushButton* ListsListViewController::menuButton(Menu menu) const
{
    return m_menuButtons.value(int(menu));
}

QMenu* ListsListViewController::menu(Menu menu) const
{
    QPushButton* button = menuButton(menu);
    return button ? button->findChild<QMenu*>() : nullptr;
}

// The two bars differ in what their grid can do: importing and creating a campaign belong to the
// include grid, putting contacts back to the exclude grid. selectedItem makes the same
// distinction, so a key moved to the other bar must be allowed there too. Selection titles start
// at 0 and are kept up by updateSelectionTitles.
QWidget* ListsListViewController::buildToolbar(QWidget* parent, bool include)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(include ? QStringLiteral("listToolbarInclude") : QStringLiteral("listToolbarExclude"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (include) {
        layout->addWidget(makeMenuButton(bar, Menu::Import, Strings::text(QStringLiteral("UcListContacts_Import")),
                                         {ImportFile, ImportCopyPaste, ImportDataBase, ImportAddressBook}));
        layout->addWidget(
            makeMenuButton(bar, Menu::SelectInclude, ListsListCounts::selectionTitle(true, 0),
                           {SelectVisible, UnselectAll, InverseSelection, RemoveSelection, CreateCampaignSelection}));
        layout->addWidget(makeMenuButton(bar, Menu::ExportInclude,
                                         Strings::text(QStringLiteral("UcListContacts_Export")),
                                         {ExportSelected, ExportAll}));
    } else {
        layout->addWidget(
            makeMenuButton(bar, Menu::SelectExclude, ListsListCounts::selectionTitle(false, 0),
                           {SelectVisible, UnselectAll, InverseSelection, IncludeSelection, RemoveSelection}));
        layout->addWidget(makeMenuButton(bar, Menu::ExportExclude,
                                         Strings::text(QStringLiteral("UcListContacts_Export")),
                                         {ExportSelected, ExportAll}));
    }
    return bar;
}

// The single place where menu choices are carried out, for the toolbars and for the import menu of
// the empty-list panel. `menu` decides the grid and `key` the action; the import entries do not
// use the grid.
void ListsListViewController::selectedItem(Menu menu, int key)
{
    const bool include = menu == Menu::SelectInclude || menu == Menu::ExportInclude;
    ListsListTableView* grid = include ? m_include : m_exclude;
    switch (menu) {
    case Menu::SelectInclude:
    case Menu::SelectExclude:
        if (key == SelectVisible) {
            grid->selectAll();
        } else if (key == UnselectAll) {
            grid->clearSelection();
        } else if (key == InverseSelection) {
            inverseSelection(grid);
        } else if (key == RemoveSelection) {
            // Two of the keys are valid for one grid only and are tested together with `include`.
            // In the wrong menu they fall through to the log like an unknown key.
            grid->deleteSelection();
        } else if (key == CreateCampaignSelection && include) {
            const Contacts contacts = selectedContacts(grid);
            // An empty selection creates no campaign. The fields go along with the contacts so
            // that the receiver can tell what their columns mean.
            if (!contacts.isEmpty() && m_createCampaign)
                m_createCampaign(contacts, includeModel()->contactFields());
        } else if (key == IncludeSelection && !include) {
            grid->includeSelection();
        } else {
            QV_LOG_ERROR(unknownKeyMessage(menu));
            return;
        }
        // The actions above can change the selection or the rows, so the counts on the buttons are
        // renewed. An unknown key has returned before this.
        updateSelectionTitles();
        return;
    case Menu::ExportInclude:
    case Menu::ExportExclude:
        if (key == ExportSelected) {
            const Contacts contacts = selectedContacts(grid);
            if (!contacts.isEmpty())
                actionExportContacts(contacts);
        } else if (key == ExportAll) {
            if (!grid->gridModel()->tableContent().isEmpty())
                actionExportContacts(currentTableView()->gridModel()->tableContent());
        } else {
            QV_LOG_ERROR(unknownKeyMessage(menu));
        }
        return;
    case Menu::Import:
        if (key == ImportFile)
            importFile();
        else if (key == ImportCopyPaste)
            importCopyPaste();
        else if (key == ImportAddressBook)
            importAddressBook();
        else if (key == ImportDataBase)
            importDataBase();
        else
            QV_LOG_ERROR(unknownKeyMessage(menu));
        return;
    }
}

void ListsListViewController::updateSelectionTitles()
{
    // Either toolbar may be missing, in which case its title is skipped.
    if (QPushButton* button = menuButton(Menu::SelectInclude))
        button->setText(ListsListCounts::selectionTitle(true, m_include->selectionModel()->selectedRows().size()));
    if (QPushButton* button = menuButton(Menu::SelectExclude))
        button->setText(ListsListCounts::selectionTitle(false, m_exclude->selectionModel()->selectedRows().size()));
}

void ListsListViewController::updateSwitchTableViewButton()
{
    // "Shown" is what passes the filter and "held" is what the list contains: a filter matching 3
    // of 120 contacts gives 3 and 120. The title helpers receive both, together with whether
    // criteria are active.
    const qsizetype shown = includeModel()->tableContent().size();
    const qsizetype held = includeModel()->countContacts();
    const qsizetype excludedShown = excludeModel()->tableContent().size();
    const qsizetype excludedHeld = excludeModel()->countContacts();
    // The list counts what it holds, whatever a filter shows.
    if (m_list)
        m_list->setCount(held);
    m_panelTitle->setText(ListsListCounts::panelTitle(m_isCriterions, shown, held));
    // The title and the pair of switch buttons take turns: with no exclude grid there is nothing
    // to switch between and the title is shown, otherwise the two buttons are.
    m_panelTitle->setVisible(!m_showExcludeGrid);
    showNoContactView(shown == 0);
    m_includeButton->setText(ListsListCounts::includeButtonTitle(m_isCriterions, shown, held));
    m_excludeButton->setText(ListsListCounts::excludeButtonTitle(m_isCriterions, excludedShown, excludedHeld));
    for (QPushButton* button : {m_includeButton.data(), m_excludeButton.data()}) {
        // The width is fixed, so it must be worked out again whenever the text changes, or a
        // longer count would be cut. size() also copes with a text on several lines, taking the
        // widest; the 40 pixels leave room around it.
        button->setFixedWidth(QFontMetrics(button->font()).size(0, button->text()).width() + 40);
        button->setVisible(m_showExcludeGrid);
    }
}

void ListsListViewController::configNoContactView()
{
    // The panel is a child of the include grid and lies over it without belonging to a layout, so
    // m_include must exist first. showNoContactView sets its place and size.
    m_noContactView = new QWidget(m_include);
    m_noContactView->setObjectName(QStringLiteral("listNoContactView"));
    auto* layout = new QVBoxLayout(m_noContactView);
    auto* message = new QLabel(Strings::text(QStringLiteral("UcListContacts_NoContact")), m_noContactView);
    message->setAlignment(Qt::AlignCenter);
    message->setStyleSheet(QStringLiteral("color: rgb(120,120,120); font-size: 15px;"));
    layout->addWidget(message);
    auto* buttons = new QHBoxLayout;
    m_addContactButton = new QPushButton(Strings::text(QStringLiteral("UcListContacts_AddContact")), m_noContactView);
    m_addContactButton->setObjectName(QStringLiteral("listNoContactAddButton"));
    m_addContactButton->setFixedWidth(
        QFontMetrics(m_addContactButton->font()).horizontalAdvance(m_addContactButton->text()) + 40);
    m_importContactButton =
        new QPushButton(Strings::text(QStringLiteral("UcListContacts_ImportContacts")), m_noContactView);
    m_importContactButton->setObjectName(QStringLiteral("listNoContactImportButton"));
    m_importContactButton->setFixedWidth(
        QFontMetrics(m_importContactButton->font()).horizontalAdvance(m_importContactButton->text()) + 40);
    auto* popup = new QMenu(m_importContactButton);
    popup->setObjectName(QStringLiteral("listNoContactImportMenu"));
    for (int key : {ImportFile, ImportCopyPaste, ImportDataBase, ImportAddressBook}) {
        QAction* action = popup->addAction(Strings::text(menuTitleKey(Menu::Import, key)));
        // The name ends in a dot and the key, like those of the toolbar menu, so that
        // updateImportEntries can find these actions too.
        action->setObjectName(QStringLiteral("listNoContactImportMenu.%1").arg(key));
        // The database entry starts out hidden when no chooser is set yet; a chooser set later
        // brings it back through updateImportEntries.
        action->setVisible(key != ImportDataBase || bool(m_databaseTableChooser));
        // Goes through the toolbar's own dispatch, so an import started from the panel behaves the
        // same.
        connect(action, &QAction::triggered, this, [this, key] { selectedItem(Menu::Import, key); });
    }
    MenuCloseRule::follow(popup, m_importContactButton);
    connect(m_importContactButton, &QPushButton::clicked, popup, [this, popup] {
        popup->popup(m_importContactButton->mapToGlobal(QPoint(0, m_importContactButton->height())));
    });
    connect(m_addContactButton, &QPushButton::clicked, this, [this] { m_include->addNewContact(); });
    buttons->addStretch(1);
    buttons->addWidget(m_importContactButton);
    buttons->addSpacing(20);
    buttons->addWidget(m_addContactButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_noContactView->adjustSize();
    // Hidden until updateSwitchTableViewButton has counted the contacts and asks for it.
    m_noContactView->hide();
}

void ListsListViewController::showNoContactView(bool show)
{
    // The counts may be refreshed before the panel is built.
    if (!m_noContactView)
        return;
    // A filter that matches nothing in a list that holds contacts is no empty list.
    const bool filteredOut = m_isCriterions && includeModel()->countContacts() > 0;
    // Without a callback the screen counts as unlocked. During an import the panel stays away,
    // since its buttons would let the person add contacts or start another import.
    const bool locked = m_isLockScreen && m_isLockScreen();
    // With 50 contacts held and a filter that matches none, `show` is true but `filteredOut` is
    // too, so the panel stays hidden.
    const bool visible = show && !filteredOut && !locked;
    if (visible) {
        // At least 420 by 120, more if the texts need it, and centred on the grid: in a grid of
        // 1000 by 600 the smallest panel sits at 290, 240. The place is worked out on each
        // showing, as the grid may have been resized since the last one.
        const QSize size = m_noContactView->sizeHint().expandedTo(QSize(420, 120));
        m_noContactView->setGeometry((m_include->width() - size.width()) / 2, (m_include->height() - size.height()) / 2,
                                     size.width(), size.height());
        // Brings the panel in front of the grid's other child widgets, which would otherwise cover
        // it.
        m_noContactView->raise();
    }
    m_noContactView->setVisible(visible);
}
