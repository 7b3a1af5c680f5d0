#pragma once

#include "ui/screen/Screen.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

struct AccountContext;

// The home screen: the bottom of the main window's stack, made for each account that
// opens. It greets the account and offers what can be started from here.
class HomeViewController : public Screen
{
    Q_OBJECT

public:
    HomeViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context, QObject* parent = nullptr);

    QString title() const override;
    void viewDidAppear() override;
    // Shows the open account's data again; called each time the window is shown.
    void refreshData() override;

    // What the screen shows of the account.
    QString accountText() const;
    QPushButton* newCampaignButton() const { return m_newCampaign; }

protected:
    QWidget* loadView() override;

private:
    std::shared_ptr<const AccountContext> m_context;
    QPointer<QLabel> m_accountLabel;
    QPointer<QPushButton> m_newCampaign;
};
