/*
 * Shows three checks, lets the person start them, follows the analyser's reports and ends with a
 * way to the rejected contacts. loadView() builds the controls and setUpAfterLoad() places the
 * buttons, so both have to run before the rest. actionOK() hands the chosen checks to the
 * delegate, and progressAnalyse() then moves the bar and the rows until the final report. The two
 * buttons change meaning on the way: m_cancelRole and m_analyseRole decide what a click does, and
 * a change of text is followed by a new layout.
 */
#include "ManagerAnalyseListPopinController.h"

#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/screen/NotificationViews.h"

#include "core/Dispatch.h"
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int kViewWidth = 480;
constexpr int kViewHeight = 270;
constexpr int kButtonTop = 222;
constexpr int kButtonHeight = 30;

// Each row's texts: its choice, then its results, and its line while it runs.
const AnalysisCheckRows::Keys kRowKeys[] = {
    {"UcListContactsAnalyse_AnalyseDuplicates", "UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed",
     "UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed_plural",
     "UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed_empty"},
    {"UcListContactsAnalyse_AnalyseSyntaxes", "UcCampRecipientsAnalyse_AnalyseSyntaxesProcessed",
     "UcCampRecipientsAnalyse_AnalyseSyntaxesProcessed_plural",
     "UcCampRecipientsAnalyse_AnalyseSyntaxesProcessed_empty"},
    {"UcListContactsAnalyse_AnalyseDomains", "UcListContactsAnalyse_AnalyseDomainsProcessed",
     "UcCampRecipientsAnalyse_AnalyseDomainsProcessed_plural", "UcCampRecipientsAnalyse_AnalyseDomainsProcessed_empty"},
};
// Same order as kRowKeys and the Check enum: the position ties a text to its row, so a new check
// needs its entry at the same index in both tables.
const char* const kInProgressKeys[] = {"UcListContactsAnalyse_AnalyseDuplicatesInProgress",
                                       "UcListContactsAnalyse_AnalyseSyntaxesInProgress",
                                       "UcListContactsAnalyse_AnalyseDomainsInProgress"};

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

} // namespace

ManagerAnalyseListPopinController::ManagerAnalyseListPopinController(const QString& title)
    : PopinContentController(title.isEmpty() ? Strings::text(QStringLiteral("UcListContactsAnalyse_Title")) : title)
{
}

ManagerAnalyseListPopinController::~ManagerAnalyseListPopinController() = default;

QWidget* ManagerAnalyseListPopinController::loadView()
{
    m_view = new QWidget;
    m_view->setAutoFillBackground(true);
    {
        QPalette palette = m_view->palette();
        palette.setColor(QPalette::Window, Qt::white);
        m_view->setPalette(palette);
    }
    m_view->resize(kViewWidth, kViewHeight);
    m_infoTextField = new QLabel(Strings::text(QStringLiteral("UcListContactsAnalyse_Info")), m_view);
    m_infoTextField->setObjectName(QStringLiteral("analyseInfo"));
    m_infoTextField->setWordWrap(true);
    m_infoTextField->setGeometry(24, 12, kViewWidth - 48, 36);
    for (int check = 0; check < CheckCount; ++check) {
        // The rows' tops fall at 58, 94 and 130, below the information label, which ends at 48,
        // and above the progress bar at 176.
        m_rows.add(m_view, 58 + 36 * check, kViewWidth - 48, kRowKeys[check],
                   QStringLiteral("listAnalyseCheck%1").arg(check));
        QObject::connect(m_rows.box(check), &QCheckBox::toggled, m_view, [this] { updateAnalyseEnabled(); });
    }
    m_progressBar = new NotificationProgressIndicatorView(m_view);
    m_progressBar->setGeometry(24, 176, kViewWidth - 48, 8);
    m_doNotAskAgain = new QCheckBox(Strings::text(QStringLiteral("UcListContactsAnalyse_DoNotAskAgain")), m_view);
    m_doNotAskAgain->setGeometry(24, kButtonTop + 4, 200, 22);
    m_cancelButton = new QPushButton(Strings::text(QStringLiteral("UcListContactsAnalyse_BtnCancelChoice")), m_view);
    m_analyseButton = new QPushButton(Strings::text(QStringLiteral("UcListContactsAnalyse_BtnAnalyse")), m_view);
    m_view->setObjectName(QStringLiteral("ManagerAnalyseListPopin"));
    m_cancelButton->setObjectName(QStringLiteral("analyseCancelButton"));
    m_analyseButton->setObjectName(QStringLiteral("analyseOkButton"));
    m_analyseButton->setDefault(true);
    // Only the top and the height count here: layoutButton() keeps them and replaces the left edge
    // and the width once the texts are set.
    for (QPushButton* button : {m_cancelButton, m_analyseButton})
        button->setGeometry(0, kButtonTop, 100, kButtonHeight);
    // Only Stop leads to cancelAnalyse(); Cancel and Close both take actionCancel(). The role is
    // read at the click, so changing the field is enough and the connection stays.
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_view,
                     [this] { m_cancelRole == CancelRole::Stop ? cancelAnalyse() : actionCancel(); });
    QObject::connect(m_analyseButton, &QPushButton::clicked, m_view,
                     [this] { m_analyseRole == AnalyseRole::Start ? actionOK() : goToExcludes(); });
    return m_view;
}

void ManagerAnalyseListPopinController::setUpAfterLoad()
{
    m_progressBar->setBackgroundColor(ColorSystem::orangeCorpColor());
    m_progressBar->hide();
    m_infoTextField->setVisible(m_showDoNotAskAgain);
    m_doNotAskAgain->setVisible(m_showDoNotAskAgain);
    if (m_showDoNotAskAgain)
        m_cancelButton->setText(Strings::text(QStringLiteral("UcListContactsAnalyse_BtnLater")));
    // The texts come first, since layoutButton() measures them. The analyse button ends at 466;
    // with a text 60 wide it is 92 wide and starts at 374, so the cancel button ends at 364.
    const int left = layoutButton(m_analyseButton, kViewWidth - 14);
    layoutButton(m_cancelButton, left - 10);
}

int ManagerAnalyseListPopinController::layoutButton(QPushButton* button, int right)
{
    const int width = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 20 + 12;
    button->setGeometry(right - width, button->y(), width, button->height());
    return right - width;
}

void ManagerAnalyseListPopinController::updateAnalyseEnabled()
{
    m_analyseButton->setEnabled(m_rows.anyChecked());
}

void ManagerAnalyseListPopinController::actionOK()
{
    // The choice is told before the checkbox is hidden; actionCancel() later finds it hidden and
    // does not tell it a second time.
    if (m_showDoNotAskAgain && m_delegate)
        m_delegate->doNotAskedAnalyseRecipients(m_doNotAskAgain->isChecked());
    m_doNotAskAgain->hide();
    m_analyseButton->hide();
    m_cancelButton->setText(Strings::text(QStringLiteral("UcListContactsAnalyse_BtnStop")));
    layoutButton(m_cancelButton, kViewWidth - 14);
    m_cancelRole = CancelRole::Stop;
    QList<QString> running;
    for (const char* key : kInProgressKeys)
        running.append(text(key));
    const bool any = m_rows.start(running);
    // Without a row to run, the bar stays hidden and the delegate is not asked for an analysis.
    if (!any)
        return;
    m_progressBar->show();
    const bool duplicates = m_rows.box(Duplicates)->isChecked();
    const bool syntaxes = m_rows.box(Syntaxes)->isChecked();
    const bool domains = m_rows.box(Domains)->isChecked();
    // The screen keeps the popin until the analysis has ended, and runs it off the main
    // thread.
    if (m_delegate)
        m_delegate->analyseDuplicates(duplicates, syntaxes, domains);
}

void ManagerAnalyseListPopinController::progressAnalyse(int duplicates, int syntaxes, int domains, float progress)
{
    // 2.0 marks the end and is no amount, so the bar and the rows get 1.0 instead. A report of 1.0
    // still counts as running: only exactly 2.0 goes on to the closing steps below.
    const float shown = progress == 2.0f ? 1.0f : progress;
    m_progressBar->show();
    m_progressBar->setProgress(shown);
    m_rows.report({duplicates, syntaxes, domains}, shown);
    if (progress != 2.0f)
        return;
    m_progressBar->hide();
    m_cancelButton->setText(Strings::text(QStringLiteral("UcListContactsAnalyse_BtnCancel")));
    m_cancelRole = CancelRole::Close;
    // Nothing was rejected, so there are no exclusions to go to: one button stays, at the right
    // edge, and no refresh is asked for. Counts of 3, 0 and 1 add up to 4 and take the steps below
    // instead.
    if (duplicates + syntaxes + domains == 0) {
        layoutButton(m_cancelButton, kViewWidth - 14);
        m_analyseButton->hide();
        return;
    }
    m_analyseButton->setText(Strings::text(QStringLiteral("UcListContactsAnalyse_GoToExcludes")));
    m_analyseRole = AnalyseRole::GoToExcludes;
    m_analyseButton->setEnabled(true);
    const int left = layoutButton(m_analyseButton, kViewWidth - 14);
    layoutButton(m_cancelButton, left - 10);
    m_analyseButton->show();
    if (m_delegate)
        m_delegate->analyseFinishNeedTableViewRefresh();
}

void ManagerAnalyseListPopinController::showDomainOutcome(int domainNames, int contacts, const QString& doubt)
{
    if (!m_rows.box(Domains)->isChecked())
        return;
    // For 1 domain and 3 contacts, `who` is the Many text with 3 and the line is the One text
    // around it. With several domains, the two-argument arg() fills both places in one pass, so a
    // percent sign in an argument is not taken for a place.
    if (contacts > 0) {
        const QString who = contacts == 1
                                ? text("UcListContactsAnalyse_ContactsOne")
                                : text("UcListContactsAnalyse_ContactsMany").arg(InterfaceNumbers::count(contacts));
        const QString line = domainNames == 1 ? text("UcListContactsAnalyse_DomainsWithoutMailServerOne").arg(who)
                                              : text("UcListContactsAnalyse_DomainsWithoutMailServerMany")
                                                    .arg(InterfaceNumbers::count(domainNames), who);
        m_rows.setTitle(Domains, line);
    }
    if (!doubt.isEmpty()) {
        // With contacts set aside, the line built above still holds and stays. With none, the
        // row's result would read like a finished check, so it says that the domains were not
        // checked.
        if (contacts == 0)
            m_rows.setTitle(Domains, text("UcListContactsAnalyse_DomainsNotChecked"));
        m_rows.markWarning(Domains);
        m_infoTextField->setText(doubt);
        m_infoTextField->setStyleSheet(QStringLiteral("color: #c0392b;"));
        m_infoTextField->show();
        fitInfoText();
    }
}

QString ManagerAnalyseListPopinController::doubtSentence(const QString& why, int contactsSetAside)
{
    if (contactsSetAside <= 0)
        return Strings::text(QStringLiteral("UcListContactsAnalyse_MailServersNotChecked")).arg(why);
    const QString who = contactsSetAside == 1
                            ? text("UcListContactsAnalyse_ContactsOne")
                            : text("UcListContactsAnalyse_ContactsMany").arg(InterfaceNumbers::count(contactsSetAside));
    return Strings::text(QStringLiteral("UcListContactsAnalyse_MailServersNotCheckedSomeKnown")).arg(why, who);
}

void ManagerAnalyseListPopinController::fitInfoText()
{
    // A label 36 high that needs 54 grows by 18: what lies below moves down by 18 and a view of
    // 270 becomes 288. A second call with the same text finds nothing to grow, and a shorter text
    // does not shrink the label.
    const int needed = m_infoTextField->heightForWidth(m_infoTextField->width());
    const int grow = needed - m_infoTextField->height();
    if (grow <= 0)
        return;
    // Taken before anything moves. The loop asks for direct children only, because a nested widget
    // already moves with its parent.
    const int below = m_infoTextField->geometry().bottom();
    for (QWidget* child : m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != m_infoTextField && child->y() > below)
            child->move(child->x(), child->y() + grow);
    }
    m_infoTextField->resize(m_infoTextField->width(), needed);
    m_view->resize(m_view->width(), m_view->height() + grow);
    updateAndCenterContainerView();
}

void ManagerAnalyseListPopinController::actionCancel()
{
    if (m_showDoNotAskAgain && m_doNotAskAgain->isVisible() && m_delegate)
        m_delegate->doNotAskedAnalyseRecipients(m_doNotAskAgain->isChecked());
    if (m_delegate)
        m_delegate->didQuitAnalyseList();
    // close() comes last in all three ways out: closing may let go of the popin, so no member is
    // used after it.
    close();
}

void ManagerAnalyseListPopinController::cancelAnalyse()
{
    if (m_delegate)
        m_delegate->didCancelAnalyseList();
    close();
}

void ManagerAnalyseListPopinController::goToExcludes()
{
    if (m_delegate)
        m_delegate->showExclude();
    close();
}
