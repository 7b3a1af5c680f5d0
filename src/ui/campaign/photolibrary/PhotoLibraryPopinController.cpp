/*
 * Builds the popin's widgets and switches between its busy, browsing and error views as the
 * model's signals arrive. After loadView has made the widgets, setUpAfterLoad connects them and
 * starts the model; the loaded tree becomes outline rows, and a selected row makes the model
 * publish photos for the grid. A click in the grid starts the download, whose result goes to the
 * caller through finish. Cancel and the close button end the popin as well, and m_told, shared by
 * these ways out, lets the caller be told only once.
 */
#include "PhotoLibraryPopinController.h"

#include "PhotoLibraryViews.h"

#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/Autoresizing.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinSpinner.h"

#include <QLabel>
#include <QPointer>
#include <QStandardItemModel>

namespace {

// The strip takes the bottom 60 of the 600 pixels, which leaves 540 for the content. Across, the
// outline spans 10 to 270, the separator stands at 275 and the grid runs from 280 to 930.
constexpr int LayoutWidth = 940;
constexpr int LayoutHeight = 600;
constexpr int StripHeight = 60;
constexpr int OutlineWidth = 260;

QLabel* label(const AttributedString& text, QWidget* parent)
{
    // A QLabel has one font and one colour, so the attributes at position 0 are applied to the
    // whole text.
    auto* field = new QLabel(text.string(), parent);
    if (const std::optional<QFont> font = text.attributesAt(0).font)
        field->setFont(*font);
    if (const std::optional<QColor> color = text.attributesAt(0).foregroundColor) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::WindowText, *color);
        field->setPalette(palette);
    }
    field->setAlignment(Qt::AlignCenter);
    field->setWordWrap(true);
    return field;
}

} // namespace

PhotoLibraryPopinController::PhotoLibraryPopinController(const QString& title, PhotoLibraryModel::Account account,
                                                         PhotoLibraryChoice choice)
    : PopinContentController(title)
    , m_model(new PhotoLibraryModel(std::move(account), this))
    , m_choice(std::move(choice))
{
    // Connected here, before setUpAfterLoad calls start, so even a failure emitted during that
    // call reaches the popin.
    connect(m_model, &PhotoLibraryModel::treeLoaded, this, &PhotoLibraryPopinController::show);
    connect(m_model, &PhotoLibraryModel::treeFailed, this, &PhotoLibraryPopinController::loadingRootElementFailed);
    connect(m_model, &PhotoLibraryModel::photosChanged, this, &PhotoLibraryPopinController::showPics);
    connect(m_model, &PhotoLibraryModel::chosen, this, &PhotoLibraryPopinController::choosePhoto);
    connect(m_model, &PhotoLibraryModel::photoUnavailable, this, [this] {
        // Nothing is handed over: the user may choose another photo.
        m_loadView->hide();
        m_loadProgress->setRange(0, 1);
        m_mainView->show();
        m_noticeLabel->show();
    });
}

PhotoLibraryPopinController::~PhotoLibraryPopinController() = default;

std::shared_ptr<PhotoLibraryPopinController> PhotoLibraryPopinController::withChoice(PhotoLibraryModel::Account account,
                                                                                     PhotoLibraryChoice choice)
{
    return create<PhotoLibraryPopinController>(Strings::text(QStringLiteral("UcCampImageAPI_Title")),
                                               std::move(account), std::move(choice));
}

std::shared_ptr<PhotoLibraryPopinController> PhotoLibraryPopinController::open(Navigator& navigator,
                                                                               const AccountContext& context,
                                                                               PhotoLibraryChoice choice)
{
    auto popin = withChoice(PhotoLibraryModel::accountOf(context), std::move(choice));
    navigator.showPopin(popin);
    return popin;
}

QStandardItem* PhotoLibraryPopinController::outlineItem(const PhotoLibraryElement* element) const
{
    return m_items.value(element);
}

QWidget* PhotoLibraryPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("PhotoLibraryPopinController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(LayoutWidth, LayoutHeight);

    m_middleView = new QWidget(view);
    m_middleView->setGeometry(0, 0, LayoutWidth, LayoutHeight - StripHeight);

    // Made without a parent, so it is not part of the popin yet; endLoad puts it into m_middleView
    // once the tree has come.
    m_mainView = new QWidget;
    m_outline = new PhotoLibraryOutline(m_mainView);
    m_outline->setGeometry(10, 10, OutlineWidth, LayoutHeight - StripHeight - 20);
    m_outlineModel = new QStandardItemModel(m_outline);
    m_outline->setModel(m_outlineModel);
    auto* separator = new QWidget(m_mainView);
    separator->setGeometry(OutlineWidth + 15, 10, 1, LayoutHeight - StripHeight - 20);
    separator->setAutoFillBackground(true);
    QPalette separatorPalette = separator->palette();
    separatorPalette.setColor(QPalette::Window, ColorSystem::lightGreyColor());
    separator->setPalette(separatorPalette);
    m_grid = new PhotoLibraryGrid(*m_model, m_mainView);
    m_grid->setGeometry(OutlineWidth + 20, 10, LayoutWidth - OutlineWidth - 30, LayoutHeight - StripHeight - 20);
    m_selectTextField =
        label(FontManager::styledText(Strings::text(QStringLiteral("UcCampImageAPI_EmptyText")), 331), m_mainView);
    m_selectTextField->setObjectName(QStringLiteral("photoLibraryPrompt"));
    m_selectTextField->setGeometry(m_grid->geometry());
    // The prompt covers the same rectangle as the grid, so the mouse must pass through it to the
    // tiles.
    m_selectTextField->setAttribute(Qt::WA_TransparentForMouseEvents);

    // A sibling of m_middleView with the same geometry. It is made later and so stacks above it,
    // covering the content area while busy and leaving the strip with the cancel button free.
    m_loadView = new QWidget(view);
    m_loadView->setGeometry(m_middleView->geometry());
    m_loadProgress = new PopinSpinner(m_loadView);
    m_loadProgress->setGeometry(LayoutWidth / 2 - 20, (LayoutHeight - StripHeight) / 2 - 40, 40, 40);
    m_loadTitle = label(FontManager::styledText(Strings::text(QStringLiteral("UcCampImageAPI_BusyMessage")), 13, false,
                                                ColorSystem::greyColor(), true),
                        m_loadView);
    m_loadTitle->setGeometry(0, (LayoutHeight - StripHeight) / 2 + 10, LayoutWidth, 30);

    m_errorLabel = label(FontManager::styledText(Strings::text(QStringLiteral("UcCampImageAPI_Exception")), 32), view);
    m_errorLabel->setObjectName(QStringLiteral("photoLibraryError"));
    // Replaces the font that the label took from the styled text; its colour is kept.
    m_errorLabel->setFont(KitFonts::arial(13));
    m_errorLabel->setGeometry(40, (LayoutHeight - StripHeight) / 2 - 40, LayoutWidth - 80, 80);

    auto* strip = new PopinButtonStrip(view);
    strip->setGeometry(0, LayoutHeight - StripHeight, LayoutWidth, StripHeight);
    // The notice sits in the strip, outside m_mainView, so hiding or showing the main view does
    // not affect it. It spans 20 to 800, and the cancel button's first frame begins at 820.
    m_noticeLabel = label(FontManager::styledText(Strings::text(QStringLiteral("UcCampImageAPI_PhotoUnavailable")), 13,
                                                  false, ColorSystem::orangeCorpColor(), false),
                          strip);
    m_noticeLabel->setObjectName(QStringLiteral("photoLibraryNotice"));
    m_noticeLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_noticeLabel->setGeometry(20, 15, LayoutWidth - 160, 30);
    m_cancelButt = PopinButtons::makeDismissButton(strip);
    m_cancelButt->setObjectName(QStringLiteral("photoLibraryCancel"));
    m_cancelButt->setGeometry(LayoutWidth - 120, 15, 100, 30);
    connect(m_cancelButt, &QAbstractButton::clicked, this, &PhotoLibraryPopinController::cancel);
    return view;
}

void PhotoLibraryPopinController::setUpAfterLoad()
{
    m_cancelButt->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampImageAPI_BtnCancel")), 98));
    // The frame is computed again from the width of the title just set, so this has to follow
    // setAttributedTitle.
    m_cancelButt->setGeometry(Autoresizing::buttonFrame(
        m_cancelButt->geometry(), m_cancelButt->attributedTitle().size().width(), 0, QStringLiteral("keepRight")));

    m_noticeLabel->hide();
    m_errorLabel->hide();
    // The range 0 to 0 is set where a wait begins, here and in didSelectItem; 0 to 1 is set where
    // the busy view is hidden again.
    m_loadProgress->setRange(0, 0);
    connect(m_outline, &QTreeView::clicked, this, &PhotoLibraryPopinController::outlineViewClicked);
    // The selection model exists only because loadView has already called setModel on the outline.
    // Giving the view another model would replace it and lose this connection.
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PhotoLibraryPopinController::outlineViewSelectionDidChange);
    connect(m_grid, &PhotoLibraryGrid::didSelectItem, this, &PhotoLibraryPopinController::didSelectItem);
    m_selectTextField->show();
    // Has to stay last: with no open session treeFailed arrives during this call and shows the
    // error label, which an m_errorLabel->hide() placed after it would hide again.
    m_model->start();
}

void PhotoLibraryPopinController::fillOutline(QStandardItem* parent, const QList<PhotoLibraryElement::Ptr>& elements)
{
    for (const PhotoLibraryElement::Ptr& element : elements) {
        auto* item = new QStandardItem(element->name);
        item->setEditable(false);
        // The row carries the element's address as an integer. m_elements holds the shared pointer
        // for the same address, which keeps the element alive while the delegate reads it through
        // that address.
        item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(element.get())), PhotoLibraryRoles::Element);
        m_items.insert(element.get(), item);
        m_elements.insert(element.get(), element);
        // Only a folder that holds folders opens: its photos are rows too.
        if (element->isExpandable())
            fillOutline(item, element->sortedChildren());
        // Appended after the recursion, so the parent receives the row with its subtree complete.
        // A folder holding two folders arrives as one row with two children, while the photos of
        // those two get no rows.
        parent->appendRow(item);
    }
}

PhotoLibraryElement::Ptr PhotoLibraryPopinController::elementAt(const QModelIndex& index) const
{
    // The stored address serves only as a key and is not dereferenced here. An invalid index gives
    // 0, which is not in the table, so the answer is a null pointer.
    return m_elements.value(
        reinterpret_cast<const PhotoLibraryElement*>(index.data(PhotoLibraryRoles::Element).value<quintptr>()));
}

void PhotoLibraryPopinController::show()
{
    const std::shared_ptr<PhotoLibraryElements>& elements = m_model->elements();
    if (!elements)
        return;
    // Rows are added without clearing earlier ones, so this expects to run once per popin.
    fillOutline(m_outlineModel->invisibleRootItem(), elements->sortedElements());
    m_outline->expandAll();
    endLoad();
}

void PhotoLibraryPopinController::endLoad()
{
    m_mainView->setParent(m_middleView);
    m_mainView->setGeometry(0, 0, m_middleView->width(), m_middleView->height());
    m_mainView->show();
    m_loadProgress->setRange(0, 1);
    m_loadView->hide();
}

void PhotoLibraryPopinController::loadingRootElementFailed()
{
    m_errorLabel->show();
    m_loadProgress->setRange(0, 1);
    m_loadView->hide();
}

void PhotoLibraryPopinController::outlineViewClicked(const QModelIndex& index)
{
    // The clicked and the selection signals share the work: clickRow answers only for expandable
    // folders, while select ignores those and takes the others. One click can therefore reach both
    // handlers without acting twice.
    const std::optional<bool> open = m_model->clickRow(elementAt(index));
    if (!open)
        return;
    // The view does not expand rows on its own, so the model's answer is applied here. The repaint
    // is needed because the delegate draws the folder icon from the element's flag, and changing
    // that flag does not notify the item model.
    m_outline->setExpanded(index, *open);
    m_outline->viewport()->update();
}

void PhotoLibraryPopinController::outlineViewSelectionDidChange()
{
    const QModelIndexList rows = m_outline->selectionModel()->selectedIndexes();
    // An emptied selection is not passed on, so the grid keeps its photos. The repaint below shows
    // the selected flag, which lives in the element and not in the item.
    if (!rows.isEmpty())
        m_model->select(elementAt(rows.first()));
    m_outline->viewport()->update();
}

void PhotoLibraryPopinController::showPics()
{
    // The prompt is not shown again after the first folder with photos. Selecting an empty folder
    // does not come here, so the prompt stays if nothing was shown before.
    m_selectTextField->hide();
    m_noticeLabel->hide();
}

void PhotoLibraryPopinController::didSelectItem(const PhotoLibraryElement::Ptr& element)
{
    // Tests the same state as pick, before the views change. Otherwise an ignored pick would leave
    // the busy view up with no signal to take it down.
    if (m_model->state() != PhotoLibraryModel::State::Browsing)
        return;
    m_noticeLabel->hide();
    m_mainView->hide();
    m_loadView->show();
    m_loadProgress->setRange(0, 0);
    // Called after the busy view is up, so that the photoUnavailable handler, whenever it runs,
    // finds the view it has to undo. The element must not be null, since pick would return without
    // a signal.
    m_model->pick(element);
}

void PhotoLibraryPopinController::choosePhoto(const QImage& image, const PhotoLibraryElement::Ptr& element)
{
    // If the user cancels during the download and the photo still arrives, m_told is already set
    // and finish drops it.
    finish([this, image, element] {
        if (m_choice.didChoose)
            m_choice.didChoose(this, image, element);
    });
}

void PhotoLibraryPopinController::cancel()
{
    finish([this] {
        if (m_choice.cancelled)
            m_choice.cancelled(this);
    });
}

void PhotoLibraryPopinController::didClose()
{
    // The head's close button: the caller hears a cancel; the frame closes next.
    if (m_told)
        return;
    m_told = true;
    if (m_choice.cancelled)
        m_choice.cancelled(this);
    m_choice.didChoose = nullptr;
    m_choice.cancelled = nullptr;
}

void PhotoLibraryPopinController::finish(const std::function<void()>& tell)
{
    if (m_told)
        return;
    // Set before the caller is told, so a callback that closes or cancels the popin does not cause
    // a second report.
    m_told = true;
    // Kept alive until the end: the caller may drop its own reference.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    tell();
    // Cleared only after tell has returned, because a function object must not be destroyed while
    // it runs. Clearing also releases whatever the callbacks captured, including a reference to
    // this popin.
    m_choice.didChoose = nullptr;
    m_choice.cancelled = nullptr;
    close();
}
