#pragma once

#include "CampaignCells.h"
#include "ui/kit/HelpButtonView.h"
#include "ui/screen/Screen.h"
#include "ui/screen/popins/EditNamePopinController.h"
#include "ui/widgets/DatePickerButton.h"

#include <QPointer>

#include <memory>

struct AccountContext;
class CampaignsScreenModel;
class CampaignsTableModel;
class HelpView;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QTableView;
class QWidget;

// The campaigns screen: the account's campaigns or the history of their sends, searched
// and limited to a remembered period, with the actions on each row; an empty view when
// the account has no campaign and a not-found view when the filters keep no row. One
// per open account: the campaigns section of the breadcrumb's menu.
class CampViewController : public Screen,
                           public DatePickerButtonDelegate,
                           public EditNamePopinDelegate,
                           public HelpButtonViewDelegate
{
    Q_OBJECT

public:
    CampViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context, QObject* parent = nullptr);
    ~CampViewController() override;

    QString title() const override;
    int breadcrumbSectionKey() const override;
    void viewDidAppear() override;

    CampaignsScreenModel* model() const { return m_model; }

    // Shows the whole screen again: empty states, first dates, rows.
    void refreshTable();
    // Which table shows: the campaigns (true) or the history.
    void switchToCampaigns(bool campaigns);
    bool showsCampaigns() const;
    // The create button: the new-campaign choice, or an empty campaign at once.
    void newCamp();

    // The row actions, also reached from the cells.
    void askEdition(int row);
    void askStats(const QString& campaignID);
    void askRename(int row);
    void askDeletion(int row);
    void askDuplication(int row);
    void askSplit(int row);
    void askSendCancel(const QString& sendID, const QString& campaignID);
    // The support toolbox of a campaign (its name or subject clicked with Shift and
    // Control held).
    void showSupport(int row);

    // DatePickerButtonDelegate
    void selectedDates(const QVariantMap& dates) override;
    // EditNamePopinDelegate
    void choseYes(EditNamePopinController* popin) override;
    void choseNo(EditNamePopinController*) override {}
    // HelpButtonViewDelegate: the state column's help bubble.
    void actionHelpFormat(HelpButtonView* sender) override;
    HelpButtonView* stateHelpButton() const { return m_stateHelp; }
    HelpView* helpView() const;

protected:
    QWidget* loadView() override;

private:
    void buildTopBar(QWidget* view);
    QTableView* makeTable(QWidget* parent, CampaignsTableModel* model);
    void configureDatePicker();
    void applyEmptyStates();
    void rowsChanged();
    void campaignAction(int row, CampaignCells::Action action);
    void sendAction(int row, CampaignCells::Action action);
    void cellClicked(int row, int column);
    bool canDo(CampaignCells::Action action) const;
    void showFailure(const QString& failure);
    void layoutEmptyStates();
    void placeStateHelp();

    std::shared_ptr<const AccountContext> m_context;
    CampaignsScreenModel* m_model = nullptr;
    CampaignsTableModel* m_campaignsModel = nullptr;
    CampaignsTableModel* m_historyModel = nullptr;
    QPointer<QTableView> m_campScroll;
    QPointer<QTableView> m_histoScroll;
    QPointer<QWidget> m_container;
    QPointer<QAbstractButton> m_campaignsButt;
    QPointer<QAbstractButton> m_histoButt;
    QPointer<QLineEdit> m_searchField;
    QPointer<DatePickerButton> m_datePicker;
    QPointer<QAbstractButton> m_createButton;
    QPointer<QWidget> m_noCampaignView;
    QPointer<QWidget> m_notFoundView;
    QPointer<HelpButtonView> m_stateHelp;
    QPointer<HelpView> m_helpView;
};
