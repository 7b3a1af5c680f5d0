/*
 * Shows the account's lists in a table and runs what the user does with them: searching, creating,
 * renaming, deleting, opening, saving and turning one into a campaign. The table model holds the
 * rows; its change signals rebuild the widgets laid over the cells and switch between the table
 * and the empty text. Names and confirmations are asked in popins, whose answers come back through
 * the choseYes overloads, told apart by popin type and tag. Work on databases goes to a background
 * task that holds copied values, then returns to the main thread, where a QPointer tells whether
 * this screen still exists. A list locked by a save is not opened, and its row's buttons are
 * disabled.
 */
#include "ListsViewController.h"

#include "ListsListControllerViewController.h"
#include "ListsTableModel.h"
#include "OpenedListModel.h"
#include "campaignmanager/CampaignEntries.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "import/ImportRecipientsImportList.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "lists/ListSaveQueue.h"
#include "session/AccountContext.h"
#include "ui/kit/ElidedTextButton.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/SpinnerView.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ApiAccessPopinController.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The create and delete tags may both be 0, because they travel on different popin types and so
// reach different choseYes overloads. Create and rename share EditNamePopinController, so those
// two must differ.
constexpr int kCreateTag = 0;
constexpr int kRenameTag = 1;
constexpr int kDeleteTag = 0;
constexpr int kRowHeight = 45;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// Falls back to the computer's own zone when there is no context or the context has no clock, so
// the model gets a zone in either case.
QTimeZone zoneOf(const std::shared_ptr<const AccountContext>& context)
{
    return context && context->clock ? context->clock->userTimeZone() : QTimeZone::systemTimeZone();
}

} // namespace

// The model's arguments read m_context, not the context parameter, which has been moved from by
// then. This relies on m_context being declared before m_model in the class, since members are
// initialised in declaration order.
ListsViewController::ListsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                         std::shared_ptr<ListSaveQueue> saveQueue, QObject* parent)
    : Screen(navigator, parent)
    , m_context(std::move(context))
    , m_saveQueue(std::move(saveQueue))
    , m_model(new ListsTableModel(m_context ? m_context->accountID : QString(), zoneOf(m_context), this))
{
    // The queue may be null; the code here that uses it tests for that first. The connection is
    // queued, so the reload runs from this object's event loop and not inside the queue's own
    // call.
    if (m_saveQueue) {
        // A saved list shows its new count and dates: every list is read again, sorted.
        connect(
            m_saveQueue.get(), &ListSaveQueue::listSaved, this, [this](const QString&, bool) { m_model->load(); },
            Qt::QueuedConnection);
    }
    // Both signals are connected before the first load below, so none of its notifications can be
    // missed. They may arrive before loadView has run; updateNoContactView then returns early,
    // having no views yet.
    connect(m_model, &ListsTableModel::contentChanged, this, [this] { updateNoContactView(); });
    connect(m_model, &ListsTableModel::rowsRead, this, [this] { updateNoContactView(); });
    m_model->load();
}

ListsViewController::~ListsViewController() = default;

QString ListsViewController::title() const
{
    return text("UcListMain_Breadcrumb");
}

QString ListsViewController::backButtonCaption() const
{
    return text("UcListContacts_Backward");
}

QWidget* ListsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ListsViewController"));
    // A plain child widget does not paint its palette's window colour by itself; without the auto
    // fill, the grey set below would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(245, 245, 245));
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 12);

    auto* header = new QHBoxLayout;
    header->addStretch(1);
    m_searchField = new QLineEdit(view);
    m_searchField->setObjectName(QStringLiteral("listsSearchField"));
    m_searchField->setPlaceholderText(text("UcListMain_Search"));
    m_searchField->setFixedWidth(220);
    // Each change of the text, clearing included, runs a new search at once; there is no delay and
    // no need to press Enter.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& typed) { search(typed); });
    header->addWidget(m_searchField);
    header->addSpacing(10);
    auto* add = PopinButtons::makeConfirmButton(view);
    add->setObjectName(QStringLiteral("listsAddButton"));
    const AttributedString addTitle = FontManager::styledText(text("UcListMain_AddList"), 2408);
    add->setAttributedTitle(addTitle);
    // The button follows the width of its translated title, with 50 pixels added for the margins:
    // a title 83.6 wide is cut to 83 and gives a button of 133.
    add->setFixedSize(int(addTitle.size().width()) + 50, 30);
    connect(add, &QAbstractButton::clicked, this, [this] { askNewListName(); });
    m_addButton = add;
    header->addWidget(add);
    layout->addLayout(header);

    m_table = new QTableView(view);
    m_table->setObjectName(QStringLiteral("listsTable"));
    m_table->setModel(m_model);
    // After the table's own handling of the changes, which drops the rows' widgets.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { installRowWidgets(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { installRowWidgets(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { installRowWidgets(); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { installRowWidgets(); });
    // Rows are neither selected nor edited in place: the buttons laid over the cells do the work,
    // and each one knows its own list.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Sorting by the view stays off because the header clicks are handled below, where the model's
    // orderColumn is called directly and the actions column can be left out.
    m_table->setSortingEnabled(false);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setFixedHeight(28);
    columns->setSectionResizeMode(ListsTableModel::NameColumn, QHeaderView::Stretch);
    for (int column = ListsTableModel::CreationDateColumn; column < ListsTableModel::ColumnCount; ++column)
        columns->setSectionResizeMode(column, QHeaderView::Fixed);
    // The four fixed widths add up to 640 pixels and the name column stretches over the rest: in a
    // viewport 1000 wide it gets 360.
    columns->resizeSection(ListsTableModel::CreationDateColumn, 150);
    columns->resizeSection(ListsTableModel::ContactsColumn, 110);
    columns->resizeSection(ListsTableModel::LastModificationColumn, 150);
    columns->resizeSection(ListsTableModel::ActionsColumn, 230);
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(false);
    // A click sorts upwards unless this column already shows an upward arrow. Clicking the
    // contacts column three times gives ascending, descending, ascending; clicking another column
    // after that starts at ascending again. The header's own indicator is the state read here, so
    // it must be updated along with the model's order.
    connect(columns, &QHeaderView::sectionClicked, this, [this, columns](int column) {
        if (column == ListsTableModel::ActionsColumn)
            return;
        const bool ascending = !(columns->isSortIndicatorShown() && columns->sortIndicatorSection() == column &&
                                 columns->sortIndicatorOrder() == Qt::AscendingOrder);
        columns->setSortIndicatorShown(true);
        columns->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        m_model->orderColumn(column, ascending);
    });
    layout->addWidget(m_table, 1);

    // The label shares the layout with the table at the same stretch. updateNoContactView shows
    // exactly one of the two, so the visible one takes the whole space below the header.
    m_noContactView = new QLabel(text("UcListMain_NoList"), view);
    m_noContactView->setObjectName(QStringLiteral("listsEmpty"));
    m_noContactView->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noContactView, 1);
    // The model has been loading since the constructor, so rows may be there already, and their
    // signals came when no table existed. These two calls catch up with that state.
    installRowWidgets();
    updateNoContactView();
    return view;
}

// The API state is passed on before the load, as installRowWidgets reads it from the model to
// decide whether a row gets its API button. A reload put off by setNeedRefresh while the screen
// was hidden is done here, once, and without a search text.
void ListsViewController::viewWillAppear()
{
    Screen::viewWillAppear();
    if (m_context)
        m_model->setApiActivated(m_context->isApiActivated());
    m_model->load();
    m_couldRefresh = true;
    if (m_needRefresh) {
        m_model->loadWithSearch(QString());
        m_needRefresh = false;
    }
}

// From here on setNeedRefresh only notes the request, and viewWillAppear carries it out.
void ListsViewController::viewWillDisappear()
{
    Screen::viewWillDisappear();
    m_couldRefresh = false;
}

void ListsViewController::refreshData()
{
    m_model->load();
}

// Several requests made while the screen is hidden collapse into one flag, hence into one reload
// at the next appearance.
void ListsViewController::setNeedRefresh()
{
    if (m_couldRefresh)
        m_model->loadWithSearch(QString());
    else
        m_needRefresh = true;
}

bool ListsViewController::isSavingList() const
{
    return m_saveQueue && m_saveQueue->isSavingList();
}

// Runs after each content change and each read of the rows, and once from loadView. With 0 rows
// and hasRead false the table stays visible; with 0 rows and hasRead true the label replaces it.
void ListsViewController::updateNoContactView()
{
    if (!m_table || !m_noContactView)
        return;
    // Until the lists are read, no row does not mean no list.
    const bool empty = m_model->rowCount() == 0 && m_model->hasRead();
    m_table->setVisible(!empty);
    m_noContactView->setVisible(empty);
    // Lists in a folder that cannot be read, or whose folder cannot be written (the walk
    // over the lists enters only what may be changed), are not found: the folder is named
    // then, never "no list yet".
    const QString lists = m_context ? FileSystem::pathForKind(DataKind::Lists, m_context->accountID) : QString();
    // The folder is examined only when the table is empty and a path is known, so a filled table
    // costs no disk access. Unknown serves as "no obstacle found" and leads to the ordinary empty
    // text.
    const StorageFailure::Cause cause =
        empty && !lists.isEmpty() ? StorageFailure::folderCause(lists) : StorageFailure::Cause::Unknown;
    const bool unreachable = cause != StorageFailure::Cause::Unknown;
    m_noContactView->setText(unreachable ? text("UcListMain_FolderUnreachable").arg(StorageFailure::text(cause, lists))
                                         : text("UcListMain_NoList"));
    // The same label serves both messages, so wrapping and style are set on each call; otherwise
    // the red style would stay after the folder became reachable again.
    m_noContactView->setWordWrap(unreachable);
    m_noContactView->setStyleSheet(unreachable ? QStringLiteral("color: #d0021b; margin: 40px;") : QString());
}

// Rebuilds the name and actions widgets of every row from the model's present state.
// setIndexWidget hands each widget to the table and deletes the one it replaces, so no pointer to
// a row's widget may be kept between calls.
void ListsViewController::installRowWidgets()
{
    if (!m_table)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const bool locked = m_model->isLocked(row);
        const QString listID = m_model->listAt(row)->getID();
        // The handlers keep the list's identifier and look its row up at click time, since
        // sorting, adding or deleting can move it. A list built at row 2 that has since moved to
        // row 5 is still the one acted on.
        const auto rowOf = [this, listID] { return m_model->rowOfList(listID); };

        auto* name = new QWidget;
        // Covers the cell's own text, which stays for sorting and reading.
        name->setAutoFillBackground(true);
        name->setBackgroundRole(QPalette::Base);
        auto* nameLayout = new QHBoxLayout(name);
        nameLayout->setContentsMargins(10, 0, 6, 0);
        if (locked) {
            auto* spinner = new SpinnerView(name);
            spinner->setObjectName(QStringLiteral("listBusy"));
            spinner->setFixedSize(16, 16);
            spinner->startAnimation();
            nameLayout->addWidget(spinner);
        }
        // A long name ends with "…", the whole of it in the tool tip.
        auto* open = new ElidedTextButton(m_model->listAt(row)->DisplayName(), name);
        open->setObjectName(QStringLiteral("listName"));
        open->setFlat(true);
        open->setCursor(Qt::PointingHandCursor);
        open->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold;"));
        open->setEnabled(!locked);
        connect(open, &QPushButton::clicked, this, [this, rowOf] { goToListViewController(m_model->listAt(rowOf())); });
        nameLayout->addWidget(open, 1);
        m_table->setIndexWidget(m_model->index(row, ListsTableModel::NameColumn), name);

        auto* actions = new QWidget;
        auto* actionLayout = new QHBoxLayout(actions);
        actionLayout->setContentsMargins(4, 0, 4, 0);
        actionLayout->setSpacing(2);
        // This helper captures the loop's locals by reference and is used only within the
        // iteration. The click handlers given to it live as long as their buttons, so they capture
        // by value.
        const auto action = [&](const char* objectName, const QString& caption, const char* tip, auto onClick) {
            auto* button = new QPushButton(caption, actions);
            button->setObjectName(QString::fromLatin1(objectName));
            button->setToolTip(text(tip));
            button->setFixedHeight(26);
            // A locked row keeps its buttons, greyed, so the row's layout does not shift while the
            // list is being saved.
            button->setEnabled(!locked);
            connect(button, &QPushButton::clicked, this, onClick);
            actionLayout->addWidget(button);
        };
        action("listEdit", QStringLiteral("\u270E"), "UcListMain_Edit",
               [this, rowOf] { goToListViewController(m_model->listAt(rowOf())); });
        action("listCampaign", QStringLiteral("\u2709"), "UcListMain_Campaign",
               [this, rowOf] { createCampaignFromListMetadata(m_model->listAt(rowOf())); });
        action("listRename", QStringLiteral("Aa"), "UcListMain_Rename", [this, rowOf] { askRename(rowOf()); });
        action("listDelete", QStringLiteral("\u2715"), "UcListMain_Delete", [this, rowOf] { askDelete(rowOf()); });
        if (m_model->apiActivated()) {
            action("listApi", QStringLiteral("API"), "UcListMain_Api",
                   [this, rowOf] { showRegistrationAddresses(rowOf()); });
        }
        actionLayout->addStretch(1);
        m_table->setIndexWidget(m_model->index(row, ListsTableModel::ActionsColumn), actions);
    }
}

// Only a weak reference is kept, for lastPopin(), so this screen does not prolong the popin's
// life. Without a navigator nothing is shown.
void ListsViewController::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    m_lastPopin = popin;
    if (Navigator* shown = navigator())
        shown->showPopin(popin);
}

// Tag -1 matches none of the tags used here and the delegate is empty, because the answer to a
// plain message calls for no action.
void ListsViewController::tell(const QString& message)
{
    showPopin(PopinContentController::create<ChoicePopinController>(
        title(), message, text("UcGeneral_OK"), QString(), -1, ChoicePopinController::Delegate(), QVariant(), false));
}

// The text is lowered before it reaches the model, so "News" and "news" give the same search. An
// empty field loads with an empty search.
void ListsViewController::search(const QString& typed)
{
    m_model->loadWithSearch(typed.toLower());
}

// The opener is kept in a member because the popin's answer brings back only the popin; choseYes
// picks it up from there. An empty opener means the new screen is pushed on the navigator.
void ListsViewController::askNewListName(OpenList open)
{
    m_openNewList = std::move(open);
    auto popin = PopinContentController::create<EditNamePopinController>(text("UcListCreateList_Title"));
    popin->setCaption(text("UcListCreateList_LblNameNewFiltering"));
    popin->setYes(text("UcListCreateList_BtnOk"));
    popin->setNo(text("UcListCreateList_BtnCancel"));
    popin->setTag(kCreateTag);
    // Row -1 stands for no row, so the names are asked for without an exception; askRename passes
    // its own row instead, which leaves the list's current name allowed.
    popin->setForbiddenNames(m_model->namesExcept(-1));
    popin->setEditNameDelegate(this);
    // The popin waits for the list to be made: a failure is said there, the name kept.
    popin->setProgress(true);
    showPopin(popin);
}

void ListsViewController::askRename(int row)
{
    const auto list = m_model->listAt(row);
    if (!list)
        return;
    auto popin =
        PopinContentController::create<EditNamePopinController>(text("UcListRename_Title"), list->DisplayName());
    popin->setCaption(text("UcListCreateList_LblNameNewFiltering"));
    popin->setYes(text("UcListCreateList_BtnOk"));
    popin->setNo(text("UcListCreateList_BtnCancel"));
    popin->setTag(kRenameTag);
    // The popin carries the identifier and not the row, as the table may be reloaded or sorted
    // while the user types.
    popin->setObject(list->getID());
    popin->setForbiddenNames(m_model->namesExcept(row));
    popin->setEditNameDelegate(this);
    popin->setProgress(true);
    showPopin(popin);
}

// Nothing is deleted here: the identifier goes with the question, and the ChoicePopinController
// overload of choseYes deletes after a yes.
void ListsViewController::askDelete(int row)
{
    const auto list = m_model->listAt(row);
    if (!list)
        return;
    showPopin(PopinContentController::create<ChoicePopinController>(
        text("UcListMain_RemoveListTitle"), text("UcListMain_RemoveListMessage").arg(list->DisplayName()),
        text("UcListMain_RemoveListOkButton"), text("UcListMain_RemoveListCancelButton"), kDeleteTag,
        ChoicePopinController::Delegate(this), QVariant(list->getID()), false));
}

void ListsViewController::showRegistrationAddresses(int row)
{
    // One reading at a time: a second click meanwhile would open a second popin.
    if (m_readingRegistrationAddresses || !m_model->listAt(row))
        return;
    // Set before the reading starts and cleared in its callback on both outcomes; if it stayed
    // set, later clicks would be ignored.
    m_readingRegistrationAddresses = true;
    const QPointer<ListsViewController> self(this);
    m_model->readRegistrationAddresses(row, [self](std::optional<QList<ApiAccess>> rows) {
        if (!self)
            return;
        self->m_readingRegistrationAddresses = false;
        // No value means the reading failed. An empty list is a successful reading and still opens
        // the popin.
        if (!rows) {
            QV_LOG_ERROR("The fields of a list could not be read for its registration addresses");
            self->tell(text("UcListContactsUrlRegistration_ReadFailed"));
            return;
        }
        self->showPopin(PopinContentController::create<ApiAccessPopinController>(
            text("UcListContactsUrlRegistration_Title"), *rows,
            text("UcListContactsUrlRegistration_WarningDetailsLink")));
    });
}

// Creation goes on in the background and the popin stays open until it ends, while a rename is
// done at once and answered here. The popin must be owned by a shared_ptr, as shared_from_this
// requires; the weak reference taken from it lets the user close the popin while the list is being
// made.
void ListsViewController::choseYes(EditNamePopinController* popin)
{
    if (!popin)
        return;
    const QString name = popin->trimmedValue();
    const std::weak_ptr<EditNamePopinController> asking =
        std::static_pointer_cast<EditNamePopinController>(popin->shared_from_this());
    if (popin->tag() == kCreateTag) {
        // Kept until the list is made: a failure leaves the popin for another try.
        createListNamed(name, m_openNewList, asking);
    } else if (popin->tag() == kRenameTag) {
        const int row = m_model->rowOfList(popin->object().toString());
        if (m_model->renameList(row, name)) {
            popin->close();
        } else {
            QV_LOG_ERROR("The list %1 could not be renamed", popin->object().toString());
            popin->showFailure(text("UcListRename_Failed"));
        }
    }
}

// Drops the opener along with whatever it captured, since no list will be made for it.
void ListsViewController::choseNo(EditNamePopinController*)
{
    m_openNewList = {};
}

void ListsViewController::choseYes(ChoicePopinController* popin)
{
    if (!popin || popin->tag() != kDeleteTag)
        return;
    // A negative row means the list has left the table since the question was asked: nothing is
    // deleted and no failure is shown.
    const int row = m_model->rowOfList(popin->object().toString());
    if (row >= 0 && !m_model->deleteList(row)) {
        QV_LOG_ERROR("The list %1 could not be deleted", popin->object().toString());
        // A look at the folder and the disk, no statement.
        const QString lists = m_context ? FileSystem::pathForKind(DataKind::Lists, m_context->accountID) : QString();
        tell(StorageFailure::failureText(QStringLiteral("UcListMain_RemoveListFailed"), {}, lists));
    }
}

// Creation has three stages: metadata and database in the background, then the row and the screen
// on the main thread. The account identifier is copied first, so the background part does not read
// this object's members.
void ListsViewController::createListNamed(const QString& name, OpenList open,
                                          std::weak_ptr<EditNamePopinController> asking)
{
    const QString accountID = m_context ? m_context->accountID : QString();
    const QPointer<ListsViewController> self(this);
    // Making the list writes its folder, metadata and database.
    runInBackground([self, accountID, name, open = std::move(open), asking = std::move(asking)] {
        Error error;
        std::shared_ptr<ListMetadata> list = ListMetadata::createWithAccountID(accountID, &error);
        if (list) {
            list->setDisplayName(name);
            // A list whose metadata cannot be saved is dropped, so both kinds of failure reach the
            // same path below, with the cause in error.
            if (!list->saveToMetadataWithError(&error))
                list.reset();
        }
        // The database, made now; the list's screen works over it.
        std::shared_ptr<ListRepository> repository;
        if (list) {
            repository = std::make_shared<ListRepository>(list->getID(), accountID);
            repository->countContacts();
        }
        // The cause is looked for here, off the GUI thread: the disk and the folder too.
        const QString failure =
            list ? QString()
                 : StorageFailure::failureText(QStringLiteral("UcListCreateList_Failed"), {},
                                               FileSystem::pathForKind(DataKind::Lists, accountID), error);
        runOnMainThreadAsync([self, list, repository, error, failure, open, asking] {
            if (!self)
                return;
            // Gives null when no popin was passed or when it has gone since; the list is then
            // still added and opened, and a failure is told in a popin of its own.
            const std::shared_ptr<EditNamePopinController> popin = asking.lock();
            if (!list) {
                QV_LOG_ERROR("The list could not be created: %1", error);
                // Said where the name was typed, which keeps it; else over the window.
                if (popin)
                    popin->showFailure(failure);
                else
                    self->tell(failure);
                return;
            }
            if (popin)
                popin->close();
            // The stored opener is released here; the call below uses the copy that travelled with
            // the task.
            self->m_openNewList = {};
            self->m_model->addList(list);
            // Without a screen, for lack of a navigator or because of a lock, the new list stays
            // in the table but is not opened, and listOpened is not emitted.
            const std::shared_ptr<Screen> screen = self->listScreenFor(list, repository);
            if (!screen)
                return;
            if (open)
                open(screen);
            else if (Navigator* shown = self->navigator())
                shown->push(screen, true);
            emit self->listOpened(list->getID());
        });
    });
}

void ListsViewController::openListScreen(const std::shared_ptr<ListMetadata>& list, OpenList ready)
{
    // Refers to ready itself, so it may be called only before ready is moved into the background
    // task further down. An empty ready is accepted.
    const auto refuse = [&ready] {
        if (ready)
            ready(nullptr);
    };
    if (!list || !navigator() || m_openingList)
        return refuse();
    // A list still being saved holds edits the save has not written yet.
    if (ListManager::islockListMetadataID(list->getID())) {
        tell(text("UcListMain_LockedList").arg(list->DisplayName()));
        return refuse();
    }
    // One flag covers all lists: while list A opens, a request for list B is refused with a null
    // screen and no message. It is set and cleared on the main thread, so it needs no lock.
    m_openingList = true;
    const QPointer<ListsViewController> self(this);
    // Opening the database runs its statements (and a migration) off the GUI thread.
    runInBackground([self, list, ready = std::move(ready)] {
        auto repository = std::make_shared<ListRepository>(list->getID(), list->accountID());
        runOnMainThreadAsync([self, list, repository = std::move(repository), ready] {
            if (!self)
                return;
            self->m_openingList = false;
            // The lock is tested again inside listScreenFor, as a save may have begun while the
            // database was opening. In that case ready receives null and the user has been told.
            const std::shared_ptr<Screen> screen = self->listScreenFor(list, repository);
            if (ready)
                ready(screen);
        });
    });
}

std::shared_ptr<Screen> ListsViewController::listScreenFor(const std::shared_ptr<ListMetadata>& list,
                                                           std::shared_ptr<ListRepository> repository)
{
    if (!list || !navigator())
        return nullptr;
    if (ListManager::islockListMetadataID(list->getID())) {
        tell(text("UcListMain_LockedList").arg(list->DisplayName()));
        return nullptr;
    }
    const QPointer<ListsViewController> self(this);
    // The callback given to the list's screen brings the edited list back to saveList. It holds a
    // QPointer because that screen is shared and could outlive this one.
    return std::make_shared<ListsListControllerViewController>(*navigator(), m_context, list, std::move(repository),
                                                               [self](const std::shared_ptr<OpenedListModel>& opened) {
                                                                   if (self)
                                                                       self->saveList(opened);
                                                               });
}

void ListsViewController::goToListViewController(const std::shared_ptr<ListMetadata>& list)
{
    const QPointer<ListsViewController> self(this);
    openListScreen(list, [self](const std::shared_ptr<Screen>& screen) {
        // The navigator is asked for again here, since the opening was asynchronous and the one
        // present at the click may be gone.
        if (self && screen && self->navigator())
            self->navigator()->push(screen, true);
    });
}

void ListsViewController::saveList(const std::shared_ptr<OpenedListModel>& list)
{
    if (!list || !m_saveQueue)
        return;
    // The list gets its queue before it is handed over for saving. The row widgets are then
    // rebuilt, so that they read the lock state again and can show the spinner.
    list->setSaveQueue(m_saveQueue);
    m_saveQueue->saveList(list);
    installRowWidgets();
    m_model->updateRowWithListID(list->listMetadata() ? list->listMetadata()->getID() : QString());
}

// Runs in the background with the index, the list and the notification factory copied out of the
// context, then opens the campaign on the main thread. campaignCreated is emitted on success and
// on failure, with an empty identifier for the latter.
void ListsViewController::createCampaignFromListMetadata(const std::shared_ptr<ListMetadata>& list)
{
    if (!list || !m_context || !m_context->campaignIndexer)
        return;
    const auto index = CampaignEntries::asIndex(m_context->campaignIndexer);
    const QPointer<ListsViewController> self(this);
    const TaskNotificationFactory notices = m_context->taskNotifications;
    runInBackground([self, index, list, notices] {
        const QString retainer = QStringLiteral("lists");
        std::shared_ptr<IndexObject> entry = CampaignEntries::create(index);
        const std::shared_ptr<CampaignManager> campaign = CampaignEntries::loadBy(entry, retainer);
        // -1 means nothing was copied because of a failure, and it stays so when the campaign or
        // its repository cannot be had. 0 is a valid result: an empty list gives a campaign with a
        // count of 0, which is opened like any other.
        qint64 copied = -1;
        if (campaign && campaign->repository()) {
            Error error;
            copied =
                ImportRecipientsImportList(list, campaign->repository(), notices).copyWholeListIntoCampaign(&error);
            if (copied >= 0 && campaign->metadata()) {
                campaign->metadata()->setCount(copied);
                campaign->metadata()->saveToMetadata();
            }
        }
        // Must name the same retainer as loadBy above, and comes after the count is saved, so the
        // campaign stays held while it is being filled. It is reached on the failure paths too.
        CampaignEntries::releaseBy(entry, retainer);
        runOnMainThreadAsync([self, entry, copied] {
            if (!self)
                return;
            if (!entry || copied < 0) {
                QV_LOG_ERROR("No campaign could be made from the list");
                emit self->campaignCreated(QString());
                return;
            }
            if (Navigator* shown = self->navigator())
                shown->open(Navigator::Destination::OpenCampaign, entry);
            emit self->campaignCreated(CampaignEntries::uidOf(entry));
        });
    });
}
