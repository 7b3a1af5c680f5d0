#pragma once

#include <QTableWidget>

#include <functional>
#include <memory>

class BlacklistsTableModel;
class Navigator;
class PopinContentController;

// What the blacklists table asks of its screen.
class BlacklistsTableViewControllerDelegate
{
public:
    virtual ~BlacklistsTableViewControllerDelegate() = default;
    // Opens the row's entries screen (the row is not busy).
    virtual void goToBlackListViewController(int row) = 0;
};

// The master table of the blacklists screen: the bounce list and each blacklist with
// its name, its number of entries, its last change and its actions (open, rename,
// registration addresses, delete). A busy row shows a spinner, "-" for its count and
// date, and offers nothing. Rows cannot be selected; a header click sorts.
class BlacklistsTableViewController : public QTableWidget
{
    Q_OBJECT

public:
    BlacklistsTableViewController(BlacklistsTableModel* model, Navigator* navigator, QWidget* parent = nullptr);

    void setDelegateBlacklists(BlacklistsTableViewControllerDelegate* delegate) { m_delegate = delegate; }
    BlacklistsTableModel* model() const { return m_model; }

    // The row's actions, as its buttons call them.
    void showEditBlacklist(int row);
    void propertiesBlacklist(int row);
    void apiBlacklist(int row);
    void deleteBlacklist(int row);
    // Rebuilds the cells from the model's rows.
    void reloadRows();
    // An error popin with the text of that key.
    void tellError(const QString& key);
    // The same for a text whose "%1" takes the cause of a failed write (the folder, the
    // disk) and what to do.
    void tellStorageFailure(const QString& key);

private:
    QWidget* nameCell(int row);
    QWidget* countCell(int row);
    QWidget* dateCell(int row);
    QWidget* actionCell(int row);
    void showPopin(const std::shared_ptr<PopinContentController>& popin);

    BlacklistsTableModel* m_model;
    Navigator* m_navigator;
    BlacklistsTableViewControllerDelegate* m_delegate = nullptr;
    std::shared_ptr<class BlacklistRenameAnswer> m_renameAnswer;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};
