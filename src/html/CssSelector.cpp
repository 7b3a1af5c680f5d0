#include "CssSelector.h"

#include "Html5Document.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

QString readName(const QString& text, qsizetype& i)
{
    const qsizetype start = i;
    while (i < text.size() && isNameChar(text[i]))
        ++i;
    return text.mid(start, i - start);
}

bool matchesCompound(const Html5Node* node, const CssSelector::Compound& compound)
{
    if (!node || !node->isElement())
        return false;
    if (!compound.type.isEmpty() && compound.type != u"*" &&
        node->name().compare(compound.type, Qt::CaseInsensitive) != 0)
        return false;
    for (const QString& className : compound.classes) {
        if (!node->hasClass(className))
            return false;
    }
    for (const QString& id : compound.ids) {
        if (node->attribute(QStringLiteral("id")) != id)
            return false;
    }
    for (const auto& [name, value] : compound.attributes) {
        const std::optional<QString> actual = node->attribute(name);
        if (!actual || (value && *actual != *value))
            return false;
    }
    return true;
}

// Right to left: the last compound on the node itself, each earlier one on its parent
// (">") or on some ancestor (" ").
bool matchesFrom(const Html5Node* node, const QList<CssSelector::Compound>& chain, qsizetype index)
{
    if (!matchesCompound(node, chain[index]))
        return false;
    if (index == 0)
        return true;
    if (chain[index].childOfPrevious)
        return matchesFrom(node->parent(), chain, index - 1);
    for (const Html5Node* ancestor = node->parent(); ancestor; ancestor = ancestor->parent()) {
        if (matchesFrom(ancestor, chain, index - 1))
            return true;
    }
    return false;
}

void collect(const Html5Node* node, const CssSelector& selector, QList<Html5Node*>& found)
{
    for (qsizetype i = 0; i < node->childCount(); ++i) {
        Html5Node* child = node->child(i);
        if (child->isElement() && selector.matches(child))
            found.append(child);
        collect(child, selector, found);
    }
}

} // namespace

CssSelector::CssSelector(const QString& text)
{
    for (const QString& alternativeText : text.split(u',')) {
        QList<Compound> chain;
        Compound current;
        bool currentHasPart = false;
        bool pendingChild = false;
        const QString s = alternativeText.trimmed();
        if (s.isEmpty())
            return;
        qsizetype i = 0;
        auto finishCompound = [&] {
            if (!currentHasPart)
                return false;
            chain.append(current);
            current = Compound();
            currentHasPart = false;
            return true;
        };
        while (i < s.size()) {
            const QChar c = s[i];
            if (c.isSpace() || c == u'>') {
                bool sawChild = false;
                while (i < s.size() && (s[i].isSpace() || s[i] == u'>')) {
                    sawChild = sawChild || s[i] == u'>';
                    ++i;
                }
                if (!finishCompound())
                    return;
                pendingChild = sawChild;
                continue;
            }
            if (!currentHasPart) {
                current.childOfPrevious = pendingChild;
                pendingChild = false;
            }
            if (c == u'.' || c == u'#') {
                ++i;
                const QString name = readName(s, i);
                if (name.isEmpty())
                    return;
                (c == u'.' ? current.classes : current.ids).append(name);
            } else if (c == u'*') {
                ++i;
                current.type = QStringLiteral("*");
            } else if (c == u'[') {
                ++i;
                const QString name = readName(s, i).toLower();
                if (name.isEmpty() || i >= s.size())
                    return;
                std::optional<QString> value;
                if (s[i] == u'=') {
                    ++i;
                    if (i < s.size() && (s[i] == u'"' || s[i] == u'\'')) {
                        const QChar quote = s[i++];
                        const qsizetype end = s.indexOf(quote, i);
                        if (end < 0)
                            return;
                        value = s.mid(i, end - i);
                        i = end + 1;
                    } else {
                        value = readName(s, i);
                    }
                }
                if (i >= s.size() || s[i] != u']')
                    return;
                ++i;
                current.attributes.append({name, value});
            } else if (isNameChar(c) && !currentHasPart) {
                current.type = readName(s, i).toLower();
            } else {
                return;
            }
            currentHasPart = true;
        }
        if (!finishCompound() || pendingChild)
            return;
        m_alternatives.append(chain);
    }
    m_valid = !m_alternatives.isEmpty();
}

bool CssSelector::matches(const Html5Node* element) const
{
    if (!m_valid)
        return false;
    for (const QList<Compound>& chain : m_alternatives) {
        if (matchesFrom(element, chain, chain.size() - 1))
            return true;
    }
    return false;
}

QList<Html5Node*> CssSelector::selectIn(const Html5Node* root) const
{
    QList<Html5Node*> found;
    if (m_valid && root)
        collect(root, *this, found);
    return found;
}
