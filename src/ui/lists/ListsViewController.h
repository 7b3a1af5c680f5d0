#pragma once

#include "ui/screen/Screen.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/EditNamePopinController.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>

struct AccountContext;
class ListMetadata;
class ListRepository;
class ListSaveQueue;
class ListsTableModel;
class OpenedListModel;

// The lists section: the account's lists in a table (name, creation, contacts, last
// modification, actions) with a search field, an add button and an empty-state text.
// It makes lists (a name asked, the list made off the main thread, then opened), opens
// them, turns one into a new campaign, and hands each list the user leaves to the
// account's save queue. One per session (ListsSessionScreens).
class ListsViewController : public Screen, public EditNamePopinDelegate, public ChoicePopinDelegate
{
    Q_OBJECT

public:
    // What a new list's screen is shown with: pushed above this screen by default.
    using OpenList = std::function<void(const std::shared_ptr<Screen>& listScreen)>;

    ListsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                        std::shared_ptr<ListSaveQueue> saveQueue, QObject* parent = nullptr);
    ~ListsViewController() override;

    QString title() const override;
    QString backButtonCaption() const override;
    int breadcrumbSectionKey() const override { return 0; }
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void refreshData() override;

    ListsTableModel* model() const { return m_model; }
    const std::shared_ptr<ListSaveQueue>& saveQueue() const { return m_saveQueue; }

    // The lists changed behind the screen: reloaded now when shown, else when next shown.
    void setNeedRefresh();
    bool needRefresh() const { return m_needRefresh; }
    // True while a list waits for its save or is being saved.
    bool isSavingList() const;

    // Asks for a new list's name; once made the list opens (through `open`).
    void askNewListName(OpenList open = {});
    // Makes the list in the background, then opens it.
    // `asking`, when given, is the name popin that waits: told of a failure, closed once made.
    void createListNamed(const QString& name, OpenList open = {}, std::weak_ptr<EditNamePopinController> asking = {});
    // Opens the list's database off the GUI thread, then hands the list's screen to
    // `ready` on it. Refused at once (`ready` gets none) while the list is being saved
    // (the user told) or while another list is opening.
    void openListScreen(const std::shared_ptr<ListMetadata>& list, OpenList ready);
    bool isOpeningList() const { return m_openingList; }
    // The screen of a list over its database, opened already; none (and the user told)
    // when the list is being saved.
    std::shared_ptr<Screen> listScreenFor(const std::shared_ptr<ListMetadata>& list,
                                          std::shared_ptr<ListRepository> repository);
    // Pushes the list's screen once its database is open.
    void goToListViewController(const std::shared_ptr<ListMetadata>& list);
    // Queues the list the user left for saving.
    void saveList(const std::shared_ptr<OpenedListModel>& list);
    // A new campaign with the list's contacts as recipients, then opened.
    void createCampaignFromListMetadata(const std::shared_ptr<ListMetadata>& list);

    // The row actions.
    void search(const QString& text);
    void askRename(int row);
    void askDelete(int row);
    void showRegistrationAddresses(int row);

    // The views, for the tests.
    QTableView* tableView() const { return m_table; }
    QLineEdit* searchField() const { return m_searchField; }
    QAbstractButton* addListButton() const { return m_addButton; }
    QLabel* noContactView() const { return m_noContactView; }
    std::shared_ptr<PopinContentController> lastPopin() const { return m_lastPopin.lock(); }

    // EditNamePopinDelegate and ChoicePopinDelegate.
    void choseYes(EditNamePopinController* popin) override;
    void choseNo(EditNamePopinController* popin) override;
    void choseYes(ChoicePopinController* popin) override;
    using ChoicePopinDelegate::choseNo;

signals:
    // A list made by this screen, once its screen is shown.
    void listOpened(const QString& listID);
    // A campaign made from a list, once it is asked to open (or failed: empty identifier).
    void campaignCreated(const QString& campaignID);

protected:
    QWidget* loadView() override;

private:
    void updateNoContactView();
    void installRowWidgets();
    void showPopin(const std::shared_ptr<PopinContentController>& popin);
    void tell(const QString& message);

    std::shared_ptr<const AccountContext> m_context;
    std::shared_ptr<ListSaveQueue> m_saveQueue;
    ListsTableModel* m_model = nullptr;
    QPointer<QTableView> m_table;
    QPointer<QLineEdit> m_searchField;
    QPointer<QAbstractButton> m_addButton;
    QPointer<QLabel> m_noContactView;
    std::weak_ptr<PopinContentController> m_lastPopin;
    OpenList m_openNewList;
    // A list's database is being opened: a second opening waits for none and is refused.
    bool m_openingList = false;
    bool m_readingRegistrationAddresses = false;
    bool m_couldRefresh = false;
    bool m_needRefresh = false;
};
