/*
 * Shows a list's contacts in two stacked grids, the included and the excluded, under a shared
 * toolbar, and turns clicks, popin answers and model signals into calls on the two models. Walking
 * the rows for a search and writing a new field run on a worker, which holds its own copies and
 * hands the result back to the main thread, where the grids change. One mover carries contacts
 * between the grids; while it runs, cell edits are off and a search is held. Late results are
 * dropped through the alive flag, guarded pointers or the search generation.
 */
#include "ListsListViewController.h"

#include "ContactsGridMove.h"
#include "ListsFileDialog.h"
#include "ListsListTableFilter.h"
#include "ListsListTableSearch.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "lists/CheckListManager.h"
#include "lists/ListContactEntity.h"
#include "lists/ListEntities.h"
#include "lists/ListRepository.h"
#include "ui/import/ListContactCorrectionSource.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {

// Being checkable, the button flips its own state on a click. Nothing here makes the pair
// exclusive: openIncludeTableView and openExcludeTableView set both states, so exactly one ends up
// checked.
QPushButton* switchButton(const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 12px; border: 1px solid rgb(210,210,210); "
                                         "color: rgb(90,90,90); } QPushButton:checked { background: rgb(241,132,52); "
                                         "color: white; border-color: rgb(241,132,52); }"));
    return button;
}

} // namespace

// Builds the toolbars, then the two grids, then the mover, which needs both models, and last the
// connections. The repository is copied into the member rather than moved, because the parameter
// is still handed to the two models further down.
ListsListViewController::ListsListViewController(std::shared_ptr<ListRepository> repository, ShowPopin showPopin,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_showPopin(std::move(showPopin))
{
    setObjectName(QStringLiteral("ListsListViewController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("listContactsToolbar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 6, 12, 6);
    barLayout->setSpacing(0);
    m_includeButton = switchButton(QStringLiteral("listIncludeButton"), bar);
    m_excludeButton = switchButton(QStringLiteral("listExcludeButton"), bar);
    m_panelTitle = new QLabel(bar);
    m_panelTitle->setObjectName(QStringLiteral("listPanelTitle"));
    m_panelTitle->setStyleSheet(QStringLiteral("color: rgb(61,61,63); font-size: 14px; padding: 0 8px;"));
    barLayout->addWidget(m_panelTitle);
    barLayout->addWidget(m_includeButton);
    barLayout->addSpacing(-2);
    barLayout->addWidget(m_excludeButton);
    barLayout->addSpacing(16);
    m_toolbarInclude = buildToolbar(bar, true);
    m_toolbarExclude = buildToolbar(bar, false);
    barLayout->addWidget(m_toolbarInclude);
    barLayout->addWidget(m_toolbarExclude);
    m_columnManagerButton = new QPushButton(Strings::text(QStringLiteral("UcListContacts_ManageFields")), bar);
    m_columnManagerButton->setObjectName(QStringLiteral("listColumnManagerButton"));
    m_analyseButton = new QPushButton(Strings::text(QStringLiteral("UcListContacts_AnalyseEmail")), bar);
    m_analyseButton->setObjectName(QStringLiteral("listAnalyseButton"));
    m_correctEmailButton = new QPushButton(Strings::text(QStringLiteral("UcListContacts_CorrectEmail")), bar);
    m_correctEmailButton->setObjectName(QStringLiteral("listCorrectEmailButton"));
    m_generateGenderButton = new QPushButton(Strings::text(QStringLiteral("UcListContacts_GenerateGender")), bar);
    m_generateGenderButton->setObjectName(QStringLiteral("listGenerateGenderButton"));
    m_resetButton = new QPushButton(Strings::text(QStringLiteral("UcListContacts_Reset")), bar);
    m_resetButton->setObjectName(QStringLiteral("listResetButton"));
    // The list's tools stand in a second row under the menus.
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("listContactsTools"));
    auto* toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(12, 0, 12, 4);
    toolsLayout->setSpacing(0);
    // The five tools share one flat style, so a tool added to this list is styled and placed in
    // the second row in one go.
    for (QPushButton* button :
         {m_columnManagerButton, m_analyseButton, m_correctEmailButton, m_generateGenderButton, m_resetButton}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 10px; color: rgb(90,90,90); }"));
        toolsLayout->addWidget(button);
    }
    toolsLayout->addStretch(1);
    barLayout->addStretch(1);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("listContactsSearch"));
    m_search->setPlaceholderText(Strings::text(QStringLiteral("UcListContacts_Search")));
    m_search->setClearButtonEnabled(true);
    // The search gives way first when the row is short: the menus keep their titles
    // whole and the switch buttons their counts.
    m_search->setMinimumWidth(SearchMinimumWidth);
    m_search->setMaximumWidth(SearchWidth);
    // The search weighs 2 against 1 for the blank stretch before it, so it takes the larger share
    // of the spare width until it reaches SearchWidth; what is left after that goes to the blank.
    barLayout->addWidget(m_search, 2);
    m_previous = new QPushButton(QStringLiteral("\u2039"), bar);
    m_previous->setObjectName(QStringLiteral("listContactsPreviousResearch"));
    m_next = new QPushButton(QStringLiteral("\u203a"), bar);
    m_next->setObjectName(QStringLiteral("listContactsNextResearch"));
    for (QPushButton* button : {m_previous.data(), m_next.data()}) {
        button->setFixedSize(26, 24);
        barLayout->addWidget(button);
    }
    layout->addWidget(bar);
    layout->addWidget(tools);

    // The models are children of this screen and the views children of the stack, so Qt's parent
    // ownership frees them all with the screen.
    m_stack = new QStackedWidget(this);
    m_include =
        new ListsListTableView(new ListsListTableModel(ListsListTableModel::Kind::Include, repository, this), m_stack);
    m_exclude =
        new ListsListTableView(new ListsListTableModel(ListsListTableModel::Kind::Exclude, repository, this), m_stack);
    m_include->setDelegateListTableView(this);
    m_exclude->setDelegateListTableView(this);
    m_gridMove = new ContactsGridMove(includeModel(), excludeModel(), this);
    // The edit lock follows the mover on both grids, since a move takes rows from one and adds
    // them to the other. When the move ends, the search held by runResearch is replayed; the
    // exchange empties the slot first, so a search that has to be held again during the replay is
    // not wiped.
    connect(m_gridMove, &ContactsGridMove::movingChanged, this, [this](bool moving) {
        m_include->setMoving(moving);
        m_exclude->setMoving(moving);
        if (!moving && m_searchAfterMove)
            runResearch(*std::exchange(m_searchAfterMove, std::nullopt));
    });
    // Contacts put back in the list move there off the main thread.
    excludeModel()->setReincludeMover([this](const Contacts& contacts) {
        // Runs once the move is over, with the contacts that did move. The include grid is
        // filtered again when it has criteria and gained rows, as the newcomers have not been
        // tested against them. The exclude grid is filtered again just when a filtering is still
        // under way.
        m_gridMove->move(excludeModel(), contacts, [this](const Contacts& moved) {
            if (!moved.isEmpty() && includeModel()->isCriterions())
                m_include->filter()->updateCriterions();
            // A filtering worked out from the rows before the move would bring them back.
            if (m_exclude->filter()->isFiltering())
                m_exclude->filter()->updateCriterions();
            // The selected rows that left took their selection with them.
            updateSelectionTitles();
        });
    });
    m_stack->addWidget(m_include);
    m_stack->addWidget(m_exclude);
    layout->addWidget(m_stack, 1);

    connect(m_includeButton, &QPushButton::clicked, this, [this] { openIncludeTableView(); });
    connect(m_excludeButton, &QPushButton::clicked, this, [this] { openExcludeTableView(); });
    // The search waits for the typing to pause.
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(SearchDelayMs);
    connect(m_searchTimer, &QTimer::timeout, this, [this] { research(m_search->text()); });
    // Each keystroke restarts the single-shot timer, so a quickly typed word gives one search,
    // SearchDelayMs after its last letter. The empty qOverload picks the start() that takes no
    // argument, as QTimer has several.
    connect(m_search, &QLineEdit::textChanged, m_searchTimer, qOverload<>(&QTimer::start));
    // Without a text there is no match to step to.
    const auto stepsFollowTheText = [this] {
        for (QPushButton* step : {m_previous.data(), m_next.data()})
            step->setEnabled(!m_search->text().isEmpty());
    };
    connect(m_search, &QLineEdit::textChanged, this, stepsFollowTheText);
    // Called once by hand because no textChanged has fired yet: the field is empty, so both arrows
    // start disabled.
    stepsFollowTheText();
    connect(m_columnManagerButton, &QPushButton::clicked, this, [this] { actionColumnManager(); });
    connect(m_analyseButton, &QPushButton::clicked, this, [this] { actionAnalyseEmail(); });
    // The counts follow each filtering's answer.
    for (ListsListTableView* grid : {m_include, m_exclude})
        connect(grid->filter(), &ListsListTableFilter::filtered, this, [this] { updateSwitchTableViewButton(); });
    // This raises the flag and does not lower it: an emptied exclude grid stays reachable until
    // removeExcludeTableView, or the end of an analysis move, says otherwise. It is connected
    // before the count refresh on the same signal below; Qt calls slots in connection order, so
    // the flag is up to date when the refresh runs.
    connect(excludeModel(), &ListsListTableModel::rowsCountChanged, this, [this] {
        // Contacts set aside make the exclude grid reachable.
        if (excludeModel()->countContacts() > 0)
            m_showExcludeGrid = true;
    });
    connect(m_next, &QPushButton::clicked, this, [this] { researchNext(); });
    connect(m_previous, &QPushButton::clicked, this, [this] { researchPrevious(); });
    connect(excludeModel(), &ListsListTableModel::includeContactsRequested, this,
            [this](const Contacts& contacts) { includeModel()->includeContacts(contacts); });
    connect(m_correctEmailButton, &QPushButton::clicked, this, [this] { actionCorrectEmail(); });
    connect(m_generateGenderButton, &QPushButton::clicked, this, [this] { actionGenerateGender(); });
    connect(m_resetButton, &QPushButton::clicked, this, [this] { actionClean(); });
    for (ListsListTableModel* model : {includeModel(), excludeModel()}) {
        // Both models report here, since a contact leaving one grid for the other changes both
        // counts.
        connect(model, &ListsListTableModel::rowsCountChanged, this, [this] { updateSwitchTableViewButton(); });
        // The model is captured with the connection so that the person's answer goes back to the
        // grid that asked, whichever grid is on show by then.
        connect(model, &ListsListTableModel::correctionRequested, this,
                [this, model](bool includeMode, const QString& source, const QString& destination,
                              const ListsListTableModel::Contact& contact) {
                    askManualCorrection(model, includeMode, source, destination, contact);
                });
    }
    configNoContactView();
    // The file dialogs and the opener are held as functions, so they can be replaced without
    // touching the actions that call them. The import and address book choosers ignore the
    // proposed name; the export chooser passes it on. window() is asked at call time, as the
    // screen may be placed in another window after construction.
    m_importFileChooser = [this](const QString&, std::function<void(const QString&)> chosen) {
        ListsFileDialog::chooseImportFile(window(), std::move(chosen));
    };
    m_exportFileChooser = [this](const QString& proposed, std::function<void(const QString&)> chosen) {
        ListsFileDialog::chooseExportFile(window(), proposed, std::move(chosen));
    };
    m_addressBookChooser = [this](const QString&, std::function<void(const QString&)> chosen) {
        ListsFileDialog::chooseAddressBookFile(window(), std::move(chosen));
    };
    m_fileOpener = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    setAddressBookFile(QString());
    setCampaignCreator({});
    // Puts the stack, the two switch buttons and the two toolbars into one agreed state; until
    // here both toolbars are in the bar together.
    openIncludeTableView();
    updateSwitchTableViewButton();
}

// Work still queued holds its own share of the flag, so it can read it after the screen is gone.
// The callbacks test it on the main thread before they touch any member.
ListsListViewController::~ListsListViewController()
{
    *m_alive = false;
}

// Locked either by the screen's own flag or by a running move, so clearing the flag during a move
// does not unlock the screen.
bool ListsListViewController::isLock() const
{
    return m_isLock || isMovingContacts();
}

bool ListsListViewController::isMovingContacts() const
{
    return m_gridMove->isMoving();
}

// Calls back exactly once: at once, before returning, when nothing is moving, otherwise at the end
// of the move. Callers must therefore be ready for the callback to run inside this call. When it
// has to wait and the screen is destroyed first, the connection goes with it and the callback is
// not run.
void ListsListViewController::whenContactsSettled(std::function<void()> then)
{
    if (!isMovingContacts()) {
        then();
        return;
    }
    // The lambda has to disconnect itself, but its connection exists only once connect has
    // returned; the shared holder is captured empty and filled by the assignment.
    const auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_gridMove, &ContactsGridMove::movingChanged, this, [connection, then](bool moving) {
        if (moving)
            return;
        // Copied to the stack before the disconnect, which gives up the connection's hold on the
        // lambda and on the callback it carries. Disconnecting before the call also keeps a move
        // started by the callback from calling it a second time.
        const std::function<void()> settled = then;
        QObject::disconnect(*connection);
        settled();
    });
}

ContactsGridMove::Left ListsListViewController::leaveContactMoves()
{
    return m_gridMove->leave();
}

// The include grid is the answer for any page other than the exclude grid, so the result is never
// null once the constructor has built the grids.
ListsListTableView* ListsListViewController::currentTableView() const
{
    return m_stack->currentWidget() == m_exclude ? m_exclude : m_include;
}

// Both grids get the same fields, so a contact finds the same columns whichever grid it is in. The
// fields go in before the contacts, and the widths come last because they are measured on the
// header and the visible rows. The contacts are added to the include grid alone.
void ListsListViewController::setContacts(const ListsListTableModel::Fields& fields, const Contacts& contacts)
{
    includeModel()->setContactFields(fields);
    excludeModel()->setContactFields(fields);
    includeModel()->addContacts(contacts);
    m_include->updateWidthColumns();
    m_exclude->updateWidthColumns();
    updateSwitchTableViewButton();
}

// The filters answer later through their filtered signal, which refreshes the counts again; the
// refresh here covers the time until then. Empty criteria are passed on too, so that an earlier
// filtering is lifted in both grids.
void ListsListViewController::updateCriterions(const Criteria& criteria)
{
    m_isCriterions = !criteria.isEmpty();
    m_include->filter()->updateCriterions(criteria);
    m_exclude->filter()->updateCriterions(criteria);
    updateSwitchTableViewButton();
}

void ListsListViewController::openIncludeTableView()
{
    m_stack->setCurrentWidget(m_include);
    // Set even when this grid is already on show: a click on the checked button has just unchecked
    // it, and this checks it again.
    m_includeButton->setChecked(true);
    m_excludeButton->setChecked(false);
    m_toolbarExclude->hide();
    m_toolbarInclude->show();
}

void ListsListViewController::openExcludeTableView()
{
    m_stack->setCurrentWidget(m_exclude);
    m_includeButton->setChecked(false);
    m_excludeButton->setChecked(true);
    // One toolbar is hidden before the other is shown, so the bar never has to make room for both.
    m_toolbarInclude->hide();
    m_toolbarExclude->show();
    // Measured again on opening, because the columns follow the visible rows and the width of the
    // grid, and both may have changed while the other page was on top.
    m_exclude->updateWidthColumns();
}

// Does nothing while an excluded contact remains. The include grid is opened before the flag
// drops, so the person is not left on a grid that can no longer be reached.
void ListsListViewController::removeExcludeTableView()
{
    if (excludeModel()->countContacts() > 0)
        return;
    openIncludeTableView();
    m_showExcludeGrid = false;
    updateSwitchTableViewButton();
}

void ListsListViewController::updateSelectionButton(ListsListTableView*)
{
    updateSelectionTitles();
}

// The argument is unused: runResearch reads the field itself, so a search replayed after a move
// takes the text as it stands then. The old match is cleared first, and the search begins again
// from the top.
void ListsListViewController::research(const QString&)
{
    currentTableView()->gridModel()->cleanResearch();
    runResearch(SearchStep::Top);
}

void ListsListViewController::researchNext()
{
    runResearch(SearchStep::Next);
}

void ListsListViewController::researchPrevious()
{
    runResearch(SearchStep::Previous);
}

// Starts one search step and returns before its result is known, except when the text is empty or
// already known to be absent; finishResearch closes the step. The current grid is walked first,
// then the other, then the current one again from its far end.
void ListsListViewController::runResearch(SearchStep step)
{
    ListsListTableView* grid = currentTableView();
    ListsListTableModel* model = grid->gridModel();
    // The other grid takes part once the excluded contacts can be shown.
    ListsListTableView* other = grid == m_include ? (m_showExcludeGrid ? m_exclude : nullptr) : m_include;
    // Lowered once here; the same form is kept in m_previousSearch, so the comparison with the
    // last failed text ignores case.
    const QString text = m_search->text().toLower();
    // Raised before any early return, so that emptying the field, or a search held back by a move,
    // also outdates the walks still running.
    const quint64 generation = ++m_searchGeneration;
    if (text.isEmpty()) {
        // Both grids are cleaned, as the last match may be in either one.
        m_include->gridModel()->cleanResearch();
        m_exclude->gridModel()->cleanResearch();
        finishResearch(text, false);
        return;
    }
    // A text that extends one found nowhere cannot be found either: nothing is searched.
    if (step == SearchStep::Top && m_searchNotFound && text.size() > m_previousSearch.size() &&
        text.startsWith(m_previousSearch)) {
        // Example: "dup" was found nowhere and the person types "dupo": 4 letters against 3, with
        // the same start, so it fails without a walk. Typing "dup" again is not longer and is
        // searched afresh, as is a shorter text.
        finishResearch(text, false);
        return;
    }
    // One step is held, not a queue. With Next held, Previous replaces it and so does Top; with
    // Top held, a later Next is dropped, because the search has to start from the top first. The
    // constructor's movingChanged handler replays it.
    if (m_gridMove->isMoving()) {
        // A step from the top makes the steps asked for before it pointless.
        if (!m_searchAfterMove || step == SearchStep::Top || *m_searchAfterMove != SearchStep::Top)
            m_searchAfterMove = step;
        return;
    }
    // Counts walks under way, outdated ones included; the matching decrement comes before the
    // generation test, so each result that reaches a living screen balances its own start.
    ++m_searching;
    // Begins at the model's current match, which is what lets Next and Previous go on from it.
    ListsListSearchCursor cursor{model->indexRowSearch(), model->indexColumnSearch()};
    const QPointer<ListsListTableView> target(grid);
    const QPointer<ListsListTableView> otherTarget(other);
    // Left empty when the other grid may not be shown or has no rows; the worker takes that as
    // nothing to search there.
    ListsListSearchRows otherRows;
    if (other && other->gridModel()->rowCount() > 0)
        otherRows = ListsListSearchRows::of(*other->gridModel());
    // The walk reads copies of the row pointers; the grids change only here, afterwards.
    runInBackground([this, alive = m_alive, target, otherTarget, generation, step, text, cursor,
                     rows = ListsListSearchRows::of(*model), otherRows = std::move(otherRows)]() mutable {
        // From here to the hand-back the code runs on the worker and touches nothing but its
        // captures. The lambda is mutable because the walk advances its own copy of the cursor.
        bool found = false;
        switch (step) {
        case SearchStep::Top:
            found = ListsListTableSearch::beginResearchAtTop(rows, text, cursor);
            break;
        case SearchStep::Next:
            found = ListsListTableSearch::researchNext(rows, text, cursor);
            break;
        case SearchStep::Previous:
            found = ListsListTableSearch::researchPrevious(rows, text, cursor);
            break;
        }
        // Nothing (more) in this grid: the other grid's first match, from its top going
        // down or from its bottom going up; with none there either, this grid starts over.
        bool inOther = false;
        // Kept apart from the first cursor, so a miss in the other grid does not disturb the
        // position in this one.
        ListsListSearchCursor otherCursor;
        // Example: Next on the last match of the include grid goes to the first match in the
        // exclude grid. If there is none, the walk restarts at the top and lands on the first
        // include match, which may be the very one it left.
        if (!found) {
            const bool up = step == SearchStep::Previous;
            if (!otherRows.rows.isEmpty()) {
                inOther = up ? ListsListTableSearch::beginResearchAtBottom(otherRows, text, otherCursor)
                             : ListsListTableSearch::beginResearchAtTop(otherRows, text, otherCursor);
            }
            // Top is left out because it has just walked this grid from its top; a second walk
            // would find nothing new.
            if (!inOther && step != SearchStep::Top) {
                found = up ? ListsListTableSearch::beginResearchAtBottom(rows, text, cursor)
                           : ListsListTableSearch::beginResearchAtTop(rows, text, cursor);
            }
        }
        runOnMainThreadAsync([this, alive, target, otherTarget, generation, text, cursor, otherCursor, found, inOther] {
            if (!*alive)
                return;
            --m_searching;
            // A newer search owns the field and the grids by now, so this result is dropped
            // without calling finishResearch; the red or grey state is left to the newer one.
            if (!target || generation != m_searchGeneration)
                return;
            if (inOther && otherTarget) {
                // The match is cleared here before it is set in the other grid, so that one
                // position is current. The page is switched before the scroll, so that the scroll
                // acts on the grid that is on show.
                target->gridModel()->cleanResearch();
                if (otherTarget == m_exclude)
                    openExcludeTableView();
                else
                    openIncludeTableView();
                otherTarget->gridModel()->setResearch(text, otherCursor.row, otherCursor.column);
                otherTarget->showResearchPosition();
                finishResearch(text, true);
                return;
            }
            // The text and cursor are stored on a miss as well, but the grid scrolls just for a
            // match, so a failed search leaves the view where it was.
            target->gridModel()->setResearch(text, cursor.row, cursor.column);
            if (found)
                target->showResearchPosition();
            finishResearch(text, found);
        });
    });
}

void ListsListViewController::finishResearch(const QString& text, bool found)
{
    // An empty text is no failure: the field is grey again.
    m_searchNotFound = !found && !text.isEmpty();
    // Stored together with the not-found flag: runResearch uses the pair to refuse longer texts,
    // so one must not be updated without the other.
    m_previousSearch = text;
    if (m_search) {
        m_search->setProperty("notFound", m_searchNotFound);
        m_search->setStyleSheet(m_searchNotFound ? QStringLiteral("QLineEdit { color: red; }")
                                                 : QStringLiteral("QLineEdit { color: rgb(128,128,128); }"));
    }
    emit researchFinished(found);
}

// Deletes nothing itself: the model of the grid that asked does so when Yes is chosen. The
// question's wording depends on that grid, since removing from the list and removing from the
// exclusions are different acts.
void ListsListViewController::confirmDeleteContact(ListsListTableView* grid,
                                                   const ListsListTableModel::Contact& contact)
{
    if (!contact || !m_showPopin)
        return;
    const QString caption =
        Strings::text(grid->gridModel()->isIncludeGrid() ? QStringLiteral("UcListContacts_RemoveMessage")
                                                         : QStringLiteral("UcListContacts_RemoveFromExcludeMessage"))
            .arg(contact->email());
    // The popin can stay open after the grid is destroyed; the guarded pointer then reads null and
    // Yes merely closes the popin.
    const QPointer<ListsListTableView> target(grid);
    auto popin = std::make_shared<ChoicePopinController>(
        Strings::text(QStringLiteral("UcListContacts_RemoveTitle")), caption, Strings::text(QStringLiteral("Yes")),
        Strings::text(QStringLiteral("No")), 0, ChoicePopinController::Delegate(), QVariant(), false,
        [target, contact](ChoicePopinController* shown) {
            if (target)
                target->gridModel()->deleteContact(contact);
            if (shown)
                shown->close();
        },
        [](ChoicePopinController* shown) {
            if (shown)
                shown->close();
        });
    popin->setObjectName(QStringLiteral("listContactDeletePopin"));
    m_showPopin(popin);
}

void ListsListViewController::askManualCorrection(ListsListTableModel* grid, bool includeMode,
                                                  const QString& sourceEmail, const QString& destinationEmail,
                                                  const ListsListTableModel::Contact& contact)
{
    if (!m_showPopin)
        return;
    // The answer brings back addresses and choices but neither the grid nor the contact, so both
    // are remembered here. There is room for one pending question; a second one replaces the
    // first.
    m_correctionGrid = grid;
    m_correctionContact = contact;
    auto popin = PopinContentController::create<ManualCorrectionEmailContactPopinController>(includeMode, sourceEmail,
                                                                                             destinationEmail);
    popin->setDelegate(this);
    m_showPopin(popin);
}

void ListsListViewController::didOkManualEmailCorrection(bool saveCorrection, bool includeEmail, bool doNotAskAgain,
                                                         const QString& destinationEmail, const QVariant&)
{
    // Taken out of the member before the model is called, so that a new question raised by that
    // call can store its own contact without losing it on return.
    const ListsListTableModel::Contact contact = std::exchange(m_correctionContact, nullptr);
    if (m_correctionGrid)
        m_correctionGrid->didOkManualEmailCorrection(saveCorrection, includeEmail, doNotAskAgain, destinationEmail,
                                                     contact);
}

void ListsListViewController::didCancelManualEmailCorrection()
{
    // The same hand-over as for OK: the slot is emptied first, then the grid that asked is told
    // which contact's edit was given up.
    const ListsListTableModel::Contact contact = std::exchange(m_correctionContact, nullptr);
    if (m_correctionGrid)
        m_correctionGrid->didCancelManualEmailCorrection(contact);
}

void ListsListViewController::actionCorrectEmail()
{
    if (!m_showPopin)
        return;
    // The question says that some excluded addresses have a misspelt domain: it is asked
    // only when that is so; otherwise the person is told there is nothing to correct.
    const CorrectionAutoContacts::DomainLookup lookup = m_domainLookup ? m_domainLookup : [](const QString& domain) {
        // The shared check lists are the fallback when no lookup was set on the screen.
        return CheckListManager::instance().domain(domain);
    };
    if (!CorrectionAutoContacts::hasProposal(ListContactCorrectionSource::of(excludeModel()->tableAllContent()),
                                             lookup)) {
        m_showPopin(PopinContentController::create<ChoicePopinController>(
            Strings::text(QStringLiteral("UcListContactsCorrection_Title")),
            Strings::text(QStringLiteral("UcListContactsCorrection_NoCorrection")),
            Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
            false));
        return;
    }
    // Asked for by the user: without the do-not-ask box.
    auto popin = PopinContentController::create<CorrectListPopinController>();
    popin->setDelegate(this);
    m_showPopin(popin);
}

void ListsListViewController::didOkCorrection()
{
    if (!m_showPopin)
        return;
    // The exclusions are read again rather than kept from actionCorrectEmail, because they may
    // have changed while the question was open.
    auto popin = PopinContentController::create<CorrectionAutoContactsPopinController>(
        ListContactCorrectionSource::of(excludeModel()->tableAllContent()), m_domainLookup);
    popin->setDelegate(this);
    m_showPopin(popin);
}

void ListsListViewController::dontAskAgainForCorrection()
{
    if (m_dontAskAgainForCorrection)
        m_dontAskAgainForCorrection();
}

void ListsListViewController::correctionIsApply(const CorrectionSources& corrected)
{
    Contacts contacts;
    for (const auto& source : corrected) {
        // The sources come back through their base type; one that is not a list contact gives a
        // null cast and is skipped.
        if (const auto* contact = dynamic_cast<const ListContactCorrectionSource*>(source.get()))
            contacts.append(contact->contact());
    }
    // Out of the exclusions (not to be removed from the list), into the include grid.
    excludeModel()->reincludeContacts(contacts);
}

void ListsListViewController::actionClean()
{
    if (!m_showPopin)
        return;
    // The reset writes to the list's database at once: it is confirmed first.
    const QPointer<ListsListViewController> self(this);
    m_showPopin(PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcListContacts_ResetTitle")),
        Strings::text(QStringLiteral("UcListContacts_ResetMessage")), Strings::text(QStringLiteral("Yes")),
        Strings::text(QStringLiteral("No")), 0, ChoicePopinController::Delegate(), QVariant(), false,
        [self](ChoicePopinController*) {
            // The popin may be answered after the screen has closed, hence the guarded pointer.
            // The handler is given for Yes alone.
            if (self)
                self->cleanTables();
        }));
}

void ListsListViewController::actionGenerateGender()
{
    if (!m_showPopin)
        return;
    // The popin works on plain copies of the fields, so nothing chosen there alters the models
    // until okGenerateGenderSourceColumn is called.
    QList<GenderColumn> columns;
    for (const auto& field : includeModel()->contactFields())
        columns.append({field->ID().toString(), field->Caption(), int(field->Type()), int(field->Kind()),
                        int(field->Index()), false});
    auto popin = PopinContentController::create<GenerateGenderPopinController>();
    popin->setColumnFields(columns);
    popin->setDelegate(this);
    m_showPopin(popin);
}

// An existing destination column is filled at once. A new one is first written to the repository,
// if there is one, then added to both grids and filled, so no column appears that could not be
// saved.
void ListsListViewController::okGenerateGenderSourceColumn(const GenderColumn& source, const GenderColumn& destination,
                                                           const QString& genderMValue, const QString& genderMmeValue,
                                                           const QString& genderMorMmeValue)
{
    // While a new field is being written, any further request is ignored, even one for an existing
    // column; this keeps two writes from both adding a field to the same list.
    if (m_writingGenderField)
        return;
    // Takes the screen as an argument and captures the choices by value, as it may run long after
    // this method has returned, on a pointer checked just before.
    const auto fill = [source, destination, genderMValue, genderMmeValue,
                       genderMorMmeValue](ListsListViewController& screen) {
        // With no provider set and no first names in the check lists, an empty table is passed and
        // the generation still runs.
        const QHash<QString, QString> firstNames =
            screen.m_firstNames ? screen.m_firstNames()
                                : CheckListManager::instance().firstNames().value_or(QHash<QString, QString>());
        screen.includeModel()->generateGender(source.ID, destination.ID, genderMValue, genderMmeValue,
                                              genderMorMmeValue, firstNames);
    };
    if (!destination.isNew) {
        fill(*this);
        return;
    }
    auto field = std::make_shared<ListContactFieldEntity>();
    field->setID(destination.ID);
    field->setCaption(destination.Caption);
    // Genders are texts.
    field->setType(0);
    field->setKind(destination.Kind);
    field->setIndex(destination.Index);
    // The field list is read when this runs, not when the request was made, so changes made during
    // the write are kept. Both models get the same list, then the column is filled in the include
    // grid.
    const auto show = [field, fill](ListsListViewController& screen) {
        const ListsListTableModel::Fields fields =
            screen.includeModel()->contactFields() + ListsListTableModel::Fields{field};
        screen.includeModel()->updateColumnsWithNewContactField(fields, {}, {});
        screen.excludeModel()->updateColumnsWithNewContactField(fields, {}, {});
        screen.m_include->updateWidthColumns();
        screen.m_exclude->updateWidthColumns();
        fill(screen);
    };
    if (!m_repository) {
        show(*this);
        return;
    }
    // The new field's row is written on a worker; its column shows, filled, once it is.
    m_writingGenderField = true;
    const QPointer<ListsListViewController> self(this);
    // The worker holds its own share of the repository, so the write ends normally even if the
    // screen is closed meanwhile. The guarded pointer is just carried along here and is tested on
    // the main thread.
    runInBackground([self, repository = m_repository, field, show] {
        const bool written = repository->insertContactField(*field);
        const QString failure = written ? QString()
                                        : StorageFailure::failureText(QStringLiteral("UcListContacts_FieldsSaveFailed"),
                                                                      {}, repository->databasePath());
        runOnMainThreadAsync([self, written, failure, show] {
            if (!self)
                return;
            // Lowered before the outcome is looked at, so that after a failure the person can try
            // again.
            self->m_writingGenderField = false;
            if (written)
                return show(*self);
            // On failure the field is in neither grid and is released with the callbacks; the
            // person gets the reason in a popin.
            QV_LOG_ERROR("The gender field of the list could not be written");
            if (self->m_showPopin)
                self->m_showPopin(PopinContentController::create<ChoicePopinController>(
                    Strings::text(QStringLiteral("UcCampManage_ErrorTitle")), failure,
                    Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(),
                    QVariant(), false));
        });
    });
}
