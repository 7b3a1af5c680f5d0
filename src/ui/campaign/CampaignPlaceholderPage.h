#pragma once

#include "CampaignRightViewController.h"
#include "CampaignWizardRules.h"

// Stands for a page of the campaign screen that is not available in this build: its
// title and a short notice on a plain background.
class CampaignPlaceholderPage : public CampaignRightViewController
{
    Q_OBJECT
public:
    // `titleKey`: the strings-table key of the page's menu title.
    CampaignPlaceholderPage(WizardPage page, QString titleKey, const std::shared_ptr<StoreManager>& store,
                            const std::shared_ptr<CampaignManager>& campaign, Screen* container);

    WizardPage page() const { return m_page; }
    // The view of a page not available: its title, the notice (the standard one unless
    // `notice` says why), then the extra widget (taken over) when there is one.
    static QWidget* placeholderView(const QString& title, QWidget* extra = nullptr, const QString& notice = {});
    QString sectionTitle() const override;

protected:
    QWidget* loadView() override;

private:
    WizardPage m_page;
    QString m_titleKey;
};
