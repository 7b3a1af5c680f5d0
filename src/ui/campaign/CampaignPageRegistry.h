#pragma once

#include "CampaignWizardMenu.h"

#include <initializer_list>
#include <memory>

// The pages of the campaign screen, by menu page: each area that builds a page
// registers its factory here once at start-up, so that the screen needs no knowledge of
// the page classes. A page without a factory is shown as a plain placeholder. GUI
// thread only.
class CampaignPageRegistry
{
public:
    using Factory = CampaignWizardMenuItem::TargetFactoryBlock;

    // Replaces any factory of the page; an empty factory removes it.
    static void registerPage(WizardPage page, Factory factory);
    // A page class built with (store, campaign, container, isSendA), isSendA false for
    // the pages of message B only:
    //   CampaignPageRegistry::registerPage<MessageHeaderViewController>({WizardPage::HeaderA, WizardPage::HeaderB});
    template <typename Page> static void registerPage(std::initializer_list<WizardPage> pages)
    {
        for (const WizardPage page : pages) {
            const bool isSendA = !isMessageBPage(page);
            registerPage(page, [isSendA](const std::shared_ptr<StoreManager>& store,
                                         const std::shared_ptr<CampaignManager>& campaign, Screen* container) {
                return std::make_shared<Page>(store, campaign, container, isSendA);
            });
        }
    }
    // The factory of the item's page: the registered one, else one making the
    // placeholder page under the item's title. The item must outlive the factory.
    static Factory factory(const CampaignWizardMenuItem& item);
    static bool isRegistered(WizardPage page);
    static bool isMessageBPage(WizardPage page);
};
