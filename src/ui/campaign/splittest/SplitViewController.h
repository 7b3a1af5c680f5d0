#pragma once

#include "SplitNeedMoreRecipientsPopinController.h"
#include "SplitScrollerView.h"
#include "SplitStepperTextField.h"
#include "SplitTestModel.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/HelpButtonView.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRect>

#include <memory>

class ChoicePopinController;

class Button;
class HelpView;
class StyledLabel;

// The campaign's split-test page: what differs between messages A and B, the share of
// the recipients the two test groups take (a divider dragged across a band of three
// zones: A, B and the rest), how the winner is chosen and how long after the test
// sends. It warns when the campaign has 300 recipients or fewer; dropping the split
// there takes the user back to the recipients page. Read-only once the campaign left
// the draft state, its help bubbles still open. GUI thread only.
class SplitViewController : public CampaignRightViewController,
                            public HelpButtonViewDelegate,
                            public SplitScrollerViewDelegate,
                            public SplitStepperTextFieldDelegate,
                            public SplitNeedMoreRecipientsPopinDelegate
{
    Q_OBJECT

public:
    static constexpr int DividerWidth = 12;

    SplitViewController(const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
                        Screen* campaignsViewController, bool isSendA = true);
    ~SplitViewController() override;

    QString sectionTitle() const override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void didResize() override;

    SplitTestModel& model() { return *m_model; }
    // Writes the page's settings into the campaign and saves its metadata file (an
    // unsent campaign only).
    void saveData();
    // A save the disk refused: the person is told over the campaign.
    void tellSaveFailed(const QString& file);
    // Lays the band out from the page's whole percent.
    void setPourcentageSplit();
    // Lays the band out from the width of A and B, and centres the labels again.
    void resizeScrollViewWithABWidth(int width);
    void updatePourcentageSplitTextField();
    void updateSplitNumberDestinataireForPourcentage(float percent);
    void refreshGroups();
    void updateSizeGroupSplitTokenField();
    void updateWinnerInfo();

    // HelpButtonViewDelegate: the bubble of the test, the groups or the winner.
    void actionHelpFormat(HelpButtonView* sender) override;
    // SplitScrollerViewDelegate.
    void mouseMoveToPoint(const QPoint& point, const QPoint& origin) override;
    void mouseFinishDrag() override;
    // SplitStepperTextFieldDelegate.
    void updateSplitDelayKind() override;
    // SplitNeedMoreRecipientsPopinDelegate.
    void choseConfirmSplit(SplitNeedMoreRecipientsPopinController* popin) override;
    void choseCancelSplit(SplitNeedMoreRecipientsPopinController* popin) override;

    // What the page shows, for its tests.
    const std::shared_ptr<SplitNeedMoreRecipientsPopinController>& needMoreRecipientsPopin() const
    {
        return m_needMoreRecipientsPopin;
    }
    // Shown when the settings could not be stored as the page was left.
    const std::shared_ptr<ChoicePopinController>& saveFailedPopin() const { return m_saveFailedPopin; }
    QWidget* contentSplitZone() const { return m_contentSplitZone; }
    QWidget* zoneA() const { return m_zoneA; }
    QWidget* zoneB() const { return m_zoneB; }
    QWidget* zoneRest() const { return m_zoneRest; }
    SplitScrollerView* splitScrollerView() const { return m_scroller; }
    const SplitGeometry::Layout& bandLayout() const { return m_layout; }
    QString pourcentageText() const;
    QLabel* groupATitle() const { return m_titleA; }
    QLabel* groupBTitle() const { return m_titleB; }
    QLabel* groupASubtitle() const { return m_subtitleA; }
    QLabel* groupBSubtitle() const { return m_subtitleB; }
    QLabel* restTitle() const { return m_titleRest; }
    QLabel* restSubtitle() const { return m_subtitleRest; }
    QWidget* tooFewRecipientsWarning() const { return m_warning; }
    Button* kindButton(qint64 kind) const;
    Button* winnerButton(qint64 trigger) const;
    SplitStepperTextField* delayField() const { return m_delayField; }
    SplitStepper* stepper() const { return m_stepper; }
    QComboBox* unitMenu() const { return m_unitMenu; }
    QLabel* winnerInfo() const { return m_winnerInfo; }
    QLabel* winnerInfoManual() const { return m_winnerInfoManual; }
    bool isValidSplit() const { return m_valid; }
    QWidget* testTitle() const;
    QWidget* splitSubtitle() const;
    QWidget* winnerSubtitle() const;
    HelpButtonView* testHelpButton() const { return m_testHelp; }
    HelpButtonView* groupsHelpButton() const { return m_groupsHelp; }
    HelpButtonView* winnerHelpButton() const { return m_winnerHelp; }
    HelpView* helpView() const { return m_helpView; }

public slots:
    void actionKindSender();
    void actionKindSubject();
    void actionKindMessage();
    void actionWinnerOpenRate();
    void actionWinnerClickRate();
    void actionWinnerManual();

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTest(QWidget* page);
    void buildSplit(QWidget* page);
    void buildWinner(QWidget* page);
    void configWinner();
    void configButtonHelp(QWidget* page);
    void buttonMatrixPressed(qint64 kind);
    void selectWinner(qint64 trigger);
    void selectedUnit();
    void layoutBand(const SplitGeometry::Layout& layout);
    void layoutSections();
    void offerWarning();
    float bandWidth() const;
    void placeAfterUnitMenu();
    void placeWinnerInfo();

    std::unique_ptr<SplitTestModel> m_model;
    bool m_muteSheet = false;
    bool m_valid = false;
    bool m_followsResizes = false;
    std::shared_ptr<SplitNeedMoreRecipientsPopinController> m_needMoreRecipientsPopin;
    std::shared_ptr<ChoicePopinController> m_saveFailedPopin;
    SplitGeometry::Layout m_layout;
    // The groups' sizes as numbers: the subtitles are written from them.
    SplitGeometry::Groups m_groups;

    QPointer<StyledLabel> m_testTitle;
    QPointer<Button> m_kindButtons[3];
    QPointer<StyledLabel> m_splitTitle;
    QPointer<StyledLabel> m_splitSubtitle;
    QPointer<QWidget> m_contentSplitZone;
    QPointer<QWidget> m_zoneA;
    QPointer<QWidget> m_zoneB;
    QPointer<QWidget> m_zoneRest;
    QPointer<QLabel> m_titleA;
    QPointer<QLabel> m_titleB;
    QPointer<QLabel> m_titleRest;
    QPointer<QLabel> m_subtitleA;
    QPointer<QLabel> m_subtitleB;
    QPointer<QLabel> m_subtitleRest;
    QPointer<SplitScrollerView> m_scroller;
    QPointer<QLabel> m_pourcentage;
    QPointer<QLabel> m_warning;
    QPointer<QWidget> m_winnerContainer;
    QPointer<StyledLabel> m_winnerTitle;
    QPointer<StyledLabel> m_winnerSubtitle;
    QPointer<Button> m_winnerButtons[3];
    QPointer<SplitStepperTextField> m_delayField;
    QPointer<SplitStepper> m_stepper;
    QPointer<QComboBox> m_unitMenu;
    QPointer<QLabel> m_afterSendTest;
    QPointer<QLabel> m_winnerInfo;
    QPointer<QLabel> m_winnerInfoManual;
    QPointer<HelpButtonView> m_testHelp;
    QPointer<HelpButtonView> m_groupsHelp;
    QPointer<HelpButtonView> m_winnerHelp;
    QPointer<HelpView> m_helpView;
};
