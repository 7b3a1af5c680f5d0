// The test-and-send page: its blocks, their two arrangements and the page's life cycle.
#include "TestSendViewController.h"

#include "TestSendText.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Log.h"
#include "session/AccountSettings.h"
#include "session/CampaignTesters.h"
#include "session/StoreManager.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

using namespace TestSendText;

namespace {

// Above this page width the blocks stand in two columns.
constexpr int kWideFrom = 1101;

} // namespace

// The campaign may be null: the testers then get no repository and the date falls back to a
// proposal. Testers, date and zone are set before the view is asked for, because loadView() builds
// the time zone menu and starts reading the tester lists.
TestSendViewController::TestSendViewController(const std::shared_ptr<StoreManager>& store,
                                               const std::shared_ptr<CampaignManager>& campaign,
                                               Screen* campaignsViewController)
    : CampaignRightViewController(store, campaign, campaignsViewController)
    , m_analysisCancelled(std::make_shared<std::atomic<bool>>(false))
{
    m_testers = std::make_unique<CampaignTesters>(store, campaign ? campaign->repository() : nullptr);
    // The proposed later date, and the zone the user sends in.
    const auto metadata = campaign ? campaign->metadata() : nullptr;
    // A valid date stored in the campaign wins. Otherwise the proposal is one hour ahead in UTC: a
    // page made at 10:00 UTC proposes 11:00 UTC.
    m_requestedSendDate = metadata && metadata->RequestedSendDate().isValid()
                              ? metadata->RequestedSendDate()
                              : QDateTime::currentDateTimeUtc().addSecs(3600);
    const AccountSettings::SendZone zone = AccountSettings::sendZone(store);
    m_timezone = SendSchedule::userZone(zone.offsetTicks, zone.interfaceZone);
    initView();
    view();
}

TestSendViewController::~TestSendViewController()
{
    // The flag is held by a shared_ptr, so work that kept a copy can still read it after the page
    // is destroyed.
    m_analysisCancelled->store(true);
    QV_LOG_VERBOSE(QStringLiteral("TestSendViewController dealloc - Main Thread : %1")
                       .arg(QThread::currentThread() == thread() ? 1 : 0));
}

QString TestSendViewController::sectionTitle() const
{
    return localized("UcCampSend_Breadcrumb");
}

QWidget* TestSendViewController::loadView()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("TestSendViewController"));
    m_page->resize(1000, 700);
    m_page->setAutoFillBackground(true);
    QPalette palette = m_page->palette();
    palette.setColor(QPalette::Window, QColor(0xf4, 0xf4, 0xf4));
    m_page->setPalette(palette);

    auto* outer = new QVBoxLayout(m_page);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(m_page);
    m_scroll->setObjectName(QStringLiteral("testSendScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("testSendContent"));
    // The selector names this one widget, so the background does not spread to the controls inside
    // the blocks.
    content->setStyleSheet(QStringLiteral("QWidget#testSendContent { background: #f4f4f4; }"));
    m_grid = new QGridLayout(content);
    m_grid->setContentsMargins(24, 20, 24, 20);
    m_grid->setHorizontalSpacing(20);
    m_grid->setVerticalSpacing(20);
    // The grid is installed on the content before this call, since QScrollArea expects a widget's
    // layout to be there when it takes the widget.
    m_scroll->setWidget(content);
    // Below the blocks, whichever arrangement: the room left.
    m_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);

    // arrange() finds the blocks under these names, so all four must be in the hash before it
    // runs.
    m_blocks.insert(QStringLiteral("information"), buildInformationBlock());
    m_blocks.insert(QStringLiteral("summary"), buildSummaryBlock());
    m_blocks.insert(QStringLiteral("test"), buildTestBlock());
    m_blocks.insert(QStringLiteral("send"), buildSendBlock());
    buildTimeZoneMenu();

    refreshTables();
    const auto campaign = this->campaign();
    // Decided by the campaign's stored date, not by m_requestedSendDate, which also holds a mere
    // proposal. A campaign without a date therefore starts on "now" with the date controls hidden.
    const bool later = campaign && campaign->metadata() && campaign->metadata()->RequestedSendDate().isValid();
    m_sendLater->setChecked(later);
    m_sendNow->setChecked(!later);
    m_scheduledView->setVisible(later);
    m_dateError->hide();
    arrange(true);
    return m_page;
}

// Null for an unknown name, or once the block's widget is gone.
QWidget* TestSendViewController::block(const QString& name) const
{
    return m_blocks.value(name);
}

// Can run any number of times: the same four widgets are taken out of the grid and put back in
// other cells, never rebuilt, so what the user typed or selected stays.
void TestSendViewController::arrange(bool wide)
{
    m_wide = wide;
    QWidget* information = m_blocks.value(QStringLiteral("information"));
    QWidget* summary = m_blocks.value(QStringLiteral("summary"));
    QWidget* test = m_blocks.value(QStringLiteral("test"));
    QWidget* send = m_blocks.value(QStringLiteral("send"));
    for (QWidget* block : {information, summary, test, send})
        m_grid->removeWidget(block);
    // Stretches belong to the grid, not to the widgets. The wide arrangement gives row 2 a stretch
    // of 1; if it stayed, the narrow one's send block, which stands in row 2, would take spare
    // height.
    for (int i = 0; i < 3; ++i) {
        m_grid->setColumnStretch(i, 0);
        m_grid->setRowStretch(i, 0);
    }
    if (wide) {
        // The information and the summary on the left, the test and the send on the right.
        m_grid->addWidget(information, 0, 0);
        m_grid->addWidget(summary, 1, 0);
        m_grid->addWidget(test, 0, 1);
        m_grid->addWidget(send, 1, 1);
        m_grid->setColumnStretch(0, 2);
        m_grid->setColumnStretch(1, 3);
        m_grid->setRowStretch(2, 1);
    } else {
        // The information and the summary share the top band over the test and the send.
        m_grid->addWidget(information, 0, 0);
        m_grid->addWidget(summary, 0, 1);
        m_grid->addWidget(test, 1, 0, 1, 2);
        m_grid->addWidget(send, 2, 0, 1, 2);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 1);
        m_grid->setRowStretch(3, 1);
    }
    // Must follow addWidget(): the alignment is kept by the layout item, which each addWidget()
    // makes anew. Top alignment keeps a short block from being stretched to the height of its
    // neighbour.
    for (QWidget* block : {information, summary, test, send})
        m_grid->setAlignment(block, Qt::AlignTop);
}

void TestSendViewController::didResize()
{
    if (!m_page)
        return;
    // A width of 1100 is still narrow, 1101 is wide. The blocks move only when the width crosses
    // that limit, not at each resize.
    const bool wide = m_page->width() >= kWideFrom;
    if (wide != m_wide)
        arrange(wide);
}

// Runs at each appearance, so figures left from an earlier one are refreshed. The loading state is
// entered before the sizes are read and the analysis starts, as both of them have to come in
// before it ends.
void TestSendViewController::viewDidAppear()
{
    m_addedRecipientCount = 0;
    startLoading();
    readSendSizes();
    updateInformations();
    updateSendButtonState();
    updateSummary();
    updateTestCounter();
    refreshRoutedSends();
    setRequestedSendDate(m_requestedSendDate);
    const auto campaign = this->campaign();
    // Any state other than 0 gives the button its "complete" wording; a missing campaign or
    // missing metadata counts as state 0.
    const bool sent = campaign && campaign->metadata() && campaign->metadata()->State() != 0;
    m_sendButton->setText(localized(sent ? "UcCampSend_CompleteSendCampaign" : "UcCampSend_SendCampaign"));
    // loadView() starts with the wide arrangement on a page 1000 wide, which is below the limit,
    // so the arrangement is checked against the real width here.
    didResize();
    startAnalyseRecipients();
}

void TestSendViewController::viewWillDisappear()
{
    // A recipients load or analysis still running stops and reports to no one.
    cancelAnalysis();
}
