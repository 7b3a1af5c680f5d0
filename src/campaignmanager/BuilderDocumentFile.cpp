#include "BuilderDocumentFile.h"

#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "html/FieldMergeTag.h"
#include "html/HTMLManagerEditor.h"
#include "html/HTMLManagerSending.h"
#include "html/HtmlReferences.h"
#include "html/LinkMergeTag.h"
#include "html/TagBuilder.h"
#include "html/TagTemplate.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const QChar kStoredQuote(0x00A4);

struct Field
{
    QString ID;
    QString caption;
};

// The address of a Link row with its field tags brought up to date with the recipient
// fields: a field found by identifier takes its current caption, one found by caption
// only its identifier, one found by neither becomes "{caption}".
QString currentAddress(const QString& address, const QList<Field>& fields)
{
    QString result;
    for (const TagToken& token : TagTemplate::tokenizedArrayWithString(address)) {
        if (const QString* text = std::get_if<QString>(&token)) {
            result += *text;
            continue;
        }
        const TaggablePtr& tag = std::get<TaggablePtr>(token);
        const auto field = std::dynamic_pointer_cast<FieldMergeTag>(tag);
        if (!field) {
            result += tag->tagString();
            continue;
        }
        FieldMergeTag current = *field;
        const QString id = field->ID().value_or(QString());
        const QString caption = field->caption().value_or(QString());
        if (id.toLower() == u"email") {
            result += current.htmlTagStringForEdition();
            continue;
        }
        const Field* byID = nullptr;
        const Field* byCaption = nullptr;
        for (const Field& candidate : fields) {
            if (!byID && candidate.ID == id)
                byID = &candidate;
            if (!byCaption && candidate.caption == caption)
                byCaption = &candidate;
        }
        if (byID) {
            if (!byCaption) {
                current.setCaption(byID->caption);
                current.setLength(int(byID->caption.size()));
            }
            result += current.htmlTagStringForEdition();
        } else if (byCaption) {
            current.setID(byCaption->ID);
            result += current.htmlTagStringForEdition();
        } else {
            result += u'{' + caption + u'}';
        }
    }
    return result;
}

QVariantMap newLinkRow(const LinkMergeTag& tag, const QString& contentID)
{
    return {{QStringLiteral("ID"), tag.ID().value_or(QString())},
            {QStringLiteral("TrackingID"), QString(QLatin1String(""))},
            {QStringLiteral("URL"), tag.URLString()},
            {QStringLiteral("XPath"), QString(QLatin1String(""))},
            {QStringLiteral("Content_ID"), contentID},
            {QStringLiteral("Kind"), tag.kind() ? QVariant(*tag.kind()) : QVariant()},
            {QStringLiteral("DisplayName"), QVariant()},
            {QStringLiteral("GoogleAnalyticsContent"), QVariant()}};
}

} // namespace

namespace BuilderDocumentFile {

QString loadPass(const QString& stored, const LinkScope& scope)
{
    // The Link rows and the recipient fields are read once, the changed rows written
    // together at the end.
    QHash<QString, QVariantMap> rows;
    QList<Field> fields;
    if (scope.repository) {
        for (const QVariantMap& row : scope.repository->linksWhereContentID(scope.contentID))
            rows.insert(row.value(QStringLiteral("ID")).toString(), row);
        for (const auto& field : scope.repository->recipientFields())
            fields.append({field->ID().toString(), field->Caption()});
    }
    QList<QVariantMap> written;

    QString result;
    result.reserve(stored.size() + stored.size() / 8);
    const auto text = [&](const QString& piece) {
        // Outside tags a stored quote sits in an attribute value: an entity keeps the
        // value whole.
        QString plain = piece;
        result += plain.replace(kStoredQuote, QLatin1String("&quot;"));
    };
    const auto tag = [&](const QString& original) {
        // The tag is an attribute value: its character references are the HTML reader's
        // to undo, its stored quotes the tag reader's.
        const auto link =
            std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(HtmlReferences::unescape(original)));
        if (!link) {
            // Not a link tag: the text stays as the user left it.
            text(original);
            return;
        }
        LinkMergeTag current = *link;
        const QString id = current.ID().value_or(QString());
        if (!id.isEmpty() && scope.repository) {
            const auto found = rows.constFind(id);
            if (found != rows.constEnd()) {
                const QString address = currentAddress(found->value(QStringLiteral("URL")).toString(), fields);
                current.setUrlString(address);
                if (address != found->value(QStringLiteral("URL")).toString()) {
                    QVariantMap row = *found;
                    row.insert(QStringLiteral("URL"), address);
                    written.append(row);
                    rows.insert(id, row);
                }
            } else {
                current.setID(UUIDShort::UUIDShortString());
                const QVariantMap row = newLinkRow(current, scope.contentID);
                written.append(row);
                rows.insert(*current.ID(), row);
            }
        }
        result += current.htmlTagString();
    };
    TagTemplate::build(stored, text, tag);

    if (scope.repository && !written.isEmpty() && !scope.repository->insertOrReplaceLinks(written))
        QV_LOG_ERROR("BuilderDocument : the Link rows of the document could not be written");
    return result;
}

std::optional<QString> storedForm(const QString& htmlElementMarkup)
{
    const std::optional<QString> hex = HTMLManager::SwitchRGBColors(htmlElementMarkup);
    if (!hex)
        return std::nullopt;
    // A typed "¤" becomes an entity before "¤" takes the place of the quotes; the tags
    // already hold theirs.
    QString result = HTMLManager::html401StrictDoctype();
    result.reserve(hex->size() + 128);
    TagTemplate::build(
        *hex,
        [&](const QString& piece) {
            QString plain = piece;
            result += plain.replace(kStoredQuote, QLatin1String("&#164;"))
                          .replace(QLatin1String("&quot;"), QString(kStoredQuote));
        },
        [&](const QString& tagText) { result += tagText; });
    return result;
}

std::optional<QString> readableDocument(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError() || text.contains(QChar(0)))
        return std::nullopt;
    static const QRegularExpression htmlElement(QStringLiteral("<html[\\s>]"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (!htmlElement.match(text).hasMatch())
        return std::nullopt;
    return text;
}

} // namespace BuilderDocumentFile
