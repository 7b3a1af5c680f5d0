#pragma once

#include "ui/import/AnalysisCheckRows.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QString>

class NotificationProgressIndicatorView;
class QCheckBox;
class QLabel;
class QPushButton;
class SpinnerView;

// What the analysis popin asks of the contacts screen of a list.
class ManagerAnalyseListPopinControllerDelegate
{
public:
    virtual ~ManagerAnalyseListPopinControllerDelegate() = default;
    // On the main thread: starts the analysis of the list's grid with the checks chosen on a
    // worker, whose progress comes back to the popin on the main thread.
    virtual void analyseDuplicates(bool duplicates, bool syntaxes, bool domains) = 0;
    virtual void didCancelAnalyseList() = 0;
    virtual void didQuitAnalyseList() = 0;
    // The analysis ended having rejected contacts: move them to the exclusions grid.
    virtual void analyseFinishNeedTableViewRefresh() = 0;
    virtual void showExclude() = 0;
    virtual void doNotAskedAnalyseRecipients(bool doNotAsk) = 0;
};

// The popin that runs a list's analysis: three checks to choose, then a progress bar and
// one result line per check, stop while it runs, and at the end the way to the exclusions.
// The screen keeps the popin and hands it every report of the analyser on the main thread,
// also after a stop closed it, so that the final report still refreshes the grids.
class ManagerAnalyseListPopinController : public PopinContentController
{
    Q_OBJECT

public:
    enum Check
    {
        Duplicates,
        Syntaxes,
        Domains,
        CheckCount
    };

    explicit ManagerAnalyseListPopinController(const QString& title = {});
    ~ManagerAnalyseListPopinController() override;

    void setDelegate(ManagerAnalyseListPopinControllerDelegate* delegate) { m_delegate = delegate; }
    bool showDoNotAskAgain() const { return m_showDoNotAskAgain; }
    // Set before the view is built.
    void setShowDoNotAskAgain(bool show) { m_showDoNotAskAgain = show; }

    void actionOK();
    void cancelAnalyse();
    void actionCancel();
    void goToExcludes();
    // A report of the analyser: counts per check and the progress (2.0: the end).
    void progressAnalyse(int duplicates, int syntaxes, int domains, float progress);
    // After the final report: the domain line names the domains without mail server and
    // their contacts apart; `doubt`, when not empty, says in plain words why the mail
    // servers could not be checked.
    void showDomainOutcome(int domainNames, int contacts, const QString& doubt);
    // Why the mail servers could not be checked (`why`, a sentence's end) and what that
    // left: no contact set aside for its domain, or how many were all the same.
    static QString doubtSentence(const QString& why, int contactsSetAside);

    // The controls, for the screen's tests.
    QCheckBox* checkBox(Check check) const { return m_rows.box(check); }
    SpinnerView* spinner(Check check) const { return m_rows.spinner(check); }
    // The name of the image the box shows while disabled; empty for its own box.
    QString imageCheckDisable(Check check) const { return m_rows.image(check); }
    QCheckBox* doNotAskAgain() const { return m_doNotAskAgain; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* analyseButton() const { return m_analyseButton; }
    NotificationProgressIndicatorView* progressBar() const { return m_progressBar; }
    QLabel* infoTextField() const { return m_infoTextField; }

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    // The information text as high as its lines, what lies below moved down with it.
    void fitInfoText();

    enum class CancelRole
    {
        Cancel,
        Stop,
        Close
    };
    enum class AnalyseRole
    {
        Start,
        GoToExcludes
    };
    void updateAnalyseEnabled();
    // Width of its title plus 20, right edge `right`; answers its left edge.
    int layoutButton(QPushButton* button, int right);

    ManagerAnalyseListPopinControllerDelegate* m_delegate = nullptr;
    bool m_showDoNotAskAgain = false;
    AnalysisCheckRows m_rows;
    QCheckBox* m_doNotAskAgain = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_analyseButton = nullptr;
    NotificationProgressIndicatorView* m_progressBar = nullptr;
    QLabel* m_infoTextField = nullptr;
    QWidget* m_view = nullptr;
    CancelRole m_cancelRole = CancelRole::Cancel;
    AnalyseRole m_analyseRole = AnalyseRole::Start;
};
