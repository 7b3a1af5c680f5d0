#pragma once

#include "BlacklistsTableViewController.h"
#include "BlacklistsUnsubscriberAndComplaintViewController.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Screen.h"

#include <QPointer>

#include <memory>

struct AccountContext;
class BlacklistEntriesScreenModel;
class BlacklistsTableModel;

// The blacklists section of the main window: the table of the account's bounce list
// and blacklists, from which a blacklist opens on its unsubscribers and complaints.
// An entries screen that is left hands its rows back here, where they wait in memory
// for the blacklist's save; a blacklist opened again meanwhile shows them.
class BlacklistsViewController : public Screen,
                                 public BlacklistsTableViewControllerDelegate,
                                 public BlacklistsUnsubscriberAndComplaintViewControllerDelegate,
                                 public std::enable_shared_from_this<BlacklistsViewController>
{
    Q_OBJECT

public:
    BlacklistsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                             QObject* parent = nullptr);
    ~BlacklistsViewController() override;

    QString title() const override;
    QString backButtonCaption() const override;
    int breadcrumbSectionKey() const override { return Navigator::Blacklists; }
    void viewWillAppear() override;

    const std::shared_ptr<const AccountContext>& context() const { return m_context; }
    BlacklistsTableModel& model() const { return *m_model; }
    BlacklistsTableViewController* tableView() const { return m_table; }

    // Opens the row's entries (a blacklist's unsubscribers and complaints); the bounce
    // list's screen does not exist yet, so its row opens nothing.
    void goToBlackListViewController(int row) override;
    void saveBlacklist(const std::shared_ptr<BlacklistMetadata>& blacklist,
                       const std::shared_ptr<BlacklistEntriesScreenModel>& entries) override;
    // The entries handed back and not saved yet.
    QList<std::shared_ptr<BlacklistEntriesScreenModel>> blacklistsToSave() const { return m_blacklistsToSave; }

protected:
    QWidget* loadView() override;

private:
    std::shared_ptr<const AccountContext> m_context;
    std::unique_ptr<BlacklistsTableModel> m_model;
    QPointer<BlacklistsTableViewController> m_table;
    QList<std::shared_ptr<BlacklistEntriesScreenModel>> m_blacklistsToSave;
};
