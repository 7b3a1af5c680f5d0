/*
 * Runs a rich-text editor in a web view and moves a message between the stored HTML, the page and
 * the editing sheets. Loading ends when the page logs "ready"; stored content goes in once the
 * page is both ready and shown, and leaving reads it back through the bridge and records it. A
 * sheet follows one path: read the document, find the element, show the sheet, compute changed
 * HTML from its answer and set it back. Nearly every step is asynchronous, so callbacks hold a
 * QPointer to the controller and test it. A revision counter, raised by callEditor, tells whether
 * text read earlier still matches the page.
 */
#include "QuickHTMLViewController.h"

#include "HTMLEraseSheetWindowController.h"
#include "HTMLImageWindowController.h"
#include "HTMLLinkWindowController.h"
#include "HTMLPropertiesSheet.h"
#include "QuickHtmlEditorModel.h"
#include "QuickHtmlPage.h"
#include "campaigns/CampaignContentEntities.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/SupportFiles.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/web/BridgePage.h"
#include "ui/web/WebBridge.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// The editing page: the send's editor folder for the message's images, the editor's
// scripts and styles from the support folder (which the web engine allows only with
// local file access), and no navigation by a click on a link of the message.
class QuickHtmlEditingPage : public BridgePage
{
public:
    explicit QuickHtmlEditingPage(QObject* parent)
        : BridgePage(parent)
    {
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        refuseFollowedLinks();
    }
};

// "Email" leads the list, followed by the second half of each pair; the first half is dropped. A
// single pair ("f1", "City") gives "Email", "City".
QStringList captionsOf(const QList<std::pair<QString, QString>>& fields)
{
    QStringList captions{QStringLiteral("Email")};
    for (const auto& field : fields)
        captions.append(field.second);
    return captions;
}

} // namespace

QuickHTMLViewController::QuickHTMLViewController(const std::shared_ptr<StoreManager>& store,
                                                 const std::shared_ptr<CampaignManager>& campaign,
                                                 Screen* campaignsViewController, bool isSendA)
    : HTMLPartViewController(store, campaign, campaignsViewController, isSendA)
    , m_model(std::make_shared<QuickHtmlEditorModel>(campaign, isSendA))
{
}

// The sheet is created on the window and not on this controller, so it has to be closed here.
// m_sheet is a QPointer and is null if the sheet has already been deleted.
QuickHTMLViewController::~QuickHTMLViewController()
{
    if (m_sheet)
        m_sheet->close();
}

QString QuickHTMLViewController::title() const
{
    return Strings::text(QStringLiteral("UcCampHtml_QuickHtmlTitle"));
}

QDialog* QuickHTMLViewController::currentSheet() const
{
    return m_sheet.data();
}

bool QuickHTMLViewController::isReadOnly() const
{
    return !m_model->canWrite();
}

QWidget* QuickHTMLViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("QuickHTMLViewController"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* titleView = new QWidget(view);
    titleView->setObjectName(QStringLiteral("quickHtmlTitleView"));
    auto* titleLayout = new QHBoxLayout(titleView);
    titleLayout->setContentsMargins(12, 8, 12, 8);
    auto* titleLabel = new QLabel(sectionTitle(), titleView);
    titleLabel->setObjectName(QStringLiteral("titleViewLabel"));
    titleLayout->addWidget(titleLabel, 1);
    // Makes one title-bar button; they appear in the order of the calls. Whether a button is
    // enabled is decided here, when the view is built, from the read-only state at that moment.
    const auto button = [&](const char* key, const char* name, auto action) {
        auto* made = new QPushButton(titleView);
        made->setObjectName(QString::fromLatin1(name));
        made->setText(Strings::text(QString::fromLatin1(key)));
        made->setMinimumHeight(28);
        made->setEnabled(!isReadOnly());
        connect(made, &QAbstractButton::clicked, this, action);
        titleLayout->addWidget(made);
        return made;
    };
    button("quickhtmlpage_insert_image", "quickHtmlInsertImage",
           [this] { callEditor(QStringLiteral("insertImage"), {}); });
    button("quickhtmlpage_insert_link", "quickHtmlInsertLink", [this] {
        callEditor(QStringLiteral("insertLink"), {Strings::text(QStringLiteral("quickhtmlpage_link_default"))});
    });
    // Goes to the bridge directly and not through callEditor, so the document revision stays as it
    // is. The sheet itself opens from launchProperties, when the page logs "utils_cmd".
    button("quickhtmlpage_properties", "quickHtmlProperties",
           [this] { m_bridge->call(QStringLiteral("pageProperties"), {}); });
    button("quickhtmlpage_properties_empty", "emptyButt", [this] { emptyAction(); });
    layout->addWidget(titleView);

    auto* body = new QWidget(view);
    m_stack = new QStackedLayout(body);
    m_waiting = new QLabel(body);
    m_waiting->setObjectName(QStringLiteral("quickHtmlWaiting"));
    m_waiting->setAlignment(Qt::AlignCenter);
    m_webView = new QWebEngineView(body);
    m_webView->setObjectName(QStringLiteral("quickHtmlWebView"));
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    auto* page = new QuickHtmlEditingPage(m_webView);
    m_webView->setPage(page);
    m_bridge = new WebBridge(page,
                             {QStringLiteral("bridge.js"), QStringLiteral("purify.js"), QStringLiteral("sanitise.js"),
                              QStringLiteral("quickhtml/quickhtml.js")},
                             m_webView);
    // Connected before loadEditingPage runs, so that the page's "ready" message finds its
    // listener.
    connect(m_bridge, &WebBridge::pageLogged, this, &QuickHTMLViewController::logJavaScriptString);
    m_stack->addWidget(m_waiting);
    m_stack->addWidget(m_webView);
    layout->addWidget(body, 1);
    loadEditingPage();
    return view;
}

void QuickHTMLViewController::loadEditingPage()
{
    // Until the new page reports ready, its other commands are ignored, nothing is recorded and no
    // content is put in.
    m_instanceReady = false;
    m_stack->setCurrentWidget(m_waiting);
    const QString support = FileSystem::supportDirectory();
    // Unpacked at launch off the start path: the first minute's first editor may wait for it.
    SupportFiles::waitUntilPrepared();
    if (!QFileInfo::exists(support + QStringLiteral("ckeditor/ckeditor.js"))) {
        QV_LOG_ERROR("[CKEDITOR] the editor is missing from %1", support);
        m_waiting->setText(Strings::text(QStringLiteral("VmTemplatesBlocksmithContent_EditorMissing")));
        return;
    }
    const QString folder = m_model->editorFolder();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    // The page offers the campaign's fields: it is built once they are read on the
    // campaign's queue, the waiting text showing meanwhile.
    const quint64 load = ++m_pageLoads;
    QPointer<QuickHTMLViewController> self(this);
    m_model->recipientFields([self, load, support, folder](QList<std::pair<QString, QString>> fields) {
        // Each load takes the next number. If a second load starts while the fields of load 1 are
        // being read, m_pageLoads is 2 when they arrive, and they are dropped so that they cannot
        // replace the newer page.
        if (!self || load != self->m_pageLoads)
            return;
        QuickHtmlPage::Inputs inputs;
        inputs.supportFolder = support;
        inputs.fields = std::move(fields);
        inputs.readOnly = self->isReadOnly();
        // The cast holds because loadView installs a QuickHtmlEditingPage, which is a BridgePage.
        // Both folders are set before setHtml starts the load that needs them.
        auto* page = static_cast<BridgePage*>(self->m_webView->page());
        page->setAllowedFolder(folder);
        page->setApplicationFolder(support);
        // The base address must end with a slash, or relative addresses resolve one level too
        // high: "a.png" against "/x/send" is "/x/a.png", against "/x/send/" it is "/x/send/a.png".
        // The support path is joined to file names without a separator elsewhere here, so it
        // carries its own.
        page->setHtml(QuickHtmlPage::fill(QuickHtmlPage::pageTemplate(), inputs),
                      QUrl::fromLocalFile(folder.isEmpty() ? support : folder + u'/'));
    });
}

// --- Page requests ------------------------------------------------------------------------

void QuickHTMLViewController::logJavaScriptString(const QString& text)
{
    // "linkedit ab12" splits into the command and one id. A missing id, or an extra word as in
    // "linkedit a b", fails the two-word test below and the text is ignored.
    const QStringList words = text.split(u' ');
    const QString command = words.value(0);
    if (command == u"ready") {
        m_instanceReady = true;
        m_stack->setCurrentWidget(m_webView);
        emit editorReady();
        // Set when viewDidAppear came before the page was ready; the content it could not show
        // then goes in now.
        if (m_contentWanted)
            setTheContent();
        return;
    }
    if (!m_instanceReady || isReadOnly())
        return;
    if (command == u"utils_cmd") {
        launchProperties();
    } else if (words.size() == 2 && !words[1].isEmpty()) {
        if (command == u"linkedit") {
            goToLinkEditionWithId(words[1]);
        } else if (command == u"imgadd" || command == u"imgedit") {
            // Remembered until the image sheet answers: treatImage passes it on to finishImage.
            m_imgIsAdding = command == u"imgadd";
            goToImageEditionWithId(words[1]);
        }
    }
}

// --- Showing and recording ----------------------------------------------------------------

void QuickHTMLViewController::viewDidAppear()
{
    // The view may be built only now, and its page is then not ready yet. Whichever comes second,
    // this call or the page's "ready", puts the content in.
    if (!isViewLoaded())
        view();
    m_contentWanted = true;
    if (m_instanceReady)
        setTheContent();
}

void QuickHTMLViewController::setTheContent()
{
    // A record still on its way is written first: the file then holds the last edits.
    if (m_recordsRunning > 0)
        return;
    // Cleared first, so one appearance puts the content in once. When the early return above is
    // taken the wish stays set, and the end of the record calls this method again.
    m_contentWanted = false;
    setTheData(m_model->storedHtml());
    emit contentShown();
}

void QuickHTMLViewController::viewWillDisappear()
{
    // Withdrawn before recording; otherwise the end of the record would put the stored content
    // back into a page that is being left.
    m_contentWanted = false;
    recordThen({});
}

void QuickHTMLViewController::disappearThen(Callback done)
{
    m_contentWanted = false;
    recordThen(std::move(done));
}

void QuickHTMLViewController::recordThen(std::function<void()> done)
{
    // Before the page is ready it holds nothing of the message; read-only, nothing is written.
    if (!m_instanceReady || isReadOnly()) {
        // Having nothing to record still counts as done: whoever waits for the callback must be
        // able to go on.
        if (done)
            done();
        return;
    }
    // A counter and not a flag, because records can overlap. With two running, the first to end
    // brings it from 2 to 1 and setTheContent still returns early; the second brings it to 0 and
    // the content is shown.
    ++m_recordsRunning;
    QPointer<QuickHTMLViewController> self(this);
    m_bridge->call(QStringLiteral("getTheData"), {}, [self, done](const QJsonValue& value, const QString& error) {
        if (!self) {
            if (done)
                done();
            return;
        }
        // Written on the campaign's queue; the record is over (and the content shown
        // again) once it is.
        const auto finished = [self, done](bool recorded) {
            // The count goes down before setTheContent is tried, since that method refuses while a
            // record is running. The caller's callback runs even when the controller is gone.
            if (self) {
                --self->m_recordsRunning;
                emit self->recorded(recorded);
                if (self->m_contentWanted)
                    self->setTheContent();
            }
            if (done)
                done();
        };
        // Without a usable answer from the page nothing is written, so the stored HTML keeps its
        // last state and recorded(false) is emitted.
        if (!error.isEmpty() || !value.isString())
            return finished(false);
        self->m_model->record(value.toString(), finished);
    });
}

void QuickHTMLViewController::withDocument(std::function<void(const QString& html)> work)
{
    // The revision is taken before the page is asked. If it is 4 now and the editor is given
    // something before the answer arrives, it becomes 5, and showSheet will not keep this text for
    // its sheet.
    QPointer<QuickHTMLViewController> self(this);
    const quint64 revision = m_documentRevision;
    m_bridge->call(QStringLiteral("getTheData"), {},
                   [self, revision, work = std::move(work)](const QJsonValue& value, const QString& error) {
                       if (!self || !error.isEmpty() || !value.isString())
                           return;
                       const QString html = value.toString();
                       // Known while the work runs, so that a sheet it opens keeps it.
                       self->m_reading = {nullptr, html, revision, true};
                       work(html);
                       // The text is offered to showSheet only while the work runs. The work may
                       // also have destroyed the controller, hence the second test.
                       if (self)
                           self->m_reading = {};
                   });
}

void QuickHTMLViewController::withSheetDocument(std::function<void(const QString& html)> work)
{
    // The kept text serves only the sheet it was read for, and only while nothing has been given
    // to the editor since. The sheet pointer is tested on its own because two null pointers would
    // compare equal.
    if (m_sheetDocument.valid && m_sheetDocument.sheet && m_sheetDocument.sheet == m_sheet &&
        m_sheetDocument.revision == m_documentRevision) {
        // Copied out before the record is cleared: it is used once, and a later call reads the
        // page again.
        const QString html = m_sheetDocument.html;
        m_sheetDocument = {};
        work(html);
        return;
    }
    m_sheetDocument = {};
    withDocument(std::move(work));
}

void QuickHTMLViewController::setTheData(const QString& html)
{
    callEditor(QStringLiteral("setTheData"), {html});
}

void QuickHTMLViewController::callEditor(const QString& function, const QJsonArray& arguments)
{
    // Everything that may alter the text passes through here, so text read before this point no
    // longer counts as current. Reads with getTheData call the bridge directly and leave the
    // number alone.
    ++m_documentRevision;
    m_bridge->call(function, arguments);
}

void QuickHTMLViewController::showSheet(QDialog* sheet)
{
    // A sheet opened inside withDocument's work keeps the text just read. One opened after that
    // work has returned, or without any read, as for erasing, starts with none, and
    // withSheetDocument then reads the page again.
    m_sheetDocument = {};
    if (m_reading.valid && m_reading.revision == m_documentRevision)
        m_sheetDocument = {sheet, m_reading.html, m_reading.revision, true};
    m_sheet = sheet;
    // The comparison matters when a second sheet is shown before the first has finished: the late
    // signal of the first must not clear the pointer to the second.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (m_sheet == sheet)
            m_sheet = nullptr;
    });
    if (auto* shown = qobject_cast<QuickHtmlSheet*>(sheet))
        shown->present();
    emit sheetShown(sheet);
}

// --- Links --------------------------------------------------------------------------------

void QuickHTMLViewController::goToLinkEditionWithId(const QString& id)
{
    // The id comes from the page's log text, so its form is checked before the document is read
    // and searched for it.
    if (!QuickHtmlDocument::isElementId(id))
        return;
    QPointer<QuickHTMLViewController> self(this);
    withDocument([self, id](const QString& html) {
        const std::optional<QuickHtmlDocument::LinkElement> link = QuickHtmlDocument::findLink(html, id);
        if (!link)
            return;
        // The row is read, or made, on the campaign's queue; the sheet opens once it is
        // there, on the document read now.
        self->m_model->linkRowFor(*link, [self, xpath = link->xpath](std::shared_ptr<CampaignLinkEntity> row,
                                                                     QList<std::pair<QString, QString>> fields) {
            if (!self)
                return;
            if (!row)
                return self->tellRowsNotWritten();
            // The sheet carries the XPath found now and hands it back with its answer, which is
            // how linkEditorDidFinish finds the same element again.
            auto* sheet = new HTMLLinkWindowController(self->view()->window(), captionsOf(fields));
            sheet->setXpath(xpath);
            sheet->setLink(row);
            connect(sheet, &HTMLLinkWindowController::linkEditorDidConfirmWithLink, self,
                    [self](std::shared_ptr<CampaignLinkEntity> row, const QString& xpath) {
                        self->linkEditorDidFinish(row, xpath, false);
                    });
            // Cancelling takes the same way with no link, because finishLink is called in that
            // case too and may still change the document.
            connect(sheet, &HTMLLinkWindowController::linkEditorDidCancelWithXpath, self,
                    [self](const QString& xpath) { self->linkEditorDidFinish(nullptr, xpath, true); });
            self->showSheet(sheet);
        });
    });
}

void QuickHTMLViewController::tellRowsNotWritten()
{
    ChoicePopinController::displayWithTitle(Strings::text(QStringLiteral("VmTemplatesBlocksmith_RowsNotWritten_Title")),
                                            Strings::text(QStringLiteral("VmTemplatesBlocksmith_RowsNotWritten_Text")),
                                            Strings::text(QStringLiteral("UcGeneral_OK")), QString(), QVariant(), false,
                                            view(), [](ChoicePopinController* popin) { popin->close(); }, {}, {});
}

void QuickHTMLViewController::linkEditorDidFinish(const std::shared_ptr<CampaignLinkEntity>& link, const QString& xpath,
                                                  bool canceled)
{
    QPointer<QuickHTMLViewController> self(this);
    withSheetDocument([self, link, xpath, canceled](const QString& html) {
        // Stays empty on cancel, so finishLink can tell "no new address" from an address that is
        // an empty string.
        std::optional<QString> url;
        if (!canceled && link) {
            url = link->URL();
            // The row is saved independently of the document change below: a failed save is
            // reported to the user, and the new address still goes into the page.
            self->m_model->saveLink(*link, [self](bool saved) {
                if (!saved && self)
                    self->tellRowsNotWritten();
            });
        }
        if (const std::optional<QString> changed = QuickHtmlDocument::finishLink(html, xpath, url)) {
            self->setTheData(*changed);
            emit self->documentEdited();
        }
    });
}

// --- Images -------------------------------------------------------------------------------

void QuickHTMLViewController::goToImageEditionWithId(const QString& id)
{
    if (!QuickHtmlDocument::isElementId(id))
        return;
    QPointer<QuickHTMLViewController> self(this);
    withDocument([self, id](const QString& html) {
        std::optional<QuickHtmlDocument::ImageElement> image = QuickHtmlDocument::findImage(html, id);
        if (!image)
            return;
        // The row is read, or made, on the campaign's queue; the sheet opens once it is
        // there, one at a time.
        if (self->m_imageRowAsked)
            return;
        // Raised only once the image has been found, since the early returns above would leave it
        // set and block later image sheets.
        self->m_imageRowAsked = true;
        // One shared object follows the image from here through the sheet, the photo library and
        // any reopened sheet, up to treatImage.
        auto data = std::make_shared<ImageEditorData>(image->data);
        self->m_model->objectRowFor(*image, [self, data](std::shared_ptr<CampaignObjectEntity> row) {
            if (!self)
                return;
            // Lowered before the row is tested, so a failed read does not prevent another try.
            self->m_imageRowAsked = false;
            if (!row)
                return self->tellRowsNotWritten();
            data->objectObject = std::move(row);
            self->openImageSheet(data);
        });
    });
}

// Serves the first opening and each return from the photo library; the same data object comes back
// in, now possibly holding a chosen picture.
void QuickHTMLViewController::openImageSheet(const std::shared_ptr<ImageEditorData>& data)
{
    auto* sheet = new HTMLImageWindowController(view()->window(), m_model, data);
    QPointer<QuickHTMLViewController> self(this);
    connect(sheet, &HTMLImageWindowController::imageEditorDidFinishWithData, this,
            [self](std::shared_ptr<ImageEditorData> data) { self->treatImage(data, false); });
    connect(sheet, &HTMLImageWindowController::imageEditorDidCancelWithData, this,
            [self](std::shared_ptr<ImageEditorData> data) { self->treatImage(data, true); });
    connect(sheet, &HTMLImageWindowController::askPhotothequeWithData, this,
            [self](std::shared_ptr<ImageEditorData> data) { self->askPhotothequeWithData(data); });
    showSheet(sheet);
}

void QuickHTMLViewController::treatImage(const std::shared_ptr<ImageEditorData>& data, bool cancelled)
{
    QPointer<QuickHTMLViewController> self(this);
    // Copied now because the document may have to be read first, and another "imgadd" or "imgedit"
    // could change the member before the answer comes.
    const bool adding = m_imgIsAdding;
    withSheetDocument([self, data, cancelled, adding](const QString& html) {
        QString xpath;
        // Called on cancel as well, with both flags, so it can treat a cancelled insertion
        // differently from a cancelled edit. It also fills in the XPath that the row needs below.
        const std::optional<QString> changed = QuickHtmlDocument::finishImage(html, *data, cancelled, adding, &xpath);
        if (!changed)
            return;
        self->setTheData(*changed);
        // The row is touched only after a confirmed change, so its address and XPath describe the
        // HTML just given to the editor. An absent source is stored as an empty address.
        if (!cancelled && data->objectObject) {
            data->objectObject->setURI(data->src.value_or(QString()));
            data->objectObject->setXPath(xpath);
            self->m_model->saveObject(*data->objectObject, [self](bool saved) {
                if (!saved && self)
                    self->tellRowsNotWritten();
            });
        }
        emit self->documentEdited();
    });
}

void QuickHTMLViewController::askPhotothequeWithData(const std::shared_ptr<ImageEditorData>& data)
{
    Navigator* navigator = pageNavigator();
    // If the library cannot be opened, the image sheet comes straight back with the same data.
    // Choosing and cancelling lead there too, so the edit in progress is not lost on any of the
    // three ways.
    if (!navigator || !navigator->canOpen(Navigator::Destination::PhotoLibrary)) {
        openImageSheet(data);
        return;
    }
    QPointer<QuickHTMLViewController> self(this);
    PhotoLibraryChoice choice;
    choice.imgData = data;
    choice.didChoose = [self, data](PhotoLibraryPopinController*, const QImage& image,
                                    const PhotoLibraryElement::Ptr&) {
        if (!self)
            return;
        // Put into the data before the sheet is created, so the new sheet receives the chosen
        // picture with everything else.
        data->photothequeFeeding = image;
        self->openImageSheet(data);
    };
    choice.cancelled = [self, data](PhotoLibraryPopinController*) {
        if (self)
            self->openImageSheet(data);
    };
    navigator->open(Navigator::Destination::PhotoLibrary, choice);
}

// --- Page properties and emptying ---------------------------------------------------------

void QuickHTMLViewController::launchProperties()
{
    QPointer<QuickHTMLViewController> self(this);
    withDocument([self](const QString& html) {
        const std::optional<QuickHtmlDocument::HTMLStandardProperties> properties =
            QuickHtmlDocument::readProperties(html);
        if (!properties)
            return;
        // Created inside the work, while the text just read is still on offer, so showSheet keeps
        // it and a confirmation can be applied without a second read. If the editor was given
        // something meanwhile, the page is read again.
        auto* sheet = new HTMLPropertiesSheet(self->view()->window(), *properties);
        connect(sheet, &HTMLPropertiesSheet::didConfirmWithObject, self,
                [self](const QuickHtmlDocument::HTMLStandardProperties& chosen) {
                    self->withSheetDocument([self, chosen](const QString& html) {
                        if (const std::optional<QString> changed = QuickHtmlDocument::writeProperties(html, chosen)) {
                            self->setTheData(*changed);
                            emit self->documentEdited();
                        }
                    });
                });
        self->showSheet(sheet);
    });
}

void QuickHTMLViewController::emptyAction()
{
    // The slot can also be called without its button, so the state is tested here too: before
    // "ready" there is no editor to receive the empty page.
    if (!m_instanceReady || isReadOnly())
        return;
    auto* sheet = new HTMLEraseSheetWindowController(view()->window());
    QPointer<QuickHTMLViewController> self(this);
    connect(sheet, &HTMLEraseSheetWindowController::didConfirmErasment, this, [self] {
        // The whole document is replaced, so nothing has to be read first, unlike for the other
        // sheets. Going through setTheData also raises the revision.
        self->setTheData(QuickHtmlDocument::emptyPage());
        emit self->documentEdited();
    });
    showSheet(sheet);
}
