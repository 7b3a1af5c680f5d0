#pragma once

#include "ui/campaign/CampaignRightViewController.h"

#include <functional>
#include <memory>

namespace addressrows {
struct Counts;
}
class ChoicePopinController;
class ImportRecipientsViewController;
class QStackedWidget;
class RecipientsResultView;

// The recipients page of the campaign screen: the sources of recipients, or the grids
// of the campaign's recipients once it has some. The first time it is shown it loads
// the stored recipients with a progress task, behind the sources' lock. It keeps no
// recipient of its own: they live in the campaign, which stores them when saved.
class CampaignRecipientsViewController : public CampaignRightViewController
{
    Q_OBJECT

public:
    CampaignRecipientsViewController(const std::shared_ptr<StoreManager>& store,
                                     const std::shared_ptr<CampaignManager>& campaign, Screen* container,
                                     bool isSendA = true);

    QString sectionTitle() const override;
    bool letsTheCampaignBeSavedWhileShown() const override { return true; }
    QString title() const override { return sectionTitle(); }
    void viewWillAppear() override;
    void didNavigate() override;

    bool isShowingResult() const;
    ImportRecipientsViewController* sourceView() const { return m_source; }
    RecipientsResultView* resultView() const { return m_result; }

    // Shows the other view than the one `fromResult` names (the result view asks for
    // the sources, the sources hand over to the result view). The result view shows once
    // the stored fields are read off the GUI thread; `shown` runs then.
    void changeDestiView(bool fromResult, std::function<void()> shown = {});
    // Entry by hand: the result view, ready for a typed address, whatever the campaign holds.
    void manualEntry();
    // The percentage last reported while loading (tests).
    int lastReportedPercent() const { return m_lastPercent; }
    // What the last import left out, told over the grids before the analysis is offered
    // (null when it took every line whole).
    ChoicePopinController* importResultPopin() const { return m_importResultPopin.get(); }

protected:
    QWidget* loadView() override;

private:
    void loadRecipients();
    // The campaign's count follows its included recipients, and the menu its rules.
    void recipientsChanged();
    bool campaignHasRecipients() const;
    void readStoredFieldsThen(std::function<void()> then);
    static void takeOpeningFields(const std::shared_ptr<CampaignManager>& campaign);
    // After an import: what it left out, then the analysis.
    void offerAfterImport(const addressrows::Counts& counts);

    QStackedWidget* m_stack = nullptr;
    ImportRecipientsViewController* m_source = nullptr;
    RecipientsResultView* m_result = nullptr;
    std::shared_ptr<ChoicePopinController> m_importResultPopin;
    int m_lastPercent = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Registers the page with the campaign screen.
void registerRecipientsPage();
