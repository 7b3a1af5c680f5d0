#include "InertDocument.h"

#include "Html5Document.h"
#include "LibxmlReading.h"

#include <QRegularExpression>
#include <QSet>

namespace InertDocument {

namespace {

// The name a tag reads as for a lenient reader (libxml2's, older mail programs'): the
// letters, digits and ":_.-" it begins with, after its last prefix. "x:script",
// "script<b" and "script" followed by a no-break space are scripts there, while the
// HTML5 rules read them as unknown elements.
QString leniently(const QString& name)
{
    qsizetype end = 0;
    while (end < name.size()) {
        const QChar c = name.at(end);
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == u':' || c == u'_' || c == u'.' || c == u'-')))
            break;
        ++end;
    }
    const QString read = name.left(end).toLower();
    return read.mid(read.lastIndexOf(u':') + 1);
}

bool isRunningElement(const Html5Node& node, const QString& name)
{
    static const QSet<QString> names = {
        QStringLiteral("script"),   QStringLiteral("iframe"), QStringLiteral("frame"),
        QStringLiteral("frameset"), QStringLiteral("object"), QStringLiteral("embed"),
        QStringLiteral("applet"),   QStringLiteral("base"),   QStringLiteral("bgsound")};
    if (names.contains(name))
        return true;
    // A link brings a style sheet or an icon; any other kind (an import, a prefetch of a
    // document) loads what the message does not show.
    if (name == u"link") {
        const QStringList kinds = node.attribute(QStringLiteral("rel"))
                                      .value_or(QString())
                                      .toLower()
                                      .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return !kinds.contains(u"stylesheet") && !kinds.contains(u"icon");
    }
    return name == u"meta" &&
           node.attribute(QStringLiteral("http-equiv")).value_or(QString()).trimmed().toLower() == u"refresh";
}

// Style that older mail programs run: an expression, a behaviour, a binding or a script
// address, read through the comments and escapes that would hide it.
bool isRunningStyle(const QString& style)
{
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression escape(QStringLiteral("\\\\([0-9a-fA-F]{1,6})\\s?"));
    static const QRegularExpression running(
        QStringLiteral("expression\\(|javascript:|vbscript:|behavior:|-moz-binding"));
    // Most styles hold none of the words and hide nothing: they are not read further.
    const bool hiding = style.contains(u'\\') || style.contains(QLatin1String("/*"));
    if (!hiding && !style.contains(QLatin1String("expression"), Qt::CaseInsensitive) &&
        !style.contains(QLatin1String("script"), Qt::CaseInsensitive) &&
        !style.contains(QLatin1String("behavior"), Qt::CaseInsensitive) &&
        !style.contains(QLatin1String("binding"), Qt::CaseInsensitive))
        return false;
    QString text = style;
    text.remove(comment);
    QString decoded;
    decoded.reserve(text.size());
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator found = escape.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        decoded += QStringView(text).mid(at, match.capturedStart() - at);
        const char32_t code = match.captured(1).toUInt(nullptr, 16);
        if (code > 0 && code <= 0x10FFFF)
            decoded += QString::fromUcs4(&code, 1);
        at = match.capturedEnd();
    }
    decoded += QStringView(text).mid(at);
    QString compact;
    compact.reserve(decoded.size());
    for (const QChar c : std::as_const(decoded)) {
        if (c != u'\\' && !c.isSpace() && c.unicode() != 0)
            compact += c.toLower();
    }
    return running.match(compact).hasMatch();
}

QString textOf(const Html5Node& node)
{
    QString text;
    for (qsizetype i = 0; i < node.childCount(); ++i) {
        if (node.child(i)->type() == Html5Node::Type::Text)
            text += node.child(i)->text();
    }
    return text;
}

// The address as a browser reads its scheme: without the spaces and control characters
// it ignores, in lower case.
bool isScriptAddress(const QString& value)
{
    QString compact;
    compact.reserve(qMin<qsizetype>(value.size(), 32));
    for (const QChar c : value) {
        if (c.unicode() > 0x20)
            compact += c.toLower();
        if (compact.size() >= 16)
            break;
    }
    return compact.startsWith(u"javascript:") || compact.startsWith(u"vbscript:") ||
           compact.startsWith(u"data:text/html");
}

// A value that ends a raw-text element or a comment: once the parser of a mail program
// reads the element around it as HTML where this one read it as SVG or MathML (an end
// tag such as "</p>" leaves them for one, not for the other), the value's rest becomes
// markup, an image's error handler for one.
bool endsRawTextOrComment(const QString& value)
{
    static const QRegularExpression end(
        QStringLiteral(
            "</(?:style|title|textarea|xmp|noembed|noframes|noscript|script|iframe|plaintext)|--!?>|\\]\\]>"),
        QRegularExpression::CaseInsensitiveOption);
    // An end tag needs no ">" of its own: the one of the element written around it does.
    return (value.contains(u'<') || value.contains(u'>')) && end.match(value).hasMatch();
}

bool isInertOnclick(const QString& name, const QString& value)
{
    const QString trimmed = value.trimmed();
    return name == u"onclick" && (trimmed == u"return false" || trimmed == u"false");
}

// An SVG animation that writes an address or an event handler: it runs a script
// once the document plays, whatever the attributes it holds.
bool isScriptingAnimation(const Html5Node& node)
{
    static const QSet<QString> animations = {QStringLiteral("set"), QStringLiteral("animate"),
                                             QStringLiteral("animatemotion"), QStringLiteral("animatetransform"),
                                             QStringLiteral("animatecolor")};
    if (!animations.contains(node.name().toLower()))
        return false;
    for (const auto& [name, value] : node.attributes()) {
        if (name.toLower() != u"attributename")
            continue;
        const QString target = value.trimmed().toLower();
        return target == u"href" || target == u"xlink:href" || target.startsWith(u"on");
    }
    return false;
}

bool isInsideForeignContent(const Html5Node& node)
{
    for (const Html5Node* ancestor = node.parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor->name() == u"svg" || ancestor->name() == u"math")
            return true;
    }
    return false;
}

// Text that is written out as it stands (a style's) but that a browser reads as markup
// once the element is inside SVG or MathML: an escaped "<img onerror>" there would come
// back as an element.
bool holdsMarkupReadAsElements(const Html5Node& node)
{
    if (node.name() != u"style" || !isInsideForeignContent(node))
        return false;
    for (qsizetype i = 0; i < node.childCount(); ++i) {
        if (node.child(i)->type() == Html5Node::Type::Text && node.child(i)->text().contains(u'<'))
            return true;
    }
    return false;
}

void clean(Html5Node* node, QStringList& dropped);

// A comment that Outlook and older Internet Explorers read as markup when its condition
// holds ("<!--[if mso]>...<![endif]-->"): one whose markup holds a script part is left
// out whole, as the markup outside comments would lose that part.
bool isRunningConditionalComment(const Html5Node& comment)
{
    const QString& text = comment.text();
    if (!text.trimmed().startsWith(QLatin1String("[if"), Qt::CaseInsensitive))
        return false;
    const qsizetype open = text.indexOf(u'>');
    if (open < 0)
        return false;
    const std::unique_ptr<Html5Document> markup = Html5Document::parse(text.mid(open + 1));
    if (!markup)
        return false;
    QStringList inside;
    clean(markup->document(), inside);
    return !inside.isEmpty();
}

void clean(Html5Node* node, QStringList& dropped)
{
    for (qsizetype i = 0; i < node->childCount(); ++i) {
        Html5Node* child = node->child(i);
        if (child->type() == Html5Node::Type::Comment && isRunningConditionalComment(*child)) {
            dropped.append(QStringLiteral("conditional comment"));
            child->remove();
            --i;
            continue;
        }
        if (!child->isElement())
            continue;
        // Read here as elements (the parser runs without scripts), a noscript's content
        // would be read as text up to its first "</noscript>" by a browser that runs
        // them, which lets an attribute value become markup: its content takes its place.
        if (child->name() == u"noscript") {
            dropped.append(QStringLiteral("noscript element"));
            std::unique_ptr<Html5Node> wrapper = node->takeChild(i);
            for (qsizetype k = 0; wrapper->childCount() > 0; ++k)
                node->insertChild(i + k, wrapper->takeChild(0));
            --i;
            continue;
        }
        const QString readElsewhere = leniently(child->name());
        if (isRunningElement(*child, child->name()) || isRunningElement(*child, readElsewhere) ||
            holdsMarkupReadAsElements(*child) || isScriptingAnimation(*child) ||
            ((child->name() == u"style" || readElsewhere == u"style") && isRunningStyle(textOf(*child)))) {
            dropped.append(child->name() + QStringLiteral(" element"));
            child->remove();
            --i;
            continue;
        }
        QStringList names;
        for (const auto& [name, value] : child->attributes()) {
            const bool handler = name.startsWith(u"on", Qt::CaseInsensitive) && !isInertOnclick(name, value);
            if (handler || name == u"srcdoc" || isScriptAddress(value) || endsRawTextOrComment(value) ||
                (name.compare(u"style", Qt::CaseInsensitive) == 0 && isRunningStyle(value)))
                names.append(name);
        }
        for (const QString& name : names) {
            dropped.append(name + QStringLiteral(" attribute"));
            child->removeAttribute(name);
        }
        clean(child, dropped);
    }
}

} // namespace

QStringList removeScripts(Html5Node* root)
{
    QStringList dropped;
    if (root)
        clean(root, dropped);
    return dropped;
}

QString scriptPolicy()
{
    return QStringLiteral("script-src 'none'; object-src 'none'; frame-src 'none'; child-src 'none'; "
                          "base-uri 'none'; form-action 'none'");
}

QString withScriptPolicy(const QString& html, const QString& markerClass)
{
    QString policy = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"%1\"").arg(scriptPolicy());
    if (!markerClass.isEmpty())
        policy += QStringLiteral(" class=\"%1\"").arg(markerClass.toHtmlEscaped());
    policy += u'>';
    // Placed where the parser reads it, not where a "<head" is written: that may be in a
    // comment or an attribute value, which would leave the document without its policy.
    QString shown = html;
    return shown.insert(Html5Document::headContentStart(html), policy);
}

QString shown(const QString& html, const QString& markerClass)
{
    return withScriptPolicy(withoutScripts(html).html, markerClass);
}

Result withoutScripts(const QString& html)
{
    Result result{html, {}};
    const std::unique_ptr<Html5Document> document = Html5Document::parse(html);
    if (!document)
        return result;
    clean(document->document(), result.dropped);
    // Forms that another reader takes for markup are written back as this one read them.
    if (!result.dropped.isEmpty() || document->holdsFormsReadOtherwise)
        result.html = document->innerHtml();
    return result;
}

Result forStorage(const QString& html)
{
    Result result{html, {}};
    // Each pass writes back what one reading leaves; a few are enough for any document
    // that is not made to differ between the two readers at every writing.
    constexpr int kPasses = 6;
    for (int pass = 0; pass < kPasses; ++pass) {
        const std::unique_ptr<Html5Document> html5 = Html5Document::parse(result.html);
        const std::unique_ptr<Html5Document> libxml = LibxmlReading::read(result.html);
        if (!html5)
            return withoutScripts(result.html);
        QStringList html5Dropped;
        clean(html5->document(), html5Dropped);
        QStringList libxmlDropped;
        if (libxml)
            clean(libxml->document(), libxmlDropped);
        if (html5Dropped.isEmpty() && libxmlDropped.isEmpty() && !html5->holdsFormsReadOtherwise)
            return result;
        if (!html5Dropped.isEmpty() || html5->holdsFormsReadOtherwise) {
            result.dropped += html5Dropped;
            result.html = html5->innerHtml();
        } else {
            result.dropped += libxmlDropped;
            result.html = libxml->innerHtml();
        }
    }
    // Still read otherwise at every writing: only the document's text is kept, as text.
    result.dropped.append(QStringLiteral("markup that does not read back as written"));
    result.html = QStringLiteral("<html><head></head><body><pre>") + result.html.toHtmlEscaped() +
                  QStringLiteral("</pre></body></html>");
    return result;
}

} // namespace InertDocument
