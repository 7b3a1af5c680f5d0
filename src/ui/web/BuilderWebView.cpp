/*
 * Loads one builder document into a web page, finishes it there through the bridge and writes the
 * page's markup back to disk. An opening prepares the text off the GUI thread, hands it to the
 * page, waits for its ready call and then makes two bridge calls before the document counts as
 * loaded. Steps that answer later carry the value m_generation had when they began, and an answer
 * whose value is no longer the current one is dropped. Recording needs a loaded document and no
 * page change under way; it then runs through two bridge calls of its own before the write.
 */
#include "BuilderWebView.h"

#include "BridgePage.h"
#include "WebBridge.h"
#include "campaignmanager/BuilderDocumentFile.h"
#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/Structures.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/Dispatch.h"
#include "core/FilePath.h"
#include "core/LivePointer.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "html/HTMLManagerMobileCss.h"
#include "html/HTMLManagerSending.h"
#include "html/HtmlResources.h"
#include "html/InertDocument.h"
#include "html/LinkMergeTag.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>

#include <utility>

namespace {

// Errors made here share this domain and the code 1, so a caller can tell them apart by their
// description alone.
const QString kDomain = QStringLiteral("BuilderWebView");
// The width the mobile style sheet fits the message into.
constexpr qint64 kMobileWidth = 300;

// An absent resource gives an empty text, so the page then gets an empty style sheet and not an
// error.
QString desktopCss()
{
    return HtmlResources::text(QStringLiteral("CssBlocksmithDesktop"), QStringLiteral("html")).value_or(QString());
}

} // namespace

const QString BuilderWebView::overlayClass = QStringLiteral("tarvonel-overlay");

// The page is made before the bridge because the bridge takes it as an argument; this rests on the
// order in which the header declares the two members. Both have the view as parent, which deletes
// them with it.
BuilderWebView::BuilderWebView(QWidget* parent)
    : QWebEngineView(parent)
    , m_page(new BridgePage(this))
    , m_bridge(new WebBridge(m_page, this))
{
    m_page->refuseFollowedLinks();
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
    // A ready call counts only while showInPage is waiting for one. A call that comes after the
    // time limit, or a second one from the same page, finds the flag down and starts nothing.
    connect(m_bridge, &WebBridge::pageReady, this, [this] {
        if (m_waitingForReady)
            finishLoad(m_generation);
    });
}

BuilderWebView::~BuilderWebView()
{
    // Their changes never reached the page: the waiting recordings are told.
    for (const auto& [generation, done] : std::exchange(m_waitingRecordings, {})) {
        if (done)
            done(QString(),
                 Error::withDescription(kDomain, 1, QStringLiteral("The builder went before the recording")));
    }
}

// Changes are counted, not flagged, since several may overlap. Each call needs one endPageChange,
// on failure too, or the recordings asked for meanwhile go on waiting.
void BuilderWebView::beginPageChange()
{
    ++m_pageChanges;
}

void BuilderWebView::endPageChange()
{
    // An end without a begin leaves the count at 0. With two changes begun, the first end takes
    // the count from 2 to 1 and returns; the second takes it to 0 and lets the waiting recordings
    // go.
    if (m_pageChanges == 0 || --m_pageChanges > 0)
        return;
    // The list is emptied before any callback runs: one that begins another change and records
    // again appends to the member, not to the list being walked.
    for (const auto& [generation, done] : std::exchange(m_waitingRecordings, {})) {
        // A recording asked for one document must not be answered with the text of another. Asked
        // at generation 4 and released at generation 6, it gets an error.
        if (generation != m_generation) {
            if (done)
                done(QString(),
                     Error::withDescription(kDomain, 1, QStringLiteral("The document changed while it was recorded")));
            continue;
        }
        recordCleanHTML(done);
    }
}

// Sets which document the view works on without loading it: the opening methods read the path
// afterwards. Both pointers are needed; with one of them null the page is given no folder and, the
// work folder being cleared, documentPath is empty.
void BuilderWebView::setCampaign(std::shared_ptr<CampaignManager> campaign, std::shared_ptr<CampaignSendEntity> send)
{
    m_campaign = std::move(campaign);
    m_send = std::move(send);
    m_workFolder.clear();
    m_page->setAllowedFolder(m_campaign && m_send ? m_campaign->sendPath(*m_send) + QStringLiteral("/Wizard")
                                                  : QString());
}

// The campaign and send are let go of first, as getFolder and documentPath prefer them to the work
// folder whenever both are set.
void BuilderWebView::setModelingFolder(const QString& workFolder)
{
    m_campaign.reset();
    m_send.reset();
    m_workFolder = workFolder;
    m_page->setAllowedFolder(workFolder);
}

// The closing slash matters: a relative address replaces what follows the last slash of its base.
// Against "x/Wizard/" the address "a.png" gives "x/Wizard/a.png", against "x/Wizard" it would give
// "x/a.png".
QUrl BuilderWebView::getFolder() const
{
    if (m_campaign && m_send)
        return QUrl::fromLocalFile(m_campaign->sendPath(*m_send) + QStringLiteral("/Wizard/"));
    return QUrl::fromLocalFile(m_workFolder + u'/');
}

// Empty when neither a send nor a work folder is set; prepare takes an empty path as no stored
// document.
QString BuilderWebView::documentPath() const
{
    if (m_campaign && m_send)
        return m_campaign->htmlWizardFilePath(*m_send);
    return m_workFolder.isEmpty() ? QString() : FilePath::join(m_workFolder, QStringLiteral("Content.html"));
}

// What an opening found and made of it, off the GUI thread.
struct BuilderWebView::PreparedPage
{
    // The page text to load; none when nothing is shown.
    std::optional<QString> page;
    // What the page's making left out of the document, one line each.
    QStringList dropped;
    // Stored bytes were found but gave no readable text; page is then none, as it is with
    // startingMissing.
    bool unreadable = false;
    bool startingMissing = false;
};

// With no stored text nothing is loaded and no signal tells so: the view just stays not loaded.
void BuilderWebView::setInitialContent()
{
    open(Opening::Stored);
}

void BuilderWebView::refreshContent()
{
    open(Opening::StoredOrStarting);
    QV_LOG_DEBUG("refreshContent");
}

void BuilderWebView::loadStartingDocument()
{
    open(Opening::Starting);
}

// The path and the send's identifier are read here, on the GUI thread, so the background work uses
// no member of the view. The prepared page is shared with that work, which fills it before show is
// run, so the two threads do not use it at once.
void BuilderWebView::open(Opening opening)
{
    // Raised first, this makes the answers still due for the previous document stale, and with
    // m_loaded down a recording asked during the load is refused.
    const int generation = ++m_generation;
    m_loaded = false;
    m_waitingForReady = false;
    const LivePointer<BuilderWebView> self(this);
    auto prepared = std::make_shared<PreparedPage>();
    const auto show = [self, generation, prepared] {
        if (self && generation == self->m_generation)
            self->showPrepared(*prepared);
    };
    // Without a campaign and its repository there are no Link rows to read, so the text is
    // prepared with an empty scope and needs no place in the row queue.
    if (!m_campaign || !m_send || !m_campaign->repository()) {
        runInBackground([opening, path = documentPath(), prepared, show] {
            *prepared = prepare(opening, path, {});
            runOnMainThreadAsync(show);
        });
        return;
    }
    // The stored text's own marks ("¤", "&#164;") are read, with the send's Link rows,
    // on the campaign's queue, after the rows written before.
    BuilderRowWrites::write(
        m_campaign, m_send->ID().toString(),
        [opening, path = documentPath(), prepared, send = m_send->ID().toString()](CampaignManager& campaign) {
            // The scope stays empty when the send has no content row; the document is then
            // prepared as it is while modelling.
            BuilderDocumentFile::LinkScope scope;
            if (const auto content = campaign.repository()->contentWhereSendID(send, 1)) {
                scope.repository = campaign.repository().get();
                scope.contentID = content->ID().toString();
            }
            *prepared = prepare(opening, path, scope);
            // The outcome travels in the prepared page, not in this result, which the callback
            // ignores.
            return true;
        },
        [show](bool) { show(); });
}

// Static and without use of the view, so it can run on whichever thread calls it. It ends with a
// page, with one of the two failure flags, or with nothing set when only a stored document was
// wanted and there is none.
BuilderWebView::PreparedPage BuilderWebView::prepare(Opening opening, const QString& path,
                                                     const BuilderDocumentFile::LinkScope& scope)
{
    PreparedPage prepared;
    QString text;
    QFile file(path);
    const QByteArray bytes = opening != Opening::Starting && !path.isEmpty() && file.open(QIODevice::ReadOnly)
                                 ? file.readAll()
                                 : QByteArray();
    // A file of nothing but white space counts as no document: Stored then shows nothing and
    // StoredOrStarting takes the starting text.
    if (!bytes.trimmed().isEmpty()) {
        const std::optional<QString> readable = BuilderDocumentFile::readableDocument(bytes);
        // Not replaced: the screen tells the person, who then goes on with the starting one.
        if (!readable) {
            prepared.unreadable = true;
            return prepared;
        }
        text = *readable;
    } else if (opening == Opening::Stored) {
        return prepared;
    } else {
        const std::optional<QString> initial = StructController::initialDocument();
        if (!initial) {
            prepared.startingMissing = true;
            return prepared;
        }
        text = *initial;
    }
    const QString loaded = BuilderDocumentFile::loadPass(text, scope);
    // The doctype goes before the whole text, the place where HTML reads it. When the desktop
    // style sheet cannot be set, the document is shown with the styles it came with.
    const QString shown = HTMLManager::html401StrictDoctype() + HTMLManager::setCSSDesktop(loaded).value_or(loaded);
    // Stored documents come from templates, imports and shared files: none of their
    // scripts runs here, reaches the bridge or decides what is saved.
    InertDocument::Result inert = InertDocument::withoutScripts(shown);
    // The page's own rule that no script of the document runs, whatever the load pass
    // missed; the bridge's scripts are the application's and are not the page's. It is
    // an element of the editor: recording leaves it out.
    prepared.page = InertDocument::withScriptPolicy(inert.html, overlayClass);
    prepared.dropped = std::move(inert.dropped);
    return prepared;
}

// Runs on the GUI thread once the caller has checked the generation. At most one signal is sent,
// and a failure returns before any page is loaded; a result with nothing set passes through
// without effect.
void BuilderWebView::showPrepared(const PreparedPage& prepared)
{
    if (prepared.unreadable)
        return emit storedDocumentUnreadable(Strings::text(QStringLiteral("Blocksmith_UnreadableDocument")));
    if (prepared.startingMissing) {
        QV_LOG_DEBUG("TarvonelWebView refreshContent Error initializing webView");
        return emit loadFailed(QStringLiteral("The empty starting document is missing"));
    }
    if (!prepared.dropped.isEmpty())
        QV_LOG_WARN("BuilderWebView : left out of the document, as they could run in the editor or a reader's "
                    "mail program: %1",
                    prepared.dropped.join(QStringLiteral(", ")));
    if (prepared.page)
        showInPage(*prepared.page);
}

void BuilderWebView::setEmptyHTML()
{
    // The header's and footer's Link rows are written in the background, where the page
    // is made. Meanwhile the document shown is no longer the one to record, and a
    // document shown since wins.
    const int generation = ++m_generation;
    m_loaded = false;
    m_waitingForReady = false;
    const LivePointer<BuilderWebView> self(this);
    // The lambda is mutable so that its campaign and send can be moved out of it. Otherwise the
    // captures would be const, the move would copy them, and the last reference could be released
    // on the background thread.
    runInBackground([self, generation, campaign = m_campaign, send = m_send]() mutable {
        auto prepared = std::make_shared<PreparedPage>();
        if (const std::optional<QString> initial = StructController::initialDocument()) {
            const QString html = StructController::addHeaderFooter(*initial, campaign.get(), send.get(), QString());
            InertDocument::Result inert = InertDocument::withoutScripts(html);
            prepared->page = InertDocument::withScriptPolicy(inert.html, overlayClass);
            prepared->dropped = std::move(inert.dropped);
        } else {
            prepared->startingMissing = true;
        }
        // Moved on: the campaign and its send are let go of on the GUI thread.
        runOnMainThreadAsync([self, generation, prepared, campaign = std::move(campaign), send = std::move(send)] {
            if (!self || generation != self->m_generation)
                return;
            self->showPrepared(*prepared);
            if (prepared->page)
                emit self->enableSaveTemplate(false);
        });
    });
}

// Raises the generation a second time: an opening that took 5 loads its page as 6. Callers must
// therefore compare their own number before they come here, not after.
void BuilderWebView::showInPage(const QString& page)
{
    const int generation = ++m_generation;
    m_loaded = false;
    m_waitingForReady = true;
    const LivePointer<BuilderWebView> self(this);
    // Timers are not cancelled. One started for load 6 that fires during load 8 sees another
    // generation, and one that fires after the page has answered sees the flag down; both do
    // nothing.
    QTimer::singleShot(m_readyTimeout, this, [self, generation] {
        if (!self || generation != self->m_generation || !self->m_waitingForReady)
            return;
        self->m_waitingForReady = false;
        QV_LOG_ERROR("BuilderWebView : the page did not answer in %1 ms", qint64(self->m_readyTimeout.count()));
        emit self->loadFailed(QStringLiteral("The builder page did not answer"));
    });
    // Comes last, with the flag already up, so that a ready call cannot arrive before it is
    // expected.
    m_page->setHtml(page, getFolder());
}

// Without settings the page functions still get an object, an empty one.
QJsonObject BuilderWebView::settingsJson() const
{
    return m_settings ? m_settings->toJson() : QJsonObject();
}

// Two calls in a row: the first asks the page what it lacks, the second supplies it. An error in
// either ends in loadFailed with m_loaded still false.
void BuilderWebView::finishLoad(int generation)
{
    m_waitingForReady = false;
    const LivePointer<BuilderWebView> self(this);
    m_bridge->call(
        QStringLiteral("builderDocumentState"), {}, [self, generation](const QJsonValue& state, const QString& error) {
            if (!self || generation != self->m_generation)
                return;
            if (!error.isEmpty())
                return emit self->loadFailed(error);
            if (const int sanitised = state.toObject().value(QStringLiteral("sanitised")).toInt(); sanitised > 0)
                QV_LOG_WARN("BuilderWebView : the sanitiser left %1 parts out of the document", sanitised);
            QJsonArray identifiers;
            // The page counts the elements without identifier and the application makes that many:
            // 3 missing give an array of 3. A missing or non-numeric count reads as 0 and gives an
            // empty array.
            const int missing = state.toObject().value(QStringLiteral("missingIdentifiers")).toInt();
            for (int i = 0; i < missing; ++i)
                identifiers.append(UUIDShort::UUIDWithoutNumber());
            QJsonObject options{{QStringLiteral("placeholder"), StructController::dragMessage()}};
            QJsonArray arguments{self->settingsJson(), identifiers, options};
            self->m_bridge->call(QStringLiteral("builderFinishLoad"), arguments,
                                 [self, generation](const QJsonValue& end, const QString& error) {
                                     if (!self || generation != self->m_generation)
                                         return;
                                     if (!error.isEmpty())
                                         return emit self->loadFailed(error);
                                     const int modules = end.toObject().value(QStringLiteral("modules")).toInt();
                                     // Set before the signals below, so that a slot answering them
                                     // can already record.
                                     self->m_loaded = true;
                                     emit self->exteriorSpaceRead(
                                         end.toObject().value(QStringLiteral("exteriorSpace")).toInt());
                                     if (modules < 1)
                                         emit self->enableSaveTemplate(false);
                                     // The generation is compared again because the style sheet
                                     // calls of setCSSmobile, which may come in between, check
                                     // only that the view still lives.
                                     const auto announce = [self, generation, modules] {
                                         if (self && generation == self->m_generation)
                                             emit self->documentLoaded(modules);
                                     };
                                     // A mobile view survives the load: the new document gets its style sheet.
                                     if (self->m_mobile)
                                         self->setCSSmobile(true, announce);
                                     else
                                         announce();
                                 });
        });
}

namespace {

// A send's document and its content row are written on the campaign's builder row queue,
// after the rows of the changes made before it; `done` on the GUI thread.
void recordOnQueue(const std::shared_ptr<CampaignManager>& campaign, const std::shared_ptr<CampaignSendEntity>& send,
                   const QString& stored, BuilderWebView::Recorded done)
{
    // The queue works on a copy, so it does not share the entity the GUI thread holds. The copy is
    // given the send's own identifier to stand for the same row; a failed cast leaves it null,
    // which the work reports as an error.
    auto row = std::dynamic_pointer_cast<CampaignSendEntity>(send->copyWithZone());
    if (row)
        row->setID(send->ID());
    // Filled by the work on the queue and read by the callback after it, hence shared by both
    // lambdas.
    auto writeError = std::make_shared<Error>();
    BuilderRowWrites::write(
        campaign, send->ID().toString(),
        [row, stored, writeError](CampaignManager& owner) {
            if (!row) {
                *writeError = Error::withDescription(kDomain, 1, QStringLiteral("The send could not be copied"));
                return false;
            }
            const bool written = owner.recordHTMLWizardFile(stored, *row, writeError.get());
            if (!written)
                QV_LOG_ERROR("BuilderWebView : the document could not be recorded: %1", writeError->description());
            return written;
        },
        [stored, writeError, done](bool written) {
            if (done)
                done(written ? stored : QString(), *writeError);
        });
}

} // namespace

void BuilderWebView::recordCleanHTML(Recorded done)
{
    QV_LOG_DEBUG("recordCleanHTML");
    // Holds its own copy of the callback and nothing of the view, so it can still report when the
    // view has gone.
    const auto fail = [done](const QString& description) {
        if (done)
            done(QString(), Error::withDescription(kDomain, 1, description));
    };
    // Tested before the wait below: without a loaded document the request is refused at once, not
    // kept.
    if (!m_loaded)
        return fail(QStringLiteral("No builder document is loaded: nothing recorded"));
    // The request is kept with the generation it was asked for; endPageChange calls this method
    // again once the count is back to 0.
    if (m_pageChanges > 0) {
        m_waitingRecordings.append({m_generation, std::move(done)});
        return;
    }
    const LivePointer<BuilderWebView> self(this);
    const int generation = m_generation;
    m_bridge->call(QStringLiteral("builderLinkTags"), {},
                   [self, generation, done, fail](const QJsonValue& tags, const QString& error) {
                       if (!self || generation != self->m_generation)
                           return fail(QStringLiteral("The document changed while it was recorded"));
                       if (!error.isEmpty())
                           return fail(error);
                       // Links whose tag has no identifier get one, in their plain tag form.
                       QJsonObject linkTags;
                       const QJsonArray list = tags.toArray();
                       // New tags are keyed by their position in the page's list, so that the page
                       // can find the links again. With an identified tag at 0, one without
                       // identifier at 1 and a non-string at 2, only "1" is sent.
                       for (qsizetype i = 0; i < list.size(); ++i) {
                           const QString qvtag = list.at(i).toString();
                           if (!list.at(i).isString() || LinkMergeTag::hasIDInQvtag(qvtag))
                               continue;
                           linkTags.insert(QString::number(i), LinkMergeTag::withQVtagString(qvtag).tagString());
                       }
                       self->m_bridge->call(
                           QStringLiteral("builderRecordingMarkup"), {linkTags, desktopCss()},
                           [self, generation, done, fail](const QJsonValue& markup, const QString& error) {
                               if (!self || generation != self->m_generation)
                                   return fail(QStringLiteral("The document changed while it was recorded"));
                               if (!error.isEmpty() || !markup.isString())
                                   return fail(error.isEmpty() ? QStringLiteral("The page gave no markup") : error);
                               const std::optional<QString> stored = BuilderDocumentFile::storedForm(markup.toString());
                               if (!stored)
                                   return fail(QStringLiteral("The page gave no html element"));
                               // A send's document goes through the campaign's queue and its
                               // callback comes later; a template's is written right here, before
                               // this answer returns.
                               if (self->m_campaign && self->m_send)
                                   return recordOnQueue(self->m_campaign, self->m_send, *stored, done);
                               Error writeError;
                               const bool written =
                                   CampaignManager::recordHTMLWizardFile(*stored, self->documentPath(), &writeError);
                               if (!written)
                                   QV_LOG_ERROR("BuilderWebView : the document could not be recorded: %1",
                                                writeError.description());
                               if (done)
                                   done(written ? *stored : QString(), writeError);
                           });
                   });
}

void BuilderWebView::setCSSmobile(bool mobile, std::function<void()> done)
{
    // The widening is measured from the width the view had before any: switching again
    // never widens it further.
    if (!m_baseWidth)
        m_baseWidth = width();
    // A view first 300 wide goes to 315 and, asked again, stays there; measured from its present
    // width it would go on to 330. One of 320 or more is left alone, and going back to desktop
    // does not narrow the view.
    if (mobile && *m_baseWidth < kNarrowWidth && width() != *m_baseWidth + 15)
        resize(*m_baseWidth + 15, height());
    // Set before the page answers and kept across loads: finishLoad reads it to give the next
    // document its mobile style sheet.
    m_mobile = mobile;
    if (!mobile) {
        m_bridge->call(QStringLiteral("builderSetStyleSheet"), {desktopCss()},
                       [done](const QJsonValue&, const QString&) {
                           if (done)
                               done();
                       });
        return;
    }
    const LivePointer<BuilderWebView> self(this);
    // The mobile style sheet is derived from the markup the page holds now, so it takes two calls;
    // if none can be derived the desktop one is used. When the view goes before the first answer,
    // `done` is not called.
    m_bridge->call(QStringLiteral("builderHtmlMarkup"), {}, [self, done](const QJsonValue& markup, const QString&) {
        if (!self)
            return;
        const QString css =
            HTMLManager::getCssResponsive(markup.toString(), kMobileWidth, false).value_or(desktopCss());
        self->m_bridge->call(QStringLiteral("builderSetStyleSheet"), {css}, [done](const QJsonValue&, const QString&) {
            if (done)
                done();
        });
    });
}

void BuilderWebView::applySetting(const QString& elementId, std::function<void()> done)
{
    callWithSettings(QStringLiteral("builderApplySettings"), elementId, std::move(done));
}

void BuilderWebView::applyFontSetting(const QString& elementId, std::function<void()> done)
{
    callWithSettings(QStringLiteral("builderApplyFontSettings"), elementId, std::move(done));
}

void BuilderWebView::callWithSettings(const QString& function, const QString& elementId, std::function<void()> done)
{
    // An empty identifier is sent as a JSON null, which stands for the whole document. Errors of
    // the page are not passed on: `done` runs either way.
    m_bridge->call(function, {settingsJson(), elementId.isEmpty() ? QJsonValue() : QJsonValue(elementId)},
                   [done](const QJsonValue&, const QString&) {
                       if (done)
                           done();
                   });
}
