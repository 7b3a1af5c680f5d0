#pragma once

#include "RecipientsImporter.h"
#include "core/TaskNotification.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CampaignManager;
class QAction;
class ListMetadata;
class LockScreenView;
class Navigator;
class QLabel;
class QMenu;
class QPushButton;
class Notification;
class ChoicePopinController;
struct StoredLists;

// The sources of a campaign's recipients: the import menu (a CSV or text file, entry by
// hand, pasted text, a database table, an address book file) and the menu of the
// account's lists with their saved filters. A source is read on a worker with the
// campaign's import flag set, behind the lock overlay; when the campaign already holds
// recipients the user first chooses to complete them (through the column mapping) or
// replace them. A read that fails changes nothing and shows the error. GUI thread only.
class ImportRecipientsViewController : public QWidget
{
    Q_OBJECT

public:
    // Sources, as the import menu keys them.
    enum Source
    {
        File = 0,
        ManualEntry = 1,
        PastedText = 2,
        Database = 3,
        AddressBook = 4,
        List = 5
    };
    // The file chooser; tests put their own.
    using FileChooser = std::function<QString()>;
    static void setFileChooser(FileChooser chooser);
    // The chooser of an address book (a vCard file); tests put their own.
    static void setAddressBookChooser(FileChooser chooser);

    // One road of import: what it reads into a campaign holding no recipient (or in
    // place of its recipients), the source's columns for the mapping, and what it reads
    // through the user's mapping. Each runs on a worker.
    struct Road
    {
        std::function<recipientsimport::Outcome()> readNew;
        std::function<QMap<int, QString>()> columns;
        std::function<recipientsimport::Outcome(const recipientsimport::ColumnFields&)> readMapped;
        // On the main thread after a failed read, besides the error shown.
        std::function<void(const Error&)> failed;
        // The list road looks at the stored count alone.
        bool countOnly = false;
        // Reads the source through once before a replacement: false when it cannot be
        // imported; what an import would make of its lines, when the source says. None:
        // the replacement does not judge first.
        std::function<bool(Error* error, std::optional<addressrows::Counts>* judged)> judge;
    };

    ImportRecipientsViewController(std::shared_ptr<CampaignManager> campaign, Navigator* navigator,
                                   QWidget* parent = nullptr);
    ~ImportRecipientsViewController() override;

    // An import ended with recipients: the page shows the result view, and what became of
    // the source's lines when something was left out.
    using HandOver = std::function<void(const addressrows::Counts& counts)>;
    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }
    // The task area where a file's, a paste's or an address book's import shows its
    // progress and its end.
    void setTaskNotifications(TaskNotificationFactory notices) { m_notices = std::move(notices); }
    // The page's way back to the result view (shown once the campaign has recipients).
    void setBackHandler(std::function<void()> back) { m_back = std::move(back); }
    void setShowBackView(bool show);
    // Entry by hand: the page shows the result view ready for a typed address.
    void setManualEntryHandler(std::function<void()> handler);
    // The database road: the page hands it its lock and the road to run once a table
    // was chosen; none leaves its entry hidden.
    using DatabaseStarter = std::function<void(std::function<void(Road)> start, std::function<void()> cancelled)>;
    void setDatabaseStarter(DatabaseStarter starter);

    void lockView(bool locked);
    bool isLocked() const { return m_isLoadingView; }
    void didBeginLoadingView();
    void didProgressLoadingView(float fraction);
    void didEndLoadingView();
    // The notice of the stored recipients' load while the page shows it (null otherwise).
    std::shared_ptr<Notification> loadingTask() const { return m_loadingTask; }
    // Ends a load's notice: it says the load is over, then leaves the task area.
    static void endLoadingTask(const std::shared_ptr<Notification>& task);

    // The roads, as the menus start them.
    void importFile(const QString& path);
    void importPastedText(const QString& text);
    void importAddressBook(const QString& path);
    void selectListWithID(const QString& listID, const QString& filterID = QString());

    // The account's lists as the list menu shows them, in its order: read on a worker
    // when the page is made or shown and each time the menu opens.
    const QList<std::shared_ptr<ListMetadata>>& lists() const { return m_lists; }
    // Whether the menu holds a reading's answer (until the first one it says it reads).
    bool listsRead() const { return m_listsRead; }
    QMenu* importMenu() const { return m_importMenu; }
    QMenu* listMenu() const { return m_listMenu; }
    QLabel* errorLabel() const { return m_errorLabel; }
    // The last replace-or-complete question (yes: complete, no: replace).
    ChoicePopinController* choicePopin() const { return m_choicePopin.get(); }

    // The list menu's text for a list: its name and its contact count.
    static QString listTitle(const ListMetadata& list);
    // The same for a list being saved: marked, and shown in italics by the menu.
    // "Readers in Lyon (1,786 contacts)": a saved filter with its count, in the
    // interface's language.
    static QString filterTitle(const QString& name, qint64 count);
    static QString lockedListTitle(const ListMetadata& list);
    // Lists in the menu's order: by name, plain comparison (capitals first).
    static void sortLists(QList<std::shared_ptr<ListMetadata>>& lists);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildImportMenu();
    void buildListMenu();
    // Reads the account's lists on a worker; the menu, open or not, shows the answer.
    void readLists();
    void showStoredLists(const StoredLists& stored);
    // The menu made again for a new set of lists or filters.
    void rebuildListMenu(const StoredLists& stored);
    // The texts of a list's filter entries as its metadata now tells them.
    void updateFilterEntries(const QString& listID);
    void showSavedList(const std::shared_ptr<ListMetadata>& saved);
    // Marks the lists being saved: a list may be locked or freed while the page lives.
    void markLockedLists();
    // A list's save ended: the open menu shows the counts it wrote.
    void showSavedListCounts(const QString& listID);
    // Each filter's entry of the list with its count in `filters` (the metadata's
    // ListFilters entries), found by the filter's identifier.
    void showFilterCounts(const QString& listID, const QVariantList& filters);
    // The filters' counts of the menu's lists counted again on their stored rows off the
    // GUI thread (a count written by an older save may be wrong); the menu shows them
    // as they come.
    void settleFilterCounts();
    void chooseFile();
    void pasteText();
    // Reads the road into a campaign without recipients, or first asks whether it
    // completes (through the mapping) or replaces the recipients held.
    void startImport(Road road);
    void showMapping(const Road& road);
    // A replacement by a source whose lines would mostly be refused waits for the
    // person's word.
    void replaceOnceJudged(const Road& road);
    void askReplaceMostlyRefused(const Road& road, const addressrows::Counts& judged);
    void runImport(bool replace, std::function<recipientsimport::Outcome()> read,
                   std::function<void(const Error&)> failed = {});
    void chooseAddressBook();
    void showError(const QString& message);

    std::weak_ptr<CampaignManager> m_campaign;
    Navigator* m_navigator = nullptr;
    HandOver m_handOver;
    TaskNotificationFactory m_notices;
    std::function<void()> m_back;
    std::function<void()> m_manualEntry;
    DatabaseStarter m_databaseStarter;
    std::shared_ptr<ChoicePopinController> m_choicePopin;
    QList<std::shared_ptr<ListMetadata>> m_lists;
    QHash<QString, std::shared_ptr<ListMetadata>> m_listForListID;
    // Only the latest settling of the filters' counts is shown.
    quint64 m_settleRun = 0;
    // Only the latest reading of the lists is shown.
    quint64 m_listsRun = 0;
    bool m_listsRead = false;
    // The lists, filters and unreadable files the menu's entries stand for: an answer
    // that changes none of them updates the texts in place, leaving an open submenu
    // where the person is choosing.
    QStringList m_menuShape;
    // The reason the lists could not be read, while the error label shows it.
    QString m_listsFailure;
    // The list menu's entry of each list, by list identifier.
    QHash<QString, QAction*> m_listActions;
    QWidget* m_contentView = nullptr;
    LockScreenView* m_lockScreenView = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_listButton = nullptr;
    QPushButton* m_backButton = nullptr;
    QMenu* m_importMenu = nullptr;
    QMenu* m_listMenu = nullptr;
    QLabel* m_errorLabel = nullptr;
    std::shared_ptr<Notification> m_loadingTask;
    bool m_isLoadingView = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
