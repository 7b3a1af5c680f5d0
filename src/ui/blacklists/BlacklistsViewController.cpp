/*
 * Shows an account's blacklists and its bounce list in a searchable table, opens a row on its
 * entries screen and creates new blacklists. An entries screen works on its own model and hands it
 * back here when left; the model is then wrapped for the save queue and remembered until the queue
 * reports. A successful outcome lets the model go, a failed one moves it to the unsaved models,
 * where the next opening of the same list picks it up. Creation goes through a popin that answers
 * by delegate call, and ends in the same opening code as a click on a row.
 */
#include "BlacklistsViewController.h"

#include "BlacklistEntriesScreenModel.h"
#include "BlacklistsBouncesViewController.h"
#include "BlacklistsTableModel.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistSaveQueue.h"
#include "session/AccountContext.h"
#include "ui/screen/Navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Marks the creation popin, so that choseYes can ignore an answer carrying another tag.
constexpr int kCreateTag = 0;

// A left entries screen as the save thread reads it. The rows stay the screen model's;
// the model, an object of the main thread, is let go there.
class EntriesSaveSource : public BlacklistSaveSource
{
public:
    explicit EntriesSaveSource(std::shared_ptr<BlacklistEntriesScreenModel> entries)
        : m_entries(std::move(entries))
    {
    }
    ~EntriesSaveSource() override
    {
        // The reference is moved into the closure, so this object holds none once the call is
        // posted. Were it dropped here instead, the last release could destroy the model on the
        // save thread.
        runOnMainThreadAsync([entries = std::move(m_entries)]() mutable { entries.reset(); });
    }
    std::shared_ptr<BlacklistMetadata> blacklistMetadata() const override { return m_entries->blacklistMetadata(); }
    std::shared_ptr<BounceListMetadata> bounceListMetadata() const override { return m_entries->bounceListMetadata(); }
    bool isLock() const override { return m_entries->isLock(); }
    QList<BlacklistSaveGrid> gridsToSave() const override
    {
        // Order matters: the unsubscriber grid goes first and the complaint grid second, so
        // removeLast below leaves the bounce list with the unsubscriber grid alone. Each grid
        // carries its present entries together with those to delete.
        QList<BlacklistSaveGrid> grids;
        for (const BlacklistEntriesGridModel* grid :
             {m_entries->unsubscriberTableView(), m_entries->complaintTableView()})
            grids.append({grid->entries(), grid->entriesToDelete()});
        // The bounce list's one grid.
        if (m_entries->isBounceList())
            grids.removeLast();
        return grids;
    }

private:
    // Shared with the screen, so the rows outlive it while the save still reads them.
    std::shared_ptr<BlacklistEntriesScreenModel> m_entries;
};

// The list an entries model edits: a blacklist's identifier, the empty text for the
// bounce list.
QString listIDOf(const BlacklistEntriesScreenModel& entries)
{
    // A model with blacklist metadata is known by that identifier; the bounce list question is
    // asked only when there is none.
    if (const auto blacklist = entries.blacklistMetadata())
        return blacklist->getID();
    return entries.isBounceList() ? QString("") : QString();
}

const QString SearchStyle = QStringLiteral("QLineEdit { border: 1px solid rgb(210,210,210); border-radius: 3px;"
                                           " padding: 4px 8px; color: rgb(90,90,90); }");
const QString AddStyle =
    QStringLiteral("QPushButton { border: none; border-radius: 3px; background: rgb(241,132,52); color: white;"
                   " padding: 6px 16px; font-weight: bold; }"
                   "QPushButton:hover { background: rgb(230,118,38); }");

} // namespace

BlacklistsViewController::BlacklistsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                                   std::shared_ptr<BlacklistSaveQueue> saveQueue, QObject* parent)
    : Screen(navigator, parent)
    , m_context(std::move(context))
    , m_model(std::make_unique<BlacklistsTableModel>(m_context))
    , m_saveQueue(std::move(saveQueue))
{
    // A queue passed in is shared with its other holders; without one the screen makes its own,
    // and a null context then gives it empty identifiers and an empty notification factory.
    if (!m_saveQueue)
        m_saveQueue = std::make_shared<BlacklistSaveQueue>(
            m_context ? m_context->accountID : QString(), m_context ? m_context->userID : QString(),
            m_context ? m_context->taskNotifications : TaskNotificationFactory());
    // With this screen as the connection's context, the slot runs on the screen's thread and the
    // connection ends with the screen.
    connect(m_saveQueue.get(), &BlacklistSaveQueue::blacklistSaved, this,
            [this](const BlacklistSaveOutcome& outcome) { saved(outcome); });
}

BlacklistsViewController::~BlacklistsViewController() = default;

QString BlacklistsViewController::title() const
{
    return Strings::text(QStringLiteral("UcBreadCrumb_BlackList"));
}

QString BlacklistsViewController::backButtonCaption() const
{
    return Strings::text(QStringLiteral("UcBlacklistEntries_Backward"));
}

QWidget* BlacklistsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("blacklistsScreen"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);

    // The search field left of the create button, both on the right.
    auto* header = new QHBoxLayout;
    header->addStretch(1);
    m_searchField = new QLineEdit(view);
    m_searchField->setObjectName(QStringLiteral("blacklistsSearchField"));
    m_searchField->setPlaceholderText(Strings::text(QStringLiteral("UcBlacklistEntries_Search")));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedWidth(240);
    m_searchField->setStyleSheet(SearchStyle);
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) { newResearch(text); });
    header->addWidget(m_searchField);
    header->addSpacing(10);
    m_addListButton = new QPushButton(Strings::text(QStringLiteral("UcBlacklistCreate_Button")), view);
    m_addListButton->setObjectName(QStringLiteral("addListButton"));
    m_addListButton->setCursor(Qt::PointingHandCursor);
    m_addListButton->setStyleSheet(AddStyle);
    // The minimum follows the caption, whose length changes with the language: a text 100 pixels
    // wide gives 150, of which the style's side padding takes 32.
    m_addListButton->setMinimumWidth(m_addListButton->fontMetrics().horizontalAdvance(m_addListButton->text()) + 50);
    connect(m_addListButton, &QPushButton::clicked, this, [this] { actionAddListUnsubscribe(); });
    header->addWidget(m_addListButton);
    layout->addLayout(header);

    // Said above the table when the folder of the blacklists cannot be read or written:
    // the table then holds only what could be found, never a blacklist made up for it.
    m_folderFailure = new QLabel(view);
    m_folderFailure->setObjectName(QStringLiteral("blacklistsFolderFailure"));
    m_folderFailure->setWordWrap(true);
    m_folderFailure->setStyleSheet(QStringLiteral("color: #d0021b;"));
    m_folderFailure->hide();
    layout->addWidget(m_folderFailure);
    // Read again at each rowsChanged, so the message goes away by itself once the model reports an
    // empty failure.
    connect(m_model.get(), &BlacklistsTableModel::rowsChanged, m_folderFailure, [this] {
        const QString failure = m_model->folderFailure();
        m_folderFailure->setText(failure.isEmpty()
                                     ? QString()
                                     : Strings::text(QStringLiteral("UcBlacklists_FolderUnreachable")).arg(failure));
        m_folderFailure->setVisible(!failure.isEmpty());
    });

    m_table = new BlacklistsTableViewController(m_model.get(), navigator(), view);
    m_table->setDelegateBlacklists(this);
    layout->addWidget(m_table, 1);
    QV_LOG_DEBUG("Blacklists screen initialized");
    return view;
}

void BlacklistsViewController::viewWillAppear()
{
    Screen::viewWillAppear();
    view();
    // Set before the loads, so that a refresh requested from here on runs at once instead of being
    // put off.
    m_couldRefresh = true;
    m_model->load();
    // A refresh requested while the screen was hidden is done now. The flag is cleared first, so
    // one request leads to one reload.
    if (m_needRefresh) {
        m_needRefresh = false;
        m_model->loadWithSearch(QString());
    }
}

void BlacklistsViewController::viewWillDisappear()
{
    Screen::viewWillDisappear();
    m_couldRefresh = false;
}

// Reloads at once when the screen is showing, otherwise leaves a flag for viewWillAppear. Several
// calls while hidden, say three, end in a single reload on return.
void BlacklistsViewController::setNeedRefresh()
{
    if (m_couldRefresh)
        m_model->loadWithSearch(QString());
    else
        m_needRefresh = true;
}

void BlacklistsViewController::newResearch(const QString& text)
{
    // Lower-cased before it reaches the model, so "News" and "news" run the same search.
    m_currentResearchString = text.toLower();
    m_model->loadWithSearch(m_currentResearchString);
}

// Builds the entries screen for a row without showing it; pushing is left to the caller. Returns
// nullptr when the row holds no list, when there is no navigator or when the model refuses the
// opening, so callers must test the result.
std::shared_ptr<Screen> BlacklistsViewController::openRow(int row)
{
    const BlacklistsRow entry = m_model->row(row);
    if ((!entry.blacklist && !entry.bounceList) || !navigator() || !m_model->canOpen(row))
        return nullptr;
    if (entry.bounceList)
        QV_LOG_INFO("[NAV] Show NPAIs (ID = %1)", entry.getID());
    else
        QV_LOG_INFO("[NAV] Show Unsubscribers/Complaints (ID = %1)", entry.getID());
    // Edits whose save failed are shown again rather than read anew.
    std::shared_ptr<BlacklistEntriesScreenModel> entries;
    // Matched by list identifier, since the kept model and the table's row are separate objects.
    for (const auto& kept : std::as_const(m_unsaved)) {
        if (listIDOf(*kept) == entry.getID())
            entries = kept;
    }
    // The reopened screen takes over the kept model. It comes back through saveBlacklist when
    // left, and returns to the unsaved ones only if that save fails too.
    if (entries)
        m_unsaved.removeAll(entries);
    else if (entry.bounceList)
        entries = std::make_shared<BlacklistEntriesScreenModel>(m_context, entry.bounceList);
    else
        entries = std::make_shared<BlacklistEntriesScreenModel>(m_context, entry.blacklist);
    auto screen =
        entry.bounceList
            ? std::make_shared<BlacklistsBouncesViewController>(*navigator(), m_context, entries)
            : std::make_shared<BlacklistsUnsubscriberAndComplaintViewController>(*navigator(), m_context, entries);
    // The entries screen holds this delegate weakly, so it doesn't keep the blacklists screen
    // alive. shared_from_this needs this screen to be owned by a shared_ptr already.
    screen->setDelegate(
        std::static_pointer_cast<BlacklistsUnsubscriberAndComplaintViewControllerDelegate>(shared_from_this()));
    return screen;
}

void BlacklistsViewController::goToBlackListViewController(int row)
{
    if (const auto screen = openRow(row))
        navigator()->push(screen, true);
}

void BlacklistsViewController::saveBlacklist(const std::shared_ptr<BlacklistMetadata>& blacklist,
                                             const std::shared_ptr<BlacklistEntriesScreenModel>& entries)
{
    // A model still waiting for its outcome is not queued a second time.
    if (!entries || m_handedBack.contains(entries))
        return;
    QV_LOG_DEBUG("List %1 handed back", blacklist ? blacklist->getID() : listIDOf(*entries));
    // Recorded before the queue is called, so that saved() finds the model however soon the
    // outcome comes.
    m_handedBack.append(entries);
    m_saveQueue->saveBlacklist(std::make_shared<EntriesSaveSource>(entries));
    // The list's row shows it busy.
    if (m_table)
        m_model->load();
}

bool BlacklistsViewController::isSavingBlacklist() const
{
    return m_saveQueue && m_saveQueue->isSavingBlacklist();
}

// Pairs an outcome with the oldest handed-back model of the same list. With models of lists A, B
// and A waiting, an outcome for A takes the first and leaves B and the second A.
void BlacklistsViewController::saved(const BlacklistSaveOutcome& outcome)
{
    for (qsizetype i = 0; i < m_handedBack.size(); ++i) {
        if (listIDOf(*m_handedBack.at(i)) != outcome.listID)
            continue;
        // takeAt shifts the later indexes, which is harmless only because the loop breaks right
        // after. The local reference keeps the model alive until it is either stored as unsaved or
        // dropped.
        const std::shared_ptr<BlacklistEntriesScreenModel> entries = m_handedBack.takeAt(i);
        if (!outcome.success)
            m_unsaved.append(entries);
        break;
    }
    if (m_table)
        m_model->load();
}

// ---- Creating a blacklist

void BlacklistsViewController::actionAddListUnsubscribe(std::function<void(const std::shared_ptr<Screen>&)> opened)
{
    if (!navigator())
        return;
    // Kept until the popin answers, as showing it doesn't give the name back here. An empty
    // function means the new screen is pushed by choseYes.
    m_openCreated = std::move(opened);
    // The names the table shows now, the bounce list's among them.
    QStringList forbidden;
    for (int i = 0; i < m_model->rowCount(); ++i)
        forbidden.append(m_model->rowView(i).name);
    auto popin = PopinContentController::create<EditNamePopinController>(
        Strings::text(QStringLiteral("UcBlacklistCreate_Title")));
    popin->setObjectName(QStringLiteral("createBlacklistPopin"));
    popin->setCaption(Strings::text(QStringLiteral("UcBlacklistCreateBlacklist_LblName")));
    popin->setYes(Strings::text(QStringLiteral("UcBlacklistCreateBlacklist_BtnOk")));
    popin->setNo(Strings::text(QStringLiteral("UcBlacklistCreateBlacklist_BtnCancel")));
    popin->setTag(kCreateTag);
    popin->setForbiddenNames(forbidden);
    popin->setEditNameDelegate(this);
    navigator()->showPopin(popin);
}

void BlacklistsViewController::choseYes(EditNamePopinController* popin)
{
    if (!popin || popin->tag() != kCreateTag)
        return;
    const auto screen = createBlacklist(popin->trimmedValue());
    // Taken out and cleared before it is called, so the callback may start another creation
    // without its new callback being wiped. The explicit nullptr is needed because a moved-from
    // std::function has no guaranteed state.
    auto opened = std::move(m_openCreated);
    m_openCreated = nullptr;
    if (!screen || !navigator())
        return;
    // A caller that gave a callback receives the screen and decides how to show it; the screen is
    // not pushed here as well. When creation fails, the callback is dropped uncalled.
    if (opened)
        opened(screen);
    else
        navigator()->push(screen, true);
}

void BlacklistsViewController::choseNo(EditNamePopinController*)
{
    // Cancelling releases the callback and whatever it captured.
    m_openCreated = nullptr;
}

// Creates the blacklist, adds its row and returns its entries screen. A nullptr doesn't prove that
// nothing was created: openRow may still refuse after the blacklist exists.
std::shared_ptr<Screen> BlacklistsViewController::createBlacklist(const QString& name)
{
    if (!m_context || name.isEmpty())
        return nullptr;
    // The account's default blacklist is made on the first listing of its blacklists: a
    // blacklist made before that listing came back (the screen's read still on its way)
    // would leave the account without it for good.
    BlacklistManager::storedBlacklistMetadataForAccountID(m_context->accountID);
    Error error;
    const auto blacklist = BlacklistMetadata::createWithAccountID(m_context->accountID, name, &error);
    if (!blacklist) {
        QV_LOG_ERROR("Couldn't create the blacklist %1 : %2", name, error);
        return nullptr;
    }
    QV_LOG_INFO("Blacklist %1 created", blacklist->getID());
    // The index comes from the append itself and is used at once, before another load can move the
    // rows.
    const int row = m_model->appendBlacklist(blacklist);
    return openRow(row);
}
