#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class Html5Node;

// A small CSS selector matcher for HTML5 documents. Supported: selector lists
// ("a, img"), the descendant (" ") and child (">") combinators, and compound
// selectors made of a type or "*", ".class", "#id", "[attr]" and "[attr=value]"
// (value bare or quoted). Type and attribute names match without regard to case;
// classes, ids and attribute values with it. A selector that cannot be read matches
// nothing.
class CssSelector
{
public:
    explicit CssSelector(const QString& text);

    bool isValid() const { return m_valid; }
    bool matches(const Html5Node* element) const;
    // The matching elements under a node (the node itself excluded), in document order.
    QList<Html5Node*> selectIn(const Html5Node* root) const;

    struct Compound
    {
        QString type; // lower case; empty for any
        QList<QString> classes;
        QList<QString> ids;
        QList<QPair<QString, std::optional<QString>>> attributes;
        bool childOfPrevious = false; // ">" before it
    };

private:
    QList<QList<Compound>> m_alternatives;
    bool m_valid = false;
};
