/*
 * Shows a send's message as editable source beside a preview and hands the edited text back to the
 * model. When the page appears, the stored message is read asynchronously and goes into the editor
 * once both the read and the editor's own page are done, whichever comes last. From then on
 * m_source mirrors the editor: an edit restarts a timer, whose end has a worker build the preview.
 * The counters m_previewLoads and m_storedReads make late results of older requests drop out.
 * Leaving the page or using the storage or attachments button passes m_source to the model.
 */
#include "BasicEditorViewController.h"

#include "CodeEditorView.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/Dispatch.h"
#include "core/Strings.h"
#include "html/HTMLManagerEditor.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/storage/AttachmentPopinController.h"
#include "ui/campaign/storage/StoragePopinOpener.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/web/BridgePage.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>

BasicEditorViewController::BasicEditorViewController(const std::shared_ptr<StoreManager>& store,
                                                     const std::shared_ptr<CampaignManager>& campaign,
                                                     Screen* campaignsViewController, bool isSendA)
    : HTMLPartViewController(store, campaign, campaignsViewController, isSendA)
    , m_model(new BasicEditorModel(campaign, isSendA, this))
{
    connect(m_model, &BasicEditorModel::saved, this, &BasicEditorViewController::reloadLeftInfoPanel);
}

// A worker can still deliver a preview after the page was left, so there may be a file to remove
// here even though viewWillDisappear already removed one.
BasicEditorViewController::~BasicEditorViewController()
{
    removePreviewFile();
}

QString BasicEditorViewController::sectionTitle() const
{
    return Strings::text(QStringLiteral("UcCampHtmlEditor_Breadcrumb"));
}

// Builds the widgets and their connections only; the text, the fields and the enabled state come
// later, from viewDidAppear and editorReady.
QWidget* BasicEditorViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("BasicEditorViewController"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(root);
    toolbar->setObjectName(QStringLiteral("codeEditorToolbar"));
    toolbar->setStyleSheet(QStringLiteral("#codeEditorToolbar { background: rgb(242, 244, 245); }"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(10, 6, 10, 6);
    const auto makeButton = [toolbar](const char* name, const QString& key) {
        auto* button = new QPushButton(Strings::text(key), toolbar);
        button->setObjectName(QLatin1String(name));
        button->setCursor(Qt::PointingHandCursor);
        // Without a focus policy, a click on a button leaves the keyboard focus where it was, for
        // instance in the source being typed.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    m_fieldsButt = makeButton("codeEditorFields", QStringLiteral("UcCampHeader_Personalization"));
    m_orientButt = makeButton("codeEditorOrientation", QStringLiteral("UcCampBasicHtmlEditor_HorizontalDisplay"));
    m_storageButt = makeButton("codeEditorStorage", QStringLiteral("UcCampHtml_Storage"));
    m_attachmentButt = makeButton("codeEditorAttachments", QStringLiteral("UcCampAttachment_Attachments"));
    tools->addWidget(m_fieldsButt);
    tools->addStretch(1);
    tools->addWidget(m_orientButt);
    tools->addWidget(m_storageButt);
    tools->addWidget(m_attachmentButt);
    layout->addWidget(toolbar);

    m_split = new QSplitter(Qt::Horizontal, root);
    m_split->setObjectName(QStringLiteral("codeEditorSplit"));
    m_split->setChildrenCollapsible(false);
    m_editor = new CodeEditorView(m_split);
    m_editor->setObjectName(QStringLiteral("codeEditor"));
    m_preview = new QWebEngineView(m_split);
    m_preview->setObjectName(QStringLiteral("codeEditorPreview"));
    m_preview->setContextMenuPolicy(Qt::NoContextMenu);
    auto* page = new BridgePage(m_preview);
    // The message is shown inert: no script, no navigation, only its own folder's files.
    page->showMessages();
    page->setAllowedFolder(m_model->previewFolder());
    m_preview->setPage(page);
    for (QWidget* side : {static_cast<QWidget*>(m_editor.data()), static_cast<QWidget*>(m_preview.data())}) {
        side->setStyleSheet(QStringLiteral("border: 2px solid rgb(200, 200, 200);"));
        side->setMinimumSize(120, 120);
    }
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({500, 500});
    layout->addWidget(m_split, 1);

    // The mask is a child of root but in no layout, so viewDidAppear has to place it over the
    // split view by hand.
    m_mask = new QLabel(Strings::text(QStringLiteral("UcCampMsg_ReadOnlyMessage")), root);
    m_mask->setObjectName(QStringLiteral("codeEditorMask"));
    static_cast<QLabel*>(m_mask.data())->setAlignment(Qt::AlignCenter);
    m_mask->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 200); color: rgb(90, 90, 90);"));
    m_mask->setFocusPolicy(Qt::StrongFocus);
    m_mask->hide();

    m_previewTimer = new QTimer(this);
    // Single shot: contentChanged starts it again for each edit, and a start replaces the one
    // still pending.
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(kPreviewDelayMs);
    connect(m_previewTimer, &QTimer::timeout, this, &BasicEditorViewController::loadPreview);
    connect(m_preview, &QWebEngineView::loadFinished, this, &BasicEditorViewController::previewLoaded);
    connect(m_editor, &CodeMirrorView::didFinishLoading, this, &BasicEditorViewController::editorReady);
    connect(m_editor, &CodeMirrorView::didChangeContent, this, [this](const QString& text) {
        m_source = text;
        contentChanged();
    });
    // The divider stays between 30% and 70% of the split view.
    connect(m_split, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = m_split->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // With a total of 1000, a divider dragged to 150 goes back to 300 and one dragged to 900
        // goes to 700.
        const int first = std::clamp(sizes.value(0), total * 3 / 10, total * 7 / 10);
        if (total > 0 && first != sizes.value(0))
            m_split->setSizes({first, total - first});
    });
    connect(m_orientButt, &QPushButton::clicked, this, &BasicEditorViewController::switchOrientation);
    connect(m_storageButt, &QPushButton::clicked, this, &BasicEditorViewController::openStorage);
    connect(m_attachmentButt, &QPushButton::clicked, this, &BasicEditorViewController::openAttachments);
    connect(m_fieldsButt, &QPushButton::clicked, this, [this] {
        QMenu menu;
        for (int index = 0; index < m_fields.size(); ++index)
            menu.addAction(m_fields[index].caption().value_or(QString()), this, [this, index] { insertField(index); });
        MenuCloseRule::follow(&menu, m_fieldsButt);
        // exec waits here until the menu closes, which is why the menu can live on the stack.
        menu.exec(m_fieldsButt->mapToGlobal(QPoint(0, m_fieldsButt->height())));
    });
    return root;
}

// Starts a fresh read at each showing, then enables or masks the page at once, without waiting for
// that read.
void BasicEditorViewController::viewDidAppear()
{
    view();
    m_imagesChecked = false;
    // The message, its images and the fields are read on the campaign's queue; the
    // editor shows them once they come and it is ready.
    m_stored.reset();
    // Numbers this read. If the page appears twice quickly, the answer to read 1 finds
    // m_storedReads at 2 and is dropped, so it cannot replace the newer one.
    const quint64 read = ++m_storedReads;
    const QPointer<BasicEditorViewController> self(this);
    m_model->readStored([self, read](BasicEditorModel::Stored stored) {
        if (!self || read != self->m_storedReads)
            return;
        self->m_stored = std::move(stored);
        self->setFields();
        if (self->m_editor->isReady())
            self->setTheContent();
    });
    const bool editable = m_model->isEditable();
    for (QPushButton* button :
         {m_fieldsButt.data(), m_orientButt.data(), m_storageButt.data(), m_attachmentButt.data()})
        button->setEnabled(editable);
    // Disabling the splitter disables the editor and the preview inside it too.
    m_split->setEnabled(editable);
    // Both are children of root, so the splitter's geometry can be used for the mask unchanged.
    m_mask->setGeometry(m_split->geometry());
    m_mask->setVisible(!editable);
    if (!editable) {
        m_mask->raise();
        m_mask->setFocus();
    }
}

// These settings wait for the page because CodeMirrorView drops calls made before it is ready.
void BasicEditorViewController::editorReady()
{
    m_editor->setMimeType(QStringLiteral("text/html"));
    m_editor->setTabSize(4);
    m_editor->setIndentUnit(4);
    m_editor->setLineWrapping(true);
    m_editor->setTabInsertsSpaces(true);
    setTheContent();
}

// Called from editorReady and from the read's callback; it does nothing until the read has come,
// so the order of the two does not matter.
void BasicEditorViewController::setTheContent()
{
    if (!m_stored)
        return;
    m_source = m_stored->source;
    m_selectAllNeeded = BasicEditorModel::isEmptyPage(m_source);
    m_editor->setContent(m_source);
    // The empty page is selected whole, so that the next typing or paste replaces it.
    if (m_selectAllNeeded)
        m_editor->selectAll();
    setIsValid(!m_source.isEmpty());
    loadPreview();
    validateMenu();
    // From here on save() may record. It is set before the signal, so a listener that leaves the
    // page at once still gets its text recorded.
    m_loaded = true;
    emit contentLoaded();
    checkImages();
}

void BasicEditorViewController::contentChanged()
{
    // Each edit pushes the preview back until typing pauses, up to the longest wait.
    if (!m_previewWait.isValid())
        m_previewWait.start();
    // The wait runs from the first edit not yet shown. At 200 ms, 1300 ms are left and the timer
    // gets the full 300; at 1400 ms it gets the remaining 100; past 1500 ms the negative rest
    // becomes 0 and the preview loads at the next turn of the event loop.
    const qint64 left = kPreviewMaxDelayMs - m_previewWait.elapsed();
    m_previewTimer->start(int(std::clamp<qint64>(left, 0, kPreviewDelayMs)));
    validateMenu();
}

// Runs when the timer ends and also directly, after new content was set; in both cases the pending
// timer and the wait are cleared, so the next edit starts a new wait.
void BasicEditorViewController::loadPreview()
{
    m_previewTimer->stop();
    m_previewWait.invalidate();
    // Leftovers are cleared only before the first load, while this page has not yet written a
    // preview file of its own.
    if (++m_previewLoads == 1)
        m_model->removeLeftPreviewFiles();
    // The preview's text is made and written on a worker, so that a key typed meanwhile
    // is not kept waiting; only the latest one is shown. It is shown from a file of the
    // message's folder: given as text, a long message would travel as an address of
    // megabytes, which the engine copies and converts on this thread many times over
    // for each load. A campaign no longer a draft, whose folder is never written, gets
    // the text.
    const int load = m_previewLoads;
    const QPointer<BasicEditorViewController> self(this);
    // The capture list is evaluated on this thread, so the worker gets its own values and does not
    // touch the model or m_source. The number in the file's name keeps two overlapping loads from
    // writing to the same file.
    runInBackground([self, load, source = m_source, images = m_model->images(), base = m_model->previewBaseUrl(),
                     file = m_model->previewFile(load)] {
        const QByteArray html = BasicEditorModel::previewHtml(source, images).toUtf8();
        const bool written = !file.isEmpty() && BasicEditorModel::writePreviewFile(file, html);
        runOnMainThreadAsync([self, load, html, base, file = written ? file : QString()] {
            // If load 4 finishes after load 5 was asked for, 4 no longer equals m_previewLoads and
            // its file is deleted unseen. The same happens when the page is gone.
            if (self && self->m_preview && load == self->m_previewLoads)
                self->showPreview(file, html, base);
            else if (!file.isEmpty())
                QFile::remove(file);
        });
    });
}

void BasicEditorViewController::showPreview(const QString& file, const QByteArray& html, const QUrl& base)
{
    // No file was written, so the text itself is given to the page, with the base address its
    // relative sources need.
    if (file.isEmpty()) {
        m_preview->page()->setContent(html, QStringLiteral("text/html;charset=UTF-8"), base);
        return;
    }
    m_preview->page()->load(QUrl::fromLocalFile(file));
    // Removes the file of the previous load. The new path is stored only afterwards; the other way
    // round, the file just loaded would be deleted.
    removePreviewFile();
    m_previewFile = file;
}

void BasicEditorViewController::removePreviewFile()
{
    if (!m_previewFile.isEmpty())
        QFile::remove(m_previewFile);
    // Cleared so that a second call, from the destructor for instance, has nothing left to remove.
    m_previewFile.clear();
}

void BasicEditorViewController::validateMenu()
{
    // The model is asked first, so the send's flag follows the text even without a delegate; the
    // menu is refreshed only when the flag changed.
    if (m_model->updateValidity(m_source) && delegate())
        delegate()->refreshMenu();
}

void BasicEditorViewController::checkImages()
{
    if (m_imagesChecked || !m_model->isEditable())
        return;
    // Set before the count is looked at, so a showing with no missing file counts as checked too.
    // viewDidAppear resets it.
    m_imagesChecked = true;
    if (!m_stored || m_stored->missingImages == 0)
        return;
    showStoragePopin();
}

// Puts the edited image into the text in two steps: m_source names the new file at once, and the
// editor and preview follow when the image rows are back.
void BasicEditorViewController::imageEdited(const QString& id, const QString& uri, const QString& previousUri)
{
    // The address is decoded before it is cut at its last slash: id 42 with "pics/my%20logo.png"
    // gives "obj-42-my logo.png".
    const QString name = QStringLiteral("obj-%1-%2").arg(id, QUrl::fromPercentEncoding(uri.toUtf8()).section(u'/', -1));
    m_source =
        HTMLManager::removeImageRandInHtml(HTMLManager::renameImageSourceInHtml(m_source, name, id, previousUri));
    // Shown again by the source it now comes from, as the other images are, once the
    // image rows are read again on the campaign's queue.
    const QPointer<BasicEditorViewController> self(this);
    m_model->readImages([self] {
        if (!self)
            return;
        // withOriginalSources works from the rows last read, so it has to run after readImages, or
        // it would not know the edited image.
        self->m_source = self->m_model->withOriginalSources(self->m_source);
        self->m_editor->setContent(self->m_source);
        self->loadPreview();
    });
}

void BasicEditorViewController::save()
{
    // Before the stored message was first shown, m_source may still be empty, and recording it
    // would overwrite the message with nothing.
    if (!m_loaded)
        return;
    // On the campaign's queue: a message that replaces this one waits for it.
    m_model->record(m_source);
}

void BasicEditorViewController::viewWillDisappear()
{
    save();
    // The file is not needed again: showing the page once more sets the content and loads a
    // preview under a new number.
    removePreviewFile();
}

void BasicEditorViewController::forceViewWillDisappear()
{
    save();
    removePreviewFile();
}

void BasicEditorViewController::reloadLeftInfoPanel()
{
    if (auto* screen = qobject_cast<CampaignsViewController*>(campaignsViewController()))
        screen->reloadLeftInfoPanel();
}

// Rebuilds the list shared by the toolbar menu and the editor's right-click menu. The email field
// comes first and uses its translated caption as its ID as well; the fields read with the message
// follow in their order.
void BasicEditorViewController::setFields()
{
    m_fields.clear();
    FieldMergeTag email;
    const QString emailCaption = Strings::text(QStringLiteral("UcCampImportMapping_Email"));
    email.setCaption(emailCaption);
    email.setID(emailCaption);
    email.setLength(int(emailCaption.size()));
    m_fields.append(email);
    for (const auto& [id, caption] : m_stored ? m_stored->fields : RecipientFieldChoices::Fields()) {
        FieldMergeTag field;
        field.setCaption(caption);
        field.setID(id);
        field.setLength(int(caption.size()));
        m_fields.append(field);
    }
    m_editor->setFields(m_fields);
}

void BasicEditorViewController::insertField(int index)
{
    // The index dates from when the menu was built, and setFields can replace the list while the
    // menu is open.
    if (index >= 0 && index < m_fields.size())
        m_editor->insertField(m_fields[index]);
}

void BasicEditorViewController::switchOrientation()
{
    const bool sideBySide = m_split->orientation() == Qt::Horizontal;
    m_split->setOrientation(sideBySide ? Qt::Vertical : Qt::Horizontal);
    // The size is taken along the new axis: side by side becomes stacked, so the height is shared
    // out. An odd total of 801 gives 400 and 401, losing no pixel.
    const int total = sideBySide ? m_split->height() : m_split->width();
    m_split->setSizes({total / 2, total - total / 2});
    updateOrientationButton();
}

// The text names the current layout, not the one a click leads to.
void BasicEditorViewController::updateOrientationButton()
{
    m_orientButt->setText(Strings::text(m_split->orientation() == Qt::Horizontal
                                            ? QStringLiteral("UcCampBasicHtmlEditor_HorizontalDisplay")
                                            : QStringLiteral("UcCampBasicHtmlEditor_VerticalDisplay")));
}

// The callbacks hold a guarded pointer, because the popin may call back after this page is gone.
// checkImages comes here directly, without a save, as the text was only just loaded.
void BasicEditorViewController::showStoragePopin()
{
    QPointer<BasicEditorViewController> self(this);
    if (auto popin = openStoragePopin(
            *this, isSendA(),
            [self](StoragePopinController*) {
                if (self)
                    self->reloadLeftInfoPanel();
            },
            [self](StoragePopinController*, const QString& id, const QString& uri, const QString& previous) {
                if (self)
                    self->imageEdited(id, uri, previous);
            }))
        m_popin = popin;
}

void BasicEditorViewController::openStorage()
{
    // The recording is queued before the popin opens, so typed changes are not left out of it.
    save();
    showStoragePopin();
}

void BasicEditorViewController::openAttachments()
{
    save();
    const auto campaign = this->campaign();
    if (!campaign)
        return;
    QPointer<BasicEditorViewController> self(this);
    const auto changed = [self](AttachmentPopinController*) {
        if (self)
            self->reloadLeftInfoPanel();
    };
    // One callback serves both of the popin's notifications; each just refreshes the left panel.
    showPopin(AttachmentPopinController::make(campaign, isSendA(), changed, changed));
}

void BasicEditorViewController::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    // m_popin is a weak pointer and does not keep the popin alive; openPopin() gives null once it
    // is gone.
    m_popin = popin;
    if (Navigator* navigator = pageNavigator())
        navigator->showPopin(popin);
    else
        PopinManager::instance().display(popin, view());
}
