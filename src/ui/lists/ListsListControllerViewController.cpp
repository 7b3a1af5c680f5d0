/*
 * Runs the screen of one opened contact list, from the background read of its contacts to the
 * hand-over of its edits when it is left. The model starts loading in the constructor, and
 * fillContacts() puts its contacts into the include and exclude grids once both the read and the
 * view are ready. The targeting panel calls back through its delegate methods, which size the bar,
 * lend the calendar and pass criteria on to the grids. On the way out, viewCouldDisappear()
 * settles what becomes of contacts set aside, then leave() gives the model the grids' edits and
 * calls the save. m_contactsFilled and m_close guard that path, so that the grids are filled once
 * and the list is left once.
 */
#include "ListsListControllerViewController.h"

#include "ListsListTableView.h"

#include "ListsFilterCriterionContactsViewController.h"
#include "ListsListViewController.h"
#include "OpenedListModel.h"
#include "SetAsideQuestionPopinController.h"
#include "core/DateManager.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "lists/AddressCorrectionMemory.h"
#include "lists/ListEntities.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "session/AccountContext.h"
#include "session/AccountSettings.h"
#include "session/StoreManager.h"
#include "ui/import/DatabaseImportOpeners.h"
#include "ui/kit/LockScreenView.h"
#include "ui/lists/ListsListTableFilter.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/widgets/WindowClickCatcher.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The read starts here, before any view exists, so it may end before or after loadView(); both
// orders are handled. The signals are connected before load() so that neither outcome can be
// missed.
ListsListControllerViewController::ListsListControllerViewController(Navigator& navigator,
                                                                     std::shared_ptr<const AccountContext> context,
                                                                     std::shared_ptr<ListMetadata> list,
                                                                     std::shared_ptr<ListRepository> repository,
                                                                     SaveList saveList, QObject* parent)
    : Screen(navigator, parent)
    , m_context(std::move(context))
    , m_list(std::move(list))
    , m_repository(std::move(repository))
    , m_saveList(std::move(saveList))
    , m_model(std::make_shared<OpenedListModel>(m_list, m_repository))
{
    // If the view is not built yet, fillContacts() returns without doing anything and loadView()
    // fills the grids later. The fields are stored first, so contactFields() already answers with
    // them in between.
    connect(m_model.get(), &OpenedListModel::loaded, this, [this] {
        // The fields come with the contacts, read off the GUI thread.
        m_fields = m_model->contactFields();
        setLockScreen(false);
        fillContacts();
    });
    connect(m_model.get(), &OpenedListModel::loadFailed, this, [this] { tellUnreadList(); });
    m_model->load();
}

// The calendar and its click catcher are placed on the window, not on this screen's view, so they
// have to be closed explicitly here.
ListsListControllerViewController::~ListsListControllerViewController()
{
    QV_LOG_VERBOSE("[RELEASE] ListsListViewController");
    closeCalendar();
}

QString ListsListControllerViewController::title() const
{
    return m_list ? m_list->DisplayName() : QString();
}

QString ListsListControllerViewController::backButtonCaption() const
{
    return Strings::text(QStringLiteral("UcListContacts_Backward"));
}

// Builds the targeting bar above the grids, then wires the grids' callbacks. The panel is set up
// while m_contacts is still null, so delegate methods reached that early have to cope with its
// absence, as fillContacts() does.
QWidget* ListsListControllerViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ListsListControllerViewController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_filterView = new QWidget(view);
    m_filterView->setObjectName(QStringLiteral("listFilterBar"));
    auto* filterLayout = new QVBoxLayout(m_filterView);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    m_filter = new ListsFilterViewController(m_context, this, m_filterView);
    filterLayout->addWidget(m_filter);
    m_filter->setUpAfterLoad();
    layout->addWidget(m_filterView);

    // Callbacks kept by the grids hold the screen through a QPointer, which turns null when the
    // screen is destroyed; each one tests it before use.
    const QPointer<ListsListControllerViewController> self(this);
    m_contacts = new ListsListViewController(
        m_repository,
        [self](const std::shared_ptr<PopinContentController>& popin) {
            if (self && self->navigator())
                self->navigator()->showPopin(popin);
        },
        view);
    layout->addWidget(m_contacts, 1);
    m_contacts->setListMetadata(m_list);
    if (m_context)
        m_contacts->setTaskNotifications(m_context->taskNotifications);
    m_contacts->setLockScreenHandlers(
        [self](bool lock) {
            if (self)
                self->setLockScreen(lock);
        },
        [self] { return self && self->isLockScreen(); });
    if (m_context && m_context->storeManager) {
        // The analysis is offered after each import until the user asks not to be.
        const std::shared_ptr<StoreManager> store = m_context->storeManager;
        // The two callbacks have opposite senses: the setting stores "asks", the popin returns "do
        // not ask". A ticked box (doNotAsk true) is therefore stored as false, and the next read
        // gives no proposal.
        m_contacts->setAnalysisProposal(
            [store] { return AccountSettings::asksToAnalyseRecipients(store); },
            [store](bool doNotAsk) { AccountSettings::setAsksToAnalyseRecipients(store, !doNotAsk); });
    }
    if (m_context && navigator()) {
        // A table of a MySQL or SQL Server database, picked through the connection popins.
        const QPointer<ListsListControllerViewController> screen(this);
        m_contacts->setDatabaseTableChooser([screen, context = m_context](auto chosen, auto cancelled) {
            if (!screen || !screen->navigator())
                return;
            databaseimportopeners::chooseListContactsTable(*screen->navigator(), context->storeManager,
                                                           context->taskNotifications, std::move(chosen),
                                                           std::move(cancelled));
        });
    }
    // This handler and the next capture the model itself rather than the screen: an import can end
    // after the screen is gone, and the model must still hear of it. The flag behind m_left is
    // read when the import ends, not when the handler is set.
    m_contacts->setImportLockHandler([model = m_model](bool importing) { model->setImporting(importing); });
    // The edits handed to the save were taken when the list was left; an import ending
    // after that has stored contacts they do not hold, and a replacement dropped theirs.
    m_contacts->setImportStoredHandler(
        [model = m_model, left = m_left](bool replaced, const auto& stored, const auto& fields) {
            if (*left)
                model->importEndedAfterLeaving(replaced, stored, fields);
        });
    // The targeting panel offers the fields the list has now: the grids'.
    connect(m_contacts, &ListsListViewController::contactFieldsChanged, this,
            [this] { m_fields = m_contacts->includeModel()->contactFields(); });
    wireCorrections();
    // The bar starts folded, and the panel with it: its menu button's first click unfolds it.
    m_filter->setFilterMenuOpen(false);

    // The lock view is outside the layout, so nothing sizes it automatically: its geometry is set
    // here, in didResize() and whenever the lock is put on.
    m_lockScreenView = new LockScreenView(view->rect(), view);
    m_lockScreenView->hide();
    // Covers the view only while the read is still running. After a failed read the else branch is
    // taken too, but fillContacts() returns at once because the model is not loaded.
    if (!m_model->isLoaded() && !m_model->hasLoadFailed())
        setLockScreen(true);
    else
        fillContacts();
    return view;
}

ListsListViewController* ListsListControllerViewController::contactsView() const
{
    return m_contacts;
}

// Both grids share one correction memory, so an address corrected in either is remembered in the
// same place, and declining further offers applies to both. Without an account context nothing is
// wired.
void ListsListControllerViewController::wireCorrections()
{
    if (!m_context)
        return;
    // A changed address is remembered in the account's table of corrections.
    const std::shared_ptr<StoreManager>& store = m_context->storeManager;
    const QPointer<ListsListControllerViewController> self(this);
    const auto memory = AddressCorrectionMemory::inRepository(
        m_context->mainMetadata, store ? store->mainRepository() : nullptr,
        [self](const QString& email, const QString& correction, const QString& file) {
            if (self)
                self->tellCorrectionNotSaved(email, correction, file);
        });
    m_contacts->includeModel()->setCorrectionStore(memory);
    m_contacts->excludeModel()->setCorrectionStore(memory);
    // The correction is no more offered by itself; the user's button still asks.
    m_contacts->setDontAskAgainForCorrection([memory] { memory->stopOfferingCorrection(); });
}

void ListsListControllerViewController::didResize()
{
    if (m_lockScreenView && isViewLoaded())
        m_lockScreenView->setGeometry(view()->rect());
}

// The one place where the bar's height is set. The height is fixed, so the grids below, which have
// the layout's stretch, take up whatever the panel gives back.
void ListsListControllerViewController::layoutFilterBar(int height)
{
    if (!m_filterView)
        return;
    m_filterView->setFixedHeight(height);
}

// The state is kept because updateCriterion() needs it later to tell whether a new panel height
// matters. The conversion to int drops the fraction: a panel height of 106.8 gives a bar of 106
// pixels.
void ListsListControllerViewController::openingFilterMenu(bool opening)
{
    m_filterOpen = opening;
    layoutFilterBar(opening && m_filter ? int(m_filter->panelHeight()) : ClosedFilterHeight);
}

void ListsListControllerViewController::updateCriterion()
{
    // A folded bar keeps its height whatever its criteria.
    if (m_filter)
        layoutFilterBar(m_filterOpen ? int(m_filter->panelHeight()) : ClosedFilterHeight);
}

void ListsListControllerViewController::refreshDataWithCriterions(
    const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria)
{
    m_criteria = criteria;
    fillContacts();
}

QString ListsListControllerViewController::listID()
{
    return m_list ? m_list->getID() : QString();
}

QList<std::shared_ptr<ListContactFieldEntity>> ListsListControllerViewController::contactFields()
{
    return m_fields;
}

QStringList ListsListControllerViewController::boolValuesForContactFieldID(const QString&)
{
    return {};
}

// Reached from the end of the read, from loadView() and from a change of criteria, in no fixed
// order. Calls made before both the grids and the contacts exist do nothing, and the first one
// after that does the filling.
void ListsListControllerViewController::fillContacts()
{
    if (!m_contacts || !m_model->isLoaded())
        return;
    // Done once only: a second setContacts() would put the model's contacts back over the edits
    // made in the grids. The flag also tells leave() and viewCouldDisappear() that the grids hold
    // the list's real content.
    if (!m_contactsFilled) {
        m_contactsFilled = true;
        m_fields = m_model->contactFields();
        m_contacts->setContacts(m_fields, m_model->contacts());
        m_model->attachGrid(m_contacts->includeModel());
    }
    // Runs on every call, with the last criteria received. Criteria that arrived before the
    // contacts were kept in m_criteria and take effect here at the first filling.
    m_contacts->updateCriterions(m_criteria);
    emit contactsShown();
}

// The model's own lock, distinct from the covering view whose state is m_isLockScreen.
bool ListsListControllerViewController::isLock() const
{
    return m_model->isLock();
}

// The state is recorded before the test for the view, so isLockScreen() is right even when there
// is nothing to show yet.
void ListsListControllerViewController::setLockScreen(bool lock)
{
    // Once the list is left, nothing may cover the screen that follows.
    m_isLockScreen = lock && !m_close;
    if (!m_lockScreenView)
        return;
    // Resized and raised each time it is put on, since the view may have changed size and other
    // children may have been stacked above it meanwhile.
    if (m_isLockScreen) {
        m_lockScreenView->setGeometry(m_lockScreenView->parentWidget()->rect());
        m_lockScreenView->raise();
    }
    m_lockScreenView->setVisible(m_isLockScreen);
    if (m_contacts && !m_isLockScreen)
        m_contacts->updateSwitchTableViewButton();
}

// While isMiniaturize() holds, disappearing is not leaving: the edits stay in the grids and
// nothing is handed to the save.
void ListsListControllerViewController::viewWillDisappear()
{
    Screen::viewWillDisappear();
    if (isMiniaturize())
        return;
    leave();
}

// The open cell editors must be committed before leave(), which reads the grids' contents; text
// still in an editor would otherwise miss the save. done is called as soon as leave() returns,
// without waiting for the save's own thread.
void ListsListControllerViewController::finish(Callback done, std::function<void(const QString&)>)
{
    // A quit or a sign-out asks nothing: contacts set aside stay in the list rather than
    // being dropped unseen, and a cell being typed in is taken as leaving it takes it.
    m_keepSetAside = true;
    if (m_contacts) {
        for (ListsListTableView* grid : {m_contacts->includeTableView(), m_contacts->excludeTableView()}) {
            if (grid)
                grid->commitCellEditor();
        }
    }
    leave();
    if (done)
        done();
}

// Answers through success or fail, possibly much later: after moving contacts have settled, and
// after the person has answered the question. Nothing is saved here; the answer is only noted in
// m_keepSetAside, which leave() reads.
void ListsListControllerViewController::viewCouldDisappear(Callback success, Callback fail)
{
    ListsListViewController* contacts = m_contacts;
    // Contacts on their way to the exclude grid are set aside too: the question waits
    // for them rather than let them leave the list unasked.
    if (contacts && m_contactsFilled && !m_close && contacts->isMovingContacts()) {
        // A first request is already waiting for the move. A further one is refused at once, so
        // that the question is not asked twice when the contacts settle.
        if (m_leavingAfterMove) {
            if (fail)
                fail();
            return;
        }
        m_leavingAfterMove = true;
        const QPointer<ListsListControllerViewController> self(this);
        contacts->whenContactsSettled([self, success, fail] {
            if (!self) {
                if (fail)
                    fail();
                return;
            }
            // Cleared before starting over: if contacts are moving again by then, the new call
            // must be able to wait instead of being taken for a second request and refused.
            self->m_leavingAfterMove = false;
            self->viewCouldDisappear(success, fail);
        });
        return;
    }
    // Null when there is nothing to ask about: no grids, grids not filled yet, or a list already
    // left. Those cases, like an empty exclude grid, go to the base class's answer.
    const ListsListTableModel* excluded = contacts && m_contactsFilled && !m_close ? contacts->excludeModel() : nullptr;
    if (!excluded || excluded->tableAllContent().isEmpty() || !navigator()) {
        Screen::viewCouldDisappear(std::move(success), std::move(fail));
        return;
    }
    // Sorts the excluded contacts by reason for the question's text. Five contacts of which two
    // are Duplicate, one is BadDomain and two have a state not listed give duplicates 2, domains
    // 1, other 2 and syntax 0.
    SetAsideQuestionPopinController::Counts counts;
    for (const auto& contact : excluded->tableAllContent()) {
        switch (contact->objectForKey(ListContactEntity::kState()).toInt()) {
        case ListContactEntity::Duplicate:
            ++counts.duplicates;
            break;
        case ListContactEntity::IncorrectSyntax:
            ++counts.syntax;
            break;
        case ListContactEntity::BadDomain:
            ++counts.domains;
            break;
        default:
            ++counts.other;
        }
    }
    counts.included = contacts->includeModel()->countContacts();
    const QPointer<ListsListControllerViewController> self(this);
    navigator()->showPopin(PopinContentController::create<SetAsideQuestionPopinController>(
        counts,
        [self, success = std::move(success), fail = std::move(fail)](SetAsideQuestionPopinController::Answer answer) {
            if (!self || !self->m_contacts) {
                if (fail)
                    fail();
                return;
            }
            // Review refuses the departure and shows the exclude grid instead. Keep and LeaveOut
            // both let it go on, and differ only in whether leave() passes the excluded contacts
            // to the save.
            switch (answer) {
            case SetAsideQuestionPopinController::Answer::Review:
                self->m_contacts->showExclude();
                if (fail)
                    fail();
                return;
            case SetAsideQuestionPopinController::Answer::Keep:
                self->m_keepSetAside = true;
                break;
            case SetAsideQuestionPopinController::Answer::LeaveOut:
                self->m_keepSetAside = false;
                break;
            }
            if (success)
                success();
        }));
}

// Reached from both finish() and viewWillDisappear(), so m_close lets only the first call through;
// a later one just closes the calendar.
void ListsListControllerViewController::leave()
{
    closeCalendar();
    if (m_close)
        return;
    // Set before setLockScreen(), which reads it and so can no longer cover anything. Through the
    // flag shared with the import handler, an import ending from now on is reported to the model
    // as late.
    m_close = true;
    *m_left = true;
    setLockScreen(false);
    // The grids' edits are what the save writes. They are handed over as they are: the
    // save merges them on its own thread, so that leaving a large list never stalls here.
    if (m_contacts && m_contactsFilled) {
        // A move between the grids still on its way is made with the save's merge, off
        // the main thread: the save gets its result.
        ContactsGridMove::Left moves = m_contacts->leaveContactMoves();
        m_contacts->includeTableView()->filter()->cancel();
        const ListsListTableModel* include = m_contacts->includeModel();
        // The save reads the contacts on its own thread (the grids write nothing into
        // them once moves were handed over).
        include->settleRowIndexes();
        m_contacts->excludeModel()->settleRowIndexes();
        OpenedListModel::PendingEdits pending;
        // With moves pending, the contents read from the grids below do not show their result yet.
        // This callback carries the moves out and then overwrites all three sets: contacts,
        // removed, and those kept aside, the last being empty unless keep is set.
        if (!moves.moves.isEmpty()) {
            pending = [moves = std::move(moves), keep = m_keepSetAside](auto& contacts, auto& removed,
                                                                        auto& keptSetAside) mutable {
                moves.make();
                contacts = moves.include.allContent;
                removed = moves.include.toRemove;
                keptSetAside = keep ? moves.exclude.allContent : ListsListTableModel::Contacts();
            };
        }
        // The edits must be in the model before m_saveList is called, since the model is all the
        // save receives. With m_keepSetAside false an empty set is passed for the excluded
        // contacts.
        m_model->setEdits(include->tableAllContent(), include->contactsToRemove(),
                          m_keepSetAside ? m_contacts->excludeModel()->tableAllContent()
                                         : ListsListTableModel::Contacts(),
                          std::move(pending));
        // Undoes the attachment made in fillContacts(), once the grid's contents have been handed
        // over.
        m_model->attachGrid(nullptr);
    }
    // A list that could not be read has nothing of this visit to save.
    if (m_saveList && !m_model->hasLoadFailed())
        m_saveList(m_model);
}

void ListsListControllerViewController::tellUnreadList()
{
    setLockScreen(false);
    if (m_close || !navigator())
        return;
    // Never shown as an empty list: the person is told, and taken back to the lists.
    const QPointer<ListsListControllerViewController> self(this);
    // Pops only if this screen is still the current one; otherwise the navigator would take away
    // some other screen.
    const auto back = [self](ChoicePopinController* popin) {
        if (popin)
            popin->close();
        if (self && !self->m_close && self->navigator() && self->navigator()->currentScreen().get() == self)
            self->navigator()->pop();
    };
    // Both values go into one arg() call, which replaces the markers in a single pass: a list
    // named "Promo %2" keeps its name as it is instead of having the cause inserted into it.
    m_unreadPopin = PopinContentController::create<ChoicePopinController>(
        title(), Strings::text(QStringLiteral("UcListContacts_ReadFailed")).arg(title(), m_model->loadFailureCause()),
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
        false, back, ChoicePopinController::Block(), back);
    m_unreadPopin->setObjectName(QStringLiteral("listReadFailedPopin"));
    navigator()->showPopin(m_unreadPopin);
}

// Says nothing once the list is left, as the popin would then appear over another screen.
void ListsListControllerViewController::tellCorrectionNotSaved(const QString& email, const QString& correction,
                                                               const QString& file)
{
    if (m_close || !navigator())
        return;
    m_correctionPopin = PopinContentController::create<ChoicePopinController>(
        title(),
        StorageFailure::failureText(QStringLiteral("UcListContacts_CorrectionNotSaved"), {email, correction}, file),
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
        false);
    m_correctionPopin->setObjectName(QStringLiteral("listCorrectionNotSavedPopin"));
    navigator()->showPopin(m_correctionPopin);
}

void ListsListControllerViewController::openCalendarAtButton(QPushButton* button,
                                                             ListsFilterCriterionContactsViewController* row)
{
    // One calendar at a time: a request made while one is open is ignored, and the first row keeps
    // it.
    if (m_calendar || !button || !isViewLoaded())
        return;
    QWidget* host = view()->window();
    m_closeCalendarButton = new WindowClickCatcher(host, button);
    connect(m_closeCalendarButton, &WindowClickCatcher::clicked, this, [this] { closeCalendar(); });
    m_closeCalendarButton->show();
    m_calendarRow = row;
    // The anchor is in window coordinates, as the calendar is placed on the window. A button at
    // (40, 10) in a row whose corner is at (100, 200) of the window gives an anchor at (140, 210).
    const QRect anchor(button->mapTo(host, QPoint(0, 0)), button->size());
    // Uses the account's time zone when its clock is available, and the computer's otherwise.
    const QTimeZone zone =
        m_context && m_context->clock ? m_context->clock->userTimeZone() : QTimeZone::systemTimeZone();
    m_calendar = new CalendarDatePickerViewController(QDateTime(), anchor, host, zone);
    m_calendar->setObjectName(QStringLiteral("listCriterionCalendar"));
    m_calendar->setDelegate(this);
    // Raised above the click catcher, which shares the window and would otherwise take the clicks
    // meant for the calendar.
    m_calendar->raise();
    m_calendar->show();
}

void ListsListControllerViewController::selectedDate(const QDateTime& date)
{
    // The row closes the calendar through its panel.
    if (m_calendarRow)
        m_calendarRow->selectedDate(date);
    else
        closeCalendar();
}

// Can be called when nothing is open, as leave() and the destructor do.
void ListsListControllerViewController::closeCalendar()
{
    // This may run inside the catcher's own clicked signal or a call from the calendar, so neither
    // is deleted on the spot. deleteLater() waits for the event loop, and hide() makes them vanish
    // at once.
    if (m_calendar) {
        m_calendar->hide();
        m_calendar->deleteLater();
    }
    if (m_closeCalendarButton) {
        m_closeCalendarButton->hide();
        m_closeCalendarButton->deleteLater();
    }
    // A null m_calendar is what lets openCalendarAtButton() open the next one, even though the old
    // widget may not be destroyed yet.
    m_calendar = nullptr;
    m_closeCalendarButton = nullptr;
    m_calendarRow = nullptr;
}
