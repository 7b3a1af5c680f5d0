/*
 * Duplicates and deletes a module whose markup is in the page and whose files and rows are
 * elsewhere. Both ask the page for the module's parts, run the row work through the given
 * RowRunner, then have the page insert the copy or remove the module. The runner may finish later,
 * so the bridge is held by QPointer and tested again after each wait. A duplicate the page does
 * not take has its files and rows removed again. The overloads that take a context run the row
 * work on the spot.
 */
#include "BuilderModules.h"

#include "WebBridge.h"
#include "core/Log.h"
#include "core/UUIDShort.h"

#include <QJsonObject>
#include <QPointer>

namespace BuilderModules {

namespace {

using Parts = std::function<void(const QJsonObject& parts)>;

// The module's parts, or an empty object when it is not in the document.
void readParts(WebBridge& bridge, const QString& moduleId, Parts next)
{
    // The class list is the one duplicate sends again in its plan; the two have to agree, as the
    // identifiers for the copy are made from the "slots" of this answer.
    bridge.call(QStringLiteral("moduleParts"),
                {moduleId, QJsonArray::fromStringList(BuilderModuleObjects::refreshedClasses())},
                [next](const QJsonValue& value, const QString&) { next(value.toObject()); });
}

QString text(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

// Removes the files and rows of a copy that did not reach the page.
void removeCopies(const RowRunner& rows, const QJsonArray& images, const QJsonArray& links,
                  std::function<void()> done = {})
{
    // Goes through the same runner as the copying, so the removal works on the same rows. `done`
    // is called whether or not it succeeds.
    rows(
        [images, links](const BuilderModuleObjects::Context& context) {
            for (const QJsonValue& image : images)
                BuilderModuleObjects::destroyImage(context, image.toObject().value(QStringLiteral("src")).toString());
            for (const QJsonValue& qvtag : links)
                BuilderModuleObjects::destroyLink(context, qvtag.toString());
            return true;
        },
        [done](bool) {
            if (done)
                done();
        });
}

} // namespace

RowRunner runInPlace(const BuilderModuleObjects::Context& context)
{
    // The context is copied into the runner, but the work and `done` both run before the runner
    // returns, so a caller must be ready for `done` inside its own call.
    return [context](RowWork work, std::function<void(bool)> done) {
        const bool ran = !work || work(context);
        if (done)
            done(ran);
    };
}

void duplicate(WebBridge& bridge, const QString& moduleId, const BuilderModuleObjects::Context& context,
               std::function<void(const QString&)> done)
{
    duplicate(bridge, moduleId, runInPlace(context), std::move(done));
}

void duplicate(WebBridge& bridge, const QString& moduleId, RowRunner rows, std::function<void(const QString&)> done)
{
    QPointer<WebBridge> target(&bridge);
    readParts(bridge, moduleId, [target, moduleId, rows, done](const QJsonObject& parts) {
        // An empty answer means the module is not in the document; nothing has been copied yet, so
        // an empty string is the whole report.
        if (!target || parts.isEmpty()) {
            if (done)
                done(QString());
            return;
        }
        QJsonArray elementIds;
        // One new identifier for each slot: 3 slots give three, and 0 or a missing number gives
        // none.
        for (int i = parts.value(QStringLiteral("slots")).toInt(); i > 0; --i)
            elementIds.append(UUIDShort::UUIDWithoutNumber());
        struct Copied
        {
            QJsonArray images;
            QJsonArray links;
        };
        // Shared because the row work fills it and the later callbacks read it, after this
        // function has returned.
        auto copied = std::make_shared<Copied>();
        const QJsonArray sources = parts.value(QStringLiteral("images")).toArray();
        const QJsonArray tags = parts.value(QStringLiteral("links")).toArray();
        const auto copyRows = [copied, sources, tags, moduleId](const BuilderModuleObjects::Context& context) {
            // Every file first: a copy that fails leaves nothing of the duplicate behind.
            QList<BuilderModuleObjects::ImageCopy> copies;
            for (const QJsonValue& source : sources) {
                const auto copy = BuilderModuleObjects::copyImageFiles(context, text(source));
                if (!copy) {
                    // If the third image fails, the files of the first two are removed and false
                    // is returned. No row has been recorded by then and `copied` is still empty,
                    // so there is nothing else to undo.
                    for (const auto& made : std::as_const(copies))
                        BuilderModuleObjects::removeImageCopyFiles(context, made);
                    QV_LOG_ERROR("BuilderModules : the module %1 was not duplicated: an image could not be copied",
                                 moduleId);
                    return false;
                }
                copies.append(*copy);
            }
            // Rows are recorded only once all the files exist. `copies` has one entry for each
            // source in the same order, so index i pairs an image with its copy.
            for (qsizetype i = 0; i < copies.size(); ++i) {
                BuilderModuleObjects::recordImageCopy(context, text(sources.at(i)), copies.at(i));
                copied->images.append(QJsonObject{{QStringLiteral("id"), UUIDShort::UUIDWithoutNumber()},
                                                  {QStringLiteral("guid"), copies.at(i).guid},
                                                  {QStringLiteral("src"), copies.at(i).src}});
            }
            for (const QJsonValue& qvtag : tags)
                copied->links.append(BuilderModuleObjects::copyLink(context, text(qvtag)));
            return true;
        };
        rows(copyRows, [target, moduleId, rows, copied, elementIds, done](bool ran) {
            if (!target || !ran) {
                // Only a copy that succeeded has something to take back when the page has gone;
                // when the work failed, it already removed its own files.
                if (ran && !target)
                    removeCopies(rows, copied->images, copied->links);
                if (done)
                    done(QString());
                return;
            }
            const QJsonObject plan{
                {QStringLiteral("id"), UUIDShort::UUIDWithoutNumber()},
                {QStringLiteral("classes"), QJsonArray::fromStringList(BuilderModuleObjects::refreshedClasses())},
                {QStringLiteral("elementIds"), elementIds},
                {QStringLiteral("images"), copied->images},
                {QStringLiteral("links"), copied->links}};
            target->call(QStringLiteral("insertModuleCopy"), {moduleId, plan},
                         [rows, copied, done](const QJsonValue& value, const QString&) {
                             const QString html = value.toObject().value(QStringLiteral("html")).toString();
                             // The markup of the inserted copy is the page's proof that it took
                             // it, and duplicateModule reads the copy's identifier from it.
                             if (!html.isEmpty()) {
                                 if (done)
                                     done(html);
                                 return;
                             }
                             // The module went meanwhile: the copy's files and rows go too.
                             removeCopies(rows, copied->images, copied->links, [done] {
                                 if (done)
                                     done(QString());
                             });
                         });
        });
    });
}

void destroy(WebBridge& bridge, const QString& moduleId, const BuilderModuleObjects::Context& context,
             std::function<void(bool)> done)
{
    destroy(bridge, moduleId, runInPlace(context), std::move(done));
}

void destroy(WebBridge& bridge, const QString& moduleId, RowRunner rows, std::function<void(bool)> done)
{
    QPointer<WebBridge> target(&bridge);
    readParts(bridge, moduleId, [target, moduleId, rows, done](const QJsonObject& parts) {
        if (!target || parts.isEmpty()) {
            if (done)
                done(false);
            return;
        }
        const QJsonArray sources = parts.value(QStringLiteral("images")).toArray();
        const QJsonArray tags = parts.value(QStringLiteral("links")).toArray();
        // The parts were read beforehand because the sources and link tags are known only from the
        // page: once the module is removed there, its rows could no longer be found this way.
        rows(
            [sources, tags](const BuilderModuleObjects::Context& context) {
                for (const QJsonValue& source : sources)
                    BuilderModuleObjects::destroyImage(context, text(source));
                for (const QJsonValue& qvtag : tags)
                    BuilderModuleObjects::destroyLink(context, text(qvtag));
                return true;
            },
            // The module leaves the page whether or not its rows could go: the person asked.
            [target, moduleId, done](bool) {
                // Reports false although the row work has already run: the result speaks of the
                // module in the page, not of its rows.
                if (!target) {
                    if (done)
                        done(false);
                    return;
                }
                target->call(QStringLiteral("removeModule"), {moduleId},
                             [done](const QJsonValue& value, const QString&) {
                                 if (done)
                                     done(value.toBool());
                             });
            });
    });
}

} // namespace BuilderModules
