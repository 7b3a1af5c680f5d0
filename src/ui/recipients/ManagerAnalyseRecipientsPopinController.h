#pragma once

#include "lists/AddressAnalysis.h"
#include "ui/import/AnalysisCheckRows.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QString>

class NotificationProgressIndicatorView;
class QCheckBox;
class QLabel;
class QPushButton;
class SpinnerView;

// What the analysis popin asks of the recipients result view. GUI thread.
class ManagerAnalyseRecipientsPopinControllerDelegate
{
public:
    virtual ~ManagerAnalyseRecipientsPopinControllerDelegate() = default;
    // Starts the analysis of the included recipients with the checks chosen; its reports
    // come back through progressAnalyse, the last one with progress 2.
    virtual void analyseRecipients(const AddressAnalysis::Checks& checks) = 0;
    virtual void stopAnalyse() = 0;
    // The analysis ended having excluded recipients: the grids show it.
    virtual void refreshTableWithReload() = 0;
    virtual void goToExclude() = 0;
    // The do-not-ask box changed (offered popin only).
    virtual void doNotAskAgainChanged(bool doNotAsk) = 0;
};

// The analysis of a campaign's recipients: five checks to choose (bounces, unsubscribed,
// duplicates, syntax, domains), then a progress bar and one count line per check, stop
// while it runs, and at the end the way to the excluded recipients when any was found.
// Offered by the view itself it shows its question and a do-not-ask-again box; opened
// by the user it shows neither and is 30 points shorter. It cannot be started twice.
class ManagerAnalyseRecipientsPopinController : public PopinContentController
{
    Q_OBJECT

public:
    enum Check
    {
        Bounces,
        Unsubscribes,
        Duplicates,
        Syntaxes,
        Domains,
        CheckCount
    };
    static constexpr int ViewWidth = 500;
    static constexpr int ViewHeight = 340;
    // Shorter by this when opened by the user.
    static constexpr int OnDemandShrink = 30;

    ManagerAnalyseRecipientsPopinController();
    ~ManagerAnalyseRecipientsPopinController() override;

    void setDelegate(ManagerAnalyseRecipientsPopinControllerDelegate* delegate) { m_delegate = delegate; }
    // Set before the view is built: true when the view offers the popin by itself.
    void setOffered(bool offered) { m_offered = offered; }
    bool isOffered() const { return m_offered; }
    // The stored do-not-ask choice, shown in the box (offered popin).
    void setDoNotAskAgain(bool doNotAsk) { m_doNotAsk = doNotAsk; }

    void actionAnalyse();
    void actionCancel();
    void cancelAnalyse();
    void goToExcludes();
    // A report of the analysis: counts so far and the progress (0 to 1; 2 the end).
    void progressAnalyse(const AddressAnalysis::Counts& counts, float progress);
    // Domains whose check got no definite answer (resolver unreachable, no answer in
    // time): their recipients were kept; the popin says so.
    void setUndecidedDomains(int domains);
    // The bounce list or a blacklist could not be read: the analysis decided nothing,
    // and the popin says so in place of its results.
    // `cause`: why, in a sentence that says what to do.
    void setBlockedListsUnread(const QString& cause);

    QCheckBox* checkBox(Check check) const { return m_rows.box(check); }
    SpinnerView* spinner(Check check) const { return m_rows.spinner(check); }
    // The image shown for a ticked, disabled row: "iconEmpty", "warning",
    // "checkedroundgreen"; empty before the analysis.
    QString rowImage(Check check) const { return m_rows.image(check); }
    QString rowTitle(Check check) const { return m_rows.title(check); }
    QCheckBox* doNotAskAgainBox() const { return m_doNotAskAgain; }
    QLabel* topText() const { return m_topText; }
    QLabel* bottomText() const { return m_bottomText; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* analyseButton() const { return m_analyseButton; }
    NotificationProgressIndicatorView* progressBar() const { return m_progressBar; }
    QWidget* contentView() const { return m_view; }
    bool isStopping() const { return m_cancelRole == Role::Stop; }

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    enum class Role
    {
        Later,
        Stop,
        Close,
        Analyse,
        GoToExcludes
    };
    void updateAnalyseEnabled();
    // Width of the title plus 20, right edge at `right`; answers the left edge.
    static int placeButton(QPushButton* button, int right);
    void placeButtons();
    // The domains row never says that all domains receive mail while some could not be
    // checked: it names them as not checked, with the warning image.
    void showUncheckedDomainsRow();

    ManagerAnalyseRecipientsPopinControllerDelegate* m_delegate = nullptr;
    int m_domainsFound = 0;
    int m_undecidedDomains = 0;
    bool m_offered = false;
    bool m_doNotAsk = false;
    AnalysisCheckRows m_rows;
    QWidget* m_view = nullptr;
    QLabel* m_topText = nullptr;
    QLabel* m_bottomText = nullptr;
    QCheckBox* m_doNotAskAgain = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_analyseButton = nullptr;
    NotificationProgressIndicatorView* m_progressBar = nullptr;
    Role m_cancelRole = Role::Later;
    Role m_analyseRole = Role::Analyse;
};
