#pragma once

#include "ListsListTableView.h"
#include "core/TaskNotification.h"
#include "ui/import/CorrectionAutoContactsPopinController.h"
#include "ui/import/CorrectionQuestionPopinController.h"
#include "ui/import/GenerateGenderPopinController.h"
#include "ui/import/ManualCorrectionPopinController.h"
#include "ui/lists/ColumnManagerListPopinController.h"
#include "ui/lists/ContactsGridMove.h"
#include "ui/lists/ManagerAnalyseListPopinController.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace addressrows {
struct Counts;
}
class ListFilterCriterionEntity;
class DomainCheckList;
class ListsAnalyseList;
class ListMetadata;
class ListRepository;
class QMenu;
class QTimer;
namespace listimport {
class Reader;
struct MappedColumn;
struct Outcome;
} // namespace listimport
class PopinContentController;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The contacts of an opened list in two grids, one shown at a time: the include grid
// and the exclude grid, chosen by a pair of switch buttons that carry their counts; a
// search field with previous and next buttons walks the shown grid's cells. A search
// starts a second after the last keystroke, on a worker over a copy of the rows; the
// latest one wins. Each grid's toolbar has its menus (import, selection, export); the
// include grid's also opens the field manager, the automatic correction of the
// excluded addresses and the generation of genders. An empty list shows a panel with
// the import menu over its grid. An address typed over another in either grid asks
// what to do with the change.
//
// Imports (a file, pasted text, the address book) go straight into a list without
// contacts or fields; otherwise the user chooses to replace the list or to complete it
// through a column mapping. The screen is locked (isLock) while an import runs, so the
// list's save waits for it.
class ListsListViewController : public QWidget,
                                public ListsListTableViewDelegate,
                                public ManualCorrectionEmailContactPopinControllerDelegate,
                                public CorrectListPopinControllerDelegate,
                                public CorrectionAutoContactsPopinControllerDelegate,
                                public GenerateGenderPopinControllerDelegate,
                                public ColumnManagerListPopinControllerDelegate,
                                public ManagerAnalyseListPopinControllerDelegate
{
    Q_OBJECT

public:
    using Contacts = ListsListTableModel::Contacts;
    using Fields = ListsListTableModel::Fields;
    using Criteria = QList<std::shared_ptr<ListFilterCriterionEntity>>;
    using ShowPopin = std::function<void(const std::shared_ptr<PopinContentController>&)>;
    // Asks the user for a file (the proposed name for a file to write); `chosen` gets
    // its path, or is never called when the user gives none.
    using FileChooser = std::function<void(const QString& proposedName, std::function<void(const QString&)> chosen)>;
    // Lets the user pick a database table: `chosen` with it as a source, or `cancelled`.
    using DatabaseTableChooser = std::function<void(
        std::function<void(const std::shared_ptr<listimport::Reader>&)> chosen, std::function<void()> cancelled)>;

    // The toolbar menus; each entry is a small integer key.
    enum class Menu
    {
        Import,
        SelectInclude,
        SelectExclude,
        ExportInclude,
        ExportExclude
    };
    enum ImportKey
    {
        ImportFile = 0,
        ImportCopyPaste = 1,
        ImportDataBase = 2,
        ImportAddressBook = 3
    };
    enum SelectKey
    {
        SelectVisible = 0,
        UnselectAll = 1,
        InverseSelection = 2,
        RemoveSelection = 3,
        CreateCampaignSelection = 4,
        IncludeSelection = 5
    };
    enum ExportKey
    {
        ExportSelected = 0,
        ExportAll = 1
    };
    // How long the search waits after the last keystroke.
    static constexpr int SearchDelayMs = 1000;
    // The search field's width, and the least it narrows to when the toolbar's row is
    // short of room (a filter's two-line counts beside the menus, in a narrow window).
    static constexpr int SearchWidth = 220;
    static constexpr int SearchMinimumWidth = 100;

    ListsListViewController(std::shared_ptr<ListRepository> repository, ShowPopin showPopin, QWidget* parent = nullptr);
    ~ListsListViewController() override;

    ListsListTableView* includeTableView() const { return m_include; }
    ListsListTableView* excludeTableView() const { return m_exclude; }
    ListsListTableView* currentTableView() const;
    ListsListTableModel* includeModel() const { return m_include->gridModel(); }
    ListsListTableModel* excludeModel() const { return m_exclude->gridModel(); }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* correctEmailButton() const { return m_correctEmailButton; }
    QPushButton* generateGenderButton() const { return m_generateGenderButton; }
    QPushButton* resetButton() const { return m_resetButton; }
    QPushButton* includeButton() const;
    QPushButton* excludeButton() const;
    QPushButton* columnManagerButton() const { return m_columnManagerButton; }
    QPushButton* analyseButton() const { return m_analyseButton; }
    QPushButton* menuButton(Menu menu) const;
    QMenu* menu(Menu menu) const;
    QLabel* panelTitle() const;
    QWidget* noContactView() const { return m_noContactView; }
    QTimer* searchTimer() const { return m_searchTimer; }
    bool showExcludeGrid() const { return m_showExcludeGrid; }
    bool isCriterions() const { return m_isCriterions; }
    // An import is changing the grids: the list's save waits.
    bool isLock() const;
    // Contacts are being moved between the grids (an analysis's end, a re-inclusion).
    bool isMovingContacts() const;
    // Runs `then` once no move between the grids is on its way: at once when none is.
    void whenContactsSettled(std::function<void()> then);
    // The contacts leave the list at its next save and show in the exclude grid (an
    // analysis's end); `done` once both grids and the counts show it.
    void excludeContacts(const Contacts& rejected, std::function<void()> done = {});
    // The list is left: the moves between the grids still on their way are handed over,
    // with both grids' rows, to be made off the main thread (ContactsGridMove::leave).
    ContactsGridMove::Left leaveContactMoves();

    // What the screen needs of its list and account.
    void setListMetadata(std::shared_ptr<ListMetadata> list) { m_list = std::move(list); }
    void setTaskNotifications(TaskNotificationFactory notices) { m_notices = std::move(notices); }
    // The container's lock screen: raised and lowered, and whether it is up.
    void setLockScreenHandlers(std::function<void(bool)> setLock, std::function<bool()> isLocked)
    {
        m_setLockScreen = std::move(setLock);
        m_isLockScreen = std::move(isLocked);
    }
    // Told when an import starts and ends changing the grids.
    void setImportLockHandler(std::function<void(bool)> changed) { m_importLockChanged = std::move(changed); }
    // Told of the contacts a successful import stored, whether it replaced the list, and
    // the list's fields after it, before its lock goes; also when the screen is gone by then.
    using ImportStored = std::function<void(bool replaced, const Contacts& stored, const Fields& fields)>;
    void setImportStoredHandler(ImportStored stored) { m_importStored = std::move(stored); }
    void setImportFileChooser(FileChooser chooser) { m_importFileChooser = std::move(chooser); }
    // Where the address book entry asks for a vCard file (when no address book file is set).
    void setAddressBookChooser(FileChooser chooser)
    {
        m_addressBookChooser = std::move(chooser);
        updateImportEntries();
    }
    void setExportFileChooser(FileChooser chooser) { m_exportFileChooser = std::move(chooser); }
    // Opens a written file with the system's application for it.
    void setFileOpener(std::function<void(const QString&)> opener) { m_fileOpener = std::move(opener); }
    // Whether the analysis is offered after an import, and where the user's choice to be
    // offered it no more is stored (without them, it is never offered by itself).
    void setAnalysisProposal(std::function<bool()> propose, std::function<void(bool)> storeDoNotAsk)
    {
        m_proposeAnalysis = std::move(propose);
        m_storeDoNotAskAnalysis = std::move(storeDoNotAsk);
    }
    // Where a database table is picked; the database entry is hidden without it.
    void setDatabaseTableChooser(DatabaseTableChooser chooser);
    // The address book's file; the address book entry is hidden without one.
    void setAddressBookFile(const QString& path);
    // Starts a campaign with these contacts and fields (the selection menu's entry is
    // hidden without it).
    void setCampaignCreator(std::function<void(const Contacts&, const ListsListTableModel::Fields&)> create);
    // Stores the account's choice to be offered the correction no more.
    void setDontAskAgainForCorrection(std::function<void()> store) { m_dontAskAgainForCorrection = std::move(store); }
    // The first names the genders are told from (the shared check list by default).
    void setFirstNames(std::function<QHash<QString, QString>()> firstNames) { m_firstNames = std::move(firstNames); }
    // The check lists the analysis reads and extends with the domains it decides (the
    // account's shared check lists by default). Set before an analysis runs.
    void setDomainCheckList(DomainCheckList* checkList) { m_domainCheckList = checkList; }
    // Why the last analysis could not check the mail servers; empty when it could.
    QString lastAnalysisDoubt() const { return m_lastAnalysisDoubt; }
    // The domains the corrections come from (the shared check list by default).
    void setDomainLookup(CorrectionAutoContacts::DomainLookup lookup) { m_domainLookup = std::move(lookup); }

    // The list's fields and contacts, once read.
    void setContacts(const ListsListTableModel::Fields& fields, const Contacts& contacts);
    // Both grids show what the criteria select.
    void updateCriterions(const Criteria& criteria);

    void openIncludeTableView();
    void openExcludeTableView();
    // Closes the exclude grid once it holds no contact.
    void removeExcludeTableView();

    // A menu entry was chosen; unknown keys are logged and ignored.
    void selectedItem(Menu menu, int key);
    // The counts of the switch buttons, the title and the empty-list panel.
    void updateSwitchTableViewButton();

    // Imports.
    void importFile();
    void openFile(const QString& path);
    void importCopyPaste();
    void okPastCopyContacts(const QString& text);
    // The address book file set, or a vCard file the person chooses.
    void importAddressBook();
    void importAddressBookFile(const QString& path);
    void importDataBase();
    // Shows the import menus' entries whose source is there.
    void updateImportEntries();
    // The contacts go to a file the user chooses, then the file opens.
    void actionExportContacts(const Contacts& contacts);
    // The list's contacts and fields are deleted from the database off the GUI thread, then
    // from the grids; a second reset meanwhile is refused, a failure told, both in a popin.
    void cleanTables();
    bool isResetting() const { return m_resetting; }
    void actionColumnManager();
    void tellReset(const QString& caption);
    void showResetTables(const ListsListTableModel::Fields& fields);
    // The analysis popin, asked for by the user (without the do-not-ask box).
    void actionAnalyseEmail();
    // The analysis offered at the end of an import, unless the user asked not to be.
    void showAnalyseEmailsPopin();

    // ManagerAnalyseListPopinControllerDelegate.
    void analyseDuplicates(bool duplicates, bool syntaxes, bool domains) override;
    void didCancelAnalyseList() override;
    void didQuitAnalyseList() override {}
    void analyseFinishNeedTableViewRefresh() override;
    void showExclude() override;
    void doNotAskedAnalyseRecipients(bool doNotAsk) override;

    // ColumnManagerListPopinControllerDelegate.
    void didCancelColumnManager() override {}
    void didOkColumnManager(const QList<std::shared_ptr<ColumnManagerEntity>>& rows) override;
    // The search of the shown grid: from the top, next and previous hit.
    void research(const QString& text);
    void researchNext();
    void researchPrevious();
    // A search asked for while contacts move between the grids waits for the move: the
    // move's worker reads the contacts that a search's numbering of the rows would write.
    bool isSearching() const { return m_searching > 0 || m_searchAfterMove.has_value(); }
    // The last search found nothing: the field shows red, and a longer text that extends
    // it is not searched.
    bool searchNotFound() const { return m_searchNotFound; }

    // ListsListTableViewDelegate.
    void confirmDeleteContact(ListsListTableView* grid, const ListsListTableModel::Contact& contact) override;
    void updateSelectionButton(ListsListTableView* grid) override;

    // The correction question, then the proposals over the exclude grid's contacts.
    void actionCorrectEmail();
    void actionGenerateGender();
    // Asks, then empties the list of its contacts and fields (cleanTables).
    void actionClean();

    // ManualCorrectionEmailContactPopinControllerDelegate.
    void didOkManualEmailCorrection(bool saveCorrection, bool includeEmail, bool doNotAskAgain,
                                    const QString& destinationEmail, const QVariant& object) override;
    void didCancelManualEmailCorrection() override;
    // CorrectListPopinControllerDelegate.
    void didOkCorrection() override;
    void didCancelCorrection() override {}
    void dontAskAgainForCorrection() override;
    // CorrectionAutoContactsPopinControllerDelegate.
    void correctionIsApply(const CorrectionSources& corrected) override;
    // GenerateGenderPopinControllerDelegate.
    void okGenerateGenderSourceColumn(const GenderColumn& source, const GenderColumn& destination,
                                      const QString& genderMValue, const QString& genderMmeValue,
                                      const QString& genderMorMmeValue) override;
    void cancelGenerateGender() override {}

signals:
    // A search request was answered and shown.
    void researchFinished(bool found);
    // An import ended (false: nothing of it was kept).
    void importFinished(bool ok);
    // An export ended; the file opens only when it was written.
    void exportFinished(bool ok);
    // The list's fields changed (an import, the field manager, a reset).
    void contactFieldsChanged();
    // The field manager's answer was refused by the database: nothing of it was applied.
    void contactFieldsRefused();

private:
    enum class SearchStep
    {
        Top,
        Next,
        Previous
    };
    enum class ImportMode
    {
        New,
        Replace,
        Complete
    };
    void finishResearch(const QString& text, bool found);
    void runResearch(SearchStep step);
    QWidget* buildToolbar(QWidget* parent, bool include);
    QPushButton* makeMenuButton(QWidget* parent, Menu menu, const QString& name, const QList<int>& keys);
    void configNoContactView();
    void showNoContactView(bool show);
    void updateSelectionTitles();
    void setLockScreen(bool lock);
    void setImportLock(bool lock);
    void startImport(const std::shared_ptr<listimport::Reader>& reader);
    void showPopUpAddContacts(const std::shared_ptr<listimport::Reader>& reader);
    void showMapping(const std::shared_ptr<listimport::Reader>& reader);
    // A replacement reads its source first: one that cannot be imported is refused, and
    // one whose lines would mostly be refused waits for the person's word.
    void replaceOnceJudged(const std::shared_ptr<listimport::Reader>& reader);
    void askReplaceMostlyRefused(const std::shared_ptr<listimport::Reader>& reader, const addressrows::Counts& judged);
    void runImport(ImportMode mode, const std::shared_ptr<listimport::Reader>& reader,
                   const QList<listimport::MappedColumn>& mapping);
    // `fields`: the list's fields after the import, read with it.
    void finishImport(ImportMode mode, const listimport::Outcome& outcome, const Fields& fields);
    void showImportFailure(const QString& reason);
    // The counts of an import that refused lines, then the analysis offer.
    void showImportResult(const addressrows::Counts& counts);
    void applyFields(const ListsListTableModel::Fields& added, const ListsListTableModel::Fields& changed,
                     const ListsListTableModel::Fields& removed);
    void askManualCorrection(ListsListTableModel* grid, bool includeMode, const QString& sourceEmail,
                             const QString& destinationEmail, const ListsListTableModel::Contact& contact);

    std::shared_ptr<ListRepository> m_repository;
    ShowPopin m_showPopin;
    std::function<void()> m_dontAskAgainForCorrection;
    std::function<QHash<QString, QString>()> m_firstNames;
    CorrectionAutoContacts::DomainLookup m_domainLookup;
    DomainCheckList* m_domainCheckList = nullptr;
    QString m_lastAnalysisDoubt;
    // The grid and contact of the address change being asked about.
    QPointer<ListsListTableModel> m_correctionGrid;
    ListsListTableModel::Contact m_correctionContact;
    QPushButton* m_correctEmailButton = nullptr;
    QPushButton* m_generateGenderButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_columnManagerButton = nullptr;
    QPushButton* m_analyseButton = nullptr;
    std::function<bool()> m_proposeAnalysis;
    std::function<void(bool)> m_storeDoNotAskAnalysis;
    std::shared_ptr<ManagerAnalyseListPopinController> m_analysePopin;
    std::shared_ptr<ListsAnalyseList> m_analyser;
    // The contacts the last analysis rejected, until they move to the exclude grid.
    Contacts m_rejected;
    ContactsGridMove* m_gridMove = nullptr;
    QHash<int, QPointer<QPushButton>> m_menuButtons;
    QPointer<QWidget> m_toolbarInclude;
    QPointer<QWidget> m_toolbarExclude;
    QPointer<QLabel> m_panelTitle;
    QPointer<QWidget> m_noContactView;
    QPointer<QPushButton> m_addContactButton;
    QPointer<QPushButton> m_importContactButton;
    QTimer* m_searchTimer = nullptr;
    std::shared_ptr<ListMetadata> m_list;
    TaskNotificationFactory m_notices;
    std::function<void(bool)> m_setLockScreen;
    std::function<bool()> m_isLockScreen;
    std::function<void(bool)> m_importLockChanged;
    ImportStored m_importStored;
    FileChooser m_importFileChooser;
    FileChooser m_addressBookChooser;
    FileChooser m_exportFileChooser;
    std::function<void(const QString&)> m_fileOpener;
    QString m_addressBookFile;
    DatabaseTableChooser m_databaseTableChooser;
    std::function<void(const Contacts&, const ListsListTableModel::Fields&)> m_createCampaign;
    bool m_showExcludeGrid = false;
    bool m_isCriterions = false;
    bool m_isLock = false;
    bool m_resetting = false;
    // A new gender field's row is being written: another generation waits for it.
    bool m_writingGenderField = false;
    QPointer<QPushButton> m_includeButton;
    QPointer<QPushButton> m_excludeButton;
    QPointer<QLineEdit> m_search;
    QPointer<QPushButton> m_previous;
    QPointer<QPushButton> m_next;
    QPointer<QStackedWidget> m_stack;
    ListsListTableView* m_include = nullptr;
    ListsListTableView* m_exclude = nullptr;
    quint64 m_searchGeneration = 0;
    int m_searching = 0;
    // The latest search asked for while a move runs, run once the move ends.
    std::optional<SearchStep> m_searchAfterMove;
    bool m_searchNotFound = false;
    QString m_previousSearch;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
