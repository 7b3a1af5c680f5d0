#include "CampaignChoiceViewController.h"

#include "campaignmanager/CampaignManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "ui/screen/Navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void open(Navigator* navigator, const std::shared_ptr<IndexObject>& entry)
{
    if (!entry || !navigator)
        return;
    navigator->open(Navigator::Destination::OpenCampaign, entry);
}

QDateTime creationOf(const std::shared_ptr<IndexObject>& entry)
{
    const auto campaign = std::dynamic_pointer_cast<CampaignIndexObject>(entry);
    return campaign ? campaign->creationDate() : QDateTime();
}

QString nameOf(const std::shared_ptr<IndexObject>& entry)
{
    const auto campaign = std::dynamic_pointer_cast<CampaignIndexObject>(entry);
    return campaign ? campaign->displayName().value_or(QString()) : QString();
}

// Stands for a campaign whose message has no thumbnail yet.
QPixmap blankPage()
{
    QPixmap page(155, 230);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(page.rect().adjusted(0, 0, -1, -1));
    return page;
}

} // namespace

CampaignChoiceViewController::CampaignChoiceViewController(Navigator& navigator, std::shared_ptr<Indexer> index,
                                                           QObject* parent)
    : Screen(navigator, parent)
    , m_index(std::move(index))
{
    loadCampaigns();
}

void CampaignChoiceViewController::loadCampaigns()
{
    m_campaigns = m_index ? m_index->allObjects() : QList<std::shared_ptr<IndexObject>>();
    std::stable_sort(m_campaigns.begin(), m_campaigns.end(),
                     [](const auto& a, const auto& b) { return creationOf(a) > creationOf(b); });
}

std::shared_ptr<CampaignChoiceViewController> CampaignChoiceViewController::choiceFor(
    Navigator& navigator, const std::shared_ptr<Indexer>& index)
{
    if (!index)
        return nullptr;
    auto screen = std::make_shared<CampaignChoiceViewController>(navigator, index);
    if (!screen->campaigns().isEmpty())
        return screen;
    screen->newCamp();
    return nullptr;
}

void CampaignChoiceViewController::newCampaign(Navigator& navigator,
                                               const std::shared_ptr<const AccountContext>& context)
{
    if (const auto screen = choiceFor(navigator, context ? context->campaignIndexer : nullptr))
        navigator.push(screen, true);
}

void CampaignChoiceViewController::viewWillAppear()
{
    Screen::viewWillAppear();
    // Reached again through its crumb: campaigns made meanwhile are offered too.
    if (!m_grid)
        return;
    loadCampaigns();
    fillGrid();
}

QString CampaignChoiceViewController::title() const
{
    return Strings::text(QStringLiteral("UcCampMain_Title"));
}

void CampaignChoiceViewController::newCamp()
{
    makeInBackground([index = m_index] { return index->createItem(); });
}

void CampaignChoiceViewController::didDuplicateCampaign(const std::shared_ptr<IndexObject>& entry, bool full)
{
    if (!entry)
        return;
    makeInBackground([index = m_index, key = entry->uid(), full] {
        return index->copyItemForIndexKey(key, full ? AllParameters : ContentOnly);
    });
}

// Creating or copying a campaign writes its folder and databases: done off the main
// thread, the campaign then opened on it.
void CampaignChoiceViewController::makeInBackground(std::function<std::shared_ptr<IndexObject>()> make)
{
    if (!m_index)
        return;
    runInBackground([make = std::move(make), navigator = navigator()] {
        const std::shared_ptr<IndexObject> entry = make();
        runOnMainThreadSync([navigator, entry] { open(navigator, entry); });
    });
}

QWidget* CampaignChoiceViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);

    auto* newRow = new QHBoxLayout;
    auto* newLabel = new QLabel(Strings::text(QStringLiteral("UcNewCamp_EmptyCampaign")), view);
    auto* newButton = new QPushButton(Strings::text(QStringLiteral("UcNewCamp_Create")), view);
    newButton->setObjectName(QStringLiteral("newCampButt"));
    connect(newButton, &QPushButton::clicked, this, [this] { newCamp(); });
    newRow->addWidget(newLabel);
    newRow->addStretch(1);
    newRow->addWidget(newButton);
    layout->addLayout(newRow);

    layout->addWidget(new QLabel(Strings::text(QStringLiteral("UcNewCamp_FromCampaign")), view));
    m_grid = new QListWidget(view);
    m_grid->setObjectName(QStringLiteral("collectionView"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(QSize(155, 230));
    m_grid->setGridSize(QSize(175, 286));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setWordWrap(true);
    fillGrid();
    connect(m_grid, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    layout->addWidget(m_grid, 1);

    auto* copyRow = new QHBoxLayout;
    m_copyAll = new QPushButton(Strings::text(QStringLiteral("UcNewCamp_CopyAll")), view);
    m_copyAll->setObjectName(QStringLiteral("copyAll"));
    m_copyContent = new QPushButton(Strings::text(QStringLiteral("UcNewCamp_CopyContent")), view);
    m_copyContent->setObjectName(QStringLiteral("copyContent"));
    connect(m_copyAll, &QPushButton::clicked, this, [this] { copySelected(true); });
    connect(m_copyContent, &QPushButton::clicked, this, [this] { copySelected(false); });
    copyRow->addStretch(1);
    copyRow->addWidget(m_copyAll);
    copyRow->addWidget(m_copyContent);
    layout->addLayout(copyRow);
    selectionChanged();
    return view;
}

void CampaignChoiceViewController::fillGrid()
{
    m_grid->clear();
    const QString account = m_index ? m_index->account() : QString();
    for (const auto& entry : m_campaigns) {
        auto* item = new QListWidgetItem(nameOf(entry), m_grid);
        const QPixmap thumbnail(CampaignManager::thumbnailPathForCampaign(entry->uid(), account, true));
        item->setIcon(QIcon(thumbnail.isNull() ? blankPage() : thumbnail));
    }
    if (m_copyAll)
        selectionChanged();
}

void CampaignChoiceViewController::selectionChanged()
{
    const bool picked = m_grid && m_grid->currentRow() >= 0 && !m_grid->selectedItems().isEmpty();
    m_copyAll->setEnabled(picked);
    m_copyContent->setEnabled(picked);
}

void CampaignChoiceViewController::copySelected(bool full)
{
    const int row = m_grid ? m_grid->currentRow() : -1;
    if (row >= 0 && row < m_campaigns.size())
        didDuplicateCampaign(m_campaigns.at(row), full);
}
