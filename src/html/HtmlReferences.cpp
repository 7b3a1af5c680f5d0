/*
 * Replaces character references in one left-to-right pass that both public functions share, told
 * apart by a flag. At each "&" the scan asks for the character and the length of its reference,
 * then either appends the character and jumps past the reference, or copies the "&" alone. Output
 * is not read again, so unescape turns "&amp;lt;" into "&lt;", not "<".
 */
#include "HtmlReferences.h"

#include <libxml/HTMLparser.h>

#include <QByteArray>

namespace HtmlReferences {

namespace {

bool isMarkupCharacter(char32_t c)
{
    return c == U'&' || c == U'<' || c == U'>' || c == U'"' || c == U'\'';
}

// The character of the reference starting at `at` ("&…;"), and its length; 0 for none.
char32_t decode(const QString& text, qsizetype at, qsizetype& length)
{
    // Looked for nearby only: a text with many "&" and no ";" stays linear.
    const qsizetype found = QStringView(text).mid(at + 1, 40).indexOf(u';');
    if (found < 0)
        return 0;
    // For "&#xE9;" at 0, found is 4, so semicolon is 5, body is "#xE9" and length is 6.
    const qsizetype semicolon = at + 1 + found;
    const QString body = text.mid(at + 1, semicolon - at - 1);
    length = semicolon - at + 1;
    if (body.startsWith(u'#')) {
        bool ok = false;
        const uint code = (body.size() > 1 && (body[1] == u'x' || body[1] == u'X')) ? body.mid(2).toUInt(&ok, 16)
                                                                                    : body.mid(1).toUInt(&ok, 10);
        // Surrogates and values past 0x10FFFF are not characters, and 0 already means "none" to
        // the caller.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        return char32_t(code);
    }
    if (body.isEmpty())
        return 0;
    const QByteArray name = body.toLatin1();
    // The two encodings agree only for ASCII, so other names never reach the lookup.
    if (name != body.toUtf8())
        return 0;
    const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.constData()));
    return entity ? char32_t(entity->value) : 0;
}

QString decodeReferences(const QString& html, bool keepMarkup)
{
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        if (html[i] == u'&') {
            qsizetype length = 0;
            const char32_t c = decode(html, i, length);
            if (c != 0 && !(keepMarkup && isMarkupCharacter(c))) {
                out += QString::fromUcs4(&c, 1);
                i += length;
                continue;
            }
        }
        // Moving on by one lets a reference that starts inside the text just tried have its own
        // turn.
        out += html[i++];
    }
    return out;
}

} // namespace

QString unescapeKeepingMarkup(const QString& html)
{
    return decodeReferences(html, true);
}

QString unescape(const QString& text)
{
    return decodeReferences(text, false);
}

} // namespace HtmlReferences
