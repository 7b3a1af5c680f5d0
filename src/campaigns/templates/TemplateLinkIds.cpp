#include "TemplateLinkIds.h"

#include "core/JsonText.h"
#include "core/UUIDShort.h"
#include "html/TagEscaping.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace TemplateLinkIds {
namespace {

// The JSON object of a tag text, stored ("[[{…}]]") or attribute form ("[[{¤…¤}]]").
QJsonObject tagObject(const QString& tag)
{
    const QString inner = TagEscaping::restoreQuotes(tag.mid(2, tag.size() - 4));
    return JsonText::read(inner.toUtf8()).object();
}

// The tag with the value of its "ID" members that read `id` replaced: the identifier
// is found as a member, never as any text of the tag that happens to equal it (an
// address, a title). Quotes are plain or the attribute form's "¤".
QString withIdentifier(const QString& tag, const QString& id, const QString& newID)
{
    const QRegularExpression member(QStringLiteral("([\"\u00A4])ID\\1\\s*:\\s*([\"\u00A4])") +
                                    QRegularExpression::escape(id) + QStringLiteral("(?=\\2)"));
    QString updated;
    qsizetype from = 0;
    for (auto it = member.globalMatch(tag); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype valueStart = match.capturedEnd(0) - id.size();
        updated += QStringView(tag).sliced(from, valueStart - from);
        updated += newID;
        from = match.capturedEnd(0);
    }
    updated += QStringView(tag).sliced(from);
    return updated;
}

} // namespace

QString renew(const QString& text, QHash<QString, QString>& renewed)
{
    static const QRegularExpression pattern(QStringLiteral("\\[\\[([^\\[\\]]+)\\]\\]"));
    QString result;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString tag = match.captured(0);
        const QJsonObject object = tagObject(tag);
        QJsonObject link = object.value(QStringLiteral("link")).toObject();
        if (link.isEmpty())
            link = object.value(QStringLiteral("Link")).toObject();
        const QString id = link.value(QStringLiteral("ID")).toString();
        if (id.isEmpty())
            continue;
        QString& newID = renewed[id];
        if (newID.isEmpty())
            newID = UUIDShort::UUIDShortString();
        result += QStringView(text).sliced(from, match.capturedStart(0) - from);
        result += withIdentifier(tag, id, newID);
        from = match.capturedEnd(0);
    }
    if (from == 0)
        return text;
    result += QStringView(text).sliced(from);
    return result;
}

} // namespace TemplateLinkIds
