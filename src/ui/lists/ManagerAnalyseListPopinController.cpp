#include "ManagerAnalyseListPopinController.h"

#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/StatusIcons.h"
#include "ui/screen/NotificationViews.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QThreadPool>

#include <cmath>

namespace {

constexpr int kViewWidth = 480;
constexpr int kViewHeight = 270;
constexpr int kButtonTop = 222;
constexpr int kButtonHeight = 30;

struct LineKeys
{
    const char* choice;
    const char* inProgress;
    const char* singular;
    const char* plural;
    const char* empty;
};

const LineKeys kLineKeys[] = {
    {"UcListContactsAnalyse_AnalyseDuplicates", "UcListContactsAnalyse_AnalyseDuplicatesInProgress",
     "UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed", "UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed_plural",
     "UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed_empty"},
    {"UcListContactsAnalyse_AnalyseSyntaxes", "UcListContactsAnalyse_AnalyseSyntaxesInProgress",
     "UcCampRecipientsAnalyse_AnalyseSyntaxesProcessed", "UcCampRecipientsAnalyse_AnalyseSyntaxesProcessed_plural",
     "UcCampRecipientsAnalyse_AnalyseSyntaxesProcessed_empty"},
    {"UcListContactsAnalyse_AnalyseDomains", "UcListContactsAnalyse_AnalyseDomainsInProgress",
     "UcListContactsAnalyse_AnalyseDomainsProcessed", "UcCampRecipientsAnalyse_AnalyseDomainsProcessed_plural",
     "UcCampRecipientsAnalyse_AnalyseDomainsProcessed_empty"},
};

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
    m_infoTextField->setWordWrap(true);
    m_infoTextField->setGeometry(24, 12, kViewWidth - 48, 36);
    for (int check = 0; check < CheckCount; ++check) {
        CheckRow& row = m_checks[check];
        row.box = new QCheckBox(m_view);
        row.box->setChecked(true);
        row.box->setGeometry(24, 58 + 36 * check, kViewWidth - 48, 26);
        row.image = new QLabel(m_view);
        row.image->setGeometry(24, 58 + 36 * check + 5, 16, 16);
        row.image->hide();
        row.spinner = new SpinnerView(m_view);
        row.spinner->setGeometry(24, 58 + 36 * check + 5, 16, 16);
        setLine(Check(check), text(kLineKeys[check].choice));
        QObject::connect(row.box, &QCheckBox::toggled, m_view, [this] { updateAnalyseEnabled(); });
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
    for (QPushButton* button : {m_cancelButton, m_analyseButton})
        button->setGeometry(0, kButtonTop, 100, kButtonHeight);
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
    for (const CheckRow& row : m_checks)
        row.spinner->hide();
    m_infoTextField->setVisible(m_showDoNotAskAgain);
    m_doNotAskAgain->setVisible(m_showDoNotAskAgain);
    if (m_showDoNotAskAgain)
        m_cancelButton->setText(Strings::text(QStringLiteral("UcListContactsAnalyse_BtnLater")));
    const int left = layoutButton(m_analyseButton, kViewWidth - 14);
    layoutButton(m_cancelButton, left - 10);
}

int ManagerAnalyseListPopinController::layoutButton(QPushButton* button, int right)
{
    const int width = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 20 + 12;
    button->setGeometry(right - width, button->y(), width, button->height());
    return right - width;
}

void ManagerAnalyseListPopinController::setLine(Check check, const QString& line)
{
    // Style 253 of the kit for the check-box lines, three spaces before the text.
    const AttributedString styled = FontManager::styledText(QStringLiteral("   %1").arg(line), 253);
    m_checks[check].box->setText(styled.string());
}

void ManagerAnalyseListPopinController::setImageCheckDisable(Check check, const QString& name)
{
    CheckRow& row = m_checks[check];
    row.imageName = name;
    row.image->setPixmap(QPixmap::fromImage(StatusIcons::imageNamed(name)));
    // The picture stands in place of the disabled box.
    row.image->setVisible(!row.box->isEnabled());
    row.image->setAutoFillBackground(true);
}

void ManagerAnalyseListPopinController::updateAnalyseEnabled()
{
    bool any = false;
    for (const CheckRow& row : m_checks)
        any = any || row.box->isChecked();
    m_analyseButton->setEnabled(any);
}

void ManagerAnalyseListPopinController::actionOK()
{
    if (m_showDoNotAskAgain && m_delegate)
        m_delegate->doNotAskedAnalyseRecipients(m_doNotAskAgain->isChecked());
    m_doNotAskAgain->hide();
    m_analyseButton->hide();
    m_cancelButton->setText(Strings::text(QStringLiteral("UcListContactsAnalyse_BtnStop")));
    layoutButton(m_cancelButton, kViewWidth - 14);
    m_cancelRole = CancelRole::Stop;
    bool any = false;
    for (int check = 0; check < CheckCount; ++check) {
        CheckRow& row = m_checks[check];
        row.box->setEnabled(false);
        if (!row.box->isChecked())
            continue;
        any = true;
        row.spinner->show();
        row.spinner->raise();
        row.spinner->startAnimation();
        setImageCheckDisable(Check(check), QStringLiteral("iconEmpty"));
        setLine(Check(check), text(kLineKeys[check].inProgress));
    }
    if (!any)
        return;
    m_progressBar->show();
    const bool duplicates = m_checks[Duplicates].box->isChecked();
    const bool syntaxes = m_checks[Syntaxes].box->isChecked();
    const bool domains = m_checks[Domains].box->isChecked();
    ManagerAnalyseListPopinControllerDelegate* delegate = m_delegate;
    // The screen keeps the popin until the analysis has ended.
    QThreadPool::globalInstance()->start([delegate, duplicates, syntaxes, domains] {
        if (delegate)
            delegate->analyseDuplicates(duplicates, syntaxes, domains);
    });
}

void ManagerAnalyseListPopinController::progressAnalyse(int duplicates, int syntaxes, int domains, float progress)
{
    const float shown = progress == 2.0f ? 1.0f : progress;
    m_progressBar->show();
    m_progressBar->setProgress(shown);
    const int counts[CheckCount] = {duplicates, syntaxes, domains};
    for (int check = 0; check < CheckCount; ++check) {
        CheckRow& row = m_checks[check];
        if (!row.box->isChecked())
            continue;
        const int n = counts[check];
        if (n > 0 || shown == 1.0f) {
            row.spinner->stopAnimation();
            row.spinner->hide();
            setImageCheckDisable(Check(check), QStringLiteral("warning"));
        }
        if (n < 2)
            setLine(Check(check), text(kLineKeys[check].singular).arg(QStringLiteral("1")));
        else
            setLine(Check(check), text(kLineKeys[check].plural).arg(n));
        if (n == 0 && shown == 1.0f) {
            setImageCheckDisable(Check(check), QStringLiteral("checkedroundgreen"));
            setLine(Check(check), text(kLineKeys[check].empty));
        }
    }
    if (progress != 2.0f)
        return;
    m_progressBar->hide();
    m_cancelButton->setText(Strings::text(QStringLiteral("UcListContactsAnalyse_BtnCancel")));
    m_cancelRole = CancelRole::Close;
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

void ManagerAnalyseListPopinController::actionCancel()
{
    if (m_showDoNotAskAgain && m_doNotAskAgain->isVisible() && m_delegate)
        m_delegate->doNotAskedAnalyseRecipients(m_doNotAskAgain->isChecked());
    if (m_delegate)
        m_delegate->didQuitAnalyseList();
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
