/*
 * Takes an image from one of four sources and puts it into the text being edited. Every source
 * ends in insert(), which stores the picture in the background, asks for the text block's width,
 * records the row and sends the markup to the editor page; the crop popin is then offered. These
 * steps are a chain of callbacks sharing m_busy, which blocks a second insertion, and
 * m_generation, which a cancel increases so that late answers of an insertion are dropped. A crop
 * runs under its own flag, m_cropping, and rewrites the files and the markup afterwards.
 */
#include "ContentImageEditor.h"

#include "ContentSubEditorViews.h"
#include "EditorTextRewrites.h"
#include "core/Dispatch.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "graphics/ImageEdition.h"
#include "html/BuilderTextImages.h"
#include "html/LinkMergeTag.h"
#include "image/BoundedImageFetch.h"
#include "image/ImageGeometry.h"
#include "image/MapImages.h"
#include "ui/campaign/builder/image/ImageFileChooser.h"
#include "ui/campaign/crop/CropPopinController.h"
#include "ui/campaign/photolibrary/PhotoLibraryChoice.h"
#include "ui/screen/Navigator.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QUrl>

#include <algorithm>

namespace {

// Stands in for the text block's width when the document can't give it, so an insertion goes on
// instead of stopping.
constexpr double kMissingBlockWidth = 200;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// The object name lets style sheets and lookups find the button; the key gives its visible text.
QPushButton* sourceButton(const char* name, const char* key, QWidget* parent)
{
    auto* button = new QPushButton(text(key), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ContentImageEditor::ContentImageEditor(WebBridge* editorBridge, EditorTextRewrites* rewrites, QWidget* parent)
    : QWidget(parent)
    , m_bridge(editorBridge)
    , m_rewrites(rewrites)
    , m_store(ImageSpaceStore::forFolder(QString()))
    , m_fetch(new BoundedImageFetch(this))
    , m_maps(new MapImages::MapPictureRequest(this))
{
    setObjectName(QStringLiteral("imgEditor"));
    // Defaults that setFileChooser() and setCropOpener() can replace. When no navigator can open
    // the crop popin, the crop opener does nothing and the image stays as it was inserted.
    m_fileChooser = [this] { return chooseImageFile(this); };
    m_cropOpener = [this](const QImage& image, std::function<void(const QImage&)> didEdit) {
        if (m_navigator && m_navigator->canOpen(Navigator::Destination::CropImage))
            m_navigator->open(Navigator::Destination::CropImage, CropImageRequest{image, std::move(didEdit)});
    };
    // The rows must exist before anything else is called: setContext() and the state changes use
    // the buttons without testing them for null.
    buildRows();
    hide();
}

ContentImageEditor::~ContentImageEditor() = default;

void ContentImageEditor::setContext(const ImageSpaceStore& store, BuilderWebView* document, Navigator* navigator)
{
    m_store = store;
    m_document = document;
    m_navigator = navigator;
    // The photo library shows only where the window can open it.
    m_galleryButton->setVisible(m_navigator && m_navigator->canOpen(Navigator::Destination::PhotoLibrary));
}

// Creates all the rows once; a state change afterwards only shows, hides and moves them in
// layoutRows(). The panel and the hider have no layout of their own, so their geometry comes from
// there too.
void ContentImageEditor::buildRows()
{
    m_hider = new ContentSubEditorViews::Hider(this);
    m_hider->setObjectName(QStringLiteral("imgEditorHider"));
    m_panel = new ContentSubEditorViews::PanelView(this, false);
    m_panel->setObjectName(QStringLiteral("imgEditorPanel"));

    m_mainRow = new QWidget(m_panel);
    auto* main = new QHBoxLayout(m_mainRow);
    main->setContentsMargins(10, 6, 10, 6);
    m_galleryButton = sourceButton("imgGalleryButton", "UcCampMsg_GalleryImage", m_mainRow);
    // Stays hidden until setContext() finds a navigator that can open the photo library.
    m_galleryButton->hide();
    m_browseButton = sourceButton("imgBrowseButton", "UcCampMsg_BrowseImage", m_mainRow);
    m_urlButton = sourceButton("imgURLButton", "UcCampMsg_URLImage", m_mainRow);
    m_mapsButton = sourceButton("imgMapsButton", "UcCampMsg_GeoLoc", m_mainRow);
    for (QPushButton* button : {m_galleryButton, m_browseButton, m_urlButton, m_mapsButton})
        main->addWidget(button);
    main->addStretch();
    connect(m_galleryButton, &QPushButton::clicked, this, &ContentImageEditor::imgChooseGallery);
    connect(m_browseButton, &QPushButton::clicked, this, &ContentImageEditor::imgChooseBrowse);
    connect(m_urlButton, &QPushButton::clicked, this, &ContentImageEditor::imgChooseURL);
    connect(m_mapsButton, &QPushButton::clicked, this, &ContentImageEditor::imgChooseGMaps);

    m_urlRow = new QWidget(m_panel);
    auto* url = new QHBoxLayout(m_urlRow);
    url->setContentsMargins(10, 6, 10, 6);
    auto* urlTitle = new QLabel(text("UcCampMsg_URLImage"), m_urlRow);
    urlTitle->setObjectName(QStringLiteral("imgUrlTitleTf"));
    m_urlField = new QLineEdit(m_urlRow);
    m_urlField->setObjectName(QStringLiteral("imgUrlTf"));
    m_urlField->setPlaceholderText(text("UcCamp_HttpOrHttps"));
    url->addWidget(urlTitle);
    url->addWidget(m_urlField, 1);
    // Each change of the address takes away the error of the previous attempt and decides again
    // whether the import button can be used.
    connect(m_urlField, &QLineEdit::textChanged, this, [this] {
        m_errorMessage->hide();
        refreshControls();
    });

    m_mapsRow = new QWidget(m_panel);
    auto* maps = new QGridLayout(m_mapsRow);
    maps->setContentsMargins(10, 6, 10, 6);
    m_mapsAddress = new QLineEdit(m_mapsRow);
    m_mapsAddress->setObjectName(QStringLiteral("imgMapsAddressTf"));
    m_mapsZoom = new QSpinBox(m_mapsRow);
    m_mapsZoom->setObjectName(QStringLiteral("imgMapsZoomTf"));
    m_mapsZoom->setRange(MapImages::kMinZoom, MapImages::kMaxZoom);
    m_mapsSymbol = new QComboBox(m_mapsRow);
    m_mapsSymbol->setObjectName(QStringLiteral("imgMapsMarkerSymbolSelector"));
    m_mapsSymbol->addItems(MapImages::markersSymbols());
    m_mapsColor = new QComboBox(m_mapsRow);
    m_mapsColor->setObjectName(QStringLiteral("imgMapsMarkerColorSelector"));
    // Each colour is shown as a 16 by 16 swatch: a grey square with the marker colour painted over
    // the inner 14 by 14, which leaves a one pixel border. The item has no text; its data holds
    // the identifier that importMaps() turns back into a colour name.
    for (const int identifier : MapImages::markersColors()) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor(0x80, 0x80, 0x80));
        QPainter painter(&swatch);
        painter.fillRect(1, 1, 14, 14, MapImages::colorForIdentifier(identifier));
        // The painter has to finish before the pixmap is copied into an icon.
        painter.end();
        m_mapsColor->addItem(QIcon(swatch), QString(), identifier);
    }
    maps->addWidget(new QLabel(text("ImageEdition_MapAddress"), m_mapsRow), 0, 0);
    maps->addWidget(m_mapsAddress, 0, 1, 1, 4);
    maps->addWidget(new QLabel(text("ImageEdition_MapZoom"), m_mapsRow), 1, 0);
    maps->addWidget(m_mapsZoom, 1, 1);
    maps->addWidget(new QLabel(text("ImageEdition_MapMarker"), m_mapsRow), 1, 2);
    maps->addWidget(m_mapsSymbol, 1, 3);
    maps->addWidget(m_mapsColor, 1, 4);

    m_footer = new QWidget(m_panel);
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(10, 6, 10, 6);
    m_errorMessage = new QLabel(m_footer);
    m_errorMessage->setObjectName(QStringLiteral("imgErrorMessage"));
    m_errorMessage->setStyleSheet(QStringLiteral("color: #C0392B;"));
    m_errorMessage->hide();
    m_cancelButton = new QPushButton(text("HtmlEditor_Button_Cancel"), m_footer);
    m_cancelButton->setObjectName(QStringLiteral("imgCancelButton"));
    m_importButton = new QPushButton(text("UcCampMsg_ImportImage"), m_footer);
    m_importButton->setObjectName(QStringLiteral("imgImportButton"));
    m_importButton->setDefault(true);
    m_importButton->hide();
    footer->addWidget(m_errorMessage);
    footer->addStretch(1);
    footer->addWidget(m_cancelButton);
    footer->addWidget(m_importButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &ContentImageEditor::imgChooseCancel);
    connect(m_importButton, &QPushButton::clicked, this, &ContentImageEditor::imgChooseImport);
}

// Counts the source row and the footer, plus the row of the state. With rows of 44 and a map row
// of 76 this gives 88 for state 0, 132 for state 1 and 164 for state 2. It must agree with the
// offsets that layoutRows() adds up, or the footer would be cut off or leave a gap.
int ContentImageEditor::imgPanelHeightForState(int state)
{
    switch (state) {
    case 0:
        return 2 * kRowHeight;
    case 1:
        return 3 * kRowHeight;
    case 2:
        return 2 * kRowHeight + kMapRowHeight;
    default:
        return 0;
    }
}

void ContentImageEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutRows();
}

void ContentImageEditor::layoutRows()
{
    const int width = this->width();
    const int height = imgPanelHeightForState(m_state);
    m_panel->setGeometry(0, 0, width, height);
    // The hider covers what lies under the panel. The height is kept at zero or more, for an
    // editor that is shorter than its rows.
    m_hider->setGeometry(0, height, width, std::max(0, this->height() - height));
    m_mainRow->setGeometry(0, 0, width, kRowHeight);
    // y is the bottom of the rows placed so far. In state 1 the address row sits at 44 and the
    // footer at 88; in state 2 the map row sits at 44 and the footer at 120; in state 0 the footer
    // directly follows the sources at 44.
    int y = kRowHeight;
    m_urlRow->setVisible(m_state == 1);
    m_mapsRow->setVisible(m_state == 2);
    if (m_state == 1) {
        m_urlRow->setGeometry(0, y, width, kRowHeight);
        y += kRowHeight;
    } else if (m_state == 2) {
        m_mapsRow->setGeometry(0, y, width, kMapRowHeight);
        y += kMapRowHeight;
    }
    m_footer->setGeometry(0, y, width, kRowHeight);
}

void ContentImageEditor::refreshControls()
{
    for (QPushButton* source : {m_galleryButton, m_browseButton, m_urlButton, m_mapsButton})
        source->setEnabled(!m_busy);
    // The map state is ready whatever the address field holds, as a bad address is reported by the
    // map request. The address state needs a valid URL, trimmed in the same way as importURL()
    // trims it. State 0 has nothing to import.
    const bool ready = m_state == 2 || (m_state == 1 && Functions::validateURL(m_urlField->text().trimmed()));
    m_importButton->setEnabled(ready && !m_busy);
}

// Every change of m_busy during an insertion goes through here so that the buttons follow it.
// settled() is held back while a crop is still running, because isBusy() also counts m_cropping;
// the crop then emits it itself.
void ContentImageEditor::setBusy(bool busy)
{
    m_busy = busy;
    refreshControls();
    if (!isBusy())
        emit settled();
}

// The key selects the translated text for the user, while why is the technical reason that goes to
// the log and to importFailed().
void ContentImageEditor::showError(const QString& key, const QString& why)
{
    QV_LOG_DEBUG("ModuleContentEditionView image not inserted: %1", why);
    m_errorMessage->setText(Strings::text(key));
    m_errorMessage->show();
    emit importFailed(why);
}

void ContentImageEditor::goToImageAddWithId(const QString& id)
{
    // The placeholder is remembered twice: m_placeholderId tells which element the image replaces
    // or a cancel removes, and m_imgNodeId is the public identifier until the real image takes
    // over.
    m_placeholderId = id;
    m_imgNodeId = id;
    // setImgEditorHidden() goes back to state 0 but leaves this button alone, so one left visible
    // by an earlier import has to be hidden here.
    m_importButton->hide();
    setImgEditorHidden(false);
}

void ContentImageEditor::createImage()
{
    setImgEditorHidden(false);
}

// Opening and closing both return to state 0, so the editor never reopens on an old address or map
// row. The signal carries 0 when hidden and the height of state 0, 88, when shown.
void ContentImageEditor::setImgEditorHidden(bool hidden)
{
    m_state = 0;
    m_errorMessage->hide();
    setHidden(hidden);
    if (!hidden) {
        // Opening takes the parent's current size and comes to the front, so that the editor
        // covers the page under it.
        if (parentWidget())
            setGeometry(parentWidget()->rect());
        raise();
    }
    layoutRows();
    refreshControls();
    emit panelHeightChanged(hidden ? 0 : imgPanelHeightForState(0));
}

// Switches the rows to a state. The hidden flag acts only on the import button; showing or hiding
// the editor itself belongs to setImgEditorHidden().
void ContentImageEditor::setViewHidden(bool hidden, int state)
{
    m_state = state;
    m_errorMessage->hide();
    if (state == 0) {
        m_importButton->hide();
    } else if (state == 1) {
        // Clearing a filled field fires textChanged, which hides the error label and refreshes the
        // buttons. m_state is already set by then, so the refresh judges the new state.
        m_urlField->clear();
        m_importButton->setHidden(hidden);
        // Only prepares the text; the label stays hidden until showError() shows it.
        m_errorMessage->setText(text("VmTemplatesBlocksmithImage_InvalidImgUrl"));
    } else if (state == 2) {
        m_importButton->setHidden(hidden);
        m_errorMessage->setText(text("VmTemplatesBlocksmithImage_InvalidImgMapAddress"));
    }
    layoutRows();
    refreshControls();
    // A hidden editor reports 0 whatever its state, so that no room is kept for a panel nobody
    // sees.
    emit panelHeightChanged(isHidden() ? 0 : imgPanelHeightForState(state));
}

// --- Sources ---------------------------------------------------------------------------

void ContentImageEditor::imgChooseGallery()
{
    // The button may be visible while the navigator can no longer open the library, so this is
    // asked again at the click.
    if (m_busy || !m_navigator || !m_navigator->canOpen(Navigator::Destination::PhotoLibrary))
        return;
    if (m_state != 0)
        setViewHidden(false, 0);
    // The popin can outlive this editor, so its answer goes through a guarded pointer.
    QPointer<ContentImageEditor> self(this);
    PhotoLibraryChoice choice;
    // An image may come without its element, and an element without an address; both cases pass on
    // empty strings.
    choice.didChoose = [self](PhotoLibraryPopinController*, const QImage& image,
                              const PhotoLibraryElement::Ptr& element) {
        if (self)
            self->photoChosen(image, element ? element->name : QString(),
                              element ? element->url.value_or(QString()) : QString());
    };
    choice.cancelled = [](PhotoLibraryPopinController*) {};
    m_navigator->open(Navigator::Destination::PhotoLibrary, choice);
}

void ContentImageEditor::photoChosen(const QImage& image, const QString& name, const QString& url)
{
    if (m_busy)
        return;
    // The photo's download failed: nothing goes into the text.
    if (image.isNull()) {
        showError(QStringLiteral("VmTemplatesBlocksmithImage_PhotoUnavailable"),
                  QStringLiteral("the photo library gave no image"));
        return;
    }
    insert(image, ImageSpaceStore::PhotoLibrary, url, name);
}

void ContentImageEditor::imgChooseBrowse()
{
    if (m_busy)
        return;
    if (m_state != 0)
        setViewHidden(false, 0);
    const QString chosen = m_fileChooser ? m_fileChooser() : QString();
    if (chosen.isEmpty()) {
        QV_LOG_DEBUG("ModuleContentEditionView ANNULAGE");
        return;
    }
    const QString path = chosen.startsWith(QStringLiteral("file:")) ? QUrl(chosen).toLocalFile() : chosen;
    setBusy(true);
    // Keeps the number of this attempt. A cancel during the decoding increases m_generation, and
    // the result is then dropped on return.
    const int generation = m_generation;
    QPointer<ContentImageEditor> self(this);
    // Decoding a large file takes long: the pool does it.
    runInBackground([self, path, generation] {
        const QImage image(path);
        // Widgets and members may be used on the GUI thread only, so the pool hands the decoded
        // image back before self is looked at.
        runOnMainThreadAsync([self, image, path, generation] {
            if (!self || generation != self->m_generation)
                return;
            self->setBusy(false);
            if (image.isNull()) {
                QV_LOG_DEBUG("ModuleImageEditionView IMAGE FAILED");
                self->showError(QStringLiteral("ImageEdition_NotAnImage"),
                                QStringLiteral("not an image: %1").arg(path));
                return;
            }
            // The source is kept as a file URL, which place() turns back into a path; the plain
            // path serves as the name of the import.
            self->insert(image, ImageSpaceStore::File, QUrl::fromLocalFile(path).toString(), path);
        });
    });
}

void ContentImageEditor::imgChooseURL()
{
    setViewHidden(false, 1);
}

void ContentImageEditor::imgChooseGMaps()
{
    // The zoom and the marker start from their defaults at each visit, while the address typed
    // before stays in its field.
    m_mapsZoom->setValue(MapImages::kDefaultZoom);
    m_mapsSymbol->setCurrentIndex(0);
    m_mapsColor->setCurrentIndex(0);
    setViewHidden(false, 2);
}

// One import button serves both rows, so the state decides which import runs. In state 0 nothing
// happens.
void ContentImageEditor::imgChooseImport()
{
    if (m_state == 2)
        importMaps();
    else if (m_state == 1)
        importURL();
}

void ContentImageEditor::importURL()
{
    if (m_busy)
        return;
    const QString address = m_urlField->text().trimmed();
    m_errorMessage->hide();
    setBusy(true);
    const int generation = m_generation;
    QPointer<ContentImageEditor> self(this);
    const QUrl url(address);
    m_fetch->fetch(url, [self, address, url, generation](const QImage& image, const QString& error) {
        if (!self || generation != self->m_generation)
            return;
        QV_LOG_DEBUG("ModuleImageEditionView validateURL done");
        self->setBusy(false);
        if (image.isNull()) {
            QV_LOG_DEBUG("ModuleImageEditionView NO IMG AT URL");
            self->showError(QStringLiteral("VmTemplatesBlocksmithImage_InvalidImgUrl"), error);
            return;
        }
        self->insert(image, ImageSpaceStore::WebAddress, url.toString(), url.path());
    });
}

void ContentImageEditor::importMaps()
{
    if (m_busy)
        return;
    m_errorMessage->hide();
    setBusy(true);
    const int generation = m_generation;
    QPointer<ContentImageEditor> self(this);
    // The map is asked for with a width taken from the text block, so the width has to be known
    // first. The fields are read when that answer arrives, not at the click.
    blockWidth([self, generation](double width) {
        if (!self || generation != self->m_generation)
            return;
        MapImages::MapPictureRequest::Ask ask;
        ask.address = self->m_mapsAddress->text();
        ask.zoom = self->m_mapsZoom->value();
        // The colour's identifier was stored as the item's data by buildRows(), since the swatches
        // have no text.
        ask.colorName = MapImages::colorNameForIdentifier(self->m_mapsColor->currentData().toInt());
        ask.label = self->m_mapsSymbol->currentText();
        ask.width = static_cast<int>(std::max(width, ImageGeometry::kFloatingShare * width));
        self->m_maps->request(
            ask,
            [self, ask, generation](const QImage& picture) {
                if (!self || generation != self->m_generation)
                    return;
                QV_LOG_INFO("Importing Google Maps image.");
                self->setBusy(false);
                // A map has no source file, so a fixed name stands for it and the name is left
                // empty. The last argument is the place's address; only maps give one, and it
                // makes insertElement() wrap the image in a link.
                self->insert(picture, ImageSpaceStore::File, QStringLiteral("googlemaps.png"), QString(),
                             MapImages::placeAddress(ask.address));
            },
            [self, generation](const QString& why) {
                if (!self || generation != self->m_generation)
                    return;
                QV_LOG_ERROR("ERROR : Importing Google Maps image.");
                self->setBusy(false);
                self->showError(QStringLiteral("VmTemplatesBlocksmithImage_InvalidImgMapAddress"), why);
            });
    });
}

// --- Insertion ------------------------------------------------------------------------

void ContentImageEditor::blockWidth(std::function<void(double)> done)
{
    if (!m_document || m_nodeId.isEmpty()) {
        QV_LOG_ERROR("Error: DIV image is not correct");
        done(kMissingBlockWidth);
        return;
    }
    m_document->bridge().call(QStringLiteral("builderContentWidth"), {m_nodeId},
                              [done](const QJsonValue& value, const QString&) {
                                  if (!value.isDouble()) {
                                      QV_LOG_ERROR("Error: DIV image is not correct");
                                      done(kMissingBlockWidth);
                                      return;
                                  }
                                  done(value.toDouble());
                              });
}

// First step shared by all sources. It marks the editor busy, stores the file, then asks for the
// block's width and continues in place(). The generation is read here and carried through to the
// last step, so a cancel at any point between stops the chain.
void ContentImageEditor::insert(const QImage& image, ImageSpaceStore::SourceType type, const QString& source,
                                const QString& name, const std::optional<QString>& mapPlace)
{
    setBusy(true);
    // An empty name falls back to the source: a map is imported from "googlemaps.png".
    const QString base = name.isEmpty() ? source : name;
    const ImageSpaceStore::Import entry = ImageSpaceStore::newImport(base);
    // The task works on its own copy of the store, so it doesn't touch the editor from another
    // thread.
    const ImageSpaceStore store = m_store;
    const int generation = m_generation;
    QPointer<ContentImageEditor> self(this);
    // Encoding and writing a large picture takes long: the pool does it.
    runInBackground([self, store, image, entry, type, source, mapPlace, generation] {
        const QString stored = store.store(image, entry.name, 3);
        runOnMainThreadAsync([self, stored, image, entry, type, source, mapPlace, generation] {
            if (!self || generation != self->m_generation)
                return;
            // An empty name means the store failed. Nothing has reached the text yet, so it is
            // enough to free the buttons and show why.
            if (stored.isEmpty()) {
                self->setBusy(false);
                self->showError(QStringLiteral("VmTemplatesBlocksmithImage_NotStored"),
                                QStringLiteral("the image could not be stored"));
                return;
            }
            self->blockWidth([self, image, entry, type, source, mapPlace, generation](double width) {
                // Tested again because the width may come much later than the stored file, with a
                // cancel or a closed editor in between.
                if (self && generation == self->m_generation)
                    self->place(image, entry, type, source, mapPlace, width, generation);
            });
        });
    });
}

void ContentImageEditor::place(const QImage& image, const ImageSpaceStore::Import& entry,
                               ImageSpaceStore::SourceType type, const QString& source,
                               const std::optional<QString>& mapPlace, double blockWidth, int generation)
{
    // The row names the file it came from: a local file by its path.
    const QUrl sourceUrl(source);
    const QString uri = sourceUrl.isLocalFile() ? sourceUrl.toLocalFile() : source;
    // The row on its queue first; the element follows it (without one, it is said in the log).
    QPointer<ContentImageEditor> self(this);
    m_store.recordImportRow(entry, type, uri,
                            [self, image, entry, type, source, mapPlace, blockWidth, generation](bool written) {
                                if (!self || generation != self->m_generation)
                                    return;
                                if (!written)
                                    QV_LOG_WARN("ModuleContentEditionView : no row for the image %1", entry.name);
                                self->insertElement(image, entry, type, source, mapPlace, blockWidth, generation);
                            });
}

void ContentImageEditor::insertElement(const QImage& image, const ImageSpaceStore::Import& entry,
                                       ImageSpaceStore::SourceType type, const QString& source,
                                       const std::optional<QString>& mapPlace, double blockWidth, int generation)
{
    // The size in the markup depends on the text block and the picture's proportions; the stored
    // picture itself keeps its own pixels.
    const QSize size = ImageGeometry::floatingSize(blockWidth, image.size());
    // src holds the stored file's name, not the place the image came from; that is kept in qvsrc
    // with its type in sourcetype. The guid is the identifier of the same import entry that
    // recordImportRow() received, which ties the element to its row.
    const BuilderTextImages::Attributes attributes{{QStringLiteral("src"), entry.name},
                                                   {QStringLiteral("width"), QString::number(size.width())},
                                                   {QStringLiteral("height"), QString::number(size.height())},
                                                   {QStringLiteral("style"), QStringLiteral("border:0px;")},
                                                   {QStringLiteral("guid"), entry.id},
                                                   {QStringLiteral("qvsrc"), source},
                                                   {QStringLiteral("sourcetype"), QString::number(int(type))},
                                                   {QStringLiteral("name"), QString()}};
    std::optional<BuilderTextImages::Link> link;
    if (mapPlace)
        link = BuilderTextImages::Link{
            LinkMergeTag::withID(UUIDShort::UUIDShortString(), true, *mapPlace, 3).htmlTagString(), *mapPlace};
    // The image gets a new identifier instead of taking over the placeholder's, so the page is
    // told both: the new markup and the element it replaces.
    const QString id = UUIDShort::UUIDShortString();
    const QString markup = BuilderTextImages::newImageElement(id, attributes, link);
    // The editor page is gone, so there is no text to insert into; only the busy state is
    // released.
    if (!m_bridge) {
        setBusy(false);
        return;
    }
    QPointer<ContentImageEditor> self(this);
    m_bridge->call(QStringLiteral("insertImageData"), {markup, m_placeholderId},
                   [self, id, image, entry, generation](const QJsonValue&, const QString&) {
                       if (!self || generation != self->m_generation)
                           return;
                       self->m_imgNodeId = id;
                       // From here on the image belongs to the text. Were the placeholder's
                       // identifier kept, a later cancel would still try to remove it.
                       self->m_placeholderId.clear();
                       // crop() overwrites the files under this name, so it has to be set before
                       // the crop popin opens.
                       self->m_imageName = entry.name;
                       self->setImgEditorHidden(true);
                       self->setBusy(false);
                       emit self->imageInserted(id);
                       if (self->m_cropOpener) {
                           self->m_cropOpener(image, [self](const QImage& edited) {
                               if (self)
                                   self->crop(edited);
                           });
                       }
                   });
}

// Replaces the stored files of the inserted image by the cropped picture, then adapts the markup.
// The text is read twice: first for the image's current width, and again by the rewrite once the
// files are written. Until done runs, m_cropping keeps isBusy() true.
void ContentImageEditor::crop(const QImage& edited)
{
    // A null picture, a closed page or no inserted image leaves files and text untouched.
    if (edited.isNull() || !m_bridge || m_imageName.isEmpty())
        return;
    m_cropping = true;
    // Copied because m_cropping doesn't disable the sources: another insertion can change both
    // members while this crop is still working.
    const QString id = m_imgNodeId;
    const QString name = m_imageName;
    const ImageSpaceStore store = m_store;
    QPointer<ContentImageEditor> self(this);
    // Common end of the crop, on success as on failure. settled() waits if an insertion has
    // started meanwhile, since m_busy is then set and setBusy(false) will emit it.
    const auto done = [self] {
        if (!self)
            return;
        self->m_cropping = false;
        if (!self->isBusy())
            emit self->settled();
    };
    m_bridge->call(
        QStringLiteral("getTheData"), {},
        [self, id, name, store, edited, done](const QJsonValue& value, const QString&) {
            if (!self)
                return;
            // The width comes from the text as it is now, since the user may have resized the
            // image after it was inserted. No width means the image was deleted, and the crop then
            // ends without writing a file.
            const std::optional<int> width = BuilderTextImages::imageWidth(value.toString(), id);
            if (!width) {
                QV_LOG_WARN("ModuleContentEditionView : the image %1 is no longer in the text", id);
                return done();
            }
            // The displayed width is kept and only the height follows the cropped picture's
            // proportions.
            const QSize finalSize(*width, ImageGeometry::heightForWidth(edited.size(), *width));
            runInBackground([self, id, name, store, edited, finalSize, done] {
                // The files keep their name, so src stays valid. The resized copy is written only
                // after the full picture was stored, and is left out when the final size is empty;
                // the crop counts as stored only if each write that was needed succeeded.
                const bool stored =
                    !store.store(edited, name, 2).isEmpty() &&
                    (finalSize.isEmpty() ||
                     !store.store(ImageEdition::resizedImageFromImage(edited, finalSize), name, 1).isEmpty());
                runOnMainThreadAsync([self, id, edited, stored, done] {
                    if (!self || !self->m_bridge)
                        return;
                    // Leaves the markup alone when a file is missing, so the old height isn't
                    // replaced for a picture that was not fully written.
                    if (!stored) {
                        self->showError(QStringLiteral("VmTemplatesBlocksmithImage_NotStored"),
                                        QStringLiteral("the cropped image could not be stored"));
                        return done();
                    }
                    // Read again: what was typed meanwhile stays.
                    self->m_rewrites->rewrite(
                        [id, edited](const QString& html) -> std::optional<QString> {
                            return BuilderTextImages::cropImages(html, id, edited.size(), UUIDShort::UUIDShortString())
                                .rewrite.html;
                        },
                        {QStringLiteral("false"), QStringLiteral("true")},
                        [self, id, done](bool written) {
                            if (!self)
                                return;
                            // Listeners hear of the crop only when the rewrite reached the text;
                            // done runs in both cases to release the crop.
                            if (written)
                                emit self->imageCropped(id);
                            done();
                        });
                });
            });
        });
}

void ContentImageEditor::imgChooseCancel()
{
    // Increased first, so that each answer still on its way to this insertion finds another number
    // and stops. Those callbacks will no longer release m_busy, which is why it is cleared here by
    // hand.
    ++m_generation;
    m_busy = false;
    const QString id = m_placeholderId;
    m_placeholderId.clear();
    // The identifier is empty when the editor was opened by createImage() or when the image is
    // already in the text; in both cases there is no placeholder to remove.
    if (!id.isEmpty())
        m_rewrites->rewrite(
            [id](const QString& html) -> std::optional<QString> {
                BuilderTextImages::Rewrite removed = BuilderTextImages::removeImages(html, id);
                // If the user has already deleted the placeholder, nothing is found and no new
                // text is returned.
                return removed.found > 0 ? std::optional<QString>(std::move(removed.html)) : std::nullopt;
            },
            {QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("true")});
    // Closing also resets the state and enables the sources again, because m_busy is already false
    // when it refreshes the buttons.
    setImgEditorHidden(true);
    m_importButton->hide();
    // A crop still running isn't stopped by the cancel; settled() is then left to its end.
    if (!isBusy())
        emit settled();
}
