#include "Strings.h"

#include "UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QReadWriteLock>
#include <QStringList>

namespace Strings {
namespace {

using Table = QHash<QString, QString>;

const QStringList& supportedLanguages()
{
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("fr")};
    return languages;
}

// Reads a quoted text starting at `i` (on the opening quote); returns false when the
// quotes are not closed. The table is read before the first window: the runs between
// escapes are copied whole, not character by character.
bool readQuoted(QStringView line, qsizetype& i, QString& out)
{
    if (i >= line.size() || line[i] != u'"')
        return false;
    ++i;
    while (i < line.size()) {
        qsizetype end = i;
        while (end < line.size() && line[end] != u'"' && line[end] != u'\\')
            ++end;
        out.append(line.sliced(i, end - i));
        if (end == line.size())
            break;
        if (line[end] == u'"') {
            i = end + 1;
            return true;
        }
        if (end + 1 == line.size()) {
            out += line[end]; // a backslash that ends the line
            i = end + 1;
            break;
        }
        const QChar next = line[end + 1];
        out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
        i = end + 2;
    }
    i = line.size();
    return false;
}

void skipBlanks(QStringView line, qsizetype& i)
{
    while (i < line.size() && line[i].isSpace())
        ++i;
}

Table parse(const QString& content)
{
    Table table;
    const auto lines = QStringView(content).split(u'\n');
    table.reserve(lines.size());
    for (QStringView line : lines) {
        qsizetype i = 0;
        skipBlanks(line, i);
        if (i >= line.size() || line.sliced(i).startsWith(u"//"))
            continue;
        QString key;
        QString value;
        if (!readQuoted(line, i, key))
            continue;
        skipBlanks(line, i);
        if (i >= line.size() || line[i] != u'=')
            continue;
        ++i;
        skipBlanks(line, i);
        if (!readQuoted(line, i, value))
            continue;
        table.insert(key, value);
    }
    return table;
}

Table load(const QString& language)
{
    const QString fileName = language + QStringLiteral(".strings");
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/resources/strings/") + fileName;
    candidates << QStringLiteral(":/strings/") + fileName;
    for (const QString& path : std::as_const(candidates)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return parse(QString::fromUtf8(file.readAll()));
    }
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
            return it->value(key, key);
    }
    QWriteLocker locker(&s.lock);
    return tableLocked(s, language).value(key, key);
}

QString text(const QString& key)
{
    return text(key, language());
}

} // namespace Strings
