/*
 * Works on one shared image record: sync loads it into the widgets and reads the stored pictures,
 * and updateData writes the widgets back before a closing signal goes out. A new picture, whether
 * imported or edited, passes through saveImg, which stores it under m_lastPath, refreshes the
 * copies in memory and shows it through setImage. File and web imports first go through imported,
 * which waits for the model to record the row before m_lastPath changes. Size fields set by code
 * run under m_syncing, so they do not come back as user input.
 */
#include "HTMLImageWindowController.h"

#include "QuickHtmlEditorModel.h"
#include "campaignmanager/CampaignManager.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "graphics/ImageEdition.h"
#include "html/HTMLutilsStyles.h"
#include "ui/campaign/builder/image/BoundedImageFetch.h"
#include "ui/campaign/crop/ImageVisualizer.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The values double as button ids in m_align. They start at 0 because QButtonGroup uses -1 for "no
// button checked".
enum Align
{
    AlignNone,
    AlignLeft,
    AlignRight
};

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

QString chooseImageFile(QWidget* parent)
{
    // Both letter cases are listed so that a name such as PHOTO.JPG is offered even where the
    // filter is matched case-sensitively.
    const QString path = NamedFileDialog::chooseExistingFile(
        parent, QString(), QStringLiteral("Images (*.jpg *.jpeg *.png *.gif *.tiff *.JPG *.JPEG *.PNG *.GIF *.TIFF)"));
    // An empty path means the user cancelled, so only a real choice is passed on to the campaign
    // manager.
    if (!path.isEmpty())
        CampaignManager::allowPickedImage(path);
    return path;
}

} // namespace

// The model must not be null, since the store is built from its campaign and send. The store reads
// m_model rather than the parameter, which has been moved from by then, so m_model must stay
// declared before m_store. A null record is replaced by a fresh one, which lets the other methods
// use m_data without checking it.
HTMLImageWindowController::HTMLImageWindowController(QWidget* window, std::shared_ptr<QuickHtmlEditorModel> model,
                                                     std::shared_ptr<ImageEditorData> data)
    : QuickHtmlSheet(window)
    , m_model(std::move(model))
    , m_data(data ? std::move(data) : std::make_shared<ImageEditorData>())
    , m_store(ImageSpaceStore::forCampaign(m_model->campaign(), m_model->send(), 1))
    , m_fetch(new BoundedImageFetch(this))
{
    setObjectName(QStringLiteral("HTMLImageWindowController"));
    // The chooser can be replaced through setFileChooser; this default captures the sheet, which
    // owns the function and so outlives it.
    m_fileChooser = [this] { return chooseImageFile(this); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    m_sheetTitle = styledLabel("quickhtmlpage_image_title", 107);
    layout->addWidget(m_sheetTitle);
    m_pages = new QStackedWidget(this);
    auto* columns = new QWidget(m_pages);
    auto* columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    columnsLayout->addWidget(buildLeftColumn(), 0, Qt::AlignTop);
    m_rightColumn = buildRightColumn();
    columnsLayout->addWidget(m_rightColumn, 0, Qt::AlignTop);
    // The order of the two addWidget calls fixes the page numbers: 0 is the editing columns and 1
    // the crop panel, as openCropPanel, closeCropPanel and isCropping expect.
    m_pages->addWidget(columns);
    m_pages->addWidget(buildCropPanel());
    layout->addWidget(m_pages, 1);
    // This row lies outside the stacked pages, so the sheet's OK and Cancel stay in view while
    // cropping. Neither reads the cropper: a crop counts only once it is confirmed in its own
    // panel.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = styledButton("quickhtmlpage_image_cancel", 98);
    auto* ok = styledButton("quickhtmlpage_image_ok", 97);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QAbstractButton::clicked, this, &HTMLImageWindowController::cancelButt);
    connect(ok, &QAbstractButton::clicked, this, &HTMLImageWindowController::okButt);

    // Comes after all three builders because it fills their widgets and may already open the full
    // layout for a picture from the library.
    sync();
    // The call is needed even when the argument is false, as it is what hides the right column for
    // a sheet without a picture. It cannot undo a full layout set by sync, because that state is
    // kept once reached.
    setFullLayout(!m_data->src.value_or(QString()).isEmpty() || !m_finalImage.isNull());
}

HTMLImageWindowController::~HTMLImageWindowController() = default;

QWidget* HTMLImageWindowController::buildLeftColumn()
{
    auto* column = new QWidget(this);
    column->setFixedWidth(320);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* imports = new QHBoxLayout;
    auto* library = styledButton("quickhtmlpage_image_lv_gallery", 98, column);
    auto* file = styledButton("quickhtmlpage_image_lv_file", 98, column);
    auto* address = styledButton("quickhtmlpage_image_lv_url", 98, column);
    for (auto* button : {library, file, address}) {
        button->setMinimumWidth(90);
        imports->addWidget(button);
    }
    connect(library, &QAbstractButton::clicked, this, &HTMLImageWindowController::importViaPhototheque);
    connect(file, &QAbstractButton::clicked, this, &HTMLImageWindowController::importViaFile);
    connect(address, &QAbstractButton::clicked, this, &HTMLImageWindowController::openUrlPanel);
    layout->addLayout(imports);

    m_urlPanel = new QWidget(column);
    auto* urlLayout = new QGridLayout(m_urlPanel);
    urlLayout->setContentsMargins(0, 0, 0, 0);
    urlLayout->addWidget(styledLabel("quickhtmlpage_image_url_caption", 109, m_urlPanel), 0, 0, 1, 3);
    m_urlField = new QLineEdit(m_urlPanel);
    m_urlField->setObjectName(QStringLiteral("quickHtmlImageUrl"));
    urlLayout->addWidget(m_urlField, 1, 0, 1, 3);
    m_progress = new QProgressBar(m_urlPanel);
    // An equal minimum and maximum of 0 turn the bar into a busy indicator, since the fetch
    // reports no progress to it.
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(80);
    m_progress->hide();
    auto* urlCancel = styledButton("quickhtmlpage_image_url_cancel", 98, m_urlPanel);
    auto* urlOk = styledButton("quickhtmlpage_image_url_ok", 97, m_urlPanel);
    urlLayout->addWidget(m_progress, 2, 0);
    urlLayout->addWidget(urlCancel, 2, 1);
    urlLayout->addWidget(urlOk, 2, 2);
    connect(urlCancel, &QAbstractButton::clicked, this, &HTMLImageWindowController::closeUrlPanel);
    connect(urlOk, &QAbstractButton::clicked, this, &HTMLImageWindowController::confirmAndCloseUrlPanel);
    // These are the controls locked while a fetch runs; a control added to the panel must join the
    // list to be locked as well.
    m_urlControls = {m_urlField, urlCancel, urlOk};
    m_urlPanel->hide();
    layout->addWidget(m_urlPanel);
    m_error = new QLabel(column);
    m_error->setObjectName(QStringLiteral("quickHtmlImageError"));
    m_error->setStyleSheet(QStringLiteral("color: #B00020;"));
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(m_error);

    auto* fields = new QGridLayout;
    const auto field = [&](const char* key, const char* name, int row) {
        fields->addWidget(styledLabel(key, 109, column), row, 0);
        auto* edit = new QLineEdit(column);
        edit->setObjectName(QString::fromLatin1(name));
        fields->addWidget(edit, row, 1);
        return edit;
    };
    m_title = field("quickhtmlpage_image_lv_title", "quickHtmlImageTitle", 0);
    m_legend = field("quickhtmlpage_image_lv_legend", "quickHtmlImageLegend", 1);
    m_link = field("quickhtmlpage_image_lv_link", "quickHtmlImageLink", 2);
    fields->addWidget(styledLabel("quickhtmlpage_image_lv_align_title", 109, column), 3, 0);
    auto* aligns = new QHBoxLayout;
    m_align = new QButtonGroup(this);
    const std::pair<Align, const char*> choices[] = {{AlignNone, "quickhtmlpage_image_lv_align_none"},
                                                     {AlignLeft, "quickhtmlpage_image_lv_align_left"},
                                                     {AlignRight, "quickhtmlpage_image_lv_align_right"}};
    // Each button carries its Align value as id, which lets sync pick a button with button(id) and
    // updateData read the choice with checkedId().
    for (const auto& [align, key] : choices) {
        auto* choice = new QRadioButton(text(key), column);
        choice->setObjectName(QString::fromLatin1(key));
        m_align->addButton(choice, align);
        aligns->addWidget(choice);
    }
    m_align->button(AlignNone)->setChecked(true);
    fields->addLayout(aligns, 3, 1);
    fields->addWidget(styledLabel("quickhtmlpage_image_lv_margins", 109, column), 4, 0, 1, 2);
    auto* margins = new QHBoxLayout;
    // Runs through the Margin values in order, Top 0 to Right 3, which are also the indexes of
    // m_margins. The pointer arrays in sync and updateData list the record's margins in the same
    // order, so all of them must change together.
    for (int margin = Top; margin <= Right; ++margin) {
        auto* stepper = new QSpinBox(column);
        stepper->setRange(0, 100);
        stepper->setSuffix(text("quickhtmlpage_image_lv_unity"));
        connect(stepper, &QSpinBox::valueChanged, this,
                [this, margin](int value) { setMarginValue(Margin(margin), value); });
        m_margins[margin] = stepper;
        margins->addWidget(stepper);
    }
    fields->addLayout(margins, 5, 0, 1, 2);
    layout->addLayout(fields);
    layout->addStretch();
    return column;
}

QWidget* HTMLImageWindowController::buildRightColumn()
{
    auto* column = new QWidget(this);
    column->setFixedWidth(300);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 0, 0, 0);
    auto* edits = new QHBoxLayout;
    const std::pair<const char*, void (HTMLImageWindowController::*)()> actions[] = {
        {"↺", &HTMLImageWindowController::rotateLeft},     {"↻", &HTMLImageWindowController::rotateRight},
        {"⇋", &HTMLImageWindowController::flipHorizontal}, {"⇵", &HTMLImageWindowController::flipVertical},
        {"✂", &HTMLImageWindowController::openCropPanel},  {"⟲", &HTMLImageWindowController::originalBack}};
    // Names are matched to the actions above by position, so an action added or moved needs the
    // same change here.
    const char* names[] = {"rv_editRotateLeft", "rv_editRotateRight", "rv_editFlipHori",
                           "rv_editFlipVerti",  "rv_editCrop",        "rv_editBackOriginal"};
    int index = 0;
    for (const auto& [glyph, action] : actions) {
        auto* button = new QPushButton(column);
        button->setObjectName(QString::fromLatin1(names[index++]));
        button->setText(QString::fromUtf8(glyph));
        button->setFixedSize(36, 28);
        connect(button, &QAbstractButton::clicked, this, action);
        m_editButtons.append(button);
        edits->addWidget(button);
    }
    edits->addStretch();
    layout->addLayout(edits);
    m_image = new QLabel(column);
    m_image->setObjectName(QStringLiteral("rv_img"));
    m_image->setFixedSize(280, 220);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setStyleSheet(QStringLiteral("background: #F4F4F4; border: 1px solid #DDDDDD;"));
    layout->addWidget(m_image);
    auto* size = new QGridLayout;
    const auto sizeField = [&](const char* key, const char* name, int row) {
        size->addWidget(styledLabel(key, 109, column), row, 0);
        auto* field = new QSpinBox(column);
        field->setObjectName(QString::fromLatin1(name));
        field->setRange(0, 10000);
        field->setSuffix(text("quickhtmlpage_image_rv_unity"));
        size->addWidget(field, row, 1);
        return field;
    };
    m_widthField = sizeField("quickhtmlpage_image_rv_width", "quickHtmlImageWidth", 0);
    m_heightField = sizeField("quickhtmlpage_image_rv_height", "quickHtmlImageHeight", 1);
    // The handler reacts to the user only. When setSizeFields changes the box, m_syncing is set
    // and the picture is not resized again.
    connect(m_widthField, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_syncing)
            width(value);
    });
    connect(m_heightField, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_syncing)
            height(value);
    });
    m_proportion = new QCheckBox(text("quickhtmlpage_image_rv_proportions"), column);
    m_proportion->setObjectName(QStringLiteral("rv_proportion"));
    m_proportion->setChecked(true);
    size->addWidget(m_proportion, 2, 0, 1, 2);
    layout->addLayout(size);
    layout->addStretch();
    return column;
}

QWidget* HTMLImageWindowController::buildCropPanel()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The cropper lives as long as the sheet and is reused; openCropPanel gives it the current
    // picture each time.
    m_cropper = new ImageVisualizer(panel);
    m_cropper->setObjectName(QStringLiteral("crp_cropper"));
    m_cropper->setMinimumSize(560, 380);
    layout->addWidget(m_cropper, 1);
    layout->addWidget(styledLabel("quickhtmlpage_image_crp_disclaimer", 109, panel));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = styledButton("quickhtmlpage_image_crp_cancel", 98, panel);
    auto* ok = styledButton("quickhtmlpage_image_crp_ok", 97, panel);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QAbstractButton::clicked, this, &HTMLImageWindowController::closeCropPanel);
    connect(ok, &QAbstractButton::clicked, this, &HTMLImageWindowController::confirmAndCloseCropPanel);
    return panel;
}

// --- Record -------------------------------------------------------------------------------

void HTMLImageWindowController::sync()
{
    m_syncing = true;
    m_title->setText(m_data->title.value_or(QString()));
    m_legend->setText(m_data->alt.value_or(QString()));
    m_link->setText(m_data->href.value_or(QString()));
    const std::optional<QString>* margins[] = {&m_data->marginTop, &m_data->marginBottom, &m_data->marginLeft,
                                               &m_data->marginRight};
    // The steppers hold 0 to 100, so a recorded margin of 150 shows as 100.
    for (int margin = Top; margin <= Right; ++margin)
        m_margins[margin]->setValue(HTMLutils::getNumericValueOfString(margins[margin]->value_or(QString())));
    // Upper-casing lets both "left", as updateData writes it, and "LEFT" match. A missing or other
    // value selects the button for no alignment.
    const QString align = m_data->align.value_or(QString()).toUpper();
    m_align->button(align == u"LEFT" ? AlignLeft : align == u"RIGHT" ? AlignRight : AlignNone)->setChecked(true);
    // The bare image name is what the store is asked for. It stays empty for a record without a
    // source, and then nothing is read and the three pictures remain null.
    m_lastPath = ImageSpaceStore::plainImageName(HTMLutils::filenameFromPath(m_data->src.value_or(QString())));
    if (!m_lastPath.isEmpty()) {
        m_originalImage = m_store.read(m_lastPath, 3);
        m_modifiedImage = m_store.read(m_lastPath, 2);
        m_finalImage = m_store.read(m_lastPath, 1);
    }
    m_syncing = false;
    // Comes before the recorded size is applied, because setImage fills the size fields with the
    // picture's own pixels. The recorded size then replaces those numbers, while m_lastRatio keeps
    // the proportions of the picture.
    setImage(m_finalImage);
    const int width = HTMLutils::getNumericValueOfString(m_data->width.value_or(QString()));
    const int height = HTMLutils::getNumericValueOfString(m_data->height.value_or(QString()));
    if (width > 0 || height > 0)
        setSizeFields(width, height);
    if (!m_data->photothequeFeeding.isNull()) {
        // The library's picture is taken out of the record as it is read, so a later sheet built
        // on the same record does not import it again. It gets a new unique name, which keeps it
        // from being stored under the name of the picture it replaces, and it enters as an
        // original, filling all three copies.
        const QImage chosen = std::exchange(m_data->photothequeFeeding, QImage());
        m_lastPath = QStringLiteral("obj-%1-libraryImport.png").arg(UUIDShort::UUIDShortString());
        saveImg(chosen, 3);
        setFullLayout(true);
    }
    // Has to follow the library import, which may have just set the m_finalImage that this test
    // depends on.
    refreshButts();
}

// Copies the widgets into the shared record, so whoever holds the record sees the new values
// without waiting for a signal. OK, Cancel and the library button all call it before they emit.
void HTMLImageWindowController::updateData()
{
    m_data->title = m_title->text();
    m_data->alt = m_legend->text();
    m_data->href = m_link->text();
    std::optional<QString>* margins[] = {&m_data->marginTop, &m_data->marginBottom, &m_data->marginLeft,
                                         &m_data->marginRight};
    // Each margin is written, zero included, as "0px"; this differs from the width and height
    // below, which are left out when they are zero.
    for (int margin = Top; margin <= Right; ++margin)
        *margins[margin] = QStringLiteral("%1px").arg(m_margins[margin]->value());
    switch (m_align->checkedId()) {
    case AlignLeft:
        m_data->align = QStringLiteral("left");
        break;
    case AlignRight:
        m_data->align = QStringLiteral("right");
        break;
    // With no alignment the attribute is removed from the record rather than written with a value
    // of its own.
    default:
        m_data->align.reset();
    }
    // The plain name replaces whatever saveImg put in src. Without a name, src is left as it is.
    if (!m_lastPath.isEmpty())
        m_data->src = m_lastPath;
    // A size of 320 becomes "320px", while 0 gives no value at all and so means that no size is
    // set.
    const auto size = [](int value) {
        return value > 0 ? std::optional<QString>(QStringLiteral("%1px").arg(value)) : std::nullopt;
    };
    m_data->width = size(m_width);
    m_data->height = size(m_height);
}

void HTMLImageWindowController::okButt()
{
    updateData();
    emit imageEditorDidFinishWithData(m_data);
    close();
}

void HTMLImageWindowController::cancelButt()
{
    // Cancelling also brings the record up to date, and it does not take back pictures already
    // stored; the listener learns of the cancel only from which signal arrives.
    updateData();
    emit imageEditorDidCancelWithData(m_data);
    close();
}

// --- Layouts ------------------------------------------------------------------------------

void HTMLImageWindowController::setFullLayout(bool full)
{
    // Once full, the sheet stays full.
    m_fullLayout = m_fullLayout || full;
    // Visibility changes first, so that adjustSize measures the sheet with the right column
    // counted in or out.
    m_rightColumn->setVisible(m_fullLayout);
    adjustSize();
}

bool HTMLImageWindowController::isFullLayout() const
{
    return m_fullLayout;
}

bool HTMLImageWindowController::isUrlPanelOpen() const
{
    // isHidden() reports the panel's own state, so the answer is right even while the sheet itself
    // is not on screen; isVisible() would then be false for an open panel.
    return !m_urlPanel->isHidden();
}

bool HTMLImageWindowController::isCropping() const
{
    return m_pages->currentIndex() == 1;
}

// Takes a text key, not a message; an empty key clears the label and hides it.
void HTMLImageWindowController::showError(const QString& key)
{
    m_error->setText(key.isEmpty() ? QString() : Strings::text(key));
    m_error->setVisible(!key.isEmpty());
}

// --- Images -------------------------------------------------------------------------------

void HTMLImageWindowController::saveImg(const QImage& image, int space)
{
    // m_lastPath must already hold the picture's name, because the store files the picture under
    // it.
    const QString stored = m_store.store(image, m_lastPath, space);
    m_data->src = stored.isEmpty() ? std::nullopt : std::optional<QString>(stored);
    // The cases fall through on purpose: a picture replaces its own copy and those derived from
    // it. Space 3 (an import) resets original, modified and final; space 2 (an edit) resets
    // modified and final and keeps the original for originalBack; space 1 resets the final one
    // alone.
    switch (space) {
    case 3:
        m_originalImage = image;
        [[fallthrough]];
    case 2:
        m_modifiedImage = image;
        [[fallthrough]];
    case 1:
        m_finalImage = image;
        break;
    default:
        break;
    }
    setImage(image);
}

void HTMLImageWindowController::setImage(const QImage& image)
{
    // The preview is fitted into the label less 8 pixels each way, 272 by 212. An 800 by 600
    // picture is scaled by 0.34, the smaller of 272/800 and 212/600, and shows as 272 by 204.
    m_image->setPixmap(image.isNull()
                           ? QPixmap()
                           : QPixmap::fromImage(image.scaled(m_image->size() - QSize(8, 8), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation)));
    // A null picture only empties the preview; the size, the ratio and the copies in memory keep
    // their values.
    if (image.isNull())
        return;
    // The numbers come from the full picture, not from the scaled preview. The ratio is width over
    // height, and 0 stands for "unknown", which width() checks before dividing.
    setSizeFields(image.width(), image.height());
    m_lastRatio = image.height() > 0 ? double(image.width()) / double(image.height()) : 0;
}

void HTMLImageWindowController::setSizeFields(int width, int height)
{
    m_width = width;
    m_height = height;
    // The old flag is put back instead of being cleared, so a call made while the flag is already
    // set does not switch it off early. Without the flag, setting the first box would run width()
    // and resize the picture in the middle of the update.
    const bool syncing = std::exchange(m_syncing, true);
    m_widthField->setValue(width);
    m_heightField->setValue(height);
    m_syncing = syncing;
}

void HTMLImageWindowController::refreshButts()
{
    // Rotating, flipping, cropping and going back to the original need a picture, so their buttons
    // follow m_finalImage.
    const bool shown = !m_finalImage.isNull();
    for (QWidget* button : std::as_const(m_editButtons))
        button->setEnabled(shown);
}

void HTMLImageWindowController::imported(const QImage& image, const QString& sourceName, const QString& uri)
{
    // One import at a time: its row is written on the campaign's queue, the image shows
    // once it is there.
    if (m_importing)
        return;
    m_importing = true;
    const ImageSpaceStore::Import entry = ImageSpaceStore::newImport(sourceName);
    // The answer may come after the sheet is gone; the guarded pointer then reads as null and the
    // callback returns without touching anything.
    QPointer<HTMLImageWindowController> self(this);
    m_model->recordImport(entry.id, uri, [self, entry, image](bool recorded) {
        if (!self)
            return;
        // Cleared before the result is looked at, so that a failed import does not block the next
        // one.
        self->m_importing = false;
        // On failure nothing has been stored yet, and the earlier picture and its name stay in
        // place.
        if (!recorded) {
            QV_LOG_ERROR("HTMLImageWindowController : the image could not be recorded");
            self->showError(QStringLiteral("quickhtmlpage_image_import_error"));
            return;
        }
        // The name has to change before saveImg, or the new picture would be stored under the name
        // of the earlier one.
        self->m_lastPath = entry.name;
        self->saveImg(image, 3);
        self->showError({});
        self->setFullLayout(true);
    });
}

void HTMLImageWindowController::importViaFile()
{
    // A chooser that was set to an empty function counts as a cancelled choice.
    const QString path = m_fileChooser ? m_fileChooser() : QString();
    if (path.isEmpty()) {
        QV_LOG_DEBUG("HTMLImageWindowController ANNULAGE");
        return;
    }
    importFromFile(path);
}

void HTMLImageWindowController::importFromFile(const QString& path)
{
    const QImage image(path);
    // QImage is null when the file cannot be read or decoded. Such a file never reaches imported,
    // so no row is written for it.
    if (image.isNull()) {
        setImage(QImage());
        QV_LOG_DEBUG("ModuleImageEditionView IMAGE COPY FAILED");
        showError(QStringLiteral("quickhtmlpage_image_file_error"));
    } else {
        imported(image, QFileInfo(path).fileName(), path);
    }
    refreshButts();
}

void HTMLImageWindowController::openUrlPanel()
{
    m_urlPanel->show();
    m_urlField->setFocus();
}

void HTMLImageWindowController::closeUrlPanel()
{
    m_urlPanel->hide();
}

void HTMLImageWindowController::confirmAndCloseUrlPanel()
{
    const QString address = m_urlField->text().trimmed();
    const QUrl url(address);
    // The panel stays open but locked until the answer comes, which keeps a second fetch from
    // being started from it.
    for (QWidget* control : std::as_const(m_urlControls))
        control->setEnabled(false);
    m_progress->show();
    QPointer<HTMLImageWindowController> self(this);
    m_fetch->fetch(url, [self, address, url](const QImage& image, const QString& error) {
        if (!self)
            return;
        for (QWidget* control : std::as_const(self->m_urlControls))
            control->setEnabled(true);
        self->m_progress->hide();
        if (image.isNull()) {
            QV_LOG_DEBUG("ModuleImageEditionView IMAGE COPY FAILED : %1", error);
            self->setImage(QImage());
            // Dropping the final picture along with the preview makes refreshButts below disable
            // the edit buttons.
            self->m_finalImage = QImage();
            self->showError(QStringLiteral("quickhtmlpage_image_url_error"));
        } else {
            // The last part of the path serves as the source name, for example "cat.png" for a
            // path ending in /img/cat.png, while the trimmed text is recorded as the picture's
            // origin.
            self->imported(image, url.fileName(), address);
        }
        self->refreshButts();
        self->closeUrlPanel();
    });
}

void HTMLImageWindowController::importViaPhototheque()
{
    // The record leaves with the current fields, so a sheet opened on it later shows them again
    // and, through sync, takes in a picture placed in photothequeFeeding.
    updateData();
    emit askPhotothequeWithData(m_data);
    close();
}

void HTMLImageWindowController::rotateLeft()
{
    // Each edit starts from the modified picture and is saved to space 2, so edits add up while
    // the original stays untouched. A left turn is passed as a positive angle and a right turn as
    // a negative one.
    saveImg(ImageEdition::rotatedImageFromImage(m_modifiedImage, 90), 2);
}

void HTMLImageWindowController::rotateRight()
{
    saveImg(ImageEdition::rotatedImageFromImage(m_modifiedImage, -90), 2);
}

void HTMLImageWindowController::flipHorizontal()
{
    saveImg(ImageEdition::horizontalFlippedImage(m_modifiedImage), 2);
}

void HTMLImageWindowController::flipVertical()
{
    saveImg(ImageEdition::verticalFlippedImage(m_modifiedImage), 2);
}

void HTMLImageWindowController::originalBack()
{
    // Saving the original to space 2 drops the turns, flips, crops and resizes made so far, and
    // setImage brings the size fields back to the original's pixels.
    saveImg(m_originalImage, 2);
}

void HTMLImageWindowController::openCropPanel()
{
    if (m_modifiedImage.isNull())
        return;
    m_cropper->setCurrentImage(m_modifiedImage);
    // The page is switched before the cropper is measured, because a stacked widget lays out only
    // its current page.
    m_pages->setCurrentIndex(1);
    m_sheetTitle->setText(text("quickhtmlpage_image_crp_title"));
    // The smaller scale makes the whole picture fit with 6 pixels to spare each way. With a
    // cropper of 560 by 380 and a picture of 1108 by 500, the scales are 0.5 and 0.748, so 0.5 is
    // used. The 6.0 also keeps the division out of integers.
    const double ratio = std::min((m_cropper->width() - 6.0) / m_modifiedImage.width(),
                                  (m_cropper->height() - 6.0) / m_modifiedImage.height());
    m_cropper->resizeWithRatio(ratio);
    refreshButts();
}

void HTMLImageWindowController::confirmAndCloseCropPanel()
{
    const QImage cropped = m_cropper->croppedImage();
    // Without a cropped picture the panel simply closes and the modified picture stays as it was.
    if (!cropped.isNull())
        saveImg(cropped, 2);
    closeCropPanel();
}

// Serves both ways out of the panel, so the page and the title that openCropPanel changed are put
// back in one place.
void HTMLImageWindowController::closeCropPanel()
{
    m_pages->setCurrentIndex(0);
    m_sheetTitle->setText(text("quickhtmlpage_image_title"));
}

// --- Size and margins ---------------------------------------------------------------------

void HTMLImageWindowController::width(int value)
{
    m_width = value;
    // With a ratio of 1.6, a width of 400 gives a height of 250. An unknown ratio of 0 is skipped,
    // and the height then stays as it was.
    if (m_proportion->isChecked() && m_lastRatio > 0)
        m_height = int(value / m_lastRatio);
    setImgSize();
}

void HTMLImageWindowController::height(int value)
{
    m_height = value;
    // The result is cut to a whole number: a height of 201 at a ratio of 1.5 gives 301, not 301.5.
    if (m_proportion->isChecked())
        m_width = int(value * m_lastRatio);
    setImgSize();
}

void HTMLImageWindowController::setImgSize()
{
    // Local copies are needed because saveImg, through setImage, overwrites the size and the ratio
    // with those of the resized picture. For 301 by 201 that ratio would be about 1.4975 instead
    // of 1.5.
    const int width = m_width;
    const int height = m_height;
    const double ratio = m_lastRatio;
    // While either number is 0 the picture is left alone, and only the fields take the new values.
    if (!m_modifiedImage.isNull() && width > 0 && height > 0)
        saveImg(ImageEdition::resizedImageFromImage(m_modifiedImage, QSize(width, height)), 2);
    // Also shows the number that followed from the proportion, as the user typed only one of the
    // two.
    setSizeFields(width, height);
    // The ratio does not drift with the rounding of each resize.
    if (m_proportion->isChecked())
        m_lastRatio = ratio;
}

void HTMLImageWindowController::setMarginValue(Margin margin, int value)
{
    // Reached both from callers and from the stepper's own signal. In the second case the values
    // already agree, so the call ends here.
    if (m_margins[margin]->value() != value)
        m_margins[margin]->setValue(value);
}
