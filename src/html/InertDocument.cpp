#include "InertDocument.h"

#include "Html5Document.h"

#include <QRegularExpression>
#include <QSet>

namespace InertDocument {

namespace {

bool isRunningElement(const Html5Node& node)
{
    static const QSet<QString> names = {QStringLiteral("script"),   QStringLiteral("iframe"), QStringLiteral("frame"),
                                        QStringLiteral("frameset"), QStringLiteral("object"), QStringLiteral("embed"),
                                        QStringLiteral("applet"),   QStringLiteral("base")};
    if (names.contains(node.name()))
        return true;
    return node.name() == u"meta" &&
           node.attribute(QStringLiteral("http-equiv")).value_or(QString()).trimmed().toLower() == u"refresh";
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

bool isInertOnclick(const QString& name, const QString& value)
{
    const QString trimmed = value.trimmed();
    return name == u"onclick" && (trimmed == u"return false" || trimmed == u"false");
}

void clean(Html5Node* node, QStringList& dropped)
{
    for (qsizetype i = 0; i < node->childCount(); ++i) {
        Html5Node* child = node->child(i);
        if (!child->isElement())
            continue;
        if (isRunningElement(*child)) {
            dropped.append(child->name() + QStringLiteral(" element"));
            child->remove();
            --i;
            continue;
        }
        QStringList names;
        for (const auto& [name, value] : child->attributes()) {
            const bool handler = name.startsWith(u"on", Qt::CaseInsensitive) && !isInertOnclick(name, value);
            if (handler || name == u"srcdoc" || isScriptAddress(value))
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
    static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = head.match(html);
    QString shown = html;
    if (found.hasMatch())
        return shown.insert(found.capturedEnd(), policy);
    // Without a head the parser makes one for the element before the html element.
    static const QRegularExpression doctype(QStringLiteral("^\\s*<!DOCTYPE[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch declared = doctype.match(html);
    return shown.insert(declared.hasMatch() ? declared.capturedEnd() : 0, policy);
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
    if (!result.dropped.isEmpty())
        result.html = document->innerHtml();
    return result;
}

} // namespace InertDocument
