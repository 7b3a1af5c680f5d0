#include "RecipientsResultView.h"

#include "RecipientRowModel.h"
#include "RecipientsMoves.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "core/Strings.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString countText(const QString& key, qsizetype count)
{
    const QString suffix = count == 0 ? QStringLiteral("_empty") : count == 1 ? QString() : QStringLiteral("_plural");
    return Strings::text(key + suffix).arg(count);
}

template <typename T> RecipientRowModel::Rows rowsOf(const QList<std::shared_ptr<T>>& records)
{
    RecipientRowModel::Rows rows;
    rows.reserve(records.size());
    for (const auto& record : records)
        rows.append(record);
    return rows;
}

RecipientRowModel::Rows selectedRows(QTableView* grid, RecipientRowModel* model)
{
    RecipientRowModel::Rows rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows())
        if (auto recipient = model->recipientAt(index.row()))
            rows.append(recipient);
    return rows;
}

} // namespace

RecipientsResultView::RecipientsResultView(std::shared_ptr<CampaignManager> campaign, QWidget* parent)
    : QWidget(parent)
    , m_campaign(campaign)
    , m_included(new RecipientRowModel(false, this))
    , m_excluded(new RecipientRowModel(true, this))
{
    setObjectName(QStringLiteral("recipientsResultView"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_includedButton = new QPushButton(this);
    m_includedButton->setObjectName(QStringLiteral("recipientsIncludedButton"));
    m_excludedButton = new QPushButton(this);
    m_excludedButton->setObjectName(QStringLiteral("recipientsExcludedButton"));
    auto* group = new QButtonGroup(this);
    for (QPushButton* button : {m_includedButton, m_excludedButton}) {
        button->setCheckable(true);
        group->addButton(button);
        bar->addWidget(button);
    }
    m_includedButton->setChecked(true);
    bar->addStretch();
    m_excludeButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipientsGrid_Exclude")), this);
    m_excludeButton->setObjectName(QStringLiteral("recipientsExcludeButton"));
    m_includeButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipientsGrid_Include")), this);
    m_includeButton->setObjectName(QStringLiteral("recipientsIncludeButton"));
    auto* importButton = new QPushButton(Strings::text(QStringLiteral("UcCampRecipientsGrid_ImportMore")), this);
    importButton->setObjectName(QStringLiteral("recipientsImportMoreButton"));
    bar->addWidget(m_excludeButton);
    bar->addWidget(m_includeButton);
    bar->addWidget(importButton);
    layout->addLayout(bar);

    m_emptyNotice = new QLabel(Strings::text(QStringLiteral("UcCampRecipientsGrid_Empty")), this);
    m_emptyNotice->setObjectName(QStringLiteral("recipientsEmptyNotice"));
    m_emptyNotice->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_emptyNotice);
    m_grids = new QStackedWidget(this);
    m_includedGrid = makeGrid(m_included, QStringLiteral("recipientsIncludedGrid"));
    m_excludedGrid = makeGrid(m_excluded, QStringLiteral("recipientsExcludedGrid"));
    m_grids->addWidget(m_includedGrid);
    m_grids->addWidget(m_excludedGrid);
    layout->addWidget(m_grids, 1);

    connect(m_includedButton, &QPushButton::clicked, this, [this] { showExcluded(false); });
    connect(m_excludedButton, &QPushButton::clicked, this, [this] { showExcluded(true); });
    connect(m_excludeButton, &QPushButton::clicked, this, &RecipientsResultView::excludeSelection);
    connect(m_includeButton, &QPushButton::clicked, this, &RecipientsResultView::includeSelection);
    connect(importButton, &QPushButton::clicked, this, [this] {
        if (m_importHandler)
            m_importHandler();
    });
    showExcluded(false);
}

QTableView* RecipientsResultView::makeGrid(RecipientRowModel* model, const QString& name)
{
    auto* grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setSortingEnabled(false);
    grid->setWordWrap(false);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    // One fixed height: the view never measures a million rows.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->horizontalHeader()->setSectionsMovable(true);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setDefaultSectionSize(160);
    return grid;
}

void RecipientsResultView::reload()
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    m_included->setRows(rowsOf(campaign->recipientObjects()), campaign->recipientFields());
    m_excluded->setRows(rowsOf(campaign->recipientExcludeObjects()), campaign->recipientFields());
    for (QTableView* grid : {m_includedGrid, m_excludedGrid}) {
        grid->setColumnWidth(RecipientRowModel::NumberColumn, 70);
        grid->setColumnWidth(RecipientRowModel::KindColumn, 150);
        grid->setColumnWidth(RecipientRowModel::EmailColumn, 260);
    }
    updateTitleBar();
}

void RecipientsResultView::showExcluded(bool excluded)
{
    m_grids->setCurrentWidget(excluded ? m_excludedGrid : m_includedGrid);
    m_includedButton->setChecked(!excluded);
    m_excludedButton->setChecked(excluded);
    m_excludeButton->setVisible(!excluded);
    m_includeButton->setVisible(excluded);
    // The keyboard works the grid shown.
    (excluded ? m_excludedGrid : m_includedGrid)->setFocus(Qt::OtherFocusReason);
}

bool RecipientsResultView::isShowingExcluded() const
{
    return m_grids->currentWidget() == m_excludedGrid;
}

void RecipientsResultView::excludeSelection()
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    if (recipientsmoves::excludeRecipients(*campaign, selectedRows(m_includedGrid, m_included)) == 0)
        return;
    reload();
    if (m_changeHandler)
        m_changeHandler();
}

void RecipientsResultView::includeSelection()
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    if (recipientsmoves::includeRecipients(*campaign, selectedRows(m_excludedGrid, m_excluded)) == 0)
        return;
    reload();
    if (m_changeHandler)
        m_changeHandler();
}

void RecipientsResultView::updateTitleBar()
{
    const qsizetype included = m_included->rowCount();
    const qsizetype excluded = m_excluded->rowCount();
    m_includedButton->setText(countText(QStringLiteral("UcCampRecipientsGrid_IncludedCount"), included));
    m_excludedButton->setText(countText(QStringLiteral("UcCampRecipientsGrid_ExcludedCount"), excluded));
    const bool empty = included == 0 && excluded == 0;
    m_emptyNotice->setVisible(empty);
    m_grids->setVisible(!empty);
    if (!empty)
        m_grids->currentWidget()->setFocus(Qt::OtherFocusReason);
}
