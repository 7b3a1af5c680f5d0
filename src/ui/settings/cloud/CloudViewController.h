#pragma once

#include "ui/screen/Screen.h"
#include "ui/settings/SettingsPanelPage.h"

#include <memory>

struct AccountContext;
struct Account;
class ActivatedButton;
class PointingHandCursorButton;
class QWidget;
class StyledLabel;

// The settings' cloud tab: the account's cloud synchronisation (a switch that only
// relabels itself) and the paid cloud offer. Without the offer, its presentation and a
// button to the offer's window; with it (subscription kind 1), the number of users and
// the end of the subscription, with links to renew it, to add users and to manage them
// (the panel's users tab). The account is read once, when the tab is made. Main thread
// only.
class CloudViewController : public Screen, public SettingsPanelPage
{
    Q_OBJECT

public:
    CloudViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~CloudViewController() override;

    QString title() const override;

    static bool isNimbaraSubscription(const Account& account);
    // "<n> users" and "Valid until <date>"; an absent date gives the bare title.
    static QString usersText(const Account& account);
    static QString validityText(const Account& account);

    PointingHandCursorButton* nimbaraButton() const { return m_nimbaraButton; }
    QWidget* subscriptionView() const { return m_subscriptionView; }
    StyledLabel* subscriptionText() const { return m_subscriptionText; }
    StyledLabel* subscriptionDate() const { return m_subscriptionDate; }
    PointingHandCursorButton* renewLink() const { return m_renew; }
    PointingHandCursorButton* newUsersLink() const { return m_newUsers; }
    PointingHandCursorButton* manageUsersLink() const { return m_manageUsers; }
    ActivatedButton* cloudSwitch() const { return m_switch; }
    StyledLabel* cloudSwitchLabel() const { return m_switchLabel; }

    void buttonOnClick(QObject* sender);
    void switchChanged();

protected:
    QWidget* loadView() override;

private:
    std::shared_ptr<const AccountContext> m_context;
    PointingHandCursorButton* m_nimbaraButton = nullptr;
    QWidget* m_subscriptionView = nullptr;
    StyledLabel* m_subscriptionText = nullptr;
    StyledLabel* m_subscriptionDate = nullptr;
    PointingHandCursorButton* m_renew = nullptr;
    PointingHandCursorButton* m_newUsers = nullptr;
    PointingHandCursorButton* m_manageUsers = nullptr;
    ActivatedButton* m_switch = nullptr;
    StyledLabel* m_switchLabel = nullptr;
};
