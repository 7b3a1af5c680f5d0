/*
 * Shows the structures as a grid of thumbnails and, on a second page, one at a time in full, and
 * turns a choice on either page into a new document. Items report their index by signal, and the
 * gallery hands the list with that index to the preview. With both a context and a navigator the
 * choice goes to ModelingBuilderOpener; otherwise it is deployed into the page's send and the
 * builder opens on it. Each page has its own m_deploying flag, set before the work starts and
 * cleared by its callback, which refuses a second choice meanwhile. The callbacks can outlive the
 * page, so they test a QPointer first.
 */
#include "StructuresViewController.h"

#include "ModelingBuilderOpener.h"
#include "campaignmanager/CampaignManager.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "ui/campaign/html/HTMLContentViewController.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace {

constexpr int kSpacing = 20;
constexpr int kMargin = 30;

// The translucent grey over an item under the mouse.
class StructBackground : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // An alpha of 153 out of 255 is 60 percent, so the thumbnail still shows through under the
        // buttons.
        painter.fillRect(rect(), QColor(100, 100, 100, 153));
    }
};

QPushButton* itemButton(const QString& key, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(Strings::text(key), parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{color:#FFFFFF;background:#E8772E;border:0;border-radius:3px;"
                                         "padding:6px 12px;font-weight:bold;}"));
    return button;
}

void styleLabel(QLabel* label, const QString& key, int textStyle)
{
    // A label has a single font, so the one at the first character stands for the whole text. A
    // style without a font leaves the label's own.
    const AttributedString styled = FontManager::styledText(Strings::text(key), textStyle);
    label->setText(styled.string());
    if (const std::optional<QFont> font = styled.attributesAt(0).font)
        label->setFont(*font);
}

QPixmap pixmapOf(const QByteArray& png)
{
    // Bytes that cannot be decoded leave the pixmap null. StructItem::hasImage() then answers
    // false, and the preview's didResize() skips sizing the big image.
    QPixmap pixmap;
    pixmap.loadFromData(png);
    return pixmap;
}

// The notice goes through the page's navigator if it has one, otherwise over the page's own view
// once that is loaded. With neither it is not displayed, but it is still returned, so the caller
// can hold it in either case.
std::shared_ptr<PopinContentController> showDeployFailure(HTMLPartViewController& page)
{
    const auto popin = PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcCampWizardHtml_DeployFailed_Title")),
        Strings::text(QStringLiteral("UcCampWizardHtml_DeployFailed_Text")),
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), 1, ChoicePopinController::Delegate(), QVariant(),
        false);
    if (Navigator* navigator = page.pageNavigator())
        navigator->showPopin(popin);
    else if (page.isViewLoaded())
        PopinManager::instance().display(popin, page.view());
    return popin;
}

// Deploys into the page's send in the background. Back on the GUI thread, and only while
// the page is still there: `settled`, then the builder on the new document, or a notice
// when it could not be written (the page stays, for another try).
void deployFrom(HTMLPartViewController& page, const std::shared_ptr<CampaignManager>& campaign, const Struct* structure,
                bool copySettings, std::function<void(const std::shared_ptr<PopinContentController>& failure)> settled)
{
    // The callers' `settled` captures a bare `this`. That is sound only because this pointer turns
    // null with the page and is tested before `settled` is called.
    const QPointer<HTMLPartViewController> self(&page);
    const int htmlKind = structure ? 2 : 0;
    // The structure is copied into the optional here, so the pointer into the page's list needs to
    // be valid only for this call. The callback keeps htmlKind instead of the pointer.
    StructuresGalleryModel::deploy(structure ? std::optional<Struct>(*structure) : std::nullopt, campaign,
                                   page.isSendA(), copySettings, [self, htmlKind, settled](bool deployed) {
                                       if (!self)
                                           return;
                                       if (!deployed)
                                           return settled(showDeployFailure(*self));
                                       // Comes before the navigation, so the page has taken back
                                       // its controls and dropped an earlier failure notice by the
                                       // time the builder is asked for.
                                       settled(nullptr);
                                       if (HTMLContentViewController* html = self->htmlContentViewController())
                                           html->navigateToBlocksmith(htmlKind);
                                   });
}

} // namespace

// ---- Items

StructItem::StructItem(int index, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
{
    setObjectName(QStringLiteral("structItem%1").arg(index));
    resize(kWidth, kHeight);
    m_imgView = new QLabel(this);
    m_imgView->setGeometry(rect());
    m_imgView->setAlignment(Qt::AlignCenter);
    m_imgView->setStyleSheet(QStringLiteral("background:#FFFFFF;border:1px solid #DDDDDD;"));
    // The two buttons are children of the overlay, so showing or hiding it does the same to them.
    // It has the item's full size and starts hidden.
    m_overlay = new StructBackground(this);
    m_overlay->setGeometry(rect());
    m_selectButt = itemButton(QStringLiteral("UcCampOverviewModelHtml_SelectButton"),
                              QStringLiteral("structSelect%1").arg(index), m_overlay);
    m_previewButt = itemButton(QStringLiteral("UcCampOverviewStructure_Title"),
                               QStringLiteral("structPreview%1").arg(index), m_overlay);
    // The sizes must be settled before the moves below, which centre each button by its width. The
    // buttons end up 6 pixels above and below the middle of the item, 12 apart.
    for (QPushButton* button : {m_selectButt, m_previewButt})
        button->adjustSize();
    m_selectButt->move((kWidth - m_selectButt->width()) / 2, kHeight / 2 - m_selectButt->height() - 6);
    m_previewButt->move((kWidth - m_previewButt->width()) / 2, kHeight / 2 + 6);
    m_overlay->hide();
    connect(m_selectButt, &QPushButton::clicked, this, [this] {
        // Hidden before the signal goes out, since the slot may change the page while the mouse is
        // still over the item.
        m_overlay->hide();
        emit selectAsked(m_index);
    });
    connect(m_previewButt, &QPushButton::clicked, this, [this] {
        m_overlay->hide();
        emit previewAsked(m_index);
    });
}

void StructItem::setImage(const QByteArray& png)
{
    // A structure without a thumbnail leaves the item's blank frame as it is.
    if (png.isEmpty())
        return;
    // Two pixels less each way leave room for the 1 pixel border on each side: an item 200 wide
    // would get an image at most 198 wide. The proportions are kept, so one direction may be
    // smaller still.
    m_imgView->setPixmap(pixmapOf(png).scaled(size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool StructItem::hasImage() const
{
    return !m_imgView->pixmap().isNull();
}

void StructItem::enterEvent(QEnterEvent*)
{
    m_overlay->show();
    m_overlay->raise();
}

void StructItem::leaveEvent(QEvent*)
{
    m_overlay->hide();
}

// ---- Gallery

QString StructuresViewController::title() const
{
    return Strings::text(QStringLiteral("UcTemplatesHtmlStructures_Breadcrumb"));
}

// Creates the widgets but places only their starting state: layoutItems() gives them their
// positions, and loadStructs() gives the items their images once they are in view.
QWidget* StructuresViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("structuresGallery"));
    // Needed for the palette's window colour to be painted, as a plain child widget does not fill
    // its own background by default.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(0xED, 0xED, 0xED));
    view->setPalette(palette);

    m_emptyStruct = new QLabel(view);
    m_emptyStruct->setObjectName(QStringLiteral("emptyStruct"));
    styleLabel(m_emptyStruct, QStringLiteral("UcCampWizardHtml_NewEmptyStructure"), 2308);
    m_newStructButt = new QPushButton(Strings::text(QStringLiteral("UcCampWizardHtml_NewEmptyButton")), view);
    m_newStructButt->setObjectName(QStringLiteral("newStructButt"));
    m_newStructButt->setCursor(Qt::PointingHandCursor);
    m_newStructButt->setStyleSheet(QStringLiteral("QPushButton{color:#3A3A3A;background:#FFFFFF;border:1px solid "
                                                  "#C8C8C8;border-radius:3px;padding:8px 18px;}"
                                                  "QPushButton:disabled{color:#A0A0A0;}"));
    connect(m_newStructButt, &QPushButton::clicked, this, [this] { askForNew(); });
    m_definedStruct = new QLabel(view);
    m_definedStruct->setObjectName(QStringLiteral("definedStruct"));
    styleLabel(m_definedStruct, QStringLiteral("UcCampWizardHtml_PredefinedStructure"), 502);

    m_scrollCollectionView = new QScrollArea(view);
    m_scrollCollectionView->setObjectName(QStringLiteral("scrollCollectionView"));
    m_scrollCollectionView->setFrameShape(QFrame::NoFrame);
    m_scrollCollectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content's size is set by layoutItems(). Were the area allowed to resize its widget, it
    // would override that size.
    m_scrollCollectionView->setWidgetResizable(false);
    m_collectionView = new QWidget;
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_scrollCollectionView->setWidget(m_collectionView);
    // Has to follow setWidget(), which switches automatic background filling on for the widget it
    // receives. Set earlier, the page's grey would not show behind the items.
    m_scrollCollectionView->viewport()->setAutoFillBackground(false);
    m_collectionView->setAutoFillBackground(false);
    // An item's index is its position both in m_items and in the model's list. The grid layout,
    // the thumbnails and the selection all rely on the two running in step.
    for (int i = 0; i < m_model.structures().size(); ++i) {
        auto* item = new StructItem(i, m_collectionView);
        connect(item, &StructItem::selectAsked, this, &StructuresViewController::selectStruct);
        connect(item, &StructItem::previewAsked, this, &StructuresViewController::previewStruct);
        m_items.append(item);
    }
    // Scrolling brings further items into view, and this is what gets their thumbnails loaded.
    connect(m_scrollCollectionView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { loadStructs(); });
    return view;
}

void StructuresViewController::didResize()
{
    // The order matters: loadStructs() compares item positions with the visible area, so the items
    // must be in place first.
    layoutItems();
    loadStructs();
}

void StructuresViewController::viewDidAppear()
{
    layoutItems();
    loadStructs();
}

void StructuresViewController::layoutItems()
{
    QWidget* view = this->view();
    if (!view)
        return;
    // The headings and the button are stacked from the top, each placed below the bottom of the
    // one before. Each is therefore sized before the next one reads its geometry, as translated
    // texts differ in size.
    m_emptyStruct->adjustSize();
    m_emptyStruct->move(kMargin, 24);
    m_newStructButt->adjustSize();
    m_newStructButt->move(kMargin, m_emptyStruct->geometry().bottom() + 12);
    m_definedStruct->adjustSize();
    m_definedStruct->move(kMargin, m_newStructButt->geometry().bottom() + 28);
    const int top = m_definedStruct->geometry().bottom() + 16;
    // The area reaches the view's right edge, which puts the scroll bar there. In a view 800 wide
    // it is 770 wide and 740 are usable for items, the margin being taken off once more. The lower
    // bounds keep a very small view from giving negative sizes.
    m_scrollCollectionView->setGeometry(kMargin, top, std::max(0, view->width() - kMargin),
                                        std::max(0, view->height() - top));
    const int usable = std::max(StructItem::kWidth, m_scrollCollectionView->width() - kMargin);
    // The added spacing makes up for the last column, which needs none after it. Were items 200
    // wide, 860 usable pixels would give (860 + 20) / 220 = 4 columns, as 4 items and 3 gaps fill
    // exactly 860. At least one column remains, which also keeps the divisions below from dividing
    // by zero.
    const int columns = std::max(1, (usable + kSpacing) / (StructItem::kWidth + kSpacing));
    // With 4 columns, item 6 goes to column 2 of row 1, both counted from 0.
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->move((i % columns) * (StructItem::kWidth + kSpacing),
                         (i / columns) * (StructItem::kHeight + kSpacing));
    // Rounds up, so a last row that is partly filled counts: 9 items in 4 columns give (9 + 3) / 4
    // = 3 rows. No items give 0 rows and a height of 0.
    const int rows = (int(m_items.size()) + columns - 1) / columns;
    m_collectionView->resize(usable, std::max(0, rows * (StructItem::kHeight + kSpacing)));
}

void StructuresViewController::loadStructs()
{
    // Before loadView() has run there are no items to fill.
    if (!m_scrollCollectionView)
        return;
    const int offset = m_scrollCollectionView->verticalScrollBar()->value();
    // Expressed in the content widget's coordinates, which the items' geometries use too: scrolled
    // down by 300 with a viewport 500 high, it covers 300 to 799.
    const QRect visible(0, offset, m_scrollCollectionView->viewport()->width(),
                        m_scrollCollectionView->viewport()->height());
    for (StructItem* item : std::as_const(m_items)) {
        // The visibility test must stay first: needToSetImage() remembers the index when asked.
        // The other way round, items out of view would be used up and would stay blank when
        // scrolled to.
        if (item->geometry().intersects(visible) && m_model.needToSetImage(item->index()))
            item->setImage(m_model.structures().at(item->index()).thumbnail);
    }
}

StructuresViewController::StructuresViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context)
    : HTMLPartViewController(nullptr, nullptr, nullptr, true)
    , m_navigator(&navigator)
    , m_context(std::move(context))
{
}

void StructuresViewController::selectStruct(int index)
{
    if (index < 0 || index >= m_model.structures().size())
        return;
    // The pointer refers to the model's own list, which does not change after construction.
    if (m_context && m_navigator)
        return openModel(&m_model.structures().at(index));
    deploy(&m_model.structures().at(index));
}

void StructuresViewController::askForNew()
{
    // A null structure stands for the empty starting document on both routes.
    if (m_context && m_navigator)
        return openModel(nullptr);
    deploy(nullptr);
}

void StructuresViewController::openModel(const Struct* structure)
{
    // The new template's folder is written off the GUI thread: the gallery takes no
    // other choice meanwhile.
    if (m_deploying)
        return;
    setDeploying(true);
    const QPointer<StructuresViewController> self(this);
    // The result is not looked at: the choices are enabled again whether or not the builder
    // opened. The gallery may be gone by then, hence the test on `self`.
    ModelingBuilderOpener::openStructure(*m_navigator, m_context, structure, this, [self](bool) {
        if (self)
            self->setDeploying(false);
    });
}

void StructuresViewController::deploy(const Struct* structure)
{
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    if (!campaign || m_deploying)
        return;
    // Must come before deployFrom(), whose callback can run before it returns when the send has no
    // usable row. Set afterwards, the flag would then stay on and the gallery would remain
    // disabled.
    setDeploying(true);
    // True lets the structure's design settings replace the send's, unlike the same call in the
    // preview.
    deployFrom(*this, campaign, structure, true, [this](const std::shared_ptr<PopinContentController>& failure) {
        setDeploying(false);
        // Keeps the failure notice, or lets go of the previous one after a success, when the
        // pointer is null.
        m_popin = failure;
    });
}

void StructuresViewController::setDeploying(bool deploying)
{
    m_deploying = deploying;
    // The widgets exist only once the view is loaded. Disabling the content widget disables its
    // items along with their select and preview buttons.
    if (m_newStructButt)
        m_newStructButt->setEnabled(!deploying);
    if (m_collectionView)
        m_collectionView->setEnabled(!deploying);
}

void StructuresViewController::previewStruct(int index)
{
    if (m_context && m_navigator) {
        if (index < 0 || index >= m_model.structures().size())
            return;
        // When modelling, a new preview takes the gallery's place on top of the navigator. Its
        // view is not loaded yet, so setStructures() only stores the list and the index, and
        // viewDidAppear() shows the structure.
        auto preview = std::make_shared<StructPreviewViewController>(*m_navigator, m_context);
        preview->setStructures(m_model.structures(), index);
        m_navigator->replaceTop(preview, true);
        return;
    }
    HTMLContentViewController* page = htmlContentViewController();
    if (!page || index < 0 || index >= m_model.structures().size())
        return;
    // In a campaign the preview page already belongs to the HTML page and is filled again for each
    // visit. If structure() holds no such page, the click does nothing.
    const auto preview = std::dynamic_pointer_cast<StructPreviewViewController>(page->structure());
    if (!preview)
        return;
    preview->setStructures(m_model.structures(), index);
    page->pushViewController(preview);
}

// ---- Preview

StructPreviewViewController::StructPreviewViewController(Navigator& navigator,
                                                         std::shared_ptr<const AccountContext> context)
    : HTMLPartViewController(nullptr, nullptr, nullptr, true)
    , m_navigator(&navigator)
    , m_context(std::move(context))
{
}

QString StructPreviewViewController::title() const
{
    return Strings::text(QStringLiteral("UcCampOverviewStructure_Title"));
}

QString StructPreviewViewController::sectionTitle() const
{
    return Strings::text(QStringLiteral("structurespage_title"));
}

QWidget* StructPreviewViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("structurePreview"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(0xED, 0xED, 0xED));
    view->setPalette(palette);
    m_titleLabel = new QLabel(Strings::text(QStringLiteral("UcCampOverviewStructure_Text")), view);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral("color:#808080;font-size:16px;font-style:italic;"));
    m_smallPreview = new QLabel(view);
    m_smallPreview->setObjectName(QStringLiteral("smallPreview"));
    m_smallPreview->setAlignment(Qt::AlignCenter);
    m_selectButt = new QPushButton(Strings::text(QStringLiteral("UcCampWizardHtml_SelectButton")), view);
    m_selectButt->setObjectName(QStringLiteral("structSelectShown"));
    m_selectButt->setCursor(Qt::PointingHandCursor);
    m_selectButt->setStyleSheet(QStringLiteral("QPushButton{color:#FFFFFF;background:#E8772E;border:0;"
                                               "border-radius:3px;padding:8px 16px;font-weight:bold;}"
                                               "QPushButton:disabled{background:#F0B58F;}"));
    connect(m_selectButt, &QPushButton::clicked, this, [this] { deployStruct(); });
    const std::array<std::pair<const char*, StructuresGalleryModel::Step>, 4> steps{
        {{"|<", StructuresGalleryModel::Step::First},
         {"<", StructuresGalleryModel::Step::Previous},
         {">", StructuresGalleryModel::Step::Next},
         {">|", StructuresGalleryModel::Step::Last}}};
    // Each button is 40 wide with a gap of 6, hence the step of 46: they start at 30, 76, 122 and
    // 168.
    int x = 30;
    for (const auto& [caption, step] : steps) {
        auto* button = new QPushButton(QString::fromLatin1(caption), view);
        button->setObjectName(QStringLiteral("structStep%1").arg(int(step)));
        button->setCursor(Qt::PointingHandCursor);
        button->setGeometry(x, 60, 40, 28);
        // `step = step` makes a copy of the structured binding for the lambda, as C++17 does not
        // allow capturing the binding by its name alone. Inside, the copy hides the method of the
        // same name, so the call needs `this->`.
        connect(button, &QPushButton::clicked, this, [this, step = step] { this->step(step); });
        x += 46;
    }
    m_scrollView = new QScrollArea(view);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(false);
    // Created without a parent because setWidget() below makes the scroll area its owner. Its size
    // is managed by didResize(), as the area does not resize it.
    m_bigPreview = new QLabel;
    m_bigPreview->setObjectName(QStringLiteral("bigPreview"));
    m_bigPreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scrollView->setWidget(m_bigPreview);
    return view;
}

void StructPreviewViewController::setStructures(const QList<Struct>& structures, int current)
{
    // The page keeps its own list, so the pointer deployStruct() takes from it does not depend on
    // the gallery.
    m_structures = structures;
    // An index out of range is brought to the nearest end: with 3 structures, 7 becomes 2. An
    // empty list gives -1, on which loadStruct() and deployStruct() return early.
    m_current = structures.isEmpty() ? -1 : std::clamp(current, 0, int(structures.size()) - 1);
    if (isViewLoaded())
        loadStruct(m_current);
}

void StructPreviewViewController::viewDidAppear()
{
    // loadStruct() lays the page out again once it has an image, but returns early without a
    // structure. This call places the widgets in that case too.
    didResize();
    loadStruct(m_current);
}

void StructPreviewViewController::didResize()
{
    QWidget* view = this->view();
    if (!view)
        return;
    m_titleLabel->setGeometry(30, 18, std::max(0, view->width() - 60), 30);
    m_smallPreview->setGeometry(30, 110, 175, 235);
    m_selectButt->adjustSize();
    // Centres the button under the thumbnail's 175 pixels: a button 95 wide starts at 30 + 40 =
    // 70.
    m_selectButt->move(30 + (175 - m_selectButt->width()) / 2, 360);
    // Starts right of the thumbnail and leaves 30 pixels free on the right and 20 at the bottom: a
    // view of 1000 by 700 gives an area of 740 by 620.
    m_scrollView->setGeometry(230, 60, std::max(0, view->width() - 260), std::max(0, view->height() - 80));
    if (m_current < 0 || m_bigPreview->pixmap().isNull())
        return;
    // At least the scroll view's size: a smaller image is laid out at that size.
    const QSize image = m_bigPreview->pixmap().size();
    // In a viewport of 740 by 620, an image of 600 by 2000 gets a label of 740 by 2000: the
    // label's alignment centres it across, and the rest is reached by scrolling.
    m_bigPreview->resize(std::max(image.width(), m_scrollView->viewport()->width()),
                         std::max(image.height(), m_scrollView->viewport()->height()));
}

void StructPreviewViewController::loadStruct(int index)
{
    // Covers the -1 of an empty list as well as a call made before loadView() has created the
    // labels. The current index is left unchanged then.
    if (index < 0 || index >= m_structures.size() || !m_bigPreview)
        return;
    m_current = index;
    const Struct& shown = m_structures.at(index);
    // The bounds are those didResize() gives the small label, and the proportions are kept within
    // them.
    m_smallPreview->setPixmap(
        pixmapOf(shown.thumbnail).scaled(QSize(175, 235), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_bigPreview->setPixmap(pixmapOf(shown.preview()));
    // Has to follow setPixmap(), because the label's size is worked out from the image it now
    // holds.
    didResize();
    // The top of the image shows first.
    m_scrollView->verticalScrollBar()->setValue(0);
}

void StructPreviewViewController::step(StructuresGalleryModel::Step step)
{
    // With 3 structures, Next from index 2 shows index 0. An empty list gives -1, which
    // loadStruct() ignores.
    loadStruct(StructuresGalleryModel::stepped(m_current, int(m_structures.size()), step));
}

void StructPreviewViewController::deployStruct()
{
    // Without a structure to show, the button does nothing; this also protects the two uses of
    // at() below.
    if (m_current < 0 || m_current >= m_structures.size())
        return;
    // Modelling: as the gallery's own choice, the builder in the preview's place.
    if (m_context && m_navigator) {
        if (m_deploying)
            return;
        setDeploying(true);
        const QPointer<StructPreviewViewController> self(this);
        return ModelingBuilderOpener::openStructure(*m_navigator, m_context, &m_structures.at(m_current), this,
                                                    [self](bool) {
                                                        // The preview may have been replaced by the builder
                                                        // before this runs, so the page is touched only if
                                                        // it still exists.
                                                        if (self)
                                                            self->setDeploying(false);
                                                    });
    }
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    if (!campaign || m_deploying)
        return;
    setDeploying(true);
    // False leaves the send's design settings as they are: only the document comes from the
    // structure. The callback may use `this` because deployFrom() calls it only while the page
    // exists.
    deployFrom(*this, campaign, &m_structures.at(m_current), false,
               [this](const std::shared_ptr<PopinContentController>& failure) {
                   setDeploying(false);
                   m_popin = failure;
               });
}

void StructPreviewViewController::setDeploying(bool deploying)
{
    m_deploying = deploying;
    // The step buttons stay enabled: a campaign's deployment works on its own copy of the
    // structure, so showing another one meanwhile does not affect it.
    if (m_selectButt)
        m_selectButt->setEnabled(!deploying);
}
