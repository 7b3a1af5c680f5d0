#include "PictureReferences.h"

#include <QByteArray>
#include <QRegularExpression>

#include <gumbo.h>

#include <map>

namespace PictureReferences {

namespace {

QString written(const GumboStringPiece& piece)
{
    return QString::fromUtf8(piece.data, qsizetype(piece.length));
}

QString quotedAttribute(const QString& value)
{
    QString text = value;
    text.replace(u'&', QLatin1String("&amp;")).replace(u'"', QLatin1String("&quot;"));
    return u'"' + text + u'"';
}

QString elementName(const GumboElement& element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromUtf8(gumbo_normalized_tagname(element.tag));
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    return written(original).toLower();
}

bool isConditional(const QString& comment)
{
    return comment.trimmed().startsWith(QLatin1String("[if"), Qt::CaseInsensitive) && comment.contains(u'>');
}

// Replacements of the text by byte offset: an element the parser copies (a formatting
// element reopened) points at the same written attribute as the first.
struct Splices
{
    const char* text;
    std::map<qsizetype, std::pair<qsizetype, QString>> byOffset;

    void add(const GumboStringPiece& piece, const QString& replacement)
    {
        if (piece.data && piece.length > 0)
            byOffset[qsizetype(piece.data - text)] = {qsizetype(piece.length), replacement};
    }
};

void walk(const GumboNode* node, const Rewrite& rewrite, bool inComment, Splices& splices)
{
    if (node->type == GUMBO_NODE_COMMENT) {
        const QString text = QString::fromUtf8(node->v.text.text);
        const QString original = written(node->v.text.original_text);
        if (!isConditional(text) || !original.startsWith(QLatin1String("<!--")) ||
            !original.endsWith(QLatin1String("-->")))
            return;
        const QString rewritten = rewriteConditionalComment(text, rewrite);
        if (rewritten != text)
            splices.add(node->v.text.original_text, QStringLiteral("<!--") + rewritten + QStringLiteral("-->"));
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE && node->type != GUMBO_NODE_DOCUMENT)
        return;
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    if (node->type != GUMBO_NODE_DOCUMENT) {
        const GumboElement& element = node->v.element;
        const QString name = elementName(element);
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            const QString attributeName = QString::fromUtf8(attribute->name).toLower();
            const QString value = QString::fromUtf8(attribute->value);
            std::optional<Kind> kind;
            if (attributeName == u"src" && name == u"img")
                kind = Kind::ImageSource;
            else if (attributeName == u"src" && name.startsWith(QLatin1String("v:")))
                kind = Kind::Vml;
            else if (attributeName == u"background")
                kind = Kind::Background;
            if (kind && (inComment || *kind != Kind::ImageSource)) {
                if (const std::optional<QString> address = rewrite({value, *kind, inComment}))
                    splices.add(attribute->original_value, quotedAttribute(*address));
            } else if (attributeName == u"style") {
                const QString css = rewriteCss(value, [&](const QString& address) {
                    return rewrite({address, Kind::Style, inComment});
                });
                if (css != value)
                    splices.add(attribute->original_value, quotedAttribute(css));
            }
        }
        if (name == u"style") {
            for (unsigned i = 0; i < children.length; ++i) {
                const auto* child = static_cast<const GumboNode*>(children.data[i]);
                if (child->type != GUMBO_NODE_TEXT && child->type != GUMBO_NODE_WHITESPACE)
                    continue;
                // A style sheet is raw text: its written text is its text.
                const QString text = written(child->v.text.original_text);
                const QString css = rewriteCss(text, [&](const QString& address) {
                    return rewrite({address, Kind::Style, inComment});
                });
                if (css != text)
                    splices.add(child->v.text.original_text, css);
            }
            return;
        }
    }
    for (unsigned i = 0; i < children.length; ++i)
        walk(static_cast<const GumboNode*>(children.data[i]), rewrite, inComment, splices);
}

QString rewriteMarkupText(const QString& html, const Rewrite& rewrite, bool inComment)
{
    const QByteArray utf8 = html.toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    if (!output)
        return html;
    Splices splices{utf8.constData(), {}};
    walk(output->document, rewrite, inComment, splices);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    if (splices.byOffset.empty())
        return html;
    QByteArray out;
    out.reserve(utf8.size());
    qsizetype at = 0;
    for (const auto& [offset, replacement] : splices.byOffset) {
        if (offset < at)
            continue;
        out += utf8.mid(at, offset - at);
        out += replacement.second.toUtf8();
        at = offset + replacement.first;
    }
    out += utf8.mid(at);
    return QString::fromUtf8(out);
}

} // namespace

QString rewriteCss(const QString& css, const std::function<std::optional<QString>(const QString& address)>& rewrite)
{
    if (!css.contains(QLatin1String("url"), Qt::CaseInsensitive))
        return css;
    static const QRegularExpression url(QStringLiteral("url\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)\\s'\"]*))\\s*\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator found = url.globalMatch(css); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        int group = 1;
        while (group < 3 && match.capturedStart(group) < 0)
            ++group;
        const std::optional<QString> address = rewrite(match.captured(group).trimmed());
        if (!address)
            continue;
        out += QStringView(css).mid(at, match.capturedStart() - at);
        // In quotes, with the characters that would end them escaped.
        out += QStringLiteral("url('") + QString(*address).replace(u'\'', QLatin1String("%27")) + QStringLiteral("')");
        at = match.capturedEnd();
    }
    if (at == 0)
        return css;
    out += QStringView(css).mid(at);
    return out;
}

QString rewriteMarkup(const QString& html, const Rewrite& rewrite)
{
    return rewriteMarkupText(html, rewrite, false);
}

QString rewriteConditionalComment(const QString& comment, const Rewrite& rewrite)
{
    if (!isConditional(comment))
        return comment;
    const qsizetype open = comment.indexOf(u'>') + 1;
    const qsizetype close = comment.lastIndexOf(QLatin1String("<![endif]"), -1, Qt::CaseInsensitive);
    const qsizetype end = close >= open ? close : comment.size();
    const QString markup = comment.mid(open, end - open);
    const QString rewritten = rewriteMarkupText(markup, rewrite, true);
    if (rewritten == markup)
        return comment;
    return comment.left(open) + rewritten + comment.mid(end);
}

} // namespace PictureReferences
