/*
 * Drives the builder's image panel: it imports pictures, applies edits to them and writes the
 * result into the page's img element. m_originalImage, m_modifiedImage and m_finalImage mirror the
 * file spaces 3, 2 and 1 of m_store, and m_zoneId names the element being edited. Work on the page
 * or the files is queued with enqueue, and runNext runs one step at a time until the step calls
 * its next function. An import stores into space 3, has its row recorded, marks the element in
 * placeImport and then opens the crop; turns, flips and crops store into space 2, sizes into space
 * 1. Fields filled by code are guarded with m_initializing, so that they do not come back as user
 * edits.
 */
#include "ModuleImageEditionViewController.h"

#include "BoundedImageFetch.h"
#include "ImageFileChooser.h"
#include "ImageGeometry.h"
#include "ImageImportNotice.h"
#include "MapImages.h"
#include "campaignmanager/RecipientFieldChoices.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Dispatch.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/StringAdditions.h"
#include "core/Strings.h"
#include "core/URL.h"
#include "core/UUIDShort.h"
#include "graphics/ImageEdition.h"
#include "html/LinkMergeTag.h"
#include "ui/campaign/builder/EditionPage.h"
#include "ui/campaign/builder/ModuleContentEditionViewController.h"
#include "ui/campaign/crop/CropPopinController.h"
#include "ui/campaign/photolibrary/PhotoLibraryChoice.h"
#include "ui/screen/Navigator.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"
#include "ui/widgets/QVTokenField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// The integer written before the first "p" ("120px" and "120" both give 120).
int numericValue(const QString& value)
{
    // Reading stops at the first character that is no digit: "12.5px" gives 12, while "auto", "-5"
    // and an empty text give 0.
    int number = 0;
    for (const QChar c : value) {
        if (!c.isDigit())
            break;
        number = number * 10 + c.digitValue();
        // Stopping once past a million keeps the next multiplication by ten within the range of
        // int, however many digits the attribute holds.
        if (number > 1000000)
            break;
    }
    return number;
}

QPushButton* rowButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:6px;color:#FFFFFF;border:0;}"
                                         "QPushButton:hover{text-decoration:underline;}"
                                         "QPushButton:disabled{color:#9A9A9A;}"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* errorLabel(const QString& message, QWidget* parent)
{
    auto* label = new QLabel(message, parent);
    // Readable on the builder column's dark grey.
    label->setStyleSheet(QStringLiteral("color: #FF8A80;"));
    // Labels start hidden and are shown by the handler whose import failed; they wrap because the
    // builder's column is narrow.
    label->setWordWrap(true);
    label->hide();
    return label;
}

QSpinBox* numberField(int maximum, QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    field->setRange(0, maximum);
    // Without keyboard tracking valueChanged fires when the entry is finished. Typing 300 would
    // otherwise resize and store the picture for 3, 30 and 300.
    field->setKeyboardTracking(false);
    return field;
}

} // namespace

ModuleImageEditionViewController::ModuleImageEditionViewController(const BuilderPanelContext& context, QWidget* parent)
    : BuilderEditionPanel(parent)
    , m_context(context)
    , m_store(ImageSpaceStore::forPanel(context))
    , m_fetch(new BoundedImageFetch(this))
    , m_maps(new MapImages::MapPictureRequest(this))
{
    setObjectName(QStringLiteral("ModuleImageEditionViewController"));
    // The builder's column is dark grey: the panel's own texts are light on it; the
    // fields keep their light background and dark text.
    QPalette light = palette();
    light.setColor(QPalette::WindowText, Qt::white);
    setPalette(light);
    // File choice and crop are called through replaceable functions. These are the defaults;
    // askFile and dimensioned test for an empty function before the call.
    m_fileChooser = [this] { return chooseImageFile(this); };
    m_cropOpener = [this](const QImage& image, std::function<void(const QImage&)> didEdit) {
        // When the crop screen cannot be opened, nothing happens and the edit callback is not
        // called, so the picture stays as it is.
        if (m_context.navigator && m_context.navigator->canOpen(Navigator::Destination::CropImage))
            m_context.navigator->open(Navigator::Destination::CropImage, CropImageRequest{image, std::move(didEdit)});
    };
    // The rows come first: viewWillDisplay fills the link field, the connection below uses the map
    // button, and setState lays out the widgets built here.
    buildRows();
    viewWillDisplay();
    connect(m_maps, &MapImages::MapPictureRequest::runningChanged, this,
            [this](bool running) { m_mapsImport->setEnabled(!running); });
    setState(0);
}

ModuleImageEditionViewController::~ModuleImageEditionViewController() = default;

// --- Rows -------------------------------------------------------------------------------

void ModuleImageEditionViewController::buildRows()
{
    // Each row is built once and entered in m_rows under its key, without going into the layout.
    // setState places the rows later, so hidden rows keep their field contents while the panel
    // changes state.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* cancel = new QPushButton(text("ImageEdition_Cancel"), this);
    cancel->setObjectName(QStringLiteral("imagePanelCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { emit editionCancelled(); });
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(cancel);
    outer->addLayout(top);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(8, 8, 8, 8);
    m_rowsLayout->setSpacing(6);
    // The stretch is added before any row. setState inserts rows from position 0, so the stretch
    // stays last and pushes them to the top.
    m_rowsLayout->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* title = new QLabel(text("ImageEdition_ImportTitle"), content);
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: #FFFFFF;"));
    m_rows.insert(Row::ImportTitle, title);

    m_photoLibraryButton = rowButton(text("ImageEdition_FromPhotoLibrary"), content);
    m_photoLibraryButton->setObjectName(QStringLiteral("imagePanelPhotoLibrary"));
    connect(m_photoLibraryButton, &QPushButton::clicked, this, &ModuleImageEditionViewController::startPhotoLibrary);
    m_rows.insert(Row::ImportPhotoLibrary, m_photoLibraryButton);
    auto* local = new QWidget(content);
    auto* localLayout = new QVBoxLayout(local);
    localLayout->setContentsMargins(0, 0, 0, 0);
    auto* localButton = rowButton(text("ImageEdition_FromFile"), local);
    connect(localButton, &QPushButton::clicked, this, &ModuleImageEditionViewController::askFile);
    // The message lives inside the row of the button it belongs to, so it comes and goes with that
    // row when the state changes.
    m_fileError = errorLabel(text("ImageEdition_NotAnImage"), local);
    localLayout->addWidget(localButton);
    localLayout->addWidget(m_fileError);
    m_rows.insert(Row::ImportLocal, local);
    auto* urlButton = rowButton(text("ImageEdition_FromUrl"), content);
    connect(urlButton, &QPushButton::clicked, this, &ModuleImageEditionViewController::changeURLentryState);
    m_rows.insert(Row::ImportURL, urlButton);
    auto* mapsButton = rowButton(text("ImageEdition_FromMap"), content);
    connect(mapsButton, &QPushButton::clicked, this, &ModuleImageEditionViewController::displayMapsControl);
    m_rows.insert(Row::ImportMaps, mapsButton);

    // The address entry.
    auto* urlEntry = new QWidget(content);
    auto* urlLayout = new QGridLayout(urlEntry);
    m_urlField = new QLineEdit(urlEntry);
    m_urlField->setPlaceholderText(text("UcCamp_HttpOrHttps"));
    m_importUrlButton = new QPushButton(text("ImageEdition_Import"), urlEntry);
    auto* urlCancel = new QPushButton(text("ImageEdition_Cancel"), urlEntry);
    m_urlError = errorLabel(text("VmTemplatesBlocksmithImage_InvalidImgUrl"), urlEntry);
    urlLayout->addWidget(m_urlField, 0, 0, 1, 3);
    urlLayout->addWidget(urlCancel, 1, 1);
    urlLayout->addWidget(m_importUrlButton, 1, 2);
    urlLayout->addWidget(m_urlError, 2, 0, 1, 3);
    connect(m_urlField, &QLineEdit::textChanged, this, [this](const QString& address) {
        const bool valid = Functions::validateURL(address);
        m_importUrlButton->setEnabled(valid);
        m_urlField->setToolTip(valid ? QString() : text("UcCampHtml_IncorrectUrl"));
    });
    connect(m_importUrlButton, &QPushButton::clicked, this, &ModuleImageEditionViewController::validateUrl);
    connect(urlCancel, &QPushButton::clicked, this, &ModuleImageEditionViewController::changeURLentryState);
    m_rows.insert(Row::URLEntry, urlEntry);

    // The map entry.
    auto* mapEntry = new QWidget(content);
    auto* mapLayout = new QGridLayout(mapEntry);
    m_mapsAddress = new QLineEdit(mapEntry);
    m_mapsZoom = new QSpinBox(mapEntry);
    m_mapsZoom->setRange(MapImages::kMinZoom, MapImages::kMaxZoom);
    m_mapsZoom->setValue(MapImages::kDefaultZoom);
    m_mapsColor = new QComboBox(mapEntry);
    // The entry shows only a swatch; the identifier travels as item data, which askedMaps reads
    // back to find the colour's name.
    for (const int identifier : MapImages::markersColors()) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor(0xDD, 0xDD, 0xDD));
        QPainter painter(&swatch);
        // The 14 by 14 square leaves one grey pixel on each side of the 16 by 16 swatch, so that a
        // white marker can still be made out on a light menu.
        painter.fillRect(1, 1, 14, 14, MapImages::colorForIdentifier(identifier));
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        m_mapsColor->addItem(QIcon(swatch), QString(), identifier);
    }
    m_mapsSymbol = new QComboBox(mapEntry);
    m_mapsSymbol->addItems(MapImages::markersSymbols());
    m_mapsImport = new QPushButton(text("ImageEdition_Import"), mapEntry);
    auto* mapsCancel = new QPushButton(text("ImageEdition_Cancel"), mapEntry);
    m_mapsError = errorLabel(text("VmTemplatesBlocksmithImage_InvalidImgMapAddress"), mapEntry);
    mapLayout->addWidget(new QLabel(text("ImageEdition_MapAddress"), mapEntry), 0, 0);
    mapLayout->addWidget(m_mapsAddress, 0, 1, 1, 3);
    mapLayout->addWidget(new QLabel(text("ImageEdition_MapZoom"), mapEntry), 1, 0);
    mapLayout->addWidget(m_mapsZoom, 1, 1);
    mapLayout->addWidget(new QLabel(text("ImageEdition_MapMarker"), mapEntry), 2, 0);
    mapLayout->addWidget(m_mapsColor, 2, 1);
    mapLayout->addWidget(m_mapsSymbol, 2, 2);
    mapLayout->addWidget(mapsCancel, 3, 2);
    mapLayout->addWidget(m_mapsImport, 3, 3);
    mapLayout->addWidget(m_mapsError, 4, 0, 1, 4);
    connect(m_mapsImport, &QPushButton::clicked, this, &ModuleImageEditionViewController::askedMaps);
    connect(mapsCancel, &QPushButton::clicked, this, &ModuleImageEditionViewController::cancelMaps);
    m_rows.insert(Row::MapEntry, mapEntry);

    // The preview and the six edit buttons.
    auto* edit = new QWidget(content);
    auto* editLayout = new QVBoxLayout(edit);
    m_preview = new QLabel(edit);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumHeight(160);
    m_preview->setStyleSheet(QStringLiteral("background: #F2F2F2; border: 1px solid #DDDDDD;"));
    editLayout->addWidget(m_preview);
    auto* buttons = new QGridLayout;
    const std::pair<const char*, void (ModuleImageEditionViewController::*)()> actions[] = {
        {"ImageEdition_BackToOriginal", &ModuleImageEditionViewController::originalBack},
        {"ImageEdition_RotateLeft", &ModuleImageEditionViewController::rotateLeft},
        {"ImageEdition_RotateRight", &ModuleImageEditionViewController::rotateRight},
        {"ImageEdition_FlipHorizontal", &ModuleImageEditionViewController::flipHorizontal},
        {"ImageEdition_FlipVertical", &ModuleImageEditionViewController::flipVertical},
        {"ImageEdition_Crop", &ModuleImageEditionViewController::dimensioned},
    };
    int index = 0;
    for (const auto& [key, action] : actions) {
        auto* button = new QPushButton(text(key), edit);
        connect(button, &QPushButton::clicked, this, action);
        // Two a row: three of the longer (French) titles do not fit the builder's column.
        buttons->addWidget(button, index / 2, index % 2);
        // Collected so that refreshButts can enable or disable the six buttons together.
        m_editButtons.append(button);
        ++index;
    }
    editLayout->addLayout(buttons);
    m_rows.insert(Row::ImageEdit, edit);

    // The size.
    auto* proportion = new QWidget(content);
    auto* proportionLayout = new QGridLayout(proportion);
    m_widthField = numberField(ImageGeometry::kMaxWidth, proportion);
    m_heightField = numberField(ImageGeometry::kMaxHeight, proportion);
    m_proportion = new QCheckBox(text("ImageEdition_KeepProportions"), proportion);
    m_proportion->setChecked(true);
    proportionLayout->addWidget(new QLabel(text("ImageEdition_Width"), proportion), 0, 0);
    proportionLayout->addWidget(m_widthField, 0, 1);
    proportionLayout->addWidget(new QLabel(text("ImageEdition_Height"), proportion), 1, 0);
    proportionLayout->addWidget(m_heightField, 1, 1);
    proportionLayout->addWidget(m_proportion, 2, 0, 1, 2);
    // The handler steps aside while code fills the field, and also when the number is the one the
    // panel already holds. Without this, showing a corrected width would start another resize.
    connect(m_widthField, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_initializing && value != m_widthValue)
            setWidth(value);
    });
    connect(m_heightField, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_initializing && value != m_heightValue)
            setHeight(value);
    });
    m_rows.insert(Row::Proportion, proportion);

    // The float.
    auto* floatRow = new QWidget(content);
    auto* floatLayout = new QHBoxLayout(floatRow);
    floatLayout->addWidget(new QLabel(text("ImageEdition_Alignment"), floatRow));
    m_floatNone = new QPushButton(text("ImageEdition_No"), floatRow);
    m_floatLeft = new QPushButton(text("ImageEdition_Left"), floatRow);
    m_floatRight = new QPushButton(text("ImageEdition_Right"), floatRow);
    for (QPushButton* button : {m_floatNone, m_floatLeft, m_floatRight}) {
        // The buttons are checkable, and the connections below use clicked, not toggled.
        // setFloatButtons can therefore check them without writing an alignment to the page.
        button->setCheckable(true);
        floatLayout->addWidget(button);
    }
    floatLayout->addStretch();
    connect(m_floatNone, &QPushButton::clicked, this, &ModuleImageEditionViewController::floatNo);
    connect(m_floatLeft, &QPushButton::clicked, this, &ModuleImageEditionViewController::floatLeft);
    connect(m_floatRight, &QPushButton::clicked, this, &ModuleImageEditionViewController::floatRight);
    m_rows.insert(Row::Float, floatRow);

    // The margins.
    auto* margins = new QWidget(content);
    auto* marginLayout = new QGridLayout(margins);
    m_leftRightField = numberField(ImageGeometry::kMaxMargin, margins);
    m_topBottomField = numberField(ImageGeometry::kMaxMargin, margins);
    marginLayout->addWidget(new QLabel(text("ImageEdition_MarginSides"), margins), 0, 0);
    marginLayout->addWidget(m_leftRightField, 0, 1);
    marginLayout->addWidget(new QLabel(text("ImageEdition_MarginTopBottom"), margins), 1, 0);
    marginLayout->addWidget(m_topBottomField, 1, 1);
    // Both fields share one handler, because setMargins writes the two margins in one go and needs
    // the current value of each.
    const auto marginChanged = [this] {
        if (!m_initializing)
            setMargins(m_leftRightField->value(), m_topBottomField->value());
    };
    connect(m_leftRightField, &QSpinBox::valueChanged, this, marginChanged);
    connect(m_topBottomField, &QSpinBox::valueChanged, this, marginChanged);
    m_rows.insert(Row::ExteriorMargin, margins);

    // Link, title and alternative text.
    auto* balise = new QWidget(content);
    auto* baliseLayout = new QGridLayout(balise);
    m_linkField = new QVTokenFieldView(balise);
    m_linkField->setObjectName(QStringLiteral("linkField"));
    m_linkField->setMinimumHeight(34);
    m_linkField->setDelegate(this);
    // The merge-tag button stands on the builder's dark column, beside the white field.
    m_linkField->controller()->tokenScrollButton()->changeFontAndImageColorTo(Qt::white);
    m_altTitle = new QLineEdit(balise);
    m_altField = new QLineEdit(balise);
    baliseLayout->addWidget(new QLabel(text("ImageEdition_Link"), balise), 0, 0);
    baliseLayout->addWidget(m_linkField, 0, 1);
    baliseLayout->addWidget(new QLabel(text("ImageEdition_Title"), balise), 1, 0);
    baliseLayout->addWidget(m_altTitle, 1, 1);
    baliseLayout->addWidget(new QLabel(text("ImageEdition_AltText"), balise), 2, 0);
    baliseLayout->addWidget(m_altField, 2, 1);
    // Tab, Return or a click elsewhere: what the field shows is the image's link.
    connect(m_linkField->controller()->tokenField(), &QLineEdit::editingFinished, this,
            &ModuleImageEditionViewController::commitLinkField);
    // Unlike the spin boxes, these need no guard: setText and clear do not emit editingFinished,
    // so filling the fields from the page writes nothing back.
    connect(m_altTitle, &QLineEdit::editingFinished, this, [this] { setTitleText(m_altTitle->text()); });
    connect(m_altField, &QLineEdit::editingFinished, this, [this] { setAltText(m_altField->text()); });
    m_rows.insert(Row::Balise, balise);

    for (QWidget* row : std::as_const(m_rows))
        row->hide();
}

void ModuleImageEditionViewController::setState(int state)
{
    // The state is kept because the address and map buttons compute the next state from the
    // current one, and shownRows answers from it.
    m_state = state;
    // All rows leave the layout before any is put back, so their order comes from the state alone.
    // removeWidget neither hides nor deletes a widget, hence the separate hide().
    for (QWidget* row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row);
        row->hide();
    }
    int position = 0;
    // Positions count up from 0 and stay ahead of the stretch. A row named by a state must have
    // been entered in m_rows by buildRows, as the looked-up pointer is used directly.
    for (const Row row : ImagePanelStates::rows(state)) {
        QWidget* view = m_rows.value(row);
        m_rowsLayout->insertWidget(position++, view);
        view->show();
    }
    m_floatNone->setVisible(ImagePanelStates::floatRowHasNone(state));
}

QList<ModuleImageEditionViewController::Row> ModuleImageEditionViewController::shownRows() const
{
    return ImagePanelStates::rows(m_state);
}

void ModuleImageEditionViewController::refreshButts()
{
    // The preview decides, not the images in memory, so showPreview has to run before this for the
    // buttons to follow a new picture.
    const bool shown = !m_preview->pixmap().isNull();
    for (QPushButton* button : std::as_const(m_editButtons))
        button->setEnabled(shown);
}

void ModuleImageEditionViewController::showPreview(const QImage& image)
{
    if (image.isNull()) {
        m_preview->setPixmap(QPixmap());
        return;
    }
    // Fitted into 340 by 220 with its proportions kept: 680 by 220 becomes 340 by 110. Smaller
    // pictures are enlarged, and the image passed in is not changed.
    m_preview->setPixmap(QPixmap::fromImage(image.scaled(340, 220, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// --- Serial operations ------------------------------------------------------------------

bool ModuleImageEditionViewController::isBusy() const
{
    // m_running stays true between two steps, until runNext finds the queue empty. A map download
    // runs outside the queue and is therefore asked about separately.
    return m_running || !m_queue.isEmpty() || m_maps->isRunning();
}

// When idle, the step starts within this very call; otherwise it waits its turn behind the others.
// Code after an enqueue cannot assume either that the step has run or that it has not.
void ModuleImageEditionViewController::enqueue(Step step)
{
    m_queue.append(std::move(step));
    if (!m_running)
        runNext();
}

void ModuleImageEditionViewController::runNext()
{
    // Reached when the last step is done: the panel becomes idle before settled goes out, so a
    // listener may enqueue new work at once.
    if (m_queue.isEmpty()) {
        m_running = false;
        emit settled();
        return;
    }
    m_running = true;
    // The step is destroyed when this call returns, although its work may go on in the page or the
    // pool. Whatever a step starts must therefore copy what it needs, and not refer to the step's
    // own captures.
    Step step = m_queue.takeFirst();
    QPointer<ModuleImageEditionViewController> self(this);
    // The function passed here is the step's next. It must be called once on every path: left out,
    // the queue stands still; called twice, two steps would run side by side.
    step([self] {
        // The next step starts from the event loop and not from inside the callback of the last,
        // so a series of steps that finish at once does not nest deeper and deeper. A panel
        // deleted in the meantime is skipped.
        if (self)
            QMetaObject::invokeMethod(
                self, [self] { self->runNext(); }, Qt::QueuedConnection);
    });
}

// --- The document ----------------------------------------------------------------------

void ModuleImageEditionViewController::readZone(std::function<void(const QJsonObject&)> done)
{
    // With no page or no element the answer is an empty object, given within this call. Callers
    // then read "img" as false and the sizes as 0.
    if (!m_context.webView || m_zoneId.isEmpty()) {
        done({});
        return;
    }
    // The page's error text is not looked at: an answer that is no object becomes an empty one,
    // which callers treat as an element without an image.
    m_context.webView->bridge().call(QStringLiteral("builderImageRead"), {m_zoneId},
                                     [done](const QJsonValue& value, const QString&) { done(value.toObject()); });
}

void ModuleImageEditionViewController::writeImage(const QJsonObject& attributes, const QJsonObject& style, bool place,
                                                  std::function<void(const QString&)> done)
{
    // The empty identifier is what store() takes as a failed write, so a missing page needs no
    // answer of its own.
    if (!m_context.webView || m_zoneId.isEmpty()) {
        done({});
        return;
    }
    QPointer<ModuleImageEditionViewController> self(this);
    // The zone is remembered with the call. An answer that arrives after the panel has moved to
    // another element must not overwrite the new m_zoneId.
    const QString zone = m_zoneId;
    m_context.webView->bridge().call(QStringLiteral("builderImageWrite"), {zone, attributes, style, place},
                                     [self, zone, done](const QJsonValue& value, const QString&) {
                                         const QString id = value.toString();
                                         // A zone that is the img itself follows the img's new identifier.
                                         if (self && self->m_zoneId == zone && self->m_zoneIsImg && !id.isEmpty())
                                             self->m_zoneId = id;
                                         // Called even when the panel is gone, so callbacks that
                                         // touch the panel check their own pointer first.
                                         done(id);
                                     });
}

void ModuleImageEditionViewController::editElement(const QString& elementId, bool insideContent, bool theme)
{
    (void)insideContent, (void)theme;
    // The change of element is itself a step. Edits queued for the former element are written to
    // it before m_zoneId changes.
    enqueue([this, elementId](std::function<void()> next) {
        setState(1);
        m_originalImage = m_modifiedImage = m_finalImage = QImage();
        // store() passes m_lastPath on as the file to delete. Kept across elements, it would make
        // the first store for the new element remove the picture of the former one.
        m_lastPath.clear();
        m_nakedFilePath.clear();
        m_zoneId = elementId;
        m_fileError->hide();
        m_urlError->hide();
        m_mapsError->hide();
        // The queue moves on only once the page has answered and the fields are filled, so later
        // steps find the images and sizes of this element.
        readZone([this, next](const QJsonObject& zone) {
            loadZone(zone);
            emit zoneLoaded();
            next();
        });
    });
}

void ModuleImageEditionViewController::viewWillDisplay()
{
    // The merge tags of the campaign's fields (the e-mail alone while modelling).
    if (m_context.isModeling || !m_context.campaign) {
        m_linkField->startWithCampaign(EditionPage::captions(EditionPage::fieldsFor(true, {})));
        return;
    }
    // Read on the campaign's queue; the field's menu follows when they come.
    QPointer<ModuleImageEditionViewController> self(this);
    // The read can outlast the panel, so its answer is used only if the panel still exists. Until
    // it comes, the field works without the campaign's tags.
    RecipientFieldChoices::read(m_context.campaign, m_context.send ? m_context.send->ID().toString() : QString(),
                                [self](const RecipientFieldChoices::Fields& fields) {
                                    if (self)
                                        self->m_linkField->startWithCampaign(
                                            EditionPage::captions(EditionPage::fieldsFor(false, fields)));
                                });
}

void ModuleImageEditionViewController::loadZone(const QJsonObject& zone)
{
    m_zoneIsImg = zone.value(QStringLiteral("zoneIsImg")).toBool();
    m_className = zone.value(QStringLiteral("className")).toString();
    m_isFloat = ImagePanelStates::isFloatClass(m_className);
    // The width can be typed only for a floating image; otherwise it follows from the column, as
    // syncWithImg computes it.
    m_widthField->setEnabled(m_isFloat);
    const QString src = zone.value(QStringLiteral("src")).toString();
    // An empty source, an inline "data:" picture and the default image all mean that the element
    // has no file of its own yet, and the panel stays in the import state set by editElement.
    const bool placeholder = src.isEmpty() || src.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive) ||
                             src.contains(QStringLiteral("defaultImage"));
    const QString name = placeholder ? QString() : ImageSpaceStore::nameFromSource(src);
    if (!name.isEmpty()) {
        m_nakedFilePath = name;
        m_modifiedImage = m_store.read(name, 2);
        m_originalImage = m_store.read(name, 3);
        m_finalImage = m_store.read(name, 1);
        // Chosen before the gaps below are filled, with the same preference: the modified picture,
        // or the one in the document if there is none.
        showPreview(m_modifiedImage.isNull() ? m_finalImage : m_modifiedImage);
        // The order matters: the original takes over a modified image that may itself just have
        // been filled in. With a file in space 1 alone, all three end up holding that picture, and
        // the edit buttons have something to work on.
        if (m_modifiedImage.isNull())
            m_modifiedImage = m_finalImage;
        if (m_originalImage.isNull())
            m_originalImage = m_modifiedImage;
        // Without a readable file in the document folder the panel keeps offering the imports,
        // even if a copy exists in another space.
        if (!m_finalImage.isNull())
            setState(ImagePanelStates::imageState(m_isFloat, m_className));
    } else {
        // A placeholder is an ordinary case and stays silent; only a source whose name was refused
        // is logged.
        if (!placeholder)
            QV_LOG_ERROR("ModuleImageEditionView WARNING didn't find the modified img");
        showPreview({});
    }
    // Covers the link field, which reports changes made by code too. Without the guard, opening an
    // element would write its link back to the page.
    m_initializing = true;
    m_linkField->setStringValue(
        zone.value(QStringLiteral("linked")).toBool()
            ? LinkMergeTag::withQVtagString(zone.value(QStringLiteral("qvtag")).toString()).URLString()
            : QString());
    // Read back from the field and not taken from the page, so that commitLinkField later compares
    // two values in the same form.
    m_committedLink = m_linkField->storedStringValue();
    m_altTitle->setText(zone.value(QStringLiteral("title")).toString());
    m_altField->setText(zone.value(QStringLiteral("alt")).toString());
    m_initializing = false;
    if (m_isFloat)
        setFloatButtons(zone.value(QStringLiteral("align")).toString());
    // Comes after the class and the final image are known, since both decide which width is shown.
    // It sets and clears m_initializing itself, which is why the block above ends before it.
    syncWithImg(zone);
    refreshButts();
}

void ModuleImageEditionViewController::syncWithImg(const QJsonObject& img)
{
    m_initializing = true;
    // Attributes that are missing or not numeric count as a margin of 0.
    m_leftRightMargin = numericValue(img.value(QStringLiteral("hspace")).toString());
    m_topBottomMargin = numericValue(img.value(QStringLiteral("vspace")).toString());
    m_leftRightField->setValue(m_leftRightMargin);
    m_topBottomField->setValue(m_topBottomMargin);
    const int widthAttribute = numericValue(img.value(QStringLiteral("width")).toString());
    // A floating image shows its own width attribute. Any other fills its column, so its width is
    // worked out from the column and the picture's size.
    m_widthValue = m_isFloat ? widthAttribute
                             : ImageGeometry::unfloatingWidth(img.value(QStringLiteral("columnWidth")).toDouble(),
                                                              m_finalImage.size());
    m_heightValue = numericValue(img.value(QStringLiteral("height")).toString());
    // An img without a usable height gets one from the proportions of the final picture. store()
    // itself leaves such elements behind, as it sets the height to null for images that do not
    // float.
    if (m_heightValue == 0)
        m_heightValue = ImageGeometry::heightForWidth(m_finalImage.size(), widthAttribute);
    // The members are set first and the fields after them, still under the guard, so the handlers
    // stay quiet and compare against current values from then on.
    m_widthField->setValue(m_widthValue);
    m_heightField->setValue(m_heightValue);
    m_initializing = false;
}

void ModuleImageEditionViewController::setFloatButtons(const QString& align)
{
    m_floatLeft->setChecked(align == u"left");
    m_floatRight->setChecked(align == u"right");
    // Any other value, an empty one included, counts as no alignment, so exactly one of the three
    // buttons ends up checked.
    m_floatNone->setChecked(align != u"left" && align != u"right");
}

// --- Stores -----------------------------------------------------------------------------

void ModuleImageEditionViewController::store(int space, const QImage& image, bool edit, bool rotation,
                                             std::function<void(bool)> done)
{
    // A null image stands for the final one. The choice is made now, because m_finalImage may have
    // changed by the time the page answers.
    const QImage stored = image.isNull() ? m_finalImage : image;
    QPointer<ModuleImageEditionViewController> self(this);
    readZone([self, space, stored, edit, rotation, done](const QJsonObject& zone) {
        if (!self)
            return;
        // For space 3 the name must come from the import itself: the page still shows the previous
        // picture, and its name would make the import overwrite that file. The other spaces may
        // fall back on the page's source.
        QString name = self->m_nakedFilePath;
        if (name.isEmpty() && space != 3)
            name = ImageSpaceStore::nameFromSource(zone.value(QStringLiteral("src")).toString());
        if (name.isEmpty()) {
            QV_LOG_ERROR("ModuleImageEditionView : no file name to store the image under");
            done(false);
            return;
        }
        // The pool works on copies of the store and the file names; the panel is not touched until
        // the work is back on the main thread. The copied store also keeps its campaign and send
        // alive meanwhile.
        const ImageSpaceStore spaces = self->m_store;
        // Empty for the first store after an element is opened, so the file the document came with
        // is not deleted. From then on it names the file this panel stored last, which a new name
        // replaces.
        const QString previous = self->m_lastPath;
        // Encoding and writing a large picture takes long: the pool does it.
        runInBackground([self, spaces, stored, name, space, previous, zone, edit, rotation, done] {
            const QString file = spaces.store(stored, name, space, previous);
            runOnMainThreadAsync([self, file, zone, edit, rotation, done] {
                if (!self)
                    return;
                // Two failures meet here: nothing was stored, or the file was stored but the zone
                // has no img to show it. Only the second is logged here, as the store reports its
                // own.
                if (file.isEmpty() || !zone.value(QStringLiteral("img")).toBool()) {
                    if (!file.isEmpty())
                        QV_LOG_ERROR("ERROR : img for editZone '%1' not found", self->m_zoneId);
                    done(false);
                    return;
                }
                // Noted as soon as the file exists, before the page is written, so that the next
                // store knows which file it replaces.
                self->m_lastPath = file;
                const QString className = zone.value(QStringLiteral("className")).toString();
                const bool floating = ImagePanelStates::isFloatClass(className);
                const QSize finalSize = self->m_finalImage.size();
                // An edited picture can keep its file name, and a source that did not change would
                // leave the web view showing its cached copy. The fresh "rand" value makes the
                // address new, and nameFromSource drops it again when reading.
                QJsonObject attributes{
                    {QStringLiteral("src"), QStringLiteral("%1?rand=%2").arg(file, UUIDShort::UUIDShortString())}};
                QJsonObject style;
                bool place = zone.value(QStringLiteral("placeholder")).toBool();
                // Sizes depend on two things. An image that does not float gets only a height from
                // a size edit, and otherwise the column's width with the height left open; a
                // floating one gets both numbers in each case.
                if (!floating) {
                    if (!zone.value(QStringLiteral("zoneIsImg")).toBool())
                        style.insert(QStringLiteral("display"), QStringLiteral("block"));
                    if (edit) {
                        attributes.insert(QStringLiteral("height"), finalSize.height());
                    } else {
                        attributes.insert(QStringLiteral("width"),
                                          ImageGeometry::unfloatingWidth(
                                              zone.value(QStringLiteral("columnWidth")).toDouble(), finalSize));
                        // Null and not 0: the page is to have no height of its own here, so the
                        // height follows from the width.
                        attributes.insert(QStringLiteral("height"), QJsonValue::Null);
                    }
                } else {
                    style.insert(QStringLiteral("display"), QJsonValue::Null);
                    QSize size = finalSize;
                    if (!edit) {
                        const bool inContent = zone.value(QStringLiteral("inContent")).toBool();
                        // A floating image is fitted to the content's width when it stands in
                        // content, and to the column's width otherwise.
                        const double box = inContent ? zone.value(QStringLiteral("contentWidth")).toDouble()
                                                     : zone.value(QStringLiteral("columnWidth")).toDouble();
                        if (inContent)
                            style.insert(QStringLiteral("border-width"), QStringLiteral("0px"));
                        // A turn starts from the size the page currently shows, so that a picture
                        // the user has resized is not put back to its pixel size. Imports, crops,
                        // flips and a return to the original start from the picture itself.
                        if (rotation) {
                            size = ImageGeometry::rotatedFloatingSize(
                                box, QSizeF(zone.value(QStringLiteral("renderedWidth")).toDouble(),
                                            zone.value(QStringLiteral("renderedHeight")).toDouble()));
                        } else {
                            size = ImageGeometry::floatingSize(box, finalSize);
                            place = true;
                        }
                    }
                    attributes.insert(QStringLiteral("width"), size.width());
                    attributes.insert(QStringLiteral("height"), size.height());
                }
                // The guid is derived from the stored file name, which for an import contains the
                // identifier of its row.
                if (place)
                    attributes.insert(QStringLiteral("guid"), StringAdditions::getIdFromImageName(file));
                self->writeImage(attributes, style, place, [self, file, edit, done](const QString& id) {
                    if (!self)
                        return;
                    // No identifier means the page wrote nothing. The file stays in its spaces,
                    // but the caller is told the store failed.
                    if (id.isEmpty()) {
                        done(false);
                        return;
                    }
                    emit self->imageStored(file);
                    // A size edit ends here: the fields already hold the numbers the user chose,
                    // so reading them back would change nothing.
                    if (edit) {
                        done(true);
                        return;
                    }
                    // The other stores may have changed width and height, so the element is read
                    // once more and the fields show what it carries now.
                    self->readZone([self, done](const QJsonObject& again) {
                        if (self)
                            self->syncWithImg(again);
                        done(true);
                    });
                });
            });
        });
    });
}

void ModuleImageEditionViewController::importImage(const QImage& image, ImageSpaceStore::SourceType type,
                                                   const QString& uri, const QString& sourceName,
                                                   std::function<void(bool)> done)
{
    // Nothing has been changed yet at this point, so there is nothing to put back.
    if (image.isNull()) {
        if (done)
            done(false);
        return;
    }
    const ImageSpaceStore::Import entry = ImageSpaceStore::newImport(sourceName);
    // Kept so that a failed store can restore the panel. QImage shares its pixels until one copy
    // is changed, so holding these costs little.
    const QImage previousOriginal = m_originalImage;
    const QImage previousModified = m_modifiedImage;
    const QImage previousFinal = m_finalImage;
    const QString previousName = m_nakedFilePath;
    // Set before the store and not after it, because store() takes the file name from
    // m_nakedFilePath and the size from m_finalImage.
    m_originalImage = m_modifiedImage = m_finalImage = image;
    m_nakedFilePath = entry.name;
    QPointer<ModuleImageEditionViewController> self(this);
    // Space 3 also fills 2 and 1, so after an import the original, the modified and the shown
    // picture are the same file three times.
    store(3, image, false, false,
          [self, entry, type, uri, done, previousOriginal, previousModified, previousFinal, previousName](bool stored) {
              if (!self)
                  return;
              if (!stored) {
                  // Nothing of the document changed: the panel keeps the image it had.
                  self->m_originalImage = previousOriginal;
                  self->m_modifiedImage = previousModified;
                  self->m_finalImage = previousFinal;
                  self->m_nakedFilePath = previousName;
                  if (done)
                      done(false);
                  return;
              }
              // The import's row on its queue, then the element: a row that could not be
              // written is told, the image stays.
              self->m_store.recordImportRow(entry, type, uri, [self, type, uri, done](bool written) {
                  if (!self)
                      return;
                  // Only a signal on the web view reports the missing row. The element is marked
                  // in either case, since its picture is already in the page.
                  if (!written && self->m_context.webView)
                      emit self->m_context.webView->rowsNotWritten();
                  self->placeImport(type, uri, done);
              });
          });
}

void ModuleImageEditionViewController::placeImport(ImageSpaceStore::SourceType type, const QString& uri,
                                                   std::function<void(bool)> done)
{
    QPointer<ModuleImageEditionViewController> self(this);
    // Records on the element where the picture came from: a photo library is "0", a file or a map
    // "1", a web address "2", with the source itself beside it.
    const QJsonObject attributes{{QStringLiteral("sourcetype"), QString::number(int(type))},
                                 {QStringLiteral("qvsrc"), uri}};
    writeImage(attributes, {}, false, [self, done](const QString&) {
        if (!self)
            return;
        // Read again after the write, because the class the element has now decides which rows are
        // shown and whether the width can be edited.
        self->readZone([self, done](const QJsonObject& zone) {
            if (!self)
                return;
            self->m_className = zone.value(QStringLiteral("className")).toString();
            self->m_isFloat = ImagePanelStates::isFloatClass(self->m_className);
            self->m_widthField->setEnabled(self->m_isFloat);
            self->showPreview(self->m_modifiedImage);
            // The text described the former picture. Clearing the field emits no editingFinished,
            // so this alone changes nothing in the page.
            self->m_altField->clear();
            self->setState(ImagePanelStates::imageState(self->m_isFloat, self->m_className));
            // Has to follow showPreview, whose pixmap decides whether the edit buttons are
            // enabled.
            self->refreshButts();
            if (done)
                done(true);
        });
    });
}

// --- Imports ----------------------------------------------------------------------------

void ModuleImageEditionViewController::startPhotoLibrary()
{
    if (!m_context.navigator || !m_context.navigator->canOpen(Navigator::Destination::PhotoLibrary))
        return;
    // The library can stay open longer than the panel lives, so the choice is dropped if the panel
    // is gone by then.
    QPointer<ModuleImageEditionViewController> self(this);
    PhotoLibraryChoice choice;
    choice.didChoose = [self](PhotoLibraryPopinController*, const QImage& image,
                              const PhotoLibraryElement::Ptr& element) {
        if (self && element)
            self->photoChosen(image, element->name, element->url.value_or(QString()));
    };
    choice.cancelled = [](PhotoLibraryPopinController*) {};
    m_context.navigator->open(Navigator::Destination::PhotoLibrary, choice);
}

void ModuleImageEditionViewController::photoChosen(const QImage& image, const QString& name, const QString& url)
{
    if (image.isNull())
        return;
    // Begun before the step is queued, so the user sees a sign of progress even while earlier
    // steps are still running.
    const auto notice = ImageImportNotice::begin(m_context.navigator);
    enqueue([this, image, name, url, notice](std::function<void()> next) {
        m_urlField->clear();
        importImage(image, ImageSpaceStore::PhotoLibrary, url, name, [this, next, notice](bool imported) {
            notice->end(imported);
            // The crop is offered right after a successful import. It does not hold up the queue:
            // its result comes back as a step of its own through storeModified.
            if (imported)
                dimensioned();
            next();
        });
    });
}

void ModuleImageEditionViewController::askFile()
{
    const QString chosen = m_fileChooser ? m_fileChooser() : QString();
    if (chosen.isEmpty()) {
        QV_LOG_DEBUG("ModuleImageEditionView ABORTED");
        return;
    }
    // The chooser may answer a file URL or a path. "file:" addresses are converted as URLs;
    // anything else is percent-decoded, so "my%20photo.png" opens "my photo.png".
    const QString path = chosen.startsWith(QStringLiteral("file:")) ? QUrl(chosen).toLocalFile()
                                                                    : QUrl::fromPercentEncoding(chosen.toUtf8());
    // A large file takes a while to decode: the notice shows from the choice on.
    const auto notice = ImageImportNotice::begin(m_context.navigator);
    enqueue([this, path, notice](std::function<void()> next) {
        m_fileError->hide();
        QPointer<ModuleImageEditionViewController> self(this);
        // Decoding a large file takes long: the pool does it.
        runInBackground([self, path, next, notice] {
            // A QImage may be decoded outside the GUI thread, which a QPixmap may not in general;
            // the panel itself is left alone until the main thread takes over.
            const QImage image(path);
            runOnMainThreadAsync([self, image, path, next, notice] {
                if (!self)
                    return;
                // A file that does not decode ends the notice, shows the message in the file row
                // and still calls next, or the steps behind it would wait for good.
                if (image.isNull()) {
                    QV_LOG_DEBUG("ModuleImageEditionView IMAGE COPY FAILED");
                    notice->end(false, QStringLiteral("ImageEdition_NotAnImage"));
                    self->m_fileError->show();
                    emit self->importFailed(QStringLiteral("not an image: %1").arg(path));
                    next();
                    return;
                }
                // The full path goes into the row as the source, while the bare file name becomes
                // part of the stored picture's name.
                self->importImage(image, ImageSpaceStore::File, path, QFileInfo(path).fileName(),
                                  [self, next, notice](bool imported) {
                                      notice->end(imported);
                                      if (self && imported)
                                          self->dimensioned();
                                      next();
                                  });
            });
        });
    });
}

void ModuleImageEditionViewController::changeURLentryState()
{
    // Each opening and closing of the entry starts over with the bare scheme, which also runs the
    // validity check connected to the field.
    m_urlField->setText(QStringLiteral("http://"));
    m_urlError->hide();
    setState(ImagePanelStates::toggleAddressEntry(m_state));
}

void ModuleImageEditionViewController::showUrlError(bool shown)
{
    m_urlError->setVisible(shown);
}

void ModuleImageEditionViewController::validateUrl()
{
    const QString address = m_urlField->text().trimmed();
    // Disabled from the click until finish runs, so the same address cannot be queued twice by a
    // second click.
    m_importUrlButton->setEnabled(false);
    m_urlError->hide();
    const auto notice = ImageImportNotice::begin(m_context.navigator);
    enqueue([this, address, notice](std::function<void()> next) {
        QPointer<ModuleImageEditionViewController> self(this);
        const QUrl url(address);
        m_fetch->fetch(url, [self, address, url, next, notice](const QImage& image, const QString& error) {
            if (!self)
                return;
            // Shared by the failed and the completed import, so that each path gives the button
            // back and lets the queue go on.
            const auto finish = [self, next] {
                QV_LOG_DEBUG("ModuleImageEditionView validateURL done");
                self->m_importUrlButton->setEnabled(true);
                next();
            };
            if (image.isNull()) {
                QV_LOG_DEBUG("ModuleImageEditionView NO IMG AT URL");
                notice->end(false, QStringLiteral("UcCampHtml_IncorrectUrl"));
                self->showUrlError(true);
                emit self->importFailed(error);
                finish();
                return;
            }
            // The source name comes from the URL's path, without its query: "/img/logo.png" is
            // stored as "obj-<id>-logo.png". The address as typed is what the row and the element
            // record.
            self->importImage(image, ImageSpaceStore::WebAddress, address, url.path(),
                              [self, finish, notice](bool imported) {
                                  notice->end(imported);
                                  if (self && imported) {
                                      self->showUrlError(false);
                                      self->dimensioned();
                                  }
                                  finish();
                              });
        });
    });
}

void ModuleImageEditionViewController::displayMapsControl()
{
    // A message left from an earlier attempt would otherwise reappear together with the entry.
    m_mapsError->hide();
    setState(ImagePanelStates::toggleMapEntry(m_state));
}

void ModuleImageEditionViewController::cancelMaps()
{
    QV_LOG_DEBUG("cancelMaps");
    setState(ImagePanelStates::cancelMapEntry(m_state));
}

void ModuleImageEditionViewController::askedMaps()
{
    // MapPictureRequest would refuse a second request through its failure callback and show an
    // error; returning here keeps the click without effect.
    if (m_maps->isRunning())
        return;
    m_mapsError->hide();
    MapImages::MapPictureRequest::Ask ask;
    ask.address = m_mapsAddress->text();
    ask.zoom = m_mapsZoom->value();
    ask.colorName = MapImages::colorNameForIdentifier(m_mapsColor->currentData().toInt());
    ask.label = m_mapsSymbol->currentText();
    // The map is asked for as wide as the image is shown now, so it fits the place it takes. Its
    // height follows in mapHeightForWidth.
    ask.width = m_widthValue;
    QPointer<ModuleImageEditionViewController> self(this);
    const auto notice = ImageImportNotice::begin(m_context.navigator);
    // Serves a failed download as well as a map that could not be stored. The notice ends even
    // when the panel is gone, since it does not belong to the panel.
    const auto failed = [self, notice](const QString& why) {
        notice->end(false);
        if (!self)
            return;
        QV_LOG_ERROR("Google Maps image ERROR");
        self->m_mapsError->show();
        emit self->importFailed(why);
    };
    // The download runs outside the queue, so other edits go on while the services answer. Only
    // the import of the finished picture becomes a step.
    m_maps->request(
        ask,
        [self, ask, failed, notice](const QImage& picture) {
            if (!self)
                return;
            QV_LOG_INFO("Google Maps image found");
            self->enqueue([self, ask, picture, failed, notice](std::function<void()> next) {
                self->m_urlField->clear();
                // A map has no file of its own, so it is recorded as a file with a fixed name.
                // newImport puts a new identifier before it, which keeps several maps in one
                // document apart.
                self->importImage(picture, ImageSpaceStore::File, QStringLiteral("googlemaps.png"),
                                  QStringLiteral("googlemaps.png"), [self, ask, next, failed, notice](bool imported) {
                                      if (!self)
                                          return;
                                      if (!imported) {
                                          failed(QStringLiteral("the map could not be stored"));
                                          next();
                                          return;
                                      }
                                      // Taken from the request's copy of the address and not from
                                      // the field, which the user may have edited while the map
                                      // was loading.
                                      const QString place = MapImages::placeAddress(ask.address);
                                      const LinkMergeTag tag =
                                          LinkMergeTag::withID(UUIDShort::UUIDShortString(), true, place, 3);
                                      const QJsonObject link{{QStringLiteral("onclick"), QStringLiteral("false")},
                                                             {QStringLiteral("qvtag"), tag.htmlTagString()},
                                                             {QStringLiteral("href"), place}};
                                      // The link is written within the import's step, before next
                                      // is called, so no other queued edit comes between the
                                      // picture and its link.
                                      self->linkImage(link, [self, next, notice] {
                                          notice->end(true);
                                          if (!self)
                                              return;
                                          self->m_mapsError->hide();
                                          self->dimensioned();
                                          next();
                                      });
                                  });
            });
        },
        failed);
}

// --- Edit buttons -----------------------------------------------------------------------

void ModuleImageEditionViewController::storeModified(bool rotation)
{
    // Preview and images change at once, before the file is written. A second click therefore
    // builds on the first: two left turns hold 90 and then 180 degrees, and each queued step
    // stores the picture it was given.
    showPreview(m_modifiedImage);
    m_finalImage = m_modifiedImage;
    const QImage image = m_finalImage;
    enqueue([this, image, rotation](std::function<void()> next) {
        // Space 2 also refreshes space 1 and leaves the original in space 3 alone, which is what
        // originalBack relies on. The next step runs whether or not the store succeeded.
        store(2, image, false, rotation, [next](bool) { next(); });
    });
}

void ModuleImageEditionViewController::originalBack()
{
    if (m_originalImage.isNull())
        return;
    // Going back is an edit like the others: the original becomes the modified picture and
    // replaces it on disk, so earlier turns and crops are gone from space 2.
    m_modifiedImage = m_originalImage;
    storeModified(false);
}

void ModuleImageEditionViewController::rotateLeft()
{
    if (m_modifiedImage.isNull()) {
        QV_LOG_ERROR("ERROR (rotateLeft) -> image is nil ");
        return;
    }
    m_modifiedImage = ImageEdition::rotatedImageFromImage(m_modifiedImage, 90);
    // True marks a quarter turn, so that store() works out a floating image's size from the one
    // shown in the page, with rotatedFloatingSize.
    storeModified(true);
}

void ModuleImageEditionViewController::rotateRight()
{
    if (m_modifiedImage.isNull()) {
        QV_LOG_ERROR("ERROR (rotateRight) -> image is nil ");
        return;
    }
    // The opposite sign of rotateLeft; one click on each brings the picture back to its former
    // orientation.
    m_modifiedImage = ImageEdition::rotatedImageFromImage(m_modifiedImage, -90);
    storeModified(true);
}

void ModuleImageEditionViewController::flipHorizontal()
{
    if (m_modifiedImage.isNull()) {
        QV_LOG_ERROR("ERROR (flipHorizontal) -> image is nil ");
        return;
    }
    m_modifiedImage = ImageEdition::horizontalFlippedImage(m_modifiedImage);
    // A flip keeps width and height in their roles, so it is stored without the rotation mark,
    // like a crop.
    storeModified(false);
}

void ModuleImageEditionViewController::flipVertical()
{
    if (m_modifiedImage.isNull()) {
        QV_LOG_ERROR("ERROR (flipVertical) -> image is nil ");
        return;
    }
    m_modifiedImage = ImageEdition::verticalFlippedImage(m_modifiedImage);
    storeModified(false);
}

void ModuleImageEditionViewController::dimensioned()
{
    // Works on the modified picture, so a crop adds to earlier turns and crops instead of starting
    // from the original.
    if (!m_modifiedImage.isNull() && m_cropOpener) {
        QPointer<ModuleImageEditionViewController> self(this);
        // The callback can come long after this method has returned, or not at all if the crop is
        // abandoned; a deleted panel and an empty result are both ignored.
        m_cropOpener(m_modifiedImage, [self](const QImage& cropped) {
            if (!self || cropped.isNull())
                return;
            self->m_modifiedImage = cropped;
            self->storeModified(false);
        });
    }
    // Runs even without a picture or a crop screen, because the imports call this as their last
    // act and the buttons have to match the preview.
    refreshButts();
}

// --- Float, margins, size ---------------------------------------------------------------

void ModuleImageEditionViewController::floatLeft()
{
    // A click toggles a checkable button before this runs. Finding it unchecked means that the
    // active alignment was clicked again, so it is checked back and nothing is written.
    if (!m_floatLeft->isChecked()) {
        m_floatLeft->setChecked(true);
        return;
    }
    // The buttons belong to no exclusive group, so the other two are released by hand.
    m_floatRight->setChecked(false);
    m_floatNone->setChecked(false);
    enqueue([this](std::function<void()> next) {
        writeImage({{QStringLiteral("align"), QStringLiteral("left")}}, {}, false, [next](const QString&) { next(); });
    });
}

void ModuleImageEditionViewController::floatRight()
{
    // As in floatLeft, a click on the active button only restores its checked look.
    if (!m_floatRight->isChecked()) {
        m_floatRight->setChecked(true);
        return;
    }
    m_floatLeft->setChecked(false);
    m_floatNone->setChecked(false);
    enqueue([this](std::function<void()> next) {
        writeImage({{QStringLiteral("align"), QStringLiteral("right")}}, {}, false, [next](const QString&) { next(); });
    });
}

void ModuleImageEditionViewController::floatNo()
{
    if (!m_floatNone->isChecked()) {
        m_floatNone->setChecked(true);
        return;
    }
    m_floatLeft->setChecked(false);
    m_floatRight->setChecked(false);
    // Without a float the margins go too: the members, the two fields and, in the step below, the
    // page's attributes are all set to 0 together.
    m_leftRightMargin = m_topBottomMargin = 0;
    // Without the guard each setValue would call setMargins, and up to two further writes would
    // join the queue.
    m_initializing = true;
    m_leftRightField->setValue(0);
    m_topBottomField->setValue(0);
    m_initializing = false;
    enqueue([this](std::function<void()> next) {
        // Alignment and margins travel in one call, so the page does not pass through a state with
        // one changed and not the other.
        writeImage({{QStringLiteral("align"), QJsonValue::Null},
                    {QStringLiteral("hspace"), QStringLiteral("0")},
                    {QStringLiteral("vspace"), QStringLiteral("0")}},
                   {}, false, [next](const QString&) { next(); });
    });
}

void ModuleImageEditionViewController::setMargins(int leftRight, int topBottom)
{
    // The clamped numbers are turned into attributes before the step is queued, so each waiting
    // write keeps the margins of its own edit.
    m_leftRightMargin = ImageGeometry::clampMargin(leftRight);
    m_topBottomMargin = ImageGeometry::clampMargin(topBottom);
    const QJsonObject attributes{{QStringLiteral("hspace"), QString::number(m_leftRightMargin)},
                                 {QStringLiteral("vspace"), QString::number(m_topBottomMargin)}};
    enqueue([this, attributes](std::function<void()> next) {
        writeImage(attributes, {}, false, [next](const QString&) { next(); });
    });
}

void ModuleImageEditionViewController::setWidth(int width)
{
    enqueue([this, width](std::function<void()> next) {
        // The column's width is known only to the page, so the limit is applied after it has
        // answered, inside the step.
        readZone([this, width, next](const QJsonObject& zone) {
            int value = ImageGeometry::clampWidth(width);
            if (m_isFloat) {
                // A floating image may not be wider than its column: 900 typed in a column of 600
                // becomes 600, and the kept proportions are then computed from 600 and not from
                // 900.
                value = std::min(value, static_cast<int>(zone.value(QStringLiteral("columnWidth")).toDouble()));
                if (m_proportion->isChecked())
                    m_heightValue = ImageGeometry::heightForWidth(m_modifiedImage.size(), value);
            }
            m_widthValue = value;
            // The field may still show the number as typed; it is corrected here without starting
            // another resize.
            m_initializing = true;
            m_widthField->setValue(m_widthValue);
            m_heightField->setValue(m_heightValue);
            m_initializing = false;
            next();
        });
    });
    // Queued right behind the step above. As steps run in order, it finds the corrected width and
    // height and not those from before the edit.
    syncImgSizeFromEdit();
}

void ModuleImageEditionViewController::setHeight(int height)
{
    // Needs nothing from the page, so unlike setWidth it updates the members at once and queues
    // only the store.
    m_heightValue = ImageGeometry::clampHeight(height);
    // The width follows only for a floating image with its proportions kept; elsewhere the column
    // determines it.
    if (m_isFloat && m_proportion->isChecked())
        m_widthValue = ImageGeometry::widthForHeight(m_modifiedImage.size(), m_heightValue);
    m_initializing = true;
    m_widthField->setValue(m_widthValue);
    m_heightField->setValue(m_heightValue);
    m_initializing = false;
    syncImgSizeFromEdit();
}

void ModuleImageEditionViewController::syncImgSizeFromEdit()
{
    enqueue([this](std::function<void()> next) {
        // Tested when the step runs, because an element without a picture may have been opened
        // since the edit. Each early return still calls next to keep the queue moving.
        if (m_modifiedImage.isNull() || m_modifiedImage.width() <= 0 || m_modifiedImage.height() <= 0) {
            QV_LOG_DEBUG("ModuleImageEditionView syncImgSize NO IMG FOR SIZING");
            next();
            return;
        }
        // A size of 0, as in an emptied field, is skipped, since no picture can be scaled to it;
        // the stored file stays as it is.
        if (m_widthValue <= 0 || m_heightValue <= 0) {
            QV_LOG_DEBUG("ModuleImageEditionView syncImgSize SIZE SUCKS");
            next();
            return;
        }
        // Scaled from the modified picture and not from the last result, so going from 600 to 100
        // and back to 600 gives the full detail again.
        m_finalImage = ImageEdition::resizedImageFromImage(m_modifiedImage, QSize(m_widthValue, m_heightValue));
        showPreview(m_modifiedImage);
        // Only space 1 receives the resized picture, and the edit flag makes store() use its exact
        // size. Space 2 keeps the larger one for the next resize.
        store(1, m_finalImage, true, false, [next](bool) { next(); });
    });
}

// --- Link, title, alternative text ------------------------------------------------------

void ModuleImageEditionViewController::linkImage(const QJsonObject& link, std::function<void()> done)
{
    // done is called even though nothing was linked, because callers pass on their step's next
    // through it.
    if (!m_context.webView || m_zoneId.isEmpty()) {
        done();
        return;
    }
    QPointer<ModuleImageEditionViewController> self(this);
    // An empty link is sent as null, which setLinkText uses for a field that was cleared.
    m_context.webView->bridge().call(QStringLiteral("builderImageLink"),
                                     {m_zoneId, link.isEmpty() ? QJsonValue() : QJsonValue(link)},
                                     [self, done](const QJsonValue& value, const QString&) {
                                         // When the zone is the img itself, its identifier comes
                                         // from this answer, and the steps queued behind this one
                                         // address the element by it.
                                         if (self && self->m_zoneIsImg)
                                             self->m_zoneId = value.toString();
                                         done();
                                     });
}

void ModuleImageEditionViewController::commitLinkField()
{
    const QString value = m_linkField->storedStringValue();
    // Leaving the field can be reported several times, by editingFinished and by the change of
    // focus. The first report stores the value in m_committedLink, and the others find no
    // difference and write nothing.
    if (m_initializing || value == m_committedLink)
        return;
    m_committedLink = value;
    setLinkText(value);
}

void ModuleImageEditionViewController::textDidChange(QVTokenFieldView* view)
{
    // A tag chosen from the field's button arrives while the field has no focus: it is
    // the link at once. Typing becomes the link when the field is left.
    if (view == m_linkField && !m_linkField->controller()->inFocus())
        commitLinkField();
}

void ModuleImageEditionViewController::textHasFocus(QVTokenFieldView* view, bool focus)
{
    if (view == m_linkField && !focus)
        commitLinkField();
}

void ModuleImageEditionViewController::setLinkText(const QString& address)
{
    if (m_initializing)
        return;
    // The address is fixed at this moment, while the element's present link is read inside the
    // step, after any earlier link change has reached the page.
    enqueue([this, address](std::function<void()> next) {
        readZone([this, address, next](const QJsonObject& zone) {
            // Without an img there is nothing to link, and the text stays in the field only.
            if (!zone.value(QStringLiteral("img")).toBool()) {
                next();
                return;
            }
            // A field holding only blanks counts as cleared and takes the link away.
            if (address.trimmed().isEmpty()) {
                linkImage({}, next);
                return;
            }
            const QString url = URL::verifyLinkUrlString(address.trimmed());
            // An existing link keeps its tag, and with it the tag's identifier, and only its
            // address changes. An image without a link gets a new tag with an identifier of its
            // own.
            LinkMergeTag tag = zone.value(QStringLiteral("linked")).toBool()
                                   ? LinkMergeTag::withQVtagString(zone.value(QStringLiteral("qvtag")).toString())
                                   : LinkMergeTag::withID(UUIDShort::UUIDShortString(), true, url, 3);
            tag.setSocialPrefix(std::nullopt);
            tag.setUrlString(url);
            // The tag is serialised after its address is set, so "qvtag" and "href" describe the
            // same target. The onclick text keeps a click in the builder from leaving the page.
            linkImage({{QStringLiteral("onclick"), QStringLiteral("return false")},
                       {QStringLiteral("qvtag"), tag.htmlTagString()},
                       {QStringLiteral("href"), tag.URLStringWithSocialPrefix(false)}},
                      next);
        });
    });
}

void ModuleImageEditionViewController::setTitleText(const QString& title)
{
    // An empty title is written like any other, so clearing the field clears the attribute's text
    // in the page.
    enqueue([this, title](std::function<void()> next) {
        writeImage({{QStringLiteral("title"), title}}, {}, false, [next](const QString&) { next(); });
    });
}

void ModuleImageEditionViewController::setAltText(const QString& alt)
{
    // The text is captured with the step, so it is written as it was when the field was left, even
    // if placeImport clears the field before its turn comes.
    enqueue([this, alt](std::function<void()> next) {
        writeImage({{QStringLiteral("alt"), alt}}, {}, false, [next](const QString&) { next(); });
    });
}
