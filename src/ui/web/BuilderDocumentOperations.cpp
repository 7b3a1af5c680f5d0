/*
 * Carries out what the person does to the builder document by calling named functions of the page
 * through the view's bridge and by writing the files and rows that go with them. The page answers
 * later, so the work goes on in callbacks, and one that needs this object holds it by QPointer.
 * Duplicating and deleting do their row work first and change the page after it, inside a page
 * change begun on the view; showing a block in a campaign does the same. Rows go to the modelled
 * template's working copy, or else to the campaign's queue. A drop told by the page enters through
 * pageChanged and ends in addModule or moveModule.
 */
#include "BuilderDocumentOperations.h"

#include "BuilderModules.h"
#include "BuilderWebView.h"
#include "WebBridge.h"
#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/Structures.h"
#include "campaignmanager/TarvonelModule.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/ModelingRowWrites.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "html/HTMLManagerEditor.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>
#include <utility>

namespace {

// The same two strings go to builderBlockShown and to builderSetBlock, so asking about a block and
// changing it concern the same element.
const QString kHeaderBlock = QStringLiteral("consultWebCopie");
const QString kFooterBlock = QStringLiteral("unsubscribe");

// The identifier of the element whose markup this is.
QString outerElementId(const QString& html)
{
    // Anchored at the start and kept inside the first tag by [^>]*, so the identifier of a nested
    // element is not taken: <div class="a" id="X1"><p id="Y"> gives X1. Markup that does not
    // match, an empty text included, gives an empty string, which duplicateModule takes as
    // "nothing was copied".
    static const QRegularExpression firstId(QStringLiteral("^<[^>]*\\bid=\"([^\"]*)\""));
    return firstId.match(html).captured(1);
}

// The send's rows as its campaign's queue sees them.
BuilderModuleObjects::Context rowsOfSend(CampaignManager& campaign, const CampaignSendEntity& send)
{
    BuilderModuleObjects::Context context;
    context.campaign = campaign.repository().get();
    context.sendID = send.ID().toString();
    context.sendFolder = campaign.sendPath(send);
    // The type picks the content first: 0 takes sendAhtmlContent, any other value
    // sendBhtmlContent. Only when that one is null does htmlContentForSend decide.
    auto content = send.Type() != 0 ? campaign.sendBhtmlContent() : campaign.sendAhtmlContent();
    if (!content)
        content = campaign.htmlContentForSend(send);
    // With no content found, the context still goes out, with an empty contentID.
    context.contentID = content ? content->ID().toString() : QString();
    return context;
}

// The queue works on its own copy of the send's row: the pages edit theirs.
std::shared_ptr<CampaignSendEntity> rowOf(const CampaignSendEntity& send)
{
    // Null when the copy is not a CampaignSendEntity; callers test for it before they queue
    // anything.
    auto row = std::dynamic_pointer_cast<CampaignSendEntity>(send.copyWithZone());
    // The copy has to carry the send's own identifier: the queue's write and rowsOfSend both
    // address the send by it.
    if (row)
        row->setID(send.ID());
    return row;
}

// Begins a change of the view's page and gives what ends it, once (nothing without a view).
std::function<void()> pageChangeOf(BuilderWebView* view)
{
    if (!view)
        return [] {};
    view->beginPageChange();
    // Shared by the copies of the returned function, since a std::function is copied into each
    // callback that captures it: whichever copy runs first ends the change and the others do
    // nothing.
    auto ended = std::make_shared<bool>(false);
    return [target = QPointer<BuilderWebView>(view), ended] {
        if (std::exchange(*ended, true) || !target)
            return;
        target->endPageChange();
    };
}

} // namespace

// The view must not be null: its bridge is used at once for the connection.
BuilderDocumentOperations::BuilderDocumentOperations(BuilderWebView* view)
    : QObject(view)
    , m_view(view)
{
    connect(&view->bridge(), &WebBridge::pageChanged, this, &BuilderDocumentOperations::pageChanged);
    // Each document the view loads starts with the drop state of this object.
    connect(view, &BuilderWebView::documentLoaded, this, [this] { setDropEnabled(m_dropEnabled); });
}

void BuilderDocumentOperations::setDropEnabled(bool enabled)
{
    // Kept before the view is tested and sent again at each documentLoaded, so the state outlives
    // the document it was first told to.
    m_dropEnabled = enabled;
    if (!m_view)
        return;
    const auto settings = m_view->settings();
    // A PaddingModules of 10 is sent as "10px"; without settings or without a value the page gets
    // an empty margin, not "0px".
    const QVariant padding = settings ? settings->getParameterWithName(QStringLiteral("PaddingModules")) : QVariant();
    const QString margin = padding.isValid() ? QStringLiteral("%1px").arg(padding.toInt()) : QString();
    m_view->bridge().call(QStringLiteral("builderSetDropEnabled"), {enabled, margin});
}

void BuilderDocumentOperations::pageChanged(const QJsonValue& detail)
{
    const QJsonObject drop = detail.toObject();
    if (!drop.contains(QStringLiteral("drop")))
        return;
    // Tested here as well as told to the page, so a drop the page reports while drops are off
    // changes nothing.
    if (!m_dropEnabled)
        return;
    // Out of the channel's delivery first: the page is called again from there.
    const QString text = drop.value(QStringLiteral("drop")).toString();
    // A drop without "before" gives an empty string here, which stands for the end of the
    // document.
    const QString before = drop.value(QStringLiteral("before")).toString();
    QMetaObject::invokeMethod(
        this, [this, text, before] { dropText(text, before); }, Qt::QueuedConnection);
}

// Picks the place of the rows when it is called, in this order: the modelled template, then the
// campaign with its send, then no rows at all. The runner it returns may be used after this object
// has gone, so it captures what it needs and reaches this object only through a QPointer.
BuilderModules::RowRunner BuilderDocumentOperations::rowRunner() const
{
    const QPointer<const BuilderDocumentOperations> self(this);
    // A change whose rows could not be written is told on the document's screen.
    const auto told = [self](std::function<void(bool)> done) {
        // The view's signal comes before `done`, and `done` is called in both cases with the
        // result unchanged.
        return [self, done = std::move(done)](bool written) {
            if (!written && self && self->m_view)
                emit self->m_view->rowsNotWritten();
            if (done)
                done(written);
        };
    };
    if (ModelingData* modeling = m_modeling) {
        // The modelling data is captured as a plain pointer, so it has to be alive when the runner
        // is called.
        return [modeling, told](BuilderModules::RowWork work, std::function<void(bool)> done) {
            ModelingRowWrites::write(
                modeling,
                [work = std::move(work)](ModelingData& data) {
                    // Only the modelling member is filled in; the campaign members keep their
                    // defaults, and the row work tells the two cases apart by that.
                    BuilderModuleObjects::Context context;
                    context.modeling = &data;
                    // An empty work counts as written, as it does in the campaign's case and in
                    // runInPlace.
                    return !work || work(context);
                },
                told(std::move(done)));
        };
    }
    // The send's row is copied now, not when the work runs: a view that moves on to another send
    // meanwhile does not change which rows are written.
    const auto campaign = m_view ? m_view->campaign() : nullptr;
    const auto send = m_view && m_view->send() ? rowOf(*m_view->send()) : nullptr;
    // Without a campaign or a send, the work runs at once on an empty context, and `told` is not
    // involved, so rowsNotWritten is not emitted.
    if (!campaign || !send)
        return BuilderModules::runInPlace({});
    // The context is built inside the work, from the CampaignManager the queue passes in and not
    // from the view's own.
    return [campaign, send, told](BuilderModules::RowWork work, std::function<void(bool)> done) {
        BuilderRowWrites::write(
            campaign, send->ID().toString(),
            [send, work = std::move(work)](CampaignManager& rows) { return !work || work(rowsOfSend(rows, *send)); },
            told(std::move(done)));
    };
}

// Ends a change that altered the page's modules: modulesChanged is emitted first, then `next`
// runs. Neither happens if this object went away meanwhile.
void BuilderDocumentOperations::afterChange(std::function<void()> next)
{
    const auto finish = [self = QPointer(this), next] {
        if (!self)
            return;
        emit self->modulesChanged();
        if (next)
            next();
    };
    // In the mobile display the mobile style is applied again before anyone hears of the change,
    // so listeners find the new module already styled; otherwise `finish` runs at once, inside
    // this call.
    if (m_view && m_view->isCurrentlyMobile())
        m_view->setCSSmobile(true, finish);
    else
        finish();
}

void BuilderDocumentOperations::dropText(const QString& text, const QString& beforeModuleId,
                                         std::function<void(bool)> done)
{
    // The text is tried as a module type's code first; only when that is not valid is it taken as
    // the identifier of an element to move.
    const TarvonelModule module(text);
    if (module.isValidModule()) {
        QPointer<BuilderDocumentOperations> self(this);
        addModule(module, beforeModuleId, [self, done](const QString& moduleId, const QString&) {
            // Emitted here and not in addModule, so a direct call of addModule adds a module
            // without moduleMade.
            if (self && !moduleId.isEmpty())
                emit self->moduleMade(moduleId);
            if (done)
                done(!moduleId.isEmpty());
        });
        return;
    }
    moveModule(text, beforeModuleId, [done](bool moved) {
        if (!moved)
            QV_LOG_DEBUG("[Blocksmith] performDragOperation - no valid module, clear and refresh");
        if (done)
            done(moved);
    });
}

void BuilderDocumentOperations::addModule(const TarvonelModule& module, const QString& beforeModuleId, Added done)
{
    if (!m_view)
        return;
    const std::optional<QString> html = module.templateHtml();
    if (!html) {
        const QString message = QStringLiteral("The template of the module '%1' cannot be read").arg(module.title());
        QV_LOG_ERROR("BuilderDocumentOperations : %1", message);
        // The failure is also reported from the page's answer, once the drop has been cleared, so
        // `done` is not called from inside addModule.
        m_view->bridge().call(QStringLiteral("builderClearDrop"), {},
                              [done, message](const QJsonValue&, const QString&) {
                                  if (done)
                                      done(QString(), message);
                              });
        return;
    }
    QJsonArray identifiers;
    // The loop includes 0, so one identifier more than identifiersNeeded is sent: for 3, i takes
    // 3, 2, 1 and 0 and four are made; for 0, one is.
    for (int i = TarvonelModule::identifiersNeeded(*html); i >= 0; --i)
        identifiers.append(UUIDShort::UUIDWithoutNumber());
    const auto& settings = m_view->settings();
    const QJsonValue settingsJson = settings ? QJsonValue(settings->toJson()) : QJsonValue();
    // Read before the call because `module` is a reference that may be gone when the page answers;
    // the one dropText passes is a local of its own.
    const QString code = module.title();
    const bool social = module.isSocial();
    QPointer<BuilderDocumentOperations> self(this);
    m_view->bridge().call(
        QStringLiteral("builderInsertModule"),
        {code, *html, beforeModuleId, identifiers, QJsonArray::fromStringList(TarvonelModule::identifiedClasses()),
         settingsJson},
        [self, code, social, done](const QJsonValue& value, const QString& error) {
            const QString moduleId = value.toObject().value(QStringLiteral("id")).toString();
            // No identifier in the answer means that no module was inserted. The bridge's error is
            // passed on when there is one, otherwise a message of our own, so `done` gets a text
            // with each empty identifier.
            if (!self || moduleId.isEmpty()) {
                if (done)
                    done(QString(), error.isEmpty() ? QStringLiteral("The document has no place for modules") : error);
                return;
            }
            const int bodies = value.toObject().value(QStringLiteral("bodies")).toInt();
            // A wrong count is only logged: the module is in the page by now, and the signals
            // below follow as usual.
            if (bodies != 1)
                QV_LOG_ERROR("PROBLEM : Module '%1' has wrong number of node classed 'contenuModule' :%2", code,
                             qint64(bodies));
            emit self->enableSaveTemplate(true);
            // One or the other, not both: a social module does not go through initAndCopyImages.
            if (social)
                emit self->didAddSocialModuleWithNode(moduleId);
            else
                emit self->initAndCopyImages(moduleId);
            emit self->didValidity(true);
            // `done` waits for afterChange, so the caller hears of the module after modulesChanged
            // and, in the mobile display, after the style.
            self->afterChange([done, moduleId] {
                if (done)
                    done(moduleId, QString());
            });
        });
}

void BuilderDocumentOperations::moveModule(const QString& elementId, const QString& beforeModuleId,
                                           std::function<void(bool)> done)
{
    // Moved or not, the drop is over: the zones come back.
    callThenChanged(QStringLiteral("builderMoveModule"), {elementId, beforeModuleId}, std::move(done));
}

void BuilderDocumentOperations::upModule(const QString& moduleId, std::function<void(bool)> done)
{
    callThenChanged(QStringLiteral("builderModuleUp"), {moduleId}, std::move(done));
}

void BuilderDocumentOperations::downModule(const QString& moduleId, std::function<void(bool)> done)
{
    callThenChanged(QStringLiteral("builderModuleDown"), {moduleId}, std::move(done));
}

// Shared by the moves, which touch no rows. Unlike afterChange it does not apply the mobile style
// again, as no module is added.
void BuilderDocumentOperations::callThenChanged(const QString& function, const QJsonArray& arguments,
                                                std::function<void(bool)> done)
{
    if (!m_view)
        return;
    QPointer<BuilderDocumentOperations> self(this);
    m_view->bridge().call(function, arguments, [self, done](const QJsonValue& value, const QString&) {
        if (!self)
            return;
        // Emitted whatever the answer is, so listeners rebuild even after a move that was refused.
        emit self->modulesChanged();
        // An answer that is not a boolean reads as false, "not moved".
        if (done)
            done(value.toBool());
    });
}

void BuilderDocumentOperations::duplicateModule(const QString& moduleId, std::function<void(const QString&)> done)
{
    if (!m_view)
        return;
    QPointer<BuilderDocumentOperations> self(this);
    // The copy reaches the page after its rows: a recording asked meanwhile waits for it.
    const auto ended = pageChangeOf(m_view);
    BuilderModules::duplicate(m_view->bridge(), moduleId, rowRunner(), [self, done, ended](const QString& copyHtml) {
        // Before the test of `self`: the page change belongs to the view and must end even if this
        // object has gone, or a recording would go on waiting.
        ended();
        if (!self)
            return;
        const QString copyId = outerElementId(copyHtml);
        // Nothing was inserted, so neither modulesChanged nor moduleMade is emitted.
        if (copyId.isEmpty()) {
            if (done)
                done(QString());
            return;
        }
        self->afterChange([self, done, copyId] {
            if (self)
                emit self->moduleMade(copyId);
            if (done)
                done(copyId);
        });
    });
}

void BuilderDocumentOperations::deleteModule(const QString& moduleId, std::function<void(bool)> done)
{
    if (!m_view)
        return;
    QPointer<BuilderDocumentOperations> self(this);
    // The module leaves the page after its rows: a recording asked meanwhile waits for it.
    const auto ended = pageChangeOf(m_view);
    BuilderModules::destroy(m_view->bridge(), moduleId, rowRunner(), [self, done, ended](bool removed) {
        // The page change ends once the module is out or the deletion has failed; the call below,
        // which tidies the document, is outside it.
        ended();
        if (!self || !self->m_view || !removed) {
            if (done)
                done(false);
            return;
        }
        self->m_view->bridge().call(QStringLiteral("builderAfterModuleRemoved"), {StructController::dragMessage()},
                                    [self, done](const QJsonValue& count, const QString&) {
                                        if (!self)
                                            return;
                                        // The page answers with a count of modules; below 1,
                                        // saving as a template is switched off. An answer that is
                                        // not a number reads as 0 and does the same.
                                        if (count.toInt() < 1)
                                            emit self->enableSaveTemplate(false);
                                        emit self->didMakeSomethingThatRequiresGoingToInitial();
                                        emit self->modulesChanged();
                                        if (done)
                                            done(true);
                                    });
    });
}

void BuilderDocumentOperations::numberOfModule(std::function<void(int)> done) const
{
    if (!m_view)
        return;
    // Counts the identifiers the page lists; an answer that is not an array gives 0.
    m_view->bridge().call(QStringLiteral("builderModuleIds"), {}, [done](const QJsonValue& ids, const QString&) {
        if (done)
            done(int(ids.toArray().size()));
    });
}

void BuilderDocumentOperations::headerIsVisible(std::function<void(bool)> done) const
{
    blockShown(kHeaderBlock, std::move(done));
}

void BuilderDocumentOperations::footerIsVisible(std::function<void(bool)> done) const
{
    blockShown(kFooterBlock, std::move(done));
}

void BuilderDocumentOperations::blockShown(const QString& blockId, std::function<void(bool)> done) const
{
    if (!m_view)
        return;
    m_view->bridge().call(QStringLiteral("builderBlockShown"), {blockId},
                          [done](const QJsonValue& shown, const QString&) {
                              // The default is true, so an answer that is not a boolean counts as
                              // shown.
                              if (done)
                                  done(shown.toBool(true));
                          });
}

void BuilderDocumentOperations::setHeaderVisible(bool visible, const QString& colour, std::function<void()> done)
{
    setBlock(true, visible, colour, std::move(done));
}

void BuilderDocumentOperations::setFooterVisible(bool visible, const QString& colour, std::function<void()> done)
{
    setBlock(false, visible, colour, std::move(done));
}

void BuilderDocumentOperations::setBlock(bool header, bool visible, const QString& colour, std::function<void()> done)
{
    if (!m_view)
        return;
    const auto campaign = m_view->campaign();
    const auto send = m_view->send() ? rowOf(*m_view->send()) : nullptr;
    // While a template is modelled, or without a campaign and a send, no Link row is written: the
    // page is changed directly and showBlock makes the link itself.
    if (!campaign || !send || m_modeling)
        return showBlock(header, visible, colour, {}, std::move(done));
    // The new link's row first, on the campaign's queue: the block shows once it is there.
    const HTMLManager::HeaderFooterLink made = header ? HTMLManager::newHeaderLink() : HTMLManager::newFooterLink();
    const QPointer<BuilderDocumentOperations> self(this);
    // The block shows after its link's row: a recording asked meanwhile waits for it.
    const auto ended = pageChangeOf(m_view);
    BuilderRowWrites::write(
        campaign, send->ID().toString(),
        [visible, header, tag = made.tag, send](CampaignManager& rows) {
            // Hiding stops at the first test and writes nothing, yet reports success, so that the
            // page part still follows.
            if (!visible || StructController::insertLink(tag, rows, *send))
                return true;
            QV_LOG_ERROR(header ? "ERROR: inserting WebCopy link in base"
                                : "ERROR: inserting Unsubscribe link in base");
            return false;
        },
        [self, header, visible, colour, made, done, ended](bool written) {
            if (!self)
                return ended();
            // A row that could not be written is told to the view, but the block is changed all
            // the same.
            if (!written && self->m_view)
                emit self->m_view->rowsNotWritten();
            // The link whose tag went into the row is the one handed to the page, so the two
            // match; hiding passes none. The page change ends only when showBlock reports back.
            self->showBlock(header, visible, colour, visible ? std::optional(made) : std::nullopt, [ended, done] {
                ended();
                if (done)
                    done();
            });
        });
}

void BuilderDocumentOperations::showBlock(bool header, bool visible, const QString& colour,
                                          std::optional<HTMLManager::HeaderFooterLink> made, std::function<void()> done)
{
    if (!m_view)
        return;
    QJsonObject link;
    QString newTag;
    if (visible) {
        // Reached without a link only from the direct path of setBlock; the campaign's path brings
        // the one its row was made for.
        if (!made)
            made = header ? HTMLManager::newHeaderLink() : HTMLManager::newFooterLink();
        newTag = made->tag.htmlTagString();
        link = QJsonObject{{QStringLiteral("id"), made->elementId},        {QStringLiteral("qvtag"), newTag},
                           {QStringLiteral("className"), made->className}, {QStringLiteral("text"), made->text},
                           {QStringLiteral("leading"), made->leadingText}, {QStringLiteral("color"), colour}};
    }
    // Left null while modelling, which makes the answer below skip the removal of rows.
    const auto campaign = m_modeling ? nullptr : m_view->campaign();
    const auto send = m_view->send() ? rowOf(*m_view->send()) : nullptr;
    m_view->bridge().call(QStringLiteral("builderSetBlock"), {header ? kHeaderBlock : kFooterBlock, visible, link},
                          [campaign, send, visible, newTag, done](const QJsonValue& value, const QString&) {
                              const QJsonObject answer = value.toObject();
                              QStringList gone;
                              // Showing can leave rows without a link. If the page removed A and
                              // found the block, `gone` is [A]; if it found no block, the new tag
                              // is added too. When hiding, `gone` stays empty, so the old link's
                              // row remains.
                              if (visible) {
                                  // The replaced link's row goes with it; without the block the new row has
                                  // no link.
                                  for (const QJsonValue& qvtag : answer.value(QStringLiteral("removed")).toArray())
                                      gone.append(qvtag.toString());
                                  if (!answer.value(QStringLiteral("found")).toBool())
                                      gone.append(newTag);
                              }
                              if (gone.isEmpty() || !campaign || !send) {
                                  if (done)
                                      done();
                                  return;
                              }
                              // After the new row on the same queue: a row is never removed before it is made.
                              BuilderRowWrites::write(
                                  campaign, send->ID().toString(),
                                  [send, gone](CampaignManager& rows) {
                                      const BuilderModuleObjects::Context context = rowsOfSend(rows, *send);
                                      for (const QString& qvtag : gone)
                                          BuilderModuleObjects::destroyLink(context, qvtag);
                                      return true;
                                  },
                                  [done](bool) {
                                      // `done` is called whether or not the removal was written,
                                      // as the page already shows its final state.
                                      if (done)
                                          done();
                                  });
                          });
}
