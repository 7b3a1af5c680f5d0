// tarvonel: the desktop application.
#include "core/Log.h"
#include "core/ZKLogManager.h"
#include "session/AccountSessionBuilder.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/header/MessageHeaderPageRegistration.h"
#include "ui/campaign/settings/SettingsPageRegistration.h"
#include "ui/home/CampaignChoiceViewController.h"
#include "ui/home/HomeViewController.h"
#include "ui/shell/ApplicationMenu.h"
#include "ui/shell/CrashHandler.h"
#include "ui/shell/QVAppDelegate.h"

#include <QApplication>
#include <QTimer>

#include <exception>

int main(int argc, char** argv)
{
    // Logging first: every later step may log.
    ZKLogManager::sharedInstance().initializeLoggers();
    CrashHandler::install();

    int status = 0;
    try {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Tarvonel"));
        QApplication::setOrganizationName(QStringLiteral("Tarvonel"));
        QApplication::setApplicationVersion(QStringLiteral(TARVONEL_VERSION));
        // Windows closed by the user ask the delegate whether to quit.
        QApplication::setQuitOnLastWindowClosed(false);

        // The layers above the account and the shell plug in here: the session's
        // managers and the home screen.
        AccountSessionBuilder::install();
        HomeViewController::registerAsHomeScreen();
        ApplicationMenu::setHandler(ApplicationMenu::NewCampaign, &CampaignChoiceViewController::newCampaign);
        // Campaigns open in the campaign screen; its pages register here.
        CampaignChoiceViewController::setCampaignOpener(&CampaignsViewController::openCampaign);
        registerMessageHeaderPage();
        registerSettingsPage();

        QVAppDelegate delegate;
        delegate.applicationWillFinishLaunching();
        QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
        status = QApplication::exec();
    } catch (const std::exception& error) {
        CrashHandler::logCrash(QString::fromUtf8(error.what()));
        // A crash is not a success for whoever started the application.
        status = 1;
    }
    QV_LOG_INFO("Executing finally block");
    ZKLogManager::sharedInstance().flush();
    return status;
}
