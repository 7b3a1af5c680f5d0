/*
 * Keeps one factory slot per wizard page and falls back to a placeholder page where a slot is
 * empty.
 */
#include "CampaignPageRegistry.h"

#include "CampaignPlaceholderPage.h"

#include <array>

namespace {

std::array<CampaignPageRegistry::Factory, WizardPageCount>& factories()
{
    // Built on first use, so a registration made during static initialisation finds the table
    // ready.
    static std::array<CampaignPageRegistry::Factory, WizardPageCount> registered;
    return registered;
}

} // namespace

void CampaignPageRegistry::registerPage(WizardPage page, Factory factory)
{
    factories()[static_cast<std::size_t>(page)] = std::move(factory);
}

bool CampaignPageRegistry::isRegistered(WizardPage page)
{
    return static_cast<bool>(factories()[static_cast<std::size_t>(page)]);
}

bool CampaignPageRegistry::isMessageBPage(WizardPage page)
{
    // Relies on the enumerators from HeaderB to LinksB being contiguous.
    return page >= WizardPage::HeaderB && page <= WizardPage::LinksB;
}

CampaignPageRegistry::Factory CampaignPageRegistry::factory(const CampaignWizardMenuItem& item)
{
    // An item without a page is treated as the settings page.
    const WizardPage page = item.page().value_or(WizardPage::Settings);
    if (const Factory& registered = factories()[static_cast<std::size_t>(page)])
        return registered;
    return [page, item = &item](const std::shared_ptr<StoreManager>& store,
                                const std::shared_ptr<CampaignManager>& campaign, Screen* container) {
        // The title key is read when the page is made, not when the factory is handed out.
        return std::make_shared<CampaignPlaceholderPage>(page, item->title(), store, campaign, container);
    };
}
