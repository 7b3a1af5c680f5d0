/*
 * Reads, builds and edits inline style text by splitting it at ";" and ":", and converts between
 * pixel texts and integers. The functions share no state; each works on its arguments and returns
 * a new value, except for the attribute setter, which changes the given element.
 */
#include "HTMLutilsStyles.h"

#include "LibxmlTree.h"
#include "StyleDeclarations.h"

#include <algorithm>
#include <limits>

namespace HTMLutils {

int getNumericValueOfString(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return 0;
    const QString text = value.toString();
    const qsizetype p = text.indexOf(u'p');
    const qint64 number = StyleDeclarations::integerValue(p < 0 ? QStringView(text) : QStringView(text).left(p));
    // Clamping comes before the narrowing cast, so 3000000000 ends as 2147483647 instead of
    // wrapping to a negative number.
    return int(std::clamp<qint64>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString valForInt(int value)
{
    return QStringLiteral("%1px").arg(value);
}

QString valForStringPx(const QString& value)
{
    return value + QStringLiteral("px");
}

std::optional<QString> valueOfStyleTag(const QString& property, const QString& style)
{
    const QString wanted = property.toUpper();
    for (const QString& declaration : style.split(u';')) {
        const QStringList pieces = declaration.split(u':');
        // The empty piece after a final ";" splits into one part and is skipped here as well.
        if (pieces.size() != 2)
            continue;
        QString name = pieces[0];
        name.remove(u' ');
        if (name.toUpper() == wanted)
            return pieces[1];
    }
    return std::nullopt;
}

QString getStringWithHTMLStyleElement(const QMap<QString, QString>& properties)
{
    QString style;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        style += QStringLiteral(" %1:%2;").arg(it.key(), it.value());
    // For an empty map the text is empty, and taking it from position 1 is still empty.
    return style.mid(1);
}

// With "color:red; width:10px;", "width" excluded and "height:5px" added, the pieces are
// "color:red", " width:10px" and an empty one. The first is kept with its ";", the second is
// excluded, the third is too short, and the result is "color:red;height:5px".
QString inside(const QString& style, const QStringList& excludeKindsOf, const QString& add)
{
    const QStringList pieces = style.split(u';');
    QString result;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        QString name = piece.section(u':', 0, 0);
        name.remove(u' ');
        if (excludeKindsOf.contains(name) || piece.size() < 2)
            continue;
        result += piece;
        if (i < pieces.size() - 1)
            result += u';';
    }
    if (add.size() >= 2) {
        // Without a separator the last declaration and the added one would run together.
        if (!result.trimmed().isEmpty() && !result.trimmed().endsWith(u';'))
            result += u';';
        result += add;
        if (result.startsWith(u' '))
            result.remove(0, 1);
    }
    return result;
}

QStringList fontsArray()
{
    return {QStringLiteral("Arial"),           QStringLiteral("Comic Sans MS"), QStringLiteral("Courier New"),
            QStringLiteral("Georgia"),         QStringLiteral("Lucida"),        QStringLiteral("Tahoma"),
            QStringLiteral("Times New Roman"), QStringLiteral("Trebuchet MS"),  QStringLiteral("Verdana")};
}

QList<int> sizesArray()
{
    return {11, 12, 14, 18, 24, 32, 48, 64};
}

void setAttributeWithName(const QString& name, const QString& value, _xmlNode* element)
{
    if (!element || element->type != XML_ELEMENT_NODE)
        return;
    LibxmlTree::setAttribute(element, name.toUtf8().constData(), value);
}

QString filenameFromPath(const QString& path)
{
    QString trimmed = path;
    // The loop stops at one character, so "///" shrinks to "/" and is returned as that. A path
    // without "/" comes back whole, since -1 + 1 starts the cut at 0.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    if (trimmed == u"/")
        return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

} // namespace HTMLutils
