/*
 * Recognises a tag by its enclosing marks and builds the matching tag object, or returns null.
 * Double square brackets lead to the JSON reader, which picks the class by the key it finds. The
 * two shown forms carry only a caption, so the other members are derived from it.
 */
#include "TagBuilder.h"

#include "FieldMergeTag.h"
#include "LinkMergeTag.h"
#include "MergeTagJson.h"
#include "SystemMergeTag.h"
#include "TagEscaping.h"

namespace {

bool isEnclosed(const QString& text, QLatin1StringView open, QLatin1StringView close)
{
    return text.startsWith(open) && text.endsWith(close);
}

QJsonObject systemProperty(const QString& property)
{
    return QJsonObject{{QStringLiteral("Property"), property}, {QStringLiteral("Lenght"), 0}};
}

} // namespace

TaggablePtr TagBuilder::buildFromString(const QString& text)
{
    // Four characters are the brackets alone; the content needs at least one more.
    if (text.size() <= 4 || !isEnclosed(text, QLatin1StringView("[["), QLatin1StringView("]]")))
        return nullptr;
    // The attribute form's quotes and apostrophes are read back; its "&amp;" is the HTML
    // reader's to undo.
    const QString json = TagEscaping::restoreQuotes(text.mid(2, text.size() - 4));
    const std::optional<QJsonObject> object = MergeTagJson::parseObject(json);
    if (!object)
        return nullptr;

    // A single capitalised key switches the lower-case ones off, even when its value is no object:
    // {"Field":1,"link":{}} gives null.
    const bool capitalised = object->contains(QLatin1String("Field")) || object->contains(QLatin1String("System")) ||
                             object->contains(QLatin1String("Link"));
    const QJsonValue field = object->value(capitalised ? QStringLiteral("Field") : QStringLiteral("field"));
    const QJsonValue system = object->value(capitalised ? QStringLiteral("System") : QStringLiteral("system"));
    const QJsonValue link = object->value(capitalised ? QStringLiteral("Link") : QStringLiteral("link"));
    // A key that is absent or holds something other than an object fails its test and the next
    // kind is tried.
    if (field.isObject())
        return std::make_shared<FieldMergeTag>(field.toObject());
    if (system.isObject())
        return std::make_shared<SystemMergeTag>(system.toObject());
    if (link.isObject())
        return std::make_shared<LinkMergeTag>(link.toObject());
    return nullptr;
}

TaggablePtr TagBuilder::buildFromSimpleString(const QString& text)
{
    if (text.size() < 5)
        return nullptr;
    if (isEnclosed(text, QLatin1StringView("[["), QLatin1StringView("]]")))
        return buildFromString(text);

    // Both shown forms have two-character marks, so one cut serves them: "((Name))" has 8
    // characters and gives "Name", with the length 4.
    const QString caption = text.mid(2, text.size() - 4);
    if (isEnclosed(text, QLatin1StringView("(("), QLatin1StringView("))"))) {
        auto tag = std::make_shared<FieldMergeTag>();
        tag->setCaption(caption);
        tag->setID(caption);
        tag->setLength(int(caption.size()));
        return tag;
    }
    if (isEnclosed(text, QLatin1StringView("<<"), QLatin1StringView(">>"))) {
        auto tag = std::make_shared<SystemMergeTag>();
        tag->setCaption(caption);
        tag->setLength(int(caption.size()));
        // The shown form does not say which fact it stands for, so the caption is compared, case
        // included, with the current interface texts. A caption that matches neither still gives a
        // tag, with a campaign object.
        if (caption == SystemMergeTag::campaignNameCaption())
            tag->setCampaign(systemProperty(QStringLiteral("Metadata.DisplayName")));
        else if (caption == SystemMergeTag::mailingDateCaption())
            tag->setDate(systemProperty(QStringLiteral("Metadata.SentDate")));
        else
            tag->setCampaign(systemProperty(QString(QLatin1String(""))));
        return tag;
    }
    return nullptr;
}
