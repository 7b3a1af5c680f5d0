/*
 * Splits a text into plain runs and placeholders and hands both, in order, to callbacks;
 * rewriting, listing and stripping are all built on that one scan, so they agree on what counts as
 * a placeholder. Curly groups are cut out first, and the pipe and percent forms are looked for
 * only in the runs between them. A tree walk applies a text pass to the text nodes and attribute
 * values of a parsed document. The list of what a send empties joins the two: it walks with a pass
 * that only collects and returns its input.
 */
#include "PlaceholderForms.h"

#include "LibxmlTree.h"
#include "TagBuilder.h"
#include "TagTemplate.h"

#include <QRegularExpression>

namespace PlaceholderForms {
namespace {

// Other tools' forms in the text between curly groups. A "%NAME%" starts with a letter
// and holds no space: "50 % off, 20 %" is no placeholder.
const QRegularExpression& pipesPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\|([^|*<>\\s]+)\\|\\*"));
    return pattern;
}

const QRegularExpression& pipesOrPercentPattern()
{
    // Group 1 holds a pipe name and group 2 a percent name. The lookarounds refuse a percent sign
    // that touches a letter or digit on its outer side, so "100%off%" gives no match while
    // "(%NAME%)" does.
    static const QRegularExpression pattern(
        QStringLiteral("\\*\\|([^|*<>\\s]+)\\|\\*|(?<![A-Za-z0-9%])%([A-Za-z][A-Za-z0-9_]*)%(?![A-Za-z0-9])"));
    return pattern;
}

// Reports the pieces from left to right and leaves out empty runs: "a*|X|*" gives the text "a",
// then the placeholder "X", and no closing text.
void scanRun(const QString& run, bool inAttribute, const std::function<void(const QString&)>& text,
             const std::function<void(const Placeholder&)>& placeholder)
{
    const QRegularExpression& pattern = inAttribute ? pipesPattern() : pipesOrPercentPattern();
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(run); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart(0) > from)
            text(run.mid(from, match.capturedStart(0) - from));
        // A group that took no part in the match has the start -1, which tells the two
        // alternatives apart.
        const bool pipes = match.capturedStart(1) >= 0;
        placeholder({pipes ? Form::Pipes : Form::Percent, match.captured(0), match.captured(pipes ? 1 : 2)});
        from = match.capturedEnd(0);
    }
    if (from < run.size())
        text(run.mid(from));
}

void scan(const QString& text, bool inAttribute, const std::function<void(const QString&)>& plain,
          const std::function<void(const Placeholder&)>& placeholder)
{
    TagTemplate::buildUsingCurlyBracket(
        text, [&](const QString& run) { scanRun(run, inAttribute, plain, placeholder); },
        [&](const QString& group) {
            // Without its outer braces "{{name}}" leaves "{name}", still enclosed, so it is the
            // double form and loses a second pair; "{name}" leaves "name" and is the single form.
            const QString body = group.mid(1, group.size() - 2);
            if (body.size() >= 2 && body.startsWith(u'{') && body.endsWith(u'}'))
                placeholder({Form::DoubleCurly, group, body.mid(1, body.size() - 2)});
            else
                placeholder({Form::Curly, group, body});
        });
}

// A cheap test that spares most texts the pass. It may say yes to a text without placeholders, but
// a form whose opening mark is missing here would never reach the pass; "((" is listed for passes
// that read that form themselves.
bool mayHoldPlaceholders(const QString& text)
{
    return text.contains(u'{') || text.contains(QLatin1String("((")) || text.contains(QLatin1String("*|")) ||
           text.contains(u'%');
}

// The stored link tag is read on its own; style and script inside attributes are not text.
bool skipsNames(const xmlAttr* attribute)
{
    const QString name = LibxmlTree::text(attribute->name).toLower();
    return name == QLatin1String("qvtag") || name == QLatin1String("style") || name.startsWith(QLatin1String("on"));
}

} // namespace

// Answers are appended and not scanned again, so a replacement that itself holds "{x}" stays as it
// is.
QString rewrite(const QString& text, bool inAttribute, const std::function<QString(const Placeholder&)>& answer)
{
    QString result;
    result.reserve(text.size());
    scan(
        text, inAttribute, [&result](const QString& run) { result += run; },
        [&](const Placeholder& found) { result += answer(found); });
    return result;
}

QList<Placeholder> find(const QString& text, bool inAttribute)
{
    QList<Placeholder> found;
    scan(
        text, inAttribute, [](const QString&) {}, [&found](const Placeholder& one) { found.append(one); });
    return found;
}

QString withoutOtherTools(const QString& text, bool inAttribute)
{
    return rewrite(text, inAttribute, [](const Placeholder& found) {
        return found.form == Form::Curly || found.form == Form::DoubleCurly ? found.written : QString();
    });
}

// Visits the nodes below the root, not the root's own attributes, and recurses once per element
// level. Comments and other node types are passed over.
void rewriteNamedTexts(xmlNode* root, const std::function<QString(const QString& text, bool inAttribute)>& passes)
{
    for (xmlNode* child = root->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE) {
            const QString text = LibxmlTree::text(child->content);
            if (mayHoldPlaceholders(text)) {
                const QString rewritten = passes(text, false);
                // Only a changed text is written back, so a pass that returns its input leaves the
                // tree untouched.
                if (rewritten != text)
                    xmlNodeSetContent(child, reinterpret_cast<const xmlChar*>(rewritten.toUtf8().constData()));
            }
            continue;
        }
        if (child->type != XML_ELEMENT_NODE)
            continue;
        // Braces in style and script text delimit rules and blocks, as in "p{color:red}", and
        // would be read as placeholders. The attributes of these elements are skipped too.
        if (LibxmlTree::isElement(child, "style") || LibxmlTree::isElement(child, "script"))
            continue;
        for (xmlAttr* property = child->properties; property; property = property->next) {
            if (skipsNames(property))
                continue;
            const QByteArray name(reinterpret_cast<const char*>(property->name));
            const QString value = LibxmlTree::attribute(child, name.constData());
            if (mayHoldPlaceholders(value)) {
                const QString rewritten = passes(value, true);
                if (rewritten != value)
                    LibxmlTree::setAttribute(child, name.constData(), rewritten);
            }
        }
        rewriteNamedTexts(child, passes);
    }
}

bool isFilledCurlyName(const QString& name, const std::function<bool(const QString& caption)>& isField)
{
    // The scan has taken the outer braces off the name, so they are put back with the brackets
    // before the tag is parsed: "Field":{} is tried as [[{"Field":{}}]]. An empty function for the
    // fields is allowed and counts as knowing none.
    return name.compare(QLatin1String("email"), Qt::CaseInsensitive) == 0 || (isField && isField(name)) ||
           name.startsWith(u'$') || TagBuilder::buildFromString(QStringLiteral("[[{") + name + QStringLiteral("}]]"));
}

QStringList emptiedBySend(const QString& text, bool isHtml, const std::function<bool(const QString& caption)>& isField)
{
    QStringList emptied;
    const auto collect = [&](const QString& part, bool inAttribute) {
        for (const Placeholder& found : find(part, inAttribute)) {
            // Only the single curly form can be spared: "{{email}}" is listed although "{email}"
            // is not.
            if (found.form == Form::Curly && isFilledCurlyName(found.name, isField))
                continue;
            if (!emptied.contains(found.written))
                emptied.append(found.written);
        }
    };
    if (!isHtml) {
        collect(text, false);
        return emptied;
    }
    const LibxmlTree::DocPtr document = LibxmlTree::parseHtml(text);
    if (!document)
        return emptied;
    // A libxml document begins with the same fields as a node, so it can serve as the root of the
    // walk, which reads its children.
    rewriteNamedTexts(reinterpret_cast<xmlNode*>(document.get()), [&](const QString& part, bool inAttribute) {
        collect(part, inAttribute);
        return part;
    });
    return emptied;
}

} // namespace PlaceholderForms
