#pragma once

#include "DomainsSettingsModel.h"

#include "ui/screen/Screen.h"
#include "ui/widgets/ScrollButton.h"

#include <QHash>

#include <functional>

#include <memory>

struct AccountContext;
class FailureMessageLabel;
class ChoicePopinController;
class ImageView;
class PointingHandCursorButton;
class QCheckBox;
class QPlainTextEdit;
class QStackedWidget;
class SpinnerView;
class StyledLabel;
class TarvonelTextfield;

// The domains tab of the settings panel: the account's sending domains with their state
// and expiry, the default domain of new campaigns, whether campaigns always ask, the
// removal of a domain the user set up, the purchase of a domain and the renewal of a
// bought one (paid with a domain credit, else through the purchase of domain credits or
// the web shop), and the set-up of a domain of the user's own by delegation or by hand,
// one step at a time below a back row. Main thread only.
class DomainsSettingsViewController : public Screen, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    DomainsSettingsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                  QDateTime now = QDateTime());
    ~DomainsSettingsViewController() override;

    QString title() const override;
    void viewDidAppear() override;
    // After each domain check: the states shown follow the account's domains.
    void refreshData() override;

    DomainsSettingsModel& model() { return m_model; }

    // A campaign's page opens the domain settings with `true` as argument: the screen
    // then offers the way back to that campaign. Shows or hides the way back to the campaign; `goBack` is what it does
    // (the panel closes).
    void showReturnCampaignButton(bool shown, std::function<void()> goBack = {});
    PointingHandCursorButton* returnCampaignButton() const { return m_returnCampaign; }

    // Home.
    ScrollButton* domainList() const { return m_domainList; }
    PointingHandCursorButton* defaultButton() const { return m_defaultButton; }
    PointingHandCursorButton* removeButton() const { return m_removeButton; }
    PointingHandCursorButton* renewButton() const { return m_renewButton; }
    PointingHandCursorButton* buyButton() const { return m_buyButton; }
    PointingHandCursorButton* ownDomainButton() const { return m_ownButton; }
    QCheckBox* alwaysAskBox() const { return m_alwaysAsk; }
    FailureMessageLabel* homeFailure() const { return m_homeFailure; }
    PointingHandCursorButton* backButton() const { return m_backButton; }
    // The open removal confirmation, if any.
    std::shared_ptr<ChoicePopinController> removeSheet() const { return m_removeSheet; }
    void actionRemoveDomain();
    void selectedItem(ScrollButton* button) override;

    // Buying and renewing.
    TarvonelTextfield* vendorNameField() const { return m_vendorName; }
    ScrollButton* topLevelDomainList() const { return m_topLevelDomains; }
    PointingHandCursorButton* availabilityButton() const { return m_availabilityButton; }
    StyledLabel* availabilityText() const { return m_availabilityText; }
    QWidget* orderPanel() const { return m_orderPanel; }
    StyledLabel* orderDescription() const { return m_orderDescription; }
    PointingHandCursorButton* orderButton() const { return m_orderButton; }
    StyledLabel* orderError() const { return m_orderError; }
    StyledLabel* renewalContent() const { return m_renewalContent; }
    PointingHandCursorButton* renewalButton() const { return m_renewalButton; }
    StyledLabel* renewalError() const { return m_renewalError; }
    StyledLabel* paidTitle() const { return m_paidTitle; }
    // The order and renewal buttons: the request with a domain credit; without, the
    // purchase of domain credits (a card on file) or the web shop's domain page.
    void actionOrder();
    void actionRenew();
    // The renewal of a bought domain, opened from its expiry notice.
    void renewDomain(const QString& uid);

    // Own domain.
    PointingHandCursorButton* delegationPickButton() const { return m_delegationPick; }
    PointingHandCursorButton* manualPickButton() const { return m_manualPick; }
    TarvonelTextfield* subdomainField() const { return m_subdomainField; }
    PointingHandCursorButton* subdomainCheckButton() const { return m_subdomainCheck; }
    QPlainTextEdit* delegationTxtText() const { return m_delegationTxt; }
    PointingHandCursorButton* delegationNextButton() const { return m_delegationNext; }
    PointingHandCursorButton* delegationSaveButton() const { return m_delegationSave; }
    StyledLabel* delegationErrorText() const { return m_delegationError; }
    TarvonelTextfield* manualDomainField() const { return m_manualField; }
    PointingHandCursorButton* manualCheckButton() const { return m_manualCheck; }
    PointingHandCursorButton* manualNextButton() const { return m_manualNext; }
    TarvonelTextfield* trackingField() const { return m_trackingField; }
    TarvonelTextfield* imageField() const { return m_imageField; }
    PointingHandCursorButton* manualSaveButton() const { return m_manualSave; }
    StyledLabel* manualErrorText() const { return m_manualError; }
    // The step shown now.
    QWidget* shownStep() const;

protected:
    QWidget* loadView() override;

private:
    QWidget* buildHome();
    QWidget* buildVendor();
    QWidget* buildRenewal();
    QWidget* buildPaid();
    QWidget* buildOwnDomainMode();
    QWidget* buildDelegationSubdomain();
    QWidget* buildDelegationNameServers();
    QWidget* buildDelegationSaved();
    QWidget* buildManualDomain();
    QWidget* buildManualHosts();
    QWidget* buildManualSaved();
    void show();
    void showHome();
    void showVendor();
    void showRenewal();
    void payElsewhere(const QList<QUrl>& pages);
    void showDelegation();
    void showManual();
    void fillDomainList();

    DomainsSettingsModel m_model;
    QStackedWidget* m_steps = nullptr;
    QHash<int, QWidget*> m_stepViews;
    PointingHandCursorButton* m_backButton = nullptr;
    StyledLabel* m_creditText = nullptr;

    ScrollButton* m_domainList = nullptr;
    PointingHandCursorButton* m_defaultButton = nullptr;
    PointingHandCursorButton* m_removeButton = nullptr;
    PointingHandCursorButton* m_renewButton = nullptr;
    PointingHandCursorButton* m_buyButton = nullptr;
    PointingHandCursorButton* m_ownButton = nullptr;
    PointingHandCursorButton* m_returnCampaign = nullptr;
    std::function<void()> m_goBackCampaign;
    QCheckBox* m_alwaysAsk = nullptr;
    FailureMessageLabel* m_homeFailure = nullptr;
    std::shared_ptr<ChoicePopinController> m_removeSheet;

    TarvonelTextfield* m_vendorName = nullptr;
    ScrollButton* m_topLevelDomains = nullptr;
    QStringList m_offeredTopLevelDomains;
    PointingHandCursorButton* m_availabilityButton = nullptr;
    SpinnerView* m_availabilitySpinner = nullptr;
    StyledLabel* m_availabilityText = nullptr;
    QWidget* m_orderPanel = nullptr;
    StyledLabel* m_orderDescription = nullptr;
    PointingHandCursorButton* m_orderButton = nullptr;
    SpinnerView* m_orderSpinner = nullptr;
    StyledLabel* m_orderError = nullptr;
    StyledLabel* m_renewalHeading = nullptr;
    StyledLabel* m_renewalContent = nullptr;
    PointingHandCursorButton* m_renewalButton = nullptr;
    SpinnerView* m_renewalSpinner = nullptr;
    StyledLabel* m_renewalError = nullptr;
    StyledLabel* m_paidTitle = nullptr;

    PointingHandCursorButton* m_delegationPick = nullptr;
    PointingHandCursorButton* m_manualPick = nullptr;

    TarvonelTextfield* m_subdomainField = nullptr;
    PointingHandCursorButton* m_subdomainCheck = nullptr;
    ImageView* m_subdomainMark = nullptr;
    StyledLabel* m_subdomainRefused = nullptr;
    QPlainTextEdit* m_delegationTxt = nullptr;
    PointingHandCursorButton* m_delegationNext = nullptr;
    QPlainTextEdit* m_nameServers = nullptr;
    PointingHandCursorButton* m_delegationSave = nullptr;
    SpinnerView* m_delegationSpinner = nullptr;
    StyledLabel* m_delegationError = nullptr;
    StyledLabel* m_delegationWaiting = nullptr;

    TarvonelTextfield* m_manualField = nullptr;
    PointingHandCursorButton* m_manualCheck = nullptr;
    ImageView* m_manualMark = nullptr;
    QPlainTextEdit* m_manualTxt = nullptr;
    PointingHandCursorButton* m_manualNext = nullptr;
    StyledLabel* m_manualSender = nullptr;
    StyledLabel* m_trackingSuffix = nullptr;
    StyledLabel* m_imageSuffix = nullptr;
    TarvonelTextfield* m_trackingField = nullptr;
    TarvonelTextfield* m_imageField = nullptr;
    PointingHandCursorButton* m_manualSave = nullptr;
    SpinnerView* m_manualSpinner = nullptr;
    StyledLabel* m_manualError = nullptr;
    PointingHandCursorButton* m_badConfigurationHelp = nullptr;
    StyledLabel* m_manualSavedTitle = nullptr;
};
