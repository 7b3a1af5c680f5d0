#pragma once

#include "BlacklistsUnsubscriberAndComplaintTableViewController.h"
#include "ui/kit/LockScreenView.h"
#include "ui/kit/SpinnerView.h"
#include "ui/screen/Screen.h"
#include "ui/widgets/ScrollButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <functional>
#include <memory>

struct AccountContext;
class BlacklistEntriesImport;
class BlacklistEntriesScreenModel;
class BlacklistEntry;
class BlacklistMetadata;

// Whom the entries screen hands itself back to when it is left: the blacklists screen,
// which keeps the edited rows for the blacklist's save.
class BlacklistsUnsubscriberAndComplaintViewControllerDelegate
{
public:
    virtual ~BlacklistsUnsubscriberAndComplaintViewControllerDelegate() = default;
    virtual void saveBlacklist(const std::shared_ptr<BlacklistMetadata>& blacklist,
                               const std::shared_ptr<BlacklistEntriesScreenModel>& entries) = 0;
};

// The entries of one blacklist: its unsubscribers and its complaints, one grid shown at
// a time behind two switch buttons that carry the counts, a toolbar (add, selection,
// reset), a search across both grids with previous and next, and a no-entry view over
// an empty grid. Rows change in memory only; leaving the screen hands them back.
class BlacklistsUnsubscriberAndComplaintViewController
    : public Screen,
      public ScrollButtonDelegate,
      public BlacklistsUnsubscriberAndComplaintTableViewControllerDelegate
{
    Q_OBJECT

public:
    enum ImportKey
    {
        ImportFile = 0,
        ImportCopyPaste = 1,
        ImportDataBase = 2
    };
    enum SelectionKey
    {
        SelectVisible = 0,
        UnselectAll = 1,
        ReverseSelection = 2,
        DeleteSelection = 3
    };
    enum ExportKey
    {
        ExportSelection = 0,
        ExportAll = 1
    };

    BlacklistsUnsubscriberAndComplaintViewController(Navigator& navigator,
                                                     std::shared_ptr<const AccountContext> context,
                                                     std::shared_ptr<BlacklistEntriesScreenModel> model,
                                                     QObject* parent = nullptr);
    ~BlacklistsUnsubscriberAndComplaintViewController() override;

    void setDelegate(std::weak_ptr<BlacklistsUnsubscriberAndComplaintViewControllerDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }
    const std::shared_ptr<BlacklistEntriesScreenModel>& model() const { return m_model; }
    std::shared_ptr<BlacklistMetadata> blacklistMetadata() const;

    QString title() const override;
    QString backButtonCaption() const override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    // A sign-out or quit hands the edits to the save as leaving does; the sign-out then
    // waits for the save.
    void finish(Callback done, std::function<void(const QString& message)> failed) override;

    BlacklistsUnsubscriberAndComplaintTableViewController* unsubscriberTableView() const { return m_unsubscriberGrid; }
    BlacklistsUnsubscriberAndComplaintTableViewController* complaintTableView() const { return m_complaintGrid; }
    BlacklistsUnsubscriberAndComplaintTableViewController* currentTableView() const;
    QPushButton* showUnsubscribersButton() const { return m_showUnsubscribersButton; }
    QPushButton* showComplaintsButton() const { return m_showComplaintsButton; }
    // The bounce list's title, with its count.
    QLabel* titleTableView() const { return m_titleTableView; }
    QPushButton* addContactButton() const { return m_addContactButton; }
    ScrollButton* selectionScrollButton() const { return m_selectionScrollButton; }
    QLineEdit* searchField() const { return m_searchField; }
    QWidget* noUnsubscriberView() const { return m_noUnsubscriberView; }
    QWidget* noComplaintView() const { return m_noComplaintView; }
    bool isLockScreenShown() const;

    // The toolbar and the switch buttons.
    void updateSwitchTableViewButton() override;
    void updateSelection() override;
    void confirmDeletion(BlacklistsUnsubscriberAndComplaintTableViewController* grid, const QList<int>& rows,
                         bool allButSelection) override;
    void updateToolbar();
    // nullptr: the search's switch, without a log line.
    void actionChangeTableView(QObject* sender);
    void actionAddRecipient();
    void actionCleanTable();
    void actionNextResearch();
    void actionPreviousResearch();
    void actionGoBack();

    // The menus by key; an unknown key is logged.
    void importMenuChosen(int key);
    // The import roads: a file chosen in a dialog, pasted text, a database table. Each
    // reads its addresses and merges them into the grid shown (asking replace or
    // complete when it has rows).
    void importFile();
    void importFileAtPath(const QString& path);
    void copyPasteRecipients();
    void importFromDatabase();
    void addImportedEmails(const QStringList& emails);
    BlacklistEntriesImport* entriesImport() const { return m_import; }
    // The export of rows of the grid shown: a file chosen in a dialog, written on a
    // worker; a written file is opened.
    void exportRecipients(const QList<std::shared_ptr<BlacklistEntry>>& rows);
    void exportRecipientsToPath(const QList<std::shared_ptr<BlacklistEntry>>& rows, const QString& path);
    void setFileOpener(std::function<void(const QString&)> opener) { m_fileOpener = std::move(opener); }
    void selectionMenuChosen(int key);
    void exportMenuChosen(int key);
    void selectedItem(ScrollButton* button) override;

signals:
    // An export ended; `ok` when the file was written whole.
    void exportEnded(bool ok, const QString& path);

protected:
    QWidget* loadView() override;

private:
    // The text of a key, the bounce list's own where it has one.
    QString entriesText(const QString& key) const;
    void setBusy(bool busy);
    // The edits handed to the blacklists screen for the save.
    void handBack();
    void firstAppearance();
    void gridsLoaded();
    void placeNoEntryViews();
    void showSpinnerResearch(bool show);
    void researchFinished();
    QWidget* makeNoEntryView(QWidget* over, bool unsubscribers);
    // In place of the grids and their empty texts when the entries could not be read.
    void showUnreadEntries();

    std::shared_ptr<const AccountContext> m_context;
    std::shared_ptr<BlacklistEntriesScreenModel> m_model;
    std::weak_ptr<BlacklistsUnsubscriberAndComplaintViewControllerDelegate> m_delegate;
    bool m_handedBack = false;
    bool m_isFirstViewWillAppear = true;

    QPointer<BlacklistsUnsubscriberAndComplaintTableViewController> m_unsubscriberGrid;
    QPointer<BlacklistsUnsubscriberAndComplaintTableViewController> m_complaintGrid;
    QPointer<QStackedWidget> m_grids;
    QPointer<QLabel> m_titleTableView;
    QPointer<QPushButton> m_showUnsubscribersButton;
    QPointer<QPushButton> m_showComplaintsButton;
    QPointer<QPushButton> m_addContactButton;
    QPointer<QPushButton> m_cleanButton;
    QPointer<QPushButton> m_backButton;
    QPointer<ScrollButton> m_importScrollButton;
    QPointer<ScrollButton> m_selectionScrollButton;
    QPointer<ScrollButton> m_exportScrollButton;
    QPointer<QLineEdit> m_searchField;
    QPointer<SpinnerView> m_spinnerResearch;
    QPointer<QPushButton> m_previousButton;
    QPointer<QPushButton> m_nextButton;
    QPointer<QWidget> m_noUnsubscriberView;
    QPointer<QWidget> m_noComplaintView;
    QPointer<QLabel> m_unreadView;
    QPointer<LockScreenView> m_lockScreen;
    BlacklistEntriesImport* m_import = nullptr;
    std::function<void(const QString&)> m_fileOpener;
};
