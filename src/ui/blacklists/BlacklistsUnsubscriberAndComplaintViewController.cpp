/*
 * Runs the screen that edits the unsubscribers and complaints of a blacklist, or the single grid
 * of a bounce list. The screen model holds the two grid models and says which one is shown; the
 * buttons and menus act on that model or on the shown grid, and the model's signals bring back
 * titles, counts and no-entry views. Rows are loaded on the first appearance behind a busy mask,
 * and a failed read puts a message in place of the grids. Imports from a file, pasted text or a
 * database all pass through one import object aimed at the shown grid. Changes stay in the model
 * until the screen is left, when they are handed once to the delegate to be saved.
 */
#include "BlacklistsUnsubscriberAndComplaintViewController.h"

#include "BlacklistEntriesImport.h"
#include "BlacklistEntriesScreenModel.h"
#include "core/Dispatch.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistMetadata.h"
#include "lists/CSVExport.h"
#include "lists/EntryTable.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/import/DatabaseImportOpeners.h"
#include "ui/import/ImportPopinRequests.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LockScreenView.h"
#include "ui/kit/ScrollButtonCell.h"
#include "ui/kit/SpinnerView.h"
#include "ui/lists/ListsFileDialog.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The checked rule is what marks the shown grid, so these buttons must stay checkable and their
// checked state must follow the model.
const QString SwitchStyle = QStringLiteral(
    "QPushButton { border: 1px solid rgb(210,210,210); background: rgb(245,245,245); color: rgb(90,90,90);"
    " padding: 6px 20px; font-size: 13px; }"
    "QPushButton:checked { background: white; color: rgb(241,132,52); border-bottom: 2px solid rgb(241,132,52); }");
const QString ToolStyle = QStringLiteral(
    "QPushButton { border: 1px solid rgb(210,210,210); border-radius: 3px; background: white; color: rgb(70,70,70);"
    " padding: 4px 12px; }"
    "QPushButton:hover { color: rgb(241,132,52); }");

// Keeps a view centred over another (the no-entry views over their grids), or covering
// it whole (the busy mask).
class CentreOver : public QObject
{
public:
    // The view is the parent, so the object needs no other owner: callers create it with new, keep
    // no pointer, and it is deleted with the view.
    CentreOver(QWidget* over, QWidget* view, bool cover = false)
        : QObject(view)
        , m_over(over)
        , m_view(view)
        , m_cover(cover)
    {
        over->installEventFilter(this);
        // Placed at once as well, since `over` may already have its final size and send no further
        // resize.
        centre();
    }
    // Watches the events of `over` only; a change of the view's own size hint does not move it
    // until the next resize or show.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            centre();
        // False lets the watched widget handle the event itself; true would swallow its resizes
        // and shows.
        return false;
    }
    // The geometry is in the coordinates of `over`, so the view must be its direct child. With
    // `over` at 800 x 400 and a hint of 200 x 80, the view goes to (300, 160). A hint larger than
    // `over` gives negative offsets, and the view is cut on both sides.
    void centre()
    {
        if (m_cover) {
            m_view->setGeometry(m_over->rect());
            return;
        }
        const QSize size = m_view->sizeHint();
        m_view->setGeometry((m_over->width() - size.width()) / 2, (m_over->height() - size.height()) / 2, size.width(),
                            size.height());
    }

private:
    // Plain pointers are enough: the view is the parent of this object, and in both uses below
    // `over` is the parent of the view, so each outlives the filter.
    QWidget* m_over;
    QWidget* m_view;
    bool m_cover;
};

// A choice button as wide as the longest title it may show, with room for its arrow:
// the toolbar's layout keeps it from wrapping its title.
void fitWidestTitle(ScrollButton* button, const QStringList& titles)
{
    qreal widest = 0;
    // Each width is rounded up before the comparison, so a title of 120.2 counts as 121 and does
    // not lose its last fraction of a point.
    for (const QString& title : titles)
        widest = std::max(widest, std::ceil(FontManager::styledText(title, 243).size().width()));
    // The cell's left margin, the title, the arrow with its margins, and some air.
    const ScrollButtonCell* cell = button->scrollButtonCell();
    // Without a cell to ask, 30 stands in for the arrow and its margins.
    const qreal arrow = cell ? cell->arrowHorizontalMargin() + 10 + cell->arrowWidth() : 30;
    // With a widest title of 120 and the fallback arrow of 30, the sum is 5 + 120 + 1 + 30 = 156,
    // and the 8 of air makes a minimum width of 164. It is a minimum only, so the layout may still
    // widen the button.
    button->setMinimumWidth(int(std::ceil(5 + widest + 1 + arrow)) + 8);
}

// The object name is set apart from the text, so the widget can be found whatever the language of
// its caption. The parent owns the button.
QPushButton* toolButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setStyleSheet(ToolStyle);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The texts of the bounce list's screen where they differ from a blacklist's.
const QHash<QString, QString>& bounceTexts()
{
    // Built on the first call and kept. Each pair goes from the blacklist's key to the bounce
    // list's key; both are keys for Strings, not texts to show.
    static const QHash<QString, QString> texts{
        {QStringLiteral("UcBlacklistEntries_Breadcrumb"), QStringLiteral("UcBounces_Title")},
        {QStringLiteral("UcBlacklistEntries_NoUnsubscriber"), QStringLiteral("UcBounces_NoBounce")},
        {QStringLiteral("UcBlacklistEntries_ReadFailed"), QStringLiteral("UcBounces_ReadFailed")},
        {QStringLiteral("UcBlacklistEntries_AddUnsubscriber"), QStringLiteral("UcBounces_AddBounce")},
        {QStringLiteral("UcBlacklistEntries_File"), QStringLiteral("UcBounces_File")},
        {QStringLiteral("UcBlacklistEntries_CopyPaste"), QStringLiteral("UcBounces_CopyPaste")},
        {QStringLiteral("UcBlacklistEntries_DataBase"), QStringLiteral("UcBounces_DataBase")},
        {QStringLiteral("UcBlacklistEntries_DataGridSelectVisible"), QStringLiteral("UcBounces_DataGridSelectVisible")},
        {QStringLiteral("UcBlacklistEntries_DataGridUnselectAll"), QStringLiteral("UcBounces_DataGridUnselectAll")},
        {QStringLiteral("UcBlacklistEntries_DataGridInverseSelection"),
         QStringLiteral("UcBounces_DataGridInverseSelection")},
        {QStringLiteral("UcBlacklistEntries_DataGridRemoveSelection"),
         QStringLiteral("UcBounces_DataGridRemoveBouncesSelection")},
        {QStringLiteral("UcBlacklistEntries_ExportSelectedUnsubscribers"),
         QStringLiteral("UcBounces_ExportSelectedBounces")},
        {QStringLiteral("UcBlacklistEntries_ExportAllUnsubscribers"), QStringLiteral("UcBounces_ExportAllBounces")},
        {QStringLiteral("UcBlacklistEntries_ImportUnsubscribers"), QStringLiteral("UcBounces_Import")},
        {QStringLiteral("UcBlacklistEntries_ExportUnsubscribers"), QStringLiteral("UcBounces_Export")},
        {QStringLiteral("UcBlacklistEntries_RemoveMessage"), QStringLiteral("UcBounces_RemoveMessage")},
        {QStringLiteral("UcBlacklistEntries_RemoveSelectionMessage"),
         QStringLiteral("UcBounces_RemoveSelectionMessage")},
        {QStringLiteral("UcCampRecipients_ResetTitle"), QStringLiteral("UcBounces_ResetTitle")},
        {QStringLiteral("UcBlacklistEntries_UnsubscribersResetMessage"), QStringLiteral("UcBounces_ResetMessage")},
    };
    return texts;
}

} // namespace

// For a bounce list the key is swapped before the lookup, and a key without a pair is used as it
// is: "UcBlacklistEntries_File" becomes "UcBounces_File", while "UcBlacklistEntries_Search" stays.
// A new text that must differ for bounces therefore needs a pair in bounceTexts, or the
// blacklist's wording is shown.
QString BlacklistsUnsubscriberAndComplaintViewController::entriesText(const QString& key) const
{
    if (m_model->isBounceList())
        return Strings::text(bounceTexts().value(key, key));
    return Strings::text(key);
}

// The model must not be null, as it is used here and throughout without a test; the context may be
// null, and each use of it has a fallback. Widgets do not exist yet: they come with loadView.
BlacklistsUnsubscriberAndComplaintViewController::BlacklistsUnsubscriberAndComplaintViewController(
    Navigator& navigator, std::shared_ptr<const AccountContext> context,
    std::shared_ptr<BlacklistEntriesScreenModel> model, QObject* parent)
    : Screen(navigator, parent)
    , m_context(std::move(context))
    , m_model(std::move(model))
    , m_fileOpener([](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{
    BlacklistEntriesImport::Target target;
    // A callback rather than a pointer, so that the import gets the grid shown when it asks, not
    // the one shown when the screen was built.
    target.grid = [this] {
        return m_model->isUnsubscribeTableView() ? m_model->unsubscriberTableView() : m_model->complaintTableView();
    };
    target.setBusy = [this](bool busy) { setBusy(busy); };
    // The two fields are set together; when the model has no blacklist metadata, both keep their
    // defaults.
    if (const auto blacklist = m_model->blacklistMetadata()) {
        target.lockedListID = blacklist->getID();
        target.locksList = true;
    }
    // The import is a child of the controller and is deleted with it, which is why the callbacks
    // of its target may capture `this` without a guard.
    m_import = new BlacklistEntriesImport(
        &navigator, m_context ? m_context->taskNotifications : TaskNotificationFactory(), std::move(target), this);
    // Both calls are needed: the first refreshes counts, no-entry views and the empty button, but
    // does not touch the title of the selection button.
    connect(m_import, &BlacklistEntriesImport::importEnded, this, [this] {
        updateSwitchTableViewButton();
        updateSelection();
    });
}

// The model is locked and unlocked even when no view has been built; only the mask depends on the
// view. Calls are not counted, so one setBusy(false) ends the busy state however many times true
// was given.
void BlacklistsUnsubscriberAndComplaintViewController::setBusy(bool busy)
{
    m_model->setLock(busy);
    if (!m_lockScreen)
        return;
    if (busy) {
        // The mask is fitted to the present size of the view, then raised above siblings that were
        // created after it, such as the message of a failed read.
        m_lockScreen->setGeometry(view()->rect());
        m_lockScreen->show();
        m_lockScreen->raise();
    } else {
        m_lockScreen->hide();
    }
}

BlacklistsUnsubscriberAndComplaintViewController::~BlacklistsUnsubscriberAndComplaintViewController() = default;

std::shared_ptr<BlacklistMetadata> BlacklistsUnsubscriberAndComplaintViewController::blacklistMetadata() const
{
    return m_model->blacklistMetadata();
}

QString BlacklistsUnsubscriberAndComplaintViewController::title() const
{
    return entriesText(QStringLiteral("UcBlacklistEntries_Breadcrumb"));
}

QString BlacklistsUnsubscriberAndComplaintViewController::backButtonCaption() const
{
    return entriesText(QStringLiteral("UcBlacklistEntries_Backward"));
}

// The model's choice decides, not the page of the stack. The result is null until loadView has
// built the grids, so callers test it.
BlacklistsUnsubscriberAndComplaintTableViewController* BlacklistsUnsubscriberAndComplaintViewController::
    currentTableView() const
{
    return m_model->isUnsubscribeTableView() ? m_unsubscriberGrid.data() : m_complaintGrid.data();
}

// isVisible also needs the ancestors to be shown: while the screen itself is hidden this is false,
// even if the mask was not hidden.
bool BlacklistsUnsubscriberAndComplaintViewController::isLockScreenShown() const
{
    return m_lockScreen && m_lockScreen->isVisible();
}

// The view is a child of its grid, so it appears and disappears with the grid's page. It starts
// hidden; updateSwitchTableViewButton shows it once the rows are loaded and the grid turns out to
// be empty.
QWidget* BlacklistsUnsubscriberAndComplaintViewController::makeNoEntryView(QWidget* over, bool unsubscribers)
{
    auto* view = new QWidget(over);
    view->setObjectName(unsubscribers ? QStringLiteral("noUnsubscriberView") : QStringLiteral("noComplaintView"));
    auto* layout = new QVBoxLayout(view);
    auto* label = new QLabel(entriesText(unsubscribers ? QStringLiteral("UcBlacklistEntries_NoUnsubscriber")
                                                       : QStringLiteral("UcBlacklistEntries_NoComplaint")),
                             view);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(120,120,120); font-size: 15px;"));
    layout->addWidget(label);
    auto* add = toolButton(unsubscribers ? QStringLiteral("noUnsubscriberAddUnsubscriberButton")
                                         : QStringLiteral("noComplaintAddComplaintButton"),
                           entriesText(unsubscribers ? QStringLiteral("UcBlacklistEntries_AddUnsubscriber")
                                                     : QStringLiteral("UcBlacklistEntries_AddComplaint")),
                           view);
    // actionAddRecipient works on the shown grid, and that is the right one: this button can only
    // be clicked while its own grid is the current page.
    connect(add, &QPushButton::clicked, this, [this] { actionAddRecipient(); });
    layout->addWidget(add, 0, Qt::AlignHCenter);
    new CentreOver(over, view);
    view->hide();
    return view;
}

// Builds all the widgets, then connects the model, then fills the titles. The titles come last
// because updateToolbar and updateSwitchTableViewButton read the buttons, the grids and the
// no-entry views made above them.
QWidget* BlacklistsUnsubscriberAndComplaintViewController::loadView()
{
    auto* view = new QWidget;
    const bool bounces = m_model->isBounceList();
    view->setObjectName(bounces ? QStringLiteral("bouncesScreen") : QStringLiteral("blacklistEntriesScreen"));
    // A plain QWidget does not paint its background by itself; with this flag it fills itself with
    // the palette's window colour, set to white below.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(10);

    // The two switch buttons, with their counts.
    auto* switches = new QHBoxLayout;
    switches->setSpacing(0);
    m_backButton =
        toolButton(QStringLiteral("entriesBack"), entriesText(QStringLiteral("UcBlacklistEntries_Backward")), view);
    connect(m_backButton, &QPushButton::clicked, this, [this] { actionGoBack(); });
    switches->addWidget(m_backButton);
    switches->addSpacing(20);
    m_showUnsubscribersButton = new QPushButton(view);
    m_showUnsubscribersButton->setObjectName(QStringLiteral("showUnsubscribersButton"));
    m_showComplaintsButton = new QPushButton(view);
    m_showComplaintsButton->setObjectName(QStringLiteral("showComplaintsButton"));
    // Both buttons are made for a bounce list too, only hidden, so the code that sets their text
    // and checked state needs no special case.
    for (QPushButton* button : {m_showUnsubscribersButton.data(), m_showComplaintsButton.data()}) {
        button->setCheckable(true);
        button->setStyleSheet(SwitchStyle);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, button] { actionChangeTableView(button); });
        switches->addWidget(button);
        // The bounce list has one grid: a title with its count instead of the switches.
        button->setVisible(!bounces);
    }
    m_titleTableView = new QLabel(view);
    m_titleTableView->setObjectName(QStringLiteral("titleTableView"));
    m_titleTableView->setStyleSheet(QStringLiteral("color: rgb(70,70,70); font-size: 15px; font-weight: bold;"));
    // updateSwitchTableViewButton writes the unsubscribers' title in this label and in the first
    // switch alike; which of the two is seen is settled here once.
    m_titleTableView->setVisible(bounces);
    switches->addWidget(m_titleTableView);
    switches->addStretch(1);
    layout->addLayout(switches);

    // The toolbar.
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(8);
    m_importScrollButton = new ScrollButton(view);
    m_importScrollButton->setObjectName(QStringLiteral("importScrollButton"));
    m_importScrollButton->setDelegate(this);
    KeyedValues<AttributedString> imports;
    // The enum values serve as keys of the menu: selectedItem reads the chosen key back as an int
    // and importMenuChosen switches on it. The same holds for the two other menus.
    imports.insert(ImportFile, FontManager::styledText(entriesText(QStringLiteral("UcBlacklistEntries_File")), 243));
    imports.insert(ImportCopyPaste,
                   FontManager::styledText(entriesText(QStringLiteral("UcBlacklistEntries_CopyPaste")), 243));
    imports.insert(ImportDataBase,
                   FontManager::styledText(entriesText(QStringLiteral("UcBlacklistEntries_DataBase")), 243));
    m_importScrollButton->setMenuTitles(imports, QVariantList{ImportFile, ImportCopyPaste, ImportDataBase});
    // The title changes with the shown grid, so the width is fitted to both forms and the toolbar
    // does not shift when the user switches.
    fitWidestTitle(m_importScrollButton, {entriesText(QStringLiteral("UcBlacklistEntries_ImportUnsubscribers")),
                                          entriesText(QStringLiteral("UcBlacklistEntries_ImportComplaints"))});
    toolbar->addWidget(m_importScrollButton);

    m_addContactButton = toolButton(QStringLiteral("addContactButton"),
                                    entriesText(QStringLiteral("UcBlacklistEntries_AddUnsubscriber")), view);
    connect(m_addContactButton, &QPushButton::clicked, this, [this] { actionAddRecipient(); });
    toolbar->addWidget(m_addContactButton);

    m_selectionScrollButton = new ScrollButton(view);
    m_selectionScrollButton->setObjectName(QStringLiteral("selectionScrollButton"));
    m_selectionScrollButton->setDelegate(this);
    KeyedValues<AttributedString> selections;
    selections.insert(SelectVisible, FontManager::styledText(
                                         entriesText(QStringLiteral("UcBlacklistEntries_DataGridSelectVisible")), 243));
    selections.insert(UnselectAll, FontManager::styledText(
                                       entriesText(QStringLiteral("UcBlacklistEntries_DataGridUnselectAll")), 243));
    selections.insert(
        ReverseSelection,
        FontManager::styledText(entriesText(QStringLiteral("UcBlacklistEntries_DataGridInverseSelection")), 243));
    selections.insert(
        DeleteSelection,
        FontManager::styledText(entriesText(QStringLiteral("UcBlacklistEntries_DataGridRemoveSelection")), 243));
    m_selectionScrollButton->setMenuTitles(selections,
                                           QVariantList{SelectVisible, UnselectAll, ReverseSelection, DeleteSelection});
    // The titles of the grids the screen shows (the bounce list shows one).
    QStringList selectionTitles;
    // The kind is read from the grid model because selectionTitle builds its text from the kind
    // and the number of selected rows.
    QList<BlacklistEntriesGridModel::Kind> kinds{m_model->unsubscriberTableView()->kind()};
    if (!bounces)
        kinds << m_model->complaintTableView()->kind();
    for (const auto kind : std::as_const(kinds)) {
        // None, one and a six-digit count stand for the lengths the title can take. That makes 3
        // titles to measure for a bounce list and 6 for a blacklist.
        for (const qsizetype selected : {0, 1, 999'999})
            selectionTitles << BlacklistEntriesScreenModel::selectionTitle(kind, selected);
    }
    fitWidestTitle(m_selectionScrollButton, selectionTitles);
    toolbar->addWidget(m_selectionScrollButton);

    m_exportScrollButton = new ScrollButton(view);
    m_exportScrollButton->setObjectName(QStringLiteral("exportScrollButton"));
    m_exportScrollButton->setDelegate(this);
    KeyedValues<AttributedString> exports;
    exports.insert(
        ExportSelection,
        FontManager::styledText(entriesText(QStringLiteral("UcBlacklistEntries_ExportSelectedUnsubscribers")), 243));
    exports.insert(ExportAll, FontManager::styledText(
                                  entriesText(QStringLiteral("UcBlacklistEntries_ExportAllUnsubscribers")), 243));
    m_exportScrollButton->setMenuTitles(exports, QVariantList{ExportSelection, ExportAll});
    fitWidestTitle(m_exportScrollButton, {entriesText(QStringLiteral("UcBlacklistEntries_ExportUnsubscribers")),
                                          entriesText(QStringLiteral("UcBlacklistEntries_ExportComplaints"))});
    toolbar->addWidget(m_exportScrollButton);

    m_cleanButton =
        toolButton(QStringLiteral("cleanTableButton"), entriesText(QStringLiteral("UcBlacklistEntries_Reset")), view);
    connect(m_cleanButton, &QPushButton::clicked, this, [this] { actionCleanTable(); });
    toolbar->addWidget(m_cleanButton);
    // The empty button follows the shown grid's rows.
    for (BlacklistEntriesGridModel* grid : {m_model->unsubscriberTableView(), m_model->complaintTableView()}) {
        // Rows also change without a direct refresh, as in the confirmed deletion of rows; this
        // signal then brings the counts, the no-entry views and the empty button up to date.
        if (grid)
            connect(grid, &BlacklistEntriesGridModel::rowsCountChanged, this,
                    [this] { updateSwitchTableViewButton(); });
    }
    toolbar->addStretch(1);
    layout->addLayout(toolbar);
    // Every row of the three menus acts at once (a popin, a file dialog, a selection): the
    // menu closes with the choice, so the next click on its button opens it again.
    for (ScrollButton* menu :
         {m_importScrollButton.data(), m_selectionScrollButton.data(), m_exportScrollButton.data()})
        menu->setCloseAfterSelection(true);

    // The search across both grids, on the switches' line: the toolbar keeps the width
    // of the narrowest window for its buttons.
    m_searchField = new QLineEdit(view);
    m_searchField->setObjectName(QStringLiteral("entriesSearchField"));
    m_searchField->setPlaceholderText(entriesText(QStringLiteral("UcBlacklistEntries_Search")));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMinimumWidth(160);
    m_searchField->setMaximumWidth(240);
    m_searchField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // textChanged also comes when the clear button empties the field or code sets its text, so the
    // model hears of an emptied search too.
    connect(m_searchField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model->researchTextChanged(text); });
    // Return goes to a call of its own, apart from the one that reports each change of the text.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] { m_model->researchNow(); });
    // The switches' line already holds its stretch, so the field, the spinner and the two arrows
    // end up at its right end.
    switches->addWidget(m_searchField);
    switches->addSpacing(6);
    m_spinnerResearch = new SpinnerView(view);
    m_spinnerResearch->setFixedSize(16, 16);
    m_spinnerResearch->hide();
    switches->addWidget(m_spinnerResearch);
    m_previousButton = toolButton(QStringLiteral("previousResearch"), QStringLiteral("‹"), view);
    m_nextButton = toolButton(QStringLiteral("nextResearch"), QStringLiteral("›"), view);
    connect(m_previousButton, &QPushButton::clicked, this, [this] { actionPreviousResearch(); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { actionNextResearch(); });
    switches->addSpacing(6);
    switches->addWidget(m_previousButton);
    switches->addSpacing(4);
    switches->addWidget(m_nextButton);

    // The grids, one shown at a time.
    m_grids = new QStackedWidget(view);
    // Made without a parent; addWidget hands them to the stack, which owns them from then on. They
    // must exist before makeNoEntryView, which takes them as parents.
    m_unsubscriberGrid = new BlacklistsUnsubscriberAndComplaintTableViewController(m_model->unsubscriberTableView());
    m_complaintGrid = new BlacklistsUnsubscriberAndComplaintTableViewController(m_model->complaintTableView());
    m_grids->addWidget(m_unsubscriberGrid);
    m_grids->addWidget(m_complaintGrid);
    layout->addWidget(m_grids, 1);
    m_noUnsubscriberView = makeNoEntryView(m_unsubscriberGrid, true);
    m_noComplaintView = makeNoEntryView(m_complaintGrid, false);

    m_lockScreen = new LockScreenView(view);
    m_lockScreen->setObjectName(QStringLiteral("entriesLockScreen"));
    // With `cover` set, the mask follows every resize of the screen, so nothing shows at its edges
    // if the window grows while work is going on.
    new CentreOver(view, m_lockScreen, true);
    m_lockScreen->hide();

    // The model is shared and is passed on when the screen is left, so it may outlive this
    // controller; `this` as the context object ends the connections with the controller.
    connect(m_model.get(), &BlacklistEntriesScreenModel::loaded, this, [this] { gridsLoaded(); });
    // This is how a switch of grids takes effect: actionChangeTableView changes only the model,
    // and the texts, the checked button and the page of the stack follow from this signal.
    connect(m_model.get(), &BlacklistEntriesScreenModel::shownGridChanged, this, [this] {
        updateToolbar();
        updateSwitchTableViewButton();
    });
    // The search covers both grids, so the selection is cleared in both, the hidden one included.
    connect(m_model.get(), &BlacklistEntriesScreenModel::researchStarted, this, [this] {
        m_unsubscriberGrid->unselectAll();
        m_complaintGrid->unselectAll();
    });
    connect(m_model.get(), &BlacklistEntriesScreenModel::researchFinished, this, [this] { researchFinished(); });
    connect(m_model.get(), &BlacklistEntriesScreenModel::spinnerChanged, this,
            [this](bool spinning) { showSpinnerResearch(spinning); });
    // A first fill from the model as it stands. If the rows are not loaded yet, the no-entry views
    // stay hidden and the empty button stays disabled.
    updateToolbar();
    updateSwitchTableViewButton();
    return view;
}

// The base class runs first. Only the first appearance loads rows; later ones leave the grids and
// their changes as they are.
void BlacklistsUnsubscriberAndComplaintViewController::viewWillAppear()
{
    Screen::viewWillAppear();
    if (m_isFirstViewWillAppear)
        firstAppearance();
}

// Finishes the setup that needs the view, then either shows rows the model already has or starts
// loading them.
void BlacklistsUnsubscriberAndComplaintViewController::firstAppearance()
{
    m_isFirstViewWillAppear = false;
    QV_LOG_VERBOSE("Show Unsubscribers/Complaints screen");
    // Called for its effect: it makes sure the view is built, and with it the two grids used
    // without a test just below.
    view();
    m_unsubscriberGrid->setDelegate2(this);
    m_complaintGrid->setDelegate2(this);
    // With the rows already there load is not called, so gridsLoaded is run directly instead of
    // waiting for the loaded signal.
    if (m_model->isLoaded()) {
        gridsLoaded();
        return;
    }
    // The rows come from a worker; the screen is busy meanwhile.
    if (m_lockScreen) {
        // The mask is shown directly and not through setBusy, so the model's lock is not touched
        // during the load; gridsLoaded hides it the same way.
        m_lockScreen->setGeometry(view()->rect());
        m_lockScreen->show();
    }
    // Kept last: should the model report loaded during this very call, gridsLoaded hides a mask
    // already shown. In the other order the mask would be shown after that and stay.
    m_model->load();
}

// Reached from the loaded signal or straight from firstAppearance, and the point where the mask
// goes away on success and on failure.
void BlacklistsUnsubscriberAndComplaintViewController::gridsLoaded()
{
    // Tested before any refresh: updateSwitchTableViewButton could otherwise show a no-entry view
    // for a list that was never read.
    if (m_model->hasReadFailed()) {
        showUnreadEntries();
        return;
    }
    updateToolbar();
    updateSwitchTableViewButton();
    if (m_lockScreen)
        m_lockScreen->hide();
    QV_LOG_DEBUG("Unsubscriber/Complaint screen initialized");
}

// Turns the screen into a message with the cause of the failure. It may run more than once: the
// label is created the first time, and its text is set each time.
void BlacklistsUnsubscriberAndComplaintViewController::showUnreadEntries()
{
    if (m_lockScreen)
        m_lockScreen->hide();
    m_noUnsubscriberView->hide();
    m_noComplaintView->hide();
    // Nothing of a blacklist that was not read can be changed, searched or counted: an
    // entry added to an empty grid would be saved as if it were the whole blacklist, and
    // "no unsubscriber" on a switch would say it is empty.
    for (QWidget* action : {static_cast<QWidget*>(m_addContactButton), static_cast<QWidget*>(m_cleanButton),
                            static_cast<QWidget*>(m_importScrollButton), static_cast<QWidget*>(m_selectionScrollButton),
                            static_cast<QWidget*>(m_exportScrollButton), static_cast<QWidget*>(m_searchField),
                            static_cast<QWidget*>(m_previousButton), static_cast<QWidget*>(m_nextButton),
                            static_cast<QWidget*>(m_showUnsubscribersButton),
                            static_cast<QWidget*>(m_showComplaintsButton), static_cast<QWidget*>(m_titleTableView)}) {
        if (action) {
            // Disabled as well as hidden: a disabled button ignores clicks, even those made by
            // code, so hiding is not the only thing that keeps the action from running.
            action->setEnabled(false);
            action->hide();
        }
    }
    // Hiding the stack hides both grids with it. The back button is not among the widgets hidden
    // above, so the user can still leave the screen.
    m_grids->hide();
    if (!m_unreadView) {
        // The label joins the layout that holds the stack, with the same stretch of 1. As a hidden
        // widget takes no room in a layout, the message gets the space the grids had.
        m_unreadView = new QLabel(m_grids->parentWidget());
        m_unreadView->setObjectName(QStringLiteral("unreadEntriesView"));
        m_unreadView->setWordWrap(true);
        m_unreadView->setAlignment(Qt::AlignCenter);
        m_unreadView->setMargin(40);
        m_unreadView->setStyleSheet(QStringLiteral("color: #d0021b; font-size: 15px;"));
        if (auto* layout = qobject_cast<QBoxLayout*>(m_grids->parentWidget()->layout()))
            layout->addWidget(m_unreadView, 1);
    }
    m_unreadView->setText(
        entriesText(QStringLiteral("UcBlacklistEntries_ReadFailed")).arg(m_model->readFailureCause()));
    m_unreadView->show();
}

// A screen that is only miniaturized is not being left: it returns before the hand-over, so
// nothing is saved and editing can go on.
void BlacklistsUnsubscriberAndComplaintViewController::viewWillDisappear()
{
    Screen::viewWillDisappear();
    if (isMiniaturize())
        return;
    if (m_lockScreen)
        m_lockScreen->hide();
    handBack();
}

// The second callback is unnamed because it is never called. `done` runs as soon as the hand-over
// returns; any result of the save is not waited for here.
void BlacklistsUnsubscriberAndComplaintViewController::finish(Callback done, std::function<void(const QString&)>)
{
    handBack();
    if (done)
        done();
}

void BlacklistsUnsubscriberAndComplaintViewController::handBack()
{
    // Once: after a sign-out's finish the window still takes the screen down, and a
    // second hand-over would queue a save once the session is gone.
    if (m_handedBack)
        return;
    // Set before the test for a failed read, so that visit also counts as handed back and later
    // calls stop at the first test.
    m_handedBack = true;
    // A blacklist that was not read has nothing of this visit to save.
    if (m_model->hasReadFailed())
        return;
    // The delegate is held weakly; if it is gone, there is no one to hand to and nothing is sent.
    // It receives the shared pointer to the model, so the entries can live on after this screen.
    if (const auto delegate = m_delegate.lock())
        delegate->saveBlacklist(m_model->blacklistMetadata(), m_model);
}

// ---- Toolbar and switch

void BlacklistsUnsubscriberAndComplaintViewController::updateToolbar()
{
    // The captions depend only on which grid is shown, so this runs once the view is built, when
    // the rows are in, and on each switch. It ends with updateSelection because the selection
    // title also depends on the kind of the grid.
    const bool unsubscribers = m_model->isUnsubscribeTableView();
    if (m_addContactButton)
        m_addContactButton->setText(entriesText(unsubscribers ? QStringLiteral("UcBlacklistEntries_AddUnsubscriber")
                                                              : QStringLiteral("UcBlacklistEntries_AddComplaint")));
    if (m_importScrollButton)
        m_importScrollButton->setAttributedTitle(
            FontManager::styledText(entriesText(unsubscribers ? QStringLiteral("UcBlacklistEntries_ImportUnsubscribers")
                                                              : QStringLiteral("UcBlacklistEntries_ImportComplaints")),
                                    243));
    if (m_exportScrollButton)
        m_exportScrollButton->setAttributedTitle(
            FontManager::styledText(entriesText(unsubscribers ? QStringLiteral("UcBlacklistEntries_ExportUnsubscribers")
                                                              : QStringLiteral("UcBlacklistEntries_ExportComplaints")),
                                    243));
    updateSelection();
}

// Counts the selected rows of the shown grid only. It is also part of the grids' delegate
// interface, so it may be called before the toolbar exists and then does nothing.
void BlacklistsUnsubscriberAndComplaintViewController::updateSelection()
{
    BlacklistsUnsubscriberAndComplaintTableViewController* grid = currentTableView();
    if (!grid || !m_selectionScrollButton)
        return;
    const QString text =
        BlacklistEntriesScreenModel::selectionTitle(grid->gridModel()->kind(), grid->selectedRowIndexes().size());
    m_selectionScrollButton->setAttributedTitle(FontManager::styledText(text, 243));
}

// Does more than its name says: besides the two titles it sets the page of the stack, the no-entry
// views and the empty button from the model. Call it after any change of rows; it is also the only
// place that changes the page.
void BlacklistsUnsubscriberAndComplaintViewController::updateSwitchTableViewButton()
{
    if (!m_showUnsubscribersButton)
        return;
    const bool unsubscribers = m_model->isUnsubscribeTableView();
    if (m_titleTableView)
        m_titleTableView->setText(m_model->unsubscribersTitle());
    m_showUnsubscribersButton->setText(m_model->unsubscribersTitle());
    m_showComplaintsButton->setText(m_model->complaintsTitle());
    // setChecked does not emit clicked, so setting the state here does not lead back into
    // actionChangeTableView.
    m_showUnsubscribersButton->setChecked(unsubscribers);
    m_showComplaintsButton->setChecked(!unsubscribers);
    m_grids->setCurrentWidget(unsubscribers ? static_cast<QWidget*>(m_unsubscriberGrid)
                                            : static_cast<QWidget*>(m_complaintGrid));
    // Until the rows are in, no grid counts as empty.
    const bool loaded = m_model->isLoaded();
    m_noUnsubscriberView->setVisible(loaded && m_model->unsubscriberTableView()->rowCount() == 0);
    m_noComplaintView->setVisible(loaded && m_model->complaintTableView()->rowCount() == 0);
    // Nothing to empty, nothing to ask.
    const BlacklistEntriesGridModel* shown =
        unsubscribers ? m_model->unsubscriberTableView() : m_model->complaintTableView();
    // The button follows the shown grid only: with 0 unsubscribers and 5 complaints it is disabled
    // on the first grid and enabled on the second.
    if (m_cleanButton)
        m_cleanButton->setEnabled(loaded && shown && shown->rowCount() > 0);
}

// One of the two buttons as sender asks for its own grid, a null sender for the other grid than
// the one shown, and any other object changes nothing.
void BlacklistsUnsubscriberAndComplaintViewController::actionChangeTableView(QObject* sender)
{
    // The null test matters: before the buttons are built, a null sender would equal the empty
    // button pointer, and the toggle at the end would not be reached.
    if (sender && sender == m_showUnsubscribersButton) {
        if (m_model->isUnsubscribeTableView()) {
            // A checkable button flips its state before it emits clicked, so a click on the button
            // of the shown grid has just unchecked it. The check is put back, since the model does
            // not change and no signal will do it.
            m_showUnsubscribersButton->setChecked(true);
            return;
        }
        QV_LOG_VERBOSE("Change to unsubscribers table");
        m_model->showUnsubscribers(true);
    } else if (sender && sender == m_showComplaintsButton) {
        if (!m_model->isUnsubscribeTableView()) {
            m_showComplaintsButton->setChecked(true);
            return;
        }
        QV_LOG_VERBOSE("Change to abuse table");
        // Only the model is told; shownGridChanged then refreshes the toolbar, the switches and
        // the page.
        m_model->showUnsubscribers(false);
    } else if (!sender) {
        m_model->showUnsubscribers(!m_model->isUnsubscribeTableView());
    }
}

// ---- Rows

void BlacklistsUnsubscriberAndComplaintViewController::actionAddRecipient()
{
    BlacklistsUnsubscriberAndComplaintTableViewController* grid = currentTableView();
    if (!grid)
        return;
    QV_LOG_VERBOSE("Adding recipient...");
    const QList<int> selected = grid->selectedRowIndexes();
    // The new row goes right after the last selected one: with rows 2 and 5 selected it becomes
    // row 6, with none selected row 0. This counts on selectedRowIndexes being in ascending order.
    const int position = selected.isEmpty() ? 0 : selected.last() + 1;
    // The entry is added first because the three calls that follow take its row number. The editor
    // is opened last, once the row is scrolled into view and selected.
    grid->gridModel()->addEntry(position);
    grid->scrollRowToVisible(position);
    grid->selectRowIndexes({position}, false);
    grid->setEditableEmailRow(position);
    updateSwitchTableViewButton();
    QV_LOG_VERBOSE("Recipient added");
}

// Called by the grids, which do not delete by themselves. The flag for "all but the selection" is
// left unnamed: `rows` already lists what to delete, and the question is worded the same way.
void BlacklistsUnsubscriberAndComplaintViewController::confirmDeletion(
    BlacklistsUnsubscriberAndComplaintTableViewController* grid, const QList<int>& rows, bool)
{
    if (!grid || rows.isEmpty() || !navigator())
        return;
    BlacklistEntriesGridModel* model = grid->gridModel();
    QList<std::shared_ptr<BlacklistEntry>> entries;
    for (int row : rows) {
        // Rows for which the model gives no entry are dropped, so the question counts entries and
        // not rows: 3 rows with one such gap ask about 2.
        if (const auto entry = model->entryAt(row))
            entries.append(entry);
    }
    if (entries.isEmpty())
        return;
    // A single entry is named by its address; more are given as a number formatted for the
    // interface.
    const QString caption =
        entries.size() == 1
            ? entriesText(QStringLiteral("UcBlacklistEntries_RemoveMessage")).arg(entries.first()->email())
            : entriesText(QStringLiteral("UcBlacklistEntries_RemoveSelectionMessage"))
                  .arg(InterfaceNumbers::count(entries.size()));
    // The grid model may be gone by the time the user answers; Yes then only closes the popin. The
    // entries themselves are held by shared pointers in the callback.
    const QPointer<BlacklistEntriesGridModel> guarded(model);
    // The entries asked about are the ones removed, wherever they moved meanwhile.
    auto popin = std::make_shared<ChoicePopinController>(
        entriesText(QStringLiteral("UcBlacklistEntries_RemoveTitle")), caption, entriesText(QStringLiteral("Yes")),
        entriesText(QStringLiteral("No")), 0, ChoicePopinController::Delegate(), QVariant(), false,
        [guarded, entries](ChoicePopinController* shown) {
            if (guarded) {
                // Row numbers are looked up again on Yes. If rows 3 and 4 were asked about and row
                // 1 has gone since, the same entries are now found at rows 2 and 3.
                QList<int> current;
                for (const auto& entry : entries) {
                    const int row = guarded->indexOf(entry);
                    // An entry no longer in the model has no row and is skipped, so a smaller list
                    // than the one asked about may be deleted.
                    if (row >= 0)
                        current.append(row);
                }
                guarded->deleteRows(current);
            }
            if (shown)
                shown->close();
        },
        [](ChoicePopinController* shown) {
            if (shown)
                shown->close();
        });
    popin->setObjectName(QStringLiteral("entriesDeletePopin"));
    navigator()->showPopin(popin);
}

// Empties the whole shown grid after a question. The test for rows repeats what the disabled
// button ensures, for calls that do not come from the button.
void BlacklistsUnsubscriberAndComplaintViewController::actionCleanTable()
{
    if (!navigator())
        return;
    // Kept from the moment of the question: Yes empties the grid the text spoke of, even if the
    // other one is shown by then.
    const bool unsubscribers = m_model->isUnsubscribeTableView();
    const BlacklistEntriesGridModel* shown =
        unsubscribers ? m_model->unsubscriberTableView() : m_model->complaintTableView();
    if (!shown || shown->rowCount() == 0)
        return;
    QV_LOG_DEBUG("Opening clean all sheet");
    // The popin is handed to the navigator and may outlast this screen, so the answer goes through
    // a guarded pointer.
    const QPointer<BlacklistsUnsubscriberAndComplaintViewController> self(this);
    auto popin = std::make_shared<ChoicePopinController>(
        entriesText(QStringLiteral("UcCampRecipients_ResetTitle")),
        entriesText(unsubscribers ? QStringLiteral("UcBlacklistEntries_UnsubscribersResetMessage")
                                  : QStringLiteral("UcBlacklistEntries_ComplaintsResetMessage")),
        entriesText(QStringLiteral("Yes")), entriesText(QStringLiteral("No")), 0, ChoicePopinController::Delegate(),
        QVariant(), false,
        [self, unsubscribers](ChoicePopinController* shown) {
            if (self) {
                // Only marked: the rows are written as deleted when the screen is left.
                BlacklistEntriesGridModel* grid =
                    unsubscribers ? self->m_model->unsubscriberTableView() : self->m_model->complaintTableView();
                grid->deleteAll();
                self->updateSwitchTableViewButton();
                QV_LOG_DEBUG("Clean table succeeded");
            }
            if (shown)
                shown->close();
        },
        [](ChoicePopinController* shown) {
            if (shown)
                shown->close();
        });
    popin->setObjectName(QStringLiteral("entriesResetPopin"));
    navigator()->showPopin(popin);
}

// Nothing is saved here: the hand-over belongs to viewWillDisappear, so each way of leaving the
// screen goes through the same code.
void BlacklistsUnsubscriberAndComplaintViewController::actionGoBack()
{
    if (navigator())
        navigator()->pop();
}

// ---- Menus

void BlacklistsUnsubscriberAndComplaintViewController::selectedItem(ScrollButton* button)
{
    if (!button)
        return;
    // The three menus share this callback, and the keys are plain ints with a meaning inside their
    // own menu only, so the button must be matched before the key is used.
    const int key = button->selectedKey().toInt();
    if (button == m_importScrollButton)
        importMenuChosen(key);
    else if (button == m_selectionScrollButton)
        selectionMenuChosen(key);
    else if (button == m_exportScrollButton)
        exportMenuChosen(key);
    // The rows are commands and not lasting choices, so none stays selected in the menu.
    // updateSelection then sets the title again, as the command may have changed the number of
    // selected rows.
    button->unselectAll();
    updateSelection();
}

void BlacklistsUnsubscriberAndComplaintViewController::importMenuChosen(int key)
{
    switch (key) {
    case ImportFile:
        QV_LOG_VERBOSE("Unsubscriber/Complaint import file");
        importFile();
        break;
    case ImportCopyPaste:
        QV_LOG_VERBOSE("Unsubscriber/Complaint import copy/paste");
        copyPasteRecipients();
        break;
    case ImportDataBase:
        QV_LOG_VERBOSE("Unsubscriber/Complaint import db");
        importFromDatabase();
        break;
    default:
        QV_LOG_ERROR("UNKWON IMPORT KEY FOR IMPORT SCROLL BUTTON IN UNSUBSCRIBER/COMPLAINT GRID LIST");
        break;
    }
}

void BlacklistsUnsubscriberAndComplaintViewController::importFile()
{
    QV_LOG_VERBOSE("Importing File...");
    // The dialog gives its answer through a callback, which may come after the screen is gone; the
    // path is then dropped.
    const QPointer<BlacklistsUnsubscriberAndComplaintViewController> self(this);
    ListsFileDialog::chooseImportFile(view(), [self](const QString& path) {
        if (self)
            self->importFileAtPath(path);
    });
}

// Kept apart from the dialog, so a path that is already known can be imported directly. The
// refresh of the counts comes with importEnded, not from here.
void BlacklistsUnsubscriberAndComplaintViewController::importFileAtPath(const QString& path)
{
    m_import->importFrom(
        BlacklistEntriesImport::fileReader(path, m_context ? m_context->taskNotifications : TaskNotificationFactory()));
    QV_LOG_VERBOSE("File imported");
}

void BlacklistsUnsubscriberAndComplaintViewController::copyPasteRecipients()
{
    if (!navigator())
        return;
    QV_LOG_VERBOSE("Opening Copy/Paste sheet");
    const QPointer<BlacklistsUnsubscriberAndComplaintViewController> self(this);
    PasteContactsRequest request;
    // The text is read only here, through the same import object as a file, so it ends with the
    // same importEnded refresh.
    request.didOk = [self](const QString& text) {
        if (self)
            self->m_import->importFrom(BlacklistEntriesImport::pastedTextReader(
                text, self->m_context ? self->m_context->taskNotifications : TaskNotificationFactory()));
    };
    // Nothing to undo on cancel, as no entry has been touched before didOk.
    request.didCancel = [] {};
    navigator()->open(Navigator::Destination::PasteContacts, request);
}

void BlacklistsUnsubscriberAndComplaintViewController::importFromDatabase()
{
    if (!navigator())
        return;
    QPointer<BlacklistsUnsubscriberAndComplaintViewController> self(this);
    // The opener gets a null store manager when there is no context, and an empty notification
    // factory in place of the context's own.
    databaseimportopeners::importBlacklistEntries(*navigator(), m_context ? m_context->storeManager : nullptr,
                                                  m_context ? m_context->taskNotifications : TaskNotificationFactory(),
                                                  [self](const QStringList& emails) {
                                                      if (self)
                                                          self->addImportedEmails(emails);
                                                  });
}

// The addresses chosen in a database join the path of the other sources: a reader over the list,
// passed to the import object.
void BlacklistsUnsubscriberAndComplaintViewController::addImportedEmails(const QStringList& emails)
{
    m_import->importFrom(BlacklistEntriesImport::listReader(emails));
}

void BlacklistsUnsubscriberAndComplaintViewController::exportRecipients(
    const QList<std::shared_ptr<BlacklistEntry>>& rows)
{
    // No rows, no dialog: the user is not asked for a file that would have nothing in it.
    if (rows.isEmpty())
        return;
    QV_LOG_VERBOSE("Exporting recipients...");
    const auto blacklist = m_model->blacklistMetadata();
    const auto bounceList = m_model->bounceListMetadata();
    const QPointer<BlacklistsUnsubscriberAndComplaintViewController> self(this);
    // The name offered is that of the blacklist, else that of the bounce list, else empty. The
    // callback keeps its own copy of the list of rows, so a selection changed while the dialog is
    // open does not change which entries are exported.
    ListsFileDialog::chooseExportFile(view(),
                                      blacklist    ? blacklist->DisplayName()
                                      : bounceList ? bounceList->DisplayName()
                                                   : QString(),
                                      [self, rows](const QString& path) {
                                          if (self)
                                              self->exportRecipientsToPath(rows, path);
                                      });
}

void BlacklistsUnsubscriberAndComplaintViewController::exportRecipientsToPath(
    const QList<std::shared_ptr<BlacklistEntry>>& rows, const QString& path)
{
    const auto blacklist = m_model->blacklistMetadata();
    const auto bounceList = m_model->bounceListMetadata();
    const QString name = blacklist ? blacklist->DisplayName() : (bounceList ? bounceList->DisplayName() : QString());
    // The names, the two flags and the account's services are all read here, before the work
    // starts in the background, so the background part reads nothing of this controller or its
    // model.
    const bool complaints = !m_model->isUnsubscribeTableView();
    const bool bounces = m_model->isBounceList();
    CSVExport::Account account;
    // Without a context the export runs all the same, with the defaults of the account structure.
    if (m_context) {
        account.notices = m_context->taskNotifications;
        account.clock = m_context->clock;
    }
    const QPointer<BlacklistsUnsubscriberAndComplaintViewController> self(this);
    runInBackground([self, rows, path, name, complaints, bounces, account] {
        // A bounce list has an export of its own that takes bounce entities, so the rows are
        // converted first. A blacklist's export is given the list's name and whether the rows are
        // complaints. Both use a comma as separator.
        const bool ok = bounces
                            ? CSVExport::exportBouncelist(entriesAs<BounceListBounceEntity>(rows), QStringLiteral(","),
                                                          path, account)
                            : CSVExport::exportBlacklist(rows, QStringLiteral(","), path, name, complaints, account);
        // Back to the main thread before `self` is tested or used: the controller lives there, and
        // a test made in the background could be outdated at once.
        runOnMainThreadAsync([self, ok, path] {
            // If the screen was left meanwhile, the export has still run, but the file is neither
            // opened nor announced.
            if (!self)
                return;
            // Only a file written whole is opened.
            if (ok && self->m_fileOpener)
                self->m_fileOpener(path);
            QV_LOG_VERBOSE("Recipients exported");
            // Sent for a failed export too, with `ok` false, so a listener always learns of the
            // end while the screen exists.
            emit self->exportEnded(ok, path);
        });
    });
}

// Each command acts on the shown grid only; a selection in the other grid is left alone.
void BlacklistsUnsubscriberAndComplaintViewController::selectionMenuChosen(int key)
{
    BlacklistsUnsubscriberAndComplaintTableViewController* grid = currentTableView();
    if (!grid)
        return;
    switch (key) {
    case SelectVisible:
        QV_LOG_VERBOSE("Select visible Unsubscriber/Complaint");
        grid->selectVisibleRows();
        break;
    case UnselectAll:
        QV_LOG_VERBOSE("Unselect all Unsubscriber/Complaint");
        grid->unselectAll();
        break;
    case ReverseSelection:
        QV_LOG_VERBOSE("Unsubscriber/Complaint reverse selection");
        grid->reverseSelection();
        break;
    case DeleteSelection:
        QV_LOG_VERBOSE("Delete Unsubscriber/Complaint selection");
        // Does not delete at once: the request comes back through the delegate to confirmDeletion,
        // which asks first.
        grid->deleteSelection();
        break;
    default:
        QV_LOG_ERROR("UNKWON SELECTION KEY FOR SELECTION SCROLL BUTTON IN UNSUBSCRIBER/COMPLAINT GRID LIST");
        break;
    }
}

void BlacklistsUnsubscriberAndComplaintViewController::exportMenuChosen(int key)
{
    BlacklistsUnsubscriberAndComplaintTableViewController* grid = currentTableView();
    if (!grid)
        return;
    switch (key) {
    case ExportSelection: {
        QList<std::shared_ptr<BlacklistEntry>> rows;
        for (int row : grid->selectedRowIndexes()) {
            const auto entry = grid->gridModel()->entryAt(row);
            // Invalid rows are left out without a message: 5 selected rows of which 2 are invalid
            // export 3. If none remains, no file dialog is opened.
            if (entry && !grid->gridModel()->isInvalid(row))
                rows.append(entry);
        }
        if (!rows.isEmpty()) {
            QV_LOG_VERBOSE("Unsubscriber/Complaint export selection");
            exportRecipients(rows);
        }
        break;
    }
    case ExportAll:
        // The count includes invalid rows, so the list of valid entries may still be empty;
        // exportRecipients then returns before its dialog.
        if (grid->numberOfRows() > 0) {
            QV_LOG_VERBOSE("Unsubscriber/Complaint export all");
            exportRecipients(grid->gridModel()->validEntries());
        }
        break;
    default:
        QV_LOG_ERROR("UNKWON EXPORT KEY FOR EXPORT SCROLL BUTTON IN UNSUBSCRIBER/COMPLAINT GRID LIST");
        break;
    }
}

// ---- Search

void BlacklistsUnsubscriberAndComplaintViewController::showSpinnerResearch(bool show)
{
    if (!m_spinnerResearch)
        return;
    // The animation is started and stopped together with the visibility, so it does not keep
    // running behind a hidden spinner.
    m_spinnerResearch->setVisible(show);
    if (show)
        m_spinnerResearch->startAnimation();
    else
        m_spinnerResearch->stopAnimation();
}

void BlacklistsUnsubscriberAndComplaintViewController::researchFinished()
{
    if (m_searchField) {
        // The property records the result on the field, while the colour comes from the style
        // sheet set next: red when nothing was found, grey otherwise.
        m_searchField->setProperty("notFound", m_model->notFind());
        m_searchField->setStyleSheet(m_model->notFind() ? QStringLiteral("QLineEdit { color: red; }")
                                                        : QStringLiteral("QLineEdit { color: rgb(128,128,128); }"));
    }
    // Redrawing the visible rows is enough, because the grids draw their other rows as they scroll
    // into view. Both grids are done, as the search covers both.
    m_unsubscriberGrid->reloadDataVisibleRows();
    m_complaintGrid->reloadDataVisibleRows();
}

// Like its counterpart below, it only passes the step on to the model; nothing is redrawn here.
void BlacklistsUnsubscriberAndComplaintViewController::actionNextResearch()
{
    m_model->nextResearch();
}

void BlacklistsUnsubscriberAndComplaintViewController::actionPreviousResearch()
{
    m_model->previousResearch();
}
