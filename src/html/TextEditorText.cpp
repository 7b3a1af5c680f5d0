/*
 * Converts a message text between its stored form and the runs an editor shows. Reading goes
 * through TagTemplate::build and TagBuilder, which decide for each stored tag whether it becomes a
 * token, a tagged link or plain characters. Writing joins the runs again, taking a link from its
 * tag and a token from its file name. The round trip is not exact: a field tag becomes
 * "((caption))" text and is stored as that. cleanTagsInText stands apart and makes a form for
 * comparison.
 */
#include "TextEditorText.h"

#include "FieldMergeTag.h"
#include "SystemMergeTag.h"
#include "TagBuilder.h"
#include "TagTemplate.h"
#include "core/CategoriesTODO.h"
#include "core/UUIDShort.h"

namespace {

// isPlaceholderURL knows an address by this prefix alone, so after a change here it no longer
// recognises addresses built with the old one.
const QString kPlaceholderPrefix = QStringLiteral("http://text-link.tarvonel.invalid/");

QString captionOf(const Taggable& tag)
{
    return tag.caption().value_or(QString());
}

} // namespace

TextEditorRun TextEditorRun::token(LinkMergeTagPtr tag)
{
    TextEditorRun run;
    run.kind = Kind::Token;
    // The name must be made before the move below, which leaves `tag` null. A null tag gives an
    // empty name, which is stored as nothing.
    run.fileName = tag ? TextEditorText::tokenFileName(*tag) : QString();
    run.tag = std::move(tag);
    return run;
}

namespace TextEditorText {

bool isTokenKind(std::optional<int> kind)
{
    // An absent kind equals neither number, so a link tag without one is shown as a tagged link.
    return kind == 19 || kind == 20;
}

QString displayURL(const LinkMergeTag& tag)
{
    // Inner stored tags are shown by their caption whatever their kind. An absent caption counts
    // as an empty one.
    return TagTemplate::templateUsingTagBlock(
        tag.URLString(),
        [](const TaggablePtr& inner) -> QString {
            if (!inner)
                return {};
            return FieldMergeTag::pTagStringWithCaption(captionOf(*inner));
        },
        [](const QString&) { return QString(); },
        [](const QString& body) { return FieldMergeTag::pTagStringWithCaption(body); });
}

TextEditorRuns editorTextFromStored(const QString& stored)
{
    TextEditorRuns runs;
    // Extends the last run when that is text, so neighbouring pieces never make two text runs: "Hi
    // ", a field tag "Town" and "!" end as the single run "Hi ((Town))!".
    const auto appendText = [&runs](const QString& text) {
        if (text.isEmpty())
            return;
        if (!runs.isEmpty() && runs.last().kind == TextEditorRun::Kind::Text)
            runs.last().text += text;
        else
            runs.append(TextEditorRun::plain(text));
    };
    TagTemplate::build(stored, appendText, [&](const QString& tagText) {
        // Null when nothing could be built; both casts below then give null too, and the tag's own
        // characters are kept.
        const TaggablePtr tag = TagBuilder::buildFromString(tagText);
        if (const auto link = std::dynamic_pointer_cast<LinkMergeTag>(tag)) {
            if (isTokenKind(link->kind()))
                runs.append(TextEditorRun::token(link));
            else
                runs.append(TextEditorRun::taggedLink(displayURL(*link), link));
        } else if (const auto field = std::dynamic_pointer_cast<FieldMergeTag>(tag)) {
            appendText(FieldMergeTag::pTagStringWithCaption(captionOf(*field)));
        } else {
            // Unparsable and system tags: the editor has no form for them.
            appendText(tagText);
        }
    });
    return runs;
}

QString storedFromEditorText(const TextEditorRuns& runs)
{
    QString stored;
    for (const TextEditorRun& run : runs) {
        switch (run.kind) {
        case TextEditorRun::Kind::Text:
            stored += run.text;
            break;
        case TextEditorRun::Kind::TaggedLink:
            stored += run.tag ? run.tag->tagString() : run.text;
            break;
        case TextEditorRun::Kind::ForeignLink:
            // Without an address no tag is made, and the shown characters are stored as they are.
            if (run.url.isEmpty()) {
                stored += run.text;
            } else {
                stored += LinkMergeTag::withID(UUIDShort::UUIDShortString(), true, run.text,
                                               CategoriesTODO::linkKindWithURL(run.text))
                              .tagString();
            }
            break;
        case TextEditorRun::Kind::Token:
        case TextEditorRun::Kind::Object:
            // The file name carries the stored form, so a token is written back without looking at
            // `run.tag`.
            stored += stemOfFileName(run.fileName);
            break;
        }
    }
    return stored;
}

QString tokenFileName(const LinkMergeTag& tag)
{
    return tag.tagString() + QStringLiteral(".myspecialmarker.tiff");
}

QString stemOfFileName(const QString& fileName)
{
    QString stem = fileName;
    // Two rounds match the two extensions added by tokenFileName, so dots inside the tag's JSON
    // survive. "photo.png" has a single extension and gives "photo"; ".tiff" stays whole because
    // its dot is at 0.
    for (int i = 0; i < 2; ++i) {
        const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
        // An extension never holds a separator.
        if (dot <= 0 || stem.indexOf(QLatin1Char('/'), dot) >= 0)
            break;
        stem.truncate(dot);
    }
    return stem;
}

QString placeholderURL()
{
    return kPlaceholderPrefix + UUIDShort::UUIDShortString();
}

bool isPlaceholderURL(const QString& url)
{
    return url.startsWith(kPlaceholderPrefix);
}

QString cleanTagsInText(const QString& text)
{
    const auto nameAsField = [](const QString& body) { return FieldMergeTag::pTagStringWithCaption(body); };
    return TagTemplate::templateUsingTagBlock(
        text,
        [&nameAsField](const TaggablePtr& tag) -> QString {
            if (const auto link = std::dynamic_pointer_cast<LinkMergeTag>(tag)) {
                const QString type = link->type().value_or(QString());
                // Answers are not scanned again; otherwise the curly pass would turn "{$WEBCOPY}"
                // into "(($WEBCOPY))".
                if (type == QLatin1String("UNSUBSCRIBEREAL") || type == QLatin1String("WEBCOPY"))
                    return QStringLiteral("{$%1}").arg(type);
                // Inside an address, tags other than fields vanish. A "{name}" piece becomes
                // "((name))" here, whereas displayURL drops it.
                return TagTemplate::templateUsingTagBlock(
                    link->URLString(),
                    [](const TaggablePtr& inner) -> QString {
                        if (const auto field = std::dynamic_pointer_cast<FieldMergeTag>(inner))
                            return FieldMergeTag::pTagStringWithCaption(captionOf(*field));
                        return {};
                    },
                    nameAsField);
            }
            if (const auto field = std::dynamic_pointer_cast<FieldMergeTag>(tag))
                return FieldMergeTag::pTagStringWithCaption(captionOf(*field));
            if (const auto system = std::dynamic_pointer_cast<SystemMergeTag>(tag))
                return QStringLiteral("<<%1>>").arg(captionOf(*system));
            return {};
        },
        nameAsField);
}

} // namespace TextEditorText
