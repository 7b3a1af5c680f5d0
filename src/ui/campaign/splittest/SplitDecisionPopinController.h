#pragma once

#include "SplitDecisionFigures.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include <memory>

class CampaignLoan;
class CampaignManager;
class CampaignMetadata;
class Navigator;
class StoreManager;

// Follows a split test whose test sends went out: how it was set up, the open or click
// rates groups A and B reached, then either the choice of the winner (a manual split)
// or the time left before the service decides. Choosing asks for a confirmation with
// what the rest of the recipients costs, then has the campaign send the rest with the
// winning message; a failed request shows its code and leaves the choice open, too few
// credits the not-enough-credit popin. A finished or decided split leads to the
// campaign's report. The rates load, and a choice is costed, off the GUI thread. GUI
// thread only.
class SplitDecisionPopinController : public PopinContentController
{
    Q_OBJECT

public:
    // The name under which the popin holds the campaign while a choice is pending.
    static QString retainer();

    // The navigator (the main window, which outlives its popins) opens the report and the
    // not-enough-credit popin; without one they are not offered.
    SplitDecisionPopinController(Navigator* navigator, std::shared_ptr<StoreManager> store,
                                 std::shared_ptr<CampaignLoan> campaign, QString accountID);
    ~SplitDecisionPopinController() override;

    // Shows the popin of the campaign over the main window.
    static std::shared_ptr<SplitDecisionPopinController> displayWithCampaign(Navigator* navigator,
                                                                             std::shared_ptr<StoreManager> store,
                                                                             std::shared_ptr<CampaignLoan> campaign,
                                                                             const QString& accountID);

    // The winner choice: true for A. The campaign is taken and costed off the GUI thread,
    // then the confirmation (or the not-enough-credit popin) shows; meanwhile the popin
    // refuses another choice and cannot be closed.
    void decision(bool sendA);
    // A choice is under way, from the click to the confirmation's answer.
    bool isChoosing() const { return m_choosing; }

    bool isManual() const;
    bool ratesLoaded() const { return m_ratesLoaded; }
    const SplitDecisionFigures::Rates& rates() const { return m_rates; }
    QLabel* infoText() const { return m_info; }
    QLabel* detailsText() const { return m_details; }
    QLabel* winnerText() const { return m_winner; }
    PointingHandCursorButton* winnerAButton() const { return m_winnerA; }
    PointingHandCursorButton* winnerBButton() const { return m_winnerB; }
    QWidget* openRatePanel() const { return m_openPanel; }
    QWidget* clickRatePanel() const { return m_clickPanel; }
    QLabel* rateLabel(bool open, bool sendA) const;
    QWidget* rateBar(bool open, bool sendA) const;
    QWidget* remainingTimeView() const { return m_remainingView; }
    QLabel* remainingText() const { return m_remaining; }
    // The title over the rates of an automatic split.
    QLabel* rateGraphTitle() const { return m_graphTitle; }
    PointingHandCursorButton* closeButton() const { return m_closeButton; }
    PointingHandCursorButton* reportButton() const { return m_reportButton; }

signals:
    void ratesShown();

public slots:
    void winnerAChoiceAction();
    void winnerBChoiceAction();
    void showReportAction();
    void closeAction();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void buildInfo(QWidget* view);
    void buildChoice(QWidget* view);
    void buildRemainingTime(QWidget* view);
    void buildCloseAndReportButtons(QWidget* view);
    void setCosting(bool costing);
    void endChoice();
    void costChoice(bool sendA, const std::shared_ptr<CampaignManager>& manager);
    void confirmChoice(bool sendA, const std::shared_ptr<CampaignManager>& manager);
    void refreshRemainingTime();
    QWidget* buildRatePanel(QWidget* view, const QString& name, const QString& title, QLabel** labels, QWidget** bars);
    void showRates(const QList<QVariantMap>& rows);
    void showPanels();
    QString kindText() const;
    QString kindTitle() const;

    Navigator* m_navigator = nullptr;
    std::shared_ptr<StoreManager> m_store;
    std::shared_ptr<CampaignLoan> m_campaign;
    QString m_accountID;
    QString m_campaignID;
    std::shared_ptr<CampaignMetadata> m_metadata;
    SplitDecisionFigures::Rates m_rates;
    bool m_ratesLoaded = false;
    std::optional<QDateTime> m_decisionDate;
    bool m_choosing = false;

    QPointer<QLabel> m_info;
    QPointer<QLabel> m_details;
    QPointer<QLabel> m_winner;
    QPointer<PointingHandCursorButton> m_winnerA;
    QPointer<PointingHandCursorButton> m_winnerB;
    QPointer<QRadioButton> m_openSwitch;
    QPointer<QRadioButton> m_clickSwitch;
    QPointer<QWidget> m_remainingView;
    QPointer<QLabel> m_remaining;
    QPointer<QLabel> m_graphTitle;
    QPointer<QTimer> m_remainingTimer;
    QPointer<QWidget> m_openPanel;
    QPointer<QWidget> m_clickPanel;
    QLabel* m_openLabels[2] = {};
    QWidget* m_openBars[2] = {};
    QLabel* m_clickLabels[2] = {};
    QWidget* m_clickBars[2] = {};
    QPointer<PointingHandCursorButton> m_closeButton;
    QPointer<PointingHandCursorButton> m_reportButton;
};
