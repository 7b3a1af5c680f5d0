#pragma once

#include "LinkMergeTag.h"

#include <QList>
#include <QString>

// The text version of a message as its editor shows it, away from any widget: runs of
// plain text, tagged links (readable address text standing for a link tag), link
// tokens (one object character standing for an unsubscribe or web-copy link tag) and
// other inline objects. The stored text holds merge tags as "[[…]]"; field tags are
// shown as "((caption))" and stay so once stored.
struct TextEditorRun
{
    enum class Kind
    {
        Text,
        // `text` shown, `tag` written back whatever the text becomes.
        TaggedLink,
        // A link value that did not come from a tag (pasted, detected): `text` shown and
        // `url` its address.
        ForeignLink,
        // One object character; `fileName` is its file form's name.
        Token,
        Object,
    };
    Kind kind = Kind::Text;
    QString text;
    QString url;
    QString fileName;
    LinkMergeTagPtr tag;

    static TextEditorRun plain(const QString& text) { return {Kind::Text, text, {}, {}, {}}; }
    static TextEditorRun taggedLink(const QString& text, LinkMergeTagPtr tag)
    {
        return {Kind::TaggedLink, text, {}, {}, std::move(tag)};
    }
    static TextEditorRun foreignLink(const QString& text, const QString& url)
    {
        return {Kind::ForeignLink, text, url, {}, {}};
    }
    static TextEditorRun token(LinkMergeTagPtr tag);
    static TextEditorRun object(const QString& fileName) { return {Kind::Object, {}, {}, fileName, {}}; }
};
using TextEditorRuns = QList<TextEditorRun>;

namespace TextEditorText {

// Unsubscribe (one click) and web copy: the kinds shown as tokens.
bool isTokenKind(std::optional<int> kind);

// The stored text as editor runs. A "[[…]]" that does not parse and a system tag stay
// their characters; a field tag gives "((caption))"; link tags of the token kinds give
// tokens, others tagged links over their display address.
TextEditorRuns editorTextFromStored(const QString& stored);
// The stored text back: a tagged link gives its tag's stored form, a foreign link a new
// tracked link tag of the kind its address names, an object its file name without its
// last two extensions (a token: its tag's stored form).
QString storedFromEditorText(const TextEditorRuns& runs);

// The address as shown: field tags inside as "((caption))", "{…}" pieces dropped.
QString displayURL(const LinkMergeTag& tag);
// A token's file name: the stored form + ".myspecialmarker.tiff".
QString tokenFileName(const LinkMergeTag& tag);
// The name without its last two path extensions.
QString stemOfFileName(const QString& fileName);
// The address a tagged link carries in the editor: a fixed host and a fresh short
// identifier, so that two links never merge into one run.
QString placeholderURL();
bool isPlaceholderURL(const QString& url);

// The text with its tags brought to one form, so that a text version and the text
// made from the HTML compare alike: unsubscribe and web-copy links as "{$TYPE}",
// other links as their address, fields "((caption))", system tags "<<caption>>",
// "{name}" as "((name))", any other tag removed.
QString cleanTagsInText(const QString& text);

} // namespace TextEditorText
