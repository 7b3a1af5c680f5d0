/*
 * Shows how a campaign's split test stands and, for a manual split, lets the user pick which of
 * the two sends goes to the rest. loadView builds the widgets of both kinds of split and then
 * hides those that do not apply, and setUpAfterLoad fills in the rates from a background query. A
 * choice runs through decision, costChoice and confirmChoice; m_choosing blocks a second one until
 * endChoice clears it. The campaign taken from the loan has to be given back when that path ends.
 * Background work holds the popin by weak pointer and returns to the GUI thread before touching
 * its widgets.
 */
#include "SplitDecisionPopinController.h"

#include "campaignmanager/CampaignLoan.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "sending/SendResultTexts.h"
#include "session/StoreManager.h"
#include "statistics/ActivityGlobalRepository.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/ChoicePopinText.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinManager.h"

#include "core/Dispatch.h"
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 430;
// Measured inside a rate panel, not in the view. The bars stand 26 pixels lower, at y 176, and the
// A and B captions under them start at y 180.
constexpr int kBarBottom = 150;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

QLabel* label(QWidget* parent, const QString& name, const QString& css)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(css);
    return label;
}

// Runs on the GUI thread, for as long as the popin lives.
void onGuiThread(const std::weak_ptr<PopinContentController>& popin, std::function<void(PopinContentController&)> run)
{
    // Queued even if the caller is already on the GUI thread, so run starts from a later pass of
    // the event loop. The receiver is qApp because the popin may be gone by then: lock() then
    // gives null and nothing runs. Otherwise the locked pointer keeps the popin alive until run
    // returns.
    QMetaObject::invokeMethod(
        qApp,
        [popin, run = std::move(run)] {
            if (const auto shown = popin.lock())
                run(*shown);
        },
        Qt::QueuedConnection);
}

void showResult(const QString& title, const QString& caption, const QString& close)
{
    // There is nothing to decide here, so the first caption stays empty and the one that is given
    // just closes the popin.
    ChoicePopinController::displayWithTitle(
        title, caption, QString(), close, QVariant(), nullptr, [](ChoicePopinController* popin) { popin->close(); },
        nullptr);
}

} // namespace

// The same name must be passed to take() and giveBack(), which is why both sides call this
// function and do not repeat the literal.
QString SplitDecisionPopinController::retainer()
{
    return QStringLiteral("SplitDecision");
}

// Members are initialised in the header's order: m_campaignID reads the member m_campaign, since
// the parameter has been moved from, and m_metadata needs m_campaignID and m_accountID. Moving
// these declarations in the header would break that chain. Both the campaign and the metadata may
// be null, and later code tests for it.
SplitDecisionPopinController::SplitDecisionPopinController(Navigator* navigator, std::shared_ptr<StoreManager> store,
                                                           std::shared_ptr<CampaignLoan> campaign, QString accountID)
    : PopinContentController(text("UcCampSplitTestDecision_Title"))
    , m_navigator(navigator)
    , m_store(std::move(store))
    , m_campaign(std::move(campaign))
    , m_accountID(std::move(accountID))
    , m_campaignID(m_campaign ? m_campaign->campaignID() : QString())
    , m_metadata(CampaignManager::metadataWithCampaignID(m_campaignID, m_accountID))
{
}

SplitDecisionPopinController::~SplitDecisionPopinController() = default;

std::shared_ptr<SplitDecisionPopinController> SplitDecisionPopinController::displayWithCampaign(
    Navigator* navigator, std::shared_ptr<StoreManager> store, std::shared_ptr<CampaignLoan> campaign,
    const QString& accountID)
{
    // The popin has to be owned by a shared pointer, because setUpAfterLoad and decision hand
    // weak_from_this() to background work. Without such an owner, that pointer would be expired
    // and no result would arrive.
    auto popin = create<SplitDecisionPopinController>(navigator, std::move(store), std::move(campaign), accountID);
    PopinManager::instance().display(popin);
    return popin;
}

// Trigger kind 0 leaves the decision to the user. Missing metadata counts as automatic, so no
// winner can be chosen without it.
bool SplitDecisionPopinController::isManual() const
{
    return m_metadata && m_metadata->SplitTriggerKind() == 0;
}

QString SplitDecisionPopinController::kindText() const
{
    // The kinds are titles elsewhere ("The sender"); here they run inside a sentence.
    QString kind = kindTitle();
    // An unknown kind gives an empty title, and indexing its first character would be out of
    // range.
    if (!kind.isEmpty())
        kind[0] = kind[0].toLower();
    return kind;
}

QString SplitDecisionPopinController::kindTitle() const
{
    // Missing metadata takes the value 0, which falls to the default and gives an empty title.
    switch (m_metadata ? m_metadata->SplitMessageKind() : 0) {
    case 1:
        return text("UcCampSplitTestDecision_SplitOnSender");
    case 2:
        return text("UcCampSplitTestDecision_SplitOnObject");
    case 3:
        return text("UcCampSplitTestDecision_SplitOnMessage");
    default:
        return QString();
    }
}

QWidget* SplitDecisionPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SplitDecisionPopinController"));
    view->resize(kWidth, kHeight);
    // A child widget paints its palette's window colour only when auto-fill is on, so the white
    // set below needs this flag.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    // The builders come before the block that hides widgets, since that block uses the pointers
    // they set. buildChoice and buildRemainingTime place their texts at the same height, y 66, so
    // only one of the two sets may stay visible.
    buildInfo(view);
    buildChoice(view);
    buildRemainingTime(view);
    m_openPanel = buildRatePanel(view, QStringLiteral("splitDecisionOpenRates"),
                                 text("UcCampSplitTestDecision_RateOpen"), m_openLabels, m_openBars);
    m_clickPanel = buildRatePanel(view, QStringLiteral("splitDecisionClickRates"),
                                  text("UcCampSplitTestDecision_RateClick"), m_clickLabels, m_clickBars);
    if (isManual()) {
        m_remainingView->hide();
        m_graphTitle->hide();
    } else {
        // The graph's title names the rate, the panels need no heading of their own.
        for (QWidget* panel : {m_openPanel.data(), m_clickPanel.data()}) {
            // Found by the name buildRatePanel gives it, the panel's own name followed by "Title".
            // Both places must change together.
            if (auto* heading = panel->findChild<QLabel*>(panel->objectName() + QStringLiteral("Title")))
                heading->hide();
        }
        // buildChoice may have shown some of these according to the state, so they are hidden
        // again here. An automatic split names its winner in the graph's title.
        m_winnerA->hide();
        m_winnerB->hide();
        m_openSwitch->hide();
        m_clickSwitch->hide();
        m_winner->hide();
        m_details->hide();
    }
    // Trigger kind 2 starts on the click rate, any other kind on the open rate. For a manual
    // split, kind 0, this is only the first view and the user can switch.
    m_openSwitch->setChecked(!m_metadata || m_metadata->SplitTriggerKind() != 2);
    m_clickSwitch->setChecked(!m_openSwitch->isChecked());
    // Needed even after the switches are set: unchecking a button that was never checked emits no
    // toggled signal, so the panels would both stay visible, one on top of the other.
    showPanels();
    buildCloseAndReportButtons(view);
    return view;
}

void SplitDecisionPopinController::buildCloseAndReportButtons(QWidget* view)
{
    // The drawn width is cut to whole pixels before the margin is added: a title of 71.6 pixels
    // gives 71 + 30 = 101.
    const auto widthOf = [](PointingHandCursorButton* button) {
        return int(ChoicePopinText::drawnWidth(button->attributedTitle())) + 30;
    };
    m_closeButton = PopinButtons::makeDismissButton(view);
    m_closeButton->setObjectName(QStringLiteral("splitDecisionClose"));
    m_closeButton->setAttributedTitle(FontManager::styledText(text("UcCampSplitTestDecision_Close"), 2503));
    // The slot is named by a string, so the compiler will not notice if closeAction is renamed.
    m_closeButton->setTarget(this, "closeAction");
    m_reportButton = PopinButtons::makeAlternativeButton(view);
    m_reportButton->setObjectName(QStringLiteral("splitDecisionReport"));
    m_reportButton->setAttributedTitle(FontManager::styledText(text("UcCampSplitTestDecision_Report"), 2511));
    m_reportButton->setTarget(this, "showReportAction");

    // A report exists once the split finished or its winner was chosen.
    const qint64 state = m_metadata ? m_metadata->State() : 0;
    const bool report =
        (state == 2 || state == 3) && m_navigator && m_navigator->canOpen(Navigator::Destination::CampaignReport);
    // Buttons are laid out from the right edge, 600 - 14 = 586. A report button 120 wide spans 466
    // to 586 and leaves 460 as the right edge for the close button; without a report, the close
    // button itself ends at 586.
    int right = kWidth - 14;
    const int y = kHeight - 50;
    if (report) {
        const int width = widthOf(m_reportButton);
        m_reportButton->setGeometry(right - width, y, width, 30);
        right -= width + 6;
    }
    m_reportButton->setVisible(report);
    const int width = widthOf(m_closeButton);
    m_closeButton->setGeometry(right - width, y, width, 30);
}

void SplitDecisionPopinController::buildInfo(QWidget* view)
{
    m_info = label(view, QStringLiteral("splitDecisionInfo"), QStringLiteral("color: rgb(94, 94, 94); font: 13px;"));
    m_info->setWordWrap(true);
    // Three lines: the automatic set-up runs that long in French.
    m_info->setGeometry(30, 12, kWidth - 60, 54);
    // The sentence is assembled from translated pieces joined by spaces, with the variable parts
    // in bold. As the label then holds rich text, the kind is escaped so that no character in it
    // is read as markup.
    QStringList pieces{text("UcCampSplitTestDecision_AutomaticSplitMessage1"),
                       QStringLiteral("<b>%1</b>").arg(kindText().toHtmlEscaped())};
    if (isManual()) {
        pieces << text("UcCampSplitTestDecision_ManualSplitMessage2");
    } else {
        // The fallbacks for missing metadata describe an open-rate split with a delay of 0 hours.
        const qint64 trigger = m_metadata ? m_metadata->SplitTriggerKind() : 1;
        const qint64 delay = m_metadata ? m_metadata->SplitDelay().value_or(0) : 0;
        const qint64 unit = m_metadata ? m_metadata->SplitDelayKind() : 0;
        QString unitKey = unit == 1 ? QStringLiteral("VmCampSplitTestDecision_Days")
                                    : QStringLiteral("VmCampSplitTestDecision_Hours");
        // 0 and 1 take the singular key, 2 and above the plural. A delay of 3 with unit 1
        // therefore reads VmCampSplitTestDecision_Days_plural.
        if (delay >= 2)
            unitKey += QStringLiteral("_plural");
        // A unit other than 0 or 1 has no word, so the number then stands alone, even though
        // unitKey holds the hours key.
        pieces << text("UcCampSplitTestDecision_AutomaticSplitMessage2")
               << QStringLiteral("<b>%1</b>")
                      .arg(text(trigger == 2 ? "UcCampSplitTestDecision_Click" : "UcCampSplitTestDecision_Open"))
               << text("UcCampSplitTestDecision_AutomaticSplitMessage3")
               << QStringLiteral("<b>%1 %2</b>")
                      .arg(delay)
                      .arg(unit == 0 || unit == 1 ? Strings::text(unitKey) : QString());
    }
    m_info->setText(pieces.join(QLatin1Char(' ')));
}

void SplitDecisionPopinController::buildChoice(QWidget* view)
{
    m_details = label(view, QStringLiteral("splitDecisionDetails"), QStringLiteral("color: rgb(94, 94, 94);"));
    m_details->setWordWrap(true);
    m_details->setGeometry(30, 66, kWidth - 60, 36);
    m_winner =
        label(view, QStringLiteral("splitDecisionWinner"), QStringLiteral("color: rgb(243, 146, 0); font: bold 15px;"));
    m_winner->setAlignment(Qt::AlignCenter);
    // Takes the same place as the details above. The state decides below which of the two is
    // shown.
    m_winner->setGeometry(30, 66, kWidth - 60, 30);
    m_winnerA = PopinButtons::makeConfirmButton(view);
    m_winnerA->setObjectName(QStringLiteral("splitDecisionChooseA"));
    m_winnerA->setAttributedTitle(FontManager::styledText(text("UcCampSplitTestDecision_ChooseA"), 2511));
    m_winnerA->setGeometry(30, 108, 160, 30);
    m_winnerA->setTarget(this, "winnerAChoiceAction");
    m_winnerB = PopinButtons::makeConfirmButton(view);
    m_winnerB->setObjectName(QStringLiteral("splitDecisionChooseB"));
    m_winnerB->setAttributedTitle(FontManager::styledText(text("UcCampSplitTestDecision_ChooseB"), 2511));
    m_winnerB->setGeometry(200, 108, 160, 30);
    m_winnerB->setTarget(this, "winnerBChoiceAction");
    m_openSwitch = new QRadioButton(text("UcCampSplitTestDecision_OpenRate"), view);
    m_openSwitch->setObjectName(QStringLiteral("splitDecisionOpenSwitch"));
    m_openSwitch->setGeometry(380, 104, 200, 20);
    m_clickSwitch = new QRadioButton(text("UcCampSplitTestDecision_ClickRate"), view);
    m_clickSwitch->setObjectName(QStringLiteral("splitDecisionClickSwitch"));
    m_clickSwitch->setGeometry(380, 124, 200, 20);
    // Watching one button is enough, because two radio buttons with the same parent exclude each
    // other and every switch toggles this one. The panels do not exist yet at this point;
    // showPanels returns early until they do.
    connect(m_openSwitch, &QRadioButton::toggled, this, [this] { showPanels(); });

    const qint64 state = m_metadata ? m_metadata->State() : 0;
    const QString winner = m_metadata ? m_metadata->SplitWinnerSend() : QString();
    // States 2 and 3 close the choice even when no winner is recorded; the winner line is then
    // hidden too. A recorded winner that is not send A is shown as B.
    if (state == 2 || state == 3) {
        // Decided: the winner, no choice left.
        if (!winner.isEmpty())
            m_winner->setText(Strings::text(QStringLiteral("UcCampSplitTestDecision_WinnerGroup"))
                                  .arg(winner == m_metadata->SendA() ? QStringLiteral("A") : QStringLiteral("B")));
        m_winner->setVisible(!winner.isEmpty());
        m_winnerA->hide();
        m_winnerB->hide();
        m_details->hide();
    } else {
        m_details->setText(Strings::text(QStringLiteral("UcCampSplitTestDecision_ImageMessage")).arg(kindText()));
        m_winner->hide();
    }
}

// Creates the countdown and the graph's title for both kinds of split, because loadView hides them
// through their pointers when the split is manual. Only an automatic split without a winner and
// with a valid send date gets a timer.
void SplitDecisionPopinController::buildRemainingTime(QWidget* view)
{
    m_remainingView = new QWidget(view);
    m_remainingView->setObjectName(QStringLiteral("splitDecisionRemainingTime"));
    m_remainingView->setGeometry(30, 66, kWidth - 60, 70);
    m_remaining = label(m_remainingView, QStringLiteral("splitDecisionRemainingText"),
                        QStringLiteral("color: rgb(94, 94, 94); font: bold 14px;"));
    m_remaining->setAlignment(Qt::AlignCenter);
    m_remaining->setGeometry(0, 10, m_remainingView->width(), 40);
    m_graphTitle = label(view, QStringLiteral("splitDecisionRateGraphTitle"),
                         QStringLiteral("color: rgb(94, 94, 94); font: bold 13px;"));
    m_graphTitle->setAlignment(Qt::AlignCenter);
    // Lies on the row where the panels have their own headings, which is why loadView keeps just
    // one of the two visible.
    m_graphTitle->setGeometry(30, 150, kWidth - 60, 20);
    if (isManual())
        return;
    const QString winner = m_metadata ? m_metadata->SplitWinnerSend() : QString();
    // Follows the same rule as showPanels: kind 2 is judged on clicks, so the title and the
    // visible panel name the same rate.
    const QString rate = text(m_metadata && m_metadata->SplitTriggerKind() == 2 ? "UcCampSplitTestDecision_RateClick"
                                                                                : "UcCampSplitTestDecision_RateOpen");
    if (winner.isEmpty())
        m_graphTitle->setText(Strings::text(QStringLiteral("UcCampSplitTestDecision_CurrentOpeningRate")).arg(rate));
    else
        m_graphTitle->setText(
            Strings::text(QStringLiteral("UcCampSplitTestDecision_WinnerRateGroup"))
                .arg(rate, winner == m_metadata->SendA() ? QStringLiteral("A") : QStringLiteral("B")));
    const QDateTime sent = m_campaign ? m_campaign->firstSendDate() : QDateTime();
    // With a winner there is nothing to wait for, and without a valid send date no end can be
    // computed. The text is then fixed, and refreshRemainingTime must not be called since
    // m_remainingTimer stays null.
    if (!winner.isEmpty() || !sent.isValid()) {
        m_remaining->setText(QStringLiteral("%1 : %2").arg(text("UcCampSplitTestDecision_TimeRemainning"),
                                                           text("UcCampSplitTestDecision_Finished")));
        return;
    }
    m_decisionDate =
        SplitDecisionFigures::decisionDate(sent, m_metadata->SplitDelay().value_or(0), m_metadata->SplitDelayKind());
    m_remainingTimer = new QTimer(this);
    m_remainingTimer->setInterval(1000);
    connect(m_remainingTimer, &QTimer::timeout, this, [this] { refreshRemainingTime(); });
    // Fills in the text at once, where the first tick would leave it blank for a second, and
    // starts the timer if time is left.
    refreshRemainingTime();
}

// Called once by buildRemainingTime and then by the timer. The time left is computed from the
// clock on each call and not counted down, so late or missed ticks cause no drift.
void SplitDecisionPopinController::refreshRemainingTime()
{
    const qint64 seconds = m_decisionDate ? QDateTime::currentDateTimeUtc().secsTo(*m_decisionDate) : 0;
    const SplitDecisionFigures::TimeLeft left = SplitDecisionFigures::timeLeft(seconds);
    m_remaining->setText(Strings::text(QStringLiteral("UcCampSplitTestDecision_TimeLeft"))
                             .arg(left.days)
                             .arg(left.hours)
                             .arg(left.minutes));
    // The interval is set already, so start() just begins or renews the one-second wait. Once the
    // date is reached the timer stops and the last text stays.
    if (seconds > 0)
        m_remainingTimer->start();
    else
        m_remainingTimer->stop();
}

// Builds one panel with a bar and a rate label for each group. The caller passes arrays of two,
// filled with A at index 0 and B at index 1, the order rateLabel and rateBar rely on. Both panels
// get the same geometry, so showPanels must keep one hidden.
QWidget* SplitDecisionPopinController::buildRatePanel(QWidget* view, const QString& name, const QString& title,
                                                      QLabel** labels, QWidget** bars)
{
    auto* panel = new QWidget(view);
    panel->setObjectName(name);
    panel->setGeometry(30, 150, kWidth - 60, 200);
    QLabel* heading = label(panel, name + QStringLiteral("Title"), QStringLiteral("color: rgb(94, 94, 94);"));
    heading->setText(title);
    heading->setGeometry(0, 0, panel->width(), 20);
    const QString colours[] = {QStringLiteral("rgb(243, 146, 0)"), QStringLiteral("rgb(74, 144, 226)")};
    for (int group = 0; group < 2; ++group) {
        // Column A starts at x 180 and B at 320. The 40 pixel bar is inset by 10, which centres it
        // under its 60 pixel label.
        const int x = 180 + group * 140;
        QLabel* caption = label(panel, QString(), QStringLiteral("color: rgb(94, 94, 94); font: bold 13px;"));
        caption->setText(group == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(x, kBarBottom + 30, 60, 18);
        bars[group] = new QWidget(panel);
        bars[group]->setAttribute(Qt::WA_StyledBackground);
        bars[group]->setStyleSheet(QStringLiteral("background: %1;").arg(colours[group]));
        // Height 0 until showRates sets one. The y is already the base line from which the bar
        // will grow.
        bars[group]->setGeometry(x + 10, kBarBottom + 26, 40, 0);
        labels[group] = label(panel, name + (group == 0 ? QStringLiteral("A") : QStringLiteral("B")),
                              QStringLiteral("color: rgb(94, 94, 94); font: 13px;"));
        labels[group]->setAlignment(Qt::AlignCenter);
        labels[group]->setGeometry(x, kBarBottom + 4, 60, 18);
    }
    return panel;
}

QLabel* SplitDecisionPopinController::rateLabel(bool open, bool sendA) const
{
    // The labels are plain pointers that stay null until loadView has built the panels.
    return (open ? m_openLabels : m_clickLabels)[sendA ? 0 : 1];
}

QWidget* SplitDecisionPopinController::rateBar(bool open, bool sendA) const
{
    return (open ? m_openBars : m_clickBars)[sendA ? 0 : 1];
}

void SplitDecisionPopinController::setUpAfterLoad()
{
    // Draws the panels without figures first, so they are complete while the query runs. This call
    // also sets the loaded flag and emits ratesShown, hence the reset on the next line: the flag
    // must stay false until the database has answered.
    showRates({});
    m_ratesLoaded = false;
    if (!m_metadata)
        return;
    // The figures come from the account's activity database, off the GUI thread.
    const std::weak_ptr<PopinContentController> popin = weak_from_this();
    // Plain copies for the background job, which must not read members of a popin that may be
    // destroyed while it runs.
    const QString account = m_accountID;
    const QString campaign = m_campaignID;
    const QString sendA = m_metadata->SendA();
    const QString sendB = m_metadata->SendB();
    runInBackground([popin, account, campaign, sendA, sendB] {
        // Created inside the job, so that opening and querying happen on the same background
        // thread.
        ActivityGlobalRepository repository(account);
        const QList<QVariantMap> rows = repository.splitStatWhereCampaignId(campaign, sendA, sendB);
        onGuiThread(popin, [rows](PopinContentController& shown) {
            // The cast holds because the weak pointer was made from this very object.
            static_cast<SplitDecisionPopinController&>(shown).showRates(rows);
        });
    });
}

// Called twice: with no rows as soon as the view is loaded, then with the rows of the query. It
// only moves and relabels existing widgets, so it can be repeated safely with new figures.
void SplitDecisionPopinController::showRates(const QList<QVariantMap>& rows)
{
    m_rates = SplitDecisionFigures::ratesFromRows(rows, m_metadata ? m_metadata->SendA() : QString(),
                                                  m_metadata ? m_metadata->SendB() : QString());
    // Rows are open then click, columns A then B. The loops below turn index 0 into true for
    // rateBar and rateLabel, so this order must match theirs.
    const NumberText::Rate values[2][2] = {{m_rates.openA, m_rates.openB}, {m_rates.clickA, m_rates.clickB}};
    const NumberStyle style = InterfaceNumbers::style();
    for (int kind = 0; kind < 2; ++kind) {
        for (int group = 0; group < 2; ++group) {
            const int rate = SplitDecisionFigures::barPercent(values[kind][group]);
            QWidget* bar = rateBar(kind == 0, group == 0);
            QLabel* caption = rateLabel(kind == 0, group == 0);
            // The bar grows upward from its base, the rate just above it.
            bar->setGeometry(bar->x(), kBarBottom + 26 - rate, bar->width(), rate);
            caption->setText(NumberText::rateText(values[kind][group], style));
            // One pixel stands for one percent. At 40 the bar runs from y 136 to 176, and its 18
            // pixel label goes to 136 - 18 - 2 = 116. The bar has to be placed first, since the
            // label reads its y.
            caption->move(caption->x(), bar->y() - caption->height() - 2);
        }
    }
    m_ratesLoaded = true;
    emit ratesShown();
}

void SplitDecisionPopinController::showPanels()
{
    if (!m_openPanel || !m_clickPanel)
        return;
    // A manual split follows the user's switch. An automatic one ignores the switches, which are
    // hidden, and shows the rate its trigger is judged on.
    const bool open = isManual() ? m_openSwitch->isChecked() : m_metadata && m_metadata->SplitTriggerKind() != 2;
    m_openPanel->setVisible(open);
    m_clickPanel->setVisible(!open);
}

void SplitDecisionPopinController::winnerAChoiceAction()
{
    decision(true);
}

void SplitDecisionPopinController::winnerBChoiceAction()
{
    decision(false);
}

void SplitDecisionPopinController::closeAction()
{
    close();
}

void SplitDecisionPopinController::showReportAction()
{
    // Asked again at the click, since the answer obtained when the button was built may have
    // changed.
    if (!m_navigator || !m_navigator->canOpen(Navigator::Destination::CampaignReport))
        return;
    // Copied before close(), which may release the last reference to this popin. After that call,
    // only the locals may be used.
    Navigator* navigator = m_navigator;
    const QString campaignID = m_campaignID;
    close();
    navigator->open(Navigator::Destination::CampaignReport, campaignID);
}

void SplitDecisionPopinController::decision(bool sendA)
{
    // One choice at a time: a second click while the first is costed is refused.
    if (!m_metadata || m_choosing)
        return;
    // Set here on the GUI thread, before the job starts, so a second click already finds it.
    m_choosing = true;
    setCosting(true);
    // Taking the campaign may wait for its entry's lock and reads its databases: off the
    // GUI thread. The popin may close meanwhile; the campaign is then given back.
    const std::weak_ptr<PopinContentController> popin = weak_from_this();
    const auto loan = m_campaign;
    runInBackground([popin, loan, sendA] {
        // A null manager, from a missing loan or a failed take, still travels back to the GUI
        // thread, where costChoice reports it.
        std::shared_ptr<CampaignManager> manager = loan ? loan->take(retainer()) : nullptr;
        runOnMainThreadAsync([popin, loan, sendA, manager = std::move(manager)] {
            const auto shown = popin.lock();
            if (!shown) {
                // Nobody is left to ask, so the hold is released here. A manager exists only if
                // the loan did, so the loan needs no test of its own.
                if (manager)
                    loan->giveBack(retainer());
                return;
            }
            static_cast<SplitDecisionPopinController&>(*shown).costChoice(sendA, manager);
        });
    });
}

// Ends a choice that was declined or failed and lets the user make another. After a successful
// send it is not called, as the decision popin closes.
void SplitDecisionPopinController::endChoice()
{
    m_choosing = false;
    setCosting(false);
}

// Locks or frees the popin while the campaign is being taken. It leaves m_choosing alone:
// confirmChoice lifts the lock early, yet a new choice is still refused. The two rate switches
// stay usable throughout.
void SplitDecisionPopinController::setCosting(bool costing)
{
    for (QWidget* control : {static_cast<QWidget*>(m_winnerA.data()), static_cast<QWidget*>(m_winnerB.data()),
                             static_cast<QWidget*>(m_closeButton.data()), static_cast<QWidget*>(m_reportButton.data())})
        if (control)
            control->setEnabled(!costing);
    setCloseable(!costing);
    activateProgressIndicator(costing);
}

void SplitDecisionPopinController::costChoice(bool sendA, const std::shared_ptr<CampaignManager>& manager)
{
    // Nothing was taken, so there is nothing to give back; ending the choice is enough. decision
    // has already refused a null m_metadata, so it can be read here.
    if (!manager) {
        endChoice();
        // Without the campaign nothing can be sent nor costed: the choice is given up.
        QV_LOG_ERROR("[SplitDecision] The campaign %1 could not be loaded", m_campaignID);
        return showResult(
            text("UcCampSend_SendSplit_Error_Title"),
            SendResultTexts::failed("UcCampSend_SendSplit_Error_Content",
                                    m_metadata->DisplayName().isEmpty() ? m_campaignID : m_metadata->DisplayName(), -1),
            text("UcCampSend_SendSplit_Error_Close"));
    }
    confirmChoice(sendA, manager);
}

void SplitDecisionPopinController::confirmChoice(bool sendA, const std::shared_ptr<CampaignManager>& manager)
{
    // The wait is over, so the progress indicator goes and the popin can be closed again.
    // m_choosing remains set until the confirmation is answered.
    setCosting(false);
    const QString group = sendA ? QStringLiteral("A") : QStringLiteral("B");
    // The rest's credits were counted with the campaign's send, as its confirmation said:
    // choosing the winner costs nothing more, whatever the balance now.
    const auto loan = m_campaign;
    // The confirmation's handlers may run after the decision popin has gone, so they hold it
    // weakly and capture the loan and names by value.
    const std::weak_ptr<PopinContentController> decisionPopin = weak_from_this();
    const QString campaignID = m_campaignID;
    const QString campaignName = manager->metadata() && !manager->metadata()->DisplayName().isEmpty()
                                     ? manager->metadata()->DisplayName()
                                     : m_campaignID;
    // Declined or closed: the campaign goes back, another choice may be made.
    const auto release = [loan, decisionPopin](ChoicePopinController*) {
        // Done before looking for the popin: the campaign must go back even if the decision popin
        // no longer exists.
        loan->giveBack(retainer());
        if (const auto decided = decisionPopin.lock())
            static_cast<SplitDecisionPopinController&>(*decided).endChoice();
    };
    const auto confirmed = [loan, manager, sendA, decisionPopin, campaignID,
                            campaignName](ChoicePopinController* popin) {
        // From here the request is under way, so the confirmation can no longer be dismissed and
        // stays up until the answer arrives.
        popin->setCloseable(false);
        const std::weak_ptr<PopinContentController> confirmation = popin->weak_from_this();
        const QString sendID = sendA ? manager->metadata()->SendA() : manager->metadata()->SendB();
        QV_LOG_INFO("[SplitDecision] The rest of campaign %1 goes with send %2", campaignID, sendID);
        // Exactly one of the two handlers is meant to finish the choice, so each of them gives the
        // campaign back and closes the confirmation.
        manager->sendSplitRestFromSendId(
            sendID,
            [loan, confirmation, decisionPopin, campaignName] {
                // Outside the GUI call on purpose: onGuiThread runs nothing once the confirmation
                // is gone, and the campaign would then stay held.
                loan->giveBack(retainer());
                onGuiThread(confirmation, [decisionPopin, campaignName](PopinContentController& shown) {
                    showResult(text("UcCampSend_SendSplit_Success_Title"),
                               SendResultTexts::splitRestHandedOver(campaignName),
                               text("UcCampSend_SendSplit_Success_Close"));
                    shown.close();
                    if (const auto decided = decisionPopin.lock())
                        decided->close();
                });
            },
            [loan, confirmation, decisionPopin, campaignName](const Error& error) {
                loan->giveBack(retainer());
                onGuiThread(confirmation, [decisionPopin, campaignName, error](PopinContentController& shown) {
                    // Clears m_choosing before the error is shown, so the choice buttons work
                    // again once the user has read it.
                    if (const auto decided = decisionPopin.lock())
                        static_cast<SplitDecisionPopinController&>(*decided).endChoice();
                    // The decision popin stays: the user may choose again.
                    showResult(text("UcCampSend_SendSplit_Error_Title"),
                               SendResultTexts::failed("UcCampSend_SendSplit_Error_Content",
                                                       "UcCampSend_SendSplit_ServiceFailure_Content", campaignName,
                                                       error),
                               text("UcCampSend_SendSplit_Error_Close"));
                    shown.close();
                });
            });
    };
    // The same release handler is passed twice, so cancelling and closing the confirmation end the
    // choice in the same way.
    ChoicePopinController::displayWithTitle(
        text("VmCampSplitTestDecision_ConfirmationTitle"),
        Strings::text(QStringLiteral("VmCampSplitTestDecision_ConfirmationMessagePaid")).arg(group),
        text("VmCampSplitTestDecision_Confirm"), text("VmCampSplitTestDecision_Cancel"), QVariant(), true, nullptr,
        confirmed, release, release);
}
