/*
 * Fills the registry with the factories that build the panel's screens. The lambdas capture
 * nothing: the navigator and the account context arrive as arguments when a factory is called, so
 * registration needs no session and builds no screen. It has to run before a tab is chosen, since
 * the panel shows an empty container for a pair that is not registered at that moment. The tab and
 * page numbers are the only link between the two sides, so they must stay those the panel asks
 * for.
 */
#include "SettingsTabsRegistration.h"

#include "SettingsPanelModel.h"
#include "SettingsTabRegistry.h"
#include "account/AccountContactViewController.h"
#include "account/AccountInvoicesViewController.h"
#include "account/AccountMailViewController.h"
#include "account/AccountOfferViewController.h"
#include "account/AccountPaymentModeViewController.h"
#include "campaign/CampaignDefaultsTabViewController.h"
#include "campaign/CampaignExtensionsTabViewController.h"
#include "campaign/UnsubscriptionTabViewController.h"
#include "cloud/CloudViewController.h"
#include "general/GeneralInterfaceViewController.h"
#include "general/GeneralMigrationViewController.h"
#include "general/GeneralSettingsViewController.h"
#include "sharing/SharingViewController.h"

// A second run replaces each factory with an equivalent one; screens a panel has already made stay
// with that panel.
void registerSettingsTabs()
{
    using Context = std::shared_ptr<const AccountContext>;
    // General's pages count from 0. The panel files a made screen under tab * 100 + page + 1, so
    // with General as tab 0 this page has key 1 and the next ones 2 and 3.
    SettingsTabRegistry::registerScreen(SettingsPanelModel::General, 0,
                                        [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
                                            // The declared return type turns the pointer to the
                                            // concrete controller into the shared_ptr<Screen> that
                                            // Factory returns.
                                            return std::make_shared<GeneralSettingsViewController>(navigator, context);
                                        });
    SettingsTabRegistry::registerScreen(SettingsPanelModel::General, 1,
                                        [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
                                            return std::make_shared<GeneralInterfaceViewController>(navigator, context);
                                        });
    SettingsTabRegistry::registerScreen(SettingsPanelModel::General, 2,
                                        [](Navigator& navigator, const Context&) -> std::shared_ptr<Screen> {
                                            // The migration page is built from the navigator
                                            // alone; the unnamed context parameter is still needed
                                            // to match Factory's signature.
                                            return std::make_shared<GeneralMigrationViewController>(navigator);
                                        });
    // Account's pages count from 1, unlike those of the general and campaign tabs: contact is 1
    // and invoices 5, which gives the panel keys 102 to 106.
    SettingsTabRegistry::registerScreen(SettingsPanelModel::Account, 1,
                                        [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
                                            return std::make_shared<AccountContactViewController>(navigator, context);
                                        });
    SettingsTabRegistry::registerScreen(SettingsPanelModel::Account, 2,
                                        [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
                                            return std::make_shared<AccountMailViewController>(navigator, context);
                                        });
    SettingsTabRegistry::registerScreen(SettingsPanelModel::Account, 3,
                                        [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
                                            return std::make_shared<AccountOfferViewController>(navigator, context);
                                        });
    SettingsTabRegistry::registerScreen(
        SettingsPanelModel::Account, 4, [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
            return std::make_shared<AccountPaymentModeViewController>(navigator, context);
        });
    SettingsTabRegistry::registerScreen(SettingsPanelModel::Account, 5,
                                        [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
                                            return std::make_shared<AccountInvoicesViewController>(navigator, context);
                                        });
    // Campaign's pages count from 0 again: as tab 2 they take keys 201 to 203.
    SettingsTabRegistry::registerScreen(
        SettingsPanelModel::Campaign, 0, [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
            return std::make_shared<CampaignDefaultsTabViewController>(navigator, context);
        });
    SettingsTabRegistry::registerScreen(
        SettingsPanelModel::Campaign, 1, [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
            return std::make_shared<UnsubscriptionTabViewController>(navigator, context);
        });
    SettingsTabRegistry::registerScreen(
        SettingsPanelModel::Campaign, 2, [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
            return std::make_shared<CampaignExtensionsTabViewController>(navigator, context);
        });
    // A tab without pages is registered under page -1; as tab 4 its key is 400, just below the 401
    // that a page 0 would have.
    SettingsTabRegistry::registerScreen(SettingsPanelModel::Cloud, -1,
                                        [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
                                            return std::make_shared<CloudViewController>(navigator, context);
                                        });
    SettingsTabRegistry::registerScreen(SettingsPanelModel::Users, -1,
                                        [](Navigator& navigator, const Context& context) -> std::shared_ptr<Screen> {
                                            return std::make_shared<SharingViewController>(navigator, context);
                                        });
}
