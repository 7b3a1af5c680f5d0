// The test-and-send page's shortcuts from its summary to the storage, attachment and
// unsubscribe-link popins, and its table of the campaign's routed sends.
#include "RoutedSendCell.h"
#include "RoutedSendTableController.h"
#include "TestSendText.h"
#include "TestSendViewController.h"

#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/links/UnsubscribeLinkPopin.h"
#include "ui/campaign/storage/AttachmentPopinController.h"
#include "ui/campaign/storage/StoragePopinOpener.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinManager.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace TestSendText;

// --- Shortcuts ----------------------------------------------------------------------------------

void TestSendViewController::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    // The navigator shows the popin when the page has one; otherwise the popin manager does it
    // directly, so the shortcuts work in both cases.
    if (Navigator* navigator = pageNavigator())
        navigator->showPopin(popin);
    else
        PopinManager::instance().display(popin);
}

// Common follow-up of the storage and attachment popins, whose changes can alter the message sizes
// and with them the costs. The sizes are therefore asked for first, then the texts are rebuilt,
// and the layout is adjusted last to fit them.
void TestSendViewController::shortcutChangedCampaign()
{
    readSendSizes();
    updateInformations();
    updateSummary();
    didResize();
    // The left panel is reloaded only if the page sits in a campaigns screen; under another parent
    // the cast gives null and the step is skipped.
    if (auto* screen = qobject_cast<CampaignsViewController*>(campaignsViewController()))
        screen->reloadLeftInfoPanel();
}

void TestSendViewController::storageAction(bool isSendA)
{
    const QPointer<TestSendViewController> page(this);
    openStoragePopin(*this, isSendA, [page](StoragePopinController*) {
        if (page)
            page->shortcutChangedCampaign();
    });
}

void TestSendViewController::attachmentsAction(bool isSendA)
{
    const auto campaign = this->campaign();
    if (!campaign)
        return;
    const QPointer<TestSendViewController> page(this);
    // Serves as both callbacks of the popin, so the page is refreshed whichever one is called. The
    // popin can outlast the page, hence the weak pointer.
    const auto changed = [page](AttachmentPopinController*) {
        if (page)
            page->shortcutChangedCampaign();
    };
    showPopin(AttachmentPopinController::make(campaign, isSendA, changed, changed));
}

void TestSendViewController::unsubscribeLinkAction()
{
    const auto campaign = this->campaign();
    if (!campaign)
        return;
    LinkPopinContext context;
    context.campaign = campaign;
    // This shortcut has no choice of message: the link is always edited for send A.
    context.isSendA = true;
    context.store = store();
    // The answer changes nothing on this page.
    showPopin(PopinContentController::create<UnsubscribeLinkPopin>(localized("UcCampUnsubsubscribeLink_Title"),
                                                                   std::move(context), [] {}));
}

// --- Routed sends -------------------------------------------------------------------------------

QWidget* TestSendViewController::buildRoutedSendsView(QWidget* parent)
{
    // Everything built below hangs under this one widget, so hiding it hides the title, search
    // field and table together, and deleting it deletes them all.
    m_routedView = new QWidget(parent);
    m_routedView->setObjectName(QStringLiteral("routedSendsView"));
    auto* layout = new QVBoxLayout(m_routedView);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(localized("UcCampSend_RoutedSends_Title"), m_routedView);
    title->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #404040;"));
    m_routedSearch = new QLineEdit(m_routedView);
    m_routedSearch->setObjectName(QStringLiteral("routedSendsSearch"));
    m_routedSearch->setPlaceholderText(localized("UcCampSend_RoutedSends_Search"));
    m_routedSearch->setClearButtonEnabled(true);
    top->addWidget(title, 1);
    top->addWidget(m_routedSearch);
    layout->addLayout(top);

    m_routedSends = new RoutedSendTableController(m_routedView);
    // Loading and showing are separate: refreshRoutedSends() only asks for the rows, and the view
    // adapts itself when the controller signals that they are there.
    connect(m_routedSends, &RoutedSendTableController::loaded, this, &TestSendViewController::showRoutedSends);
    m_routedTable = new QTableView(m_routedView);
    m_routedTable->setObjectName(QStringLiteral("routedSendsTable"));
    m_routedTable->setModel(m_routedSends);
    m_routedTable->setItemDelegate(new RoutedSendCell(m_routedTable));
    // The table is for reading only: no selection, focus or editing.
    m_routedTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_routedTable->setFocusPolicy(Qt::NoFocus);
    m_routedTable->setShowGrid(false);
    m_routedTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_routedTable->verticalHeader()->hide();
    // Rows keep one fixed height, which showRoutedSends() relies on when it works out the height
    // of the table.
    m_routedTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_routedTable->verticalHeader()->setDefaultSectionSize(RoutedSendTableController::RowHeight);
    m_routedTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_routedTable->horizontalHeader()->setHighlightSections(false);
    m_routedTable->setStyleSheet(QStringLiteral("QTableView { border: 1px solid #d9d9d9; background: white; }"));
    layout->addWidget(m_routedTable);

    // Each change of the text, clearing included, loads the rows again with the new search.
    connect(m_routedSearch, &QLineEdit::textChanged, this, [this] { refreshRoutedSends(); });
    return m_routedView;
}

RoutedSendTableController* TestSendViewController::routedSends() const
{
    return m_routedSends;
}

QTableView* TestSendViewController::routedSendsTable() const
{
    return m_routedTable;
}

QLineEdit* TestSendViewController::routedSendsSearch() const
{
    return m_routedSearch;
}

void TestSendViewController::refreshRoutedSends()
{
    // The sending road calls this after every outcome, so it must do nothing as long as the view
    // has not been built.
    if (!m_routedSends)
        return;
    m_routedSends->loadWithSearch(campaign(), m_routedSearch->text());
}

void TestSendViewController::showRoutedSends()
{
    // Shown once the campaign has a send on its way; kept while a search hides them all.
    const int rows = m_routedSends->rowCount();
    m_routedView->setVisible(rows > 0 || !m_routedSearch->text().isEmpty());
    const int header = m_routedTable->horizontalHeader()->sizeHint().height();
    // Room for one to five rows: none found still leaves one empty row, 3 rows take 3 heights, and
    // 8 rows take 5 with the rest reached by scrolling. The 2 extra pixels are the table's border,
    // 1 above and 1 below.
    m_routedTable->setFixedHeight(header + std::max(1, std::min(rows, 5)) * RoutedSendTableController::RowHeight + 2);
}
