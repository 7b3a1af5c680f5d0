#include "CampaignChoiceViewController.h"

#include "campaignmanager/CampaignManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

void open(Navigator* navigator, const std::shared_ptr<IndexObject>& entry)
{
    if (!entry || !navigator)
        return;
    navigator->open(Navigator::Destination::OpenCampaign, entry);
}

// Stands for a campaign whose message has no thumbnail yet: a page with the outline
// of a message (a banner, a title, lines of text and a button).
QPixmap blankPage()
{
    QPixmap page(155, 230);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(214, 214, 214));
    painter.drawRect(QRectF(page.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(236, 236, 236));
    painter.drawRect(QRectF(14, 16, 127, 46));
    painter.setBrush(QColor(200, 200, 200));
    painter.drawRoundedRect(QRectF(14, 76, 90, 8), 3, 3);
    painter.setBrush(QColor(226, 226, 226));
    for (int line = 0; line < 6; ++line)
        painter.drawRoundedRect(QRectF(14, 96 + line * 14, line % 3 == 2 ? 80 : 127, 5), 2, 2);
    painter.setBrush(QColor(255, 204, 160));
    painter.drawRoundedRect(QRectF(47, 190, 61, 18), 4, 4);
    return page;
}

// A kit button's title in a text style, the button as wide as its title needs.
void titleButton(PointingHandCursorButton* button, const QString& title, int style)
{
    const AttributedString text = FontManager::styledText(title, style);
    button->setAttributedTitle(text);
    button->setFixedSize(qMax(110, int(text.size().width()) + 36), 30);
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
    m_campaigns = CampaignEntries::newestFirst(m_index);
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
    if (const auto screen =
            choiceFor(navigator, CampaignEntries::asIndex(context ? context->campaignIndexer : nullptr)))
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
    makeInBackground([index = m_index] { return CampaignEntries::create(index); });
}

void CampaignChoiceViewController::didDuplicateCampaign(const std::shared_ptr<IndexObject>& entry, bool full)
{
    if (!entry)
        return;
    makeInBackground([index = m_index, entry, full] { return CampaignEntries::copy(index, entry, full); });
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
    // The window's support link sits in the bottom right corner, under the copy buttons.
    layout->setContentsMargins(24, 20, 24, 30);
    layout->setSpacing(12);

    auto* newRow = new QHBoxLayout;
    auto* newLabel = new StyledLabel(view);
    newLabel->setAttributedStringValue(
        FontManager::styledText(Strings::text(QStringLiteral("UcNewCamp_EmptyCampaign")), 2308));
    newLabel->setMinimumSize(newLabel->attributedStringValue().size().toSize() + QSize(4, 4));
    PointingHandCursorButton* newButton = PopinButtons::makeConfirmButton(view);
    newButton->setObjectName(QStringLiteral("newCampButt"));
    titleButton(newButton, Strings::text(QStringLiteral("UcNewCamp_Create")), 2408);
    connect(newButton, &QAbstractButton::clicked, this, [this] { newCamp(); });
    newRow->addWidget(newLabel);
    newRow->addSpacing(16);
    newRow->addWidget(newButton);
    newRow->addStretch(1);
    layout->addLayout(newRow);
    layout->addSpacing(8);

    auto* fromLabel = new StyledLabel(view);
    fromLabel->setAttributedStringValue(
        FontManager::styledText(Strings::text(QStringLiteral("UcNewCamp_FromCampaign")), 502));
    fromLabel->setMinimumHeight(fromLabel->attributedStringValue().size().toSize().height() + 6);
    layout->addWidget(fromLabel);
    m_grid = new QListWidget(view);
    m_grid->setObjectName(QStringLiteral("collectionView"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(QSize(155, 230));
    m_grid->setGridSize(QSize(175, 286));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setWordWrap(true);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"
                                         "QListWidget::item { color: #626262; padding-top: 6px; }"
                                         "QListWidget::item:selected { background: #fde3cc; color: #3c3c3c; }"));
    fillGrid();
    connect(m_grid, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    layout->addWidget(m_grid, 1);

    auto* copyRow = new QHBoxLayout;
    PointingHandCursorButton* copyAll = PopinButtons::makeDismissButton(view);
    copyAll->setObjectName(QStringLiteral("copyAll"));
    titleButton(copyAll, Strings::text(QStringLiteral("UcNewCamp_CopyAll")), 2404);
    PointingHandCursorButton* copyContent = PopinButtons::makeDismissButton(view);
    copyContent->setObjectName(QStringLiteral("copyContent"));
    titleButton(copyContent, Strings::text(QStringLiteral("UcNewCamp_CopyContent")), 2404);
    m_copyAll = copyAll;
    m_copyContent = copyContent;
    connect(m_copyAll, &QAbstractButton::clicked, this, [this] { copySelected(true); });
    connect(m_copyContent, &QAbstractButton::clicked, this, [this] { copySelected(false); });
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
    const QString account = CampaignEntries::accountOf(m_index);
    for (const auto& entry : m_campaigns) {
        auto* item = new QListWidgetItem(CampaignEntries::nameOf(entry), m_grid);
        const QPixmap thumbnail(
            CampaignManager::thumbnailPathForCampaign(CampaignEntries::uidOf(entry), account, true));
        const QPixmap shown = thumbnail.isNull() ? blankPage() : thumbnail;
        // The selection shows around the page, never tinting the message itself.
        QIcon icon(shown);
        icon.addPixmap(shown, QIcon::Selected);
        item->setIcon(icon);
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
