/*
 * Turns the catalogue's XML into gallery templates: fetch asks TemplateService for the document,
 * readCatalogue builds one entry per `template` element, and fetch then drops the hidden names and
 * marks the rest as Gallery. Parsing neither hides nor sets kinds, so a direct caller of
 * readCatalogue gets all entries with the default kind. Unreadable XML travels as an empty
 * optional, which fetch turns into a failure and templatesFromXML flattens to an empty list.
 */
#include "TemplateCatalogue.h"

#include "TemplateService.h"
#include "api/APIClient.h"
#include "core/Log.h"
#include "core/StringAdditions.h"
#include "html/LibxmlTree.h"

namespace TemplateCatalogue {
namespace {

// One `template` element. The name is that of the `coolname` in the interface
// language (the last one), else the first `coolname`'s; a later `url` of a name
// replaces an earlier one.
std::shared_ptr<Template> templateFromElement(const xmlNode* element, const QString& language,
                                              const TemplateAccount& account)
{
    std::shared_ptr<Template> entry = Template::create(account);
    entry->templateId = LibxmlTree::attribute(element, "id");
    entry->categoryId = qint32(StringAdditions::leadingInteger(LibxmlTree::attribute(element, "category")));
    entry->priceKind = LibxmlTree::attribute(element, "kind");
    entry->dateStr = LibxmlTree::attribute(element, "date");
    entry->updatedDateStr = LibxmlTree::attribute(element, "update");
    // A date that does not parse counts as 0, and the entry's cached pictures are then named "0"
    // plus their extension.
    entry->updatedTimestamp = Template::timestampOfUpdateDate(entry->updatedDateStr).value_or(0);
    entry->name = QStringLiteral("");
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (LibxmlTree::isElement(child, "coolname")) {
            const QString value = LibxmlTree::attribute(child, "value");
            // For language "fr" and the names en "Sun", fr "Soleil", de "Sonne": "Sun" fills the
            // empty name, "Soleil" replaces it and "Sonne" is passed over.
            if (LibxmlTree::attribute(child, "lng") == language || entry->name.isEmpty())
                entry->name = value;
        } else if (LibxmlTree::isElement(child, "url")) {
            const QString name = LibxmlTree::attribute(child, "name");
            const QUrl url(LibxmlTree::attribute(child, "value"), QUrl::StrictMode);
            // Only an absolute, strictly valid address is kept; anything else becomes an empty
            // QUrl, which still replaces an earlier value of the same name.
            const QUrl value = url.isValid() && !url.isRelative() ? url : QUrl();
            if (name == u"snapshot")
                entry->thumbnailURL = value;
            else if (name == u"details")
                entry->detailsURL = value;
            else if (name == u"Blocksmith")
                entry->blocksmithURL = value;
            else if (name == u"screenshot")
                entry->screenshotURL = value;
        }
    }
    return entry;
}

} // namespace

bool isHiddenName(const QString& name)
{
    static const QStringList hidden{QStringLiteral("Colorful"), QStringLiteral("imail"), QStringLiteral("GoodNews"),
                                    QStringLiteral("Happy Easter")};
    return hidden.contains(name, Qt::CaseSensitive);
}

QList<std::shared_ptr<Template>> templatesFromXML(const QByteArray& xml, const QString& language,
                                                  const TemplateAccount& account)
{
    // An empty list can mean unreadable XML or a catalogue without templates; only readCatalogue
    // tells them apart.
    return readCatalogue(xml, language, account).value_or(QList<std::shared_ptr<Template>>());
}

std::optional<QList<std::shared_ptr<Template>>> readCatalogue(const QByteArray& xml, const QString& language,
                                                              const TemplateAccount& account)
{
    QList<std::shared_ptr<Template>> templates;
    const LibxmlTree::DocPtr document = LibxmlTree::parseXml(QString::fromUtf8(xml));
    if (!document)
        return std::nullopt;
    // A readable document without a `template` element gives an empty list, not an empty optional,
    // so fetch reports it as a success.
    const QList<xmlNode*> elements = LibxmlTree::select(document.get(), "//template");
    for (const xmlNode* element : elements)
        templates.append(templateFromElement(element, language, account));
    return templates;
}

void fetch(const TemplateAccount& account, Success success, Failure failure)
{
    TemplateService::get(
        QUrl(TemplateService::catalogueURL()), account.accountKey,
        [account, success = std::move(success), failure](const QByteArray& body) {
            // The language is read when the answer comes, not when it was asked for.
            const auto read = readCatalogue(body, APIClient::language(), account);
            if (!read) {
                QV_LOG_DEBUG("ModelesController ERROR no XML");
                if (failure)
                    failure(Error::withDescription(QStringLiteral("TemplateCatalogue"), 1,
                                                   QStringLiteral("The template catalogue is not readable")));
                return;
            }
            QList<std::shared_ptr<Template>> templates;
            for (const auto& entry : *read) {
                if (isHiddenName(entry->name))
                    continue;
                // Needed before any picture is asked for: with the default kind, templateThumbnail
                // and templatePreview would look in the metadata's folder and never in the web
                // cache.
                entry->templateKind = Template::Gallery;
                templates.append(entry);
            }
            if (success)
                success(templates);
        },
        std::move(failure));
}

} // namespace TemplateCatalogue
