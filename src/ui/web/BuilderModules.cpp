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
    bridge.call(QStringLiteral("moduleParts"),
                {moduleId, QJsonArray::fromStringList(BuilderModuleObjects::refreshedClasses())},
                [next](const QJsonValue& value, const QString&) { next(value.toObject()); });
}

QString text(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

} // namespace

void duplicate(WebBridge& bridge, const QString& moduleId, const BuilderModuleObjects::Context& context,
               std::function<void(const QString&)> done)
{
    QPointer<WebBridge> target(&bridge);
    readParts(bridge, moduleId, [target, moduleId, context, done](const QJsonObject& parts) {
        if (!target || parts.isEmpty()) {
            if (done)
                done(QString());
            return;
        }
        QJsonArray elementIds;
        for (int i = parts.value(QStringLiteral("slots")).toInt(); i > 0; --i)
            elementIds.append(UUIDShort::UUIDWithoutNumber());
        // Every file first: a copy that fails leaves nothing of the duplicate behind.
        const QJsonArray sources = parts.value(QStringLiteral("images")).toArray();
        QList<BuilderModuleObjects::ImageCopy> copies;
        for (const QJsonValue& source : sources) {
            const auto copy = BuilderModuleObjects::copyImageFiles(context, text(source));
            if (!copy) {
                for (const auto& made : std::as_const(copies))
                    BuilderModuleObjects::removeImageCopyFiles(context, made);
                QV_LOG_ERROR("BuilderModules : the module %1 was not duplicated: an image could not be copied",
                             moduleId);
                if (done)
                    done(QString());
                return;
            }
            copies.append(*copy);
        }
        QJsonArray images;
        for (qsizetype i = 0; i < copies.size(); ++i) {
            BuilderModuleObjects::recordImageCopy(context, text(sources.at(i)), copies.at(i));
            images.append(QJsonObject{{QStringLiteral("id"), UUIDShort::UUIDWithoutNumber()},
                                      {QStringLiteral("guid"), copies.at(i).guid},
                                      {QStringLiteral("src"), copies.at(i).src}});
        }
        QJsonArray links;
        for (const QJsonValue& qvtag : parts.value(QStringLiteral("links")).toArray())
            links.append(BuilderModuleObjects::copyLink(context, text(qvtag)));
        const QJsonObject plan{
            {QStringLiteral("id"), UUIDShort::UUIDWithoutNumber()},
            {QStringLiteral("classes"), QJsonArray::fromStringList(BuilderModuleObjects::refreshedClasses())},
            {QStringLiteral("elementIds"), elementIds},
            {QStringLiteral("images"), images},
            {QStringLiteral("links"), links}};
        target->call(QStringLiteral("insertModuleCopy"), {moduleId, plan},
                     [context, images, links, done](const QJsonValue& value, const QString&) {
                         const QString html = value.toObject().value(QStringLiteral("html")).toString();
                         if (html.isEmpty()) {
                             // The module went meanwhile: the copy's files and rows go too.
                             for (const QJsonValue& image : images)
                                 BuilderModuleObjects::destroyImage(
                                     context, image.toObject().value(QStringLiteral("src")).toString());
                             for (const QJsonValue& qvtag : links)
                                 BuilderModuleObjects::destroyLink(context, qvtag.toString());
                         }
                         if (done)
                             done(html);
                     });
    });
}

void destroy(WebBridge& bridge, const QString& moduleId, const BuilderModuleObjects::Context& context,
             std::function<void(bool)> done)
{
    QPointer<WebBridge> target(&bridge);
    readParts(bridge, moduleId, [target, moduleId, context, done](const QJsonObject& parts) {
        if (!target || parts.isEmpty()) {
            if (done)
                done(false);
            return;
        }
        for (const QJsonValue& source : parts.value(QStringLiteral("images")).toArray())
            BuilderModuleObjects::destroyImage(context, text(source));
        for (const QJsonValue& qvtag : parts.value(QStringLiteral("links")).toArray())
            BuilderModuleObjects::destroyLink(context, text(qvtag));
        target->call(QStringLiteral("removeModule"), {moduleId}, [done](const QJsonValue& value, const QString&) {
            if (done)
                done(value.toBool());
        });
    });
}

} // namespace BuilderModules
