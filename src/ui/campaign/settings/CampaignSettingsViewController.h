#pragma once

#include "CampaignSettingsRules.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/HelpButtonView.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/widgets/QVTokenFieldView.h"
#include "ui/widgets/TokenScrollButton.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class CampaignMetadata;
class Domain;
class QLabel;
class QScrollArea;

// The first page of a campaign in edition: its name and message format, the blacklists
// that filter its recipients, its sending domain, its options (split test, inbox-preview
// test, analytics tagging) and its sending settings (tracking, duplicate removal,
// authentication), on one scrolling page.
//
// Set-up reads the campaign and the account's settings once, when the page is made, and
// hands the reading of the account's blacklists (their databases) to a worker;
// each visit re-reads the tracking boxes and, for a campaign that is not a draft, locks
// every control. Leaving writes the controls back into the in-memory campaign (metadata
// and both sends), and nothing at all unless the campaign is a draft; the name, the
// split test and the inbox test are written as they change. The campaign reaches disk
// with the campaign screen's save. Main thread only.
class CampaignSettingsViewController : public CampaignRightViewController,
                                       public HelpButtonViewDelegate,
                                       public TokenScrollButtonDelegate,
                                       public ChoicePopinDelegate
{
    Q_OBJECT
public:
    // Shows the campaign's choice of sending domain (a popin of the domains screens,
    // which writes the campaign's domain keys and answers choseOK).
    CampaignSettingsViewController(const std::shared_ptr<StoreManager>& store,
                                   const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController);
    ~CampaignSettingsViewController() override;

    // The navigator's destination of the domain button for its tag.
    static Navigator::Destination domainDestination(int buttonTag);

    QString sectionTitle() const override;
    QString title() const override { return sectionTitle(); }
    void viewDidAppear() override;
    void viewWillDisappear() override;
    // The campaign is about to be saved while the page shows: the controls' values go in.
    void forceViewWillDisappear() override;
    void didResize() override;

    // Asks the campaign screen to evaluate its menu again.
    void refreshLeftMenu();
    // Sets the split-test box and runs its action (the split page's cancel).
    void forceSplitOption(bool on);
    // The account's default domains become the campaign's (the settings panel closed
    // over this page).
    void refreshFromSettingsPanel();
    // The campaign's domain choice closed: a positive result means it stored a choice.
    void choseOK(int result);

    // HelpButtonViewDelegate
    void actionHelpFormat(HelpButtonView* sender) override;
    // TokenScrollButtonDelegate
    void selectionDidChange(const QList<Token>& selectedTokens) override;
    // ChoicePopinDelegate: the answers to the tracking confirmation.
    void choseYes(ChoicePopinController* popin) override;
    void choseNo(ChoicePopinController* popin) override;
    void choseClose(ChoicePopinController* popin) override;

    // Controls, for the campaign screen's tests and pictures.
    TarvonelTextfield* titleField() const { return m_titleField; }
    Button* htmlAndTextRadio() const { return m_htmlTextRadio; }
    Button* textOnlyRadio() const { return m_textRadio; }
    TokenScrollButton* blacklistChooser() const { return m_blacklistChooser; }
    // Whether the account's blacklists were read and offered: they are read off the GUI
    // thread, and until then (or when they cannot be read) the chooser shows one row
    // that says so and leaving keeps the campaign's choice as stored.
    bool blacklistsRead() const { return m_blacklistsRead; }
    // Why the blacklists cannot be read, under the chooser (hidden when they can).
    QLabel* blacklistsFailureLabel() const { return m_blacklistsFailure; }
    QWidget* domainNameView() const { return m_domainNameView; }
    StyledLabel* domainText() const { return m_textDomainName; }
    PointingHandCursorButton* addDomainButton() const { return m_addDomainButton; }
    bool isDomainNameViewDisplayed() const { return m_isDomainNameViewDisplayed; }
    QWidget* splitView() const { return m_splitView; }
    Button* splitButton() const { return m_splitButton; }
    QWidget* inboxTestView() const { return m_inboxTestView; }
    Button* inboxTestButton() const { return m_inboxTestButton; }
    QWidget* googleAnalyticsView() const { return m_googleAnalyticsView; }
    Button* googleAnalyticsButton() const { return m_googleAnalyticsButton; }
    Button* googleAnalyticsDetailsButton() const { return m_googleAnalyticsDetailsButton; }
    QWidget* googleAnalyticsDetailsView() const { return m_googleAnalyticsDetailsView; }
    TextField* utmSourceField() const { return m_utmSourceField; }
    TextField* utmMediumField() const { return m_utmMediumField; }
    QVTokenFieldView* utmCampaignField() const { return m_utmCampaignField; }
    QWidget* campaignOptionsView() const { return m_campaignOptionsView; }
    Button* advancedSettingsDetailsButton() const { return m_advancedSettingsDetailsButton; }
    QWidget* advancedSettingsDetailsView() const { return m_advancedSettingsDetailsView; }
    Button* behavioralTrackingButton() const { return m_trackingButton; }
    QWidget* behavioralTrackingLinkView() const { return m_trackingLinkView; }
    Button* behavioralTrackingLinkButton() const { return m_trackingLinkButton; }
    Button* duplicateRecipientsButton() const { return m_duplicatesButton; }
    Button* authenticationButton() const { return m_authenticationButton; }
    HelpButtonView* helpIconSplit() const { return m_infoSplit; }
    HelpButtonView* helpIconAuthentication() const { return m_infoAuthentication; }
    HelpView* helpView() const { return m_helpView; }
    // The confirmation popins last shown (none before).
    ChoicePopinController* trackingPopin() const { return m_trackingPopin.get(); }
    ChoicePopinController* duplicatesPopin() const { return m_duplicatesPopin.get(); }
    // 0 HTML and text, 1 text only.
    int currentMessageType() const { return m_currentMessageType; }
    int heightCampaignOptionsView() const { return m_heightOptions; }

public slots:
    void actionMessageFormat(Button* sender);
    void actionAddDomainName();
    void actionSplitActivation();
    void actionRavensight();
    void actionGoogleAnalytics();
    void actionGoogleAnalyticsDetails();
    void actionBehaviorialTracking();
    void actionDuplicateRecipients();
    void actionAdvancedSettingsDetails();
    void controlTextDidChange();

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_nameWasEmpty = false;
    // Set-up, in the order the page is made.
    void buildTopSection(QWidget* content);
    void buildBlacklistSection(QWidget* content);
    void buildDomainRow(QWidget* content);
    void buildOptionsSection(QWidget* content);
    void buildAdvancedSection(QWidget* content);
    void setUpAfterLoad();

    // Whether the page may write into the campaign (a draft campaign).
    bool writable() const;
    std::shared_ptr<CampaignMetadata> metadata() const;
    QList<std::shared_ptr<Domain>> accountDomains() const;

    // Name.
    bool isCampaignWithDisplayname(const QString& name);
    // Blacklists and domain row.
    struct StoredBlacklist
    {
        QString id;
        QString name;
        qint64 count = 0;
        // A folder whose ".metadata" cannot be read: named as such, its count unknown.
        bool readable = true;
    };
    void configBlacklistScrollButton();
    void showStoredBlacklists(const QList<StoredBlacklist>& blacklists);
    // `reason`, when given, is shown under the chooser.
    void showBlacklistsNotice(const QString& notice, const QString& reason = QString());
    // With reopenMenu, a change of height opens the chooser's menu again (a choice made
    // in it moved the chips); an answer of the read only keeps an open menu open.
    void updateFrameTokenBlacklist(bool reopenMenu = true);
    void configDomainNameView();
    void refreshDomainNameView();
    void lockAuthenticationForDomain(const CampaignSettingsRules::DomainRow& row);
    // Options.
    void configOptions();
    void titleOptionBlocks();
    void configGoogleAnalyticsDetailsView();
    void writeSplitMessageKind(qint64 kind);
    // Sending settings.
    void configAdvancedSettingsDetailsView();
    void setClickRowShown(bool shown);
    void layOutAdvancedDetails();
    void saveOnLeaving(CampaignMetadata& metadata);
    // Layout of the sections down the page, and of the wide fields.
    void didResizeMainView();
    void didWindowResize();

    QPointer<QWidget> m_pageView;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_content;
    QPointer<HelpView> m_helpView;

    QPointer<QWidget> m_topView;
    QPointer<TarvonelTextfield> m_titleField;
    QPointer<Button> m_htmlTextRadio;
    QPointer<Button> m_textRadio;

    QPointer<QWidget> m_blacklistView;
    QPointer<StyledLabel> m_contentBlacklist;
    QPointer<QWidget> m_blacklistArea;
    QPointer<TokenScrollButton> m_blacklistChooser;
    QPointer<QLabel> m_blacklistsFailure;

    QPointer<QWidget> m_domainNameView;
    QPointer<StyledLabel> m_titleDomainName;
    QPointer<StyledLabel> m_textDomainName;
    QPointer<PointingHandCursorButton> m_addDomainButton;

    QPointer<QWidget> m_campaignOptionsView;
    QPointer<QWidget> m_inboxTestView;
    QPointer<Button> m_inboxTestButton;
    QPointer<HelpButtonView> m_infoInboxTest;
    QPointer<QWidget> m_splitView;
    QPointer<Button> m_splitButton;
    QPointer<HelpButtonView> m_infoSplit;
    QPointer<QWidget> m_googleAnalyticsView;
    QPointer<Button> m_googleAnalyticsButton;
    QPointer<HelpButtonView> m_infoGoogleAnalytics;
    QPointer<Button> m_googleAnalyticsDetailsButton;
    QPointer<QWidget> m_googleAnalyticsDetailsView;
    QPointer<TextField> m_utmSourceField;
    QPointer<TextField> m_utmMediumField;
    QPointer<QVTokenFieldView> m_utmCampaignField;

    QPointer<QWidget> m_advancedSettingsView;
    QPointer<StyledLabel> m_titleAdvancedSettings;
    QPointer<Button> m_advancedSettingsDetailsButton;
    QPointer<QWidget> m_advancedSettingsDetailsView;
    QPointer<Button> m_trackingButton;
    QPointer<HelpButtonView> m_infoTracking;
    QPointer<QWidget> m_trackingLinkView;
    QPointer<Button> m_trackingLinkButton;
    QPointer<HelpButtonView> m_infoTrackingLink;
    QPointer<Button> m_duplicatesButton;
    QPointer<Button> m_authenticationButton;
    QPointer<HelpButtonView> m_infoAuthentication;

    std::shared_ptr<ChoicePopinController> m_trackingPopin;
    std::shared_ptr<ChoicePopinController> m_duplicatesPopin;

    QStringList m_allCampaignDisplaynames;
    QString m_originDisplayName;
    bool m_selectTitle = false;
    bool m_isDomainNameViewDisplayed = false;
    bool m_clickRowShown = false;
    int m_currentMessageType = 0;
    int m_heightOptions = 0;
    int m_heightOptionsExtended = 0;
    int m_heightAdvanced = 0;
    int m_blacklistAreaHeight = 0;
    bool m_blacklistsRead = false;
    qint64 m_cachedSplitMessageKind = 0;
};
