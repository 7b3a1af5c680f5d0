/*
 * Replaces characters of a stored tag text one kind after another, so the order of replacements
 * shapes the result; restoreQuotes turns two of them back.
 */
#include "TagEscaping.h"

namespace TagEscaping {
namespace {
const QString kCurrency = QString(QChar(0x00A4));
const QString kApostrophe = QStringLiteral(u"|\u00A7|");

QString escapeApostropheAndAmpersand(QString text)
{
    text.replace(u'\'', kApostrophe);
    // Runs over the whole text, so an ampersand that is already escaped is escaped again: "&amp;"
    // becomes "&amp;amp;".
    text.replace(u'&', QStringLiteral("&amp;"));
    return text;
}
} // namespace

QString attributeForm(const QString& stored)
{
    return escapeApostropheAndAmpersand(quotesOnlyForm(stored));
}

QString quotesOnlyForm(const QString& stored)
{
    QString text = stored;
    text.replace(u'"', kCurrency);
    return text;
}

QString editionForm(const QString& stored)
{
    QString text = stored;
    text.replace(u'"', QStringLiteral("\\") + kCurrency);
    return escapeApostropheAndAmpersand(text);
}

QString restoreQuotes(const QString& escaped)
{
    QString text = escaped;
    text.replace(kCurrency, QStringLiteral("\""));
    text.replace(kApostrophe, QStringLiteral("'"));
    return text;
}

} // namespace TagEscaping
