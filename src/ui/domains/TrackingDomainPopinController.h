#pragma once

#include "TrackingDomainChoice.h"

#include "ui/screen/popins/PopinContentController.h"
#include "ui/widgets/ScrollButton.h"

#include <functional>
#include <memory>

struct AccountContext;
class Navigator;
class PointingHandCursorButton;
class QRadioButton;
class StyledLabel;

// The choice of a campaign's sending domains: the account's default domains or one
// of its dedicated domains, listed with their state; OK is enabled for the default
// domains and for a valid dedicated domain only. OK stores the choice and tells
// `chosen` 1 (stored) or -1 (not); cancel closes without a word. Main thread only.
class TrackingDomainPopinController : public PopinContentController, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    using Chosen = std::function<void(int result)>;

    TrackingDomainPopinController(Navigator& navigator, std::unique_ptr<TrackingDomainChoice> choice, Chosen chosen);
    ~TrackingDomainPopinController() override;

    // Shows the choice for the campaign over the main window.
    static std::shared_ptr<TrackingDomainPopinController> open(Navigator& navigator, const AccountContext& context,
                                                               const std::shared_ptr<CampaignManager>& campaign,
                                                               Chosen chosen);

    const TrackingDomainChoice& choice() const { return *m_choice; }
    QRadioButton* defaultRadio() const { return m_defaultRadio; }
    QRadioButton* dedicatedRadio() const { return m_dedicatedRadio; }
    ScrollButton* domainMenu() const { return m_domainMenu; }
    PointingHandCursorButton* okButton() const { return m_okButton; }
    PointingHandCursorButton* cancelButton() const { return m_cancelButton; }
    QWidget* noDomainView() const { return m_noDomainView; }
    QWidget* selectionView() const { return m_selectionView; }

    void changeMode(TrackingDomainChoice::Mode mode);
    // The menu's choice (also a test's).
    void selectDomain(const QString& key);
    void actionOK();
    void actionCancel();
    void actionGoToSettings();

    // ScrollButtonDelegate.
    void selectedItem(ScrollButton* button) override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void refreshPanel();
    void fillDomainMenu();

    Navigator& m_navigator;
    std::unique_ptr<TrackingDomainChoice> m_choice;
    Chosen m_chosen;
    QRadioButton* m_defaultRadio = nullptr;
    QRadioButton* m_dedicatedRadio = nullptr;
    StyledLabel* m_defaultInfo = nullptr;
    StyledLabel* m_dedicatedInfo = nullptr;
    QWidget* m_selectionView = nullptr;
    QWidget* m_noDomainView = nullptr;
    StyledLabel* m_selectionTitle = nullptr;
    StyledLabel* m_noDomainTitle = nullptr;
    ScrollButton* m_domainMenu = nullptr;
    PointingHandCursorButton* m_settingsButton = nullptr;
    PointingHandCursorButton* m_okButton = nullptr;
    PointingHandCursorButton* m_cancelButton = nullptr;
};
