#include "CampaignReportRecipientsViewController.h"

#include "CampaignReportDelegate.h"
#include "CampaignReportModel.h"
#include "ReportRecipientTableView.h"
#include "ReportRecipientsColumns.h"
#include "account/Store.h"
#include "core/Dispatch.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "statistics/CampaignReportManager.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString CaptionStyle = QStringLiteral("color: rgb(120, 120, 120);");

// The country of the signed-in login, where a map criterion starts.
QString userCountry(const std::shared_ptr<const AccountContext>& context)
{
    if (!context || !context->storeManager)
        return {};
    return context->storeManager->store().login.country.value_or(QString());
}

} // namespace

CampaignReportRecipientsViewController::CampaignReportRecipientsViewController(CampaignReportDelegate& delegate,
                                                                               QObject* parent)
    : ReportViewController(parent)
    , m_delegate(delegate)
{
}

CampaignReportRecipientsViewController::~CampaignReportRecipientsViewController() = default;

QWidget* CampaignReportRecipientsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("reportRecipients"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 10, 20, 14);
    layout->setSpacing(8);

    const auto& context = m_delegate.reportModel().context();
    m_panel = new CampaignReportFilterRecipientsViewController(
        ReportFilterStore::forAccount(context ? context->accountID : QString()), this, view);
    layout->addWidget(m_panel);

    auto* header = new QHBoxLayout;
    m_count = new QLabel(view);
    m_count->setObjectName(QStringLiteral("reportRecipientsCount"));
    m_count->setStyleSheet(CaptionStyle);
    header->addWidget(m_count);
    m_loading = new QLabel(Strings::text(QStringLiteral("UcStatCampaign_Loading")), view);
    m_loading->setObjectName(QStringLiteral("reportRecipientsLoading"));
    m_loading->setStyleSheet(CaptionStyle);
    header->addWidget(m_loading);
    header->addStretch(1);
    layout->addLayout(header);

    m_table = new ReportRecipientTableView(ReportRecipientsColumns::campaignReportIdentifiers(), view);
    m_footer = new ReportRecipientsFooterTableView(view);
    m_table->setFooterTableView(m_footer);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_footer);
    m_loading->hide();
    return view;
}

void CampaignReportRecipientsViewController::viewWillAppear()
{
    ReportViewController::viewWillAppear();
    if (!m_delegate.reportModel().hasData()) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    if (m_stale)
        loadingRoad();
    else
        m_table->viewWillAppear();
}

void CampaignReportRecipientsViewController::refreshScreen()
{
    m_stale = true;
    if (m_delegate.isCurrentViewController(this))
        loadingRoad();
}

void CampaignReportRecipientsViewController::loadingRoad()
{
    const CampaignReportModel& model = m_delegate.reportModel();
    // The rows are read once the recipients load has ended; its end redraws the tab.
    if (!isViewLoaded() || !model.manager() || model.isLoading(CampaignReportModel::Recipients)) {
        viewLoading(true);
        return;
    }
    m_stale = false;
    viewLoading(true);
    const quint64 generation = ++m_generation;
    const std::shared_ptr<CampaignReportManager> manager = model.manager();
    const QString country = userCountry(model.context());
    const QPointer<CampaignReportRecipientsViewController> self(this);
    runInBackground([self, manager, country, generation] {
        auto rows = std::make_shared<Rows>(manager->recipients());
        auto choices = std::make_shared<ReportFilterChoices>(ReportFilterChoices::of(*manager, country));
        runOnMainThreadAsync([self, rows, choices, generation] {
            if (self)
                self->draw(std::move(*rows), std::move(*choices), generation);
        });
    });
}

void CampaignReportRecipientsViewController::draw(Rows rows, ReportFilterChoices choices, quint64 generation)
{
    // A later read replaces this one.
    if (generation != m_generation)
        return;
    viewLoading(false);
    if (rows.isEmpty()) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    m_choices = std::move(choices);
    m_table->setNewTableContent(std::move(rows));
    m_table->viewWillAppear();
    updateCount();
    // The criteria shown apply again to the new rows.
    if (!m_pendingCriteria.isEmpty()) {
        m_panel->useCritrerions(m_pendingCriteria);
        m_pendingCriteria.clear();
    } else if (!m_panel->criterions().isEmpty()) {
        m_panel->model()->startRefresh();
    }
    emit drawn();
}

void CampaignReportRecipientsViewController::viewLoading(bool loading)
{
    if (!m_loading)
        return;
    m_loading->setVisible(loading);
    m_panel->viewLoading(loading);
}

void CampaignReportRecipientsViewController::useCritrerions(const Criteria& criteria)
{
    // Criteria handed over before the rows are there wait for them.
    if (!isViewLoaded() || m_stale) {
        m_pendingCriteria = criteria;
        return;
    }
    m_panel->useCritrerions(criteria);
}

void CampaignReportRecipientsViewController::didResize()
{
    if (m_table)
        m_table->didResize();
}

void CampaignReportRecipientsViewController::openingFilterMenu(bool)
{
    updateCriterion();
}

void CampaignReportRecipientsViewController::updateCriterion()
{
    if (m_panel)
        m_panel->setFixedHeight(m_panel->panelHeight());
}

ReportFilterChoices CampaignReportRecipientsViewController::filterChoices() const
{
    return m_choices;
}

std::shared_ptr<const CampaignReportRecipientsViewController::Rows> CampaignReportRecipientsViewController::
    rowsToFilter() const
{
    return m_table ? m_table->allContent() : nullptr;
}

void CampaignReportRecipientsViewController::refreshDataWithCriterions(const std::shared_ptr<const Rows>& rows,
                                                                       Indexes kept)
{
    if (m_table && m_table->showSelection(rows, std::move(kept))) {
        updateCount();
        emit drawn();
    }
}

void CampaignReportRecipientsViewController::updateCount()
{
    m_count->setText(Strings::text(QStringLiteral("UcStatAllRecipients_Count"))
                         .arg(NumberString::stringWithThousandAndDecimalFormat(double(m_table->tableContent().size())),
                              NumberString::stringWithThousandAndDecimalFormat(m_table->countContentTableView())));
}
