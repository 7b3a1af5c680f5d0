#pragma once

#include "ui/lists/ListsFilterViewController.h"
#include "ui/screen/Screen.h"
#include "ui/widgets/CalendarDatePicker.h"

#include "ui/kit/LockScreenView.h"
#include "ui/widgets/WindowClickCatcher.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>

struct AccountContext;
class ListMetadata;
class ListRepository;
class ListsListViewController;
class OpenedListModel;
class ChoicePopinController;

// The screen of one opened list: its targeting panel in a filter bar at the top (35
// points closed, the panel's own height open) and, below, the list's contacts in their
// include and exclude grids, narrowed by the panel's criteria. The contacts are read in the background under a
// lock screen. Leaving the list (not minimising the window) hands it to the save
// queue, once per departure; the date criteria of the panel open their calendar here.
class ListsListControllerViewController : public Screen,
                                          public ListsFilterViewControllerDelegate,
                                          public CalendarDatePickerViewControllerDelegate
{
    Q_OBJECT

public:
    static constexpr int ClosedFilterHeight = 35;
    using SaveList = std::function<void(const std::shared_ptr<OpenedListModel>& list)>;

    ListsListControllerViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                      std::shared_ptr<ListMetadata> list, std::shared_ptr<ListRepository> repository,
                                      SaveList saveList, QObject* parent = nullptr);
    ~ListsListControllerViewController() override;

    QString title() const override;
    QString backButtonCaption() const override;
    void viewWillDisappear() override;
    void finish(Callback done, std::function<void(const QString& message)> failed) override;
    void didResize() override;
    // Contacts set aside (the exclude grid's, which the save leaves out of the list) are
    // never dropped without a question: keep them, leave them out, or stay to review them.
    void viewCouldDisappear(Callback success, Callback fail) override;

    const std::shared_ptr<OpenedListModel>& model() const { return m_model; }
    const std::shared_ptr<ListMetadata>& listMetadata() const { return m_list; }
    bool isLock() const;
    bool isLockScreen() const { return m_isLockScreen; }
    void setLockScreen(bool lock);
    bool isLeft() const { return m_close; }
    // Shown when the list's contacts could not be read.
    ChoicePopinController* unreadPopin() const { return m_unreadPopin.get(); }

    // The views, for the tests.
    ListsFilterViewController* filterViewController() const { return m_filter; }
    QWidget* filterView() const { return m_filterView; }
    ListsListViewController* contactsView() const;
    CalendarDatePickerViewController* calendar() const { return m_calendar; }

    // ListsFilterViewControllerDelegate.
    void openingFilterMenu(bool opening) override;
    void updateCriterion() override;
    void refreshDataWithCriterions(const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria) override;
    QString listID() override;
    QList<std::shared_ptr<ListContactFieldEntity>> contactFields() override;
    void closeCalendar() override;
    void openCalendarAtButton(QPushButton* button, ListsFilterCriterionContactsViewController* row) override;
    QStringList boolValuesForContactFieldID(const QString& fieldID) override;

    // CalendarDatePickerViewControllerDelegate: the day goes to the criterion's row.
    void selectedDate(const QDateTime& date) override;

signals:
    void contactsShown();

protected:
    QWidget* loadView() override;

private:
    void leave();
    void fillContacts();
    void tellUnreadList();
    void wireCorrections();
    // A remembered correction the account's table refused: the person is told.
    void tellCorrectionNotSaved(const QString& email, const QString& correction, const QString& file);
    void layoutFilterBar(int height);

    std::shared_ptr<const AccountContext> m_context;
    std::shared_ptr<ListMetadata> m_list;
    std::shared_ptr<ListRepository> m_repository;
    SaveList m_saveList;
    std::shared_ptr<OpenedListModel> m_model;
    QList<std::shared_ptr<ListContactFieldEntity>> m_fields;
    QList<std::shared_ptr<ListFilterCriterionEntity>> m_criteria;
    QPointer<QWidget> m_filterView;
    QPointer<ListsFilterViewController> m_filter;
    QPointer<ListsListViewController> m_contacts;
    bool m_contactsFilled = false;
    QPointer<LockScreenView> m_lockScreenView;
    QPointer<CalendarDatePickerViewController> m_calendar;
    QPointer<WindowClickCatcher> m_closeCalendarButton;
    QPointer<ListsFilterCriterionContactsViewController> m_calendarRow;
    bool m_close = false;
    // The contacts set aside go back in the list when it is left (the person's answer,
    // or a quit that asks nothing).
    bool m_keepSetAside = false;
    // Leaving was asked while contacts moved between the grids: its question waits for them.
    bool m_leavingAfterMove = false;
    // Outlives the screen: an import that ends after the list was left tells its model.
    std::shared_ptr<bool> m_left = std::make_shared<bool>(false);
    bool m_isLockScreen = false;
    std::shared_ptr<ChoicePopinController> m_correctionPopin;
    bool m_filterOpen = false;
    std::shared_ptr<ChoicePopinController> m_unreadPopin;
};
