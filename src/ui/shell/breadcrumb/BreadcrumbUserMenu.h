#pragma once

#include "ui/screen/Navigator.h"
#include "ui/widgets/PopUpButton.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class StoreManager;

// The account button at the right end of the breadcrumb: the account's name with a
// user icon and a small triangle; a click opens the user menu under it.
struct AccountContext;
class BreadcrumbUserMenuController;

class BreadcrumbUserMenuButton : public PopUpButton, private PopUpButtonDelegate
{
    Q_OBJECT

public:
    explicit BreadcrumbUserMenuButton(QWidget* parent = nullptr);
    // Fits the width to the title and icon, keeping the right edge in place.
    void fitToTitle();
    void setUserMenu(BreadcrumbUserMenuController* controller);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void willOpen(PopUpButton*) override;
    QPointer<BreadcrumbUserMenuController> m_userMenu;
};

// The user menu of the signed-in account: its name, the time of this sign-in, and the
// entries buy credits, settings, help, about, quit and sign out. Every entry closes the
// menu first. One per sign-in (Breadcrumb::syncData), dropped at sign-out.
class BreadcrumbUserMenuController : public PopUpButtonMenuContentController
{
    Q_OBJECT

public:
    // Entries that open screens of other areas go through the navigator, and are left out
    // while it has nothing to open them.
    BreadcrumbUserMenuController(std::shared_ptr<const AccountContext> context, Navigator* navigator,
                                 QObject* parent = nullptr);
    // The navigator's destination of an entry (its object name); none for the shell's own.
    static std::optional<Navigator::Destination> destinationOf(const QString& entry);
    ~BreadcrumbUserMenuController() override;

    // Fills the name again: it may have changed since the sign-in.
    void viewWillAppear();

    Q_INVOKABLE void buyCredits();
    Q_INVOKABLE void settings();
    Q_INVOKABLE void help();
    Q_INVOKABLE void about();
    Q_INVOKABLE void quit();
    Q_INVOKABLE void signOut();

    QLabel* username() const { return m_username; }
    QLabel* lastConnection() const { return m_lastConnection; }

private:
    void fillUsername();

    std::shared_ptr<const AccountContext> m_context;
    Navigator* m_navigator = nullptr;
    std::shared_ptr<StoreManager> m_storeManager;
    QLabel* m_username = nullptr;
    QLabel* m_lastConnection = nullptr;
};
