#pragma once

#include "SendConfirmationPopinController.h"
#include "SendCosts.h"
#include "SendSchedule.h"
#include "SentBeforeRecipients.h"
#include "session/CampaignTesters.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/HelpButtonView.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimeZone>

#include <atomic>
#include <functional>
#include <memory>

class QGridLayout;
class QLineEdit;
class QRadioButton;
class QTableView;
class QScrollArea;
class QWidget;
class RecipientsAnalysisRun;
class RoutedSendTableController;
struct Error;

// The last page of a campaign in edition, where it is tested and sent. Four blocks: the
// information panel (kind, recipients, date, size, format, credits and costs), the
// summary check list, the test block (the user's saved testers and the campaign's test
// addresses, the test button) and the send block (now or later, the date in a chosen
// time zone, the send button). Wider than 1100 points the blocks stand in two columns,
// otherwise the information and the summary share the top band over the test and send
// blocks.
//
// The send and test buttons run the same road: the checks (merge tags that name no
// field, the account holder's contact details, the credits) off the GUI thread, the
// popins they raise on it, then the confirmation, the save through the campaign index
// and the hand-over to the sending engine, with a popin for the outcome. Main thread,
// but for the checks and the recipients load; the testers, the test's count and the
// summary's rows are read and written on the campaign's queue, shown once they come.
class TestSendViewController : public CampaignRightViewController,
                               public SendConfirmationPopinControllerDelegate,
                               public ChoicePopinDelegate,
                               public HelpButtonViewDelegate
{
    Q_OBJECT
public:
    // Asks the user to complete the account holder's contact details; `saved` runs on
    // the main thread once the details were accepted, never otherwise.
    using ContactCheck = std::function<void(std::function<void()> saved)>;
    static void setContactCheck(ContactCheck check);
    // Shows the account's lack of credits (the shop's popin); the page's own without one.
    using CreditsShortage = std::function<void()>;
    static void setCreditsShortage(CreditsShortage shortage);

    TestSendViewController(const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
                           Screen* campaignsViewController);
    ~TestSendViewController() override;

    QString sectionTitle() const override;
    QString title() const override { return sectionTitle(); }
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void didResize() override;

    // --- Information panel and send button ------------------------------------------------
    void updateInformations();
    void updateSendButtonState();
    const SendCosts::Figures& figures() const { return m_figures; }
    // From the page's appearance to the end of its recipients analysis (bounces,
    // unsubscribers, duplicates when removed, syntax), which moves the rejected recipients
    // to the excluded ones, and of the reading of the messages' sizes; the figures that
    // count recipients or sizes wait for them behind spinners. Leaving the page stops it, and an analysis of an earlier
    // appearance never changes the campaign or the page.
    bool isAnalysing() const { return m_analysing; }
    // The last analysis could not read the lists of blocked addresses: the campaign
    // cannot be sent until one that can has run.
    bool blockedListsUnread() const { return m_blockedListsUnread; }
    // The spinner of an information row while the analysis runs (none for other rows).
    SpinnerView* infoSpinner(const QString& name) const { return m_infoSpinners.value(name); }
    bool isWide() const { return m_wide; }

    // --- Summary ---------------------------------------------------------------------------
    void updateSummary();
    // The summary rows by name ("merge", "auth", …): shown, and badge on.
    bool summaryRowShown(const QString& name) const;
    bool summaryRowOn(const QString& name) const;
    // The merge-tag and unsubscribe rows are known (they are read in the background).
    bool summaryChecked() const { return m_summaryChecked; }
    // The shortcuts of the storage, attachment and unsubscribe rows: each opens its
    // popin over the main window; a change made in the storage or attachment popin
    // shows at once in the panel, the summary and the campaign's left panel.
    void storageAction(bool isSendA);
    void attachmentsAction(bool isSendA);
    void unsubscribeLinkAction();
    // The title of a summary row (a button for the rows with a shortcut).
    QWidget* summaryTitleWidget(const QString& name) const { return m_summaryTitles.value(name); }

    // --- Routed sends ---------------------------------------------------------------------------
    // The campaign's sends handed to the sending engine, read again with the search typed
    // (off the GUI thread: routedSends() isLoading meanwhile).
    void refreshRoutedSends();
    RoutedSendTableController* routedSends() const;
    QTableView* routedSendsTable() const;
    QLineEdit* routedSendsSearch() const;

    // --- Testers --------------------------------------------------------------------------
    // Reads both tester lists again on the campaign's queue; the tables fill once they come.
    void refreshTables();
    void refreshButtons();
    // A tester list is being read or changed: the tables' buttons wait for it, and a
    // change asked for meanwhile is refused.
    bool testersBusy() const { return m_testersBusy; }
    // The count of the campaign's test addresses is being read for the test's cost.
    bool testCostReading() const { return m_testCostReading; }
    void addContact();
    void leftToRight();
    void rightToLeft();
    void deleteMail();
    CampaignTesters& testers() { return *m_testers; }

    // --- Schedule -------------------------------------------------------------------------
    void didChoseImmediateSend();
    void didChoseLaterSend();
    void setRequestedSendDate(const QDateTime& date);
    void selectTimeZone(int index);
    QDateTime requestedSendDate() const { return m_requestedSendDate; }
    QTimeZone timeZone() const { return m_timezone; }
    QString timeZoneTitle() const;

    // --- The road ---------------------------------------------------------------------------
    void sendCampaign();
    void sendTestCampaign();
    // SendConfirmationPopinControllerDelegate
    void choseConfirm(SendConfirmationPopinController* popin) override;
    // ChoicePopinDelegate: the test's cost confirmation.
    void choseYes(ChoicePopinController* popin) override;

    // How long the hand-over waits for a recipients import or a save of the entry
    // already running before it reports a failure.
    static void setBusyWaitLimit(int milliseconds);

    // Controls, for tests and pictures.
    QWidget* block(const QString& name) const;
    QLabel* infoValue(const QString& name) const { return m_infoValues.value(name); }
    QPushButton* sendButton() const { return m_sendButton; }
    QLabel* sendMessage() const { return m_sendMessage; }
    QPushButton* testButton() const { return m_testButton; }
    QPushButton* addButton() const { return m_addButton; }
    QListWidget* potentialTable() const { return m_potentialTable; }
    QListWidget* realTable() const { return m_realTable; }
    TarvonelTextfield* addContactField() const { return m_addField; }
    QComboBox* timeZoneButton() const { return m_timeZoneButton; }
    QDateTimeEdit* datePicker() const { return m_datePicker; }
    QLabel* dateErrorMessage() const { return m_dateError; }
    QLabel* testCountLabel() const { return m_testCountLabel; }
    // The help icons beside the campaign type and the recipients, and their bubble.
    HelpButtonView* campaignTypeHelpButton() const { return m_campaignTypeHelp; }
    HelpButtonView* recipientsHelpButton() const { return m_recipientsHelp; }
    HelpView* helpView() const { return m_helpView; }
    void actionHelpFormat(HelpButtonView* sender) override;

protected:
    QWidget* loadView() override;

private:
    // Page building.
    QWidget* buildInformationBlock();
    QWidget* buildSummaryBlock();
    QWidget* buildTestBlock();
    QWidget* buildSendBlock();
    void addInfoRow(QGridLayout* grid, const QString& name, const QString& titleKey);
    void addSummaryRow(QGridLayout* grid, const QString& name, const QString& titleKey);
    void setInfoRowShown(const QString& name, bool shown);
    void setSummaryRow(const QString& name, bool shown, bool on, const QString& badge = QString());
    void setSummaryTitle(const QString& name, const QString& text);
    QWidget* buildRoutedSendsView(QWidget* parent);
    void showPopin(const std::shared_ptr<PopinContentController>& popin);
    void shortcutChangedCampaign();
    void arrange(bool wide);
    void buildTimeZoneMenu();
    void updateSendDateValue();
    void updateTestCounter();
    void startLoading();
    void endLoading(const SentBeforeRecipients::Reading& reading = {});
    // Ends the loading once both the analysis and the sizes are in.
    void finishLoading();
    // Reads the messages' sizes again: on appearance and after a shortcut changed them.
    void readSendSizes();
    void startAnalyseRecipients();
    void analyseLoadedRecipients(quint64 run);
    void analysisEnded(RecipientsAnalysisRun& analysis, const SentBeforeRecipients::Reading& reading,
                       bool blockedListsUnread);
    void cancelAnalysis();
    // The information rows whose figures wait for the recipients' analysis.
    static bool isAnalysedInfoRow(const QString& name);
    void controlTextDidChange();
    // Runs the testers' work on the campaign's queue, then shows the lists it read and
    // calls `then`; false (nothing runs) while another runs.
    bool runTesters(CampaignTesters::Work work, std::function<void(bool written)> then = {});
    void changeTesters(CampaignTesters::Work work);
    void fillTesterTables();
    void showTestersNotSaved();
    QList<int> selectedRows(QListWidget* table) const;

    // The road.
    void runChecks(bool forTest);
    void checkAccountContact(bool forTest);
    void calculateCost(bool forTest);
    void confirmTestCost(quint64 addresses);
    void send(bool forTest, const std::shared_ptr<PopinContentController>& popin);
    void whenIdle(const std::function<void(bool idle)>& then, int waited = 0);
    void handOver(bool forTest, const std::shared_ptr<PopinContentController>& popin);
    void showRoutedSends();
    void failHandOver(const std::shared_ptr<PopinContentController>& popin, const QString& name, qint64 code);
    // Routes the campaign loaned to the sending road; `giveBack` ends the loan.
    void route(bool forTest, const std::shared_ptr<PopinContentController>& popin,
               const std::shared_ptr<CampaignManager>& routed, const std::function<void()>& giveBack);
    void showResult(bool forTest, bool success, qint64 code);
    void showError(const QString& caption, const QString& closeKey, const QString& titleKey);
    void showCreditsShortage();
    QString entryUid() const;
    // The campaign's name as a person knows it (its identifier when it has none).
    QString campaignName() const;

    std::unique_ptr<CampaignTesters> m_testers;
    SendCosts::Figures m_figures;
    quint64 m_addedRecipientCount = 0;
    // An added address of a campaign sent before was not sent to yet.
    bool m_unsentAddress = false;
    // The analysis could not read the bounce list or a blacklist: nothing leaves.
    bool m_blockedListsUnread = false;
    QString m_blockedListsCause;
    bool m_analysing = false;
    // The analysis of this appearance ended (its reading kept until the sizes come too).
    bool m_analysisEnded = false;
    SentBeforeRecipients::Reading m_analysisReading;
    // The messages' sizes, read off the GUI thread; the costs and the send wait for them.
    bool m_sizesKnown = false;
    quint64 m_sizeA = 0;
    quint64 m_sizeB = 0;
    quint64 m_sizesReading = 0;
    // The campaign is being saved for the sending road.
    bool m_handingOver = false;
    bool m_wide = true;
    bool m_summaryChecked = false;
    // Each summary reading has its number: only the latest one's rows show.
    quint64 m_summaryRun = 0;
    bool m_testersBusy = false;
    bool m_testCostReading = false;
    // Tells the recipients load and analysis that the page they report to is gone or
    // left; each appearance starts a run of its own number.
    std::shared_ptr<std::atomic<bool>> m_analysisCancelled;
    quint64 m_analysisRun = 0;

    QDateTime m_requestedSendDate;
    QTimeZone m_timezone;
    QList<SendSchedule::ZoneEntry> m_zones;
    std::shared_ptr<PopinContentController> m_runningPopin;

    QPointer<QWidget> m_page;
    QPointer<QScrollArea> m_scroll;
    QPointer<QGridLayout> m_grid;
    QHash<QString, QPointer<QWidget>> m_blocks;
    QPointer<HelpButtonView> m_campaignTypeHelp;
    QPointer<HelpButtonView> m_recipientsHelp;
    QPointer<HelpView> m_helpView;
    QHash<QString, QPointer<QWidget>> m_infoRows;
    QHash<QString, QPointer<QLabel>> m_infoValues;
    QHash<QString, QPointer<SpinnerView>> m_infoSpinners;
    QHash<QString, QPointer<QWidget>> m_summaryRows;
    QHash<QString, QPointer<QLabel>> m_summaryBadges;
    QHash<QString, QPointer<QWidget>> m_summaryTitles;
    QPointer<RoutedSendTableController> m_routedSends;
    QPointer<QWidget> m_routedView;
    QPointer<QTableView> m_routedTable;
    QPointer<QLineEdit> m_routedSearch;
    QPointer<QListWidget> m_potentialTable;
    QPointer<QListWidget> m_realTable;
    QPointer<TarvonelTextfield> m_addField;
    QPointer<QPushButton> m_addButton;
    QPointer<QPushButton> m_leftToRightButton;
    QPointer<QPushButton> m_rightToLeftButton;
    QPointer<QPushButton> m_deleteButton;
    QPointer<QPushButton> m_testButton;
    QPointer<QLabel> m_testCountLabel;
    QPointer<QWidget> m_testCountView;
    QPointer<QRadioButton> m_sendNow;
    QPointer<QRadioButton> m_sendLater;
    QPointer<QWidget> m_scheduledView;
    QPointer<QDateTimeEdit> m_datePicker;
    QPointer<QComboBox> m_timeZoneButton;
    QPointer<QLabel> m_dateError;
    QPointer<QLabel> m_sendMessage;
    QPointer<QPushButton> m_sendButton;
};
