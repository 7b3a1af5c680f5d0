/*
 * Offers the sources of recipients and runs the chosen import into the campaign. Each source is
 * wrapped in a Road, a set of functions that read it; startImport takes the Road and either
 * imports at once or first asks whether to complete or replace. runImport reads on a worker,
 * applies the outcome on the GUI thread and hands over to the page. startImport locks the view,
 * which is unlocked on success, failure or cancel. The list menu has its own path: readLists reads
 * the stored lists on a worker, and a run number discards answers that a newer reading has
 * overtaken.
 */
#include "ImportRecipientsViewController.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Dispatch.h"
#include "core/FailureReason.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "import/AddressBookImport.h"
#include "import/CSVImport.h"
#include "import/ListContactsImport.h"
#include "lists/ImportResultText.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListSaveNotices.h"
#include "lists/StoredLists.h"
#include "ui/import/ImportPopinRequests.h"
#include "ui/kit/LockScreenView.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Notification.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Held in a function's static variable, so one chooser serves all instances of the view. While it
// is empty, chooseFile opens the real dialog.
ImportRecipientsViewController::FileChooser& fileChooser()
{
    static ImportRecipientsViewController::FileChooser chooser;
    return chooser;
}

ImportRecipientsViewController::FileChooser& addressBookChooser()
{
    static ImportRecipientsViewController::FileChooser chooser;
    return chooser;
}

// A road over a file, pasted text or address book reader.
ImportRecipientsViewController::Road readerRoad(std::weak_ptr<CampaignManager> weak,
                                                std::shared_ptr<listimport::Reader> reader)
{
    // The closures share one reader, so judging, listing the columns and reading all work on the
    // same source. The campaign is held weakly and locked at each call; if it is gone an empty
    // outcome is returned, which runImport does not apply because it tests the campaign first.
    ImportRecipientsViewController::Road road;
    road.readNew = [weak, reader] {
        const auto campaign = weak.lock();
        return campaign ? recipientsimport::readNew(*campaign, *reader) : recipientsimport::Outcome{};
    };
    road.columns = [reader] { return reader->columns(); };
    road.readMapped = [weak, reader](const recipientsimport::ColumnFields& mapping) {
        const auto campaign = weak.lock();
        return campaign ? recipientsimport::readMapped(*campaign, *reader, mapping) : recipientsimport::Outcome{};
    };
    road.judge = [reader](Error* error, std::optional<addressrows::Counts>* judged) {
        // The source is checked before the counts are asked for. Both results go back to
        // replaceOnceJudged, which needs a source that can be imported as well as counts before it
        // asks anything.
        const bool importable = reader->checkSource(error);
        *judged = reader->judgedCounts();
        return importable;
    };
    return road;
}

QString countSuffix(qint64 count)
{
    // Zero takes the plural as well: 0 and 3 both give "_plural", 1 gives nothing. A caller with
    // its own wording for zero must choose it before coming here.
    return count == 1 ? QString() : QStringLiteral("_plural");
}

} // namespace

void ImportRecipientsViewController::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void ImportRecipientsViewController::setAddressBookChooser(FileChooser chooser)
{
    addressBookChooser() = std::move(chooser);
}

ImportRecipientsViewController::ImportRecipientsViewController(std::shared_ptr<CampaignManager> campaign,
                                                               Navigator* navigator, QWidget* parent)
    : QWidget(parent)
    , m_campaign(campaign)
    , m_navigator(navigator)
{
    setObjectName(QStringLiteral("recipientsSourceView"));
    auto* outer = new QVBoxLayout(this);
    m_contentView = new QWidget(this);
    outer->addWidget(m_contentView);
    auto* layout = new QVBoxLayout(m_contentView);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->setSpacing(16);

    auto* backBar = new QHBoxLayout;
    m_backButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipients_BackToRecipients")), m_contentView);
    m_backButton->setObjectName(QStringLiteral("recipientsBackButton"));
    m_backButton->hide();
    // The handler is looked up at the click, so it may be set after construction; until then the
    // button does nothing.
    connect(m_backButton, &QPushButton::clicked, this, [this] {
        if (m_back)
            m_back();
    });
    backBar->addWidget(m_backButton);
    backBar->addStretch();
    layout->addLayout(backBar);

    auto* title = new QLabel(Strings::text(QStringLiteral("UcCampRecipients_SelectContacts")), m_contentView);
    title->setObjectName(QStringLiteral("recipientsSourceTitle"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    title->setFont(font);
    layout->addWidget(title);

    auto* buttons = new QHBoxLayout;
    m_importButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipients_ImportMenu")), m_contentView);
    m_importButton->setObjectName(QStringLiteral("recipientsImportButton"));
    m_listButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipients_SelectList")), m_contentView);
    m_listButton->setObjectName(QStringLiteral("recipientsListButton"));
    for (QPushButton* button : {m_importButton, m_listButton}) {
        button->setMinimumSize(240, 44);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* infoTitle = new QLabel(Strings::text(QStringLiteral("UcCampRecipients_SelectListInfoTitle")), m_contentView);
    infoTitle->setObjectName(QStringLiteral("recipientsSourceInfoTitle"));
    QFont bold = infoTitle->font();
    bold.setBold(true);
    infoTitle->setFont(bold);
    auto* info = new QLabel(Strings::text(QStringLiteral("UcCampRecipients_SelectListInfo")), m_contentView);
    info->setWordWrap(true);
    layout->addWidget(infoTitle);
    layout->addWidget(info);
    m_errorLabel = new QLabel(m_contentView);
    m_errorLabel->setObjectName(QStringLiteral("recipientsImportError"));
    m_errorLabel->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel);
    layout->addStretch();

    // The menus are built after the buttons and the error label, since MenuCloseRule takes a menu
    // together with its button and the import entries hide the label when triggered.
    buildImportMenu();
    buildListMenu();
    MenuCloseRule::follow(m_importMenu, m_importButton);
    MenuCloseRule::follow(m_listMenu, m_listButton);
    // Popped up without a loop of its own, so that nothing waits on the open menu.
    connect(m_importButton, &QPushButton::clicked, this,
            [this] { m_importMenu->popup(m_importButton->mapToGlobal(QPoint(0, m_importButton->height()))); });
    connect(m_listButton, &QPushButton::clicked, this,
            [this] { m_listMenu->popup(m_listButton->mapToGlobal(QPoint(0, m_listButton->height()))); });

    // Created after the content view, so it lies above it among the children; lockView also raises
    // it each time.
    m_lockScreenView = new LockScreenView(rect(), this);
    m_lockScreenView->hide();
}

ImportRecipientsViewController::~ImportRecipientsViewController()
{
    *m_alive = false;
}

// Builds the entries from a table. The object names matter beyond lookup from outside:
// setManualEntryHandler and setDatabaseStarter find their entries by these same strings, so a name
// changed here must be changed there too.
void ImportRecipientsViewController::buildImportMenu()
{
    m_importMenu = new QMenu(this);
    m_importMenu->setObjectName(QStringLiteral("recipientsImportMenu"));
    const struct
    {
        Source key;
        const char* title;
        const char* name;
        bool live;
    } entries[] = {
        {File, "UcCampRecipients_File", "recipientsSource.file", true},
        // Shown once the page has its handler.
        {ManualEntry, "UcCampRecipients_ManualEntry", "recipientsSource.manual", false},
        {PastedText, "UcCampRecipients_CopyPaste", "recipientsSource.paste", true},
        // Shown once the page has its database road.
        {Database, "UcCampRecipients_DataBase", "recipientsSource.database", false},
        {AddressBook, "UcCampRecipients_AddressBook", "recipientsSource.addressBook", true},
    };
    for (const auto& entry : entries) {
        QAction* action = m_importMenu->addAction(Strings::text(QString::fromLatin1(entry.title)));
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setVisible(entry.live);
        const Source key = entry.key;
        connect(action, &QAction::triggered, this, [this, key] {
            // A menu item triggered other than by a click leaves its menu open.
            m_importMenu->hide();
            // An error from an earlier attempt goes as soon as another source is chosen, so that
            // it is not read as the outcome of the new one.
            m_errorLabel->hide();
            if (key == File) {
                QV_LOG_INFO("[USER] Import file");
                chooseFile();
            } else if (key == PastedText) {
                QV_LOG_INFO("[USER] Import copy/paste");
                pasteText();
            } else if (key == ManualEntry) {
                QV_LOG_INFO("[USER] Manual entry");
                if (m_manualEntry)
                    m_manualEntry();
            } else if (key == AddressBook) {
                QV_LOG_INFO("[USER] Import AddressBook");
                chooseAddressBook();
            } else if (key == Database) {
                QV_LOG_INFO("[USER] Import DB");
                if (!m_databaseStarter)
                    return;
                // The starter may answer after this view is gone. The weak pointer expires with
                // m_alive, and both callbacks test it before they use this. A Road joins the
                // common path at startImport; the other callback just gives the view back.
                const std::weak_ptr<bool> alive = m_alive;
                m_databaseStarter(
                    [this, alive](Road road) {
                        if (!alive.expired())
                            startImport(std::move(road));
                    },
                    [this, alive] {
                        if (!alive.expired())
                            lockView(false);
                    });
            }
        });
    }
}

QString ImportRecipientsViewController::listTitle(const ListMetadata& list)
{
    QString count;
    // A count that was never stored is told apart from a stored 0: the first gets the "empty"
    // wording, the second the plural text with its number.
    if (!list.value(QStringLiteral("Count")).isValid())
        count = Strings::text(QStringLiteral("UcListMain_DisplayNameListCount_empty"));
    else
        count = Strings::text(QStringLiteral("UcListMain_DisplayNameListCount") + countSuffix(list.Count()))
                    .arg(NumberString::stringWithThousandAndDecimalFormat(double(list.Count())));
    return QStringLiteral("%1 (%2)").arg(list.DisplayName(), count);
}

void ImportRecipientsViewController::sortLists(QList<std::shared_ptr<ListMetadata>>& lists)
{
    // Case counts in the order, so "Zeta" comes before "alpha". The sort is stable, so lists with
    // the same name keep the order in which they were read. It runs on the worker and touches no
    // member of the view.
    std::stable_sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->DisplayName(), b->DisplayName(), Qt::CaseSensitive) < 0;
    });
}

void ImportRecipientsViewController::buildListMenu()
{
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("recipientsListMenu"));
    m_listMenu->setToolTipsVisible(true);
    // Until the first answer the menu says it reads.
    QAction* loading = m_listMenu->addAction(Strings::text(QStringLiteral("UcCampRecipients_ListsLoading")));
    loading->setObjectName(QStringLiteral("recipientsList.loading"));
    loading->setEnabled(false);
    readLists();
    // Read again each time it opens: a list saved, or a filter kept, since the page opened
    // is offered with its count of the moment.
    connect(m_listMenu, &QMenu::aboutToShow, this, &ImportRecipientsViewController::readLists);
    // A list saving while the menu is open gets its counts once the save ends (queued:
    // the save thread tells it).
    connect(&ListSaveNotices::instance(), &ListSaveNotices::listUnlocked, this,
            &ImportRecipientsViewController::showSavedListCounts, Qt::QueuedConnection);
}

void ImportRecipientsViewController::readLists()
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return;
    // Readings can overlap: one starts at construction, one at each showing of the view and one at
    // each opening of the menu. If run 5 starts while run 4 is still reading, the answer of run 4
    // no longer matches m_listsRun and is dropped, even if it arrives last.
    const quint64 run = ++m_listsRun;
    const QPointer<ImportRecipientsViewController> page(this);
    // Hundreds of lists, or a slow disk, would hold the window: the files are read on a
    // worker.
    runInBackground([page, run, accountID = campaign->metadata()->accountID()] {
        auto stored = std::make_shared<StoredLists>(StoredLists::read(accountID));
        sortLists(stored->lists);
        // The page pointer is tested here, on the GUI thread, where widgets are destroyed; the
        // worker merely carries it.
        runOnMainThreadAsync([page, run, stored] {
            if (page && page->m_listsRun == run)
                page->showStoredLists(*stored);
        });
    });
}

namespace {

// What the menu's entries stand for: each list with its filters, each unreadable file,
// a failure.
QStringList shapeOf(const StoredLists& stored)
{
    // Describes the entries by identity, leaving out names and counts, which can be rewritten in
    // place. A list "A7" with filters "f1" and "f2" gives "list:A7:f1,f2". The order is part of
    // the shape, so lists that sort differently after a renaming also lead to a rebuild.
    QStringList shape;
    for (const auto& list : stored.lists) {
        QStringList filters;
        for (const QVariant& filter : list->ListFilters())
            filters << filter.toList().value(2).toString();
        shape << QStringLiteral("list:%1:%2").arg(list->getID(), filters.join(QLatin1Char(',')));
    }
    for (const QString& folder : stored.unreadableFolders)
        shape << QStringLiteral("unreadable:") + folder;
    if (!stored.failure.isEmpty())
        shape << QStringLiteral("failure");
    return shape;
}

} // namespace

void ImportRecipientsViewController::showStoredLists(const StoredLists& stored)
{
    // The first answer rebuilds the menu even when there are no lists: the shape would then be
    // empty, just like the initial m_menuShape, and the "loading" entry would otherwise stay.
    const bool firstAnswer = !m_listsRead;
    m_listsRead = true;
    m_lists = stored.lists;
    // Filled before the menu is rebuilt or updated, because updateFilterEntries and
    // markLockedLists look the lists up here by identifier.
    m_listForListID.clear();
    for (const auto& list : std::as_const(m_lists))
        m_listForListID.insert(list->getID(), list);
    const QStringList shape = shapeOf(stored);
    // With the same shape the actions are kept and only their texts change, so a menu already open
    // is not emptied under the pointer. This is the usual case, as opening the menu starts a
    // reading.
    if (firstAnswer || shape != m_menuShape) {
        rebuildListMenu(stored);
        m_menuShape = shape;
    } else {
        for (const auto& list : std::as_const(m_lists))
            updateFilterEntries(list->getID());
    }
    // The reason shows under the buttons; gone with the next answer that reads.
    if (!stored.failure.isEmpty()) {
        m_listsFailure = stored.failure;
        showError(stored.failure);
    } else if (!m_listsFailure.isEmpty()) {
        // The label is shared with import errors. It is hidden only if it still shows the lists'
        // failure, so an import error written over it since then remains.
        if (m_errorLabel->text() == m_listsFailure)
            m_errorLabel->hide();
        m_listsFailure.clear();
    }
    // Unreadable folders or a failure also keep the button live, because the menu is where they
    // are named; it is disabled when there is nothing at all to show.
    m_listButton->setEnabled(!m_lists.isEmpty() || !stored.unreadableFolders.isEmpty() || !stored.failure.isEmpty());
    // Comes after the rebuild or update, since it rewrites the titles of the lists and sets
    // italics on those being saved. Filter counts are settled last, in the background, and replace
    // the stored ones when they arrive.
    markLockedLists();
    settleFilterCounts();
}

void ImportRecipientsViewController::rebuildListMenu(const StoredLists& stored)
{
    // Clearing the menu removes the actions but not the submenus, which are child widgets and
    // would pile up at each rebuild. Their deletion is left to the event loop, as one of them may
    // be open at this moment.
    for (QMenu* sub : m_listMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    m_listMenu->clear();
    m_listActions.clear();
    int position = 0;
    for (const auto& list : std::as_const(m_lists)) {
        const QString listID = list->getID();
        const QVariantList filters = list->ListFilters();
        QAction* action = nullptr;
        // A list without filters is a plain entry that can be chosen directly. One with filters
        // becomes a submenu, whose first entry takes the whole list and the others one filter
        // each.
        if (filters.isEmpty()) {
            action = m_listMenu->addAction(listTitle(*list));
            connect(action, &QAction::triggered, this, [this, listID] { selectListWithID(listID); });
        } else {
            QMenu* sub = m_listMenu->addMenu(listTitle(*list));
            action = sub->menuAction();
            QAction* whole = sub->addAction(Strings::text(QStringLiteral("UcCampRecipients_WholeList")));
            whole->setObjectName(QStringLiteral("recipientsList.%1.whole").arg(position));
            connect(whole, &QAction::triggered, this, [this, listID] { selectListWithID(listID); });
            for (const QVariant& entry : filters) {
                // A stored filter is a list read by position: 0 is its count, 1 its name, 2 its
                // identifier.
                const QVariantList filter = entry.toList();
                const QString filterID = filter.value(2).toString();
                QAction* filterAction = sub->addAction(filter.value(1).toString());
                // The filter's own action is already in the submenu, after the "whole list" entry,
                // so two are taken off the size: the first filter gives 2 - 2 = 0, the second 3 -
                // 2 = 1.
                filterAction->setObjectName(
                    QStringLiteral("recipientsList.%1.filter.%2").arg(position).arg(sub->actions().size() - 2));
                filterAction->setData(filterID);
                connect(filterAction, &QAction::triggered, this,
                        [this, listID, filterID] { selectListWithID(listID, filterID); });
            }
            // Registered before updateFilterEntries, which finds the submenu through m_listActions
            // and would otherwise return without writing any count. The insertion after the branch
            // serves the plain entries and stores the same action again for this one.
            m_listActions.insert(listID, action);
            updateFilterEntries(listID);
        }
        action->setObjectName(QStringLiteral("recipientsList.%1").arg(position++));
        m_listActions.insert(listID, action);
    }
    // A list whose file does not read is named by its folder (its whole path in the
    // tooltip), never left out as if it were not there; it cannot be chosen.
    int unreadable = 0;
    for (const QString& folder : stored.unreadableFolders) {
        QAction* action = m_listMenu->addAction(
            Strings::text(QStringLiteral("UcCampRecipients_ListUnreadable")).arg(QFileInfo(folder).fileName()));
        action->setObjectName(QStringLiteral("recipientsList.unreadable.%1").arg(unreadable++));
        action->setToolTip(QDir::toNativeSeparators(folder));
        action->setEnabled(false);
    }
    if (!stored.failure.isEmpty()) {
        QAction* action = m_listMenu->addAction(Strings::text(QStringLiteral("UcCampRecipients_ListsUnreadable")));
        action->setObjectName(QStringLiteral("recipientsList.failure"));
        action->setEnabled(false);
    }
}

// Rewrites the filter texts of one list in place. A list without a submenu, or one no longer
// known, is passed over. The "whole list" entry has no data, and the null test keeps it from
// matching a filter stored without an identifier.
void ImportRecipientsViewController::updateFilterEntries(const QString& listID)
{
    QAction* entry = m_listActions.value(listID);
    QMenu* sub = entry ? entry->menu() : nullptr;
    const std::shared_ptr<ListMetadata> list = m_listForListID.value(listID);
    if (!sub || !list)
        return;
    // A list being saved has its filters' counts written only once the save ends: until
    // then they tell of the list before it and none is shown.
    const bool countsPending = ListManager::islockListMetadataID(listID);
    for (const QVariant& stored : list->ListFilters()) {
        const QVariantList filter = stored.toList();
        const QString name = filter.value(1).toString();
        for (QAction* action : sub->actions())
            if (!action->data().isNull() && action->data() == filter.value(2))
                action->setText(countsPending ? name : filterTitle(name, filter.value(0).toLongLong()));
    }
}

// Brings the filter counts of the lists shown up to date without holding the window. The
// identifiers are gathered on the GUI thread; the worker reads each list's metadata afresh instead
// of sharing the objects the menu uses.
void ImportRecipientsViewController::settleFilterCounts()
{
    QStringList filtered;
    QString accountID;
    for (const auto& list : std::as_const(m_lists)) {
        // A list being saved gets its counts from its save.
        if (!list->ListFilters().isEmpty() && !ListManager::islockListMetadataID(list->getID())) {
            filtered.append(list->getID());
            accountID = list->accountID();
        }
    }
    if (filtered.isEmpty())
        return;
    const quint64 run = ++m_settleRun;
    const QPointer<ImportRecipientsViewController> page(this);
    runInBackground([page, run, filtered, accountID] {
        QHash<QString, QVariantList> counts;
        for (const QString& listID : filtered) {
            // When background work is stopping nothing is posted, not even the counts already
            // settled; the next reading of the lists settles them again.
            if (isStoppingBackgroundWork())
                return;
            // Tested again for each list, because a save may have begun since the identifiers were
            // gathered. showFilterCounts tests once more before writing, for a save that begins
            // while the answer is on its way.
            if (ListManager::islockListMetadataID(listID))
                continue;
            const auto list = ListManager::getListMetadataWithID(listID, accountID);
            if (!list)
                continue;
            // No value means there is nothing to write for this list, and its entry keeps the text
            // it has.
            if (const std::optional<QVariantList> settled = ListManager::settleFilterCounts(*list))
                counts.insert(listID, *settled);
        }
        runOnMainThreadAsync([page, run, counts] {
            if (!page || page->m_settleRun != run)
                return;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                page->showFilterCounts(it.key(), it.value());
        });
    });
}

void ImportRecipientsViewController::showSavedListCounts(const QString& listID)
{
    // A closed menu reads every list again as it opens.
    const std::shared_ptr<ListMetadata> shown = m_listForListID.value(listID);
    // Leaves early if the list has no entry, if the menu is closed, or if the list is locked again
    // by a new save, whose own end will bring another notice.
    if (!m_listActions.value(listID) || !shown || !m_listMenu->isVisible() || ListManager::islockListMetadataID(listID))
        return;
    const QPointer<ImportRecipientsViewController> page(this);
    runInBackground([page, listID, accountID = shown->accountID()] {
        const std::shared_ptr<ListMetadata> saved = ListManager::getListMetadataWithID(listID, accountID);
        runOnMainThreadAsync([page, saved] {
            // A file gone meanwhile tells nothing: the entry stays as it was read, and the
            // next opening reads the lists again.
            if (page && saved)
                page->showSavedList(saved);
        });
    });
}

void ImportRecipientsViewController::showSavedList(const std::shared_ptr<ListMetadata>& saved)
{
    const QString listID = saved->getID();
    const std::shared_ptr<ListMetadata> shown = m_listForListID.value(listID);
    if (!shown || !m_listActions.value(listID) || ListManager::islockListMetadataID(listID))
        return;
    // The fresh metadata replaces the old in both the map and the ordered list, so that a choice
    // made in the open menu reads the list as saved. The entries themselves are not rebuilt.
    m_listForListID.insert(listID, saved);
    if (const qsizetype at = m_lists.indexOf(shown); at >= 0)
        m_lists.replace(at, saved);
    // Runs after the replacement, since it writes the filters to the metadata found in the map.
    // markLockedLists then takes the entry out of italics and writes the new count in its title.
    showFilterCounts(listID, saved->ListFilters());
    markLockedLists();
}

void ImportRecipientsViewController::showFilterCounts(const QString& listID, const QVariantList& filters)
{
    // Each filter's entry by its identifier; a filter kept or dropped meanwhile is offered
    // at the next opening.
    QAction* entry = m_listActions.value(listID);
    QMenu* sub = entry ? entry->menu() : nullptr;
    if (!sub || ListManager::islockListMetadataID(listID))
        return;
    if (const std::shared_ptr<ListMetadata> shown = m_listForListID.value(listID))
        shown->setListFilters(filters);
    for (const QVariant& stored : filters) {
        const QVariantList filter = stored.toList();
        for (QAction* action : sub->actions())
            if (!action->data().isNull() && action->data() == filter.value(2))
                action->setText(filterTitle(filter.value(1).toString(), filter.value(0).toLongLong()));
    }
}

QString ImportRecipientsViewController::filterTitle(const QString& name, qint64 count)
{
    // Zero has its own wording and is caught first; 1 then takes the singular key and 2 or more
    // the plural one. The number is formatted for the interface before it goes into the text.
    const QString countText =
        count == 0 ? Strings::text(QStringLiteral("UcListMain_DisplayNameFilterCount_empty"))
                   : Strings::text(QStringLiteral("UcListMain_DisplayNameFilterCount") + countSuffix(count))
                         .arg(InterfaceNumbers::count(count));
    return QStringLiteral("%1 (%2)").arg(name, countText);
}

QString ImportRecipientsViewController::lockedListTitle(const ListMetadata& list)
{
    return Strings::text(QStringLiteral("UcCampRecipients_ListLocked")).arg(listTitle(list));
}

void ImportRecipientsViewController::markLockedLists()
{
    // For a list with filters the stored action is the one that opens its submenu, so setting its
    // text renames the submenu. The title is written again for unlocked lists as well, which is
    // how a finished save loses its mark.
    for (auto it = m_listActions.cbegin(); it != m_listActions.cend(); ++it) {
        const auto list = m_listForListID.value(it.key());
        if (!list)
            continue;
        // Still chosen as any other: the choice of a list being saved reads nothing.
        const bool locked = ListManager::islockListMetadataID(it.key());
        it.value()->setText(locked ? lockedListTitle(*list) : listTitle(*list));
        QFont font = it.value()->font();
        font.setItalic(locked);
        it.value()->setFont(font);
    }
}

void ImportRecipientsViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown again after a visit elsewhere: a list made meanwhile makes the button live.
    readLists();
}

void ImportRecipientsViewController::setShowBackView(bool show)
{
    m_backButton->setVisible(show);
}

namespace {

void showEntry(QMenu* menu, const QString& name, bool shown)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == name)
            action->setVisible(shown);
}

} // namespace

void ImportRecipientsViewController::setManualEntryHandler(std::function<void()> handler)
{
    m_manualEntry = std::move(handler);
    // Visibility follows the handler just stored: an empty function hides the entry again.
    showEntry(m_importMenu, QStringLiteral("recipientsSource.manual"), bool(m_manualEntry));
}

void ImportRecipientsViewController::setDatabaseStarter(DatabaseStarter starter)
{
    m_databaseStarter = std::move(starter);
    showEntry(m_importMenu, QStringLiteral("recipientsSource.database"), bool(m_databaseStarter));
}

// A plain flag, not a count: after several lockView(true) calls a single lockView(false) unlocks.
// The steps of an import may therefore lock again freely, but each path that ends must unlock
// once.
void ImportRecipientsViewController::lockView(bool locked)
{
    m_isLoadingView = locked;
    // The cover is not in a layout, so it is given the view's current size each time it is about
    // to show.
    m_lockScreenView->setGeometry(rect());
    m_lockScreenView->setVisible(locked);
    if (locked)
        m_lockScreenView->raise();
    // The content is hidden as well as covered, and the error label is part of it: an error can be
    // seen only once the view is unlocked.
    m_contentView->setVisible(!locked);
}

void ImportRecipientsViewController::didBeginLoadingView()
{
    lockView(true);
    m_loadingTask =
        Notification::notificationWithName(Strings::text(QStringLiteral("UcCampRecipients_ImportLoading")), 1);
    // The load reports a fraction, so the bar shows real progress. Without a navigator the task is
    // still created and followed, but is not added to the task area.
    m_loadingTask->setInfiniteProgressBar(false);
    if (m_navigator)
        m_navigator->addTask(m_loadingTask);
    m_loadingTask->didBegin();
    m_loadingTask->didProgress(0);
}

void ImportRecipientsViewController::didProgressLoadingView(float fraction)
{
    if (m_loadingTask)
        m_loadingTask->didProgress(fraction);
}

void ImportRecipientsViewController::didEndLoadingView()
{
    if (!m_loadingTask)
        return;
    // The member is emptied as the task is ended, so a second call returns above without unlocking
    // a view that an import may have locked since.
    endLoadingTask(std::exchange(m_loadingTask, nullptr));
    lockView(false);
}

// Static and given the task, so that a load can close its notification after its page has been
// destroyed.
void ImportRecipientsViewController::endLoadingTask(const std::shared_ptr<Notification>& task)
{
    if (!task)
        return;
    task->setName(Strings::text(QStringLiteral("UcCampRecipients_ImportLoadingFinished")));
    task->setKind(1);
    task->didEndSuccessfully(true);
}

void ImportRecipientsViewController::chooseFile()
{
    if (fileChooser()) {
        const QString path = fileChooser()();
        if (!path.isEmpty())
            importFile(path);
        return;
    }
    // Shown without a loop of its own: the page waits for the answer, locked by nothing.
    auto* dialog = new QFileDialog(window(), Strings::text(QStringLiteral("UcCampRecipients_File")));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(Strings::text(QStringLiteral("UcCampRecipients_FileFilter")) +
                          QStringLiteral(" (*.csv *.txt)"));
    // The dialog belongs to the window and can outlive this view, so the answer is used only while
    // m_alive exists. An empty path, as given by a cancelled choice, imports nothing.
    const std::weak_ptr<bool> alive = m_alive;
    NamedFileDialog::open(dialog, QStringLiteral("recipientsImportFileDialog"), [this, alive](const QString& path) {
        if (!alive.expired() && !path.isEmpty())
            importFile(path);
    });
}

void ImportRecipientsViewController::importFile(const QString& path)
{
    // The test is on the last suffix in lower case: "Contacts.CSV" passes, "contacts.csv.gz" gives
    // "gz" and is refused. A path set by a chooser comes through here too, so the dialog's name
    // filter is not the only guard.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QStringLiteral("csv") && suffix != QStringLiteral("txt")) {
        showError(Strings::text(QStringLiteral("UcCampRecipients_FileRefused")));
        return;
    }
    auto reader = std::make_shared<CSVImport>();
    reader->setSourceFile(path);
    reader->setTaskNotifications(m_notices);
    startImport(readerRoad(m_campaign, listimport::readerOf(reader)));
}

void ImportRecipientsViewController::chooseAddressBook()
{
    // The path comes back from the call itself here, so no callback or m_alive test is needed,
    // unlike in chooseFile.
    const QString path =
        addressBookChooser()
            ? addressBookChooser()()
            : NamedFileDialog::chooseExistingFile(this, QString(),
                                                  Strings::text(QStringLiteral("UcCampRecipients_AddressBookFilter")) +
                                                      QStringLiteral(" (*.vcf)"));
    if (!path.isEmpty())
        importAddressBook(path);
}

void ImportRecipientsViewController::importAddressBook(const QString& path)
{
    auto reader = std::make_shared<AddressBookImport>();
    reader->setSourceFile(path);
    reader->setTaskNotifications(m_notices);
    startImport(readerRoad(m_campaign, listimport::readerOf(reader)));
}

void ImportRecipientsViewController::pasteText()
{
    if (!m_navigator)
        return;
    // Locked while the paste popin is open, so that no second import can start from the menus
    // behind it. Both answers unlock.
    lockView(true);
    const std::weak_ptr<bool> alive = m_alive;
    PasteContactsRequest request;
    request.didOk = [this, alive](const QString& text) {
        if (alive.expired())
            return;
        // Unlocked before the text is handed on, because importPastedText returns at once on an
        // empty text and would leave the view locked. With some text, startImport locks it again.
        lockView(false);
        importPastedText(text);
    };
    request.didCancel = [this, alive] {
        if (!alive.expired())
            lockView(false);
    };
    m_navigator->open(Navigator::Destination::PasteContacts, request);
}

void ImportRecipientsViewController::importPastedText(const QString& text)
{
    // An empty paste imports nothing.
    if (text.isEmpty())
        return;
    auto reader = std::make_shared<CSVImport>();
    reader->setPasteContent(text);
    reader->setTaskNotifications(m_notices);
    startImport(readerRoad(m_campaign, listimport::readerOf(reader)));
}

void ImportRecipientsViewController::selectListWithID(const QString& listID, const QString& filterID)
{
    QV_LOG_INFO("[USER] Import filter(%1) from list(%2)", filterID, listID);
    m_listMenu->hide();
    // The shared pointer is captured by the Road below, so the chosen metadata stays valid even if
    // the lists are read again and the map refilled during the import.
    const auto list = m_listForListID.value(listID);
    if (!list)
        return;
    if (ListManager::islockListMetadataID(listID)) {
        QV_LOG_INFO("List %1 is lock", listID);
        return;
    }
    m_errorLabel->hide();
    std::weak_ptr<CampaignManager> weak = m_campaign;
    Road road;
    // Passed to hasRecipients in startImport. This Road has no judge either, so replacing the
    // recipients with a stored list goes ahead without the question about refused lines.
    road.countOnly = true;
    road.readNew = [weak, list, filterID] {
        const auto campaign = weak.lock();
        return campaign ? recipientsimport::readList(*campaign, list, filterID) : recipientsimport::Outcome{};
    };
    // Columns and mapped reading serve the "complete" answer, where the list's fields are matched
    // to the campaign's. The filter applies to both ways of reading, but the columns are those of
    // the list.
    road.columns = [weak, list] {
        const auto campaign = weak.lock();
        return campaign ? recipientsimport::listColumns(*campaign, list) : QMap<int, QString>();
    };
    road.readMapped = [weak, list, filterID](const recipientsimport::ColumnFields& mapping) {
        const auto campaign = weak.lock();
        return campaign ? recipientsimport::readList(*campaign, list, filterID, mapping) : recipientsimport::Outcome{};
    };
    startImport(std::move(road));
}

// The common entry of the sources. A campaign without recipients imports directly, with no
// question and no mapping. Otherwise completing goes through showMapping, replacing through
// replaceOnceJudged, and cancelling unlocks.
void ImportRecipientsViewController::startImport(Road road)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    lockView(true);
    if (!recipientsimport::hasRecipients(*campaign, road.countOnly)) {
        // The first argument is false because there is nothing to remove, so the outcome is simply
        // added.
        runImport(false, std::move(road.readNew), std::move(road.failed));
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    // Shared by the three answers: it closes the popin even when the view is gone, and its result
    // tells whether this may still be used. It does not reset m_choicePopin, since the popin's own
    // callback is running.
    auto done = [this, alive](ChoicePopinController* popin) {
        if (popin)
            popin->close();
        // The popin is answering: it is let go with the next question.
        return !alive.expired();
    };
    m_choicePopin = ChoicePopinController::displayWithTitle(
        Strings::text(QStringLiteral("UcCampImportReplaceOrFill_Title")),
        Strings::text(QStringLiteral("UcCampImportReplaceOrFill_Message")),
        Strings::text(QStringLiteral("UcCampImportReplaceOrFill_Complete")),
        Strings::text(QStringLiteral("UcCampImportReplaceOrFill_Replace")), QVariant(),
        [this, done, road](ChoicePopinController* popin) {
            if (done(popin))
                showMapping(road);
        },
        [this, done, road](ChoicePopinController* popin) {
            if (done(popin))
                replaceOnceJudged(road);
        },
        [this, done](ChoicePopinController* popin) {
            if (done(popin))
                lockView(false);
        });
    if (m_choicePopin)
        m_choicePopin->setObjectName(QStringLiteral("recipientsReplaceOrComplete"));
}

void ImportRecipientsViewController::replaceOnceJudged(const Road& road)
{
    // Without a judge there are no counts to weigh, and the replacement starts at once.
    if (!road.judge) {
        runImport(true, road.readNew, road.failed);
        return;
    }
    lockView(true);
    const std::weak_ptr<bool> alive = m_alive;
    runInBackground([this, alive, road] {
        Error error;
        std::optional<addressrows::Counts> judged;
        const bool importable = road.judge(&error, &judged);
        runOnMainThreadAsync([this, alive, road, importable, judged] {
            if (alive.expired())
                return;
            // A source that cannot be imported fails in the import, which tells why.
            if (importable && judged && listimport::replaceNeedsConsent(*judged))
                askReplaceMostlyRefused(road, *judged);
            else
                runImport(true, road.readNew, road.failed);
        });
    });
}

void ImportRecipientsViewController::askReplaceMostlyRefused(const Road& road, const addressrows::Counts& judged)
{
    const auto campaign = m_campaign.lock();
    if (!campaign) {
        lockView(false);
        return;
    }
    const auto metadata = campaign->metadata();
    // What would be lost: included and excluded recipients when they are in memory, otherwise the
    // count in the metadata, or 0 without metadata.
    const qint64 held = campaign->isRecipientsLoaded()
                            ? campaign->recipientObjects().size() + campaign->recipientExcludeObjects().size()
                            : (metadata ? metadata->Count() : 0);
    // The second number is the total of lines: with 90 refused and 10 holding contacts, the text
    // tells of 90 out of 100. Then come the recipients held now and the addresses that would be
    // written.
    QString caption = Strings::text(QStringLiteral("UcCampRecipients_ReplaceMostlyRefused"))
                          .arg(InterfaceNumbers::count(judged.refused),
                               InterfaceNumbers::count(judged.refused + judged.linesWithContacts()),
                               InterfaceNumbers::count(held), InterfaceNumbers::count(judged.written));
    const QString details = importresult::details(judged);
    if (!details.isEmpty())
        caption += u' ' + details;
    const std::weak_ptr<bool> alive = m_alive;
    // Used both for the "keep" button and for the popin's dismissal, so the campaign is replaced
    // only on an explicit choice.
    const auto keep = [this, alive](ChoicePopinController* popin) {
        if (popin)
            popin->close();
        if (alive.expired())
            return;
        QV_LOG_INFO("Replacement of the campaign's recipients given up: most lines of the source would be refused");
        lockView(false);
    };
    m_choicePopin = ChoicePopinController::displayWithTitle(
        Strings::text(QStringLiteral("UcCampRecipients_ReplaceMostlyRefusedTitle")), caption,
        Strings::text(QStringLiteral("UcListContacts_ReplaceAnyway")),
        Strings::text(QStringLiteral("UcCampRecipients_ReplaceKeepRecipients")), QVariant(),
        [this, alive, road](ChoicePopinController* popin) {
            if (popin)
                popin->close();
            if (!alive.expired())
                runImport(true, road.readNew, road.failed);
        },
        keep, keep);
    if (m_choicePopin)
        m_choicePopin->setObjectName(QStringLiteral("recipientsReplaceMostlyRefused"));
}

// Asks which column goes to which campaign field before recipients are added. It needs a navigator
// to open the popin and a Road able to list and map its columns; without them the view is just
// unlocked.
void ImportRecipientsViewController::showMapping(const Road& road)
{
    if (!m_navigator || !road.columns || !road.readMapped) {
        lockView(false);
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    const std::weak_ptr<CampaignManager> weak = m_campaign;
    // The source's columns are read off the main thread, the popin shown on it.
    runInBackground([this, alive, weak, road] {
        const QMap<int, QString> columns = road.columns();
        runOnMainThreadAsync([this, alive, weak, road, columns] {
            const auto campaign = weak.lock();
            if (alive.expired() || !campaign)
                return;
            // No columns means nothing can be mapped, so this is told as a failed import. The
            // unlocking comes first, as the label is hidden while the view is locked.
            if (columns.isEmpty()) {
                lockView(false);
                showError(Strings::text(QStringLiteral("UcCampRecipients_ImportFailed")));
                return;
            }
            ImportMappingRequest request;
            request.columns = columns;
            request.fields = recipientsimport::mappingFieldsOf(*campaign);
            request.didOk = [this, alive, road](const recipientsimport::ColumnFields& mapping) {
                if (alive.expired())
                    return;
                // The mapping is captured by value, since the reading happens later on a worker,
                // after the popin's request is gone. The false argument adds to the recipients
                // already held.
                runImport(
                    false, [road, mapping] { return road.readMapped(mapping); }, road.failed);
            };
            request.didCancel = [this, alive] {
                if (!alive.expired())
                    lockView(false);
            };
            m_navigator->open(Navigator::Destination::ImportMapping, request);
        });
    });
}

// The last step of each road: read runs on a worker, and the rest runs on the GUI thread in a
// fixed order, namely apply the outcome, settle the stored fields, unlock, hand over. failed, when
// set, is called after the error is shown.
void ImportRecipientsViewController::runImport(bool replace, std::function<recipientsimport::Outcome()> read,
                                               std::function<void(const Error&)> failed)
{
    lockView(true);
    const std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<CampaignManager> weak = m_campaign;
    runInBackground([this, alive, weak, replace, read = std::move(read), failed = std::move(failed)] {
        // Held through a shared pointer, so the later closures pass the outcome on without copying
        // the recipients it carries.
        auto outcome = std::make_shared<recipientsimport::Outcome>(read());
        runOnMainThreadAsync([this, alive, weak, replace, outcome, failed] {
            if (alive.expired())
                return;
            const auto campaign = weak.lock();
            // A failure unlocks here, before showError, so that the message is visible. A success
            // stays locked until the fields are settled.
            if (!campaign || !outcome->ok)
                lockView(false);
            if (!campaign)
                return;
            if (!outcome->ok) {
                const QString failure = Strings::text(QStringLiteral("UcCampRecipients_ImportFailed"));
                showError(outcome->error ? failure + QStringLiteral("\n") + FailureReason::text(outcome->error)
                                         : failure);
                if (failed)
                    failed(outcome->error);
                return;
            }
            recipientsimport::apply(*campaign, *outcome, replace);
            // The page stays locked until the stored fields are settled off the GUI
            // thread: a replace deletes those of the recipients it removed.
            std::optional<QStringList> kept;
            // A replacement passes on the fields the import brought as those to keep. When
            // recipients are added the value stays empty, which is not the same as an empty list.
            if (replace)
                kept = outcome->newFieldIDs;
            recipientsimport::takeStoredFieldsThen(campaign, std::move(kept), [this, alive, outcome] {
                if (alive.expired())
                    return;
                // Unlocked before the hand-over, which may switch the page to its grids, so that
                // the sources are ready for the next visit.
                lockView(false);
                if (m_handOver)
                    m_handOver(outcome->counts);
            });
        });
    });
}

void ImportRecipientsViewController::showError(const QString& message)
{
    QV_LOG_WARN("Recipients import: %1", message);
    // The message stays until another source or list is chosen, or another error replaces it.
    m_errorLabel->setText(message);
    m_errorLabel->show();
}
