/*
 * Runs the previews page: two galleries of tiles, webmails above mail programs, with a disclaimer,
 * a no-image option and a run button. The page holds no preview data of its own; user actions go
 * to the PreviewsModel, and the model's signals come back to redraw tiles, switch the button or
 * open a popin. The model exists from construction but the widgets only from loadView, so the
 * refresh methods first test that their widgets are there. Clicking a finished tile opens a
 * slideshow, which is then told of captures that arrive later.
 */
#include "PreviPreviViewController.h"

#include "PVWCollectionView.h"
#include "PreviewMessageChoicePopinController.h"
#include "PreviewsDiaporamaViewController.h"
#include "core/Strings.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/kit/HelpView.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

constexpr int kMargin = 18;
// Applied to each gallery, so an empty one still keeps its room under its title.
constexpr int kMinimumGalleryHeight = 200;

} // namespace

// Connects to the model before any widget exists. A signal sent before loadView therefore finds no
// button, gallery or label, and its handler has to cope with that.
PreviPreviViewController::PreviPreviViewController(const std::shared_ptr<StoreManager>& store,
                                                   const std::shared_ptr<CampaignManager>& campaign,
                                                   Screen* campaignsViewController, bool isSendA)
    : CampaignRightViewController(store, campaign, campaignsViewController, isSendA)
    , m_model(std::make_unique<PreviewsModel>(campaign))
{
    connect(m_model.get(), &PreviewsModel::tilesChanged, this, &PreviPreviViewController::refreshUI);
    connect(m_model.get(), &PreviewsModel::tileChanged, this, &PreviPreviViewController::refreshTile);
    connect(m_model.get(), &PreviewsModel::stateChanged, this, &PreviPreviViewController::refreshDisclaimer);
    connect(m_model.get(), &PreviewsModel::canRunChanged, this, [this](bool canRun) {
        if (m_runVersionButton)
            m_runVersionButton->setEnabled(canRun);
    });
    connect(m_model.get(), &PreviewsModel::serviceFailed, this, &PreviPreviViewController::showServiceError);
    connect(m_model.get(), &PreviewsModel::runRefused, this, &PreviPreviViewController::showRunRefused);
    connect(m_model.get(), &PreviewsModel::messageChoiceNeeded, this, &PreviPreviViewController::showMessageChoice);
    connect(m_model.get(), &PreviewsModel::captureRetrieved, this, &PreviPreviViewController::captureRetrieved);
}

// The bubble is built with the window as its host, not the page, so it is closed here and not left
// to go with the page's widgets.
PreviPreviViewController::~PreviPreviViewController()
{
    if (m_helpView)
        m_helpView->closeHelpView();
}

// Creates the widgets, then loads the model, then fills the page. The caller receives a page
// without a parent.
QWidget* PreviPreviViewController::loadView()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PreviPreviViewController"));
    page->resize(1000, 640);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(kMargin, 14, kMargin, 14);
    layout->setSpacing(10);

    m_disclaimer = new QLabel(page);
    m_disclaimer->setObjectName(QStringLiteral("previewsDisclaimer"));
    m_disclaimer->setWordWrap(true);
    QPalette grey = m_disclaimer->palette();
    grey.setColor(QPalette::WindowText, QColor(0x59, 0x59, 0x59));
    m_disclaimer->setPalette(grey);
    layout->addWidget(m_disclaimer);

    m_mainScrollView = new QScrollArea(page);
    m_mainScrollView->setObjectName(QStringLiteral("previewsScrollView"));
    m_mainScrollView->setFrameShape(QFrame::NoFrame);
    // The scroll area leaves the content's size alone; layoutPage computes it. With resizing on,
    // the two would compete over the geometry.
    m_mainScrollView->setWidgetResizable(false);
    m_mainScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_capturesContentView = new QWidget;
    m_capturesContentView->setObjectName(QStringLiteral("previewsContent"));
    const auto title = [this](const char* key, const char* name) {
        auto* label = new QLabel(text(key), m_capturesContentView);
        label->setObjectName(QLatin1String(name));
        QFont font = label->font();
        font.setPointSize(13);
        font.setBold(true);
        label->setFont(font);
        return label;
    };
    m_webmailsTitle = title("UcCampPreview_Webmails", "previewsWebmailsTitle");
    m_collWebmails = new PVWCollectionView(m_capturesContentView);
    m_collWebmails->setObjectName(QStringLiteral("previewsWebmails"));
    m_appsTitle = title("UcCampPreview_Mailers", "previewsMailersTitle");
    m_collApps = new PVWCollectionView(m_capturesContentView);
    m_collApps->setObjectName(QStringLiteral("previewsMailers"));
    // Both galleries lead to the same slot, so the slideshow does not depend on which one was
    // clicked.
    for (PVWCollectionView* gallery : {m_collWebmails.data(), m_collApps.data()})
        connect(gallery, &PVWCollectionView::didAskPreviewOfItem, this, &PreviPreviViewController::showItem);
    m_mainScrollView->setWidget(m_capturesContentView);
    layout->addWidget(m_mainScrollView, 1);

    auto* bottom = new QHBoxLayout;
    m_noImageChecker = new QCheckBox(text("UcCampPreview_NoImageChecker"), page);
    m_noImageChecker->setObjectName(QStringLiteral("previewsNoImageChecker"));
    // clicked is sent for the user's action and not for setChecked, so refreshUI can set the box
    // without writing the value back to the model.
    connect(m_noImageChecker, &QCheckBox::clicked, this, &PreviPreviViewController::changedNoImage);
    bottom->addWidget(m_noImageChecker);
    m_noImageHelp = new CustomHelpButtonView(page);
    m_noImageHelp->setObjectName(QStringLiteral("previewsNoImageHelp"));
    m_noImageHelp->setFixedSize(18, 18);
    m_noImageHelp->setDelegate(this);
    bottom->addWidget(m_noImageHelp);
    bottom->addStretch();
    m_runVersionButton = new QPushButton(text("UcCampPreview_RunButton"), page);
    m_runVersionButton->setObjectName(QStringLiteral("previewsRunButton"));
    m_runVersionButton->setCursor(Qt::PointingHandCursor);
    m_runVersionButton->setMinimumSize(160, 32);
    m_runVersionButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: #2b8fd6; color: white; border: none; border-radius: 3px; padding: 0 16px; }"
        "QPushButton:disabled { background: #b9d7ee; }"));
    // Stays disabled until the model sends canRunChanged(true).
    m_runVersionButton->setEnabled(false);
    connect(m_runVersionButton, &QPushButton::clicked, this, &PreviPreviViewController::launchPrevi);
    bottom->addWidget(m_runVersionButton);
    layout->addLayout(bottom);

    m_helpView = new HelpView(page);
    m_helpView->hide();

    refreshDisclaimer();
    // Comes after the widgets are built, so that signals sent during load find them. The refreshUI
    // that follows shows the model's current content even if load sent nothing.
    m_model->load();
    refreshUI();
    return page;
}

HelpView* PreviPreviViewController::helpView() const
{
    return m_helpView;
}

void PreviPreviViewController::viewDidAppear()
{
    setDelegate(nullptr);
    refreshDisclaimer();
    // The viewport may have another width than when loadView measured it, so the tiles are wrapped
    // again.
    layoutPage();
}

void PreviPreviViewController::didResize()
{
    layoutPage();
}

// Rebuilds both galleries, which destroys their tiles; for a change to one item, refreshTile is
// enough and keeps them.
void PreviPreviViewController::refreshUI()
{
    if (!m_collWebmails)
        return;
    m_collWebmails->setContent(m_model->webmails());
    m_collApps->setContent(m_model->apps());
    // With no tile in either gallery, the titles would stand over nothing, so the whole scroll
    // area is hidden.
    m_mainScrollView->setVisible(!m_model->webmails().isEmpty() || !m_model->apps().isEmpty());
    m_noImageChecker->setChecked(m_model->noImageAllowed());
    refreshDisclaimer();
    layoutPage();
}

// Both galleries are asked because the page does not track which one holds the item; the other
// finds no match and does nothing.
void PreviPreviViewController::refreshTile(PVWItem* item)
{
    if (!m_collWebmails)
        return;
    m_collWebmails->refreshItem(item);
    m_collApps->refreshItem(item);
}

void PreviPreviViewController::changedNoImage()
{
    m_model->setNoImageAllowed(m_noImageChecker->isChecked());
}

void PreviPreviViewController::refreshDisclaimer()
{
    if (m_disclaimer)
        m_disclaimer->setText(Strings::text(m_model->disclaimerKey()));
}

// Stacks title, gallery, title, gallery by hand. A viewport 964 wide leaves 928 usable, or 6 tiles
// a row: 8 webmails take 402 and 5 mail programs 201, so the second title sits at 452, its gallery
// at 482, and the content is 683 high.
void PreviPreviViewController::layoutPage()
{
    if (!m_capturesContentView)
        return;
    // Never narrower than one tile, even while the viewport is smaller.
    const int width = std::max(PVWCollectionView::ItemWidth, m_mainScrollView->viewport()->width());
    const int usable = std::max(PVWCollectionView::ItemWidth, width - 36);
    const int webHeight = std::max(kMinimumGalleryHeight, m_collWebmails->heightForWidth(usable));
    const int appsHeight = std::max(kMinimumGalleryHeight, m_collApps->heightForWidth(usable));
    m_webmailsTitle->setGeometry(0, 0, usable, 30);
    m_collWebmails->setGeometry(0, 30, usable, webHeight);
    m_appsTitle->setGeometry(0, 30 + webHeight + 20, usable, 30);
    m_collApps->setGeometry(0, 30 + webHeight + 20 + 30, usable, appsHeight);
    // The sum must follow the offsets above: two titles of 30 and a gap of 20 besides the
    // galleries. If it falls short, the end of the second gallery cannot be scrolled to.
    m_capturesContentView->resize(width, webHeight + 30 + 20 + 30 + appsHeight);
}

// Only forwards the click; the page hears of a refused run or a needed choice of message through
// the model's signals.
void PreviPreviViewController::launchPrevi()
{
    m_model->launchPrevi();
}

// Keeps the latest popin in m_popin, replacing the one before. Without a navigator the popin is
// displayed over the page's own view.
void PreviPreviViewController::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    m_popin = popin;
    if (Navigator* navigator = pageNavigator())
        navigator->showPopin(popin);
    else
        PopinManager::instance().display(popin, view());
}

void PreviPreviViewController::showServiceError(PreviewsModel::Failure failure)
{
    // The popin's block can run after the page is gone; the QPointer is then null and the retry is
    // skipped. The failure is captured by value, so the retry concerns the one that opened this
    // popin.
    const QPointer<PreviPreviViewController> self(this);
    showPopin(PopinContentController::create<ChoicePopinController>(
        text("UcCampPreview_ExceptionTitle"), text("UcCampPreview_ExceptionMessage"),
        text("UcCampPreview_ExceptionBtnOk"), text("UcCampPreview_ExceptionBtnCancel"), -1,
        ChoicePopinController::Delegate(), QVariant(), false,
        [self, failure](ChoicePopinController*) {
            if (self)
                self->m_model->retry(failure);
        },
        ChoicePopinController::Block(), ChoicePopinController::Block()));
}

// A notice with nothing to decide: the second button's title is empty and no block is given, so
// closing it starts nothing.
void PreviPreviViewController::showRunRefused()
{
    showPopin(PopinContentController::create<ChoicePopinController>(
        text("UcCampPreview_RunningVersionWaitingTitle"), text("UcCampPreview_RunningVersionWaitingMessage"),
        text("UcGeneral_OK"), QString(), -1, ChoicePopinController::Delegate(), QVariant(), false,
        ChoicePopinController::Block(), ChoicePopinController::Block(), ChoicePopinController::Block()));
}

// The two strings are file paths, which QImage loads; an unreadable file gives a null image. The
// answer goes to runVersion, true standing for message A, unless the page has been destroyed
// meanwhile.
void PreviPreviViewController::showMessageChoice(const QString& thumbnailA, const QString& thumbnailB)
{
    const QPointer<PreviPreviViewController> self(this);
    showPopin(PopinContentController::create<PreviewMessageChoicePopinController>(
        QImage(thumbnailA), QImage(thumbnailB), [self](bool isMessageA) {
            if (self)
                self->m_model->runVersion(isMessageA);
        }));
}

void PreviPreviViewController::showItem(const PVWItemPtr& item)
{
    // Checked here too, so that a null or unfinished item from any caller opens nothing.
    if (!item || !item->isFinished())
        return;
    auto slideshow = std::make_shared<PreviewsDiaporamaViewController>(store(), campaign(), campaignsViewController());
    slideshow->setPreviews(m_model->finishedItems());
    slideshow->setCurrentPreview(item);
    // A weak reference: it lets captureRetrieved reach the slideshow without keeping it alive.
    m_slideshow = slideshow;
    if (auto* frame = qobject_cast<CampaignsViewController*>(campaignsViewController()))
        frame->show(slideshow);
    else
        m_keptSlideshow = slideshow;
}

void PreviPreviViewController::captureRetrieved(const PVWItemPtr& item)
{
    // Once the slideshow has been destroyed, lock gives null and the new capture is not passed on.
    if (const auto slideshow = m_slideshow.lock())
        slideshow->didRetrieveNewCapture(item);
}

// --- Help bubble -------------------------------------------------------------------------

void PreviPreviViewController::actionHelpFormat(HelpButtonView* sender)
{
    // Closes the open bubble first, so asking again replaces it instead of adding a second one.
    if (m_helpView->bubble())
        m_helpView->closeHelpView();
    // The window is the host, so the bubble can extend beyond the page. The button's top left
    // corner is mapped to the window's coordinates to match; without a sender the point is (0, 0).
    QWidget* host = view()->window();
    const QPointF point = sender ? QPointF(sender->mapTo(host, QPoint(0, 0))) : QPointF();
    m_helpView->buildHelpView(text("UcCampPreview_SelectMailerWithoutImageTooltip"), QString(), QString(), QString(),
                              false, point, false, host);
}

void PreviPreviViewController::openActionHelpFormat(HelpButtonView* sender)
{
    actionHelpFormat(sender);
}

void PreviPreviViewController::closeActionHelpFormat(HelpButtonView*)
{
    // Does nothing when no bubble is open; the sender is not looked at, since the page has a
    // single help button.
    if (m_helpView->bubble())
        m_helpView->closeHelpView();
}
