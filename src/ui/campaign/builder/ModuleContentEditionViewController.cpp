/*
 * Hosts a text editor in a web page and keeps the open element's text in step with the builder's
 * document. Opening an element reads its HTML from the document into the editor; typing arms
 * m_writeTimer, whose end reads the editor and writes changed text back. The bridge calls answer
 * later, so m_opening, m_reading, m_readAgain, m_writing and the rewrites' state keep the steps in
 * order, while callers wait in m_afterUpdate. Commands from the page open the link, share and
 * image sub-editors or reach the delegate.
 */
#include "ModuleContentEditionViewController.h"

#include "CKEditorWebViewContainer.h"
#include "ContentImageEditor.h"
#include "ContentLinkEditor.h"
#include "ContentShareButtonEditor.h"
#include "EditionPage.h"
#include "EditorTextRewrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/SupportFiles.h"
#include "ui/web/BridgePage.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

// The editor page: the document folder's files only, and a click on a link of the
// text goes nowhere (not even to the browser). Unlike the builder's pages it loads
// scripts and styles from another folder than its document's (the editor in the
// support folder), which the web engine allows only with local file access.
class EditorPage : public BridgePage
{
public:
    explicit EditorPage(QObject* parent)
        : BridgePage(parent)
    {
        // Set on this page's own settings, so the other web pages of the program keep theirs.
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        refuseFollowedLinks();
    }
};

// The command names accepted from the page. A name added here also needs its own branch in
// callFromJavascriptWithCommand, where whatever is left at the end is handled as imgadd.
const QStringList kCommands{
    QStringLiteral("btn"),         QStringLiteral("btnedit"),  QStringLiteral("imgadd"),
    QStringLiteral("imgedit"),     QStringLiteral("link"),     QStringLiteral("linkunsubscribe"),
    QStringLiteral("linkwebcopy"), QStringLiteral("linkedit"), QStringLiteral("log")};
// The commands whose data is an element identifier of the text.
const QStringList kIdCommands{QStringLiteral("btn"), QStringLiteral("btnedit"), QStringLiteral("imgadd"),
                              QStringLiteral("imgedit"), QStringLiteral("linkedit")};

bool isElementId(const QString& text)
{
    // Takes 1 to 64 letters, digits, underscores or hyphens: img-12 passes, while an empty text or
    // one with a space inside doesn't.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(text).hasMatch();
}

// Keeps a missing value apart from an empty one: a null string becomes JSON null, an empty string
// stays a string.
QJsonValue textOrNull(const QString& text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QString imagesFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources/images"));
}

} // namespace

// Builds the editor view, the sub-editors and the write timer, but loads no page: that waits for
// loadCKwithModeling.
ModuleContentEditionViewController::ModuleContentEditionViewController(QWidget* parent)
    : QWidget(parent)
    , m_supportFolder(FileSystem::supportDirectory())
{
    setObjectName(QStringLiteral("ModuleContentEditionViewController"));
    m_stack = new QStackedLayout(this);
    m_container = new CKEditorWebViewContainer(this);
    m_editorView = new QWebEngineView(m_container);
    m_editorView->setObjectName(QStringLiteral("editorWebview"));
    auto* page = new EditorPage(m_editorView);
    m_editorView->setPage(page);
    m_editorBridge =
        new WebBridge(page,
                      {QStringLiteral("bridge.js"), QStringLiteral("purify.js"), QStringLiteral("sanitise.js"),
                       QStringLiteral("edition/blocks.js"), QStringLiteral("edition/edition.js")},
                      m_editorView);
    m_container->setEditorWebView(m_editorView, m_editorBridge);
    // Takes the container's place in the stack when loadCKwithModeling finds no editor in the
    // support folder.
    m_error = new QLabel(Strings::text(QStringLiteral("VmTemplatesBlocksmithContent_EditorMissing")), this);
    m_error->setObjectName(QStringLiteral("editorMissing"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_stack->addWidget(m_container);
    m_stack->addWidget(m_error);

    m_rewrites = new EditorTextRewrites(m_editorBridge, this);
    // A read asked for while a sub-editor changes the text is made once its change is sent.
    connect(m_rewrites, &EditorTextRewrites::settled, this, [this] { readAgainIfAsked(); });
    // The three sub-editors are children of the panel but not part of the stack, so resizeEvent
    // has to size them.
    m_linkEditor = new ContentLinkEditor(m_editorBridge, m_rewrites, this);
    m_shareEditor = new ContentShareButtonEditor(m_rewrites, this);
    m_imageEditor = new ContentImageEditor(m_editorBridge, m_rewrites, this);
    // While a link or a share button is edited the editor gives the sub-editor's panel its
    // lower part; while an image is added, the image panel its upper part.
    connect(m_linkEditor, &ContentLinkEditor::visibilityChanged, this, [this] { refreshEditorMargins(); });
    connect(m_linkEditor, &ContentLinkEditor::rowsNotWritten, this, [this] {
        if (m_document)
            emit m_document->rowsNotWritten();
    });
    connect(m_shareEditor, &ContentShareButtonEditor::visibilityChanged, this, [this] { refreshEditorMargins(); });
    connect(m_imageEditor, &ContentImageEditor::panelHeightChanged, this, [this](int height) {
        m_imagePanelHeight = height;
        refreshEditorMargins();
    });
    m_writeTimer = new QTimer(this);
    // One shot for each pause in typing; noteEdit starts it again at each edit.
    m_writeTimer->setSingleShot(true);
    connect(m_writeTimer, &QTimer::timeout, this, [this] { updateContent(); });
    connect(m_editorBridge, &WebBridge::pageChanged, this, &ModuleContentEditionViewController::pageChanged);
    // A page that loads again has lost its editor: until its next editorReady notice nothing is
    // read or written, and an element asked for is kept in m_pendingNode.
    connect(page, &QWebEnginePage::loadStarted, this, [this] { m_editorReady = false; });
    m_loop = true;
}

ModuleContentEditionViewController::~ModuleContentEditionViewController()
{
    // Whoever waits for the text to be written (a recording of the message) is told, so
    // that a panel closed mid-read never leaves them waiting; the host is gone already.
    m_delegate = nullptr;
    // Taken out before the calls, so that a callback can't change the list being walked.
    const QList<std::function<void()>> waiting = std::exchange(m_afterUpdate, {});
    for (const auto& done : waiting)
        done();
}

void ModuleContentEditionViewController::setGlobalWebView(BuilderWebView* document)
{
    m_document = document;
}

void ModuleContentEditionViewController::setSettings(std::shared_ptr<WizardSettings> settings)
{
    m_settings = std::move(settings);
    // Shares the same settings object with the link editor, so both work from the same values.
    m_linkEditor->setSettings(m_settings);
}

void ModuleContentEditionViewController::setLinkContext(const std::shared_ptr<CampaignManager>& campaign, bool isSendA,
                                                        const std::shared_ptr<StoreManager>& store,
                                                        Navigator* navigator)
{
    m_linkEditor->setContext({campaign, isSendA, store, navigator});
}

void ModuleContentEditionViewController::setImageContext(const ImageSpaceStore& store, Navigator* navigator)
{
    // Passes on the document known at this moment, so setGlobalWebView has to come first.
    m_imageEditor->setContext(store, m_document, navigator);
    m_shareEditor->setStore(store);
}

void ModuleContentEditionViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect whole(QPoint(), event->size());
    // The sub-editors lie over the whole panel; the margins set in refreshEditorMargins are what
    // leaves room for them beside the editor.
    m_linkEditor->setGeometry(whole);
    m_shareEditor->setGeometry(whole);
    m_imageEditor->setGeometry(whole);
}

void ModuleContentEditionViewController::refreshEditorMargins()
{
    // The link editor is tested first, so its height counts if both are shown; with neither shown
    // the bottom margin is 0.
    const int bottom = m_linkEditor->isLinkEditorShown()         ? ContentLinkEditor::kPanelHeight
                       : m_shareEditor->isSocialBtnEditorShown() ? ContentShareButtonEditor::kPanelHeight
                                                                 : 0;
    m_container->setContentsMargins(0, m_imageEditor->isImgEditorShown() ? m_imagePanelHeight : 0, 0, bottom);
}

// Loads the editor page for one mode. It returns before the editor is usable: that is known only
// when pageChanged receives editorReady.
void ModuleContentEditionViewController::loadCKwithModeling(bool modeling)
{
    m_isModeling = modeling;
    m_editorReady = false;
    // Set before the editor's files are looked for, so that setWithNode can tell a page not asked
    // for yet, where the element waits, from one that can't load, where the element is ignored.
    m_pageAsked = true;
    EditionPage::Inputs inputs;
    inputs.supportFolder = m_supportFolder;
    inputs.imagesFolder = imagesFolder();
    inputs.modeling = modeling;
    inputs.fields = EditionPage::fieldsFor(modeling, m_recipientFields);
    // The page, the container and the sub-editors' captions all draw on this one list, so that
    // they offer the same recipient fields.
    m_container->setFields(inputs.fields);
    const QStringList captions = EditionPage::captions(inputs.fields);
    m_linkEditor->setRecipientCaptions(captions);
    m_shareEditor->setRecipientCaptions(captions);

    // Unpacked at launch off the start path: the first minute's first editor may wait for it.
    SupportFiles::waitUntilPrepared();
    // Looked up after the wait above, since an earlier check could miss files still being
    // unpacked. The path is joined without a separator, so m_supportFolder must end with one.
    m_editorAvailable = QFileInfo::exists(m_supportFolder + QStringLiteral("ckeditor/ckeditor.js"));
    m_stack->setCurrentWidget(m_editorAvailable ? static_cast<QWidget*>(m_container) : m_error);
    if (!m_editorAvailable) {
        QV_LOG_ERROR("[CKEDITOR] the editor is missing from %1", m_supportFolder);
        return;
    }
    // The document's folder is the page's base, so relative paths in the element's text resolve as
    // they do in the document.
    const QUrl folder = m_document ? m_document->getFolder() : QUrl::fromLocalFile(m_supportFolder);
    auto* page = static_cast<BridgePage*>(m_editorView->page());
    // Both folders are set before setHtml starts the load, which needs files from each of them.
    page->setAllowedFolder(folder.toLocalFile());
    page->setApplicationFolder(m_supportFolder);
    m_editorView->page()->setHtml(EditionPage::fill(EditionPage::pageTemplate(), inputs), folder);
}

void ModuleContentEditionViewController::setWithNode(const QString& nodeId)
{
    // Before its page is asked for (its fields still being read), the element waits.
    if (m_pageAsked && !m_editorAvailable)
        return;
    // What was typed in the element open until now (its notice may be on its way) is read
    // before the editor is given the new element's text, and written where it was typed.
    if (m_nodeId)
        updateContent();
    // Changed only after the update above, because readEditor takes the identifier when it starts:
    // with A open and B asked for, a read started there still writes to A.
    m_nodeId = nodeId;
    m_imageEditor->setNodeId(nodeId);
    // A sub-editor left open would go on pointing at a link or an image of the former text.
    if (m_linkEditor->isLinkEditorShown())
        m_linkEditor->setLinkEditorHidden(true);
    if (m_imageEditor->isImgEditorShown())
        m_imageEditor->setImgEditorHidden(true);
    // Only the last request is kept: A and then B asked for before the editor is ready opens B
    // alone.
    if (!m_editorReady) {
        m_pendingNode = nodeId;
        return;
    }
    openNode(nodeId);
}

// Gives a null string when there are no settings or no value, which textOrNull then passes to the
// page as JSON null.
QString ModuleContentEditionViewController::setting(const char* name) const
{
    const QVariant value = m_settings ? m_settings->getParameterWithName(QString::fromLatin1(name)) : QVariant();
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

void ModuleContentEditionViewController::openNode(const QString& nodeId)
{
    if (!m_document)
        return;
    // Holds reads back until the new text is given; otherwise the former element's text could be
    // read under the new identifier.
    m_opening = true;
    QPointer<ModuleContentEditionViewController> self(this);
    m_document->bridge().call(
        QStringLiteral("builderContentForEdition"), {nodeId}, [self, nodeId](const QJsonValue& value, const QString&) {
            // Another element asked for since: its answer ends the opening.
            if (!self || self->m_nodeId != nodeId)
                return;
            // Without an element to show, the editor keeps its text, but the opening still has to
            // end or waiting updates would never run.
            if (!value.isObject())
                return self->nodeOpened();
            const QJsonObject element = value.toObject();
            // The element's own string comes first, then the fallback, then null. An element in
            // the contenu without a color gets the TextModules setting; one outside it gets
            // TextTerms.
            const auto given = [&](const char* key, const QString& fallback) {
                const QJsonValue found = element.value(QLatin1String(key));
                return found.isString() ? found : textOrNull(fallback);
            };
            const bool inContenu = element.value(QStringLiteral("inContenu")).toBool();
            // Outside the contenu the element's own background isn't consulted: GeneralBackground
            // is used directly.
            const QJsonValue background = inContenu ? given("background", self->setting("ModulesBackground"))
                                                    : textOrNull(self->setting("GeneralBackground"));
            const QJsonValue text = given("color", self->setting(inContenu ? "TextModules" : "TextTerms"));
            const QJsonValue lineHeight = given("lineHeight", QStringLiteral("16px"));
            WebBridge& editor = *self->m_editorBridge;
            editor.call(QStringLiteral("setTheData"), {element.value(QStringLiteral("html")).toString(),
                                                       QStringLiteral("true"), QStringLiteral("true")});
            editor.call(QStringLiteral("setEditorConfiguration"),
                        {background, text, textOrNull(self->setting("Links")), lineHeight});
            self->nodeOpened();
        });
}

void ModuleContentEditionViewController::nodeOpened()
{
    // The editor's next read comes after its new text.
    m_opening = false;
    readAgainIfAsked();
}

void ModuleContentEditionViewController::readAgainIfAsked()
{
    // Requests made while the panel was busy are folded into one read. If something is still under
    // way the flag stays set, finishUpdate holds the waiters, and the step that ends last comes
    // back here.
    if (m_readAgain && !m_reading && !m_opening && !m_rewrites->underWay()) {
        m_readAgain = false;
        if (canWrite())
            return readEditor();
    }
    finishUpdate();
}

bool ModuleContentEditionViewController::hasPendingEdit() const
{
    // Tells only of typing not read yet; a read or a write already on its way isn't counted.
    return m_writeTimer->isActive();
}

void ModuleContentEditionViewController::noteEdit()
{
    // Each key pushes the write back until typing pauses, up to the longest wait.
    if (!m_pendingSince.isValid())
        m_pendingSince.start();
    // The wait is the typing delay, cut short as the longest wait runs out. With a delay of 500
    // and a limit of 2000, an edit 1800 ms after the first would wait 200 ms, and one after 2100
    // ms would wait 0.
    const qint64 left = kWriteMaxDelayMs - m_pendingSince.elapsed();
    m_writeTimer->start(int(std::clamp<qint64>(left, 0, kWriteDelayMs)));
}

void ModuleContentEditionViewController::startLoop()
{
    m_loop = true;
    // Edits announced while the loop was off were not noted, so the text is read at once to catch
    // up.
    updateContent();
}

void ModuleContentEditionViewController::stopLoop()
{
    // Only later edits are ignored: a timer already started still runs out and writes.
    m_loop = false;
}

void ModuleContentEditionViewController::closePanel()
{
    // An open sub-editor closes first; the edition ends once none is open.
    if (m_shareEditor->isSocialBtnEditorShown())
        m_shareEditor->socialCancel();
    else if (m_linkEditor->isLinkEditorShown())
        m_linkEditor->linkCancel();
    else if (m_imageEditor->isImgEditorShown())
        m_imageEditor->imgChooseCancel();
    else if (m_delegate)
        m_delegate->cancelEdition();
    m_loop = false;
}

void ModuleContentEditionViewController::viewWillDisplay()
{
    // The image editor stays open.
    if (m_shareEditor->isSocialBtnEditorShown())
        m_shareEditor->socialCancel();
    if (m_linkEditor->isLinkEditorShown())
        m_linkEditor->linkCancel();
}

bool ModuleContentEditionViewController::canWrite() const
{
    // isHidden tells whether the panel itself is hidden, not one of its ancestors, so a panel
    // inside a hidden parent may still write. Without a parent, a host, an element, a document or
    // a ready editor nothing is written.
    return parentWidget() && !isHidden() && m_delegate && m_nodeId && m_document && m_editorReady;
}

// Asks for the editor's text to be written and calls done once nothing is left under way. It is
// also called when there was nothing to write or the write failed, so it is no proof of success.
void ModuleContentEditionViewController::updateContent(std::function<void()> done)
{
    // The read about to be made or asked for covers the edits so far; the next edit starts a new
    // longest wait.
    m_writeTimer->stop();
    m_pendingSince.invalidate();
    if (done)
        m_afterUpdate.append(std::move(done));
    // One read at a time, and none while the text is being replaced: the request is only noted,
    // and readAgainIfAsked serves it later.
    if (m_reading || m_opening || m_rewrites->underWay()) {
        m_readAgain = true;
        return;
    }
    // Nothing can be written, but whoever waits is still released, unless an earlier write is
    // unanswered.
    if (!canWrite())
        return finishUpdate();
    readEditor();
}

void ModuleContentEditionViewController::readEditor()
{
    m_reading = true;
    // The element the editor holds now: the answer may come after another was asked for.
    const QString nodeId = *m_nodeId;
    QPointer<ModuleContentEditionViewController> self(this);
    m_editorBridge->call(QStringLiteral("getTheData"), {},
                         [self, nodeId](const QJsonValue& value, const QString& error) {
                             if (!self)
                                 return;
                             // Cleared before the write is sent, so a new read may start
                             // meanwhile; m_writing keeps count of the writes not answered yet.
                             self->m_reading = false;
                             // No text (the page gone or reloading): nothing to write.
                             if (error.isEmpty() && value.isString() && self->canWrite()) {
                                 const QString data = value.toString();
                                 // The same text read twice from one element is written once, but
                                 // the same text read from another element is written there too.
                                 if (self->m_oldData != data || self->m_oldDataNode != nodeId) {
                                     // Counted before the call, so that finishUpdate holds the
                                     // waiters until the document has answered.
                                     ++self->m_writing;
                                     self->m_document->bridge().call(
                                         QStringLiteral("builderSetContentHtml"), {nodeId, data},
                                         [self, nodeId, data](const QJsonValue& written, const QString&) {
                                             if (!self)
                                                 return;
                                             --self->m_writing;
                                             // The host and the contentWritten listeners hear of
                                             // the text only after the document has confirmed that
                                             // it took it.
                                             if (written.toBool()) {
                                                 if (self->m_delegate)
                                                     self->m_delegate->saveNode(nodeId, data, true);
                                                 emit self->contentWritten(nodeId);
                                             } else {
                                                 QV_LOG_ERROR("[CKEDITOR] no element %1 in the document", nodeId);
                                             }
                                             self->finishUpdate();
                                         });
                                 }
                                 // Remembered as soon as the write is sent, so that a read made
                                 // before its answer doesn't send the same text twice.
                                 self->m_oldData = data;
                                 self->m_oldDataNode = nodeId;
                             }
                             // While another element opens, its opening makes the read asked for
                             // meanwhile; while a sub-editor changes the text, the change's end.
                             self->readAgainIfAsked();
                         });
}

void ModuleContentEditionViewController::finishUpdate()
{
    // Each step that ends calls this, so returning early loses nobody: the last one to end finds
    // the way clear.
    if (m_reading || m_opening || m_writing > 0 || m_readAgain)
        return;
    // Emptied before the calls, because a callback may ask for another update and so add to
    // m_afterUpdate.
    const QList<std::function<void()>> waiting = std::exchange(m_afterUpdate, {});
    for (const auto& done : waiting)
        done();
}

// Tells the page's notices apart by their key. A missing key reads as false or as an empty array,
// so a notice of another shape does nothing.
void ModuleContentEditionViewController::pageChanged(const QJsonValue& detail)
{
    const QJsonObject object = detail.toObject();
    if (object.value(QStringLiteral("editorReady")).toBool()) {
        // Set before the host is told, so that an element it asks for in its callback opens
        // directly instead of being queued.
        m_editorReady = true;
        if (m_delegate)
            m_delegate->editorWebViewDidFinishLoad(this);
        emit editorReady();
        // Taken out as it is read, so that a later load of the page doesn't open it a second time.
        if (const std::optional<QString> pending = std::exchange(m_pendingNode, std::nullopt))
            openNode(*pending);
        return;
    }
    if (object.value(QStringLiteral("edited")).toBool()) {
        // With the loop off the notice is dropped; startLoop makes up for it with a read of its
        // own.
        if (m_loop)
            noteEdit();
        return;
    }
    const QJsonArray dispatch = object.value(QStringLiteral("dispatch")).toArray();
    if (dispatch.size() == 2)
        callFromJavascriptWithCommand(dispatch.at(0).toString(), dispatch.at(1).toString());
}

void ModuleContentEditionViewController::callFromJavascriptWithCommand(const QString& command, const QString& data)
{
    if (!kCommands.contains(command)) {
        // The name comes from the page and may be of any length, so the log keeps its first 64
        // characters.
        QV_LOG_WARN("[CKEDITOR] unknown page command ignored: %1", command.left(64));
        return;
    }
    if (command == u"log") {
        QV_LOG_VERBOSE("%1[%2]%3", QStringLiteral("[CKEDITOR] "), command, data);
        return;
    }
    // The data of link, linkunsubscribe and linkwebcopy isn't an identifier and passes on
    // unchecked here.
    if (kIdCommands.contains(command) && !isElementId(data)) {
        QV_LOG_WARN("[CKEDITOR] page command %1 ignored: not an element identifier", command);
        return;
    }
    QPointer<ModuleContentEditionViewController> self(this);
    if (command == u"btn" || command == u"btnedit") {
        // btn comes with a button just inserted, btnedit with one already in the text. The share
        // editor takes the opposite flag, hence the negation below.
        const bool inserted = command == u"btn";
        // Only the page knows the button's type, so the choice between the share editor and the
        // host waits for its answer.
        m_editorBridge->call(QStringLiteral("buttonTypeOf"), {data},
                             [self, data, inserted](const QJsonValue& type, const QString&) {
                                 if (!self)
                                     return;
                                 if (type.toString() == u"facebook" || type.toString() == u"twitter")
                                     return self->m_shareEditor->initializeSocial(data, !inserted);
                                 // The text reaches the document before the host looks the button up.
                                 self->stopLoop();
                                 self->updateContent([self, data, inserted] {
                                     if (self && self->m_delegate)
                                         self->m_delegate->askForButtonEditionFromContent(data, inserted);
                                 });
                             });
        return;
    }
    if (command == u"imgedit") {
        // The host edits the image in the document, so the text is written there first, and the
        // loop stops so that later edit notices start no new write.
        stopLoop();
        updateContent([self, data] {
            if (self)
                self->goToImageEditionWithId(data);
        });
        return;
    }
    // Tested before the prefix below, which would otherwise take linkedit for one of the commands
    // that carry link data.
    if (command == u"linkedit")
        return m_linkEditor->setWithLinkId(data, command);
    // Covers link, linkunsubscribe and linkwebcopy; the command goes along so that the link editor
    // can tell them apart.
    if (command.startsWith(u"link"))
        return m_linkEditor->setWithLinkData(data, command);
    // imgadd: the sub-editor of images in the text.
    m_imageEditor->goToImageAddWithId(data);
}

void ModuleContentEditionViewController::goToImageEditionWithId(const QString& imageId)
{
    if (m_delegate)
        m_delegate->WYSIWYGaskedForImageEditionWithId(imageId);
}

// The parent owns the panel, and canWrite needs one. The document is set here, ahead of any
// setImageContext, which passes it on. The caller still has to give the link and image contexts
// and to load the page with loadCKwithModeling.
ModuleContentEditionViewController* makeModuleContentPanel(BuilderWebView* document,
                                                           std::shared_ptr<WizardSettings> settings,
                                                           ModContentEditViewDelegate* host, QWidget* parent)
{
    auto* panel = new ModuleContentEditionViewController(parent);
    panel->setGlobalWebView(document);
    panel->setSettings(std::move(settings));
    panel->setDelegate(host);
    return panel;
}
