#include "Strings.h"

#include "UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QReadWriteLock>
#include <QResource>
#include <QStringList>

#include <algorithm>

namespace Strings {
namespace {

const QStringList& supportedLanguages()
{
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("fr")};
    return languages;
}

// The bytes of a quoted text's inside without its escapes. A closed text has a character
// after each backslash; one beyond ASCII keeps its bytes, copied as they come.
QByteArray unescaped(QByteArrayView inside)
{
    QByteArray out;
    out.reserve(inside.size());
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside[i] != '\\') {
            out += inside[i];
            continue;
        }
        const char next = inside[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

// A table is read before the first window: its lines are indexed in the file's own bytes
// once, and a text is made (unescaped, decoded) when it is looked up.
struct Table
{
    // A quoted text's inside, escapes still in.
    struct Span
    {
        qsizetype offset = 0;
        qsizetype size = 0;
        bool escaped = false;
    };

    QByteArray bytes;
    // The keys written with escapes, without them.
    QList<QByteArray> unescapedKeys;
    // Keys point into bytes or unescapedKeys.
    QHash<QByteArrayView, Span> texts;

    QString text(const QString& key) const
    {
        const QByteArray utf8 = key.toUtf8();
        const auto it = texts.constFind(QByteArrayView(utf8));
        if (it == texts.cend())
            return key;
        const QByteArrayView inside = QByteArrayView(bytes).sliced(it->offset, it->size);
        return QString::fromUtf8(it->escaped ? unescaped(inside) : inside);
    }
};

// The length of the blank (a Unicode space) at i, 0 when there is none.
qsizetype blankAt(QByteArrayView line, qsizetype i)
{
    const auto lead = uchar(line[i]);
    if (lead < 0x80)
        return QChar::isSpace(lead) ? 1 : 0;
    const qsizetype length = std::min<qsizetype>(lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2, line.size() - i);
    const QString character = QString::fromUtf8(line.sliced(i, length));
    return !character.isEmpty() && character.front().isSpace() ? length : 0;
}

void skipBlanks(QByteArrayView line, qsizetype& i)
{
    while (i < line.size()) {
        const qsizetype blank = blankAt(line, i);
        if (blank == 0)
            return;
        i += blank;
    }
}

// Reads a quoted text starting at `i` (on the opening quote) into `span` (offsets in
// the line); returns false when the quotes are not closed.
bool readQuoted(QByteArrayView line, qsizetype& i, Table::Span& span)
{
    if (i >= line.size() || line[i] != '"')
        return false;
    span.offset = ++i;
    span.escaped = false;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '"') {
            span.size = i - span.offset;
            ++i;
            return true;
        }
        if (c == '\\') {
            // A backslash that ends the line leaves the text open.
            if (i + 1 == line.size())
                break;
            span.escaped = true;
            i += 2;
            continue;
        }
        ++i;
    }
    i = line.size();
    return false;
}

Table parse(QByteArray bytes)
{
    Table table;
    table.bytes = std::move(bytes);
    const QByteArrayView content(table.bytes);
    table.texts.reserve(content.count('\n') + 1);
    for (qsizetype start = 0; start <= content.size();) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        const QByteArrayView line = content.sliced(start, end - start);
        const qsizetype lineOffset = start;
        start = end + 1;

        qsizetype i = 0;
        skipBlanks(line, i);
        Table::Span key;
        Table::Span value;
        if (!readQuoted(line, i, key))
            continue;
        skipBlanks(line, i);
        if (i >= line.size() || line[i] != '=')
            continue;
        ++i;
        skipBlanks(line, i);
        if (!readQuoted(line, i, value))
            continue;
        value.offset += lineOffset;
        QByteArrayView keyBytes = line.sliced(key.offset, key.size);
        if (key.escaped) {
            // A list's items move, their bytes do not.
            table.unescapedKeys.append(unescaped(keyBytes));
            keyBytes = table.unescapedKeys.constLast();
        }
        table.texts.insert(keyBytes, value);
    }
    return table;
}

Table load(const QString& language)
{
    const QString fileName = language + QStringLiteral(".strings");
    if (QCoreApplication::instance()) {
        QFile beside(QCoreApplication::applicationDirPath() + QStringLiteral("/resources/strings/") + fileName);
        if (beside.open(QIODevice::ReadOnly))
            return parse(beside.readAll());
    }
    // Built in uncompressed: the bytes are read where they lie.
    const QResource builtIn(QStringLiteral(":/strings/") + fileName);
    if (builtIn.isValid())
        return parse(builtIn.uncompressedData());
    return {};
}

struct State
{
    QReadWriteLock lock;
    QHash<QString, Table> tables;
    QString language;
};

State& state()
{
    static State s;
    return s;
}

const Table& tableLocked(State& s, const QString& language)
{
    auto it = s.tables.find(language);
    if (it == s.tables.end())
        it = s.tables.insert(language, load(language));
    return *it;
}

} // namespace

QString preferredLanguage()
{
    const QStringList languages = UserDefaults::value(QStringLiteral("AppleLanguages")).toStringList();
    if (!languages.isEmpty() && supportedLanguages().contains(languages.first()))
        return languages.first();
    return QLocale::system().language() == QLocale::French ? QStringLiteral("fr") : QStringLiteral("en");
}

QString language()
{
    State& s = state();
    {
        QReadLocker locker(&s.lock);
        if (!s.language.isEmpty())
            return s.language;
    }
    const QString preferred = preferredLanguage();
    QWriteLocker locker(&s.lock);
    if (s.language.isEmpty())
        s.language = preferred;
    return s.language;
}

void setLanguage(const QString& language)
{
    State& s = state();
    QWriteLocker locker(&s.lock);
    s.language = language;
}

QString text(const QString& key, const QString& language)
{
    State& s = state();
    {
        QReadLocker locker(&s.lock);
        const auto it = s.tables.constFind(language);
        if (it != s.tables.cend())
            return it->text(key);
    }
    QWriteLocker locker(&s.lock);
    return tableLocked(s, language).text(key);
}

QString text(const QString& key)
{
    return text(key, language());
}

} // namespace Strings
