#pragma once

#include "ui/shell/window/TarvonelViewController.h"

#include <QLabel>
#include <QPointer>

// The home screen: the bottom of the main window's stack, made once with the window
// and kept across sign-outs. It greets the open account.
class HomeViewController : public TarvonelViewController
{
    Q_OBJECT

public:
    explicit HomeViewController(QObject* parent = nullptr);

    // Makes this the home screen of the main window (TarvonelWindowController's
    // factory); the application does it once at launch.
    static void registerAsHomeScreen();

    QString title() const override;
    void viewDidAppear() override;
    // Shows the open account's data again; called each time the window is shown.
    void refreshData() override;

    // What the screen shows of the account.
    QString accountText() const;

protected:
    QWidget* loadView() override;

private:
    QPointer<QLabel> m_accountLabel;
};
