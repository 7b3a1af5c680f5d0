#pragma once

#include "RecipientRowModel.h"

#include <QWidget>

#include <functional>
#include <memory>

class CampaignManager;
class ChoicePopinController;
class LockScreenView;
class QAction;
class RecipientsAddressCorrection;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;

// The result view of a campaign's recipients: the grid of the included recipients and
// the grid of the excluded ones, one shown at a time behind two switch buttons that
// carry their counts. The title bar holds the selection menu, the exclude and give-back
// actions, a field to add a recipient by hand, the way back to the sources, the reset
// and the search. The grids sort on a header click, keep the recipient fields' column
// order, and offer their actions on a context menu and the Delete key. Moves of more
// than 100 recipients run on a worker behind the lock cover. The grids show the
// campaign's own records; reload reads the collections again. GUI thread only.
class RecipientsResultView : public QWidget
{
    Q_OBJECT

public:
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
    // The reset of the recipients; its button stays hidden without one.
    void setResetHandler(std::function<void()> handler);

    void reload();
    void showExcluded(bool excluded);
    bool isShowingExcluded() const;
    // Moves the rows selected in the shown grid to the other one.
    void excludeSelection();
    void includeSelection();
    // Every row of the grid but the selected ones.
    void excludeExceptSelection();
    void includeExceptSelection();
    // Asks to confirm, then deletes the excluded rows selected.
    void deleteExcludedSelection();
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
    QPushButton* selectionButton() const { return m_selectionButton; }
    QMenu* selectionMenu() const { return m_selectionMenu; }
    QLabel* emptyNotice() const { return m_emptyNotice; }
    QLineEdit* searchField() const { return m_searchField; }
    QLineEdit* addField() const { return m_addField; }
    // What follows an address typed over another (the account's answers, the question).
    RecipientsAddressCorrection* addressCorrection() const { return m_correction; }
    // The last deletion question (yes: delete).
    ChoicePopinController* deletePopin() const { return m_deletePopin.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* makeGrid(RecipientRowModel* model, const QString& name);
    QMenu* makeContextMenu(QTableView* grid, bool excluded);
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
    void sortBy(QTableView* grid, int column);
    void startSearch();
    void finishSearch(quint64 generation, const QString& text, bool hereExcluded, int hereRow, int thereRow);
    void setSearchColour();
    void showFound(QTableView* grid, int row);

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
    QPushButton* m_includedButton = nullptr;
    QPushButton* m_excludedButton = nullptr;
    QPushButton* m_selectionButton = nullptr;
    QMenu* m_selectionMenu = nullptr;
    QPushButton* m_excludeButton = nullptr;
    QPushButton* m_includeButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QLineEdit* m_addField = nullptr;
    QPushButton* m_addButton = nullptr;
    QLineEdit* m_searchField = nullptr;
    QLabel* m_emptyNotice = nullptr;
    LockScreenView* m_lock = nullptr;
    std::shared_ptr<ChoicePopinController> m_deletePopin;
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
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
