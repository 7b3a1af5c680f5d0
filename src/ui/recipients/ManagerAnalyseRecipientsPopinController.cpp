/*
 * Builds the analysis popin and moves it from choosing checks, through a running analysis, to its
 * result. The two buttons keep their place in the code but change their text and role:
 * m_cancelRole and m_analyseRole decide what a click does. actionAnalyse hands the ticked checks
 * to the delegate, whose reports come back through progressAnalyse; setUndecidedDomains and
 * setBlockedListsUnread replace the bottom text with a warning. The view must be loaded before a
 * report or warning can show, and the offered flag must be set before setUpAfterLoad runs.
 */
#include "ManagerAnalyseRecipientsPopinController.h"

#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/screen/NotificationViews.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

constexpr int kRowTop = 64;
constexpr int kRowStep = 34;
constexpr int kButtonHeight = 30;

// Each row's texts: its choice, then its results.
const AnalysisCheckRows::Keys kRowKeys[] = {
    {"UcCampRecipientsAnalyse_AnalyseBounces", "UcCampRecipientsAnalyse_AnalyseBouncesProcessed",
     "UcCampRecipientsAnalyse_AnalyseBouncesProcessed_plural", "UcCampRecipientsAnalyse_AnalyseBouncesProcessed_empty"},
    {"UcCampRecipientsAnalyse_AnalyseBlacklist", "UcCampRecipientsAnalyse_AnalyseBlacklistProcessed",
     "UcCampRecipientsAnalyse_AnalyseBlacklistProcessed_plural",
     "UcCampRecipientsAnalyse_AnalyseBlacklistProcessed_empty"},
    {"UcCampRecipientsAnalyse_AnalyseDuplicates", "UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed",
     "UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed_plural",
     "UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed_empty"},
    {"UcCampRecipientsAnalyse_AnalyseSyntaxes", "UcCampRecipientsAnalyse_AnalyseSyntaxesProcessed",
     "UcCampRecipientsAnalyse_AnalyseSyntaxesProcessed_plural",
     "UcCampRecipientsAnalyse_AnalyseSyntaxesProcessed_empty"},
    // The domains' one-or-none line is not indented.
    {"UcCampRecipientsAnalyse_AnalyseDomains", "UcListContactsAnalyse_AnalyseDomainsProcessed",
     "UcCampRecipientsAnalyse_AnalyseDomainsProcessed_plural", "UcCampRecipientsAnalyse_AnalyseDomainsProcessed_empty",
     false},
};

} // namespace

ManagerAnalyseRecipientsPopinController::ManagerAnalyseRecipientsPopinController()
    : PopinContentController(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_Title")))
{
}

ManagerAnalyseRecipientsPopinController::~ManagerAnalyseRecipientsPopinController() = default;

QWidget* ManagerAnalyseRecipientsPopinController::loadView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("ManagerAnalyseRecipientsPopin"));
    m_view->setAutoFillBackground(true);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_view->setPalette(palette);
    m_view->resize(ViewWidth, ViewHeight);

    m_topText = new QLabel(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_Question")), m_view);
    m_topText->setWordWrap(true);
    m_topText->setGeometry(24, 14, ViewWidth - 48, 40);
    // kRowKeys is indexed by the Check value, so its entries must stay in the order of that enum;
    // a swapped pair would put one check's texts on another's box.
    for (int check = 0; check < CheckCount; ++check) {
        m_rows.add(m_view, kRowTop + kRowStep * check, ViewWidth - 48, kRowKeys[check],
                   QStringLiteral("recipientsAnalyseCheck%1").arg(check));
        // m_view is the context of these connections, so they end with the view and cannot run on
        // its deleted widgets.
        QObject::connect(m_rows.box(check), &QCheckBox::toggled, m_view, [this] { updateAnalyseEnabled(); });
    }
    // With five rows this is 64 + 34 * 5 = 234: the bar fills 238 to 246, the info text 250 to
    // 290, and the buttons start at 340 - 30 - 14 = 296.
    const int belowRows = kRowTop + kRowStep * CheckCount;
    m_progressBar = new NotificationProgressIndicatorView(m_view);
    m_progressBar->setGeometry(24, belowRows + 4, ViewWidth - 48, 8);
    m_bottomText = new QLabel(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_Info")), m_view);
    m_bottomText->setObjectName(QStringLiteral("recipientsAnalyseInfo"));
    m_bottomText->setWordWrap(true);
    m_bottomText->setGeometry(24, belowRows + 16, ViewWidth - 48, 40);
    const int buttonTop = ViewHeight - kButtonHeight - 14;
    m_doNotAskAgain = new QCheckBox(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_DoNotAskAgain")), m_view);
    m_doNotAskAgain->setObjectName(QStringLiteral("recipientsAnalyseDoNotAsk"));
    m_doNotAskAgain->setGeometry(24, buttonTop + 4, 200, 22);
    m_cancelButton = new QPushButton(m_view);
    m_cancelButton->setObjectName(QStringLiteral("recipientsAnalyseCancel"));
    m_analyseButton = new QPushButton(m_view);
    m_analyseButton->setObjectName(QStringLiteral("recipientsAnalyseStart"));
    m_analyseButton->setDefault(true);
    // Only the top and the height set here last: placeButton replaces the left edge and the width
    // once the texts are known.
    for (QPushButton* button : {m_cancelButton, m_analyseButton})
        button->setGeometry(0, buttonTop, 100, kButtonHeight);
    // Later and Close both just close the popin; only Stop goes to the delegate.
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_view,
                     [this] { m_cancelRole == Role::Stop ? cancelAnalyse() : actionCancel(); });
    QObject::connect(m_analyseButton, &QPushButton::clicked, m_view,
                     [this] { m_analyseRole == Role::Analyse ? actionAnalyse() : goToExcludes(); });
    // clicked is sent for the user's clicks but not for setChecked, so showing the stored choice
    // in setUpAfterLoad is not reported to the delegate as a change.
    QObject::connect(m_doNotAskAgain, &QCheckBox::clicked, m_view, [this](bool checked) {
        if (m_delegate)
            m_delegate->doNotAskAgainChanged(checked);
    });
    return m_view;
}

void ManagerAnalyseRecipientsPopinController::setUpAfterLoad()
{
    m_progressBar->setBackgroundColor(ColorSystem::orangeCorpColor());
    m_progressBar->hide();
    if (!m_offered) {
        // Everything moves up by the question's room.
        m_view->resize(ViewWidth, ViewHeight - OnDemandShrink);
        // Direct children only: deeper widgets move with their parent and would otherwise be
        // shifted twice. The first row goes from 64 to 34 and the buttons from 296 to 266, in a
        // view 310 high.
        for (QWidget* child : m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->x(), child->y() - OnDemandShrink);
    }
    m_topText->setVisible(m_offered);
    m_doNotAskAgain->setVisible(m_offered);
    m_doNotAskAgain->setChecked(m_doNotAsk);
    m_analyseButton->setText(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_AnalyseAll")));
    m_cancelButton->setText(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_BtnLater")));
    // Comes after the texts are set, since the button widths are measured from them.
    placeButtons();
}

int ManagerAnalyseRecipientsPopinController::placeButton(QPushButton* button, int right)
{
    // A title 68 wide gives a button of 100; with its right edge at 486, the left edge answered is
    // 386.
    const int width = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 20 + 12;
    button->setGeometry(right - width, button->y(), width, button->height());
    return right - width;
}

void ManagerAnalyseRecipientsPopinController::placeButtons()
{
    const int right = ViewWidth - 14;
    // isHidden tells of an explicit hide(), whereas isVisible would also be false while the popin
    // itself is not yet on screen. With the analyse button gone, the cancel button takes the right
    // edge.
    if (m_analyseButton->isHidden()) {
        placeButton(m_cancelButton, right);
        return;
    }
    // The inner call runs first and gives the analyse button's left edge; the cancel button ends
    // 10 to the left of it.
    placeButton(m_cancelButton, placeButton(m_analyseButton, right) - 10);
}

void ManagerAnalyseRecipientsPopinController::updateAnalyseEnabled()
{
    m_analyseButton->setEnabled(m_rows.anyChecked());
}

void ManagerAnalyseRecipientsPopinController::actionAnalyse()
{
    m_doNotAskAgain->hide();
    m_analyseButton->setEnabled(false);
    // With no box ticked nothing starts: the roles stay as they were, and ticking a box enables
    // the button again through updateAnalyseEnabled.
    const bool any = m_rows.start();
    if (!any)
        return;
    m_progressBar->show();
    m_cancelButton->setText(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_BtnStop")));
    // The running state is complete before the delegate is called, so a report that arrives during
    // that call is not overwritten afterwards.
    m_cancelRole = Role::Stop;
    placeButtons();
    if (!m_delegate)
        return;
    AddressAnalysis::Checks checks;
    // The boxes are read after start(), and again when results or warnings are shown: their ticks
    // are the record of which checks were asked for.
    checks.bounces = m_rows.box(Bounces)->isChecked();
    checks.blacklists = m_rows.box(Unsubscribes)->isChecked();
    checks.duplicates = m_rows.box(Duplicates)->isChecked();
    checks.syntax = m_rows.box(Syntaxes)->isChecked();
    checks.domains = m_rows.box(Domains)->isChecked();
    m_delegate->analyseRecipients(checks);
}

void ManagerAnalyseRecipientsPopinController::progressAnalyse(const AddressAnalysis::Counts& counts, float progress)
{
    if (!isViewLoaded())
        return;
    // 2 is the mark of the last report, not an amount, so the bar and the rows get 1 in its place;
    // 0.4 passes through as it is. A float holds 2 exactly, so the comparison is reliable.
    const float shown = progress == 2.0f ? 1.0f : progress;
    m_progressBar->show();
    m_progressBar->setProgress(shown);
    m_progressBar->update();
    // The counts are listed in the order of the Check enum, as the rows are.
    m_rows.report({counts.bounces, counts.blacklisted, counts.duplicates, counts.syntax, counts.domains}, shown);
    m_domainsFound = counts.domains;
    // Runs after report() so that the domains row's warning is the last thing written to it, at
    // each report.
    showUncheckedDomainsRow();
    if (progress != 2.0f)
        return;
    m_progressBar->hide();
    m_cancelButton->setText(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_BtnCancel")));
    m_cancelRole = Role::Close;
    const int sum = counts.bounces + counts.blacklisted + counts.duplicates + counts.syntax + counts.domains;
    // Nothing was excluded, so there is nowhere to lead: only the closing button stays. Three
    // duplicates and no other finding give a sum of 3 and go on below.
    if (sum <= 0) {
        m_analyseButton->hide();
        placeButtons();
        return;
    }
    if (m_delegate)
        m_delegate->refreshTableWithReload();
    m_analyseButton->setText(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_GoToExcludes")));
    // The same button now leads to the excluded recipients; it has to be enabled again because
    // actionAnalyse disabled it.
    m_analyseRole = Role::GoToExcludes;
    m_analyseButton->setEnabled(true);
    m_analyseButton->show();
    placeButtons();
}

void ManagerAnalyseRecipientsPopinController::setUndecidedDomains(int domains)
{
    if (!isViewLoaded() || domains <= 0)
        return;
    // Kept for the reports still to come, while m_domainsFound is kept for this call, so the row
    // comes out the same whichever of the two arrives first.
    m_undecidedDomains = domains;
    showUncheckedDomainsRow();
    const QString key = domains == 1 ? QStringLiteral("UcCampRecipientsAnalyse_DomainsUndecided")
                                     : QStringLiteral("UcCampRecipientsAnalyse_DomainsUndecided_plural");
    m_bottomText->setText(Strings::text(key).arg(InterfaceNumbers::count(domains)));
    m_bottomText->setStyleSheet(QStringLiteral("QLabel { color: #d0021b; }"));
    // The warning reads from its first line to its last: the popin grows under it.
    const int grow = m_bottomText->heightForWidth(m_bottomText->width()) - m_bottomText->height();
    // A text of 40 that needs 64 gives a growth of 24; one that already fits leaves the layout
    // alone.
    if (grow <= 0)
        return;
    // Taken before the text is resized. bottom() is the last row inside the text, 289 for a top of
    // 250 and a height of 40, so the buttons at 296 move down and the check rows stay.
    const int below = m_bottomText->geometry().bottom();
    for (QWidget* child : m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != m_bottomText && child->y() > below)
            child->move(child->x(), child->y() + grow);
    }
    m_bottomText->resize(m_bottomText->width(), m_bottomText->height() + grow);
    m_view->resize(m_view->width(), m_view->height() + grow);
    // Called last, once the view has its new height.
    updateAndCenterContainerView();
}

void ManagerAnalyseRecipientsPopinController::showUncheckedDomainsRow()
{
    // A count of bad domains above 0 stays on the row, and an unticked check has nothing to
    // report.
    if (m_undecidedDomains <= 0 || m_domainsFound > 0 || !m_rows.box(Domains)->isChecked())
        return;
    m_rows.setTitle(Domains, Strings::text(QStringLiteral("UcListContactsAnalyse_DomainsNotChecked")));
    m_rows.markWarning(Domains);
}

void ManagerAnalyseRecipientsPopinController::setBlockedListsUnread(const QString& cause)
{
    if (!isViewLoaded())
        return;
    // No row found "nothing": each ticked one shows the warning over its choice.
    for (int check = 0; check < CheckCount; ++check) {
        if (!m_rows.box(check)->isChecked())
            continue;
        // Only ticked rows are marked, since the others were not part of the analysis.
        m_rows.markWarning(check);
        m_rows.setTitle(check, Strings::text(QString::fromLatin1(kRowKeys[check].choice)), false);
    }
    m_progressBar->hide();
    m_bottomText->setText(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_BlockedListsUnread")).arg(cause));
    m_bottomText->setStyleSheet(QStringLiteral("QLabel { color: #d0021b; }"));
    m_bottomText->resize(m_bottomText->width(), m_bottomText->heightForWidth(m_bottomText->width()));
    // Hidden before placeButtons, which then moves the cancel button to the right edge.
    m_analyseButton->hide();
    m_cancelButton->setText(Strings::text(QStringLiteral("UcCampRecipientsAnalyse_BtnCancel")));
    m_cancelRole = Role::Close;
    placeButtons();
}

void ManagerAnalyseRecipientsPopinController::actionCancel()
{
    close();
}

void ManagerAnalyseRecipientsPopinController::cancelAnalyse()
{
    // The popin changes when the analysis's last report arrives.
    if (m_delegate)
        m_delegate->stopAnalyse();
}

void ManagerAnalyseRecipientsPopinController::goToExcludes()
{
    // The delegate is told before the popin closes.
    if (m_delegate)
        m_delegate->goToExclude();
    close();
}
