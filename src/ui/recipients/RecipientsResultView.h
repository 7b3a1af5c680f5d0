#pragma once

#include "ColumnManagerGridCampaignPopinController.h"
#include "ManagerAnalyseRecipientsPopinController.h"
#include "RecipientRowModel.h"
#include "RecipientsReset.h"
#include "core/TaskNotification.h"
#include "ui/import/CorrectionAutoContactsPopinController.h"
#include "ui/import/CorrectionQuestionPopinController.h"
#include "ui/import/GenerateGenderPopinController.h"

#include <QWidget>

#include <functional>
#include <memory>

class CampaignManager;
class CampaignRecipientFieldEntity;
class ChoicePopinController;
class LockScreenView;
class OverflowRow;
class QAction;
class RecipientsAddressCorrection;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;
class RecipientsAnalysis;

// The result view of a campaign's recipients: the grid of the included recipients and
// the grid of the excluded ones, one shown at a time behind two switch buttons that
// carry their counts. The title bar holds the selection menu, the exclude and give-back
// actions, a field to add a recipient by hand, the analysis, the correction of the
// excluded addresses, the fields' column manager, the export, the way back to the
// sources, the reset and the search. The grids sort on a header click, keep the recipient fields' column
// order, and offer their actions on a context menu and the Delete key. Moves of more
// than 100 recipients run on a worker behind the lock cover. The grids show the
// campaign's own records; reload reads the collections again. GUI thread only.
class RecipientsResultView : public QWidget,
                             public ManagerAnalyseRecipientsPopinControllerDelegate,
                             public CorrectionQuestionPopinDelegate,
                             public CorrectionAutoContactsPopinControllerDelegate,
                             public ColumnManagerPopinControllerDelegate,
                             public GenerateGenderPopinControllerDelegate
{
    Q_OBJECT

public:
    using ShowPopin = std::function<void(const std::shared_ptr<PopinContentController>&)>;
    // The account's choices about the popins the view offers by itself; without them it
    // offers nothing by itself.
    struct Prompts
    {
        std::function<bool()> offersAnalysis;
        std::function<void(bool doNotAsk)> setDoNotAskAnalysis;
        std::function<bool()> offersCorrection;
        std::function<void()> stopOfferingCorrection;
    };

    // Moves from this many rows on run behind the lock cover.
    static constexpr int LockedMoveRows = 101;
    // A search starts once typing paused this long.
    static constexpr int SearchDelayMs = 1000;

    enum SelectionKey
    {
        SelectVisible = 0,
        UnselectAll = 1,
        InverseSelection = 2,
        ExcludeSelection = 3,
        IncludeSelection = 4
    };

    explicit RecipientsResultView(std::shared_ptr<CampaignManager> campaign, QWidget* parent = nullptr);
    ~RecipientsResultView() override;

    // The user asked for another import: the page shows the sources.
    void setImportHandler(std::function<void()> handler) { m_importHandler = std::move(handler); }
    // Recipients moved, were added or deleted.
    void setChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }
    // What follows a reset (the page shows the sources); the reset button stays hidden
    // without one.
    void setResetHandler(std::function<void()> handler);

    void setPrompts(Prompts prompts) { m_prompts = std::move(prompts); }
    // The popins show through the shared popin manager unless told otherwise.
    void setShowPopin(ShowPopin show) { m_showPopin = std::move(show); }

    void reload();
    void showExcluded(bool excluded);

    // Analysis: opened by the user, or offered after an import once the grids are filled.
    void actionAnalyseRecipients();
    void showPopUpAnalyse();
    RecipientsAnalysis* analysis() const { return m_analysis; }
    ManagerAnalyseRecipientsPopinController* analysePopin() const { return m_analysePopin.get(); }
    void analyseRecipients(const AddressAnalysis::Checks& checks) override;
    void stopAnalyse() override;
    void refreshTableWithReload() override;
    void goToExclude() override;
    void doNotAskAgainChanged(bool doNotAsk) override;

    // Correction of the excluded addresses: asked for by the user, or offered the first
    // time the excluded grid shows with rows.
    void actionCorrectExcludeRecipients();
    void showPopUpCorrectExcludeRecipients();
    CorrectExcludeRecipientsPopinController* correctionPopin() const { return m_correctionPopin.get(); }
    CorrectionAutoContactsPopinController* correctionAutoPopin() const { return m_correctionAutoPopin.get(); }
    void didOkCorrection() override;
    void didCancelCorrection() override {}
    void dontAskAgainForCorrection() override;
    void correctionIsApply(const CorrectionSources& corrected) override;

    // The recipient fields through the column manager: removed ones (asked first when the
    // message uses them), new captions (the message's tags follow), types, new fields.
    void actionManageColumn();
    ColumnManagerGridCampaignPopinController* columnManager() const { return m_columnManager.get(); }
    void didOkColumnManager(const QList<std::shared_ptr<ColumnManagerEntity>>& rows) override;
    void didCancelColumnManager() override {}
    // The question about removing a used field, while one waits for its answer.
    ChoicePopinController* removeFieldPopin() const { return m_removeFieldPopin.get(); }
    // The notice of a field change that could not be stored, when there was one.
    ChoicePopinController* fieldsFailurePopin() const { return m_fieldsFailurePopin.get(); }
    // Whether a new order of the columns is still on its way to the database.
    bool isWritingColumnOrder() const;

    // Export of the shown grid's rows to a CSV file the user names: the selected ones
    // in selection order, or all in grid order. The file opens once written.
    enum ExportKey
    {
        ExportSelected = 0,
        ExportAll = 1
    };
    struct ExportHooks
    {
        // Asks for the path under the suggested name; `chosen` runs once a path is
        // chosen, never when the user cancels.
        std::function<void(const QString& suggestedName, std::function<void(const QString& path)> chosen)> chooseFile;
        std::function<void(const QString& path)> openFile;
    };
    // The save dialog (not blocking the window) and the desktop's opener unless told
    // otherwise.
    void setExportHooks(ExportHooks hooks);
    // Where an export shows its task: the main window's task area of the account.
    void setTaskNotifications(TaskNotificationFactory notices) { m_notices = std::move(notices); }
    void exportMenuChosen(int key);
    QMenu* exportMenu() const { return m_exportMenu; }
    QPushButton* exportButton() const { return m_exportButton; }

    // Genders from a first-name field into an existing field or a new one, in both grids.
    void actionCalculGender();
    // The first names and their gender codes ("1" male, "2" female); the shared check
    // lists' unless told otherwise.
    void setFirstNames(std::function<QHash<QString, QString>()> firstNames) { m_firstNames = std::move(firstNames); }
    GenerateGenderPopinController* genderPopin() const { return m_genderPopin.get(); }
    void okGenerateGenderSourceColumn(const GenderColumn& source, const GenderColumn& destination,
                                      const QString& genderMValue, const QString& genderMmeValue,
                                      const QString& genderMorMmeValue) override;
    void cancelGenerateGender() override {}

    // Reset: asks, then empties the campaign's recipients and fields and hands over to
    // the reset handler (the page then shows the sources).
    void actionClean();
    ChoicePopinController* resetPopin() const { return m_resetPopin.get(); }
    // The notice that the message used removed fields (none when it used none).
    ChoicePopinController* usedFieldsPopin() const { return m_usedFieldsPopin.get(); }
    bool isShowingExcluded() const;
    // Moves the rows selected in the shown grid to the other one.
    void excludeSelection();
    void includeSelection();
    // Every row of the grid but the selected ones.
    void excludeExceptSelection();
    void includeExceptSelection();
    // Asks to confirm, then deletes the excluded rows selected.
    void deleteExcludedSelection();
    // Asks to confirm, then deletes these excluded rows (bound ones are kept).
    void deleteExcluded(RecipientRowModel::Rows rows);
    // A click on a row's number: that row alone, the range from the first selected row
    // with Shift, added to the selection with Control.
    void selectFromNumber(QTableView* grid, int row, Qt::KeyboardModifiers modifiers);
    // The selection menu's actions, by key.
    void selectionMenuChosen(int key);

    // Entry by hand: the included grid is shown with the address field ready.
    void startManualEntry();
    // Adds the typed address; false (the field marked, nothing added) when not valid.
    bool addTypedRecipient(const QString& address);

    // Search: the text as typed (the search starts after the delay), the matches after
    // and before the current one (crossing to the other grid).
    void setSearchText(const QString& text);
    void searchNext();
    void searchPrevious();
    bool isSearchNotFound() const { return m_notFind; }
    // A search waits for its delay, runs, or waits for the one running.
    bool isSearching() const;
    // Searches run so far (tests: the delay gathers a burst of typing into one).
    int searchesRun() const { return m_searchesRun; }
    // The row of the current match in the shown grid; -1 when none.
    int currentFindRow() const;

    bool isLocked() const;
    RecipientRowModel* includedModel() const { return m_included; }
    RecipientRowModel* excludedModel() const { return m_excluded; }
    QTableView* includedGrid() const { return m_includedGrid; }
    QTableView* excludedGrid() const { return m_excludedGrid; }
    QMenu* contextMenu(bool excluded) const { return excluded ? m_excludedMenu : m_includedMenu; }
    QPushButton* resetButton() const { return m_resetButton; }
    QPushButton* analyseButton() const { return m_analyseButton; }
    QPushButton* correctButton() const { return m_correctButton; }
    QPushButton* columnsButton() const { return m_columnsButton; }
    QPushButton* genderButton() const { return m_genderButton; }
    QPushButton* selectionButton() const { return m_selectionButton; }
    QMenu* selectionMenu() const { return m_selectionMenu; }
    QLabel* emptyNotice() const { return m_emptyNotice; }
    QLineEdit* searchField() const { return m_searchField; }
    QLineEdit* addField() const { return m_addField; }
    // What follows an address typed over another (the account's answers, the question).
    RecipientsAddressCorrection* addressCorrection() const { return m_correction; }
    // The last deletion question (yes: delete).
    ChoicePopinController* deletePopin() const { return m_deletePopin.get(); }

signals:
    // An export ended; the file was written when `ok`.
    void exportFinished(bool ok, const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* makeGrid(RecipientRowModel* model, const QString& name);
    QMenu* makeContextMenu(QTableView* grid, bool excluded);
    void fitColumns(QTableView* grid);
    void shareDataColumns(QTableView* grid);
    void updateTitleBar();
    void updateSelectionTitle();
    void updateSelectionMenu();
    QTableView* shownGrid() const;
    RecipientRowModel* shownModel() const;
    void setLocked(bool locked);
    // Runs the move in place, or on a worker behind the lock for many rows.
    void move(RecipientRowModel::Rows rows, bool toExcluded);
    void afterChange();
    // The field columns' order after the user moved one: stored as the fields' "Index".
    void storeColumnOrder(QTableView* grid);
    // The fields' new indexes, written off the GUI thread one batch at a time; a failure
    // is told with the fields' failure notice.
    void writeFieldIndexes(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& rows);
    void sortBy(QTableView* grid, int column);
    void startSearch();
    void finishSearch(quint64 generation, const QString& text, bool hereExcluded, int hereRow, int thereRow);
    void setSearchColour();
    void showFound(QTableView* grid, int row);
    void showPopin(const std::shared_ptr<PopinContentController>& popin);
    void clearGrids();
    void exportRows(const RecipientRowModel::Rows& rows);
    // One step of the walk over the fields the user removed.
    void askFieldRemoval(QList<std::shared_ptr<ColumnManagerEntity>> rows,
                         QList<std::shared_ptr<CampaignRecipientFieldEntity>> removed, int next,
                         QList<std::shared_ptr<CampaignRecipientFieldEntity>> toDelete);
    void showFieldsFailure(const QString& caption,
                           const QString& titleKey = QStringLiteral("UcCampManageFields_Title"));
    // What an emptying of the campaign left: the grids cleared, a refused write or the
    // fields the message used told, the handlers told.
    void showReset(const recipientsreset::Cleared& cleared);
    // The analysis could not read the bounce list or a blacklist, with no popin to say so.
    void showAnalysisFailure();
    void applyFields(const QList<std::shared_ptr<ColumnManagerEntity>>& rows,
                     const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& toDelete);
    // The values the gender popin asked for, from a first-name field into another one.
    struct GenderValues
    {
        QString sourceID;
        QString destinationID;
        QString male;
        QString female;
        QString unknown;
    };
    // Fills the destination field of every recipient not bound to a list.
    void fillGenders(CampaignManager& campaign, const GenderValues& values);

    std::weak_ptr<CampaignManager> m_campaign;
    std::function<void()> m_importHandler;
    std::function<void()> m_changeHandler;
    std::function<void()> m_resetHandler;
    RecipientRowModel* m_included = nullptr;
    RecipientRowModel* m_excluded = nullptr;
    RecipientsAddressCorrection* m_correction = nullptr;
    QTableView* m_includedGrid = nullptr;
    QTableView* m_excludedGrid = nullptr;
    QMenu* m_includedMenu = nullptr;
    QMenu* m_excludedMenu = nullptr;
    QStackedWidget* m_grids = nullptr;
    OverflowRow* m_selectionRow = nullptr;
    OverflowRow* m_addRow = nullptr;
    OverflowRow* m_toolsRow = nullptr;
    QPushButton* m_includedButton = nullptr;
    QPushButton* m_excludedButton = nullptr;
    QPushButton* m_selectionButton = nullptr;
    QMenu* m_selectionMenu = nullptr;
    QPushButton* m_excludeButton = nullptr;
    QPushButton* m_includeButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_analyseButton = nullptr;
    QPushButton* m_correctButton = nullptr;
    QPushButton* m_columnsButton = nullptr;
    QPushButton* m_genderButton = nullptr;
    std::shared_ptr<GenerateGenderPopinController> m_genderPopin;
    std::function<QHash<QString, QString>()> m_firstNames;
    QPushButton* m_exportButton = nullptr;
    QMenu* m_exportMenu = nullptr;
    ExportHooks m_exportHooks;
    TaskNotificationFactory m_notices;
    std::shared_ptr<ColumnManagerGridCampaignPopinController> m_columnManager;
    std::shared_ptr<ChoicePopinController> m_removeFieldPopin;
    std::shared_ptr<ChoicePopinController> m_fieldsFailurePopin;
    std::shared_ptr<ChoicePopinController> m_analysisFailurePopin;
    Prompts m_prompts;
    ShowPopin m_showPopin;
    RecipientsAnalysis* m_analysis = nullptr;
    std::shared_ptr<ManagerAnalyseRecipientsPopinController> m_analysePopin;
    std::shared_ptr<CorrectExcludeRecipientsPopinController> m_correctionPopin;
    std::shared_ptr<CorrectionAutoContactsPopinController> m_correctionAutoPopin;
    std::shared_ptr<ChoicePopinController> m_resetPopin;
    std::shared_ptr<ChoicePopinController> m_usedFieldsPopin;
    bool m_correctionOffered = false;
    QLineEdit* m_addField = nullptr;
    QPushButton* m_addButton = nullptr;
    QLineEdit* m_searchField = nullptr;
    QLabel* m_emptyNotice = nullptr;
    LockScreenView* m_lock = nullptr;
    std::shared_ptr<ChoicePopinController> m_deletePopin;
    // A change of the recipients or their fields runs on a worker, the grids covered:
    // another one waits until it is done.
    bool m_moving = false;

    // Search state: one search runs at a time; text typed meanwhile waits for it.
    QTimer* m_searchTimer = nullptr;
    QString m_previousSearch;
    QString m_currentSearch;
    bool m_notFind = false;
    bool m_searchRunning = false;
    bool m_searchPending = false;
    quint64 m_searchGeneration = 0;
    int m_searchesRun = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> m_fieldIndexesToWrite;
    bool m_writingFieldIndexes = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
