#include "ApplicationMenu.h"

#include "QVAppDelegate.h"
#include "popins/AboutPopinController.h"
#include "window/TarvonelViewController.h"
#include "window/TarvonelWindowController.h"

#include "account/Session.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include <array>

namespace {

std::array<ApplicationMenu::Handler, ApplicationMenu::CommandCount>& handlers()
{
    static std::array<ApplicationMenu::Handler, ApplicationMenu::CommandCount> theHandlers;
    return theHandlers;
}

bool isOneOf(const TarvonelViewController* screen, std::initializer_list<const char*> classNames)
{
    if (!screen)
        return false;
    for (const char* name : classNames) {
        if (screen->inherits(name))
            return true;
    }
    return false;
}

TarvonelWindowController* window()
{
    return TarvonelWindowController::sharedWindowController();
}

struct Item
{
    const char* titleKey;
    QKeySequence shortcut;
};

Item itemOf(ApplicationMenu::Command command)
{
    using C = ApplicationMenu;
    switch (command) {
    case C::NewCampaign: return {"Menu_NewCampaign", QKeySequence::New};
    case C::NewList: return {"Menu_NewList", {}};
    case C::NewBlacklist: return {"Menu_NewBlacklist", {}};
    case C::NewTemplate: return {"Menu_NewTemplate", {}};
    case C::CloseItem: return {"Menu_Close", QKeySequence::Close};
    case C::SaveItem: return {"Menu_Save", QKeySequence::Save};
    case C::OpenSettings: return {"Menu_Settings", QKeySequence::Preferences};
    case C::OpenAbout: return {"Menu_About", {}};
    case C::GoToFAQ: return {"Menu_Help", QKeySequence::HelpContents};
    case C::GoToGuide: return {"Menu_Guide", {}};
    case C::GoToSupport: return {"Menu_Support", {}};
    case C::SendLogViaMail: return {"Menu_SendLog", {}};
    case C::SignOut: return {"Menu_SignOut", {}};
    case C::Quit: return {"Menu_Quit", QKeySequence::Quit};
    case C::CommandCount: break;
    }
    return {"", {}};
}

} // namespace

void ApplicationMenu::setHandler(Command command, Handler handler)
{
    if (command >= 0 && command < CommandCount)
        handlers()[command] = std::move(handler);
}

ApplicationMenu::ApplicationMenu(QObject* parent) : QObject(parent)
{
}

bool ApplicationMenu::isEnabled(Command command, bool sessionValid, const TarvonelViewController* current)
{
    if (command == Quit)
        return true;
    if (!sessionValid)
        return false;
    switch (command) {
    case NewCampaign: return isOneOf(current, {"HomeViewController", "CampViewController"});
    case NewList: return isOneOf(current, {"HomeViewController", "ListsViewController"});
    case NewTemplate: return isOneOf(current, {"HomeViewController", "TemplatesViewController"});
    case NewBlacklist: return isOneOf(current, {"HomeViewController", "BlacklistsViewController"});
    case CloseItem:
        return isOneOf(current, {"CampaignsViewController", "ListsListViewController", "BlocksmithViewController",
                                 "BlacklistsBouncesViewController",
                                 "BlacklistsUnsubscriberAndComplaintViewController"});
    case SaveItem: return isOneOf(current, {"CampaignsViewController"});
    default: return true;
    }
}

bool ApplicationMenu::isEnabled(Command command)
{
    const TarvonelWindowController* shared = window();
    return isEnabled(command, Session::isValid(), shared ? shared->currentViewController().get() : nullptr);
}

QString ApplicationMenu::helpAddress(Command command)
{
    switch (command) {
    case GoToFAQ: return Strings::text(QStringLiteral("UcHeader_HelpURI"));
    case GoToGuide: return Strings::text(QStringLiteral("UcCampSettings_InfoSplitAB_MoreLink"));
    case GoToSupport: return Strings::text(QStringLiteral("UcInAppPurchaseConfirmation_ErrorPaymentDomainDetailLink"));
    default: return {};
    }
}

void ApplicationMenu::trigger(Command command)
{
    if (command < 0 || command >= CommandCount)
        return;
    if (command == NewCampaign)
        QV_LOG_DEBUG("QVAppDelegate : Campaign creation/edition asked");
    if (handlers()[command]) {
        handlers()[command]();
        return;
    }
    QVAppDelegate* delegate = QVAppDelegate::sharedDelegate();
    switch (command) {
    case CloseItem:
        if (window())
            window()->popLastViewWithBreadcrumb(true);
        break;
    case SaveItem:
        if (window())
            window()->saveOpenedCampaign();
        break;
    case OpenSettings:
        if (window())
            window()->showGeneralSettingsPanel();
        break;
    case OpenAbout: AboutPopinController::display(); break;
    case GoToFAQ:
    case GoToGuide:
    case GoToSupport: {
        const QString address = helpAddress(command);
        if (!QDesktopServices::openUrl(QUrl(address)))
            QV_LOG_DEBUG("Failed to open url: %1", address);
        break;
    }
    case SendLogViaMail:
        if (delegate)
            delegate->sendLogViaMail();
        break;
    case SignOut:
        if (delegate)
            delegate->signOut();
        break;
    case Quit:
        if (delegate)
            delegate->quit();
        break;
    default: break;
    }
}

void ApplicationMenu::fill(QMenuBar* bar)
{
    addMenu(bar, QStringLiteral("Menu_Application"), {OpenAbout, OpenSettings, SignOut, Quit});
    addMenu(bar, QStringLiteral("Menu_File"), {NewCampaign, NewList, NewBlacklist, NewTemplate, CloseItem, SaveItem});
    addMenu(bar, QStringLiteral("Menu_HelpMenu"), {GoToFAQ, GoToGuide, GoToSupport, SendLogViaMail});
}

QMenu* ApplicationMenu::addMenu(QMenuBar* bar, const QString& titleKey, std::initializer_list<Command> commands)
{
    QMenu* menu = bar->addMenu(Strings::text(titleKey));
    for (const Command command : commands) {
        const Item item = itemOf(command);
        QAction* action = menu->addAction(Strings::text(QString::fromLatin1(item.titleKey)));
        action->setShortcut(item.shortcut);
        connect(action, &QAction::triggered, this, [command] { trigger(command); });
        m_actions[command] = action;
    }
    connect(menu, &QMenu::aboutToShow, this, [this, commands = QList<Command>(commands)] {
        for (const Command command : commands)
            m_actions[command]->setEnabled(isEnabled(command));
    });
    return menu;
}

void ApplicationMenu::installShortcuts(QWidget* window)
{
    for (int i = 0; i < CommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        const Item item = itemOf(command);
        if (item.shortcut.isEmpty())
            continue;
        auto* action = new QAction(window);
        action->setShortcut(item.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [command] {
            if (isEnabled(command))
                trigger(command);
        });
        window->addAction(action);
    }
}
