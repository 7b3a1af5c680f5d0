#pragma once

#include "BlacklistsTableViewController.h"
#include "BlacklistsUnsubscriberAndComplaintViewController.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Screen.h"
#include "ui/screen/popins/EditNamePopinController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

struct AccountContext;
struct BlacklistSaveOutcome;
class BlacklistEntriesScreenModel;
class BlacklistSaveQueue;
class BlacklistsTableModel;

// The blacklists section of the main window: the table of the account's bounce list
// and blacklists with a search over it and a button that creates a blacklist. A row
// opens the list's entries screen. An entries screen that is left hands its rows back
// here: the list is locked and the save thread writes them (progress in the task
// area); a save that fails keeps the edits, shown again when the list reopens.
class BlacklistsViewController : public Screen,
                                 public BlacklistsTableViewControllerDelegate,
                                 public BlacklistsUnsubscriberAndComplaintViewControllerDelegate,
                                 public EditNamePopinDelegate,
                                 public std::enable_shared_from_this<BlacklistsViewController>
{
    Q_OBJECT

public:
    // `saveQueue`: the session's save thread; a screen of its own without one.
    BlacklistsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                             std::shared_ptr<BlacklistSaveQueue> saveQueue = nullptr, QObject* parent = nullptr);
    ~BlacklistsViewController() override;

    QString title() const override;
    QString backButtonCaption() const override;
    int breadcrumbSectionKey() const override { return Navigator::Blacklists; }
    void viewWillAppear() override;
    void viewWillDisappear() override;

    const std::shared_ptr<const AccountContext>& context() const { return m_context; }
    BlacklistsTableModel& model() const { return *m_model; }
    BlacklistsTableViewController* tableView() const { return m_table; }
    QLineEdit* searchField() const { return m_searchField; }
    QPushButton* addListButton() const { return m_addListButton; }
    QLabel* folderFailureLabel() const { return m_folderFailure; }
    const std::shared_ptr<BlacklistSaveQueue>& saveQueue() const { return m_saveQueue; }

    // Opens the row's entries: a blacklist's unsubscribers and complaints, or the bounces.
    void goToBlackListViewController(int row) override;
    void saveBlacklist(const std::shared_ptr<BlacklistMetadata>& blacklist,
                       const std::shared_ptr<BlacklistEntriesScreenModel>& entries) override;
    // True while a left entries screen waits for its save or is being saved. Any thread.
    bool isSavingBlacklist() const;
    // Edits kept after a failed save, shown again when their list reopens.
    QList<std::shared_ptr<BlacklistEntriesScreenModel>> blacklistsToSave() const { return m_unsaved; }

    // Creating a blacklist: the name popin (the names the table shows are taken), then
    // the blacklist made, added to the table and opened. `opened` hears of the new
    // entries screen (the menu's road shows it above this screen).
    void actionAddListUnsubscribe(std::function<void(const std::shared_ptr<Screen>&)> opened = {});
    void choseYes(EditNamePopinController* popin) override;
    void choseNo(EditNamePopinController* popin) override;
    // Makes the blacklist and its row; null when it could not be written.
    std::shared_ptr<Screen> createBlacklist(const QString& name);

    // The search over the table (the rows whose name holds the text).
    void newResearch(const QString& text);
    // The events road wrote entries: the table reloads now when shown, else when next shown.
    void setNeedRefresh();
    bool needRefresh() const { return m_needRefresh; }

protected:
    QWidget* loadView() override;

private:
    void saved(const BlacklistSaveOutcome& outcome);
    std::shared_ptr<Screen> openRow(int row);

    std::shared_ptr<const AccountContext> m_context;
    std::unique_ptr<BlacklistsTableModel> m_model;
    std::shared_ptr<BlacklistSaveQueue> m_saveQueue;
    QPointer<BlacklistsTableViewController> m_table;
    QPointer<QLineEdit> m_searchField;
    QPointer<QPushButton> m_addListButton;
    QPointer<QLabel> m_folderFailure;
    bool m_couldRefresh = false;
    bool m_needRefresh = false;
    QString m_currentResearchString;
    std::function<void(const std::shared_ptr<Screen>&)> m_openCreated;
    // Handed back and not saved yet (by list), and kept after a failed save.
    QList<std::shared_ptr<BlacklistEntriesScreenModel>> m_handedBack;
    QList<std::shared_ptr<BlacklistEntriesScreenModel>> m_unsaved;
};
