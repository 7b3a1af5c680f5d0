#pragma once

#include "RecipientsImporter.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class CampaignManager;
class ListMetadata;
class LockScreenView;
class Navigator;
class QLabel;
class QMenu;
class QPushButton;
class Notification;

// The sources of a campaign's recipients: the import menu (a CSV or text file, pasted
// text; entry by hand, the address book and a database stay hidden until their roads
// exist) and the menu of the account's lists with their saved filters. A source is read
// on a worker with the campaign's import flag set, behind the lock overlay; when the
// campaign already holds recipients the user first chooses to complete or replace
// them. A read that fails changes nothing and shows the error. GUI thread only.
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

    ImportRecipientsViewController(std::shared_ptr<CampaignManager> campaign, Navigator* navigator,
                                   QWidget* parent = nullptr);
    ~ImportRecipientsViewController() override;

    // An import ended with recipients: the page shows the result view.
    void setHandOver(std::function<void()> handOver) { m_handOver = std::move(handOver); }
    // The page's way back to the result view (shown once the campaign has recipients).
    void setBackHandler(std::function<void()> back) { m_back = std::move(back); }
    void setShowBackView(bool show);

    void lockView(bool locked);
    bool isLocked() const { return m_isLoadingView; }
    void didBeginLoadingView();
    void didProgressLoadingView(float fraction);
    void didEndLoadingView();

    // The roads, as the menus start them.
    void importFile(const QString& path);
    void importPastedText(const QString& text);
    void selectListWithID(const QString& listID, const QString& filterID = QString());

    // The account's lists as the list menu shows them, in its order.
    const QList<std::shared_ptr<ListMetadata>>& lists() const { return m_lists; }
    QMenu* importMenu() const { return m_importMenu; }
    QMenu* listMenu() const { return m_listMenu; }
    QLabel* errorLabel() const { return m_errorLabel; }

    // The list menu's text for a list: its name and its contact count.
    static QString listTitle(const ListMetadata& list);
    // Lists in the menu's order: by name, plain comparison (capitals first).
    static void sortLists(QList<std::shared_ptr<ListMetadata>>& lists);

private:
    void buildImportMenu();
    void buildListMenu();
    void chooseFile();
    void pasteText();
    // Runs `read` on a worker, or first asks complete-or-replace when the campaign holds
    // recipients (`countOnly`: the list road looks at the count alone).
    void startImport(bool countOnly, std::function<recipientsimport::Outcome()> read);
    void runImport(bool replace, std::function<recipientsimport::Outcome()> read);
    void showError(const QString& message);

    std::weak_ptr<CampaignManager> m_campaign;
    Navigator* m_navigator = nullptr;
    std::function<void()> m_handOver;
    std::function<void()> m_back;
    QList<std::shared_ptr<ListMetadata>> m_lists;
    QHash<QString, std::shared_ptr<ListMetadata>> m_listForListID;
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
