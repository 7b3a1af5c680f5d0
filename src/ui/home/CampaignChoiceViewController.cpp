/*
 * Offers an empty new campaign or a copy of an existing one, picked from a grid of cards. Making a
 * campaign goes to a background thread and comes back to the main thread to open the result or to
 * show a failure. The grid fills in two stages: fillGrid adds the named cards, then
 * loadVisibleThumbnails has the pictures of the cards in sight decoded in the background. Grid
 * rows, m_campaigns, m_thumbnails and m_thumbnailAsked are matched by position, so they must be
 * refilled together.
 */
#include "CampaignChoiceViewController.h"

#include "CampaignChoicePreviewViewController.h"
#include "CampaignDuplicatePopinController.h"
#include "CampaignPicker.h"

#include "campaignmanager/CampaignManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <mutex>

namespace {

// Both callers come here from a background job's result, on the main thread.
void open(Navigator* navigator, const std::shared_ptr<IndexObject>& entry)
{
    if (!entry || !navigator)
        return;
    navigator->open(Navigator::Destination::OpenCampaign, entry);
}

// The campaign asked for was not made: said over the window, as the campaigns list does.
void showFailure(Navigator* navigator, const char* key)
{
    if (!navigator)
        return;
    navigator->showPopin(PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcCampManage_ErrorTitle")), Strings::text(QLatin1String(key)),
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
        false));
}

// A kit button's title in a text style, the button as wide as its title needs.
void titleButton(PointingHandCursorButton* button, const QString& title, int style)
{
    const AttributedString text = FontManager::styledText(title, style);
    button->setAttributedTitle(text);
    // At least 110 wide: a title of 60 gives 96 and so 110, one of 100 gives 136.
    button->setFixedSize(qMax(110, int(text.size().width()) + 36), 30);
}

} // namespace

CampaignChoiceViewController::CampaignChoiceViewController(Navigator& navigator, std::shared_ptr<Indexer> index,
                                                           QObject* parent)
    : Screen(navigator, parent)
    , m_index(std::move(index))
{
    // Loaded before any view exists, because choiceFor decides on the campaigns of a screen that
    // may never be shown.
    loadCampaigns();
}

void CampaignChoiceViewController::loadCampaigns()
{
    m_campaigns = CampaignEntries::newestFirst(m_index);
}

// Returns the screen to push, or null when there is nothing to choose from: without an index
// nothing happens, and without campaigns an empty one is started at once.
std::shared_ptr<CampaignChoiceViewController> CampaignChoiceViewController::choiceFor(
    Navigator& navigator, const std::shared_ptr<Indexer>& index)
{
    if (!index)
        return nullptr;
    auto screen = std::make_shared<CampaignChoiceViewController>(navigator, index);
    if (!screen->campaigns().isEmpty())
        return screen;
    // The screen is dropped on return while its job still runs. That works because the job holds
    // the index itself and reaches the screen only through a guarded pointer.
    screen->newCamp();
    return nullptr;
}

void CampaignChoiceViewController::newCampaign(Navigator& navigator,
                                               const std::shared_ptr<const AccountContext>& context)
{
    // A null result means that there is no choice to push; the campaign being made opens by
    // itself.
    if (const auto screen =
            choiceFor(navigator, CampaignEntries::asIndex(context ? context->campaignIndexer : nullptr)))
        navigator.push(screen, true);
}

void CampaignChoiceViewController::viewWillAppear()
{
    Screen::viewWillAppear();
    // Lifts the lock that a successful creation leaves set, so the choice can make campaigns
    // again.
    m_making = false;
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
    // The index is copied into the job, which must not touch the screen from its thread. The key
    // travels as a bare pointer until the job ends, so it has to be a string literal.
    makeInBackground([index = m_index] { return CampaignEntries::create(index); }, "UcCampManage_CreateFailed");
}

void CampaignChoiceViewController::didDuplicateCampaign(const std::shared_ptr<IndexObject>& entry, bool full)
{
    if (!entry)
        return;
    // The entry is captured by value: the reference received here may be gone by the time the job
    // runs.
    makeInBackground([index = m_index, entry, full] { return CampaignEntries::copy(index, entry, full); },
                     "UcCampManage_DuplicateFailed");
}

// Creating or copying a campaign writes its folder and databases: done off the main
// thread, the campaign then opened on it.
void CampaignChoiceViewController::makeInBackground(std::function<std::shared_ptr<IndexObject>()> make,
                                                    const char* failureKey)
{
    // A second click while a campaign is being made is ignored, so it does not make two.
    if (!m_index || m_making)
        return;
    m_making = true;
    // Becomes null if the screen is deleted meanwhile. It is carried through the background part
    // and tested only on the main thread, where the screen lives.
    const QPointer<CampaignChoiceViewController> self(this);
    // Not waited for: a pool thread held until the main thread is free can starve the
    // pool, which the main thread's own painting draws on.
    runInBackground([make = std::move(make), navigator = navigator(), self, failureKey] {
        const std::shared_ptr<IndexObject> entry = make();
        // The interface may be used only from the main thread, so both the opening and the failure
        // message are posted there.
        runOnMainThreadAsync([navigator, entry, self, failureKey] {
            // Made: the choice stays shown while the campaign loads, and makes nothing
            // more until it is shown again.
            if (self && !entry)
                self->m_making = false;
            if (!entry) {
                QV_LOG_ERROR("The campaign could not be made (%1)", QLatin1String(failureKey));
                return showFailure(navigator, failureKey);
            }
            open(navigator, entry);
        });
    });
}

void CampaignChoiceViewController::selectCamp(const std::shared_ptr<IndexObject>& entry)
{
    if (navigator())
        offerCopy(*navigator(), m_index, entry);
}

void CampaignChoiceViewController::previewCamp(const std::shared_ptr<IndexObject>& entry)
{
    if (!navigator() || !entry)
        return;
    // The campaigns are handed over in the order of the grid, so paging in the preview follows the
    // cards.
    navigator()->push(std::make_shared<CampaignChoicePreviewViewController>(*navigator(), m_index, m_campaigns, entry),
                      true);
}

// Called without an instance, by this screen and by the preview, so the index, the entry and the
// navigator are all passed in and captured.
void CampaignChoiceViewController::offerCopy(Navigator& navigator, const std::shared_ptr<Indexer>& index,
                                             const std::shared_ptr<IndexObject>& entry)
{
    if (!index || !entry)
        return;
    Navigator* shownOn = &navigator;
    auto popin = PopinContentController::create<CampaignDuplicatePopinController>(
        Strings::text(QStringLiteral("UcNewCampFromCamp_Breadcrumb")), CampaignEntries::uidOf(entry),
        [index, entry, shownOn](CampaignDuplicatePopinController* shown, bool all) {
            // Holds the popin for the length of the copy, so that it still exists when it is
            // closed at the end, even if nothing else keeps it.
            const std::shared_ptr<PopinContentController> kept = shown->shared_from_this();
            runInBackground([index, entry, all, kept, shownOn] {
                const std::shared_ptr<IndexObject> copy = CampaignEntries::copy(index, entry, all);
                runOnMainThreadAsync([kept, shownOn, copy] {
                    // Closed whatever the outcome, and before the new campaign opens or the
                    // failure popin comes up.
                    kept->close();
                    if (copy)
                        return open(shownOn, copy);
                    QV_LOG_ERROR("The campaign could not be copied");
                    showFailure(shownOn, "UcCampManage_DuplicateFailed");
                });
            });
        });
    navigator.showPopin(popin);
}

QWidget* CampaignChoiceViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    // The window's support link sits in the bottom right corner, under the grid.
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
    // The event filter casts the grid's delegate to this class without a check, so another kind of
    // delegate must not be set on this grid.
    auto* cards = new CampaignPickerDelegate(m_grid);
    m_grid->setItemDelegate(cards);
    // Cards are not selected as list items; the choice is made through the two signals of the
    // delegate connected below.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    // Without tracking, Qt sends mouse moves only while a button is held, and the hovered card
    // would not follow the pointer.
    m_grid->setMouseTracking(true);
    // The grey layer with the card's buttons follows the pointer.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CampaignChoiceViewController::loadVisibleThumbnails);
    // The signal carries a grid row, which is a position in m_campaigns; the bounds are tested
    // before the list is read.
    connect(cards, &CampaignPickerDelegate::selectCamp, this, [this](int row) {
        if (row >= 0 && row < m_campaigns.size())
            selectCamp(m_campaigns.at(row));
    });
    connect(cards, &CampaignPickerDelegate::previewCamp, this, [this](int row) {
        if (row >= 0 && row < m_campaigns.size())
            previewCamp(m_campaigns.at(row));
    });
    fillGrid();
    layout->addWidget(m_grid, 1);
    return view;
}

namespace {

// Raised from background threads and read through thumbnailsDecoded, hence atomic.
std::atomic<int> decodedThumbnails{0};

// Thumbnails decoded once each, off the GUI thread; a file written again since is
// decoded again.
class ThumbnailCache
{
public:
    static QImage load(const QString& path)
    {
        const QFileInfo file(path);
        // A missing file is not remembered, so a thumbnail written later is found at the next
        // request.
        if (!file.exists())
            return {};
        // Read before the decoding: if the file is written again meanwhile, the stored time is the
        // older one and the next request decodes anew.
        const QDateTime modified = file.lastModified();
        static std::mutex mutex;
        static QHash<QString, std::pair<QDateTime, QImage>> decoded;
        {
            // Held for the lookup and again for the insertion, but not while decoding, so one slow
            // picture does not block the requests for others.
            std::lock_guard lock(mutex);
            if (const auto found = decoded.constFind(path); found != decoded.cend() && found->first == modified)
                return found->second;
        }
        // A QImage and not a QPixmap, since this runs off the GUI thread.
        QImage image(path);
        ++decodedThumbnails;
        std::lock_guard lock(mutex);
        // The path is the key, so a newer picture replaces the older one. A file that could not be
        // decoded is stored as a null image and is not tried again until its time changes.
        decoded.insert(path, {modified, image});
        return image;
    }
};

} // namespace

int CampaignChoiceViewController::thumbnailsDecoded()
{
    return decodedThumbnails;
}

void CampaignChoiceViewController::fillGrid()
{
    m_grid->clear();
    // Numbers this filling. A job started under number 3 that delivers after the grid became
    // number 4 finds the difference and drops its picture, which would otherwise land on whatever
    // card now has that row.
    ++m_filling;
    const QString account = CampaignEntries::accountOf(m_index);
    m_thumbnails.clear();
    for (const auto& entry : m_campaigns) {
        const QString name = CampaignEntries::nameOf(entry);
        // Giving the grid as parent appends the item, so its row equals the position of the entry
        // in m_campaigns.
        auto* item = new QListWidgetItem(name, m_grid);
        // The card cuts a long name: the whole of it under the pointer.
        item->setToolTip(name);
        item->setSizeHint(QSize(CampaignPickerDelegate::CardWidth, CampaignPickerDelegate::CardHeight));
        m_thumbnails.append(CampaignManager::thumbnailPathForCampaign(CampaignEntries::uidOf(entry), account, true));
    }
    // Sized after the loop, one flag per thumbnail path, none asked for yet.
    m_thumbnailAsked = QList<bool>(m_thumbnails.size(), false);
    // The cards show at once; the thumbnails of those in sight follow once laid out.
    QTimer::singleShot(0, this, &CampaignChoiceViewController::loadVisibleThumbnails);
}

void CampaignChoiceViewController::loadVisibleThumbnails()
{
    // A hidden grid marks nothing as asked, so its cards are still due when the viewport's Show
    // event calls this again.
    if (!m_grid || !m_grid->isVisible())
        return;
    const QRect sight = m_grid->viewport()->rect();
    QList<std::pair<int, QString>> wanted;
    for (int row = 0; row < m_grid->count() && row < m_thumbnailAsked.size(); ++row) {
        // Item rectangles are in viewport coordinates, like sight, so they already account for
        // scrolling. A card only partly in view counts too.
        if (m_thumbnailAsked.at(row) || !m_grid->visualItemRect(m_grid->item(row)).intersects(sight))
            continue;
        // Marked before the job starts, because scrolling calls this many times and would ask
        // again for pictures still being decoded. One that fails keeps its blank card until the
        // grid is filled again.
        m_thumbnailAsked[row] = true;
        wanted.append({row, m_thumbnails.at(row)});
    }
    if (wanted.isEmpty())
        return;
    const QPointer<CampaignChoiceViewController> self(this);
    // One job serves the whole batch, and each picture is posted as soon as it is ready, so cards
    // fill in one after the other.
    runInBackground([self, wanted, filling = m_filling] {
        for (const auto& [row, path] : wanted) {
            const QImage image = ThumbnailCache::load(path);
            if (image.isNull())
                continue;
            runOnMainThreadAsync([self, row, image, filling] {
                // A grid filled again since shows other cards.
                if (!self || !self->m_grid || self->m_filling != filling || row >= self->m_grid->count())
                    return;
                // The conversion to a pixmap happens here, on the main thread. Setting the item's
                // data also makes the view repaint that card.
                self->m_grid->item(row)->setData(CampaignPickerDelegate::ThumbnailRole, QPixmap::fromImage(image));
            });
        }
    });
}

bool CampaignChoiceViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (m_grid && watched == m_grid->viewport()) {
        // More cards may come in sight.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            QTimer::singleShot(0, this, &CampaignChoiceViewController::loadVisibleThumbnails);
        auto* cards = static_cast<CampaignPickerDelegate*>(m_grid->itemDelegate());
        int hovered = cards->hoveredRow();
        // Between the cards indexAt gives an invalid index, whose row is -1, the same value as
        // when the pointer leaves the grid.
        if (event->type() == QEvent::MouseMove)
            hovered = m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
        else if (event->type() == QEvent::Leave)
            hovered = -1;
        // Repaints only when the pointer reaches another card, not at each mouse move.
        if (hovered != cards->hoveredRow()) {
            cards->setHoveredRow(hovered);
            m_grid->viewport()->update();
        }
    }
    // The event is only observed: the base class decides, so the grid still gets its own mouse and
    // resize handling.
    return Screen::eventFilter(watched, event);
}
