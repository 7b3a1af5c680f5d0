#include "CampaignRightViewController.h"

CampaignRightViewController::CampaignRightViewController(const std::shared_ptr<StoreManager>& store,
                                                         const std::shared_ptr<CampaignManager>& campaign,
                                                         Screen* campaignsViewController, bool isSendA)
    : m_isSendA(isSendA)
{
    loadWithStoreManager(store, campaign, campaignsViewController);
}

void CampaignRightViewController::loadWithStoreManager(const std::shared_ptr<StoreManager>& store,
                                                       const std::shared_ptr<CampaignManager>& campaign,
                                                       Screen* campaignsViewController)
{
    m_store = store;
    m_campaign = campaign;
    m_campaignsViewController = campaignsViewController;
}

void CampaignRightViewController::exitForItem(const CampaignWizardMenuItem* item, const Callback& accepted)
{
    (void)item;
    if (accepted)
        accepted();
}

void CampaignRightViewController::setIsValid(bool valid)
{
    if (valid == m_isValid)
        return;
    m_isValid = valid;
    if (m_delegate)
        m_delegate->didChangeValidation();
}

void CampaignRightViewController::disappearThen(Callback done)
{
    viewWillDisappear();
    if (done)
        done();
}
