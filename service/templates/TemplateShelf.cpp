#include "TemplateShelf.h"

#include "ZipWriter.h"
#include "db/Database.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace {

QByteArray resource(const QString& name, QString* error)
{
    QFile file(QStringLiteral(":/service-templates/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("missing template resource %1").arg(name);
        return {};
    }
    return file.readAll();
}

QString imageFileName(const QJsonObject& entry)
{
    return QStringLiteral("obj-%1-banner.png").arg(entry.value(QStringLiteral("imageId")).toString());
}

// The message of a template: the skeleton with its texts, colours, image and link.
QString message(const QString& skeleton, const QJsonObject& entry)
{
    const QJsonObject colours = entry.value(QStringLiteral("colours")).toObject();
    const QString link =
        QStringLiteral("[[{¤link¤:{¤IsFollowed¤:¤true¤,¤URL¤:¤https://www.example.com/¤,¤ID¤:¤%1¤,"
                       "¤Type¤:¤¤,¤Length¤:0,¤Caption¤:¤%2¤}}]]")
            .arg(entry.value(QStringLiteral("linkId")).toString(), entry.value(QStringLiteral("button")).toString());
    QString html = skeleton;
    for (const char* key : {"title", "intro", "button"})
        html.replace(QStringLiteral("{{%1}}").arg(QLatin1String(key)), entry.value(QLatin1String(key)).toString());
    for (auto it = colours.begin(); it != colours.end(); ++it)
        html.replace(QStringLiteral("{{%1}}").arg(it.key()), it.value().toString());
    html.replace(QStringLiteral("{{image}}"), imageFileName(entry));
    html.replace(QStringLiteral("{{qvtag}}"), link);
    return html;
}

// The template's database: the application's own schema script, its version recorded,
// one content row with the template's design and one image row.
QByteArray templateDatabase(const QJsonObject& entry, QString* error)
{
    QTemporaryDir folder;
    const QByteArray schema = resource(QStringLiteral("DB_Template/1_init.sql"), error);
    if (!folder.isValid() || schema.isEmpty())
        return {};
    const QString path = folder.filePath(QStringLiteral("Template.db"));
    {
        std::unique_ptr<Database> database = Database::open(path, error);
        if (!database || !database->exec(schema.constData(), error))
            return {};
        const QJsonObject colours = entry.value(QStringLiteral("colours")).toObject();
        const auto colour = [&colours](const char* name) { return colours.value(QLatin1String(name)).toString(); };
        const QString contentId = entry.value(QStringLiteral("contentId")).toString();
        Database::Statement version(*database, "INSERT INTO VersionInfo (Version, AppliedOn, Description) "
                                               "VALUES (1, datetime('now'), 'init')");
        Database::Statement content(
            *database,
            "INSERT INTO TemplateContent (ID, Kind, Updated, UpdatedThumbnail, UpdatedFull, EditorUsed, "
            "ResponsiveActivated, DeskWidth, AlignCenter, PaddingModules, BorderTemplate, BorderModules, LineHeight, "
            "StyleTheme1, StyleTheme2, StyleTheme3, Theme_ID, GeneralBackground, MainContainerBackground, "
            "MainContainerBorder, ModulesBackground, ModulesBorder, ButtonsBackground, ButtonsBorder, Links, "
            "TextModules, TextTerms, TextButtons) VALUES (?1, 0, 1, 1, 1, 0, 1, 600, 1, 10, 0, 0, 22, 1, 1, 0, 0, "
            "?2, ?3, ?3, ?3, ?3, ?4, ?4, ?4, ?5, ?5, '#FFFFFF')");
        content.bind(1, contentId)
            .bind(2, colour("page"))
            .bind(3, colour("paper"))
            .bind(4, colour("accent"))
            .bind(5, colour("text"));
        Database::Statement image(*database, "INSERT INTO Image (ID, Updated, UpdatedOriginal, UpdatedModified, "
                                             "Filename, TemplateContent_ID) VALUES (?1, 1, 1, 1, ?2, ?3)");
        image.bind(1, entry.value(QStringLiteral("imageId")).toString())
            .bind(2, imageFileName(entry))
            .bind(3, contentId);
        if (!version.run() || !content.run() || !image.run()) {
            *error = database->lastError();
            return {};
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    return file.readAll();
}

} // namespace

std::unique_ptr<TemplateShelf> TemplateShelf::build(QString* error)
{
    std::unique_ptr<TemplateShelf> shelf(new TemplateShelf);
    const QByteArray catalogue = resource(QStringLiteral("catalogue.json"), error);
    const QString skeleton = QString::fromUtf8(resource(QStringLiteral("message.html"), error));
    if (catalogue.isEmpty() || skeleton.isEmpty())
        return nullptr;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(catalogue).object().value(QStringLiteral("templates")).toArray()) {
        Item item;
        item.entry = value.toObject();
        item.id = item.entry.value(QStringLiteral("id")).toString();
        const QByteArray banner = resource(item.id + QStringLiteral("/banner.png"), error);
        item.snapshot = resource(item.id + QStringLiteral("/snapshot.png"), error);
        item.screenshot = resource(item.id + QStringLiteral("/screenshot.png"), error);
        const QByteArray database = templateDatabase(item.entry, error);
        if (banner.isEmpty() || item.snapshot.isEmpty() || item.screenshot.isEmpty() || database.isEmpty())
            return nullptr;
        const QString top = item.id + u'/';
        const QString image = imageFileName(item.entry);
        item.archive =
            ZipWriter::archive({{top, {}},
                                {top + QStringLiteral("Template.db"), database},
                                {top + QStringLiteral("Content.html"), message(skeleton, item.entry).toUtf8()},
                                {top + image, banner},
                                {top + QStringLiteral("OriginalImages/"), {}},
                                {top + QStringLiteral("OriginalImages/") + image, banner},
                                {top + QStringLiteral("ModifiedImages/"), {}},
                                {top + QStringLiteral("ModifiedImages/") + image, banner}},
                               error);
        if (item.archive.isEmpty())
            return nullptr;
        shelf->m_items.append(item);
    }
    return shelf;
}

const TemplateShelf::Item* TemplateShelf::item(const QString& id) const
{
    for (const Item& item : m_items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

QByteArray TemplateShelf::catalogueXML(const QString& base) const
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("catalogue"));
    writer.writeStartElement(QStringLiteral("templates"));
    for (const Item& item : m_items) {
        const QJsonObject& entry = item.entry;
        writer.writeStartElement(QStringLiteral("template"));
        writer.writeAttribute(QStringLiteral("id"), item.id);
        writer.writeAttribute(QStringLiteral("category"),
                              QString::number(entry.value(QStringLiteral("category")).toInt()));
        writer.writeAttribute(QStringLiteral("kind"), entry.value(QStringLiteral("kind")).toString());
        writer.writeAttribute(QStringLiteral("date"), entry.value(QStringLiteral("date")).toString());
        writer.writeAttribute(QStringLiteral("update"), entry.value(QStringLiteral("update")).toString());
        const QJsonObject names = entry.value(QStringLiteral("names")).toObject();
        for (auto it = names.begin(); it != names.end(); ++it) {
            writer.writeEmptyElement(QStringLiteral("coolname"));
            writer.writeAttribute(QStringLiteral("lng"), it.key());
            writer.writeAttribute(QStringLiteral("value"), it.value().toString());
        }
        const QString folder = base + QStringLiteral("templates/") + item.id + u'/';
        const QString pictures = folder + QStringLiteral("pictures/") + item.id + u'-';
        for (const auto& [name, address] : {std::pair{"snapshot", pictures + QStringLiteral("snapshot.png")},
                                            std::pair{"screenshot", pictures + QStringLiteral("screenshot.png")},
                                            std::pair{"Blocksmith", folder + QStringLiteral("archive.zip")},
                                            std::pair{"details", folder + QStringLiteral("details")}}) {
            writer.writeEmptyElement(QStringLiteral("url"));
            writer.writeAttribute(QStringLiteral("name"), QLatin1String(name));
            writer.writeAttribute(QStringLiteral("value"), address);
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}
